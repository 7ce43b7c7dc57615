#include "ui/Icon.h"

HICON LoadOwnedIcon(HMODULE module, const char* name) {
    const UINT flags = LR_DEFAULTCOLOR | LR_DEFAULTSIZE;
    constexpr DWORD kIconFormat = 0x00030000;  // the only version CreateIconFromResourceEx knows
    HRSRC group = FindResourceA(module, name, RT_GROUP_ICON);
    HGLOBAL groupData = group ? LoadResource(module, group) : nullptr;
    void* dir = groupData ? LockResource(groupData) : nullptr;
    if (!dir) return nullptr;
    // The entry of the group that LoadIcon would take.
    const int id = LookupIconIdFromDirectoryEx(static_cast<PBYTE>(dir), TRUE, 0, 0, flags);
    HRSRC image = id ? FindResourceA(module, MAKEINTRESOURCEA(id), RT_ICON) : nullptr;
    HGLOBAL imageData = image ? LoadResource(module, image) : nullptr;
    void* bits = imageData ? LockResource(imageData) : nullptr;
    if (!bits) return nullptr;
    return CreateIconFromResourceEx(static_cast<PBYTE>(bits), SizeofResource(module, image), TRUE,
                                    kIconFormat, 0, 0, flags);
}

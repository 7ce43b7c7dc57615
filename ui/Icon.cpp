#include "ui/Icon.h"

#include <shellapi.h>

#include "ui/MemoryStream.h"

HICON ExtractModuleIcon(const char* file, int index) {
    if (index == -1) return nullptr;
    HICON icon = ExtractIconA(GetModuleHandleA(nullptr), file, static_cast<UINT>(index));
    return reinterpret_cast<uintptr_t>(icon) > 1 ? icon : nullptr;
}

HICON ExtractModuleIcon(const char* file, int index, int size) {
    if (index == -1 || size <= 0) return nullptr;
    HICON icon = nullptr;
    // 0xFFFFFFFF for a file that cannot be read, else the icons made.
    const UINT made = PrivateExtractIconsA(file, index, size, size, &icon, nullptr, 1, LR_DEFAULTCOLOR);
    if (made == 1 && icon) return icon;
    if (made != 0xFFFFFFFF && icon) DestroyIcon(icon);
    return nullptr;
}

HICON LoadIconAtSize(HMODULE module, const char* name, int size) {
    if (size <= 0) return nullptr;
    // Not shared: LR_SHARED would hand out one icon that nobody may destroy.
    return static_cast<HICON>(LoadImageA(module, name, IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
}

HICON ResourceIconAtSize(HICON shared, int size) {
    if (!shared || size <= 0) return nullptr;
    return static_cast<HICON>(CopyImage(shared, IMAGE_ICON, size, size, LR_COPYFROMRESOURCE));
}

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

bool TIcon::LoadFromStream(TMemoryStream& stream) {
    // An icon file: a 6-byte header (reserved, type 1, count), then 16-byte
    // directory entries whose last two fields are the image's size and offset.
    const uint8_t* file = stream.Remaining();
    const size_t size = stream.RemainingSize();
    auto word = [file](size_t at) { return uint32_t(file[at]) | uint32_t(file[at + 1]) << 8; };
    auto dword = [&word](size_t at) { return word(at) | word(at + 2) << 16; };
    constexpr size_t kHeader = 6, kEntry = 16;
    if (size < kHeader + kEntry || word(2) != 1 || word(4) == 0) return false;
    const uint32_t bytes = dword(kHeader + 8), offset = dword(kHeader + 12);
    if (offset > size || bytes > size - offset) return false;
    constexpr DWORD kIconFormat = 0x00030000;
    HICON icon = CreateIconFromResourceEx(const_cast<PBYTE>(file + offset), bytes, TRUE, kIconFormat,
                                          0, 0, LR_DEFAULTCOLOR);
    if (!icon) return false;
    stream.Seek(static_cast<int64_t>(offset + bytes), TMemoryStream::soCurrent);
    icon_.Reset(icon);
    return true;
}

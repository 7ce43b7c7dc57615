#include "elements/zkBtnIconsManager.h"

#include "ui/Form.h"
#include "ui/Icon.h"

void TZKBtnIconsManager::LoadIcons(const TStrList& list) {
    IconPixels = IconPixelsOf(Size, IconPixels);
    icons_.clear();
    for (int i = 0; i < list.Count(); ++i) icons_.push_back(reinterpret_cast<HICON>(list.Object(i)));
    OwnList = TImageList();
    OwnList.width = OwnList.height = Edge();
    OwnList.flags = ILC_COLOR32 | ILC_MASK;
    OwnList.initial = 0;
    OwnList.grow = 1;
    AddIcons();
    IconList = OwnList.Handle();
}

void TZKBtnIconsManager::SetDpi(int dpi) {
    dpi = SaneDpi(dpi);
    if (dpi == Dpi) return;
    Dpi = dpi;
    if (!OwnList.Existing()) return;  // made by LoadIcons, at the new DPI
    const int edge = Edge();
    OwnList.Resize(edge, edge);
    AddIcons();
}

void TZKBtnIconsManager::FormDpiChanging(TForm* form, int) {
    if (form) SetDpi(form->FormDpi());
}

// An edge of 0 (a Size outside the table) is the platform's 32.
int TZKBtnIconsManager::Edge() const {
    return ScaleToDpi(IconPixels > 0 ? IconPixels : 32, SaneDpi(Dpi));
}

void TZKBtnIconsManager::AddIcons() {
    const int edge = Edge();
    for (size_t i = 0; i < icons_.size(); ++i) {
        if (i < IconNames.size() && !IconNames[i].empty()) {
            IconHandle named(LoadIconAtSize(GetModuleHandleA(nullptr), IconNames[i].c_str(), edge));
            if (named) OwnList.Add(named.Get());  // the list copies it
            continue;
        }
        HICON icon = icons_[i];
        if (!icon) continue;
        // The resource's own image of the list's size; an icon that has no
        // resource behind it is scaled by the list.
        IconHandle exact(ResourceIconAtSize(icon, edge));
        OwnList.Add(exact ? exact.Get() : icon);
    }
}

/*
 * Builds a popup menu from parsed template lines in one pass. The constructor creates each submenu
 * as it meets the item that opens it, and records every item's command and owning menu in items_.
 * IndexOfCommand and SetBitmap later rely on those records to find an item again.
 */
#include "ui/Menu.h"

#include "ui/MenuTemplate.h"

namespace {
constexpr UINT kFirstMenuCommand = 4096;  // above every command identifier of the program's own
UINT g_nextMenuCommand = kFirstMenuCommand;
}

namespace {

// What the menu shows for an item; submenu is null when it has none.
MENUITEMINFOA ItemInfo(const TMenuItemSpec& s, UINT command, HMENU submenu) {
    MENUITEMINFOA mi{};
    mi.cbSize = sizeof mi;
    mi.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STATE;
    mi.wID = command;
    if (s.kind == TMenuItemSpec::Separator) {
        mi.fType = MFT_SEPARATOR;
    } else {
        mi.fMask |= MIIM_STRING;
        // Borrows the caption's buffer, so the spec must outlive the insert call that reads it.
        mi.dwTypeData = const_cast<char*>(s.caption.c_str());
        if (s.kind == TMenuItemSpec::Radio) mi.fType = MFT_RADIOCHECK;
        if (s.checked) mi.fState = MFS_CHECKED;
    }
    if (submenu) {
        mi.fMask |= MIIM_SUBMENU;
        mi.hSubMenu = submenu;
    }
    return mi;
}

}  // namespace

TPopupMenu::TPopupMenu(const std::vector<std::string>& lines) {
    const std::vector<TMenuItemSpec> specs = ParseMenuTemplate(lines);
    if (specs.empty()) return;
    menu_.Reset(CreatePopupMenu());
    std::vector<HMENU> submenus(specs.size(), nullptr);
    items_.reserve(specs.size());
    for (size_t i = 0; i < specs.size(); ++i) {
        const TMenuItemSpec& s = specs[i];
        // Specs come in pre-order, so a parent's submenu has been created before its first child
        // arrives.
        HMENU owner = s.parent < 0 ? menu_.Get() : submenus[s.parent];
        const UINT command = g_nextMenuCommand++;
        // Destroyed with the menu that holds it.
        if (s.hasSubmenu) submenus[i] = CreatePopupMenu();
        const MENUITEMINFOA mi = ItemInfo(s, command, submenus[i]);
        InsertMenuItemA(owner, GetMenuItemCount(owner), TRUE, &mi);
        items_.push_back({command, s.caption, owner, BitmapHandle()});
    }
}

int TPopupMenu::IndexOfCommand(UINT command) const {
    for (int i = 0; i < Count(); ++i)
        if (items_[i].command == command) return i;
    return -1;
}

void TPopupMenu::SetBitmap(int index, HBITMAP bitmap) {
    if (index < 0 || index >= Count()) return;
    Item& it = items_[index];
    MENUITEMINFOA mi{};
    mi.cbSize = sizeof mi;
    mi.fMask = MIIM_BITMAP;
    mi.hbmpItem = bitmap;
    // The item is switched to the new bitmap before Reset deletes the old one, so the menu is not
    // left showing a deleted bitmap.
    SetMenuItemInfoA(it.owner, it.command, FALSE, &mi);
    it.bitmap.Reset(bitmap);
}

// A popup menu built from a line template (see MenuTemplate.h). Every item,
// separators included, takes the next command identifier of one
// program-wide counter that starts at 4096.
#pragma once

#include <string>
#include <vector>

#include "ui/Handles.h"

class TPopupMenu {
public:
    explicit TPopupMenu(const std::vector<std::string>& lines);

    HMENU Handle() const { return menu_.Get(); }  // null when there are no items
    int Count() const { return static_cast<int>(items_.size()); }
    int IndexOfCommand(UINT command) const;       // -1 when not ours
    UINT CommandOf(int index) const { return items_[index].command; }
    const std::string& Caption(int index) const { return items_[index].caption; }
    // The item shows the bitmap beside its text; the menu owns it from here
    // and deletes the one it had before.
    void SetBitmap(int index, HBITMAP bitmap);
    HBITMAP Bitmap(int index) const { return items_[index].bitmap.Get(); }

private:
    struct Item {
        UINT command;          // its identifier in WM_COMMAND
        std::string caption;   // without the template's marks
        HMENU owner;           // the menu this item sits in
        BitmapHandle bitmap;   // shown beside the text; null for none
    };
    MenuHandle menu_;          // the top menu; its submenus go with it
    std::vector<Item> items_;  // in template order, submenu items included
};

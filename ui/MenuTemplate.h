// Menus from line templates: "-" a separator, "-x" / "+x" an unchecked /
// checked check item, "-!x" / "+!x" a radio item, "(" after an item opens
// its submenu and ")" closes it, an empty line ends the template, any other
// line is a plain item. Plain values, no windows.
#pragma once

#include <string>
#include <vector>

struct TMenuItemSpec {
    enum Kind { Plain, Separator, Check, Radio };
    Kind kind = Plain;
    bool checked = false;
    std::string caption;  // without its marks
    int parent = -1;      // index of the item whose submenu holds this one
    bool hasSubmenu = false;
};

// The items in pre-order: an item comes before the items of its submenu.
std::vector<TMenuItemSpec> ParseMenuTemplate(const std::vector<std::string>& lines);

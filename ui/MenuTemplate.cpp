#include "ui/MenuTemplate.h"

namespace {

// One item line: its kind, check mark and caption; the parent is the caller's.
TMenuItemSpec ParseItemLine(const std::string& line) {
    TMenuItemSpec it;
    if (line == "-") {
        it.kind = TMenuItemSpec::Separator;
    } else if (line[0] == '-' || line[0] == '+') {
        it.checked = line[0] == '+';
        size_t from = 1;
        if (line.size() > 1 && line[1] == '!') {
            it.kind = TMenuItemSpec::Radio;
            from = 2;
        } else {
            it.kind = TMenuItemSpec::Check;
        }
        it.caption = line.substr(from);
    } else {
        it.caption = line;
    }
    return it;
}

}  // namespace

std::vector<TMenuItemSpec> ParseMenuTemplate(const std::vector<std::string>& lines) {
    std::vector<TMenuItemSpec> items;
    std::vector<int> open;  // items whose submenus are being filled
    bool afterItem = false;  // the line before was an item's
    for (const std::string& line : lines) {
        if (line.empty()) break;
        if (line == "(") {
            // Opens the submenu of the item on the line just before, if it
            // is one. After a bracket it is stray: a second "(" would open
            // the same submenu twice, one after ")" an item's already left.
            if (afterItem && items.back().kind != TMenuItemSpec::Separator) {
                items.back().hasSubmenu = true;
                open.push_back(static_cast<int>(items.size()) - 1);
            }
            afterItem = false;
            continue;
        }
        if (line == ")") {
            if (!open.empty()) open.pop_back();
            afterItem = false;
            continue;
        }
        items.push_back(ParseItemLine(line));
        items.back().parent = open.empty() ? -1 : open.back();
        afterItem = true;
    }
    return items;
}

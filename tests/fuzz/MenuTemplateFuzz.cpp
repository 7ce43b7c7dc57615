// Popup menus from line templates, as the popup menu element builds them:
// any text, split into lines by the string list, then parsed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Check.h"
#include "base/StringList.h"
#include "ui/MenuTemplate.h"

namespace {

using Items = std::vector<TMenuItemSpec>;

bool Same(const TMenuItemSpec& a, const TMenuItemSpec& b) {
    return a.kind == b.kind && a.checked == b.checked && a.caption == b.caption &&
           a.parent == b.parent && a.hasSubmenu == b.hasSubmenu;
}

bool Same(const Items& a, const Items& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!Same(a[i], b[i])) return false;
    return true;
}

// The template that describes the items: each item's line, then "(", its
// submenu's items and ")".
void Write(const Items& items, int parent, size_t& i, std::vector<std::string>& out) {
    while (i < items.size() && items[i].parent == parent) {
        const TMenuItemSpec& it = items[i];
        const int self = static_cast<int>(i++);
        switch (it.kind) {
        case TMenuItemSpec::Separator: out.push_back("-"); break;
        case TMenuItemSpec::Check: out.push_back((it.checked ? "+" : "-") + it.caption); break;
        case TMenuItemSpec::Radio: out.push_back((it.checked ? "+!" : "-!") + it.caption); break;
        case TMenuItemSpec::Plain: out.push_back(it.caption); break;
        }
        if (it.hasSubmenu) {
            out.push_back("(");
            Write(items, self, i, out);
            out.push_back(")");
        }
    }
}

// What one item line means, read from the rules of the template.
void CheckItemLine(const std::string& line, const TMenuItemSpec& it) {
    if (line == "-") {
        FUZZ_CHECK(it.kind == TMenuItemSpec::Separator && it.caption.empty() && !it.checked);
    } else if (line[0] == '-' || line[0] == '+') {
        const bool radio = line.size() > 1 && line[1] == '!';
        FUZZ_CHECK(it.kind == (radio ? TMenuItemSpec::Radio : TMenuItemSpec::Check));
        FUZZ_CHECK(it.checked == (line[0] == '+'));
        FUZZ_CHECK(it.caption == line.substr(radio ? 2 : 1));
    } else {
        FUZZ_CHECK(it.kind == TMenuItemSpec::Plain && !it.checked && it.caption == line);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TStrList list;
    list.SetText(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<std::string> lines;
    for (int i = 0; i < list.Count(); ++i) {
        lines.push_back(list[i]);
        FUZZ_CHECK(list[i].find_first_of("\r\n") == std::string::npos);
    }
    // The lines written out as text read back as the same lines.
    TStrList back;
    back.SetText(list.Text());
    FUZZ_CHECK(back.Count() == list.Count());
    for (int i = 0; i < list.Count(); ++i) FUZZ_CHECK(back[i] == list[i]);

    const Items items = ParseMenuTemplate(lines);
    FUZZ_CHECK(Same(items, ParseMenuTemplate(lines)));

    // The template ends at its first empty line.
    std::vector<std::string> head;
    for (const std::string& l : lines) {
        if (l.empty()) break;
        head.push_back(l);
    }
    FUZZ_CHECK(Same(items, ParseMenuTemplate(head)));

    // Line by line: every line but "(" and ")" is one item, in order; a "("
    // right after an item opens that item's submenu, so the next item
    // belongs to it; a ")" closes the innermost open submenu. Other
    // brackets open or close nothing.
    std::vector<int> open;
    std::vector<bool> opened(items.size(), false);
    size_t n = 0;
    bool afterItem = false;
    for (const std::string& l : head) {
        if (l == "(") {
            if (afterItem && items[n - 1].kind != TMenuItemSpec::Separator) {
                opened[n - 1] = true;
                open.push_back(static_cast<int>(n) - 1);
            }
            afterItem = false;
        } else if (l == ")") {
            if (!open.empty()) open.pop_back();
            afterItem = false;
        } else {
            FUZZ_CHECK(n < items.size());
            CheckItemLine(l, items[n]);
            FUZZ_CHECK(items[n].parent == (open.empty() ? -1 : open.back()));
            ++n;
            afterItem = true;
        }
    }
    FUZZ_CHECK(n == items.size());
    for (size_t i = 0; i < items.size(); ++i) FUZZ_CHECK(items[i].hasSubmenu == opened[i]);

    // What the platform menu is built from: a parent comes before its
    // items and has a submenu to take them; separators have none.
    for (size_t i = 0; i < items.size(); ++i) {
        const int p = items[i].parent;
        FUZZ_CHECK(p >= -1 && p < static_cast<int>(i));
        if (p >= 0) FUZZ_CHECK(items[p].hasSubmenu && items[p].kind != TMenuItemSpec::Separator);
        if (items[i].kind == TMenuItemSpec::Separator) FUZZ_CHECK(!items[i].hasSubmenu);
    }

    // The items written back as a template read as the same items.
    std::vector<std::string> again;
    size_t i = 0;
    Write(items, -1, i, again);
    FUZZ_CHECK(i == items.size());  // pre-order: every submenu is one run
    FUZZ_CHECK(Same(items, ParseMenuTemplate(again)));
    return 0;
}

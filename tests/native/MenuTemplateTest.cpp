/*
 * Checks how a list of text lines becomes a flat list of menu items. A line is an item, a
 * separator or a bracket; prefixes choose check and radio items, and brackets open and close
 * submenus without becoming items themselves. Nesting is kept as the index of the parent item, -1
 * at the top level, so a parent comes before its children in the list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/MenuTemplate.h"

namespace {

using Kind = TMenuItemSpec::Kind;

TEST(MenuTemplate, LinesBecomeItemsInPreOrder) {
    auto items = ParseMenuTemplate(
        {"Open", "-", "+Checked", "-Unchecked", "+!Radio", "Sub", "(", "Inner", "Deep", "(", "X", ")",
         ")", "After"});
    // Names the fields that differ from a plain, unchecked item without a submenu; parent has to
    // be given for top-level items, as its default 0 would mean the first item.
    struct Want {
        Kind kind;
        bool checked = false;
        const char* caption;
        int parent = 0;
        bool sub = false;
    } want[] = {
        {.kind = Kind::Plain, .caption = "Open", .parent = -1},
        {.kind = Kind::Separator, .caption = "", .parent = -1},
        {.kind = Kind::Check, .checked = true, .caption = "Checked", .parent = -1},
        {.kind = Kind::Check, .caption = "Unchecked", .parent = -1},
        {.kind = Kind::Radio, .checked = true, .caption = "Radio", .parent = -1},
        {.kind = Kind::Plain, .caption = "Sub", .parent = -1, .sub = true},
        {.kind = Kind::Plain, .caption = "Inner", .parent = 5},
        {.kind = Kind::Plain, .caption = "Deep", .parent = 5, .sub = true},
        {.kind = Kind::Plain, .caption = "X", .parent = 7},
        {.kind = Kind::Plain, .caption = "After", .parent = -1},
    };
    // Both lists are indexed together below, so a differing length must end the test.
    ASSERT_EQ(items.size(), std::size(want));
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].kind, want[i].kind) << i;
        EXPECT_EQ(items[i].checked, want[i].checked) << i;
        EXPECT_EQ(items[i].caption, want[i].caption) << i;
        EXPECT_EQ(items[i].parent, want[i].parent) << i;
        EXPECT_EQ(items[i].hasSubmenu, want[i].sub) << i;
    }
}

// The end is final: Test2 and Test3 are dropped although they have text.
TEST(MenuTemplate, AnEmptyLineEndsIt) {
    auto items = ParseMenuTemplate({"Test1", "", "Test2", "Test3"});
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].caption, "Test1");
    EXPECT_TRUE(ParseMenuTemplate({}).empty());
    EXPECT_TRUE(ParseMenuTemplate({""}).empty());
}

TEST(MenuTemplate, StrayBracketsDoNotBreakIt) {
    // A ")" with nothing open, and a "(" with no item before it or after a separator.
    auto items = ParseMenuTemplate({")", "(", "A", "-", "(", "B", ")", ")", "C"});
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].parent, -1);
    // The separator does not become a parent, so B stays at the top level and both ")" after it
    // have nothing to close.
    EXPECT_FALSE(items[1].hasSubmenu);
    EXPECT_EQ(items[2].caption, "B");
    EXPECT_EQ(items[2].parent, -1);
    EXPECT_EQ(items[3].parent, -1);
}

TEST(MenuTemplate, OnlyABracketRightAfterAnItemOpensItsSubmenu) {
    // One row holds the template lines, then for each resulting item its parent index and whether
    // it has a submenu. In the last row C gets parent 1 for B, and D returns to parent 0 after the
    // first ")".
    struct Case {
        std::vector<std::string> lines;
        std::vector<int> parents;
        std::vector<bool> subs;
    } cases[] = {
        // A second "(" does not open A's submenu again: one ")" closes it.
        {{"A", "(", "(", "B", ")", "C"}, {-1, 0, -1}, {true, false, false}},
        // After ")" the last item is B, inside A; a "(" there is stray.
        {{"A", "(", "B", ")", "(", "C", ")", "D"}, {-1, 0, -1, -1}, {true, false, false, false}},
        // A stray ")" at the top leaves the next "(" stray too.
        {{"A", ")", "(", "B"}, {-1, -1}, {false, false}},
        // Right after an item it still opens, also deeper down.
        {{"A", "(", "B", "(", "C", ")", "D", ")", "E"}, {-1, 0, 1, 0, -1},
         {true, true, false, false, false}},
    };
    for (const Case& c : cases) {
        const auto items = ParseMenuTemplate(c.lines);
        ASSERT_EQ(items.size(), c.parents.size()) << c.lines.size();
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i].parent, c.parents[i]) << items[i].caption;
            EXPECT_EQ(items[i].hasSubmenu, c.subs[i]) << items[i].caption;
        }
    }
}

}  // namespace

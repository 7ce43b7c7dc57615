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
    ASSERT_EQ(items.size(), std::size(want));
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].kind, want[i].kind) << i;
        EXPECT_EQ(items[i].checked, want[i].checked) << i;
        EXPECT_EQ(items[i].caption, want[i].caption) << i;
        EXPECT_EQ(items[i].parent, want[i].parent) << i;
        EXPECT_EQ(items[i].hasSubmenu, want[i].sub) << i;
    }
}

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
    EXPECT_FALSE(items[1].hasSubmenu);
    EXPECT_EQ(items[2].caption, "B");
    EXPECT_EQ(items[2].parent, -1);
    EXPECT_EQ(items[3].parent, -1);
}

}  // namespace

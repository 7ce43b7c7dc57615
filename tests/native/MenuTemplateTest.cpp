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
        bool checked;
        const char* caption;
        int parent;
        bool sub;
    } want[] = {
        {Kind::Plain, false, "Open", -1, false},
        {Kind::Separator, false, "", -1, false},
        {Kind::Check, true, "Checked", -1, false},
        {Kind::Check, false, "Unchecked", -1, false},
        {Kind::Radio, true, "Radio", -1, false},
        {Kind::Plain, false, "Sub", -1, true},
        {Kind::Plain, false, "Inner", 5, false},
        {Kind::Plain, false, "Deep", 5, true},
        {Kind::Plain, false, "X", 7, false},
        {Kind::Plain, false, "After", -1, false},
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

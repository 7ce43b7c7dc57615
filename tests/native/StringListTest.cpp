/*
 * Checks a list of lines that each carry an integer: how text is split into lines and joined
 * again, and how the integers stay with their lines when one is deleted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/StringList.h"

namespace {

std::vector<std::string> Lines(const TStrList& l) {
    std::vector<std::string> out;
    for (int i = 0; i < l.Count(); ++i) out.push_back(l[i]);
    return out;
}

TEST(StringList, SetTextSplitsLines) {
    using V = std::vector<std::string>;
    struct Case {
        const char* text;
        V lines;
    } cases[] = {
        {.text = "", .lines = V{}},
        {.text = "a", .lines = V{"a"}},
        {.text = "a\r\nb\r\nc", .lines = V{"a", "b", "c"}},
        {.text = "a\r\nb\r\n", .lines = V{"a", "b"}},  // a final break adds no line
        {.text = "a\nb\rc", .lines = V{"a", "b", "c"}},
        {.text = "\r\n\r\nx", .lines = V{"", "", "x"}},  // empty lines are lines
        {.text = "a\n\rb", .lines = V{"a", "", "b"}},    // LF CR is two breaks
    };
    for (const Case& c : cases) {
        TStrList l;
        // An old line is put in first, so the comparison also shows that SetText replaces the
        // content and doesn't append.
        l.Add("old", 1);
        l.SetText(c.text);
        EXPECT_EQ(Lines(l), c.lines) << c.text;
    }
}

TEST(StringList, ObjectsTravelWithTheirLines) {
    TStrList l;
    l.Add("a", 10);
    l.Add("b", 20);
    l.Add("c", 30);
    // "c" moves from index 2 to 1 and takes its 30 along.
    l.Delete(1);
    l.Delete(7);  // out of range: nothing
    ASSERT_EQ(l.Count(), 2);
    EXPECT_EQ(l.Object(1), 30);
    EXPECT_EQ(l.IndexOfObject(30), 1);
    EXPECT_EQ(l.IndexOfObject(20), -1);
    EXPECT_EQ(l.IndexOf("a"), 0);
    // Text ends every line with CR LF, the last included; SetText adds no empty line for that
    // final break.
    EXPECT_EQ(l.Text(), "a\r\nc\r\n");
}

}  // namespace

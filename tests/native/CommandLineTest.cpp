#include <gtest/gtest.h>

#include <random>
#include <string>

#include "app/CommandLine.h"

namespace {

TEST(CommandLine, FirstArgument) {
    struct Case {
        const char* line;
        const char* arg;
    } cases[] = {
        {.line = "ToolBtn.exe /ih", .arg = "/ih"},
        {.line = "ToolBtn.exe", .arg = ""},
        {.line = "", .arg = ""},
        {.line = "ToolBtn.exe    /ih   more", .arg = "/ih"},
        // quoted name with blanks
        {.line = "\"C:\\Program Files\\ToolBtn.exe\" /ih", .arg = "/ih"},
        // one pair around the argument
        {.line = "ToolBtn.exe \"/ih\"", .arg = "/ih"},
        {.line = "ToolBtn.exe \"a b\" c", .arg = "a b"},
        {.line = "ToolBtn.exe /\"ih\"", .arg = "/\"ih\""},      // quotes inside stay
        {.line = "ToolBtn.exe \"\"/ih\"\"", .arg = "\"/ih\""},  // only one pair is removed
        {.line = "ToolBtn.exe \"/ih", .arg = "\"/ih"},          // unbalanced: nothing removed
        {.line = "ToolBtn.exe \"/ih x", .arg = "\"/ih x"},      // an open quote runs to the end
        {.line = "ToolBtn.exe \"\"", .arg = ""},
        {.line = "ToolBtn.exe \"", .arg = "\""},
        {.line = "ToolBtn.exe\t/ih", .arg = "/ih"},  // control characters separate
        {.line = "ToolBtn.exe\x01/ih\x02tail", .arg = "/ih"},
        {.line = "\"ToolBtn.exe\"/ih", .arg = ""},  // no separator: all one name
        {.line = "ToolBtn.exe a\"b c\"d e", .arg = "a\"b c\"d"},
        {.line = "ToolBtn.exe /IH", .arg = "/IH"},
        {.line = "ToolBtn.exe /ihx", .arg = "/ihx"},
    };
    for (const Case& c : cases) EXPECT_EQ(FirstArgument(c.line), c.arg) << c.line;
    EXPECT_EQ(FirstArgument(nullptr), "");
}

TEST(CommandLine, LongAndRandomLinesParseWithinBounds) {
    std::string huge = "ToolBtn.exe " + std::string(1 << 20, 'x');
    EXPECT_EQ(FirstArgument(huge.c_str()).size(), size_t(1) << 20);

    // Any mix of quotes, blanks, control and high bytes: no crash, and the
    // argument is never longer than the line.
    std::mt19937 rng(1234);
    const char alphabet[] = "\"\" \t\x01\x7f\xff/ihIH";
    for (int n = 0; n < 2000; ++n) {
        std::string line(rng() % 40, ' ');
        for (char& ch : line) ch = alphabet[rng() % (sizeof alphabet - 1)];
        EXPECT_LE(FirstArgument(line.c_str()).size(), line.size());
    }
}

}  // namespace

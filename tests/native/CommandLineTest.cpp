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
        {"ToolBtn.exe /ih", "/ih"},
        {"ToolBtn.exe", ""},
        {"", ""},
        {"ToolBtn.exe    /ih   more", "/ih"},
        {"\"C:\\Program Files\\ToolBtn.exe\" /ih", "/ih"},     // quoted name with blanks
        {"ToolBtn.exe \"/ih\"", "/ih"},                         // one pair around the argument
        {"ToolBtn.exe \"a b\" c", "a b"},
        {"ToolBtn.exe /\"ih\"", "/\"ih\""},                     // quotes inside stay
        {"ToolBtn.exe \"\"/ih\"\"", "\"/ih\""},                 // only one pair is removed
        {"ToolBtn.exe \"/ih", "\"/ih"},                         // unbalanced: nothing removed
        {"ToolBtn.exe \"/ih x", "\"/ih x"},                     // an open quote runs to the end
        {"ToolBtn.exe \"\"", ""},
        {"ToolBtn.exe \"", "\""},
        {"ToolBtn.exe\t/ih", "/ih"},                            // control characters separate
        {"ToolBtn.exe\x01/ih\x02tail", "/ih"},
        {"\"ToolBtn.exe\"/ih", ""},                             // no separator: all one name
        {"ToolBtn.exe a\"b c\"d e", "a\"b c\"d"},
        {"ToolBtn.exe /IH", "/IH"},
        {"ToolBtn.exe /ihx", "/ihx"},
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

/*
 * Checks the rules behind a tooltip, from its stored text to its painted background, plus a small
 * memory stream. Hint text is converted between bars and line breaks, TipMeasureText prepares the
 * string to measure, TipLayout turns the measured extent into a size and text places, PlaceTip
 * positions that size on the screen, and GradientRows supplies the background colours row by row.
 * The tests pass measured extents and screen sizes as plain numbers, so no font or screen is
 * involved. Two kinds of rounding are at work: layout scaling takes halves up, colours take halves
 * to even.
 */
#include <gtest/gtest.h>

#include "runtime/HintRules.h"
#include "ui/MemoryStream.h"

namespace {

// Tooltip sizes and text places from a measured text, at 8 points.
TEST(TipLayout, SizeAndTextPlacesByLinesAndIcon) {
    // One row is a tooltip of 8 points: what was measured goes in, size and places come out. With
    // two or more lines the width is the measured right plus 5, and the height is the larger of
    // the measured bottom and 22 + bodyHeight + 3. For a body of 13 that is 38 against a measured
    // 26, so 38 wins; against a measured 52 the 52 stays.
    struct Case {
        const char* what;
        int lines;
        uint32_t icon;
        int measuredRight, measuredBottom;
        int bodyHeight = 0;  // the body's lines in regular weight
        int width, height;
        TTipRect title, body;
        bool iconShown;
    } cases[] = {
        {.what = "one line: twice the size and 3 high, the size and 3 wider, text at (5, 2)",
         .lines = 1, .icon = hintIconNone, .measuredRight = 44, .measuredBottom = 13,
         .width = 55, .height = 19, .title = {5, 2, 55, 19}, .body = {}, .iconShown = false},
        {.what = "one line with an icon kind: no icon, 5 wider",
         .lines = 1, .icon = hintIconWarning, .measuredRight = 44, .measuredBottom = 13,
         .width = 49, .height = 19, .title = {5, 2, 49, 19}, .body = {}, .iconShown = false},
        {.what = "title and body: bold title at (11, 5), body at (11, 22), measured height",
         .lines = 2, .icon = hintIconNone, .measuredRight = 80, .measuredBottom = 26,
         .width = 85, .height = 26, .title = {11, 5, 85, 26}, .body = {11, 22, 85, 26},
         .iconShown = false},
        {.what = "title and body with an icon: icon at (5, 5), title at 32, body still at 11",
         .lines = 2, .icon = hintIconError, .measuredRight = 80, .measuredBottom = 26,
         .width = 85, .height = 26, .title = {32, 5, 85, 26}, .body = {11, 22, 85, 26},
         .iconShown = true},
        {.what = "three lines with the info icon",
         .lines = 3, .icon = hintIconInfo, .measuredRight = 100, .measuredBottom = 39,
         .width = 105, .height = 39, .title = {32, 5, 105, 39}, .body = {11, 22, 105, 39},
         .iconShown = true},
        {.what = "a body line of 13 from 22: 3 rows below it, more than the measured block",
         .lines = 2, .icon = hintIconNone, .measuredRight = 80, .measuredBottom = 26, .bodyHeight = 13,
         .width = 85, .height = 38, .title = {11, 5, 85, 38}, .body = {11, 22, 85, 38},
         .iconShown = false},
        {.what = "four body lines with an icon",
         .lines = 5, .icon = hintIconShield, .measuredRight = 90, .measuredBottom = 65, .bodyHeight = 52,
         .width = 95, .height = 77, .title = {32, 5, 95, 77}, .body = {11, 22, 95, 77},
         .iconShown = true},
        {.what = "a title wrapped higher than the body needs keeps the measured height",
         .lines = 2, .icon = hintIconNone, .measuredRight = 990, .measuredBottom = 52, .bodyHeight = 13,
         .width = 995, .height = 52, .title = {11, 5, 995, 52}, .body = {11, 22, 995, 52},
         .iconShown = false},
        {.what = "an icon handle as the kind shows like an icon",
         .lines = 2, .icon = 0x1234, .measuredRight = 80, .measuredBottom = 26,
         .width = 85, .height = 26, .title = {32, 5, 85, 26}, .body = {11, 22, 85, 26},
         .iconShown = true},
    };
    for (const Case& c : cases) {
        // No DPI is passed, so these rows also fix the result of the default.
        const TTipLayout t = TipLayout(c.lines, c.icon, 8, c.measuredRight, c.measuredBottom, c.bodyHeight);
        EXPECT_EQ(t.width, c.width) << c.what;
        EXPECT_EQ(t.height, c.height) << c.what;
        EXPECT_EQ(t.title, c.title) << c.what;
        // A single line has its text in title, and what body holds then is left open.
        if (c.lines >= 2) {
            EXPECT_EQ(t.body, c.body) << c.what;
        }
        EXPECT_EQ(t.icon, c.iconShown) << c.what;
        // The icon's position counts just when an icon is shown.
        if (t.icon) {
            EXPECT_EQ(t.iconX, 5) << c.what;
            EXPECT_EQ(t.iconY, 5) << c.what;
        }
    }
}

// At 10 points the text starts at 10 + 3 = 13 and the body at 3 x 10 - 2 = 28, while the top
// offset 5 and the right margin 5 do not grow with the font. A single line is 2 x 10 + 3 = 23
// high.
TEST(TipLayout, TheBodyFollowsTheFontSize) {
    const TTipLayout t = TipLayout(2, hintIconNone, 10, 50, 30, 16);
    EXPECT_EQ(t.height, 28 + 16 + 3);
    EXPECT_EQ(t.title, (TTipRect{13, 5, 55, 47}));
    EXPECT_EQ(t.body, (TTipRect{13, 28, 55, 47}));
    EXPECT_EQ(TipLayout(1, hintIconNone, 10, 50, 16).height, 23);
}

// At 150% every offset and margin is its 96-DPI value scaled; what was
// measured in the font of that DPI stays as measured.
TEST(TipLayout, OffsetsAndMarginsScaleWithTheDpi) {
    // The scale is 144 / 96 = 1.5 and halves go up: 5 becomes 7.5 and then 8, 11 becomes 16.5 and
    // then 17. Rounding halves to even would give 16 for the latter.
    const TTipLayout body = TipLayout(2, hintIconInfo, 8, 90, 40, 20, 144);
    EXPECT_EQ(body.iconX, 8);
    EXPECT_EQ(body.iconY, 8);
    EXPECT_EQ(body.iconSize, 24);
    EXPECT_EQ(body.title, (TTipRect{48, 8, 98, 58}));  // 32 and 5 scaled; 90 + 5 scaled
    EXPECT_EQ(body.body, (TTipRect{17, 33, 98, 58}));  // 8 + 3 and 3 x 8 - 2 scaled
    EXPECT_EQ(body.height, 33 + 20 + 5);  // the body, and 3 rows below it scaled
    const TTipLayout line = TipLayout(1, hintIconNone, 8, 90, 40, 0, 144);
    EXPECT_EQ(line.height, 29);  // 2 x 8 + 3 = 19, scaled 28.5
    // The single line's margin is 8 + 3 = 11, scaled to 17; the measured 90 is not scaled.
    EXPECT_EQ(line.width, 90 + 17);
    EXPECT_EQ(line.title, (TTipRect{8, 3, 107, 29}));
    // The line height can be asked for without a layout and has to match the height of a one-line
    // tooltip.
    EXPECT_EQ(TipLineHeight(8, 144), 29);
    // A DPI no screen has lays the tooltip out as at 96.
    const TTipLayout bad = TipLayout(2, hintIconInfo, 8, 90, 40, 20, 0);
    const TTipLayout base = TipLayout(2, hintIconInfo, 8, 90, 40, 20);
    EXPECT_EQ(bad.title, base.title);
    EXPECT_EQ(bad.body, base.body);
    EXPECT_EQ(bad.height, base.height);
}

// A sum outside the 32-bit range stops at the nearer end, where a plain int32_t addition would be
// undefined. INT32_MAX - 50 plus 100 is 50 too far and gives INT32_MAX; the two opposite ends add
// up to -1 and need no limit.
TEST(SaturatedSum, HeldAtTheEndsOfTheRange) {
    const struct {
        int32_t a, b, sum;
    } cases[] = {
        {1000, 5000, 6000},
        {1000, INT32_MAX, INT32_MAX},
        {INT32_MAX, INT32_MAX, INT32_MAX},
        {INT32_MAX - 50, 100, INT32_MAX},
        {-1000, INT32_MIN, INT32_MIN},
        {INT32_MAX, INT32_MIN, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(SaturatedSum(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

// Each line ends in a line break, the last one too. The five letters come before the title just
// when there is a body, and the same condition turns word wrap on.
TEST(TipMeasure, TitleAndBodyAreMeasuredWrappedBehindFiveAs) {
    const TTipMeasure two = TipMeasureText({"Title", "Body"});
    EXPECT_EQ(two.text, "AAAAATitle\r\nBody\r\n");
    EXPECT_TRUE(two.wordBreak);
    const TTipMeasure one = TipMeasureText({"Test hint"});
    EXPECT_EQ(one.text, "Test hint\r\n");
    EXPECT_FALSE(one.wordBreak);
}

TEST(TipShows, AHintWithoutLinesShowsNothing) {
    EXPECT_FALSE(TipShows(0));
    EXPECT_TRUE(TipShows(1));
    EXPECT_TRUE(TipShows(3));
}

// A control's window rectangle on a 1024 x 768 screen, a 60 x 19 tooltip.
TEST(PlaceTip, BelowTheControlInsideTheRightEdgeAboveNearTheBottom) {
    struct Case {
        const char* what;
        TTipRect control;
        int x, y;
    } cases[] = {
        {.what = "room everywhere: below the control, 2 pixels apart", .control = {100, 100, 200, 130},
         .x = 100, .y = 132},
        {.what = "near the right edge: the right edge 2 pixels inside", .control = {1000, 100, 1020, 130},
         .x = 1024 - 60 - 2, .y = 132},
        {.what = "just fits on the right", .control = {964, 100, 1000, 130}, .x = 964, .y = 132},
        {.what = "near the bottom: above the control, 2 pixels apart", .control = {100, 700, 200, 750},
         .x = 100, .y = 700 - 19 - 2},
        {.what = "just fits below", .control = {100, 700, 200, 747}, .x = 100, .y = 749},
        {.what = "one pixel too low: above", .control = {100, 700, 200, 748}, .x = 100, .y = 679},
        {.what = "the bottom right corner", .control = {1010, 740, 1024, 768}, .x = 962, .y = 719},
        {.what = "the left and top edges are not considered", .control = {-50, -40, 10, -30},
         .x = -50, .y = -28},
    };
    for (const Case& c : cases) {
        // The tooltip moves when it would cross a screen edge, and touching the edge still fits:
        // 747 + 2 + 19 = 768 stays below the control, 748 gives 769 and goes above, to 700 - 19 -
        // 2 = 679. On the right, 964 + 60 = 1024 stays, while a control at 1000 would reach 1060
        // and gets x = 962.
        const TTipPoint p = PlaceTip(c.control, 60, 19, 1024, 768);
        EXPECT_EQ(p.x, c.x) << c.what;
        EXPECT_EQ(p.y, c.y) << c.what;
    }
    // A wider gap, as at 150%: 3 pixels apart below, above and from the right edge.
    EXPECT_EQ(PlaceTip({100, 100, 200, 130}, 60, 19, 1024, 768, 3).y, 133);
    EXPECT_EQ(PlaceTip({100, 700, 200, 750}, 60, 19, 1024, 768, 3).y, 700 - 19 - 3);
    EXPECT_EQ(PlaceTip({1000, 100, 1020, 130}, 60, 19, 1024, 768, 3).x, 1024 - 60 - 3);
}

// The rows argument counts steps, so the result has one colour more than that, both ends included.
// Each channel is interpolated and rounded separately: from 0x102030 to 0x302010 the middle is
// 0x20 in all three, although red falls and blue rises. Zero steps leave the first colour alone,
// and a negative number gives an empty list.
TEST(GradientRows, FromTheTopColourToTheBottomColourHalvesToEven) {
    struct Case {
        const char* what;
        uint32_t from, to;
        int rows;
        std::vector<uint32_t> want;
    } cases[] = {
        {.what = "red 0 to 10 in steps of 2.5: 2.5 rounds down, 7.5 up",
         .from = 0x000000, .to = 0x00000A, .rows = 4, .want = {0x00, 0x02, 0x05, 0x08, 0x0A}},
        {.what = "green 1 to 0: 0.5 rounds to 0", .from = 0x000100, .to = 0x000000, .rows = 2,
         .want = {0x000100, 0x000000, 0x000000}},
        {.what = "blue 3 to 0: 1.5 to 2", .from = 0x030000, .to = 0x000000, .rows = 2,
         .want = {0x030000, 0x020000, 0x000000}},
        {.what = "each channel on its own", .from = 0x102030, .to = 0x302010, .rows = 2,
         .want = {0x102030, 0x202020, 0x302010}},
        {.what = "a flat fill: one colour on every row", .from = 0xE1FFFF, .to = 0xE1FFFF, .rows = 3,
         .want = {0xE1FFFF, 0xE1FFFF, 0xE1FFFF, 0xE1FFFF}},
        {.what = "no height: one row of the top colour", .from = 0x123456, .to = 0xFFFFFF, .rows = 0,
         .want = {0x123456}},
        {.what = "a negative height: nothing", .from = 0x123456, .to = 0xFFFFFF, .rows = -1, .want = {}},
    };
    for (const Case& c : cases) EXPECT_EQ(GradientRows(c.from, c.to, c.rows), c.want) << c.what;
}

TEST(GradientRows, NineteenRowsEndAtTheBottomColour) {
    const std::vector<uint32_t> rows = GradientRows(0xFFFFFF, 0x000000, 19);
    ASSERT_EQ(rows.size(), 20u);
    EXPECT_EQ(rows.front(), 0xFFFFFFu);
    EXPECT_EQ(rows.back(), 0x000000u);
    // Black to white spans 255 over 19 steps, about 13.4 each, so the low channel must fall on
    // every row even after rounding.
    for (size_t i = 1; i < rows.size(); ++i) EXPECT_LT(rows[i] & 0xFF, rows[i - 1] & 0xFF) << i;
}

// Halves do not go away from zero as with std::round, which would make 0.5 a 1 and 2.5 a 3. Values
// just beside a half, such as 2.4999 and 2.5001, go to the nearest integer as usual, and negative
// halves follow the even rule too.
TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
    struct Case {
        double v;
        int want;
    } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {2.4999, 2}, {2.5001, 3}, {-0.5, 0}, {-1.5, -2}, {254.5, 254}};
    for (const Case& c : cases) EXPECT_EQ(RoundHalfEven(c.v), c.want) << c.v;
}

// A replacement can form a new match with the text around it: "aaa" becomes "aa" and then "a". A
// replacement that contains the search text must not be searched again without end, so "x|y" stops
// at "x||y". An empty search text returns the source unchanged.
TEST(ReplaceAll, EveryOccurrenceScanningFromTheStart) {
    struct Case {
        const char *source, *search, *replacement, *want;
    } cases[] = {
        {"Title|Body", "|", "\r\n", "Title\r\nBody"},
        {"a|b|c", "|", "\r\n", "a\r\nb\r\nc"},
        {"a\r\nb\r\n", "\r\n", "|", "a|b|"},
        {"none", "|", "\r\n", "none"},
        {"", "|", "\r\n", ""},
        {"aaa", "aa", "a", "a"},          // found again from the start after each replacement
        {"x|y", "|", "||", "x||y"},       // a replacement holding the search ends
        {"x|y", "", "-", "x|y"},
    };
    for (const Case& c : cases) EXPECT_EQ(ReplaceAll(c.source, c.search, c.replacement), c.want) << c.source;
}

// The conversion loses information: a bar typed by the user and a line break are stored alike, so
// "a|b\r\nc" is stored as "a|b|c" and comes back as three lines.
TEST(StoredHint, LineBreaksAreStoredAsBarsAndBarsShownAsLineBreaks) {
    EXPECT_EQ(StoredHint("Title\r\nBody"), "Title|Body");
    EXPECT_EQ(ShownHint("Title|Body"), "Title\r\nBody");
    EXPECT_EQ(ShownHint(StoredHint("a|b\r\nc")), "a\r\nb\r\nc");  // "|" always breaks a line
}

// The steps depend on each other, since each call starts at the position the last one left. Seek
// returns the new position and holds it between 0 and the size; Read returns the number of bytes
// it could deliver.
TEST(MemoryStream, WritesGrowSeeksStayInsideReadsFollowThePosition) {
    TMemoryStream s;
    const char data[] = "abcdef";
    // Six bytes leave out the literal's terminating null, so the size is that of the letters.
    EXPECT_EQ(s.Write(data, 6), 6u);
    EXPECT_EQ(s.Size(), 6u);
    EXPECT_EQ(s.Position(), 6u);
    EXPECT_EQ(s.Seek(0, TMemoryStream::soBeginning), 0u);
    char out[4] = {};
    EXPECT_EQ(s.Read(out, 3), 3u);
    // The length is given because Read adds no terminator.
    EXPECT_EQ(std::string(out, 3), "abc");
    EXPECT_EQ(s.Seek(-1, TMemoryStream::soEnd), 5u);
    // From position 5 of 6 one byte is left, so a request for 3 is cut short and does not fail.
    EXPECT_EQ(s.Read(out, 3), 1u);
    EXPECT_EQ(out[0], 'f');
    EXPECT_EQ(s.Seek(100, TMemoryStream::soCurrent), 6u);
    EXPECT_EQ(s.Seek(-100, TMemoryStream::soCurrent), 0u);
    s.Seek(4, TMemoryStream::soBeginning);
    // Writing 3 bytes at 4 overwrites "ef" and adds one byte, 4 + 3 = 7, with the position at the
    // new end.
    s.Write("XYZ", 3);  // over the end: the stream grows
    EXPECT_EQ(s.Size(), 7u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.Data()), 7), "abcdXYZ");
    EXPECT_EQ(s.RemainingSize(), 0u);
}

}  // namespace

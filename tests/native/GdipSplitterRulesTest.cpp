/*
 * Table-driven checks of the rules that turn a splitter bar's alignment and size into what is
 * painted: an ARGB colour, a three-stop gradient, a grip line and a row of dots. The rules take
 * plain numbers and return plain values, so the tests need no window or drawing surface. The
 * results build on each other: the grip line's length is the input of DotCountFor, and that count
 * is the input of GripDots. An alignment that is not one of the four edges gives no gradient, an
 * all-zero line and no dots.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "runtime/GdipSplitterRules.h"
#include "ui/Layout.h"

namespace {

// The input has red in its low byte and blue in bits 16 to 23, the reverse of ARGB, so the two
// outer bytes change places while green stays. 0x123456 with alpha 0x80 splits into red 56, green
// 34 and blue 12 and becomes 0x80563412.
TEST(GdipSplitterColor, RedGreenBlueFromTheLowBytesUnderTheAlpha) {
    struct Case {
        uint32_t color;
        uint8_t alpha;
        uint32_t argb;
    } cases[] = {
        {.color = 0x0000FF, .alpha = 255, .argb = 0xFFFF0000},  // red
        {.color = 0x00FF00, .alpha = 255, .argb = 0xFF00FF00},
        {.color = 0xFF0000, .alpha = 255, .argb = 0xFF0000FF},  // blue
        {.color = 0xF0CAA6, .alpha = 255, .argb = 0xFFA6CAF0},  // the schemas' edge colour
        {.color = 0xC08000, .alpha = 255, .argb = 0xFF0080C0},  // and grip colour
        {.color = 0xFFFFFF, .alpha = 0, .argb = 0x00FFFFFF},
        {.color = 0x123456, .alpha = 0x80, .argb = 0x80563412},
        // The top byte is dropped: a system colour is not looked up.
        {.color = 0xFF00000F, .alpha = 255, .argb = 0xFF0F0000},
        {.color = 0x80123456, .alpha = 255, .argb = 0xFF563412},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorToARGB(c.color, c.alpha), c.argb) << std::hex << c.color;
}

// The other tests here pass al values to the splitter rules, so the two sets of constants must
// agree number for number. Both sides become int so that plain numbers are compared.
TEST(GdipSplitterBar, AlignedLikeTheControlLibrary) {
    EXPECT_EQ(int{splitLeft}, int{alLeft});
    EXPECT_EQ(int{splitTop}, int{alTop});
    EXPECT_EQ(int{splitRight}, int{alRight});
    EXPECT_EQ(int{splitBottom}, int{alBottom});
}

// Both questions are asked for each alignment because "not vertical" does not mean horizontal:
// alNone, alClient and an unknown number such as 200 answer no to both.
TEST(GdipSplitterBar, EdgesAreVerticalOrHorizontalAndNothingElse) {
    struct Case {
        uint8_t align;
        bool vertical, horizontal;
    } cases[] = {
        {.align = alNone, .vertical = false, .horizontal = false},
        {.align = alLeft, .vertical = true, .horizontal = false},
        {.align = alTop, .vertical = false, .horizontal = true},
        {.align = alRight, .vertical = true, .horizontal = false},
        {.align = alBottom, .vertical = false, .horizontal = true},
        {.align = alClient, .vertical = false, .horizontal = false},
        {.align = 200, .vertical = false, .horizontal = false},
    };
    for (const Case& c : cases) {
        // The braces make an int of the uint8_t, which a stream would print as a character.
        EXPECT_EQ(IsVerticalBar(c.align), c.vertical) << int{c.align};
        EXPECT_EQ(IsHorizontalBar(c.align), c.horizontal) << int{c.align};
    }
}

TEST(GdipSplitterGradient, EdgeCentreEdgeAcrossTheBar) {
    const uint32_t centre = 0xFFFFFFFF, edge = 0xFFA6CAF0;
    struct Case {
        uint8_t align;
        bool draw;
        float angle;
    } cases[] = {
        {.align = alLeft, .draw = true, .angle = 0},
        {.align = alRight, .draw = true, .angle = 0},
        {.align = alTop, .draw = true, .angle = 90},
        {.align = alBottom, .draw = true, .angle = 90},
        {.align = alNone, .draw = false, .angle = 0},
        {.align = alClient, .draw = false, .angle = 0},
    };
    for (const Case& c : cases) {
        // The centre colour is passed before the edge colour, while the stops come back as edge,
        // centre, edge; two distinct colours make a swap show up.
        const TBarGradient g = BarGradient(c.align, centre, edge);
        EXPECT_EQ(g.draw, c.draw) << int{c.align};
        // Without a gradient the angle, colours and stops are left unchecked, so callers must look
        // at draw first.
        if (!c.draw) continue;
        EXPECT_EQ(g.angle, c.angle);
        EXPECT_EQ(g.colors[0], edge);
        EXPECT_EQ(g.colors[1], centre);
        EXPECT_EQ(g.colors[2], edge);
        EXPECT_EQ(g.positions[0], 0.0f);
        EXPECT_EQ(g.positions[1], 0.5f);
        EXPECT_EQ(g.positions[2], 1.0f);
    }
}

// Across the bar the line sits at thickness / 2.2 and is just as wide; along the bar it covers the
// middle quarter. For 50 x 11 at the bottom that is 11 / 2.2 = 5 for both, running from 50 x 3/8 =
// 18.75 to 50 x 5/8 = 31.25, a length of 12.5.
TEST(GdipSplitterLine, MiddleQuarterAtItsOwnWidthFromTheEdge) {
    struct Case {
        uint8_t align;
        int w, h;
        // The zero defaults are the expected result for alNone and alClient, whose rows name no
        // coordinates.
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0, width = 0, length = 0;
    } cases[] = {
        // 7 wide: about 3.18 wide at about 3.18, from 3/8 to 5/8 of the height.
        {.align = alLeft, .w = 7, .h = 400,
         .x0 = 7 / 2.2f, .y0 = 150, .x1 = 7 / 2.2f, .y1 = 250, .width = 7 / 2.2f, .length = 100},
        {.align = alRight, .w = 7, .h = 80,
         .x0 = 7 / 2.2f, .y0 = 30, .x1 = 7 / 2.2f, .y1 = 50, .width = 7 / 2.2f, .length = 20},
        {.align = alRight, .w = 11, .h = 10,
         .x0 = 5, .y0 = 3.75f, .x1 = 5, .y1 = 6.25f, .width = 5, .length = 2.5f},
        {.align = alTop, .w = 400, .h = 7,
         .x0 = 150, .y0 = 7 / 2.2f, .x1 = 250, .y1 = 7 / 2.2f, .width = 7 / 2.2f, .length = 100},
        {.align = alBottom, .w = 50, .h = 11,
         .x0 = 18.75f, .y0 = 5, .x1 = 31.25f, .y1 = 5, .width = 5, .length = 12.5f},
        {.align = alNone, .w = 7, .h = 400},
        {.align = alClient, .w = 7, .h = 400},
    };
    for (const Case& c : cases) {
        const TGripLine l = GripLine(c.align, c.w, c.h);
        SCOPED_TRACE(testing::Message() << int{c.align} << " " << c.w << "x" << c.h);
        EXPECT_FLOAT_EQ(l.x0, c.x0);
        EXPECT_FLOAT_EQ(l.y0, c.y0);
        EXPECT_FLOAT_EQ(l.x1, c.x1);
        EXPECT_FLOAT_EQ(l.y1, c.y1);
        EXPECT_FLOAT_EQ(l.width, c.width);
        EXPECT_FLOAT_EQ(l.length, c.length);
    }
    // The same bar once more, against rounded and independently written numbers, so that a slip in
    // the table's own 7 / 2.2f would be noticed.
    const TGripLine seven = GripLine(alLeft, 7, 400);
    EXPECT_NEAR(seven.width, 3.18f, 0.005f);
    EXPECT_FLOAT_EQ(seven.y0, 400 * 3 / 8.0f);
    EXPECT_FLOAT_EQ(seven.y1, 400 * 5 / 8.0f);
}

// The counts fit the whole rows of thickness x factor that go into the length, less 2. A length of
// 100 on a bar of 7 gives 100 / 10.5 = 9.52, so 9 - 2 = 7; a length of 2.5 gives 0 - 2 = -2.
// Thickness 0 would divide by zero and has its own result, -1.
TEST(GdipSplitterDots, CountFollowsTheLineLength) {
    struct Case {
        float gripLength;
        int thickness;
        float factor;
        int32_t count;
    } cases[] = {
        {.gripLength = 100, .thickness = 7, .factor = 1.5f, .count = 7},     // 7 x 400
        {.gripLength = 21, .thickness = 7, .factor = 1.5f, .count = 0},      // exactly two rows
        {.gripLength = 20.9f, .thickness = 7, .factor = 1.5f, .count = -1},  // just under
        {.gripLength = 12.5f, .thickness = 7, .factor = 1.5f, .count = -1},  // 7 x 50
        {.gripLength = 2.5f, .thickness = 7, .factor = 1.5f, .count = -2},   // 7 x 10
        {.gripLength = 0, .thickness = 7, .factor = 1.5f, .count = -2},
        {.gripLength = 250, .thickness = 10, .factor = 1.5f, .count = 14},
        {.gripLength = 100, .thickness = 0, .factor = 1.5f, .count = -1},    // no bar: no row
    };
    for (const Case& c : cases)
        EXPECT_EQ(DotCountFor(c.gripLength, c.thickness, c.factor), c.count)
            << c.gripLength << " / " << c.thickness;
}

// Every dot of a row lies on one line across the bar, 1.5 diameters from the
// next, symmetric about the centre dot.
void ExpectEvenRow(const std::vector<TDot>& dots, bool vertical) {
    // The centre dot is read next, so an empty row has to end the helper here.
    ASSERT_FALSE(dots.empty());
    const TDot& c = dots[0];
    for (size_t i = 1; i < dots.size(); ++i) {
        // Dots come in pairs after the centre: 1 and 2 are one step away, 3 and 4 two steps, the
        // odd index towards the smaller coordinate.
        const int step = static_cast<int>((i + 1) / 2);
        const float sign = i % 2 ? -1.0f : 1.0f;
        const float along = vertical ? dots[i].y - c.y : dots[i].x - c.x;
        const float across = vertical ? dots[i].x - c.x : dots[i].y - c.y;
        EXPECT_NEAR(along, sign * 1.5f * c.d * step, 1e-3f) << i;
        // Compared exactly, unlike the spacing: the dots of a row share one cross coordinate, so
        // no rounding can creep in.
        EXPECT_EQ(across, 0.0f) << i;
        EXPECT_EQ(dots[i].d, c.d) << i;
    }
}

// A count of n from 0 up gives n + 1 dots on each side of the centre one, 2n + 3 in all: 5 gives
// 13, 7 gives 17, 0 gives 3. The diameter is half the thickness. On the 90 x 10 bar that is 5,
// placed at (90 - 5) / 2 = 42.5 along the bar and (10 - 5) / 2.5 = 2 across it.
TEST(GdipSplitterDots, RowAboutTheCentreOfTheBar) {
    struct Case {
        uint8_t align;
        int w, h;
        int32_t dotCount;
        size_t dots;
        TDot centre;
    } cases[] = {
        // Grip style 1 keeps its count of 5: 13 dots, however long the bar.
        {.align = alLeft, .w = 7, .h = 400, .dotCount = 5, .dots = 13,
         .centre = {(7 - 3.5f) / 2.5f, (400 - 3.5f) / 2, 3.5f}},
        {.align = alRight, .w = 7, .h = 20, .dotCount = 5, .dots = 13,
         .centre = {(7 - 3.5f) / 2.5f, (20 - 3.5f) / 2, 3.5f}},
        {.align = alTop, .w = 600, .h = 7, .dotCount = 5, .dots = 13,
         .centre = {(600 - 3.5f) / 2, (7 - 3.5f) / 2.5f, 3.5f}},
        // Grip style 2 on a 7 x 400 bar: 17 dots of 3.5, 5.25 apart.
        {.align = alLeft, .w = 7, .h = 400, .dotCount = 7, .dots = 17,
         .centre = {(7 - 3.5f) / 2.5f, (400 - 3.5f) / 2, 3.5f}},
        {.align = alBottom, .w = 90, .h = 10, .dotCount = 0, .dots = 3,
         .centre = {42.5f, 2, 5}},
        // A negative count: the centre dot only.
        {.align = alRight, .w = 7, .h = 50, .dotCount = -1, .dots = 1,
         .centre = {(7 - 3.5f) / 2.5f, (50 - 3.5f) / 2, 3.5f}},
        {.align = alTop, .w = 10, .h = 7, .dotCount = -2, .dots = 1,
         .centre = {(10 - 3.5f) / 2, (7 - 3.5f) / 2.5f, 3.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.align} << " " << c.w << "x" << c.h << " count "
                                        << c.dotCount);
        const std::vector<TDot> dots = GripDots(c.align, c.w, c.h, c.dotCount);
        // Must stop the test on a mismatch, since dots[0] is read below.
        ASSERT_EQ(dots.size(), c.dots);
        EXPECT_FLOAT_EQ(dots[0].x, c.centre.x);
        EXPECT_FLOAT_EQ(dots[0].y, c.centre.y);
        EXPECT_FLOAT_EQ(dots[0].d, c.centre.d);
        ExpectEvenRow(dots, IsVerticalBar(c.align));
    }
}

TEST(GdipSplitterDots, SeventeenDotsSpacedFivePointTwoFive) {
    // 100 is the grip line's length on a 7 x 400 bar, so this runs the count and the row together.
    const std::vector<TDot> dots = GripDots(alLeft, 7, 400, DotCountFor(100, 7, 1.5f));
    ASSERT_EQ(dots.size(), 17u);
    float top = dots[0].y, bottom = dots[0].y;
    for (const TDot& d : dots) {
        EXPECT_FLOAT_EQ(d.d, 3.5f);
        top = std::min(top, d.y);
        bottom = std::max(bottom, d.y);
    }
    // 17 dots have 16 gaps between them, 84 in all.
    EXPECT_FLOAT_EQ(bottom - top, 16 * 5.25f);
    EXPECT_FLOAT_EQ(dots[1].y, dots[0].y - 5.25f);
    EXPECT_FLOAT_EQ(dots[2].y, dots[0].y + 5.25f);
}

// A positive count does not help without an edge. This differs from a negative count on a real
// edge, which still leaves the centre dot.
TEST(GdipSplitterDots, NoEdgeNoDots) {
    EXPECT_TRUE(GripDots(alNone, 7, 400, 5).empty());
    EXPECT_TRUE(GripDots(alClient, 7, 400, 5).empty());
}

}  // namespace

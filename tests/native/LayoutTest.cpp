/*
 * Checks the arithmetic that places controls: stacking aligned children inside a parent, dragging
 * a splitter, following a resized parent by anchors and limiting sizes, and also which button a
 * mouse move reports. The rules work on plain rectangles and numbers. AlignChildren rewrites the
 * rectangles in the list it is given, while the anchor and clamp functions return a new place.
 */
#include <gtest/gtest.h>

#include <vector>

#include "runtime/WinRules.h"
#include "ui/Layout.h"

namespace {

// Takes edges, not a width and height, in the order left, top, right, bottom.
TRect R(int l, int t, int r, int b) { return {l, t, r, b}; }

TEST(Align, EachAlignedChildTakesAStripOfWhatIsLeftInCreationOrder) {
    // 200 x 100 client, margins 1/2/3/4, spacing 5.
    std::vector<TAlignItem> items = {
        {alLeft, true, R(0, 0, 20, 7)},       // width kept, full height of the area
        {alTop, true, R(0, 0, 9, 10)},        // height kept, width of what is left
        {alRight, true, R(0, 0, 30, 9)},
        {alNone, true, R(50, 50, 60, 60)},    // not aligned: stays
        {alBottom, false, R(0, 0, 9, 15)},    // hidden: stays, takes no room
        {alBottom, true, R(0, 0, 9, 15)},
        {alClient, true, R(0, 0, 1, 1)},      // everything that is left
    };
    // Each strip also takes the spacing off what remains, so the order of the list decides the
    // result. The left child ends at 26 and the area then starts at 26 + 5 = 31; the top child
    // ends at 17, leaving 22; the right child starts at 162, leaving 157; the bottom child starts
    // at 76, leaving 71.
    AlignChildren(R(0, 0, 200, 100), R(1, 2, 3, 4), 5, items);
    // The area inside margins and spacing: 6,7 .. 192,91.
    EXPECT_EQ(items[0].rect, R(6, 7, 26, 91));
    EXPECT_EQ(items[1].rect, R(31, 7, 192, 17));
    EXPECT_EQ(items[2].rect, R(162, 22, 192, 91));
    EXPECT_EQ(items[3].rect, R(50, 50, 60, 60));
    EXPECT_EQ(items[4].rect, R(0, 0, 9, 15));
    EXPECT_EQ(items[5].rect, R(31, 76, 157, 91));
    EXPECT_EQ(items[6].rect, R(31, 22, 157, 71));
}

TEST(Align, StripsNeverTurnInsideOutWhenTheParentIsTooSmall) {
    std::vector<TAlignItem> items = {{alLeft, true, R(0, 0, 50, 5)}, {alClient, true, R(0, 0, 5, 5)}};
    AlignChildren(R(0, 0, 30, 10), TRect{}, 2, items);
    // Plain subtraction would start the client child at 2 + 50 + 2 = 54 and end it at 28, a width
    // of -26. Its exact place is left open.
    EXPECT_GE(items[1].rect.Width(), 0);
    EXPECT_GE(items[1].rect.Height(), 0);
}

// The result is the new size of the previous pane. Both panes together keep their total, so the
// upper limit is prev + next - minNext: 200 - 40 = 160 for the long drag, and 50 + 10 - 40 = 20
// even without a drag.
TEST(Splitter, DragKeepsBothMinimums) {
    struct Case {
        int prev = 0, next = 0, delta = 0, minPrev = 0, minNext = 0, expected = 0;
    } cases[] = {
        {.prev = 100, .next = 100, .delta = 30, .expected = 130},
        {.prev = 100, .next = 100, .delta = -30, .expected = 70},
        // the next pane can shrink to nothing
        {.prev = 100, .next = 100, .delta = 150, .expected = 200},
        // ... but not below its minimum
        {.prev = 100, .next = 100, .delta = 150, .minNext = 40, .expected = 160},
        // the previous pane keeps its minimum
        {.prev = 100, .next = 100, .delta = -90, .minPrev = 20, .expected = 20},
        {.prev = 100, .next = 100, .delta = -500, .expected = 0},
        // already too tight: the next pane wins room back
        {.prev = 50, .next = 10, .minNext = 40, .expected = 20},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitterDrag(c.prev, c.next, c.delta, c.minPrev, c.minNext), c.expected)
            << c.prev << " " << c.next << " " << c.delta;
}

TEST(Anchors, StretchAndMoveWithTheParent) {
    // Left 10, width 100, in a parent 300 wide: 190 to the right edge.
    TAnchorGeometry g = MeasureAnchors(10, 20, 100, 30, 300, 200);
    EXPECT_EQ(g.right, 190);
    EXPECT_EQ(g.bottom, 150);
    const TPlace cur{10, 20, 100, 30};

    // The flags are in the order left, top, right, bottom. With left and right held, the width is
    // what the distances leave: 400 - 10 - 190 = 200.
    TPlace stretched = AnchorHorizontally(g, {true, true, true, false}, cur, 400);
    EXPECT_EQ(stretched.x, 10);
    EXPECT_EQ(stretched.w, 200);
    EXPECT_EQ(stretched.h, 30);

    // With the right side alone the width stays and the control moves: 400 - 190 - 100 = 110.
    TPlace moved = AnchorHorizontally(g, {false, true, true, false}, cur, 400);
    EXPECT_EQ(moved.x, 110);
    EXPECT_EQ(moved.w, 100);

    // The same rule for heights: 260 - 20 - 150 = 90 when stretched, and y = 260 - 150 - 30 = 80
    // when moved.
    TPlace tall = AnchorVertically(g, {true, true, false, true}, cur, 260);
    EXPECT_EQ(tall.y, 20);
    EXPECT_EQ(tall.h, 90);
    TPlace down = AnchorVertically(g, {true, false, false, true}, cur, 260);
    EXPECT_EQ(down.y, 80);
    EXPECT_EQ(down.h, 30);
}

// A limit of 0 means no limit, so a row can leave out those it does not set.
TEST(Anchors, SizeLimitsApplyOnlyWhenSet) {
    struct Case {
        TPlace in;
        int minW = 0, minH = 0, maxW = 0, maxH = 0;
        int w = 0, h = 0;
    } cases[] = {
        {.in = {0, 0, 10, 80}, .maxH = 50, .w = 10, .h = 50},
        {.in = {0, 0, 10, 80}, .w = 10, .h = 80},
        {.in = {0, 0, 10, 5}, .minW = 20, .minH = 30, .w = 20, .h = 30},
        {.in = {0, 0, 99, 5}, .maxW = 60, .w = 60, .h = 5},
        // min is applied after max
        {.in = {0, 0, 10, 10}, .minH = 40, .maxH = 30, .w = 10, .h = 40},
    };
    for (const Case& c : cases) {
        TPlace p = ClampSize(c.in, c.minW, c.minH, c.maxW, c.maxH);
        EXPECT_EQ(p.w, c.w);
        EXPECT_EQ(p.h, c.h);
    }
}

TEST(Mouse, MoveValueIsTheOneButtonHeldAlone) {
    struct Case {
        uint32_t keys = 0;
        int32_t value = 0;
    } cases[] = {
        {.keys = 0x01, .value = 0},
        {.keys = 0x02, .value = 1},
        {.keys = 0x10, .value = 2},
        {.keys = 0x00, .value = -1},
        {.keys = 0x05, .value = -1},
        {.keys = 0x09, .value = -1},
        {.keys = 0x21, .value = -1},
        {.keys = 0x03, .value = -1},
    };
    // The whole value has to match: 0x05 contains 0x01 plus another bit and already gives -1, the
    // same as no bit at all.
    for (const Case& c : cases) EXPECT_EQ(MouseMoveButton(c.keys), c.value) << c.keys;
}

}  // namespace

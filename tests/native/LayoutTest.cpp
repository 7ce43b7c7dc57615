#include <gtest/gtest.h>

#include <vector>

#include "runtime/WinRules.h"
#include "ui/Layout.h"

namespace {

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
    EXPECT_GE(items[1].rect.Width(), 0);
    EXPECT_GE(items[1].rect.Height(), 0);
}

TEST(Splitter, DragKeepsBothMinimums) {
    struct Case {
        int prev, next, delta, minPrev, minNext, expected;
    } cases[] = {
        {100, 100, 30, 0, 0, 130},
        {100, 100, -30, 0, 0, 70},
        {100, 100, 150, 0, 0, 200},    // the next pane can shrink to nothing
        {100, 100, 150, 0, 40, 160},   // ... but not below its minimum
        {100, 100, -90, 20, 0, 20},    // the previous pane keeps its minimum
        {100, 100, -500, 0, 0, 0},
        {50, 10, 0, 0, 40, 20},        // already too tight: the next pane wins room back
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

    TPlace stretched = AnchorHorizontally(g, {true, true, true, false}, cur, 400);
    EXPECT_EQ(stretched.x, 10);
    EXPECT_EQ(stretched.w, 200);
    EXPECT_EQ(stretched.h, 30);

    TPlace moved = AnchorHorizontally(g, {false, true, true, false}, cur, 400);
    EXPECT_EQ(moved.x, 110);
    EXPECT_EQ(moved.w, 100);

    TPlace tall = AnchorVertically(g, {true, true, false, true}, cur, 260);
    EXPECT_EQ(tall.y, 20);
    EXPECT_EQ(tall.h, 90);
    TPlace down = AnchorVertically(g, {true, false, false, true}, cur, 260);
    EXPECT_EQ(down.y, 80);
    EXPECT_EQ(down.h, 30);
}

TEST(Anchors, SizeLimitsApplyOnlyWhenSet) {
    struct Case {
        TPlace in;
        int minW, minH, maxW, maxH;
        int w, h;
    } cases[] = {
        {{0, 0, 10, 80}, 0, 0, 0, 50, 10, 50},
        {{0, 0, 10, 80}, 0, 0, 0, 0, 10, 80},
        {{0, 0, 10, 5}, 20, 30, 0, 0, 20, 30},
        {{0, 0, 99, 5}, 0, 0, 60, 0, 60, 5},
        {{0, 0, 10, 10}, 0, 40, 0, 30, 10, 40},  // min is applied after max
    };
    for (const Case& c : cases) {
        TPlace p = ClampSize(c.in, c.minW, c.minH, c.maxW, c.maxH);
        EXPECT_EQ(p.w, c.w);
        EXPECT_EQ(p.h, c.h);
    }
}

TEST(Mouse, MoveValueIsTheOneButtonHeldAlone) {
    struct Case {
        uint32_t keys;
        int32_t value;
    } cases[] = {
        {0x01, 0}, {0x02, 1}, {0x10, 2}, {0x00, -1}, {0x05, -1}, {0x09, -1}, {0x21, -1}, {0x03, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(MouseMoveButton(c.keys), c.value) << c.keys;
}

}  // namespace

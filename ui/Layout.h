// Alignment of child controls inside a parent: plain geometry, no windows.
#pragma once

#include <cstdint>
#include <vector>

struct TRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const TRect& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

enum TAlign : uint8_t { alNone = 0, alLeft = 1, alTop = 2, alRight = 3, alBottom = 4, alClient = 5 };

struct TAlignItem {
    TAlign align = alNone;
    bool visible = true;
    TRect rect;  // in: the current place; out: the aligned place
};

// Gives each visible aligned item, in order, a strip of what is left of the
// area inside the margins, keeping `spacing` between items and around them.
// Items that are not aligned or not visible keep their place.
void AlignChildren(const TRect& client, const TRect& margins, int spacing,
                   std::vector<TAlignItem>& items);

// A splitter drag: the new size of the pane before the splitter, moved by
// delta pixels, leaving at least minPrev to it and minNext to the pane after
// it (nextSize is that pane's size now).
int SplitterDrag(int prevSize, int nextSize, int delta, int minPrev, int minNext);

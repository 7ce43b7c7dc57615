// The arithmetic of window elements (anchors, size limits, mouse values):
// plain values in, plain values out, so it is tested natively.
#pragma once

#include <cstdint>

struct TAnchorGeometry {
    int32_t width = 0, height = 0;
    int32_t top = 0, left = 0, right = 0, bottom = 0;  // distances to the parent's edges
};

struct TAnchors {
    bool left = false, top = false, right = false, bottom = false;
};

struct TPlace {
    int32_t x, y, w, h;
};

// The geometry remembered at set-up, from the element's place in its parent.
TAnchorGeometry MeasureAnchors(int32_t left, int32_t top, int32_t width, int32_t height,
                               int32_t parentWidth, int32_t parentHeight);

// Horizontal placement after the parent changed size: cur is the control's
// place now; the result keeps y and h. Only meaningful with the right anchor.
TPlace AnchorHorizontally(const TAnchorGeometry& g, TAnchors a, TPlace cur, int32_t parentWidth);
// Vertical placement: keeps x and w. Only meaningful with the bottom anchor.
TPlace AnchorVertically(const TAnchorGeometry& g, TAnchors a, TPlace cur, int32_t parentHeight);

// The size limits, 0 meaning none, in the order the element applies them.
TPlace ClampSize(TPlace cur, int32_t minW, int32_t minH, int32_t maxW, int32_t maxH);

// The platform's mouse key flags (MK_LBUTTON, MK_RBUTTON, MK_MBUTTON), for
// code that builds without the platform headers.
enum : uint32_t { mkLeftButton = 0x01, mkRightButton = 0x02, mkMiddleButton = 0x10 };

// The button value of a mouse move: 0 left, 1 right, 2 middle when that
// button alone is held (no modifier), else -1.
int32_t MouseMoveButton(uint32_t keys);

/*
 * Turns edge distances measured once and a parent's new size into a control's place, limits sizes,
 * and maps mouse flags to buttons.
 */
#include "runtime/WinRules.h"

TAnchorGeometry MeasureAnchors(int32_t left, int32_t top, int32_t width, int32_t height,
                               int32_t parentWidth, int32_t parentHeight) {
    TAnchorGeometry g;
    g.top = top;
    g.left = left;
    g.right = parentWidth - left - width;
    g.bottom = parentHeight - top - height;
    g.width = width;
    g.height = height;
    return g;
}

TPlace AnchorHorizontally(const TAnchorGeometry& g, TAnchors a, TPlace cur, int32_t parentWidth) {
    // Both edges hold, so the width stretches: distances 10 and 20 in a parent 300 wide give 270.
    if (a.left) return {g.left, cur.y, parentWidth - g.left - g.right, cur.h};
    return {parentWidth - g.width - g.right, cur.y, g.width, cur.h};
}

TPlace AnchorVertically(const TAnchorGeometry& g, TAnchors a, TPlace cur, int32_t parentHeight) {
    if (a.top) return {cur.x, cur.y, cur.w, parentHeight - g.top - g.bottom};
    return {cur.x, parentHeight - g.height - g.bottom, cur.w, g.height};
}

TPlace ClampSize(TPlace p, int32_t minW, int32_t minH, int32_t maxW, int32_t maxH) {
    // Each maximum goes before its minimum, so a larger minimum wins: maximum 50 with minimum 80
    // gives 80.
    if (maxH != 0 && p.h > maxH) p.h = maxH;
    if (minH != 0 && p.h < minH) p.h = minH;
    if (maxW != 0 && p.w > maxW) p.w = maxW;
    if (minW != 0 && p.w < minW) p.w = minW;
    return p;
}

int32_t MouseMoveButton(uint32_t keys) {
    // The whole value must match, so left with Shift (0x05) gives -1.
    switch (keys) {
    case mkLeftButton: return 0;
    case mkRightButton: return 1;
    case mkMiddleButton: return 2;
    default: return -1;
    }
}

/*
 * Docks items one after another against a shrinking rectangle, so earlier items claim the corners,
 * and divides a fixed total between two panes for a splitter.
 */
#include "ui/Layout.h"

#include <algorithm>

void AlignChildren(const TRect& client, const TRect& margins, int spacing,
                   std::vector<TAlignItem>& items) {
    // With client 0 to 200, margins 5 and spacing 3, the area runs from 8 to 192; a left item 50
    // wide takes 8 to 58 and the next starts at 61.
    TRect area{client.left + margins.left + spacing, client.top + margins.top + spacing,
               client.right - margins.right - spacing, client.bottom - margins.bottom - spacing};
    for (TAlignItem& it : items) {
        if (it.align == alNone || !it.visible) continue;
        const int w = it.rect.Width(), h = it.rect.Height();
        TRect r;
        switch (it.align) {
        case alLeft:
            r = {area.left, area.top, area.left + w, area.bottom};
            area.left = r.right + spacing;
            break;
        case alRight:
            r = {area.right - w, area.top, area.right, area.bottom};
            area.right = r.left - spacing;
            break;
        case alTop:
            r = {area.left, area.top, area.right, area.top + h};
            area.top = r.bottom + spacing;
            break;
        case alBottom:
            r = {area.left, area.bottom - h, area.right, area.bottom};
            area.bottom = r.top - spacing;
            break;
        default:  // client: whatever is left
            // The area is not shrunk here, so a second client item gets the same rectangle.
            r = area;
            break;
        }
        // A strip never turns inside out when the parent is too small.
        r.right = std::max(r.right, r.left);
        r.bottom = std::max(r.bottom, r.top);
        it.rect = r;
    }
}

int SplitterDrag(int prevSize, int nextSize, int delta, int minPrev, int minNext) {
    const int total = prevSize + std::max(nextSize, 0);
    int size = prevSize + delta;
    // The previous pane's minimum is applied after this limit, so it wins when both do not fit:
    // sizes 60 and 40 with minimums 80 and 50 give 80.
    size = std::min(size, total - minNext);
    size = std::max(size, minPrev);
    return std::max(size, 0);
}

// The bevelled panel's arithmetic: its shades, the frames it paints from the
// edge inwards, and the spacing it keeps around aligned children. Plain
// values in and out, no windows.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/Layout.h"

// A bevel's look; any value other than none and lowered is raised.
enum TBevelKind : uint8_t { bvNone = 0, bvLowered = 1, bvRaised = 2 };

// The average of an RGB colour (red in the low byte) with black and with white.
uint32_t DarkShade(uint32_t rgb);
uint32_t LightShade(uint32_t rgb);

// One nested one-pixel frame: its top and left edges in one colour, its
// bottom and right edges in the other.
struct TPanelFrame {
    TRect rect;
    uint32_t topLeft = 0, bottomRight = 0;
    bool operator==(const TPanelFrame& o) const {
        return rect == o.rect && topLeft == o.topLeft && bottomRight == o.bottomRight;
    }
};

struct TPanelLook {
    uint8_t bevelOuter = bvNone, bevelInner = bvNone;
    int bevelWidth = 0, borderWidth = 0;  // only the low 16 bits count
    uint32_t rgb = 0;                     // the panel's colour
    // Set: the bevels take these shades (high contrast's), not rgb's.
    bool givenShades = false;
    uint32_t light = 0, dark = 0;
};

// What the panel paints inside client, in painting order: the outer bevel's
// frames, the border's, the inner bevel's; `inside` is what is left for the
// background and the caption.
struct TPanelPaint {
    std::vector<TPanelFrame> frames;
    TRect inside;
};
TPanelPaint PlanPanelPaint(const TRect& client, const TPanelLook& look);

// The gap the panel keeps around its aligned children when it is made: its
// bevels and border.
int PanelSpacing(const TPanelLook& look);

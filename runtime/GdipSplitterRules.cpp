/*
 * Works out where a splitter bar's gradient, grip line and grip dots go, from its alignment and
 * client size alone. The alignment test picks which of width and height counts as thickness, and
 * the other becomes the length. A caller can pass GripLine's length to DotCountFor and that count
 * to GripDots, so the row of dots follows the line.
 */
#include "runtime/GdipSplitterRules.h"

#include <cmath>

// Each result is kept as a float, as GDI+ takes it; the sums in between are
// worked out in double.

uint32_t ColorToARGB(uint32_t color, uint8_t alpha) {
    // 0x00112233 with alpha 0xFF becomes 0xFF332211: red and blue change places.
    const uint32_t r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
    return (uint32_t{alpha} << 24) | (r << 16) | (g << 8) | b;
}

bool IsVerticalBar(uint8_t align) { return align == splitLeft || align == splitRight; }
bool IsHorizontalBar(uint8_t align) { return align == splitTop || align == splitBottom; }

TBarGradient BarGradient(uint8_t align, uint32_t centerARGB, uint32_t edgeARGB) {
    TBarGradient g;
    if (!IsVerticalBar(align) && !IsHorizontalBar(align)) return g;
    g.draw = true;
    g.angle = IsVerticalBar(align) ? 0.0f : 90.0f;
    g.colors[0] = edgeARGB;
    g.colors[1] = centerARGB;
    g.colors[2] = edgeARGB;
    return g;
}

// For a vertical bar 11 wide and 200 high, the line is 50 long and 5 wide, at x 5 from y 75 to
// 125.
TGripLine GripLine(uint8_t align, int w, int h) {
    TGripLine l;
    if (IsVerticalBar(align)) {
        l.length = static_cast<float>(h / 4.0);
        l.width = static_cast<float>(w / 2.2);
        l.x0 = l.x1 = l.width;
        l.y0 = static_cast<float>((h - double{l.length}) / 2);
        l.y1 = static_cast<float>(double{l.y0} + l.length);
    } else if (IsHorizontalBar(align)) {
        l.length = static_cast<float>(w / 4.0);
        l.width = static_cast<float>(h / 2.2);
        l.y0 = l.y1 = l.width;
        l.x0 = static_cast<float>((w - double{l.length}) / 2);
        l.x1 = static_cast<float>(double{l.x0} + l.length);
    }
    return l;
}

int32_t DotCountFor(float gripLength, int thickness, float dotFactor) {
    const double per = double{dotFactor} * thickness;
    // A zero thickness or factor would otherwise divide by zero below.
    if (per == 0) return -1;  // no room for a row
    // Length 50, thickness 8 and factor 1.5 give trunc(50 / 12) - 2 = 2, so GripDots takes three
    // steps and returns seven dots.
    return static_cast<int32_t>(std::trunc(gripLength / per)) - 2;
}

std::vector<TDot> GripDots(uint8_t align, int w, int h, int32_t dotCount) {
    std::vector<TDot> dots;
    const bool vertical = IsVerticalBar(align);
    if (!vertical && !IsHorizontalBar(align)) return dots;
    const float d = static_cast<float>((vertical ? w : h) / 2.0);
    // Across the bar the dots sit a little towards the near long edge.
    TDot centre{static_cast<float>((w - double{d}) / (vertical ? 2.5 : 2.0)),
                static_cast<float>((h - double{d}) / (vertical ? 2.0 : 2.5)), d};
    dots.push_back(centre);
    if (dotCount < 0) return dots;
    const double step = 1.5 * d;
    TDot before = centre, after = centre;
    // Only the coordinate along the bar moves; the other keeps the centre dot's value.
    float& b = vertical ? before.y : before.x;
    float& a = vertical ? after.y : after.x;
    for (int32_t i = 0; i <= dotCount; ++i) {
        b = static_cast<float>(b - step);
        a = static_cast<float>(a + step);
        dots.push_back(before);
        dots.push_back(after);
    }
    return dots;
}

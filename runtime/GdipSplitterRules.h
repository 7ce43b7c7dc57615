// The GDI+ splitter's arithmetic: colour conversion, the gradient across the
// bar, and where the line and the dots of its grip go. Plain values in and
// out, no windows.
#pragma once

#include <cstdint>
#include <vector>

// A Win32 colour (red in the low byte; the top byte ignored, so a system
// colour is not resolved) as GDI+ ARGB with the given alpha.
uint32_t ColorToARGB(uint32_t color, uint8_t alpha);

// The bar's alignment: the control library's values for the four edges.
enum TSplitAlign : uint8_t { splitLeft = 1, splitTop = 2, splitRight = 3, splitBottom = 4 };

// A bar standing beside a left or right aligned element (thickness = width)
// or lying beside a top or bottom aligned one (thickness = height).
bool IsVerticalBar(uint8_t align);
bool IsHorizontalBar(uint8_t align);

// The three-stop gradient across the bar: edge, centre, edge.
struct TBarGradient {
    bool draw = false;  // false for an alignment that is no edge
    float angle = 0;    // 0: left to right (vertical bar); 90: top to bottom
    uint32_t colors[3] = {};
    float positions[3] = {0.0f, 0.5f, 1.0f};
};
TBarGradient BarGradient(uint8_t align, uint32_t centerARGB, uint32_t edgeARGB);

// The line grip over the middle quarter of the bar's length, its pen as
// wide as it is far from the bar's near long edge. `length` is that quarter.
struct TGripLine {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float width = 0;
    float length = 0;
};
// For a bar of client size w x h; zero for an alignment that is no edge.
TGripLine GripLine(uint8_t align, int w, int h);

// How many dots the dot grip draws on each side of the centre one, less one,
// when the row follows the line's length: negative means the centre dot only.
int32_t DotCountFor(float gripLength, int thickness, float dotFactor);

// One dot's square, in which it is filled as an ellipse.
struct TDot {
    float x = 0, y = 0, d = 0;
    bool operator==(const TDot& o) const { return x == o.x && y == o.y && d == o.d; }
};
// The centre dot, then for each step outwards the dot before the centre and
// the one after it, 1.5 diameters apart; dotCount + 1 steps, none if negative.
std::vector<TDot> GripDots(uint8_t align, int w, int h, int32_t dotCount);

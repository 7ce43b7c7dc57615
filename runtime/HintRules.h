// The tooltip's arithmetic: its size and text places from a measured text,
// its place against the screen's edges, the rows of its gradient, the
// stored form of hint texts. Plain values in and out, tested natively.
#pragma once

#include <cstdint>
#include <string>
#include <vector>


// The tooltip's icon, by the manager's icon kind.
enum : uint32_t {
    hintIconNone = 0,
    hintIconError = 1,
    hintIconShield = 2,
    hintIconWarning = 3,
    hintIconInfo = 4,
    hintIconHandle = 5  // this and above: the kind is an icon handle itself
};

// A rectangle as the platform's: right and bottom just outside.
struct TTipRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const TTipRect& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

// What the text is measured as and with which DrawText flags: with a title
// and a body, a wrapped block led by "AAAAA" (room beside the icon);
// otherwise the line as it is.
struct TTipMeasure {
    std::string text;
    bool wordBreak = false;
};
TTipMeasure TipMeasureText(const std::vector<std::string>& lines);

// Where everything goes, from the measured extent of TipMeasureText's text
// (measuredRight, measuredBottom) and, with a body, the body lines' own
// height in regular weight. fontSize is the font's point size, used as a
// number of 96-DPI pixels; every offset and margin is given at dpi.
struct TTipLayout {
    int width = 0, height = 0;
    TTipRect title;        // the first line's rectangle: bold with a body, else regular
    TTipRect body;         // the other lines', regular; empty without a body
    bool icon = false;  // the icon shows at (iconX, iconY), iconSize square
    int iconX = 5, iconY = 5, iconSize = 16;
};
TTipLayout TipLayout(int lineCount, uint32_t iconKind, int fontSize, int measuredRight,
                     int measuredBottom, int bodyHeight = 0, int dpi = 96);
// A single line's height, measured or not: two font sizes and a little.
int TipLineHeight(int fontSize, int dpi);
// Rows kept free below the body's last line, inside the frame.
constexpr int kTipBodyMargin = 3;

// a + b, held at the ends of int32's range.
int32_t SaturatedSum(int32_t a, int32_t b);

// A hint without lines shows no tooltip: it has no first line to draw.
inline bool TipShows(int lineCount) { return lineCount > 0; }

// The tooltip's top-left corner on the screen for a control's window
// rectangle: below it, or above it where the screen ends first; pulled
// inside from the right edge. The left and top edges are not considered.
struct TTipPoint {
    int x = 0, y = 0;
};
// gap is the room kept between the control and the tooltip.
TTipPoint PlaceTip(const TTipRect& control, int width, int height, int screenWidth, int screenHeight,
                   int gap = 2);

// The colour of each row from row 0 (from) to row rows (to), rows + 1 in all;
// colours with red in the low byte, each channel stepped in double precision
// and rounded to the nearest integer, halves to even. None for rows < 0.
std::vector<uint32_t> GradientRows(uint32_t from, uint32_t to, int rows);
int RoundHalfEven(double v);

// source with every occurrence of search replaced, scanning from the start
// again after each replacement.
std::string ReplaceAll(const std::string& source, const std::string& search,
                       const std::string& replacement);

// Hints are stored with "|" for each line break, and shown with CR LF for each "|".
std::string StoredHint(const std::string& text);
std::string ShownHint(const std::string& stored);

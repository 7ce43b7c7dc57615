/*
 * Recolours a caption and lays out an arrow. RecolourCaption checks that both pictures agree in
 * size, finds the box around their differing pixels, widens it for the etched copy and fills it
 * through Mix. ArrowRows shares nothing with it.
 */
#include "ui/ContrastRules.h"

#include <algorithm>

namespace {

uint32_t Channel(uint32_t c, int shift) { return (c >> shift) & 0xFF; }

// face where the caption covers nothing, text where it covers all; each
// channel by its own coverage (a sub-pixel smoothed caption has three).
uint32_t Mix(uint32_t face, uint32_t text, uint32_t black, uint32_t white) {
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        // White text adds 255 times the coverage to what black text leaves, so the background
        // cancels out of the difference.
        const int cover = std::clamp(int(Channel(white, shift)) - int(Channel(black, shift)), 0, 255);
        // Adding 127 rounds to nearest: face 200, text 0, cover 100 gives 31127 / 255 = 122, where
        // plain division gives 121.
        const int v = (int(Channel(face, shift)) * (255 - cover) + int(Channel(text, shift)) * cover + 127) / 255;
        out |= uint32_t(v) << shift;
    }
    return out;
}

}  // namespace

TRecoloured RecolourCaption(const TPixels& onBlack, const TPixels& onWhite, uint32_t face, uint32_t text) {
    TRecoloured r;
    const int w = onBlack.width, h = onBlack.height;
    if (w <= 0 || h <= 0 || onWhite.width != w || onWhite.height != h || onBlack.pixels.size() != size_t(w) * h ||
        onWhite.pixels.size() != onBlack.pixels.size())
        return r;
    // The box starts inside out, so left stays at w and right at 0 when no pixel differs.
    int left = w, top = h, right = 0, bottom = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (onBlack.pixels[size_t(y) * w + x] != onWhite.pixels[size_t(y) * w + x]) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x + 1);
                bottom = std::max(bottom, y + 1);
            }
    if (left >= right) return r;
    // The etched copy lies one pixel right and down.
    right = std::min(right + 1, w);
    bottom = std::min(bottom + 1, h);
    r.area = {left, top, right, bottom};
    r.picture.width = right - left;
    r.picture.height = bottom - top;
    r.picture.pixels.reserve(size_t(r.picture.width) * r.picture.height);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const size_t i = size_t(y) * w + x;
            r.picture.pixels.push_back(Mix(face, text, onBlack.pixels[i], onWhite.pixels[i]));
        }
    return r;
}

std::vector<TRect> ArrowRows(const TRect& part) {
    std::vector<TRect> rows;
    if (part.Width() < 3 || part.Height() < 2) return rows;
    // A part 13 wide gives (12 / 2) | 1 = 7, hence four rows of 7, 5, 3 and 1 pixels, starting 3
    // pixels in.
    const int width = ((part.Width() - 1) / 2) | 1;
    const int height = (width + 1) / 2;
    const int left = part.left + (part.Width() - width) / 2;
    const int top = part.top + (part.Height() - height) / 2;
    for (int i = 0; i < height; ++i) rows.push_back({left + i, top + i, left + width - i, top + i + 1});
    return rows;
}

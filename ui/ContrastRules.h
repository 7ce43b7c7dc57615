// High contrast's arithmetic for the toolbar's own drawing: plain values in
// and out, no windows.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/Layout.h"

// A picture as 0xRRGGBB pixels, row by row.
struct TPixels {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

// A caption repainted in another colour. The toolbar drew the button twice
// unseen, alike but for the caption's colour: black in onBlack, white in
// onWhite. Where the two differ is the caption, and by how much, its
// coverage of each pixel. The result is the part of the picture that holds
// the caption and the copy one pixel right and down that an etched caption
// has, in `face` with the caption in `text` at its coverage; an empty
// picture where the two do not differ.
struct TRecoloured {
    TRect area;  // in the pictures' coordinates
    TPixels picture;
};
TRecoloured RecolourCaption(const TPixels& onBlack, const TPixels& onWhite, uint32_t face, uint32_t text);

// The filled drop-down arrow drawn in the middle of the arrow part `part`:
// one span a row, each two pixels shorter than the one above, the first
// about half the part's width and odd, so that the point is one pixel.
std::vector<TRect> ArrowRows(const TRect& part);

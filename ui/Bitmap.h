// A 32-bit bitmap with direct pixel access.
#pragma once

#include <cstdint>

#include "ui/Handles.h"

class TBitmap {
public:
    TBitmap(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    HBITMAP Handle() const { return bitmap_.Get(); }
    // Colours as everywhere; kNoColor makes the pixel fully transparent and
    // reads back as kNoColor. A new bitmap is opaque black.
    uint32_t Pixel(int x, int y) const;
    void SetPixel(int x, int y, uint32_t color);

    static constexpr uint32_t kNoColor = 0x1FFFFFFF;

private:
    int width_ = 0, height_ = 0;
    uint32_t* bits_ = nullptr;  // top-down BGRA rows
    BitmapHandle bitmap_;
};

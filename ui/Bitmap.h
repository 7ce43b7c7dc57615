// Bitmaps: a 32-bit one with direct pixel access, and an off-screen
// picture to compose a window's content in.
#pragma once

#include <cstdint>
#include <memory>

#include "ui/Canvas.h"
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

// An off-screen picture in the screen's format at 24 bits per pixel, drawn
// through its own canvas and put on a device context in one block copy.
class TScreenBitmap {
public:
    TScreenBitmap();
    ~TScreenBitmap();
    TScreenBitmap(const TScreenBitmap&) = delete;
    TScreenBitmap& operator=(const TScreenBitmap&) = delete;

    // A new, black picture of that size; the canvas keeps its tools.
    void SetSize(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }
    HBITMAP Handle() const { return bitmap_.Get(); }
    TCanvas& Canvas() { return *canvas_; }
    // SRCCOPY of the whole picture to (x, y) of dc.
    void Draw(HDC dc, int x, int y) const;

private:
    MemoryDcHandle dc_;
    BitmapHandle bitmap_;
    HGDIOBJ oldBitmap_ = nullptr;
    std::unique_ptr<TCanvas> canvas_;
    int width_ = 0, height_ = 0;
};

#include "ui/Bitmap.h"

#include <algorithm>

#include "ui/Control.h"

namespace {
constexpr uint32_t kOpaque = 0xFF000000u;  // the alpha byte of a BGRA pixel, full
}

TBitmap::TBitmap(int width, int height) {
    if (width <= 0 || height <= 0) return;
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    bitmap_.Reset(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap_) return;
    width_ = width;
    height_ = height;
    bits_ = static_cast<uint32_t*>(bits);
    // Opaque black, so that alpha 0 is left to the no-colour pixels alone.
    std::fill(bits_, bits_ + size_t(width) * height, kOpaque);
}

uint32_t TBitmap::Pixel(int x, int y) const {
    if (!bits_ || x < 0 || y < 0 || x >= width_ || y >= height_) return kNoColor;
    GdiFlush();
    const uint32_t bgra = bits_[size_t(y) * width_ + x];
    // A keyed-out pixel reads back as no colour, not as black: keying the
    // same bitmap again must not take its black pixels too.
    if ((bgra >> 24) == 0) return kNoColor;
    // Stored as BGRA; colours are red in the low byte.
    return ((bgra & 0xFF) << 16) | (bgra & 0xFF00) | ((bgra >> 16) & 0xFF);
}

void TBitmap::SetPixel(int x, int y, uint32_t color) {
    if (!bits_ || x < 0 || y < 0 || x >= width_ || y >= height_) return;
    GdiFlush();
    uint32_t& p = bits_[size_t(y) * width_ + x];
    if (color == kNoColor) {
        p = 0;  // transparent, premultiplied
        return;
    }
    const COLORREF c = ColorToRGB(color);
    p = kOpaque | (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}

TScreenBitmap::TScreenBitmap() {
    HDC screen = GetDC(nullptr);
    dc_.Reset(CreateCompatibleDC(screen));
    ReleaseDC(nullptr, screen);
    canvas_ = std::make_unique<TCanvas>(dc_.Get());
}

TScreenBitmap::~TScreenBitmap() {
    canvas_.reset();  // its tools leave the DC before the DC goes
    if (oldBitmap_) SelectObject(dc_.Get(), oldBitmap_);
}

void TScreenBitmap::SetSize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == width_ && height == height_ && bitmap_) return;
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), std::max(width, 1), -std::max(height, 1), 1, 24, BI_RGB,
                    0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    BitmapHandle b(CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    ReleaseDC(nullptr, screen);
    if (!b) return;
    HGDIOBJ old = SelectObject(dc_.Get(), b.Get());
    if (!oldBitmap_) oldBitmap_ = old;
    bitmap_ = std::move(b);
    width_ = width;
    height_ = height;
}

void TScreenBitmap::Draw(HDC dc, int x, int y) const {
    BitBlt(dc, x, y, width_, height_, dc_.Get(), 0, 0, SRCCOPY);
}

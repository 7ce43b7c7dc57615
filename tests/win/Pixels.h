// Pixels and icons for the Windows tests: 32-bit top-down DIBs to draw into
// and read, and whether an icon handle still lives.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <vector>

// Pixels as a 32-bit DIB holds them: blue in the low byte.
inline uint32_t Px(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

// The header of a top-down 32-bit DIB of w x h pixels.
inline BITMAPINFO TopDown32(int w, int h) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    return bi;
}

// A top-down 32-bit DIB section selected into a memory DC.
class MemDc {
public:
    MemDc(int w, int h, COLORREF fill) : w_(w), h_(h) {
        dc_ = CreateCompatibleDC(nullptr);
        const BITMAPINFO bi = TopDown32(w, h);
        void* bits = nullptr;
        bmp_ = CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        bits_ = static_cast<uint32_t*>(bits);
        old_ = SelectObject(dc_, bmp_);
        for (int i = 0; i < w * h; ++i) bits_[i] = Px(fill);
    }
    ~MemDc() {
        SelectObject(dc_, old_);
        DeleteObject(bmp_);
        DeleteDC(dc_);
    }
    MemDc(const MemDc&) = delete;
    MemDc& operator=(const MemDc&) = delete;

    HDC dc() const { return dc_; }
    uint32_t At(int x, int y) const {
        GdiFlush();
        return bits_[y * w_ + x] & 0xFFFFFF;
    }
    // 0xRRGGBB each.
    std::vector<uint32_t> Pixels() const {
        std::vector<uint32_t> v = WithAlpha();
        for (uint32_t& p : v) p &= 0xFFFFFF;
        return v;
    }
    // 0xAARRGGBB each.
    std::vector<uint32_t> WithAlpha() const {
        GdiFlush();
        return std::vector<uint32_t>(bits_, bits_ + w_ * h_);
    }

private:
    int w_, h_;
    HDC dc_;
    HBITMAP bmp_;
    HGDIOBJ old_;
    uint32_t* bits_ = nullptr;
};

// What the screen shows in a rectangle of screen coordinates, 0xRRGGBB each.
inline std::vector<uint32_t> ScreenRect(const RECT& r) {
    MemDc m(r.right - r.left, r.bottom - r.top, 0);
    HDC screen = GetDC(nullptr);
    BitBlt(m.dc(), 0, 0, r.right - r.left, r.bottom - r.top, screen, r.left, r.top, SRCCOPY);
    ReleaseDC(nullptr, screen);
    return m.Pixels();
}

// What the screen shows of a window, 0xRRGGBB each.
inline std::vector<uint32_t> ScreenPixels(HWND w) {
    RECT r;
    GetWindowRect(w, &r);
    return ScreenRect(r);
}

// What the screen shows of a window's client area, 0xRRGGBB each.
class ClientShot {
public:
    explicit ClientShot(HWND w) {
        RECT r;
        GetClientRect(w, &r);
        width = r.right;
        height = r.bottom;
        MapWindowPoints(w, nullptr, reinterpret_cast<POINT*>(&r), 2);
        pixels = ScreenRect(r);
    }
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    // Pixels of colour c in `in`, client coordinates, cut to the area.
    int Count(uint32_t c, const RECT& in) const {
        int n = 0;
        for (int y = std::max(0, int(in.top)); y < std::min(height, int(in.bottom)); ++y)
            for (int x = std::max(0, int(in.left)); x < std::min(width, int(in.right)); ++x) n += At(x, y) == c;
        return n;
    }
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

// Paints the window's picture over with one colour, on the screen only, and
// validates it: only a repaint of its own brings its picture back.
inline void Scribble(HWND w, COLORREF colour) {
    HDC dc = GetDC(w);
    RECT r;
    GetClientRect(w, &r);
    HBRUSH b = CreateSolidBrush(colour);
    FillRect(dc, &r, b);
    DeleteObject(b);
    ReleaseDC(w, dc);
    ValidateRect(w, nullptr);
}

// True while the icon exists (its bitmaps can be had).
inline bool IconAlive(HICON icon) {
    ICONINFO info{};
    if (!GetIconInfo(icon, &info)) return false;
    if (info.hbmMask) DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    return true;
}

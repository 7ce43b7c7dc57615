// GDI+ through its flat API, and owners for the objects a paint makes.
// The library is loaded and started the first time something asks for it,
// so a program that never draws with it never pays for loading it; it is
// ended once, by ShutdownGdiplus or at the latest when the program exits.
#pragma once

#include <cstdint>

#include "ui/Win32.h"

// Loads and starts GDI+ unless it runs already; true when it runs.
bool StartGdiplus();
// Ends GDI+ if it runs; a later StartGdiplus starts it again.
void ShutdownGdiplus();
bool GdiplusRunning();
// Graphics, brushes and pens made through the owners below and not yet
// deleted: a paint that leaks one shows here.
int LiveGdipObjects();

struct TGdipRect {
    int x = 0, y = 0, w = 0, h = 0;
};

class TGdipBrush {
public:
    TGdipBrush() = default;
    ~TGdipBrush() { Reset(); }
    TGdipBrush(TGdipBrush&& o) noexcept : b_(o.b_) { o.b_ = nullptr; }
    TGdipBrush& operator=(TGdipBrush&& o) noexcept;
    TGdipBrush(const TGdipBrush&) = delete;
    TGdipBrush& operator=(const TGdipBrush&) = delete;

    static TGdipBrush Solid(uint32_t argb);
    // A tiled linear gradient over r from `from` to `to` at `angle` degrees
    // (not scaled with the rectangle), its colours then replaced by `count`
    // preset stops.
    static TGdipBrush LinearGradient(const TGdipRect& r, uint32_t from, uint32_t to, float angle,
                                     const uint32_t* colors, const float* positions, int count);

    explicit operator bool() const { return b_ != nullptr; }
    void* Get() const { return b_; }
    void Reset();

private:
    explicit TGdipBrush(void* b);
    void* b_ = nullptr;
};

class TGdipPen {
public:
    // A pen of the colour, `width` wide in world units, with round ends.
    TGdipPen(uint32_t argb, float width);
    ~TGdipPen();
    TGdipPen(const TGdipPen&) = delete;
    TGdipPen& operator=(const TGdipPen&) = delete;

    explicit operator bool() const { return p_ != nullptr; }
    void* Get() const { return p_; }

private:
    void* p_ = nullptr;
};

// Drawing on a device context. Every call does nothing when GDI+ does not
// run or the object could not be made.
class TGdipGraphics {
public:
    explicit TGdipGraphics(HDC dc);
    ~TGdipGraphics();
    TGdipGraphics(const TGdipGraphics&) = delete;
    TGdipGraphics& operator=(const TGdipGraphics&) = delete;

    explicit operator bool() const { return g_ != nullptr; }
    void SetAntiAlias();
    void FillRect(const TGdipBrush& brush, const TGdipRect& r);
    void FillEllipse(const TGdipBrush& brush, float x, float y, float w, float h);
    void DrawLine(const TGdipPen& pen, float x0, float y0, float x1, float y1);

private:
    void* g_ = nullptr;
};

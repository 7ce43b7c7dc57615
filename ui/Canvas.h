// Drawing on a device context with a pen and a brush that the canvas owns.
#pragma once

#include "ui/Handles.h"
#include "ui/Layout.h"

class TCanvas {
public:
    explicit TCanvas(HDC dc) : dc_(dc) {}
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    HDC Handle() const { return dc_; }
    void SetBrushColor(uint32_t color);  // solid; colours as everywhere (system colours too)
    void SetPenColor(uint32_t color);    // solid, 1 pixel
    void FillRect(const TRect& r);       // with the brush
    void Rectangle(const TRect& r);      // pen outline, brush inside; right and bottom excluded
    void MoveTo(int x, int y);
    void LineTo(int x, int y);           // the end pixel is not drawn

private:
    void Restore();
    HDC dc_;
    BrushHandle brush_;
    PenHandle pen_;
    HGDIOBJ oldBrush_ = nullptr, oldPen_ = nullptr;
};

// The dotted focus frame: four lines of every other pixel.
void DrawDottedFrame(TCanvas& canvas, const TRect& r, uint32_t color);

// Drawing on a device context with a pen, a brush and a font that the
// canvas owns.
#pragma once

#include <string>

#include "ui/Control.h"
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
    void SetBrushClear();                // hollow: shapes get an outline only
    void SetPenColor(uint32_t color);    // solid, 1 pixel
    void SetFont(const TFontSpec& spec); // and the text colour
    void SetTransparentText();           // text leaves the background as it is
    void FillRect(const TRect& r);       // with the brush
    void Rectangle(const TRect& r);      // pen outline, brush inside; right and bottom excluded
    void MoveTo(int x, int y);
    void LineTo(int x, int y);           // the end pixel is not drawn
    // DrawText with the flags; with DT_CALCRECT r becomes the text's extent.
    // Answers the text's height.
    int DrawText(const std::string& text, TRect& r, UINT flags);

private:
    void Restore();
    HDC dc_;
    BrushHandle brush_;
    PenHandle pen_;
    FontOwner font_;
    HGDIOBJ oldBrush_ = nullptr, oldPen_ = nullptr, oldFont_ = nullptr;
};

// The dotted focus frame: four lines of every other pixel.
void DrawDottedFrame(TCanvas& canvas, const TRect& r, uint32_t color);

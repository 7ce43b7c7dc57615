/*
 * Draws on a borrowed device context with tools the canvas makes itself. Each setter remembers the
 * tool the context came with, and the destructor selects those back before the canvas's own are
 * deleted, so the context must outlive the canvas.
 */
#include "ui/Canvas.h"

#include "ui/Control.h"

TCanvas::~TCanvas() { Restore(); }

void TCanvas::Restore() {
    if (oldBrush_) SelectObject(dc_, oldBrush_);
    if (oldPen_) SelectObject(dc_, oldPen_);
    if (oldFont_) SelectObject(dc_, oldFont_);
    oldBrush_ = oldPen_ = oldFont_ = nullptr;
}

void TCanvas::SetBrushColor(uint32_t color) {
    BrushHandle b(CreateSolidBrush(ColorToRGB(color)));
    HGDIOBJ old = SelectObject(dc_, b.Get());
    // Only the first selection returns the context's own brush; later ones return ours, which must
    // not be restored.
    if (!oldBrush_) oldBrush_ = old;
    // The previous brush is deleted here, after the new one has replaced it in the context.
    brush_ = std::move(b);
}

void TCanvas::SetBrushClear() {
    HGDIOBJ old = SelectObject(dc_, GetStockObject(NULL_BRUSH));
    if (!oldBrush_) oldBrush_ = old;
    brush_.Reset();
}

void TCanvas::SetFont(const TFontSpec& spec) {
    FontOwner f(CreateFontFromSpec(spec));
    HGDIOBJ old = SelectObject(dc_, f.Get());
    if (!oldFont_) oldFont_ = old;
    font_ = std::move(f);
    SetTextColor(dc_, ColorToRGB(spec.color));
}

void TCanvas::SetTransparentText() { SetBkMode(dc_, TRANSPARENT); }

// The rectangle is copied in and back out, because DT_CALCRECT reports the extent by changing it.
int TCanvas::DrawText(const std::string& text, TRect& r, UINT flags) {
    RECT rc{r.left, r.top, r.right, r.bottom};
    const int h = ::DrawTextA(dc_, text.c_str(), static_cast<int>(text.size()), &rc, flags);
    r = {rc.left, rc.top, rc.right, rc.bottom};
    return h;
}

void TCanvas::SetPenColor(uint32_t color) {
    PenHandle p(CreatePen(PS_SOLID, 1, ColorToRGB(color)));
    HGDIOBJ old = SelectObject(dc_, p.Get());
    if (!oldPen_) oldPen_ = old;
    pen_ = std::move(p);
}

// After SetBrushClear brush_ is empty, so the context's selected null brush is used and nothing is
// painted.
void TCanvas::FillRect(const TRect& r) {
    RECT rc{r.left, r.top, r.right, r.bottom};
    ::FillRect(dc_, &rc, brush_ ? brush_.Get() : static_cast<HBRUSH>(GetCurrentObject(dc_, OBJ_BRUSH)));
}

void TCanvas::Rectangle(const TRect& r) { ::Rectangle(dc_, r.left, r.top, r.right, r.bottom); }
void TCanvas::MoveTo(int x, int y) { MoveToEx(dc_, x, y, nullptr); }
void TCanvas::LineTo(int x, int y) { ::LineTo(dc_, x, y); }

// The right and bottom lines lie on r.right and r.bottom themselves, unlike Rectangle, which
// excludes them. The canvas keeps the solid pen of this colour afterwards.
void DrawDottedFrame(TCanvas& canvas, const TRect& r, uint32_t color) {
    canvas.SetPenColor(color);
    LOGBRUSH lb{BS_SOLID, ColorToRGB(color), 0};
    PenHandle pen(ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &lb, 0, nullptr));
    HDC dc = canvas.Handle();
    DcSelect sel(dc, pen.Get());
    canvas.MoveTo(r.left, r.top);
    canvas.LineTo(r.right, r.top);
    canvas.MoveTo(r.right, r.top);
    canvas.LineTo(r.right, r.bottom);
    canvas.MoveTo(r.right, r.bottom);
    canvas.LineTo(r.left, r.bottom);
    canvas.MoveTo(r.left, r.top);
    canvas.LineTo(r.left, r.bottom);
}

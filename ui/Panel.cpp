#include "ui/Panel.h"

#include <oleacc.h>

#include <string>

#include "ui/Canvas.h"
#include "ui/Contrast.h"

namespace {

TControl::CreateArgs WindowArgs(const TPanel::CreateArgs& a) {
    TControl::CreateArgs w;
    w.className = OwnWindowClass("ZKPanel");
    w.ownClass = true;
    // Children are left out of its painting: the panel paints under them
    // only when they ask for it (transparent children).
    w.style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | (a.visible ? WS_VISIBLE : 0);
    if (a.frameStyle == TPanel::fsSingleFrame) {
        w.style |= WS_BORDER;
        w.exStyle |= WS_EX_CLIENTEDGE;
    }
    w.bounds = a.bounds;
    w.font = a.font;
    return w;
}

UINT CaptionFlags(uint8_t horizontal, uint8_t vertical) {
    UINT f = DT_SINGLELINE | DT_EXPANDTABS;
    switch (horizontal) {
    case TPanel::taRight: f |= DT_RIGHT; break;
    case TPanel::taCentre: f |= DT_CENTER; break;
    default: f |= DT_LEFT; break;
    }
    switch (vertical) {
    case TPanel::vaTop: f |= DT_TOP; break;
    case TPanel::vaBottom: f |= DT_BOTTOM; break;
    default: f |= DT_VCENTER; break;
    }
    return f;
}

// The frame's top and left edges, then its bottom and right edges, one pixel wide.
void PaintFrame(TCanvas& canvas, const TPanelFrame& f) {
    const TRect& r = f.rect;
    if (r.Width() <= 0 || r.Height() <= 0) return;
    canvas.SetBrushColor(f.topLeft);
    // The top and left strips stop one pixel short, so the top right and bottom left corners take
    // the second colour. For a 10 by 10 frame at 0,0 the top strip covers x 0 to 8, and pixel 9,0
    // belongs to the right edge.
    canvas.FillRect({r.left, r.top, r.right - 1, r.top + 1});
    canvas.FillRect({r.left, r.top, r.left + 1, r.bottom - 1});
    canvas.SetBrushColor(f.bottomRight);
    canvas.FillRect({r.right - 1, r.top, r.right, r.bottom});
    canvas.FillRect({r.left, r.bottom - 1, r.right, r.bottom});
}

}  // namespace

TPanel::TPanel(TControl* parent, const CreateArgs& args) : TControl(parent, WindowArgs(args)) {
    look_.bevelOuter = args.bevelOuter;
    look_.bevelInner = args.bevelInner;
    look_.bevelWidth = args.bevelWidth;
    look_.borderWidth = args.borderWidth;
    SetSpacing(PanelSpacing(look_));
}

void TPanel::SetFrameWidths(int bevelWidth, int borderWidth) {
    // Unchanged widths return early and cause no repaint.
    if (bevelWidth == look_.bevelWidth && borderWidth == look_.borderWidth) return;
    look_.bevelWidth = bevelWidth;
    look_.borderWidth = borderWidth;
    Invalidate();
}

void TPanel::SetAlignment(uint8_t alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    Invalidate();
}

void TPanel::SetVerticalAlignment(uint8_t alignment) {
    if (alignment == verticalAlignment_) return;
    verticalAlignment_ = alignment;
    Invalidate();
}

bool TPanel::HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    switch (msg) {
    case WM_PAINT: return Paint();
    case WM_PRINTCLIENT: return PrintClient(reinterpret_cast<HDC>(wp));
    case WM_ERASEBKGND: return EraseBackground(reinterpret_cast<HDC>(wp), result);
    case WM_SETTEXT: return TextChanged(msg, wp, lp, result);
    // Press and release break rather than return, so the base class still handles these messages.
    case WM_LBUTTONDOWN: Press(); break;
    case WM_LBUTTONUP: Release(lp); break;
    // Once the press is cancelled, a later button release finds no press and fires no click.
    case WM_CANCELMODE: pressed_ = false; break;
    }
    return TControl::HandleMessage(msg, wp, lp, result);
}

bool TPanel::Paint() {
    PAINTSTRUCT ps;
    // BeginPaint also validates the update region; without it Windows would keep sending WM_PAINT.
    HDC dc = BeginPaint(Handle(), &ps);
    PaintTo(dc);
    EndPaint(Handle(), &ps);
    return true;
}

bool TPanel::PrintClient(HDC dc) {
    PaintTo(dc);
    return true;
}

bool TPanel::EraseBackground(HDC dc, LRESULT& result) {
    // A transparent panel shows its parent through; otherwise its paint
    // covers every pixel, and erasing first would only flicker.
    if (transparent) return TControl::HandleMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0, result);
    // A nonzero result tells Windows that the background needs no more erasing.
    result = 1;
    return true;
}

bool TPanel::TextChanged(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    // The default handling stores the new text first, so the repaint reads the new caption.
    result = Default(msg, wp, lp);
    Invalidate();
    return true;
}

void TPanel::DescribeAccess(TAccessInfo& info) {
    info.role = ROLE_SYSTEM_GROUPING;
    info.ownName = true;
    info.name = Text();
    TControl::DescribeAccess(info);
}

void TPanel::Press() {
    pressed_ = true;
    Capture();  // so that a release outside still ends the press
}

void TPanel::Release(LPARAM lp) {
    if (!pressed_) return;
    // Cleared before the mouse is released and the click fires, so code run from either finds the
    // press already over.
    pressed_ = false;
    // Capture may have passed to another window since the press; that window's capture must be
    // left alone.
    if (GetCapture() == Handle()) ReleaseMouse();
    const TRect c = ClientRect();
    // While captured, the mouse can be left of or above the panel, so the coordinates must be read
    // as signed: -5 read unsigned would become 65531.
    const int x = GET_X_LPARAM(lp), y = GET_Y_LPARAM(lp);
    if (x >= c.left && x < c.right && y >= c.top && y < c.bottom) FireClick();
}

void TPanel::PaintTo(HDC dc) {
    const uint32_t face = ContrastColor(Color(), COLOR_BTNFACE);
    look_.rgb = ColorToRGB(face);
    look_.givenShades = HighContrast();
    if (look_.givenShades) {
        look_.light = GetSysColor(COLOR_BTNHIGHLIGHT);
        look_.dark = GetSysColor(COLOR_BTNSHADOW);
    }
    const TPanelPaint plan = PlanPanelPaint(ClientRect(), look_);
    PaintFrames(dc, plan);
    if (!transparent) {
        TCanvas canvas(dc);
        canvas.SetBrushColor(face);
        canvas.FillRect(plan.inside);
    }
    PaintCaption(dc, plan.inside);
}

void TPanel::PaintFrames(HDC dc, const TPanelPaint& plan) {
    TCanvas canvas(dc);
    for (const TPanelFrame& f : plan.frames) PaintFrame(canvas, f);
}

void TPanel::PaintCaption(HDC dc, const TRect& inside) {
    const std::string text = Text();
    if (text.empty()) return;
    DcSelect font(dc, FontHandle());
    // Transparent mode keeps the text from painting a box behind its letters, over the background
    // or the parent showing through.
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor = SetTextColor(dc, TextColor());
    RECT r{inside.left, inside.top, inside.right, inside.bottom};
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r,
              CaptionFlags(alignment_, verticalAlignment_));
    // For WM_PRINTCLIENT the device context belongs to the caller, so its text colour and
    // background mode are put back; the font returns when DcSelect leaves scope.
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
}

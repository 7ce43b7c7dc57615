// A control's look: background colour, 3-D edge, transparency, styles,
// fonts, and the painting of its background.
#include "ui/Control.h"

// ---- look ----

void TControl::SetColor(uint32_t color) {
    const bool same = ownColor_ && color == color_;
    color_ = color;
    ownColor_ = true;
    if (same) return;
    brush_.Reset();
    Invalidate();
}

bool TControl::Ctl3D() const { return (ExStyle() & WS_EX_CLIENTEDGE) != 0; }

void TControl::SetCtl3D(bool on) {
    DWORD style = Style(), ex = ExStyle();
    if (on) {
        style &= ~WS_BORDER;
        ex |= WS_EX_CLIENTEDGE;
    } else {
        style |= WS_BORDER;
        ex &= ~WS_EX_CLIENTEDGE;
    }
    SetStyles(style, ex);
}

void TControl::SetTransparent(bool on) {
    const bool changed = on != transparent;
    transparent = on;
    // The parent draws double-buffered, children included, so that this
    // control can paint the parent's picture under itself without flicker.
    if (parent_ && on) parent_->SetExStyle(parent_->ExStyle() | WS_EX_COMPOSITED);
    if (changed) Invalidate();
}

// ---- font ----

void TControl::SetFont(const TFontSpec& spec) {
    // The same font again is no message: a control measures its contents
    // anew for each one, and a toolbar places itself again.
    if (fontHandle_ && spec == font_) return;
    font_ = spec;
    fontHandle_.Reset();
    // A window nobody sees is painted whole when it shows.
    SendMessageA(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle()), Showing() ? TRUE : FALSE);
}

void TControl::CopyFont(const TControl& from) { SetFont(from.font_); }

HFONT CreateFontFromSpec(const TFontSpec& spec) {
    NONCLIENTMETRICSA ncm{};
    ncm.cbSize = sizeof ncm;
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0);
    LOGFONTA lf = ncm.lfMessageFont;
    if (!spec.face.empty()) lstrcpynA(lf.lfFaceName, spec.face.c_str(), LF_FACESIZE);
    if (spec.height) lf.lfHeight = spec.height;
    lf.lfWeight = (spec.style & TFontSpec::styleBold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (spec.style & TFontSpec::styleItalic) ? TRUE : FALSE;
    lf.lfUnderline = (spec.style & TFontSpec::styleUnderline) ? TRUE : FALSE;
    lf.lfStrikeOut = (spec.style & TFontSpec::styleStrikeOut) ? TRUE : FALSE;
    lf.lfCharSet = spec.charset;
    lf.lfQuality = spec.quality;
    return CreateFontIndirectA(&lf);
}

HFONT TControl::FontHandle() const {
    // Made on first use and kept until the font changes.
    if (!fontHandle_) fontHandle_.Reset(CreateFontFromSpec(font_));
    return fontHandle_.Get();
}

DWORD TControl::Style() const { return static_cast<DWORD>(GetWindowLongA(Handle(), GWL_STYLE)); }

void TControl::SetStyle(DWORD style) { SetStyles(style, ExStyle()); }

DWORD TControl::ExStyle() const { return static_cast<DWORD>(GetWindowLongA(Handle(), GWL_EXSTYLE)); }

void TControl::SetExStyle(DWORD exStyle) { SetStyles(Style(), exStyle); }

void TControl::SetStyles(DWORD style, DWORD exStyle, DWORD classFrameBits) {
    // A class's own bits (a button's type, a static's alignment) and flags
    // such as clipping change nothing of the non-client area: recomputing it
    // would be one more placement.
    constexpr DWORD kFrameStyles = WS_BORDER | WS_DLGFRAME | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX |
                                   WS_MAXIMIZEBOX | WS_HSCROLL | WS_VSCROLL;
    constexpr DWORD kFrameExStyles = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE |
                                     WS_EX_STATICEDGE | WS_EX_TOOLWINDOW | WS_EX_CONTEXTHELP |
                                     WS_EX_LAYOUTRTL | WS_EX_LEFTSCROLLBAR | WS_EX_RTLREADING;
    HWND h = Handle();
    const DWORD oldStyle = Style(), oldEx = ExStyle();
    if (style != oldStyle) SetWindowLongA(h, GWL_STYLE, static_cast<LONG>(style));
    if (exStyle != oldEx) SetWindowLongA(h, GWL_EXSTYLE, static_cast<LONG>(exStyle));
    if (((style ^ oldStyle) & (kFrameStyles | classFrameBits)) || ((exStyle ^ oldEx) & kFrameExStyles)) {
        if (Gathering())
            holds_.frame = true;
        else
            SetWindowPos(h, nullptr, 0, 0, 0, 0, PlaceFlags() | SWP_NOMOVE | SWP_NOSIZE | SWP_FRAMECHANGED);
    }
}

void TControl::Invalidate(bool erase) {
    // Hidden windows are painted whole when they show.
    if (Showing()) InvalidateRect(Handle(), nullptr, erase);
}

// ---- painting ----

bool TControl::OnEraseBackground(HDC dc, LRESULT& result) {
    if (transparent && parent_)
        PaintParentUnder(dc);
    else if (onErase)
        onErase(this, dc);
    else if (ownColor_ || ownClass_)
        FillBackground(dc);
    else
        return false;
    result = 1;
    return true;
}

bool TControl::OnPaint() {
    if (!onPaint) return false;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(Handle(), &ps);
    onPaint(this, dc);
    EndPaint(Handle(), &ps);
    return true;
}

bool TControl::OnPrintClient(HDC dc) {
    // Drawing into someone else's DC: a transparent child asks for our picture.
    if (!onPaint) return false;
    onPaint(this, dc);
    return true;
}

void TControl::PaintParentUnder(HDC dc) {
    // The parent's background and picture, shifted so that they line up with
    // this control's place in it.
    POINT origin{0, 0};
    MapWindowPoints(Handle(), parent_->Handle(), &origin, 1);
    POINT old;
    OffsetWindowOrgEx(dc, origin.x, origin.y, &old);
    SendMessageA(parent_->Handle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    SendMessageA(parent_->Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    SetWindowOrgEx(dc, old.x, old.y, nullptr);
}

void TControl::FillBackground(HDC dc) {
    const HBRUSH brush = Brush();
    RECT r;
    GetClientRect(Handle(), &r);
    FillRect(dc, &r, brush);
}

HBRUSH TControl::Brush() {
    if (!brush_) brush_.Reset(CreateSolidBrush(ColorToRGB(color_)));
    return brush_.Get();
}

bool TControl::OnCtlColor(HDC dc, LRESULT& result) {
    SetTextColor(dc, TextColor());
    if (transparent) {
        SetBkMode(dc, TRANSPARENT);
        result = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
        return true;
    }
    const HBRUSH brush = Brush();
    SetBkColor(dc, ColorToRGB(color_));
    result = reinterpret_cast<LRESULT>(brush);
    return true;
}


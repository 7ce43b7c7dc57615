#include "ui/StdControls.h"

#include <oleacc.h>

namespace {
TControl::CreateArgs Args(const char* cls, const char* text, DWORD style) {
    TControl::CreateArgs a;
    a.className = cls;
    a.text = text;
    a.style = style;
    return a;
}
}  // namespace

TButton::TButton(TControl* parent, const char* text, DWORD style)
    : TControl(parent, Args("BUTTON", text, style)) {}

bool TButton::Checked() const { return SendMessageA(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED; }

void TButton::SetChecked(bool on) {
    SendMessageA(Handle(), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

HANDLE TButton::SetIconImage(HICON icon) {
    return reinterpret_cast<HANDLE>(
        SendMessageA(Handle(), BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon)));
}

TStatic::TStatic(TControl* parent, const char* text)
    : TControl(parent, Args("STATIC", text, WS_CHILD | WS_VISIBLE | SS_NOTIFY | SS_NOPREFIX)) {}

void TStatic::SetAutoSize(bool on) {
    autoSize_ = on;
    if (on) Fit();
}

void TStatic::SetAlignment(int alignment) {
    // Anything else is left, as 0 is.
    const DWORD bits = alignment == AlignRight ? SS_RIGHT : alignment == AlignCentre ? SS_CENTER : SS_LEFT;
    SetStyle((Style() & ~DWORD(SS_TYPEMASK)) | bits);
    Invalidate();
}

void TStatic::Fit() {
    HDC dc = GetDC(Handle());
    const std::string text = Text();
    SIZE sz{0, 0};
    {
        DcSelect font(dc, FontHandle());
        GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &sz);
        if (text.empty()) {
            TEXTMETRICA tm{};
            GetTextMetricsA(dc, &tm);
            sz.cy = tm.tmHeight;
        }
    }
    ReleaseDC(Handle(), dc);
    // The extent is the client area's; a border takes its frame outside it.
    RECT outer{}, client{};
    GetWindowRect(Handle(), &outer);
    GetClientRect(Handle(), &client);
    const int frameX = (outer.right - outer.left) - client.right;
    const int frameY = (outer.bottom - outer.top) - client.bottom;
    SetSize(sz.cx + 1 + frameX, sz.cy + 1 + frameY);
}

void TStatic::DescribeAccess(TAccessInfo& info) {
    info.role = ROLE_SYSTEM_STATICTEXT;
    info.ownName = true;
    info.name = Text();
    TControl::DescribeAccess(info);
}

bool TStatic::HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    if (msg == WM_SETTEXT && AccessObjectMade()) {
        // Its name is its text: a client hears of a new one, and of nothing
        // else, once the window holds it.
        const std::string before = Text();
        if (!HandleTextSet(msg, wp, lp, result)) result = Default(msg, wp, lp);
        if (Text() != before) NotifyAccess(EVENT_OBJECT_NAMECHANGE);
        return true;
    }
    return HandleTextSet(msg, wp, lp, result);
}

bool TStatic::HandleTextSet(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    if (autoSize_ && (msg == WM_SETTEXT || msg == WM_SETFONT)) {
        result = Default(msg, wp, lp);
        Fit();
        return true;
    }
    // A border that comes or goes changes the frame around the same text.
    if (autoSize_ && msg == WM_WINDOWPOSCHANGED &&
        (reinterpret_cast<const WINDOWPOS*>(lp)->flags & SWP_FRAMECHANGED)) {
        const bool handled = TControl::HandleMessage(msg, wp, lp, result);
        Fit();
        return handled;
    }
    return TControl::HandleMessage(msg, wp, lp, result);
}

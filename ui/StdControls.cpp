#include "ui/StdControls.h"

#include <commctrl.h>
#include <oleacc.h>

namespace {
TControl::CreateArgs Args(const char* cls, const char* text, DWORD style, const TFontSpec* font = nullptr) {
    TControl::CreateArgs a;
    a.className = cls;
    a.text = text;
    a.style = style;
    a.font = font;
    return a;
}
}  // namespace

TButton::TButton(TControl* parent, const char* text, DWORD style, const TFontSpec* font)
    : TControl(parent, Args("BUTTON", text, style, font)) {}

bool TButton::Checked() const { return SendMessageA(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED; }

void TButton::SetChecked(bool on) {
    SendMessageA(Handle(), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

HANDLE TButton::SetIconImage(HICON icon) {
    return reinterpret_cast<HANDLE>(
        SendMessageA(Handle(), BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon)));
}

// ---- what a screen reader is told of a button ----
// The system's object says only "client" for every button under Wine, and
// can do nothing; ours answers for the button's kind, as Windows' does.

namespace {
enum class ButtonKind { Push, Check, Radio, Split, Group };

ButtonKind KindOf(DWORD style) {
    switch (style & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE: return (style & BS_PUSHLIKE) ? ButtonKind::Push : ButtonKind::Check;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return (style & BS_PUSHLIKE) ? ButtonKind::Push : ButtonKind::Radio;
    case BS_SPLITBUTTON:
    case BS_DEFSPLITBUTTON: return ButtonKind::Split;
    case BS_GROUPBOX: return ButtonKind::Group;
    default: return ButtonKind::Push;
    }
}

// The caption as read aloud: "&&" is an ampersand, a single "&" marks the
// access key and is not read.
std::string WithoutMarks(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        else if (text[i] == '&') continue;
        out += text[i];
    }
    return out;
}
}  // namespace

void TButton::DescribeAccess(TAccessInfo& info) {
    const DWORD style = Style();
    const ButtonKind kind = KindOf(style);
    const LRESULT check = SendMessageA(Handle(), BM_GETCHECK, 0, 0);
    const bool pushed = (SendMessageA(Handle(), BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
    info.ownName = true;
    info.name = WithoutMarks(Text());
    info.dropState = STATE_SYSTEM_CHECKED | STATE_SYSTEM_MIXED | STATE_SYSTEM_PRESSED | STATE_SYSTEM_DEFAULT |
                     STATE_SYSTEM_HASPOPUP;
    switch (kind) {
    case ButtonKind::Push:
    case ButtonKind::Split:
        info.role = kind == ButtonKind::Split ? ROLE_SYSTEM_SPLITBUTTON : ROLE_SYSTEM_PUSHBUTTON;
        // A push-like check button shows its check as a button held down.
        if (pushed || check == BST_CHECKED) info.addState |= STATE_SYSTEM_PRESSED;
        if (kind == ButtonKind::Split) info.addState |= STATE_SYSTEM_HASPOPUP;
        if ((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON || (style & BS_TYPEMASK) == BS_DEFSPLITBUTTON)
            info.addState |= STATE_SYSTEM_DEFAULT;
        info.defaultAction = "Press";
        break;
    case ButtonKind::Check:
    case ButtonKind::Radio:
        info.role = kind == ButtonKind::Check ? ROLE_SYSTEM_CHECKBUTTON : ROLE_SYSTEM_RADIOBUTTON;
        if (check == BST_CHECKED) info.addState |= STATE_SYSTEM_CHECKED;
        if (check == BST_INDETERMINATE) info.addState |= STATE_SYSTEM_MIXED;
        if (pushed) info.addState |= STATE_SYSTEM_PRESSED;
        info.defaultAction = kind == ButtonKind::Check && check == BST_CHECKED ? "Uncheck" : "Check";
        break;
    case ButtonKind::Group: info.role = ROLE_SYSTEM_GROUPING; break;
    }
    TControl::DescribeAccess(info);
}

bool TButton::HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    if ((msg != BM_SETCHECK && msg != WM_ENABLE) || !AccessObjectMade())
        return TControl::HandleMessage(msg, wp, lp, result);
    // A client hears of a new check, or of the button's coming or going
    // out of use (the window is told only of a change), once it holds.
    const LRESULT before = SendMessageA(Handle(), BM_GETCHECK, 0, 0);
    if (!TControl::HandleMessage(msg, wp, lp, result)) result = Default(msg, wp, lp);
    if (msg == WM_ENABLE || SendMessageA(Handle(), BM_GETCHECK, 0, 0) != before)
        NotifyAccess(EVENT_OBJECT_STATECHANGE);
    return true;
}

HRESULT TButton::DoAccessAction() {
    if (onAccessAction) return onAccessAction(this);
    if (KindOf(Style()) == ButtonKind::Group) return DISP_E_MEMBERNOTFOUND;
    if (!Enabled()) return E_FAIL;  // a disabled button is not pressed
    SendMessageA(Handle(), BM_CLICK, 0, 0);  // the mouse's click, BN_CLICKED and all
    return S_OK;
}

TStatic::TStatic(TControl* parent, const char* text, bool shown)
    : TControl(parent, Args("STATIC", text, WS_CHILD | SS_NOTIFY | SS_NOPREFIX | (shown ? WS_VISIBLE : 0))) {}

void TStatic::SetAutoSize(bool on, bool fitNow) {
    autoSize_ = on;
    if (on && fitNow) Fit();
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
    // The frame is the styles' own, also while a new one waits to be put on.
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, Style(), FALSE, ExStyle());
    SetSize(sz.cx + 1 + (frame.right - frame.left), sz.cy + 1 + (frame.bottom - frame.top));
}

void TStatic::DescribeAccess(TAccessInfo& info) {
    info.role = ROLE_SYSTEM_STATICTEXT;
    info.ownName = true;
    info.name = Text();
    TControl::DescribeAccess(info);
}

bool TStatic::HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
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

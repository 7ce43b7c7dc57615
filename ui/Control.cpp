#include "ui/Control.h"

#include <algorithm>
#include <unordered_map>

#include "ui/Application.h"
#include "ui/Dpi.h"
#include "ui/Form.h"

namespace {

const char kControlClass[] = "ZKControl";

uint32_t AltBit() { return GetKeyState(VK_MENU) < 0 ? TMouseEvent::kAltDown : 0; }

// Every window we subclassed, found without asking the window system: under
// Wine a window property or comctl32's subclass record costs a server round
// trip per look-up, and a message through SetWindowSubclass costs three.
struct Subclassed {
    TControl* control;  // null once the control let go: messages only pass on
    WNDPROC previous;
    bool unicode;       // the window's own character set, kept as it was
};

std::unordered_map<HWND, Subclassed>& Subclasses() {
    static std::unordered_map<HWND, Subclassed> map;
    return map;
}

}  // namespace

const char* OwnWindowClass(const char* name) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    if (!GetClassInfoExA(GetModuleHandleA(nullptr), name, &wc)) {
        wc.cbSize = sizeof wc;
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = DefWindowProcA;  // our one procedure comes in by subclassing
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = name;
        RegisterClassExA(&wc);
    }
    return name;
}

COLORREF ColorToRGB(uint32_t color) {
    if (color & 0x80000000u) return GetSysColor(static_cast<int>(color & 0xFF));
    return color & 0xFFFFFF;
}

TControl::TControl(TControl* parent, const CreateArgs& args) : parent_(parent) {
    ownClass_ = !args.className || args.ownClass;
    const char* cls = args.className ? args.className : OwnWindowClass(kControlClass);
    HWND parentWnd = parent ? parent->Handle() : args.owner;
    const TRect& b = args.bounds;
    HWND h = CreateWindowExA(args.exStyle, cls, args.text, args.style, b.left, b.top,
                             std::max(b.Width(), 0), std::max(b.Height(), 0), parentWnd, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    wnd_.Reset(h);
    if (!h) return;
    Subclass(h);
    if (args.font) font_ = *args.font;
    if (parent_) {
        parent_->children_.push_back(this);
        color_ = parent_->color_;
        form_ = parent_->Form();
        if (form_) form_->AddMember(this);
    }
    SendMessageA(h, WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle()), FALSE);
}

TControl::~TControl() {
    access_.Disconnect();
    if (form_ && form_ != this) form_->RemoveMember(this);
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    for (TControl* c : children_) c->parent_ = nullptr;
    if (HWND h = Handle()) {
        // Our slots must not run while the window is being torn down.
        Unsubclass(h);
        for (TControl* c : children_) c->Detach();
        wnd_.Reset();
    }
}

TControl* TControl::FromHandle(HWND hwnd) {
    if (!hwnd) return nullptr;
    auto it = Subclasses().find(hwnd);
    return it == Subclasses().end() ? nullptr : it->second.control;
}

TControl* TControl::Containing(HWND hwnd) {
    TControl* c = nullptr;
    for (HWND h = hwnd; h && !c; h = GetParent(h)) c = FromHandle(h);
    return c;
}

void TControl::Detach() {
    if (HWND h = Handle()) {
        Unsubclass(h);
        wnd_.Release();  // the window is (being) destroyed by its parent
    }
    for (TControl* c : children_) c->Detach();
}

void TControl::Subclass(HWND h) {
    // A classic subclass: the window procedure is ours from here, and the
    // previous one gets whatever we do not handle. The window keeps its
    // character set, so its messages arrive as its class expects them.
    const bool unicode = IsWindowUnicode(h) != FALSE;
    const WNDPROC previous =
        unicode ? reinterpret_cast<WNDPROC>(SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowProcW)))
                : reinterpret_cast<WNDPROC>(SetWindowLongPtrA(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowProcA)));
    Subclasses()[h] = Subclassed{this, previous, unicode};
    previous_ = previous;
    unicode_ = unicode;
}

void TControl::Unsubclass(HWND h) {
    // The procedure stays in place until the window goes (WM_NCDESTROY), so
    // that a subclass put on top of ours later keeps a working chain; until
    // then it only passes messages on.
    auto it = Subclasses().find(h);
    if (it != Subclasses().end() && it->second.control == this) it->second.control = nullptr;
}

TForm* TControl::Form() {
    if (IsForm()) return static_cast<TForm*>(this);
    return form_;
}

int TControl::Dpi() const {
    if (IsForm()) return static_cast<const TForm*>(this)->FormDpi();
    return form_ ? form_->FormDpi() : SystemDpi();
}

// ---- geometry ----

TRect TControl::Bounds() const {
    if (placeHeld_) return heldBounds_;
    RECT r{};
    GetWindowRect(Handle(), &r);
    if (parent_ && !IsForm()) MapWindowPoints(nullptr, parent_->Handle(), reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right, r.bottom};
}

TRect TControl::ClientRect() const {
    RECT r{};
    GetClientRect(Handle(), &r);
    return {r.left, r.top, r.right, r.bottom};
}

// A placement that changes nothing is not made: under Wine even that costs
// round trips, and the messages it sends report no change.
//
// A child's placements leave erasing to its next paint (SWP_DEFERERASE):
// erased at once, under Wine each one draws the background synchronously,
// a dozen round trips on a shown form, for what the paint does anyway.
UINT TControl::PlaceFlags() const {
    return SWP_NOZORDER | SWP_NOACTIVATE | (parent_ && !IsForm() ? SWP_DEFERERASE : 0);
}

void TControl::SetBounds(int x, int y, int w, int h) {
    w = std::max(w, 0);
    h = std::max(h, 0);
    const TRect b = Bounds();
    const bool move = b.left != x || b.top != y, size = b.Width() != w || b.Height() != h;
    if (!move && !size) return;
    Place({x, y, x + w, y + h}, (move ? 0 : SWP_NOMOVE) | (size ? 0 : SWP_NOSIZE));
}

void TControl::SetPosition(int x, int y) {
    const TRect b = Bounds();
    if (b.left == x && b.top == y) return;
    Place({x, y, x + b.Width(), y + b.Height()}, SWP_NOSIZE);
}

void TControl::SetSize(int w, int h) {
    w = std::max(w, 0);
    h = std::max(h, 0);
    const TRect b = Bounds();
    if (b.Width() == w && b.Height() == h) return;
    Place({b.left, b.top, b.left + w, b.top + h}, SWP_NOMOVE);
}

void TControl::Place(const TRect& b, UINT flags) {
    if (placeHeld_) {
        heldBounds_ = b;
        return;
    }
    SetWindowPos(Handle(), nullptr, b.left, b.top, b.Width(), b.Height(), PlaceFlags() | flags);
}

void TControl::HoldPlacement() {
    if (placeHeld_ == 0) {
        heldBounds_ = Bounds();  // the window's own: the hold does not count yet
        heldFrame_ = false;
    }
    ++placeHeld_;
}

void TControl::ReleasePlacement() {
    if (placeHeld_ == 1) PlaceHeld();
    if (placeHeld_ > 0) --placeHeld_;
}

void TControl::PlaceHeld() {
    if (placeHeld_) PlaceHeldWith(nullptr, PlaceFlags(), false);
}

void TControl::PlaceHeldWith(HWND after, UINT flags, bool always) {
    HWND h = Handle();
    if (!h) return;
    const int held = placeHeld_;
    const TRect want = held ? heldBounds_ : Bounds();
    if (held && heldFrame_) flags |= SWP_FRAMECHANGED;
    heldFrame_ = false;
    placeHeld_ = 0;  // Bounds is the window's again
    const TRect b = Bounds();
    if (b.left == want.left && b.top == want.top) flags |= SWP_NOMOVE;
    if (b.Width() == want.Width() && b.Height() == want.Height()) flags |= SWP_NOSIZE;
    const bool changes = !(flags & SWP_NOMOVE) || !(flags & SWP_NOSIZE) || (flags & SWP_FRAMECHANGED);
    if (always || changes) SetWindowPos(h, after, want.left, want.top, want.Width(), want.Height(), flags);
    // Where the platform put it, or a handler moved it while it was placed:
    // read while Bounds still answers the window's own.
    if (held) heldBounds_ = Bounds();
    placeHeld_ = held;
}

// ---- alignment ----

// Alignment runs only when something it depends on changed, and only for a
// parent with aligned children: the rest of the time it would only read
// every child's place to move none of them.
void TControl::SetAlign(TAlign a) {
    if (a == align) return;
    align = a;
    if (parent_) parent_->Realign();
}

void TControl::SetMargins(const TRect& m) {
    if (m == margins) return;
    margins = m;
    Realign();
}

void TControl::SetSpacing(int s) {
    if (s == spacing) return;
    spacing = s;
    Realign();
}

bool TControl::HasAlignedChildren() const {
    for (const TControl* c : children_)
        if (c->align != alNone) return true;
    return false;
}

void TControl::Realign() {
    if (aligning_ || !Handle() || !HasAlignedChildren()) return;
    if (alignHeld_) {
        alignPending_ = true;
        return;
    }
    std::vector<TAlignItem> items;
    items.reserve(children_.size());
    for (TControl* c : children_) items.push_back({c->align, c->Visible() || c->alignedAsShown_, c->Bounds()});
    AlignChildren(ClientRect(), margins, spacing, items);
    aligning_ = true;  // moving children must not realign us again
    for (size_t i = 0; i < children_.size(); ++i) {
        TControl* c = children_[i];
        if (c->align == alNone || !items[i].visible) continue;
        const TRect& r = items[i].rect;
        if (!(r == c->Bounds())) c->SetBounds(r.left, r.top, r.Width(), r.Height());
    }
    aligning_ = false;
}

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

// ---- state ----

std::string TControl::Text() const {
    int n = GetWindowTextLengthA(Handle());
    std::string s(static_cast<size_t>(n) + 1, '\0');
    n = GetWindowTextA(Handle(), &s[0], n + 1);
    s.resize(static_cast<size_t>(std::max(n, 0)));
    return s;
}

void TControl::SetText(const std::string& text) { SetWindowTextA(Handle(), text.c_str()); }

bool TControl::Enabled() const { return IsWindowEnabled(Handle()) != FALSE; }

void TControl::SetEnabled(bool on) {
    if (on != Enabled()) EnableWindow(Handle(), on);
}

bool TControl::Visible() const { return (Style() & WS_VISIBLE) != 0; }

bool TControl::Showing() const {
    // Our own chain of parents: IsWindowVisible asks the window system for it.
    for (const TControl* c = this; c; c = c->parent_)
        if (!c->Handle() || !c->Visible()) return false;
    return true;
}

void TControl::SetVisible(bool on) {
    if (on == Visible()) return;
    if (on) PlaceHeld();  // shown where it is to be
    ShowWindow(Handle(), on ? (IsForm() ? SW_SHOW : SW_SHOWNA) : SW_HIDE);
    if (parent_ && align != alNone) parent_->Realign();
}

void TControl::RaiseAndShow(bool show) {
    PlaceHeldWith(HWND_TOP, SWP_NOACTIVATE | SWP_NOOWNERZORDER | (show ? SWP_SHOWWINDOW | SWP_DEFERERASE : SWP_HIDEWINDOW),
                  true);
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
        if (placeHeld_)
            heldFrame_ = true;
        else
            SetWindowPos(h, nullptr, 0, 0, 0, 0, PlaceFlags() | SWP_NOMOVE | SWP_NOSIZE | SWP_FRAMECHANGED);
    }
}

void TControl::ClearSlots() {
    onMouseDown = onMouseMove = onMouseUp = onMouseWheel = onDblClick = {};
    onKeyDown = onKeyUp = onChar = {};
    onMouseEnter = onMouseLeave = onDestroy = onResize = onShow = onHide = onClick = {};
    onMessage = {};
    onPaint = onErase = {};
    onMouseOverTest = {};
    hooks_.clear();
}

void TControl::SetProperty(const char* name, void* value) { SetPropA(Handle(), name, value); }

void TControl::Invalidate(bool erase) {
    // Hidden windows are painted whole when they show.
    if (Showing()) InvalidateRect(Handle(), nullptr, erase);
}

void TControl::Focus() { SetFocus(Handle()); }

// ---- focus navigation ----

void TControl::SetTabOrder(int order) {
    if (TForm* f = Form(); f && f != this) f->ShiftTabOrders(order, this);
    tabOrder_ = order;
}

void TControl::SetTabStop(bool on) {
    // On a top-level window the tab-stop bit is the maximise box.
    if (IsForm() || !parent_) return;
    const DWORD s = Style(), want = on ? (s | WS_TABSTOP) : (s & ~WS_TABSTOP);
    if (want != s) SetWindowLongA(Handle(), GWL_STYLE, static_cast<LONG>(want));
}

bool TControl::TabStop() const { return (Style() & WS_TABSTOP) != 0; }

// ---- mouse capture ----

void TControl::Capture() { SetCapture(Handle()); }
void TControl::ReleaseMouse() { ReleaseCapture(); }

// ---- the window procedure ----

namespace {

LRESULT CallPrevious(WNDPROC previous, bool unicode, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return unicode ? CallWindowProcW(previous, hwnd, msg, wp, lp)
                   : CallWindowProcA(previous, hwnd, msg, wp, lp);
}

}  // namespace

LRESULT TControl::WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto& map = Subclasses();
    auto it = map.find(hwnd);
    if (it == map.end()) return DefWindowProcA(hwnd, msg, wp, lp);  // not one of ours
    const Subclassed s = it->second;  // the entry can go while the message runs
    if (msg == WM_NCDESTROY) {
        const LRESULT r = CallPrevious(s.previous, s.unicode, hwnd, msg, wp, lp);
        if (s.control) s.control->Detach();
        map.erase(hwnd);
        return r;
    }
    if (!s.control) return CallPrevious(s.previous, s.unicode, hwnd, msg, wp, lp);
    return s.control->Dispatch(msg, wp, lp);
}

LRESULT CALLBACK TControl::WindowProcA(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return WindowProc(hwnd, msg, wp, lp);
}

LRESULT CALLBACK TControl::WindowProcW(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return WindowProc(hwnd, msg, wp, lp);
}

LRESULT TControl::Default(UINT msg, WPARAM wp, LPARAM lp) {
    HWND h = Handle();
    if (!previous_) return h ? DefWindowProcA(h, msg, wp, lp) : 0;
    return CallPrevious(previous_, unicode_, h, msg, wp, lp);
}

// Hooks and onMessage first, then the control's own handling, then the
// previous procedure.
LRESULT TControl::Dispatch(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg != WM_SETTEXT || !access_.Made()) return DispatchToSlots(msg, wp, lp);
    // A control named by its text: a client that holds its object hears of
    // a new one, and of nothing else, once the window holds it.
    const std::string before = Text();
    const LRESULT result = DispatchToSlots(msg, wp, lp);
    if (Text() != before) NotifyAccess(EVENT_OBJECT_NAMECHANGE);
    return result;
}

LRESULT TControl::DispatchToSlots(UINT msg, WPARAM wp, LPARAM lp) {
    NotePaintState(msg, lp);
    if (msg >= WM_MOUSEFIRST && msg <= WM_MOUSEWHEEL && onMouseOverTest) TestMouseOver();
    LRESULT result = 0;
    if (RunHooks(msg, wp, lp, result)) return result;
    if (HandleMessage(msg, wp, lp, result)) return result;
    return Default(msg, wp, lp);
}

void TControl::NotePaintState(UINT msg, LPARAM lp) {
    // Whoever handles them: a window that shows is painted whole next.
    if (msg == WM_PAINT)
        painted_ = true;
    else if (msg == WM_WINDOWPOSCHANGED && (reinterpret_cast<const WINDOWPOS*>(lp)->flags & SWP_SHOWWINDOW))
        painted_ = false;
}

bool TControl::RunHooks(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    if (hooks_.empty() && !onMessage) return false;
    TMsg m{Handle(), msg, wp, lp};
    for (const TMessageSlot& hook : hooks_)
        if (hook(m, result)) return true;
    return onMessage && onMessage(m, result);
}

bool TControl::HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    using E = TMouseEvent;
    switch (msg) {
    case WM_LBUTTONDOWN: return OnMouseButton(onMouseDown, E::mbLeft, wp, lp);
    case WM_RBUTTONDOWN: return OnMouseButton(onMouseDown, E::mbRight, wp, lp);
    case WM_MBUTTONDOWN: return OnMouseButton(onMouseDown, E::mbMiddle, wp, lp);
    case WM_LBUTTONUP: return OnMouseButton(onMouseUp, E::mbLeft, wp, lp);
    case WM_RBUTTONUP: return OnMouseButton(onMouseUp, E::mbRight, wp, lp);
    case WM_MBUTTONUP: return OnMouseButton(onMouseUp, E::mbMiddle, wp, lp);
    case WM_LBUTTONDBLCLK: return OnMouseButton(onDblClick, E::mbLeft, wp, lp);
    case WM_RBUTTONDBLCLK: return OnMouseButton(onDblClick, E::mbRight, wp, lp);
    case WM_MBUTTONDBLCLK: return OnMouseButton(onDblClick, E::mbMiddle, wp, lp);
    case WM_MOUSEMOVE: return OnMouseMove(wp, lp);
    case WM_MOUSEWHEEL: return OnMouseWheel(wp, lp);
    case WM_MOUSELEAVE: return OnMouseLeave(lp);
    case WM_KEYDOWN: return OnKey(onKeyDown, wp);
    case WM_KEYUP: return OnKey(onKeyUp, wp);
    case WM_CHAR: return OnKey(onChar, wp);
    case WM_DESTROY: return OnDestroy();
    case WM_SIZE: return OnSize();
    case WM_WINDOWPOSCHANGED: return OnWindowPosChanged(*reinterpret_cast<const WINDOWPOS*>(lp));
    case WM_GETMINMAXINFO: return OnGetMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(lp));
    case WM_SETCURSOR: return OnSetCursor(reinterpret_cast<HWND>(wp), LOWORD(lp), result);
    case WM_SETFOCUS: return OnSetFocus();
    case WM_GETOBJECT: return OnGetObject(wp, lp, result);
    case WM_ERASEBKGND: return OnEraseBackground(reinterpret_cast<HDC>(wp), result);
    case WM_PAINT: return OnPaint();
    case WM_PRINTCLIENT: return OnPrintClient(reinterpret_cast<HDC>(wp));
    case WM_COMMAND: return Reflect(reinterpret_cast<HWND>(lp), msg, wp, lp, result);
    case WM_NOTIFY: return Reflect(reinterpret_cast<const NMHDR*>(lp)->hwndFrom, msg, wp, lp, result);
    case WM_CTLCOLORBTN: return Reflect(reinterpret_cast<HWND>(lp), msg, wp, lp, result);
    case WM_CTLCOLORSTATIC: return Reflect(reinterpret_cast<HWND>(lp), msg, wp, lp, result);
    case WM_CTLCOLOREDIT: return Reflect(reinterpret_cast<HWND>(lp), msg, wp, lp, result);
    case WM_CTLCOLORLISTBOX: return Reflect(reinterpret_cast<HWND>(lp), msg, wp, lp, result);
    default: return false;
    }
}

// ---- accessibility ----

void TControl::DescribeAccess(TAccessInfo& info) {
    if (onAccessInfo) onAccessInfo(this, info);
}

HRESULT TControl::DoAccessAction() { return onAccessAction ? onAccessAction(this) : DISP_E_MEMBERNOTFOUND; }

void TControl::NotifyAccess(DWORD event) const {
    // Nobody listens to an object nobody asked for.
    if (access_.Made()) NotifyAccessible(Handle(), event);
}

bool TControl::OnGetObject(WPARAM wp, LPARAM lp, LRESULT& result) {
    if (static_cast<LONG>(lp) != OBJID_CLIENT || !Describes()) return false;
    auto describe = [](void* c, TAccessInfo& info) { static_cast<TControl*>(c)->DescribeAccess(info); };
    auto act = [](void* c) { return static_cast<TControl*>(c)->DoAccessAction(); };
    result = access_.Answer(Handle(), wp, describe, act, this);
    return result != 0;
}

// ---- mouse and keys ----

TMouseEvent TControl::MouseEventAt(uint8_t button, WPARAM wp, LPARAM lp) const {
    TMouseEvent e;
    e.button = button;
    e.keys = static_cast<uint32_t>(LOWORD(wp)) | AltBit();
    e.x = static_cast<int16_t>(GET_X_LPARAM(lp));
    e.y = static_cast<int16_t>(GET_Y_LPARAM(lp));
    return e;
}

// Answers whether the slot stopped the event.
bool TControl::FireMouse(const TMouseSlot& slot, TMouseEvent e) {
    if (!slot) return false;
    slot(this, e);
    return e.stop != 0;
}

bool TControl::OnMouseButton(const TMouseSlot& slot, uint8_t button, WPARAM wp, LPARAM lp) {
    return FireMouse(slot, MouseEventAt(button, wp, lp));
}

bool TControl::OnMouseMove(WPARAM wp, LPARAM lp) {
    const TMouseEvent e = MouseEventAt(TMouseEvent::mbNone, wp, lp);
    // Without a test of its own, the first move over us is the entry.
    if (!mouseInside_ && !onMouseOverTest) NoteMouseEntry();
    return FireMouse(onMouseMove, e);
}

void TControl::NoteMouseEntry() {
    mouseInside_ = true;
    if (++entries_ == 0) entries_ = 1;  // 0 marks the platform's own leaves
    TrackLeave();
    if (onMouseEnter) onMouseEnter(this);
}

bool TControl::LeaveTracked() const {
    TRACKMOUSEEVENT t{sizeof t, TME_QUERY, nullptr, 0};
    return TrackMouseEvent(&t) && t.hwndTrack == Handle() && (t.dwFlags & TME_LEAVE);
}

// The platform tells us when the mouse leaves. When it is no longer over us
// at the call, Windows posts the leave at once and tracks nothing; Wine
// tracks nothing and posts nothing, so the leave is posted here. A second
// leave finds the mouse outside already and is dropped, as is one of ours
// that was meant for an earlier entry.
void TControl::TrackLeave() {
    TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, Handle(), 0};
    TrackMouseEvent(&t);
    if (!LeaveTracked()) PostMessageA(Handle(), WM_MOUSELEAVE, 0, static_cast<LPARAM>(entries_));
}

void TControl::TestMouseOver() {
    const bool over = onMouseOverTest(this);
    if (over == mouseInside_) return;
    if (over)
        NoteMouseEntry();
    else
        mouseInside_ = false;  // the next true answer is an entry again
}

bool TControl::OnMouseWheel(WPARAM wp, LPARAM lp) {
    TMouseEvent e = MouseEventAt(TMouseEvent::mbNone, wp, lp);
    POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};  // the wheel reports screen points
    ScreenToClient(Handle(), &p);
    e.x = static_cast<int16_t>(p.x);
    e.y = static_cast<int16_t>(p.y);
    e.keys = (static_cast<uint32_t>(HIWORD(wp)) << 16) | LOWORD(wp) | AltBit();
    return FireMouse(onMouseWheel, e);
}

bool TControl::OnMouseLeave(LPARAM lp) {
    // Stale: the mouse is not inside for us; the window's own handling still runs.
    if (!mouseInside_ || (lp != 0 && static_cast<uint32_t>(lp) != entries_)) return false;
    mouseInside_ = false;
    if (onMouseLeave) onMouseLeave(this);
    return false;
}

bool TControl::OnKey(const TKeySlot& slot, WPARAM key) {
    if (!slot) return false;
    TKeyEvent e;
    e.key = static_cast<uint32_t>(key);
    slot(this, e);
    return e.stop != 0;
}

// ---- the window's life, place and focus ----

bool TControl::OnDestroy() {
    access_.Disconnect();  // a client may keep the object; it no longer reaches us
    if (onDestroy) onDestroy(this);
    return false;
}

bool TControl::OnSize() {
    Realign();
    if (onResize) onResize(this);
    return false;
}

bool TControl::OnWindowPosChanged(const WINDOWPOS& pos) {
    if ((pos.flags & SWP_SHOWWINDOW) && onShow) onShow(this);
    if ((pos.flags & SWP_HIDEWINDOW) && onHide) onHide(this);
    return false;  // the default turns it into WM_SIZE and WM_MOVE
}

bool TControl::OnGetMinMaxInfo(MINMAXINFO& mm) const {
    if (maxWidth > 0) mm.ptMaxSize.x = mm.ptMaxTrackSize.x = maxWidth;
    if (maxHeight > 0) mm.ptMaxSize.y = mm.ptMaxTrackSize.y = maxHeight;
    if (minWidth > 0) mm.ptMinTrackSize.x = minWidth;
    if (minHeight > 0) mm.ptMinTrackSize.y = minHeight;
    return false;
}

bool TControl::OnSetCursor(HWND target, UINT hitTest, LRESULT& result) {
    if (!cursor_ || hitTest != HTCLIENT || target != Handle()) return false;
    ::SetCursor(cursor_);
    result = TRUE;
    return true;
}

bool TControl::OnSetFocus() {
    if (TForm* f = Form(); f && f != this) f->currentControl = this;
    return false;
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
    // A system colour's brush is the system's: it follows a new scheme.
    const uint32_t color = ContrastColor(color_, COLOR_BTNFACE);
    if (color & 0x80000000u)
        if (HBRUSH b = GetSysColorBrush(static_cast<int>(color & 0xFF))) return b;
    if (!brush_) brush_.Reset(CreateSolidBrush(ColorToRGB(color)));
    return brush_.Get();
}

// ---- notifications on behalf of a child ----

// The child control the notification is about handles it, if it is ours.
bool TControl::Reflect(HWND from, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    TControl* c = FromHandle(from);
    return c && c->HandleReflected(msg, wp, lp, result);
}

bool TControl::HandleReflected(UINT msg, WPARAM wp, LPARAM, LRESULT& result) {
    switch (msg) {
    case WM_CTLCOLORBTN: return OnCtlColor(reinterpret_cast<HDC>(wp), result);
    case WM_CTLCOLORSTATIC: return OnCtlColor(reinterpret_cast<HDC>(wp), result);
    case WM_CTLCOLOREDIT: return OnCtlColor(reinterpret_cast<HDC>(wp), result);
    case WM_CTLCOLORLISTBOX: return OnCtlColor(reinterpret_cast<HDC>(wp), result);
    case WM_COMMAND: return OnReflectedCommand(HIWORD(wp));
    default: return false;
    }
}

bool TControl::OnCtlColor(HDC dc, LRESULT& result) {
    SetTextColor(dc, TextColor());
    if (transparent) {
        SetBkMode(dc, TRANSPARENT);
        result = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
        return true;
    }
    const HBRUSH brush = Brush();
    SetBkColor(dc, ColorToRGB(ContrastColor(color_, COLOR_BTNFACE)));
    result = reinterpret_cast<LRESULT>(brush);
    return true;
}

bool TControl::OnReflectedCommand(WORD code) {
    if (code == BN_CLICKED || code == STN_CLICKED) FireClick();
    return false;
}

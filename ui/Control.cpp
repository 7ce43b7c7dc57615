#include "ui/Control.h"

#include <algorithm>
#include <unordered_map>

#include "ui/Application.h"
#include "ui/Dpi.h"
#include "ui/Form.h"
#include "ui/Notifications.h"

namespace {

const char kControlClass[] = "ZKControl";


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
    // A child window gets an identifier of its own: WM_MEASUREITEM names
    // its child by nothing else.
    static UINT nextId = 0;
    HMENU id = nullptr;
    if (args.style & WS_CHILD) {
        nextId = nextId % 0xEF00 + 1;
        id = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(0x100 + nextId));
    }
    HWND h = CreateWindowExA(args.exStyle, cls, args.text, args.style, b.left, b.top,
                             std::max(b.Width(), 0), std::max(b.Height(), 0), parentWnd, id,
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

void TControl::ClearSlots() {
    onMouseDown = onMouseMove = onMouseUp = onMouseWheel = onDblClick = {};
    onKeyDown = onKeyUp = onChar = {};
    onMouseEnter = onMouseLeave = onDestroy = onResize = onShow = onHide = onClick = {};
    onMessage = {};
    onPaint = onErase = {};
    onMouseOverTest = {};
    onDpiChange = {};
    onAccessInfo = {};
    onAccessAction = {};
    hooks_.clear();
    ClearClassSlots();
}

void TControl::SetProperty(const char* name, void* value) { SetPropA(Handle(), name, value); }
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
    const THold alive(*this, 0);
    const LRESULT result = DispatchToSlots(msg, wp, lp);
    if (alive.Held() && Text() != before) NotifyAccess(EVENT_OBJECT_NAMECHANGE);
    return result;
}

// A slot may delete this control: from then on nothing of it is touched,
// and the message, whose window went with it, ends there.
LRESULT TControl::DispatchToSlots(UINT msg, WPARAM wp, LPARAM lp) {
    NotePaintState(msg, lp);
    const THold alive(*this, 0);
    if (msg >= WM_MOUSEFIRST && msg <= WM_MOUSEWHEEL && onMouseOverTest) TestMouseOver();
    LRESULT result = 0;
    if (!alive.Held() || RunHooks(msg, wp, lp, result, alive) || !alive.Held()) return result;
    if (HandleMessage(msg, wp, lp, result) || !alive.Held()) return result;
    return Default(msg, wp, lp);
}

void TControl::NotePaintState(UINT msg, LPARAM lp) {
    // Whoever handles them: a window that shows is painted whole next.
    if (msg == WM_PAINT)
        painted_ = true;
    else if (msg == WM_WINDOWPOSCHANGED && (reinterpret_cast<const WINDOWPOS*>(lp)->flags & SWP_SHOWWINDOW))
        painted_ = false;
}

bool TControl::RunHooks(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result, const THold& alive) {
    if (hooks_.empty() && !onMessage) return false;
    TMsg m{Handle(), msg, wp, lp};
    // By index: a hook may attach another one.
    for (size_t i = 0; i < hooks_.size(); ++i) {
        const TMessageSlot hook = hooks_[i];
        if (hook(m, result) || !alive.Held()) return true;
    }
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
    // What the platform tells us about a child goes to the child's control.
    default: return Reflect(NotifyingChild(Handle(), msg, wp, lp), msg, wp, lp, result);
    }
}

// ---- the window's life, place and focus ----

bool TControl::OnDestroy() {
    access_.Disconnect();  // a client may keep the object; it no longer reaches us
    if (onDestroy) onDestroy(this);
    return false;
}

bool TControl::OnSize() {
    const THold alive(*this, 0);  // a handler of the realign may delete us
    Realign();
    if (alive.Held() && onResize) onResize(this);
    return false;
}

bool TControl::OnWindowPosChanged(const WINDOWPOS& pos) {
    if ((pos.flags & SWP_SHOWWINDOW) && onShow) onShow(this);
    if ((pos.flags & SWP_HIDEWINDOW) && onHide) onHide(this);
    return false;  // the default turns it into WM_SIZE and WM_MOVE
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

// ---- notifications on behalf of a child ----

// The child control the notification is about handles it, if it is ours
// (ui/Notifications.h says which notifications, and how each names it).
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

bool TControl::OnReflectedCommand(WORD code) {
    if (code == BN_CLICKED || code == STN_CLICKED) FireClick();
    return false;
}

#include "elements/zkMainForm.h"

#include <algorithm>
#include <string_view>

#include "elements/FormPlaceRules.h"
#include "ui/Dpi.h"

TStrList FollowerForms;
const UINT InnerMessage = RegisterWindowMessageA("inner message");

namespace {
// The frame parts a border style chooses among, and the extended styles.
constexpr uint32_t kFrameStyles = WS_CAPTION | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr uint32_t kFrameExStyles = WS_EX_DLGMODALFRAME | WS_EX_TOOLWINDOW | WS_EX_WINDOWEDGE;
}  // namespace

bool BorderStyleBits(int n, uint32_t& style, uint32_t& exStyle) {
    struct Bits {
        uint32_t style, exStyle;
    };
    static const Bits kBits[10] = {
        {0, 0},
        {WS_CAPTION | WS_MINIMIZEBOX, 0},
        {WS_CAPTION | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 0},
        {WS_CAPTION, WS_EX_WINDOWEDGE},
        {WS_CAPTION, WS_EX_TOOLWINDOW},
        {WS_CAPTION | WS_THICKFRAME, WS_EX_TOOLWINDOW},
        {0, WS_EX_DLGMODALFRAME},
        {WS_THICKFRAME, WS_EX_TOOLWINDOW},
        {0, WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME},
        {WS_THICKFRAME, WS_EX_CLIENTEDGE},
    };
    if (n < 0 || n > 9) return false;
    style = kBits[n].style;
    exStyle = kBits[n].exStyle;
    return true;
}

TZKMainForm::TZKMainForm(TControl* parent) : TZKWin(parent) {
    if (!Applet) {
        app_ = std::make_unique<TApplication>();
        IsAppMain = 1;
        app_->onQueryEndSession = TMethod<void(bool&)>::Of<&TZKMainForm::QueryEndSession>(this);
        appHold_ = std::make_unique<TControl::PlacementHold>(*app_);
    }
    Control = std::make_unique<TForm>(parent ? parent : Applet, "Form");
    if (IsAppMain) app_->mainForm = FormControl();
    Control->SetVisible(false);
    setUpHold_ = std::make_unique<TControl::PlacementHold>(*Control);
    Control->onShow = TNotifySlot::Of<&TZKMainForm::DoShow>(this);
    Control->SetSpacing(0);
    AddStartHandler(TMethod<void()>::Of<&TZKMainForm::ShowAtStart>(this));
}

TZKMainForm::~TZKMainForm() {
    Disconnect();  // hiding it deactivates it: no onDeactivate, no onHide
    if (followerHandle_) {
        int i = FollowerForms.IndexOfObject(reinterpret_cast<intptr_t>(followerHandle_));
        if (i >= 0) FollowerForms.Delete(i);
    }
    setUpHold_.reset();
    appHold_.reset();
    // The form goes before the application window that owns it.
    Splitter.reset();
    if (!ControlGone && Control) Control->SetVisible(false);
    Control.reset();
}

// ---- set-up ----

void TZKMainForm::SetCaption(const std::string& text) {
    Control->SetText(text);
    if (IsAppMain && Applet) Applet->SetText(text);
}

void TZKMainForm::SetBorderStyle(int n) {
    uint32_t style, ex;
    if (!BorderStyleBits(n, style, ex)) return;
    Control->SetStyles((Control->Style() & ~kFrameStyles) | style, (Control->ExStyle() & ~kFrameExStyles) | ex);
}

namespace {
// What the platform shows for c: its own icon, else the application's, else
// the program's MAINICON. Always a copy, since the form frees what it holds.
HICON InheritedIcon(const TControl& c) {
    auto big = [](HWND h) {
        return h ? reinterpret_cast<HICON>(SendMessageA(h, WM_GETICON, ICON_BIG, 0)) : nullptr;
    };
    HICON icon = big(c.Handle());
    if (!icon && Applet) icon = big(Applet->Handle());
    if (!icon) icon = LoadIconA(GetModuleHandleA(nullptr), "MAINICON");
    return icon ? CopyIcon(icon) : nullptr;
}
}  // namespace

void TZKMainForm::SetIcon(HICON icon) {
    if (IsAppMain && Applet) Applet->SetIcon(icon);
    if (!icon && ParentControl) icon = InheritedIcon(*ParentControl);
    FormControl()->SetIcon(icon);
}

void TZKMainForm::SetHideFromTaskbar(uint8_t flag) {
    if (IsAppMain && flag == 1 && Applet) Applet->SetExStyle(WS_EX_TOOLWINDOW | WS_EX_DLGMODALFRAME);
}

void TZKMainForm::AttachFormService(TFormService* intf) {
    FormService = intf;
    if (Control && intf) {
        intf->Attach(Control.get());
        intf->Started(Control.get());
    }
}

// ---- start ----

void TZKMainForm::Init() {
    const uint8_t visible = Visible;
    Visible = 0;
    if (!IsAppMain) {
        followerHandle_ = Control->Handle();
        FollowerForms.Add("", reinterpret_cast<intptr_t>(followerHandle_));
    }
    TZKWin::Init();
    if (PositionRoutine) PositionRoutine(false);
    if (!PositionKey.empty()) {
        PositionRoutine = PositionKey.find(".ini\\") != std::string::npos
                              ? TMethod<void(bool)>::Of<&TZKMainForm::IniPosition>(this)
                              : TMethod<void(bool)>::Of<&TZKMainForm::RegistryPosition>(this);
    }
    Visible = visible;

    if (AlphaBlend != appliedAlpha_) {
        HWND h = Control->Handle();
        if (AlphaBlend == 255) {
            Control->SetExStyle(Control->ExStyle() & ~WS_EX_LAYERED);
        } else {
            Control->SetExStyle(Control->ExStyle() | WS_EX_LAYERED);
            SetLayeredWindowAttributes(h, 0, AlphaBlend, LWA_ALPHA);
        }
        appliedAlpha_ = AlphaBlend;
    }
    setUpHold_.reset();  // placed: where it is to be, with its frame

    if (ClientSizing) {
        TRect outer = Control->Bounds(), client = Control->ClientRect();
        if (Width > 0) Control->SetWidth(Px(Width) + outer.Width() - client.Width());
        if (Height > 0) Control->SetHeight(Px(Height) + outer.Height() - client.Height());
    }
    Control->tag = reinterpret_cast<intptr_t>(this);
}

void TZKMainForm::Run() {
    if (appHold_) {
        app_->RaiseAndShow(Visible != 0);  // where the form stands, in one placement
        appHold_.reset();
    } else if (Applet) {
        Applet->SetVisible(Visible != 0);
    }
    EnableEvents();
    RunStartHandlers();
}

void TZKMainForm::QueryEndSession(bool& accept) {
    FireNull(onEndSession);
    accept = ReadInt(EndSessionQuery) == 0;
}

void TZKMainForm::ShowAtStart() {
    FireNull(onStart);
    Control->SetVisible(Visible != 0);
}

// ---- position ----

namespace {
// Where the form stands when it is neither minimised nor maximised, in screen
// coordinates: what a position store keeps, whatever the form's state now.
TRect NormalBounds(HWND h) {
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    RECT r{};
    if (!GetWindowPlacement(h, &wp)) {
        GetWindowRect(h, &r);
        return {r.left, r.top, r.right, r.bottom};
    }
    r = wp.rcNormalPosition;
    // A top-level window that is no tool window has it in workspace
    // coordinates, which start at the top left of the work area.
    if (!(GetWindowLongA(h, GWL_EXSTYLE) & WS_EX_TOOLWINDOW)) {
        RECT work{};
        if (SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0)) OffsetRect(&r, work.left, work.top);
    }
    return {r.left, r.top, r.right, r.bottom};
}
}  // namespace

void TZKMainForm::CentreOnScreen(bool save) {
    if (save) return;
    Control->SetPosition((GetSystemMetrics(SM_CXSCREEN) - Control->Width()) / 2,
                         (GetSystemMetrics(SM_CYSCREEN) - Control->Height()) / 2);
}

namespace {
enum Coord { cLeft, cTop, cWidth, cHeight };

int CoordOf(const TRect& r, Coord c) {
    switch (c) {
    case cLeft: return r.left;
    case cTop: return r.top;
    case cWidth: return r.Width();
    case cHeight: return r.Height();
    }
    return 0;
}

// The work area of the monitor nearest to a, in screen coordinates.
TScreenArea WorkAreaNear(const TScreenArea& a) {
    const RECT r{a.left, a.top, a.right, a.bottom};
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    RECT work{};
    if (GetMonitorInfoA(MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST), &mi))
        work = mi.rcWork;
    else if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0))
        work = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return {work.left, work.top, work.right, work.bottom};
}

const char* const kCoordNames[4] = {"Left", "Top", "Width", "Height"};

// HKEY_CURRENT_USER\Software\<key>, one DWORD a coordinate.
class RegistryStore {
public:
    RegistryStore(const std::string& key, bool save) {
        const std::string path = "Software\\" + key;
        const LONG rc = save ? RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0,
                                               KEY_ALL_ACCESS, nullptr, &key_, nullptr)
                             : RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key_);
        if (rc != ERROR_SUCCESS) key_ = nullptr;
    }
    ~RegistryStore() {
        if (key_) RegCloseKey(key_);
    }
    RegistryStore(const RegistryStore&) = delete;
    RegistryStore& operator=(const RegistryStore&) = delete;

    bool Open() const { return key_ != nullptr; }
    void Write(const char* name, int v) {
        const DWORD value = static_cast<DWORD>(v);
        RegSetValueExA(key_, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    }
    // v comes in as the current value and stays so when the value is
    // missing, empty or longer than 4 bytes.
    void Read(const char* name, int32_t& v) const {
        BYTE value[4] = {};
        DWORD size = sizeof value;
        if (RegQueryValueExA(key_, name, nullptr, nullptr, value, &size) == ERROR_SUCCESS)
            RegistryCoordinate(value, std::min<DWORD>(size, sizeof value), v);
    }

private:
    HKEY key_ = nullptr;
};

// A profile file beside the program: "<file>.ini\\<section>".
class ProfileStore {
public:
    explicit ProfileStore(const std::string& key) {
        const size_t p = key.find(".ini\\");
        if (p == std::string::npos) return;
        char exe[MAX_PATH];
        const DWORD n = GetModuleFileNameA(nullptr, exe, MAX_PATH);
        std::string folder(exe, n);
        folder.erase(folder.find_last_of('\\') + 1);
        file_ = folder + key.substr(0, p + 4);
        section_ = key.substr(p + 5);
    }
    bool Open() const { return !file_.empty(); }
    void Write(const char* name, int v) {
        // to_string, not snprintf: mingw's printf family costs some 20 KB.
        WritePrivateProfileStringA(section_.c_str(), name, std::to_string(v).c_str(), file_.c_str());
    }
    // v comes in as the current value and stays so unless the entry is a
    // number: GetPrivateProfileInt would make garbage 0 and wrap large values.
    void Read(const char* name, int32_t& v) const {
        char text[64];
        const DWORD n =
            GetPrivateProfileStringA(section_.c_str(), name, "", text, sizeof text, file_.c_str());
        if (n + 1 >= sizeof text) return;  // cut short: longer than any number we write
        ProfileCoordinate(std::string_view(text, n), v);
    }

private:
    std::string file_, section_;
};

// Saves the normal-state rectangle, or restores what the store holds, in
// the store's order of coordinates.
template <class Store>
void KeepPosition(TControl& form, Store& store, bool save, const Coord (&order)[4]) {
    if (!store.Open()) return;
    if (save) {
        const TRect b = NormalBounds(form.Handle());
        for (Coord c : order) store.Write(kCoordNames[c], CoordOf(b, c));
        return;
    }
    const TRect now = form.Bounds();
    const TFormPlace current{now.left, now.top, now.Width(), now.Height()};
    TFormPlace stored = current;
    int32_t* coords[4] = {&stored.left, &stored.top, &stored.width, &stored.height};
    for (Coord c : order) store.Read(kCoordNames[c], *coords[c]);
    // Whatever the store held, the form comes back where the user can reach
    // it: a store from another screen, or one edited by hand, may hold any
    // number.
    // The smallest frame at the form's own DPI, which may not be the system's.
    const int dpi = form.Dpi();
    const TFormPlace p = FitOnWorkArea(stored, current, WorkAreaNear(AreaOf(stored)),
                                       SystemMetricForDpi(SM_CXMINTRACK, dpi),
                                       SystemMetricForDpi(SM_CYMINTRACK, dpi));
    form.SetBounds(p.left, p.top, p.width, p.height);  // no change, no window call
}
}  // namespace

void TZKMainForm::RegistryPosition(bool save) {
    if (save && !FirstShown) return;
    RegistryStore store(PositionKey, save);
    KeepPosition(*Control, store, save, {cLeft, cTop, cHeight, cWidth});
}

void TZKMainForm::IniPosition(bool save) {
    if (save && !FirstShown) return;
    ProfileStore store(PositionKey);
    KeepPosition(*Control, store, save, {cLeft, cTop, cWidth, cHeight});
}

// ---- handlers ----

bool LeftPressStillHeld(bool swapped, bool leftDown, bool rightDown) {
    // Swapped, Windows makes a left press of the physical right button and
    // Wine keeps it the physical left's; either still down is the press's.
    return swapped ? leftDown || rightDown : leftDown;
}

namespace {
// Whether the left button is down now, not when this press was queued:
// GetKeyState answers for the message being handled, so a press always
// finds it down; the asynchronous state knows of a release queued behind it.
bool LeftButtonDownNow() {
    auto down = [](int vk) { return (GetAsyncKeyState(vk) & 0x8000) != 0; };
    return LeftPressStillHeld(GetSystemMetrics(SM_SWAPBUTTON) != 0, down(VK_LBUTTON), down(VK_RBUTTON));
}
}  // namespace

bool TZKMainForm::PressClosedAMenu() {
    if (!menuClosed_) return false;
    menuClosed_ = false;
    // Message times are ticks: a press stamped no later than the end of the
    // menu's loop came while the menu was open.
    return static_cast<LONG>(static_cast<DWORD>(GetMessageTime()) - menuClosedAt_) <= 0;
}

void TZKMainForm::DoMouseDown(TControl* sender, TMouseEvent& mouse) {
    // The system's move loop ends at the release of the left button; started
    // without one to come, it takes the drag for a keyboard move and the
    // form follows the pointer until the next click. So only the left button
    // drags, only while it is still down, and never the press that closed a
    // menu of this form: Wine loses the release of such a press when it
    // comes quickly, and keeps the button down for good.
    const bool closedMenu = PressClosedAMenu();
    if (DragByClient && mouse.button == TMouseEvent::mbLeft && !closedMenu && LeftButtonDownNow()) {
        // The system moves the window with the mouse; the call returns when
        // the drag ends.
        TControl::ReleaseMouse();
        SendMessageA(Control->Handle(), WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
    }
    TZKWin::DoMouseDown(sender, mouse);
}

void TZKMainForm::DoShow(TControl* sender) {
    if (!FirstShown) {
        HWND h = Control->Handle();
        if (WindowState == wsMinimized && !IsIconic(h)) ShowWindow(h, SW_SHOWMINNOACTIVE);
        if (WindowState == wsMaximized && !IsZoomed(h)) ShowWindow(h, SW_SHOWMAXIMIZED);
        if (PositionRoutine) PositionRoutine(false);
        FirstShown = 1;
    }
    TZKWin::DoShow(sender);
}

void TZKMainForm::PostToFollowers() {
    for (int i = 0; i < FollowerForms.Count(); ++i)
        PostMessageA(reinterpret_cast<HWND>(FollowerForms.Object(i)), InnerMessage, 0, 0);
}

void TZKMainForm::FollowMovedTarget() {
    TControl* c = FollowTarget->Followed();
    if (!c) return;
    const TRect b = c->Bounds();
    MoveWindow(Control->Handle(), b.left + Px(FollowOffsetX), b.top + Px(FollowOffsetY), Control->Width(),
               Control->Height(), TRUE);
}

// The application window stands where the form stands, as wide: one
// placement for a move and a resize together.
void TZKMainForm::Moved() {
    if (IsAppMain && Applet)
        Applet->SetBounds(Control->Left(), Control->Top(), Control->Width(), Applet->Height());
    PostToFollowers();
}

void TZKMainForm::Resized() {
    if (IsAppMain && Applet)
        Applet->SetBounds(Control->Left(), Control->Top(), Control->Width(), Applet->Height());
    if (!SizeNotify.empty()) PostToFollowers();
}

void TZKMainForm::Activated(WPARAM state) {
    if (LOWORD(state) == WA_ACTIVE || LOWORD(state) == WA_CLICKACTIVE)
        FireNull(onActivate);
    else if (LOWORD(state) == WA_INACTIVE)
        FireNull(onDeactivate);
}

bool TZKMainForm::DoMessage(TMsg& msg, LRESULT& result) {
    if (msg.message == InnerMessage) {
        if (!IsAppMain && FollowTarget) FollowMovedTarget();
        return TZKWin::DoMessage(msg, result);
    }
    switch (msg.message) {
    case WM_MOVE: Moved(); break;
    case WM_SIZE: Resized(); break;
    case WM_ACTIVATE: Activated(msg.wParam); break;
    case WM_EXITMENULOOP:
        menuClosedAt_ = GetTickCount();
        menuClosed_ = true;
        break;
    case WM_CLOSE:
        if (CloseRequest(msg.lParam == 0)) {
            result = 0;
            return true;
        }
        break;
    }
    return TZKWin::DoMessage(msg, result);
}

namespace {
struct OwnedForms {
    HWND owner;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectOwnedForm(HWND h, LPARAM p) {
    OwnedForms* o = reinterpret_cast<OwnedForms*>(p);
    TControl* c = TControl::FromHandle(h);
    if (c && c->IsForm() && GetWindow(h, GW_OWNER) == o->owner) o->found.push_back(h);
    return TRUE;
}
}  // namespace

bool TZKMainForm::CloseRequest(bool ask) {
    if (ask && ReadInt(CloseQuery) != 0) return true;
    OwnedForms owned{Control->Handle(), {}};
    EnumThreadWindows(GetCurrentThreadId(), CollectOwnedForm, reinterpret_cast<LPARAM>(&owned));
    for (HWND h : owned.found) SendMessageA(h, WM_CLOSE, 0, 1);
    bool handled;
    if (IsAppMain) {
        FireNull(onClose);
        handled = false;  // the form closes and the loop ends
    } else {
        if (FormControl()->InModal())
            FormControl()->EndModal(-1);
        else
            Control->SetVisible(false);
        handled = true;  // a secondary form is hidden, never destroyed
    }
    if (PositionRoutine) PositionRoutine(true);
    return handled;
}

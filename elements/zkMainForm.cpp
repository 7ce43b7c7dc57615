#include "elements/zkMainForm.h"

#include <cstdio>

TStrList FollowerForms;
const UINT InnerMessage = RegisterWindowMessageA("inner message");

bool BorderStyleBits(int n, uint32_t& style, uint32_t& exStyle) {
    static const uint32_t kStyle[10] = {0,       0xC20000, 0xC70000, 0xC00000, 0xC00000,
                                        0xC40000, 0,       0x40000,  0,        0x40000};
    static const uint32_t kEx[10] = {0, 0, 0, 0x100, 0x80, 0x80, 0x1, 0x80, 0x201, 0x200};
    if (n < 0 || n > 9) return false;
    style = kStyle[n];
    exStyle = kEx[n];
    return true;
}

TZKMainForm::TZKMainForm(TControl* parent) : TZKWin(parent) {
    if (!Applet) {
        app_ = std::make_unique<TApplication>();
        IsAppMain = 1;
        app_->onQueryEndSession = TMethod<void(bool&)>::Of<&TZKMainForm::QueryEndSession>(this);
    }
    Control = std::make_unique<TForm>(parent ? parent : Applet, "Form");
    if (IsAppMain) app_->mainForm = FormControl();
    Control->SetVisible(false);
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
    Control->SetStyle((Control->Style() & 0xFF38FFFFu) | style);
    Control->SetExStyle((Control->ExStyle() & 0xFFFFFE7Eu) | ex);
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

    if (ClientSizing) {
        TRect outer = Control->Bounds(), client = Control->ClientRect();
        if (Width > 0) Control->SetWidth(Width + outer.Width() - client.Width());
        if (Height > 0) Control->SetHeight(Height + outer.Height() - client.Height());
    }
    Control->tag = reinterpret_cast<intptr_t>(this);
}

void TZKMainForm::Run() {
    if (Applet) Applet->SetVisible(Visible != 0);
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

void TZKMainForm::RegistryPosition(bool save) {
    const std::string path = "Software\\" + PositionKey;
    static const char* const kNames[4] = {"Left", "Top", "Height", "Width"};
    HKEY key = nullptr;
    if (save) {
        if (!FirstShown) return;
        if (RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr) != ERROR_SUCCESS)
            return;
        const TRect b = NormalBounds(Control->Handle());
        const DWORD values[4] = {DWORD(b.left), DWORD(b.top), DWORD(b.Height()), DWORD(b.Width())};
        for (int i = 0; i < 4; ++i)
            RegSetValueExA(key, kNames[i], 0, REG_DWORD, reinterpret_cast<const BYTE*>(&values[i]), 4);
        RegCloseKey(key);
        return;
    }
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
    for (int i = 0; i < 4; ++i) {
        // A fresh, zeroed buffer each time: a value shorter than 4 bytes must
        // not carry over bytes of the coordinate read before it.
        DWORD value = 0, size = sizeof value;
        if (RegQueryValueExA(key, kNames[i], nullptr, nullptr, reinterpret_cast<BYTE*>(&value),
                             &size) != ERROR_SUCCESS)
            continue;
        const int v = static_cast<int32_t>(value);
        switch (i) {
        case 0: Control->SetLeft(v); break;
        case 1: Control->SetTop(v); break;
        case 2: Control->SetHeight(v); break;
        case 3: Control->SetWidth(v); break;
        }
    }
    RegCloseKey(key);
}

void TZKMainForm::IniPosition(bool save) {
    const size_t p = PositionKey.find(".ini\\");
    if (p == std::string::npos) return;
    char exe[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string folder(exe, n);
    folder.erase(folder.find_last_of('\\') + 1);
    const std::string file = folder + PositionKey.substr(0, p + 4);
    const std::string section = PositionKey.substr(p + 5);
    static const char* const kNames[4] = {"Left", "Top", "Width", "Height"};
    if (save) {
        if (!FirstShown) return;
        const TRect b = NormalBounds(Control->Handle());
        const int values[4] = {b.left, b.top, b.Width(), b.Height()};
        for (int i = 0; i < 4; ++i) {
            char text[16];
            std::snprintf(text, sizeof text, "%d", values[i]);
            WritePrivateProfileStringA(section.c_str(), kNames[i], text, file.c_str());
        }
        return;
    }
    for (int i = 0; i < 4; ++i) {
        const TRect now = Control->Bounds();
        const int current[4] = {now.left, now.top, now.Width(), now.Height()};
        const int v = static_cast<int>(
            GetPrivateProfileIntA(section.c_str(), kNames[i], current[i], file.c_str()));
        switch (i) {
        case 0: Control->SetLeft(v); break;
        case 1: Control->SetTop(v); break;
        case 2: Control->SetWidth(v); break;
        case 3: Control->SetHeight(v); break;
        }
    }
}

// ---- handlers ----

void TZKMainForm::DoMouseDown(TControl* sender, TMouseEvent& mouse) {
    // Only the left button drags: the system's move loop started by another
    // button finds the left one up, takes it for a keyboard move, and the
    // form then follows the pointer until the next click.
    if (DragByClient && mouse.button == 1) {
        // The system moves the window with the mouse; the call returns when
        // the drag ends.
        TControl::ReleaseMouse();
        SendMessageA(Control->Handle(), WM_SYSCOMMAND, 0xF012, 0);
    }
    TZKWin::DoMouseDown(sender, mouse);
}

void TZKMainForm::DoShow(TControl* sender) {
    if (!FirstShown) {
        HWND h = Control->Handle();
        if (WindowState == 1 && !IsIconic(h)) ShowWindow(h, SW_SHOWMINNOACTIVE);
        if (WindowState == 2 && !IsZoomed(h)) ShowWindow(h, SW_SHOWMAXIMIZED);
        if (PositionRoutine) PositionRoutine(false);
        FirstShown = 1;
    }
    TZKWin::DoShow(sender);
}

void TZKMainForm::PostToFollowers() {
    for (int i = 0; i < FollowerForms.Count(); ++i)
        PostMessageA(reinterpret_cast<HWND>(FollowerForms.Object(i)), InnerMessage, 0, 0);
}

bool TZKMainForm::DoMessage(TMsg& msg, LRESULT& result) {
    if (msg.message == InnerMessage && !IsAppMain && FollowTarget) {
        if (TControl* c = FollowTarget->Followed()) {
            const TRect b = c->Bounds();
            MoveWindow(Control->Handle(), b.left + FollowOffsetX, b.top + FollowOffsetY,
                       Control->Width(), Control->Height(), TRUE);
        }
        return TZKWin::DoMessage(msg, result);
    }
    switch (msg.message) {
    case WM_MOVE:
        if (IsAppMain && Applet) Applet->SetPosition(Control->Left(), Control->Top());
        PostToFollowers();
        break;
    case WM_SIZE:
        if (IsAppMain && Applet) Applet->SetWidth(Control->Width());
        if (!SizeNotify.empty()) PostToFollowers();
        break;
    case WM_ACTIVATE:
        if (LOWORD(msg.wParam) == WA_ACTIVE || LOWORD(msg.wParam) == WA_CLICKACTIVE)
            FireNull(onActivate);
        else if (LOWORD(msg.wParam) == WA_INACTIVE)
            FireNull(onDeactivate);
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

#include "ui/Application.h"

#include "ui/Form.h"

TApplication* Applet = nullptr;

namespace {
TControl::CreateArgs AppArgs() {
    TControl::CreateArgs a;
    // A popup of no height: it shows nothing but its task bar button.
    a.style = WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX;
    return a;
}
}  // namespace

TApplication::TApplication() : TControl(nullptr, AppArgs()) {
    if (!Applet) Applet = this;
}

TApplication::~TApplication() {
    if (Applet == this) Applet = nullptr;
}

void TApplication::SetIcon(HICON icon) {
    SendMessageA(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageA(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
}

bool TApplication::PreTranslate(MSG& msg) {
    if (msg.message != WM_KEYDOWN) return true;
    switch (msg.wParam) {
    case VK_RETURN: return !PressDefaultButton(TControl::Containing(msg.hwnd));
    case VK_TAB: return !NavigateWithTab(TControl::Containing(msg.hwnd));
    default: return true;
    }
}

bool TApplication::PressDefaultButton(TControl* focused) {
    // Enter presses the form's default button, wherever the focus is on it.
    TForm* f = focused ? focused->Form() : nullptr;
    if (!f || !f->DefaultButton() || !IsWindowEnabled(f->DefaultButton()->Handle())) return false;
    SendMessageA(f->DefaultButton()->Handle(), BM_CLICK, 0, 0);
    return true;
}

bool TApplication::NavigateWithTab(TControl* focused) {
    TForm* f = focused ? focused->Form() : nullptr;
    if (!f || !f->keyNavigation) return false;
    // The focused control's key handler sees the key first and may take it
    // by setting it to 0.
    if (focused->onKeyDown) {
        TKeyEvent e;
        e.key = VK_TAB;
        focused->onKeyDown(focused, e);
        if (e.key == 0) return true;
    }
    f->SelectNext(GetKeyState(VK_SHIFT) < 0);
    return true;
}

TPumpEnd TApplication::Pump(TMethod<bool()> running, int* quitCode) {
    MSG msg;
    while (running()) {
        const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == -1) return TPumpEnd::Failed;
        if (got == 0) {
            if (quitCode) *quitCode = static_cast<int>(msg.wParam);
            return TPumpEnd::Quit;
        }
        if (!PreTranslate(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return TPumpEnd::Stopped;
}

void TApplication::Run() { Pump(TMethod<bool()>::Of<&TApplication::Running>(this)); }

void TApplication::Terminate() {
    if (terminated_) return;
    terminated_ = true;
    PostQuitMessage(0);
}

bool TApplication::HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    switch (msg) {
    case WM_QUERYENDSESSION: return OnQueryEndSession(result);
    case WM_ACTIVATE: return OnActivate(LOWORD(wp)) || TControl::HandleMessage(msg, wp, lp, result);
    case WM_SYSCOMMAND: return OnSysCommand(wp) || TControl::HandleMessage(msg, wp, lp, result);
    default: return TControl::HandleMessage(msg, wp, lp, result);
    }
}

bool TApplication::OnQueryEndSession(LRESULT& result) {
    bool accept = true;
    if (onQueryEndSession) onQueryEndSession(accept);
    result = accept ? TRUE : FALSE;
    return true;
}

bool TApplication::OnActivate(WORD state) {
    // The main form takes the focus whenever the task bar button activates us.
    if (state == WA_INACTIVE || !mainForm || !mainForm->Visible()) return false;
    SetActiveWindow(mainForm->Handle());
    return true;
}

bool TApplication::OnSysCommand(WPARAM command) {
    // The low four bits of a system command are the system's own.
    constexpr WPARAM kCommandMask = 0xFFF0;
    if ((command & kCommandMask) != SC_CLOSE || !mainForm) return false;
    PostMessageA(mainForm->Handle(), WM_CLOSE, 0, 0);
    return true;
}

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
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN) {
        // Enter presses the form's default button, wherever the focus is on it.
        TControl* c = nullptr;
        for (HWND h = msg.hwnd; h && !c; h = GetParent(h)) c = TControl::FromHandle(h);
        TForm* f = c ? c->Form() : nullptr;
        if (f && f->DefaultButton() && IsWindowEnabled(f->DefaultButton()->Handle())) {
            SendMessageA(f->DefaultButton()->Handle(), BM_CLICK, 0, 0);
            return false;
        }
    }
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_TAB) {
        TControl* c = nullptr;
        for (HWND h = msg.hwnd; h && !c; h = GetParent(h)) c = TControl::FromHandle(h);
        TForm* f = c ? c->Form() : nullptr;
        if (f && f->keyNavigation) {
            // The focused control's key handler sees the key first and may
            // take it by setting it to 0.
            if (c->onKeyDown) {
                TKeyEvent e;
                e.key = VK_TAB;
                c->onKeyDown(c, e);
                if (e.key == 0) return false;
            }
            f->SelectNext(GetKeyState(VK_SHIFT) < 0);
            return false;
        }
    }
    return true;
}

void TApplication::Run() {
    MSG msg;
    while (!terminated_) {
        BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0 || got == -1) break;
        if (!PreTranslate(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

void TApplication::Terminate() {
    if (terminated_) return;
    terminated_ = true;
    PostQuitMessage(0);
}

bool TApplication::HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    switch (msg) {
    case WM_QUERYENDSESSION: {
        bool accept = true;
        if (onQueryEndSession) onQueryEndSession(accept);
        result = accept ? TRUE : FALSE;
        return true;
    }
    case WM_ACTIVATE:
        // The main form takes the focus whenever the task bar button activates us.
        if (LOWORD(wp) != WA_INACTIVE && mainForm && mainForm->Visible()) {
            SetActiveWindow(mainForm->Handle());
            return true;
        }
        break;
    case WM_SYSCOMMAND:
        if ((wp & 0xFFF0) == SC_CLOSE && mainForm) {
            PostMessageA(mainForm->Handle(), WM_CLOSE, 0, 0);
            return true;
        }
        break;
    }
    return TControl::HandleMessage(msg, wp, lp, result);
}

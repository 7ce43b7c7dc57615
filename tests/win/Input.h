// Real input for the Windows tests, synthesised in the test process with
// SendInput (tests/Xdotool.h has the X server's own, for the tests that need
// it), and the driver of the popup menus the thread shows.
#pragma once

#include <windows.h>

#include <cstring>
#include <vector>

#include "tests/win/Support.h"

// The pointer to a screen point, with button flags if given.
inline void MouseTo(POINT screen, DWORD buttons = 0) {
    const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = (screen.x * 65536 + cx - 1) / cx;
    in.mi.dy = (screen.y * 65536 + cy - 1) / cy;
    in.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | buttons;
    SendInput(1, &in, sizeof in);
}

inline bool CursorAt(POINT p) {
    POINT now;
    return GetCursorPos(&now) && now.x == p.x && now.y == p.y;
}

// The middle of a window's client area, on the screen.
inline POINT CentreOf(HWND w) {
    RECT r;
    GetClientRect(w, &r);
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(w, &p);
    return p;
}

// Moves the pointer to the screen point, waits (pumping) until it is there,
// then presses and releases the left button.
inline void RealClick(POINT p) {
    MouseTo(p);
    PumpUntil([&] { return CursorAt(p); }, 1000);
    MouseTo(p, MOUSEEVENTF_LEFTDOWN);
    MouseTo(p, MOUSEEVENTF_LEFTUP);
}

// The same in the middle of a window's client area.
inline void RealClick(HWND w) { RealClick(CentreOf(w)); }

// One edge of a key: down, or up.
inline void Key(WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &in, sizeof in);
}

// A whole key press: down and up in one go.
inline void Key(WORD vk) {
    INPUT in[2]{};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = vk;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof in[0]);
}

inline BOOL CALLBACK FindShownMenu(HWND h, LPARAM found) {
    char cls[16] = {};
    if (IsWindowVisible(h) && GetClassNameA(h, cls, sizeof cls) && std::strcmp(cls, "#32768") == 0) {
        *reinterpret_cast<HWND*>(found) = h;
        return FALSE;
    }
    return TRUE;
}

// The popup menu window this thread shows now, or null.
inline HWND ShownMenuWindow() {
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindShownMenu, reinterpret_cast<LPARAM>(&found));
    return found;
}

// Drives every menu the thread opens while it lives, from a thread timer
// that the menu's own modal loop dispatches: posts the keys into it (no
// keys: cancels it), or only watches it. A submenu opened inside a menu is
// part of that menu. A menu still open long after its keys is ended anyway
// and marked stuck, so nothing hangs.
class MenuDriver {
public:
    struct LeaveOpen {};  // only watch, and end only a menu that stays

    explicit MenuDriver(std::vector<WPARAM> keys = {}) : keys_(std::move(keys)) { Start(); }
    explicit MenuDriver(LeaveOpen) : play_(false) { Start(); }
    ~MenuDriver() {
        KillTimer(nullptr, timer_);
        active_ = nullptr;
    }
    MenuDriver(const MenuDriver&) = delete;
    MenuDriver& operator=(const MenuDriver&) = delete;

    int seen = 0;        // menus that opened
    bool stuck = false;  // one had to be ended by force
    RECT rect{};         // where the last one showed
    HMENU menu = nullptr;

private:
    void Start() {
        active_ = this;
        timer_ = SetTimer(nullptr, 0, 10, Tick);
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        MenuDriver* s = active_;
        if (!s) return;
        const HWND w = ShownMenuWindow();
        if (!w) {
            s->open_ = false;
            return;
        }
        if (!s->open_) {
            s->open_ = true;
            ++s->seen;
            GetWindowRect(w, &s->rect);
            s->menu = reinterpret_cast<HMENU>(SendMessageA(w, MN_GETHMENU, 0, 0));
            s->playedAt_ = GetTickCount();
            if (!s->play_) return;
            if (s->keys_.empty()) EndMenu();
            for (WPARAM k : s->keys_) PostMessageA(w, WM_KEYDOWN, k, 0);
        } else if (GetTickCount() - s->playedAt_ > 3000) {
            s->stuck = true;
            EndMenu();
        }
    }

    static inline MenuDriver* active_ = nullptr;
    std::vector<WPARAM> keys_;
    bool play_ = true;
    bool open_ = false;
    DWORD playedAt_ = 0;
    UINT_PTR timer_ = 0;
};

// What the Windows tests share: message pumping like the program's own loop
// (every wait bounded), counting window messages, a link target that goes
// away. Real input and the menu driver: tests/win/Input.h.
#pragma once

#include <windows.h>

#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "runtime/Share.h"
#include "schemas/zkMainForm_5CA0380.h"
#include "ui/Application.h"
#include "ui/Form.h"

// A failed comparison of places shows them as places, not as bytes.
inline void PrintTo(const TRect& r, std::ostream* os) {
    *os << r.left << "," << r.top << " " << r.Width() << "x" << r.Height();
}

// Live GDI and USER objects of the process. Windows counts them for us;
// Wine answers 0, so there every handle slot is probed (a handle whose upper
// word is 0 names its slot whatever the generation). The index of one fresh
// object says little under Wine: freed slots are handed out last in, first
// out, so it follows the last free, not the number alive.
inline int GdiObjects() {
    if (DWORD n = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS)) return static_cast<int>(n);
    int n = 0;
    for (uintptr_t i = 1; i < 0x10000; ++i) n += GetObjectType(reinterpret_cast<HGDIOBJ>(i)) != 0;
    return n;
}

inline int UserObjects() {
    if (DWORD n = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS)) return static_cast<int>(n);
    int n = 0;
    for (uintptr_t i = 2; i < 0x10000; i += 2) {
        DWORD pid = 0;
        const HWND w = reinterpret_cast<HWND>(i);
        if (IsWindow(w) && GetWindowThreadProcessId(w, &pid) && pid == GetCurrentProcessId()) ++n;
        if (IsMenu(reinterpret_cast<HMENU>(i))) ++n;
    }
    return n;
}

// An element's four placement properties in one call.
template <class Element>
void Place(Element& e, int32_t left, int32_t top, int32_t width, int32_t height) {
    e.Left = left;
    e.Top = top;
    e.Width = width;
    e.Height = height;
}

// Runs what is queued now, posted follow-ups included; the loop's own key
// handling (Tab, Enter) sees each message first.
inline void Drain() {
    MSG m;
    for (int i = 0; i < 1000 && PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE); ++i) {
        if (!TApplication::PreTranslate(m)) continue;
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

inline void PumpFor(DWORD ms) {
    const DWORD start = GetTickCount();
    do {
        Drain();
        Sleep(1);
    } while (GetTickCount() - start < ms);
}

// Pumps until done() holds; false after the timeout.
template <class F>
bool PumpUntil(F done, DWORD timeoutMs = 3000) {
    const DWORD start = GetTickCount();
    for (;;) {
        Drain();
        if (done()) return true;
        if (GetTickCount() - start > timeoutMs) return false;
        Sleep(1);
    }
}

// A plain test form, placed, shown and in front.
inline std::unique_ptr<TForm> ShownForm(const char* caption, int left, int top, int width,
                                        int height) {
    auto form = std::make_unique<TForm>(nullptr, caption);
    form->SetBounds(left, top, width, height);
    form->SetVisible(true);
    SetForegroundWindow(form->Handle());
    return form;
}

// An element with the bench's standard settings and then the case's own,
// initialised, with events on and what Init posted run.
template <class Element, class Configure>
std::unique_ptr<Element> BuildElement(TControl* parent, const Configure& configure) {
    auto e = std::make_unique<Element>(parent);
    StandardSettings(*e);
    configure(*e);
    e->Init();
    EnableEvents();
    Drain();
    return e;
}

inline BOOL CALLBACK AddToWindows(HWND h, LPARAM to) {
    reinterpret_cast<std::vector<HWND>*>(to)->push_back(h);
    return TRUE;
}

// Every window inside parent, at any depth, in the window tree's order.
inline std::vector<HWND> WindowsUnder(HWND parent) {
    std::vector<HWND> all;
    EnumChildWindows(parent, AddToWindows, reinterpret_cast<LPARAM>(&all));
    return all;
}

// The tool button most tests start from: standard settings, no splitter,
// 135 by 65 at 20,20 with a transparent bar, "Push" and 24-pixel images of
// which none is chosen; then the case's own.
inline std::unique_ptr<TZKToolBtn> BuildToolBtn(TControl* parent,
                                                const std::function<void(TZKToolBtn&)>& configure = {}) {
    return BuildElement<TZKToolBtn>(parent, [&](TZKToolBtn& b) {
        NoSplitterSettings(b);
        Place(b, 20, 20, 135, 65);
        b.TransparentBar = 1;
        b.Caption = "Push";
        b.IconSize = 24;
        b.ImageIndex = -1;
        b.CheckedImageIndex = -1;
        if (configure) configure(b);
    });
}

// Counts, per window, the messages that window calls send: one
// WM_WINDOWPOSCHANGING per placement, one WM_STYLECHANGING per style write,
// one WM_NCCALCSIZE per frame change.
class MessageCount {
public:
    MessageCount() {
        self_ = this;
        hook_ = SetWindowsHookExA(WH_CALLWNDPROC, &MessageCount::Hook, nullptr, GetCurrentThreadId());
    }
    ~MessageCount() {
        UnhookWindowsHookEx(hook_);
        self_ = nullptr;
    }
    int Of(HWND h, UINT msg) const {
        int n = 0;
        for (const Seen& s : seen_) n += s.hwnd == h && s.msg == msg;
        return n;
    }
    int Of(const std::vector<HWND>& hs, UINT msg) const {
        int n = 0;
        for (HWND h : hs) n += Of(h, msg);
        return n;
    }
    int All(HWND h) const {
        int n = 0;
        for (const Seen& s : seen_) n += s.hwnd == h;
        return n;
    }
    void Clear() { seen_.clear(); }

private:
    struct Seen {
        HWND hwnd;
        UINT msg;
    };
    static LRESULT CALLBACK Hook(int code, WPARAM wp, LPARAM lp) {
        if (code == HC_ACTION && self_) {
            const CWPSTRUCT* c = reinterpret_cast<const CWPSTRUCT*>(lp);
            self_->seen_.push_back({c->hwnd, c->message});
        }
        return CallNextHookEx(nullptr, code, wp, lp);
    }
    static inline MessageCount* self_ = nullptr;
    HHOOK hook_ = nullptr;
    std::vector<Seen> seen_;
};

// A link target that a test destroys before the element linked to it: what
// still reaches it after that is counted (the method reads no member).
struct GoneTarget {
    static inline bool gone = false;
    static inline int reachedAfterGone = 0;
    ~GoneTarget() { gone = true; }
    void Take(TData&, uint16_t) {
        if (gone) ++reachedAfterGone;
    }
};

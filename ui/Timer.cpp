#include "ui/Timer.h"

#include <algorithm>
#include <vector>

#include "ui/Handles.h"

namespace {

const char kTimerClass[] = "ZKTimerWindow";

// The running timers; a program runs a few.
std::vector<TTimer*>& Timers() {
    static std::vector<TTimer*> running;
    return running;
}

}  // namespace

void TTimer::Tick(uintptr_t id) {
    for (TTimer* t : Timers()) {
        if (t->id_ != id) continue;
        if (t->onTimer) t->onTimer(t);
        return;
    }
    // Stopped while the tick was queued.
}

namespace {

LRESULT CALLBACK TimerWindowProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg != WM_TIMER) return DefWindowProcA(h, msg, wp, lp);
    TTimer::Tick(static_cast<uintptr_t>(wp));
    return 0;
}

// The window the ticks go to: made with the first timer, so that a program
// that runs none never makes it, and kept for the process. Message-only:
// it is no top-level window of anyone's.
HWND TimerWindow() {
    static WindowHandle window;
    if (!window) {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = TimerWindowProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = kTimerClass;
        RegisterClassExA(&wc);
        window.Reset(CreateWindowExA(0, kTimerClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                     GetModuleHandleA(nullptr), nullptr));
    }
    return window.Get();
}

}  // namespace

TTimer::~TTimer() { Stop(); }

void TTimer::SetInterval(uint32_t ms) {
    if (ms == interval_) return;
    interval_ = ms;
    if (enabled_) {
        Stop();
        Start();
    }
}

void TTimer::SetEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    if (on)
        Start();
    else
        Stop();
}

int TTimer::Running() { return static_cast<int>(Timers().size()); }

void TTimer::Start() {
    if (id_ || interval_ == 0) return;
    static uintptr_t next = 0;
    const uintptr_t id = ++next;
    if (!SetTimer(TimerWindow(), id, interval_, nullptr)) return;
    id_ = id;
    Timers().push_back(this);
}

void TTimer::Stop() {
    if (!id_) return;
    KillTimer(TimerWindow(), id_);
    auto& running = Timers();
    running.erase(std::remove(running.begin(), running.end(), this), running.end());
    id_ = 0;
}

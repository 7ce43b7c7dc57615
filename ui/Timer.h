// A timer whose ticks arrive as window messages on the thread that made it:
// WM_TIMER to one hidden message-only window that all timers share.
#pragma once

#include <cstdint>

#include "base/Method.h"

class TTimer {
public:
    TTimer() = default;
    ~TTimer();
    TTimer(const TTimer&) = delete;
    TTimer& operator=(const TTimer&) = delete;

    uint32_t Interval() const { return interval_; }
    void SetInterval(uint32_t ms);  // restarts a running timer
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);

    TMethod<void(TTimer*)> onTimer;

    // Timers running now, for tests that look for leaks.
    static int Running();

    // The timers' window calls it with the identifier of a tick that came.
    static void Tick(uintptr_t id);

private:
    void Start();
    void Stop();

    uint32_t interval_ = 1000;
    bool enabled_ = false;
    uintptr_t id_ = 0;  // the platform timer's identifier while running
};

// Message pumping for tests: every wait is bounded.
#pragma once

#include <windows.h>

inline void PumpPending() {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

inline void PumpFor(DWORD ms) {
    const DWORD start = GetTickCount();
    do {
        PumpPending();
        Sleep(1);
    } while (GetTickCount() - start < ms);
}

// Pumps until done() holds; false after the timeout.
template <class F>
bool PumpUntil(F done, DWORD timeoutMs = 3000) {
    const DWORD start = GetTickCount();
    for (;;) {
        PumpPending();
        if (done()) return true;
        if (GetTickCount() - start > timeoutMs) return false;
        Sleep(1);
    }
}

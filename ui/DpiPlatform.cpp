/*
 * Asks Windows for DPIs and DPI-dependent metrics, preferring the newer user32 calls and falling
 * back to older ones when a lookup gives null. Function-local statics keep the results, so each
 * lookup happens once.
 */
#include "ui/Dpi.h"

namespace {

// The calls of Windows 10 (1607) and later, found at run time so that the
// program still starts on Windows 7.
template <class F>
F User32Call(const char* name) {
    return ProcAddress<F>(GetModuleHandleA("user32.dll"), name);
}

using DpiForWindowFn = UINT(WINAPI*)(HWND);
using DpiForSystemFn = UINT(WINAPI*)();
using MetricForDpiFn = int(WINAPI*)(int, UINT);

}  // namespace

int SystemDpi() {
    static const int dpi = [] {
        if (auto f = User32Call<DpiForSystemFn>("GetDpiForSystem")) return SaneDpi(static_cast<int>(f()));
        HDC dc = GetDC(nullptr);
        const int d = dc ? GetDeviceCaps(dc, LOGPIXELSY) : kBaseDpi;
        if (dc) ReleaseDC(nullptr, dc);
        return SaneDpi(d);
    }();
    return dpi;
}

int WindowDpi(HWND h) {
    static const auto f = User32Call<DpiForWindowFn>("GetDpiForWindow");
    if (f && h) {
        const UINT d = f(h);
        // GetDpiForWindow gives 0 for an invalid window, which then gets the system's DPI instead
        // of SaneDpi's 96.
        if (d) return SaneDpi(static_cast<int>(d));
    }
    return SystemDpi();
}

int SystemMetricForDpi(int index, int dpi) {
    static const auto f = User32Call<MetricForDpiFn>("GetSystemMetricsForDpi");
    // GetSystemMetrics takes no DPI, so on this path dpi has no effect.
    return f ? f(index, static_cast<UINT>(SaneDpi(dpi))) : GetSystemMetrics(index);
}

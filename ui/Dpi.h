// Display scaling: the tables are written in pixels of a 96-DPI screen; a
// window shows them in device pixels of its own DPI. The arithmetic is plain
// and tested natively; the platform's answers come from ui/DpiPlatform.cpp.
#pragma once

#include <cstdint>

constexpr int kBaseDpi = 96;
constexpr int kMinDpi = 48, kMaxDpi = 480;  // 50% to 500%

// dpi itself when it is one a screen can have, else 96: 0, a failed call's
// answer or garbage count as the base.
constexpr int SaneDpi(int dpi) { return dpi >= kMinDpi && dpi <= kMaxDpi ? dpi : kBaseDpi; }

// v 96-DPI pixels in pixels of dpi, rounded as MulDiv(v, dpi, 96) rounds
// (halves away from zero), held inside int32's range. At 96 it is v.
int32_t ScaleToDpi(int32_t v, int dpi);
// v pixels of `from` in pixels of `to`: what a DPI change does to a place.
int32_t ScaleBetween(int32_t v, int from, int to);

// A size fitted to content at dpi: the content's size at 96 DPI scaled, or
// what it needs at dpi (`natural`) where that is more. At 96 it is natural.
int32_t FitAtDpi(int32_t natural, int32_t base, int dpi);

#ifdef _WIN32
#include "ui/Win32.h"
// The system's DPI, asked once: what windows start with.
int SystemDpi();
// The DPI a window is shown at: its monitor's on a per-monitor aware
// program, else the system's.
int WindowDpi(HWND h);
// The system metric `index` at dpi.
int SystemMetricForDpi(int index, int dpi);
#endif

// The one place that pulls in the platform headers for ui/.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <commctrl.h>
#include <windowsx.h>

// A function found in a library at run time, as its own pointer type: the
// loader then maps the library only when it is first needed, and a call
// newer than the oldest Windows we run on stays optional. Null when the
// library or the function is not there.
template <class F>
F ProcAddress(HMODULE module, const char* name) {
    return module ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

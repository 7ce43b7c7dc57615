// The one piece of the data-value runtime that asks the platform.
#ifdef _WIN32
#include <windows.h>

int PlatformScreenResolution() {
    HDC dc = GetDC(nullptr);
    int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
    if (dc) ReleaseDC(nullptr, dc);
    return dpi;
}
#else
int PlatformScreenResolution() { return 96; }
#endif

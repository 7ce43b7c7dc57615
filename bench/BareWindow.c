/* The yardstick for start-up: one plain top-level window and a message loop,
   linked like ToolBtn.exe, nothing else. Built with WITH_PLATFORM_DLLS it
   also loads what ToolBtn.exe cannot do without, the common controls 6 (by
   its manifest) and the shell's icons, so that the difference to the
   program is the program's own. */
#include <windows.h>
#ifdef WITH_PLATFORM_DLLS
#include <commctrl.h>
#include <shellapi.h>
#endif

static LRESULT CALLBACK BareProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE prev, LPSTR cmd, int show) {
    WNDCLASSEXA wc = {0};
    MSG msg;
    HWND hwnd;
    (void)prev;
    (void)cmd;
#ifdef WITH_PLATFORM_DLLS
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
    wc.hIcon = ExtractIconA(instance, "shell32.dll", 143);
#endif
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = BareProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(NULL, (LPCSTR)IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    wc.lpszClassName = "BareWindow";
    RegisterClassExA(&wc);
    hwnd = CreateWindowExA(0, "BareWindow", "Bare window", WS_OVERLAPPEDWINDOW, 20, 105, 838, 273,
                           NULL, NULL, instance, NULL);
    ShowWindow(hwnd, show);
    UpdateWindow(hwnd);
    while (GetMessageA(&msg, NULL, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
#ifdef WITH_PLATFORM_DLLS
    if (wc.hIcon) DestroyIcon(wc.hIcon);
#endif
    return 0;
}

// probe: prints the windows of a running ToolBtn.exe, one line per window,
// for tests and scripts that look at the program from outside.
//
//   probe [--exe NAME] [--wait MS] [--close]
//
// Each line: depth, handle, class, text (UTF-8, quoted, \" and \\ escaped),
// window rectangle in screen coordinates, style, extended style, enabled and
// visible and whether it has a big icon. A toolbar is followed by one line per button: "button", its index,
// command, state, style, text and rectangle (client coordinates). With --wait, waits up to MS milliseconds for a visible top-level
// window of the program first; with --close, asks every top-level window of
// the program to close after printing. Exit code 0 when a visible window was
// found, else 1.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ProbeText.h"  // beside this file

int main(int argc, char** argv) {
    const char* exe = "ToolBtn.exe";
    DWORD waitMs = 0;
    bool close = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--exe") && i + 1 < argc) exe = argv[++i];
        else if (!std::strcmp(argv[i], "--wait") && i + 1 < argc) waitMs = std::strtoul(argv[++i], nullptr, 10);
        else if (!std::strcmp(argv[i], "--close")) close = true;
        else {
            std::fprintf(stderr, "usage: probe [--exe NAME] [--wait MS] [--close]\n");
            return 2;
        }
    }
    const DWORD start = GetTickCount();
    std::vector<HWND> wins;
    for (;;) {
        wins = probe::TopWindows(probe::FindProcesses(exe));
        if (probe::AnyVisible(wins) || GetTickCount() - start >= waitMs) break;
        Sleep(50);
    }
    std::fputs(probe::Lines(wins).c_str(), stdout);
    std::fflush(stdout);
    if (close)
        for (HWND h : wins) PostMessageW(h, WM_CLOSE, 0, 0);
    return probe::AnyVisible(wins) ? 0 : 1;
}

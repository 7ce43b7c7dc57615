// Starts ToolBtn.exe, or another program of the test's own folder, and
// watches its windows.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "tests/Xdotool.h"

extern const wchar_t kFormCaption[];

// Polls f until it holds, for at most ms; its last answer.
template <class F>
bool Eventually(F f, DWORD ms = 5000) {
    for (DWORD start = GetTickCount(); GetTickCount() - start < ms; Sleep(5))
        if (f()) return true;
    return f();
}

struct TopWindow {
    HWND hwnd;
    std::wstring title;
    bool visible;
};

class Launched {
public:
    explicit Launched(const std::string& arguments, const char* exe = "ToolBtn.exe");
    ~Launched();  // ends the program if the test did not
    Launched(const Launched&) = delete;
    Launched& operator=(const Launched&) = delete;

    bool Started() const { return pi_.hProcess != nullptr; }
    DWORD Pid() const { return pi_.dwProcessId; }
    std::vector<TopWindow> Windows() const;
    // Polls until a visible top-level window of the program appears.
    HWND WaitForWindow(DWORD timeoutMs, const wchar_t* title = nullptr) const;
    // Polls until the main form shows: the application window titled the
    // same shows a moment earlier, so the form is told by its class.
    HWND WaitForForm(DWORD timeoutMs) const;
    // True when the program ended in time; code gets its exit code.
    bool WaitExit(DWORD timeoutMs, DWORD* code = nullptr) const;

private:
    PROCESS_INFORMATION pi_{};
};

std::string ExeDir();
std::wstring ChildText(HWND parent, const wchar_t* className);


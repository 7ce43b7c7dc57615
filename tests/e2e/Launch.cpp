#include "tests/e2e/Launch.h"

#include <cstdio>

const wchar_t kFormCaption[] = L"ToolBtn v1.0 test";

std::string ExeDir() {
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string s(path, n);
    // Keeps the trailing separator, so callers append a bare file name. With no separator, npos +
    // 1 wraps to 0 and the result is empty.
    return s.substr(0, s.find_last_of("\\/") + 1);
}

Launched::Launched(const std::string& arguments, const char* name) {
    std::string exe = ExeDir() + name;
    std::string line = "\"" + exe + "\"" + (arguments.empty() ? "" : " " + arguments);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    if (!CreateProcessA(exe.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi_))
        pi_ = PROCESS_INFORMATION{};
}

Launched::~Launched() {
    if (!pi_.hProcess) return;
    if (WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT) {
        // Asks politely first, hidden windows included; termination follows only after 3 seconds
        // without an exit.
        for (const TopWindow& w : Windows()) PostMessageW(w.hwnd, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(pi_.hProcess, 3000) == WAIT_TIMEOUT) {
            TerminateProcess(pi_.hProcess, 1);
            WaitForSingleObject(pi_.hProcess, 3000);
        }
    }
    CloseHandle(pi_.hThread);
    CloseHandle(pi_.hProcess);
}

namespace {
struct TopCtx {
    DWORD pid;
    std::vector<TopWindow> out;
};

BOOL CALLBACK CollectTop(HWND h, LPARAM p) {
    TopCtx* c = reinterpret_cast<TopCtx*>(p);
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    if (pid == c->pid) {
        wchar_t title[256] = {};
        GetWindowTextW(h, title, 256);
        c->out.push_back({h, title, IsWindowVisible(h) != FALSE});
    }
    return TRUE;
}

struct ChildCtx {
    const wchar_t* cls;
    std::wstring text;
};

BOOL CALLBACK FindChildText(HWND h, LPARAM p) {
    ChildCtx* c = reinterpret_cast<ChildCtx*>(p);
    wchar_t cls[64] = {};
    GetClassNameW(h, cls, 64);
    wchar_t text[256] = {};
    GetWindowTextW(h, text, 256);
    // Children without text are passed over, so an icon's static does not hide the message's.
    if (lstrcmpiW(cls, c->cls) == 0 && text[0]) {
        c->text = text;
        return FALSE;
    }
    return TRUE;
}
}  // namespace

std::vector<TopWindow> Launched::Windows() const {
    TopCtx ctx{pi_.dwProcessId, {}};
    EnumWindows(CollectTop, reinterpret_cast<LPARAM>(&ctx));
    return ctx.out;
}

HWND Launched::WaitForWindow(DWORD timeoutMs, const wchar_t* title) const {
    // The unsigned difference from this start stays right when the tick count wraps.
    const DWORD start = GetTickCount();
    do {
        for (const TopWindow& w : Windows())
            if (w.visible && (!title || w.title == title)) return w.hwnd;
        // Also the 20 ms pause between polls.
        if (WaitForSingleObject(pi_.hProcess, 20) == WAIT_OBJECT_0) return nullptr;
    } while (GetTickCount() - start < timeoutMs);
    return nullptr;
}

HWND Launched::WaitForForm(DWORD timeoutMs) const {
    const DWORD start = GetTickCount();
    do {
        for (const TopWindow& w : Windows()) {
            wchar_t cls[64] = {};
            GetClassNameW(w.hwnd, cls, 64);
            if (w.visible && w.title == kFormCaption && !lstrcmpW(cls, L"ZKForm")) return w.hwnd;
        }
        if (WaitForSingleObject(pi_.hProcess, 20) == WAIT_OBJECT_0) return nullptr;
    } while (GetTickCount() - start < timeoutMs);
    return nullptr;
}

bool Launched::WaitExit(DWORD timeoutMs, DWORD* code) const {
    if (WaitForSingleObject(pi_.hProcess, timeoutMs) != WAIT_OBJECT_0) return false;
    if (code) GetExitCodeProcess(pi_.hProcess, code);
    return true;
}

std::wstring ChildText(HWND parent, const wchar_t* className) {
    ChildCtx ctx{className, {}};
    EnumChildWindows(parent, FindChildText, reinterpret_cast<LPARAM>(&ctx));
    return ctx.text;
}


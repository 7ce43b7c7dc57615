#include "tests/e2e/Launch.h"

#include <cstdio>

std::string ExeDir() {
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string s(path, n);
    return s.substr(0, s.find_last_of("\\/") + 1);
}

Launched::Launched(const std::string& arguments) {
    std::string exe = ExeDir() + "ToolBtn.exe";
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
    const DWORD start = GetTickCount();
    do {
        for (const TopWindow& w : Windows())
            if (w.visible && (!title || w.title == title)) return w.hwnd;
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

bool Xdotool(const std::string& arguments) {
    // Wine gives no waitable handle for a Unix process, so the command leaves
    // its exit code in a file that we wait for.
    static int serial = 0;
    const std::string name = "toolbtn-xdo-" + std::to_string(GetCurrentProcessId()) + "-" +
                             std::to_string(++serial);
    const std::string unixPath = "/tmp/" + name, winPath = "Z:\\tmp\\" + name;
    DeleteFileA(winPath.c_str());
    std::string line = "Z:\\bin\\sh -c \"xdotool " + arguments + "; echo $? > " + unixPath + "\"";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return false;
    if (pi.hThread) CloseHandle(pi.hThread);
    if (pi.hProcess) CloseHandle(pi.hProcess);
    for (int i = 0; i < 500; ++i) {
        HANDLE f = CreateFileA(winPath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, 0, nullptr);
        if (f != INVALID_HANDLE_VALUE) {
            char buf[16] = {};
            DWORD got = 0;
            ReadFile(f, buf, sizeof buf - 1, &got, nullptr);
            CloseHandle(f);
            if (got == 0) {  // written but not yet flushed
                Sleep(10);
                continue;
            }
            DeleteFileA(winPath.c_str());
            if (buf[0] != '0') fprintf(stderr, "xdotool %s: exit %s\n", arguments.c_str(), buf);
            return buf[0] == '0';
        }
        Sleep(20);
    }
    fprintf(stderr, "xdotool %s: no answer\n", arguments.c_str());
    return false;
}

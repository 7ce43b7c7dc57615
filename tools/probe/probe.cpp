// probe: prints the windows of a running ToolBtn.exe, one line per window,
// for tests and scripts that look at the program from outside.
//
//   probe [--exe NAME] [--wait MS] [--close]
//
// Each line: depth, handle, class, text (UTF-8, quoted, \" and \\ escaped),
// window rectangle in screen coordinates, style, extended style, enabled and
// visible. With --wait, waits up to MS milliseconds for a visible top-level
// window of the program first; with --close, asks every top-level window of
// the program to close after printing. Exit code 0 when a visible window was
// found, else 1.
#include <windows.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<DWORD> FindProcesses(const char* exe) {
    std::vector<DWORD> pids;
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snap == INVALID_HANDLE_VALUE) return pids;
    PROCESSENTRY32 pe{};
    pe.dwSize = sizeof pe;
    for (BOOL ok = Process32First(snap, &pe); ok; ok = Process32Next(snap, &pe))
        if (lstrcmpiA(pe.szExeFile, exe) == 0) pids.push_back(pe.th32ProcessID);
    CloseHandle(snap);
    return pids;
}

struct TopCtx {
    const std::vector<DWORD>* pids;
    std::vector<HWND> out;
};

BOOL CALLBACK CollectTop(HWND h, LPARAM p) {
    TopCtx* c = reinterpret_cast<TopCtx*>(p);
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    for (DWORD want : *c->pids)
        if (pid == want) c->out.push_back(h);
    return TRUE;
}

std::vector<HWND> TopWindows(const std::vector<DWORD>& pids) {
    TopCtx ctx{&pids, {}};
    EnumWindows(CollectTop, reinterpret_cast<LPARAM>(&ctx));
    return ctx.out;
}

std::string Quoted(const wchar_t* w) {
    char buf[2048];
    int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, buf, sizeof buf, nullptr, nullptr);
    std::string out = "\"";
    for (int i = 0; i + 1 < n; ++i) {
        char c = buf[i];
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\r') out += "\\r";
        else if (c == '\n') out += "\\n";
        else out += c;
    }
    return out + "\"";
}

void PrintWindow(HWND h, int depth) {
    wchar_t cls[128] = {}, text[512] = {};
    GetClassNameW(h, cls, 128);
    // WM_GETTEXT with a timeout: a hung program must not hang the probe.
    DWORD_PTR got = 0;
    SendMessageTimeoutW(h, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 1000,
                        &got);
    RECT r{};
    GetWindowRect(h, &r);
    std::printf("%d hwnd=%p class=%s text=%s rect=%ld,%ld,%ld,%ld style=0x%08lx ex=0x%08lx "
                "enabled=%d visible=%d\n",
                depth, static_cast<void*>(h), Quoted(cls).c_str(), Quoted(text).c_str(), r.left,
                r.top, r.right, r.bottom, static_cast<unsigned long>(GetWindowLongW(h, GWL_STYLE)),
                static_cast<unsigned long>(GetWindowLongW(h, GWL_EXSTYLE)),
                IsWindowEnabled(h) ? 1 : 0, IsWindowVisible(h) ? 1 : 0);
}

void PrintTree(HWND h, int depth) {
    PrintWindow(h, depth);
    for (HWND c = GetWindow(h, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) PrintTree(c, depth + 1);
}

bool AnyVisible(const std::vector<HWND>& wins) {
    for (HWND h : wins)
        if (IsWindowVisible(h)) return true;
    return false;
}

}  // namespace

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
        wins = TopWindows(FindProcesses(exe));
        if (AnyVisible(wins) || GetTickCount() - start >= waitMs) break;
        Sleep(50);
    }
    for (HWND h : wins) PrintTree(h, 0);
    std::fflush(stdout);
    if (close)
        for (HWND h : wins) PostMessageW(h, WM_CLOSE, 0, 0);
    return AnyVisible(wins) ? 0 : 1;
}

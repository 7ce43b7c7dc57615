// storm_ping: watches a running ToolBtn.exe while tests/storm/run.sh throws
// random input at it.
//
//   storm_ping DIR
//
// Waits up to 30 s for the program's form, then until the file DIR\stop
// appears: every 50 ms asks the form for an answer (a WM_NULL sent with a
// time limit) and times it, and writes the form's client area on the
// screen to DIR\client ("left top right bottom") for the input script. A
// form pushed far off the screen by the storm is put back in the middle
// and counted, so that the input keeps landing on it. At the end writes
// DIR\ping: the answers, the worst answer time, the answers that took
// longer than a second, whether the process still lives, and its memory at
// the start and at the end. Exit code 0 when it found the form.
#include <windows.h>
#include <psapi.h>
#include <tlhelp32.h>

#include <cstdio>
#include <string>

namespace {

const DWORD kLimitMs = 5000;  // an answer later than this counts as none

DWORD FindProcess(const char* exe) {
    DWORD pid = 0;
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snap == INVALID_HANDLE_VALUE) return 0;
    PROCESSENTRY32 pe{};
    pe.dwSize = sizeof pe;
    for (BOOL ok = Process32First(snap, &pe); ok; ok = Process32Next(snap, &pe))
        if (lstrcmpiA(pe.szExeFile, exe) == 0) pid = pe.th32ProcessID;
    CloseHandle(snap);
    return pid;
}

struct Find {
    DWORD pid;
    HWND form;
};

BOOL CALLBACK FindForm(HWND h, LPARAM p) {
    Find* f = reinterpret_cast<Find*>(p);
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    char cls[32] = {};
    GetClassNameA(h, cls, sizeof cls);
    if (pid == f->pid && IsWindowVisible(h) && lstrcmpA(cls, "ZKForm") == 0) {
        f->form = h;
        return FALSE;
    }
    return TRUE;
}

struct Memory {
    unsigned long privateBytes = 0, workingSet = 0;
};

Memory MemoryOf(HANDLE process) {
    PROCESS_MEMORY_COUNTERS pmc{};
    pmc.cb = sizeof pmc;
    if (!GetProcessMemoryInfo(process, &pmc, sizeof pmc)) return {};
    return {static_cast<unsigned long>(pmc.PagefileUsage), static_cast<unsigned long>(pmc.WorkingSetSize)};
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Written whole and then renamed, so that a reader never sees half a line.
void WriteFile(const std::string& path, const std::string& text) {
    const std::string tmp = path + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return;
    std::fputs(text.c_str(), f);
    std::fclose(f);
    MoveFileExA(tmp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
}

double Ms(LARGE_INTEGER from, LARGE_INTEGER to, LARGE_INTEGER freq) {
    return double(to.QuadPart - from.QuadPart) * 1000.0 / double(freq.QuadPart);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: storm_ping DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    Find find{0, nullptr};
    for (DWORD start = GetTickCount(); !find.form && GetTickCount() - start < 30000; Sleep(100)) {
        find.pid = FindProcess("ToolBtn.exe");
        if (find.pid) EnumWindows(FindForm, reinterpret_cast<LPARAM>(&find));
    }
    if (!find.form) {
        WriteFile(dir + "\\ping", "found=0\n");
        return 1;
    }
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ | SYNCHRONIZE, FALSE, find.pid);
    const Memory before = MemoryOf(process);
    const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);

    LARGE_INTEGER freq;
    QueryPerformanceFrequency(&freq);
    long pings = 0, late = 0, none = 0, recentred = 0;
    double worst = 0;
    bool alive = true;
    while (!Exists(dir + "\\stop")) {
        if (WaitForSingleObject(process, 0) == WAIT_OBJECT_0 || !IsWindow(find.form)) {
            alive = false;
            break;
        }
        LARGE_INTEGER t0, t1;
        QueryPerformanceCounter(&t0);
        DWORD_PTR result = 0;
        const LRESULT answered =
            SendMessageTimeoutA(find.form, WM_NULL, 0, 0, SMTO_NORMAL, kLimitMs, &result);
        QueryPerformanceCounter(&t1);
        const double ms = Ms(t0, t1, freq);
        ++pings;
        if (!answered) ++none;
        if (ms > 1000) ++late;
        if (ms > worst) worst = ms;

        RECT w{}, c{};
        GetWindowRect(find.form, &w);
        if (w.left < -100 || w.top < 0 || w.right > cx + 100 || w.bottom > cy + 100) {
            SetWindowPos(find.form, nullptr, (cx - (w.right - w.left)) / 2, (cy - (w.bottom - w.top)) / 2,
                         0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            ++recentred;
        }
        GetClientRect(find.form, &c);
        MapWindowPoints(find.form, nullptr, reinterpret_cast<POINT*>(&c), 2);
        char line[64];
        std::snprintf(line, sizeof line, "%ld %ld %ld %ld\n", c.left, c.top, c.right, c.bottom);
        WriteFile(dir + "\\client", line);
        Sleep(50);
    }
    if (WaitForSingleObject(process, 0) == WAIT_OBJECT_0) alive = false;
    const Memory after = MemoryOf(process);
    char report[512];
    std::snprintf(report, sizeof report,
                  "found=1\npings=%ld\nworst_ms=%.1f\nlate=%ld\nunanswered=%ld\nrecentred=%ld\nalive=%d\n"
                  "private_before=%lu\nprivate_after=%lu\nworking_set_before=%lu\nworking_set_after=%lu\n",
                  pings, worst, late, none, recentred, alive ? 1 : 0, before.privateBytes,
                  after.privateBytes, before.workingSet, after.workingSet);
    WriteFile(dir + "\\ping", report);
    CloseHandle(process);
    return 0;
}

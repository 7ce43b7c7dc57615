// Start-up of whole programs, side by side: each is started in turn, many
// times, and timed from CreateProcess until its main window is visible and
// the process waits for input. Prints, as a table, medians, their ratio and
// each program's memory once it waits: peak working set and private bytes,
// then the ratios of each program to each one before it in the list.
//   startup_bench.exe [--runs N] [--mark] PROGRAM...
// --mark creates a named event "startup-done-<thread id>" at each finish, so
// that a logging Wine server shows where a run's start-up ends.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/Clock.h"

namespace {

struct Run {
    double ms = 0;
    size_t peakKiB = 0;
    size_t privateKiB = 0;
    bool ok = false;
};

// Committed private memory: heaps, stacks and copied-on-write pages, the
// program's own memory. Counted region by region, since Wine does not fill
// in the counter that says it.
size_t PrivateKiB(HANDLE process) {
    size_t bytes = 0;
    MEMORY_BASIC_INFORMATION m;
    for (char* p = nullptr; VirtualQueryEx(process, p, &m, sizeof m) == sizeof m;) {
        if (m.State == MEM_COMMIT && m.Type == MEM_PRIVATE) bytes += m.RegionSize;
        char* next = static_cast<char*>(m.BaseAddress) + m.RegionSize;
        if (next <= p) break;
        p = next;
    }
    return bytes / 1024;
}

struct FindCtx {
    DWORD pid;
    bool shown;
};

BOOL CALLBACK FindShown(HWND h, LPARAM p) {
    FindCtx* c = reinterpret_cast<FindCtx*>(p);
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    RECT r;
    // The application window of a program can be visible but empty.
    if (pid == c->pid && IsWindowVisible(h) && GetWindowRect(h, &r) && r.right > r.left &&
        r.bottom > r.top) {
        c->shown = true;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK CloseAll(HWND h, LPARAM pid) {
    DWORD owner = 0;
    GetWindowThreadProcessId(h, &owner);
    if (owner == static_cast<DWORD>(pid)) PostMessageA(h, WM_CLOSE, 0, 0);
    return TRUE;
}

Run StartOnce(const std::string& exe, bool mark) {
    Run run;
    std::string line = "\"" + exe + "\"";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    const double t0 = NowMs();
    if (!CreateProcessA(exe.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return run;
    const DWORD idle = WaitForInputIdle(pi.hProcess, 20000);
    FindCtx ctx{pi.dwProcessId, false};
    for (int i = 0; i < 20000 && !ctx.shown; ++i) {
        EnumWindows(FindShown, reinterpret_cast<LPARAM>(&ctx));
        if (!ctx.shown) Sleep(1);
    }
    run.ms = NowMs() - t0;
    run.ok = idle == 0 && ctx.shown;
    if (mark) {
        char name[64];
        std::snprintf(name, sizeof name, "startup-done-%04lx", pi.dwThreadId);
        if (HANDLE e = CreateEventA(nullptr, TRUE, FALSE, name)) CloseHandle(e);
    }
    PROCESS_MEMORY_COUNTERS pmc{};
    pmc.cb = sizeof pmc;
    if (GetProcessMemoryInfo(pi.hProcess, &pmc, sizeof pmc)) run.peakKiB = pmc.PeakWorkingSetSize / 1024;
    run.privateKiB = PrivateKiB(pi.hProcess);

    EnumWindows(CloseAll, static_cast<LPARAM>(pi.dwProcessId));
    if (WaitForSingleObject(pi.hProcess, 10000) == WAIT_TIMEOUT) {
        TerminateProcess(pi.hProcess, 1);
        WaitForSingleObject(pi.hProcess, 5000);
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return run;
}

std::string BaseName(const std::string& path) {
    const size_t p = path.find_last_of("\\/");
    return p == std::string::npos ? path : path.substr(p + 1);
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 15;
    bool mark = false;
    std::vector<std::string> programs;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--mark"))
            mark = true;
        else
            programs.push_back(argv[i]);
    }
    if (programs.empty()) {
        std::fprintf(stderr, "usage: startup_bench [--runs N] [--mark] PROGRAM...\n");
        return 2;
    }
    // One warm-up start each: the first start of a program also loads what
    // Wine caches for all later ones.
    for (const std::string& p : programs) StartOnce(p, false);

    std::vector<std::vector<double>> times(programs.size());
    // Each round's time of each program, 0 for a failed start: a round's
    // programs ran side by side, under the same load.
    std::vector<std::vector<double>> byRound(programs.size(), std::vector<double>(size_t(runs), 0.0));
    std::vector<size_t> peak(programs.size(), 0), priv(programs.size(), 0);
    int failed = 0;
    for (int r = 0; r < runs; ++r) {
        // Alternate the order, so that neither program always follows the other.
        for (size_t k = 0; k < programs.size(); ++k) {
            const size_t i = (r % 2) ? programs.size() - 1 - k : k;
            const Run run = StartOnce(programs[i], mark);
            if (!run.ok) {
                ++failed;
                continue;
            }
            times[i].push_back(run.ms);
            byRound[i][size_t(r)] = run.ms;
            peak[i] = std::max(peak[i], run.peakKiB);
            priv[i] = std::max(priv[i], run.privateKiB);
        }
    }

    std::printf("| program | runs | median ms | min ms | max ms | peak working set KiB | private KiB |\n");
    std::printf("| --- | ---: | ---: | ---: | ---: | ---: | ---: |\n");
    std::vector<double> medians;
    for (size_t i = 0; i < programs.size(); ++i) {
        const std::vector<double>& t = times[i];
        const double med = Median(t);
        medians.push_back(med);
        std::printf("| %s | %zu | %.1f | %.1f | %.1f | %zu | %zu |\n", BaseName(programs[i]).c_str(),
                    t.size(), med, t.empty() ? 0.0 : *std::min_element(t.begin(), t.end()),
                    t.empty() ? 0.0 : *std::max_element(t.begin(), t.end()), peak[i], priv[i]);
    }
    // Each later program against each earlier one: with the bare window, the
    // yardstick and the program in that order, every pair that matters. The
    // goals are the program's against the yardstick, the same windows made by
    // hand: as fast, and as small, as they allow.
    // "Paired" is the median of the rounds' own ratios, which a machine whose
    // speed drifts during the run moves less than the ratio of the medians.
    std::printf("\n| program | against | start-up | paired | peak working set | private bytes |\n");
    std::printf("| --- | --- | ---: | ---: | ---: | ---: |\n");
    auto paired = [&](size_t j, size_t i) {
        std::vector<double> r;
        for (size_t k = 0; k < size_t(runs); ++k)
            if (byRound[j][k] > 0 && byRound[i][k] > 0) r.push_back(byRound[j][k] / byRound[i][k]);
        return Median(r);
    };
    auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    auto goal = [](bool applies, double r, const char* limit) {
        static char text[48];
        if (!applies) return "";
        std::snprintf(text, sizeof text, " (goal <= %s: %s)", limit, r <= std::atof(limit) ? "met" : "not met");
        return static_cast<const char*>(text);
    };
    for (size_t j = programs.size(); j-- > 1;) {
        for (size_t i = j; i-- > 0;) {
            const bool yardstick = BaseName(programs[j]) == "ToolBtn.exe" && BaseName(programs[i]) == "ByHand.exe";
            const double st = ratio(medians[j], medians[i]);
            const double ws = ratio(double(peak[j]), double(peak[i]));
            const double pr = ratio(double(priv[j]), double(priv[i]));
            std::printf("| %s | %s | %.2f x", BaseName(programs[j]).c_str(), BaseName(programs[i]).c_str(), st);
            std::printf("%s | %.2f x | %.2f x", goal(yardstick, st, "1.05"), paired(j, i), ws);
            std::printf("%s | %.2f x |\n", goal(yardstick, ws, "1.02"), pr);
        }
    }
    if (failed) std::printf("%d starts did not show a window and go idle in time\n", failed);
    return failed ? 1 : 0;
}

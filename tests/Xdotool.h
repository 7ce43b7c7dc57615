// Real input through the X server, for the Windows tests under Wine with a
// virtual desktop: xdotool's pointer moves, buttons and keys reach Wine as a
// user's would. (Input synthesised inside Wine makes it warp the X pointer,
// and the X events of those warps come back as moves, and with the X
// buttons' state, later and out of order.)
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>

// Where the answer files go: the Wine prefix's own temporary folder, as a
// Windows path for us and a Unix path for the shell. Process ids repeat
// from one Wine server to the next, so a name in the shared /tmp made of the
// process id can be another test run's: that run then takes our answer for
// its own and goes on before its input is made, and we wait in vain.
struct XdoFolder {
    std::string winDir, unixDir;
    XdoFolder() {
        wchar_t temp[MAX_PATH];
        const DWORD n = GetTempPathW(MAX_PATH, temp);
        using ToUnix = char*(CDECL*)(const wchar_t*);
        const auto toUnix = reinterpret_cast<ToUnix>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
        char* u = n && n < MAX_PATH && toUnix ? toUnix(temp) : nullptr;
        if (!u) return;
        unixDir = u;
        HeapFree(GetProcessHeap(), 0, u);
        if (!unixDir.empty() && unixDir.back() != '/') unixDir += '/';
        char w[MAX_PATH];
        if (GetTempPathA(MAX_PATH, w)) winDir = w;
    }
};

// Runs xdotool with the given arguments and waits for it. Wine starts Unix
// programs given by their Z: path but gives no waitable handle for them, so
// the command leaves its exit code in a file that we wait for.
//
// For such a program Wine answers success with no process handle and leaves
// the rest of PROCESS_INFORMATION as stack garbage: closing that "thread
// handle" closed whatever handle it happened to name, often our stdout, and
// the test run went silent. The child gets no stdin or stdout of ours either
// (Wine gives it /dev/null for both), so what xdotool prints stays out of
// the test's output; its errors still reach our stderr.
inline bool Xdotool(const std::string& arguments) {
    static const XdoFolder folder;
    static int serial = 0;
    if (folder.unixDir.empty() || folder.winDir.empty()) {
        fprintf(stderr, "xdotool %s: no folder for the answer\n", arguments.c_str());
        return false;
    }
    const std::string name = "toolbtn-xdo-" + std::to_string(GetCurrentProcessId()) + "-" +
                             std::to_string(++serial);
    const std::string unixPath = folder.unixDir + name, winPath = folder.winDir + name;
    DeleteFileA(winPath.c_str());
    std::string line = "Z:\\bin\\sh -c \"xdotool " + arguments + "; echo $? > '" + unixPath + "'\"";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = si.hStdOutput = INVALID_HANDLE_VALUE;
    si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return false;
    if (pi.hProcess) {  // a Windows program after all: its handles are real
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
    // A run takes a few milliseconds: look often, and give up only after a
    // long while on a busy machine.
    for (const DWORD start = GetTickCount(); GetTickCount() - start < 15000; Sleep(2)) {
        HANDLE f = CreateFileA(winPath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, 0, nullptr);
        if (f == INVALID_HANDLE_VALUE) continue;
        char buf[16] = {};
        DWORD got = 0;
        ReadFile(f, buf, sizeof buf - 1, &got, nullptr);
        CloseHandle(f);
        if (got == 0) continue;  // made but not yet written
        DeleteFileA(winPath.c_str());
        if (buf[0] != '0') fprintf(stderr, "xdotool %s: exit %s\n", arguments.c_str(), buf);
        return buf[0] == '0';
    }
    fprintf(stderr, "xdotool %s: no answer\n", arguments.c_str());
    return false;
}

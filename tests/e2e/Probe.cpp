/*
 * Turns the window listing of a running program into ProbeLine records for the tests. The text
 * comes either from probe.exe, run as a child whose output is read through a pipe, or from the
 * probe's own functions called in this process; both ways end in ParseProbe, so callers see the
 * same records. A probe that cannot be started gives an empty text and so an empty list, with no
 * error reported. Field lookups also treat a missing key quietly, as empty or zero.
 */
#include "tests/e2e/Probe.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "tests/e2e/Launch.h"
#include "tools/probe/ProbeText.h"

std::string ProbeLine::Get(const std::string& key) const {
    auto it = field.find(key);
    return it == field.end() ? std::string() : it->second;
}

// Base 0 lets the prefix decide, so "0x10" and "16" both give 16, but a leading zero means octal.
// Values above the int range keep their bits and come out negative, which still suits flag tests.
int ProbeLine::Int(const std::string& key) const {
    auto it = field.find(key);
    return it == field.end() ? 0 : static_cast<int>(std::strtoul(it->second.c_str(), nullptr, 0));
}

void ProbeLine::Rect(int& l, int& t, int& r, int& b) const {
    l = t = r = b = 0;
    auto it = field.find("rect");
    if (it != field.end()) std::sscanf(it->second.c_str(), "%d,%d,%d,%d", &l, &t, &r, &b);
}

std::vector<ProbeLine> ParseProbe(const std::string& output) {
    std::vector<ProbeLine> lines;
    size_t pos = 0;
    while (pos < output.size()) {
        size_t end = output.find('\n', pos);
        if (end == std::string::npos) end = output.size();
        std::string line = output.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        ProbeLine pl;
        size_t i = 0;
        pl.depth = std::atoi(line.c_str());
        while (i < line.size() && line[i] != ' ') ++i;
        while (i < line.size()) {
            while (i < line.size() && line[i] == ' ') ++i;
            size_t eq = line.find('=', i);
            size_t sp = line.find(' ', i);
            // A word with no '=' before the next space is a flag, not a field. In "1 button
            // index=0" the space after "button" comes before the '=', so the word sets the flag
            // and parsing goes on at "index".
            if (eq == std::string::npos || (sp != std::string::npos && sp < eq)) {
                if (line.compare(i, 6, "button") == 0) pl.button = true;
                i = sp == std::string::npos ? line.size() : sp;
                continue;
            }
            std::string key = line.substr(i, eq - i), value;
            i = eq + 1;
            if (i < line.size() && line[i] == '"') {
                for (++i; i < line.size() && line[i] != '"'; ++i) {
                    // A backslash keeps the next character in the value, so an escaped quote does
                    // not end it; \r and \n become the control characters.
                    if (line[i] == '\\' && i + 1 < line.size()) {
                        char n = line[++i];
                        value += n == 'r' ? '\r' : n == 'n' ? '\n' : n;
                    } else {
                        value += line[i];
                    }
                }
                ++i;
            } else {
                while (i < line.size() && line[i] != ' ') value += line[i++];
            }
            pl.field[key] = value;
        }
        lines.push_back(pl);
    }
    return lines;
}

std::string RunProbe(const std::string& arguments, unsigned timeoutMs) {
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &sa, 0)) return {};
    // Both ends were created inheritable, but the child needs just the writing one.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    std::string exe = ExeDir() + "probe.exe";
    std::string line = "\"" + exe + "\" " + arguments;
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = writeEnd;
    si.hStdError = writeEnd;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION pi{};
    std::string out;
    if (CreateProcessA(exe.c_str(), &line[0], nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                       nullptr, &si, &pi)) {
        // This process must give up its own writing end, or the pipe would never count as broken
        // after the child has closed its copy.
        CloseHandle(writeEnd);
        writeEnd = nullptr;
        char buf[4096];
        DWORD got = 0;
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < timeoutMs) {
            DWORD avail = 0;
            // A plain ReadFile would block while the probe is silent; peeking first lets the
            // timeout be checked.
            if (!PeekNamedPipe(readEnd, nullptr, 0, nullptr, &avail, nullptr)) break;
            if (avail) {
                if (!ReadFile(readEnd, buf, sizeof buf, &got, nullptr) || !got) break;
                out.append(buf, got);
            } else if (WaitForSingleObject(pi.hProcess, 10) == WAIT_OBJECT_0) {
                // The probe may have written its last lines between the first peek and its exit,
                // so the pipe is checked once more before stopping.
                if (!PeekNamedPipe(readEnd, nullptr, 0, nullptr, &avail, nullptr) || !avail) break;
            }
        }
        // Ends a probe that ran past the timeout; what it wrote so far is still returned. One that
        // has already exited is not affected.
        TerminateProcess(pi.hProcess, 1);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
    // Still open here only if the process could not be started.
    if (writeEnd) CloseHandle(writeEnd);
    CloseHandle(readEnd);
    return out;
}

std::vector<ProbeLine> Probe(const std::string& exe) { return ParseProbe(RunProbe("--exe " + exe)); }

std::vector<ProbeLine> ProbeHere(const std::string& exe) {
    return ParseProbe(probe::Lines(probe::TopWindows(probe::FindProcesses(exe.c_str()))));
}

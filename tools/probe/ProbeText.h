// What the probe prints, made in the calling process: the windows of a
// running program, one line per window and per toolbar button (the format is
// tools/probe/probe.cpp's). The probe prints it for scripts; the end-to-end
// tests read it straight, without starting a process each look.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <tlhelp32.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

namespace probe {

// vsnprintf returns the length the whole text would need, not what fitted, so the append is capped
// at the buffer: a result of 5000 adds 4095 bytes. An error or an empty result adds nothing.
inline void Append(std::string& out, const char* format, ...) {
    char line[4096];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (n > 0) out.append(line, static_cast<size_t>(n) < sizeof line ? static_cast<size_t>(n) : sizeof line - 1);
}

// Matches the bare file name without regard to case and returns every running instance; the list
// is empty if the snapshot fails or nothing matches. lstrcmpiA needs the narrow PROCESSENTRY32, so
// this builds only without UNICODE.
inline std::vector<DWORD> FindProcesses(const char* exe) {
    std::vector<DWORD> pids;
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snap == INVALID_HANDLE_VALUE) return pids;
    PROCESSENTRY32 pe{};
    // Process32First fails unless dwSize is set beforehand.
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

inline BOOL CALLBACK CollectTop(HWND h, LPARAM p) {
    TopCtx* c = reinterpret_cast<TopCtx*>(p);
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    for (DWORD want : *c->pids)
        if (pid == want) c->out.push_back(h);
    // TRUE keeps EnumWindows going; FALSE would end the list at this window.
    return TRUE;
}

// EnumWindows returns only after its last callback, so the context can live on the stack.
inline std::vector<HWND> TopWindows(const std::vector<DWORD>& pids) {
    TopCtx ctx{&pids, {}};
    EnumWindows(CollectTop, reinterpret_cast<LPARAM>(&ctx));
    return ctx.out;
}

// Turns text into one quoted UTF-8 token, so a line break in a caption cannot split an output
// line: a"b becomes "a\"b".
inline std::string Quoted(const wchar_t* w) {
    char buf[2048];
    int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, buf, sizeof buf, nullptr, nullptr);
    std::string out = "\"";
    // With length -1 the count n includes the terminator, which the loop leaves out. A failed
    // conversion gives n = 0 and thus a pair of empty quotes.
    for (int i = 0; i + 1 < n; ++i) {
        char c = buf[i];
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\r') out += "\\r";
        else if (c == '\n') out += "\\n";
        else out += c;
    }
    return out + "\"";
}

inline void PrintWindow(std::string& out, HWND h, int depth) {
    wchar_t cls[128] = {}, text[512] = {};
    GetClassNameW(h, cls, 128);
    // WM_GETTEXT with a timeout: a hung program must not hang the probe.
    DWORD_PTR got = 0;
    // text starts zeroed, so a window that does not answer within a second is printed with an
    // empty caption.
    SendMessageTimeoutW(h, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 1000,
                        &got);
    RECT r{};
    GetWindowRect(h, &r);
    DWORD_PTR icon = 0;
    SendMessageTimeoutW(h, WM_GETICON, ICON_BIG, 0, SMTO_ABORTIFHUNG, 1000, &icon);
    Append(out, "%d hwnd=%p class=%s text=%s rect=%ld,%ld,%ld,%ld style=0x%08lx ex=0x%08lx "
           "enabled=%d visible=%d icon=%d\n",
           depth, static_cast<void*>(h), Quoted(cls).c_str(), Quoted(text).c_str(), r.left,
                r.top, r.right, r.bottom, static_cast<unsigned long>(GetWindowLongW(h, GWL_STYLE)),
                static_cast<unsigned long>(GetWindowLongW(h, GWL_EXSTYLE)),
                IsWindowEnabled(h) ? 1 : 0, IsWindowVisible(h) ? 1 : 0, icon ? 1 : 0);
}

// Toolbar messages that take a pointer need memory in the toolbar's process.
class RemoteBuffer {
public:
    RemoteBuffer(HWND h, size_t size) : size_(size) {
        DWORD pid = 0;
        GetWindowThreadProcessId(h, &pid);
        process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
        // mem_ stays null if either the open or the allocation fails, which is why Ok() tests it
        // alone.
        if (process_) mem_ = VirtualAllocEx(process_, nullptr, size, MEM_COMMIT, PAGE_READWRITE);
    }
    ~RemoteBuffer() {
        // Freeing needs the process handle, so it comes before CloseHandle.
        if (mem_) VirtualFreeEx(process_, mem_, 0, MEM_RELEASE);
        if (process_) CloseHandle(process_);
    }
    RemoteBuffer(const RemoteBuffer&) = delete;
    RemoteBuffer& operator=(const RemoteBuffer&) = delete;
    bool Ok() const { return mem_ != nullptr; }
    LPARAM Address() const { return reinterpret_cast<LPARAM>(mem_); }
    bool Read(void* out, size_t n) const {
        SIZE_T got = 0;
        // A partial copy counts as failure, and n may not exceed the allocated size.
        return n <= size_ && ReadProcessMemory(process_, mem_, out, n, &got) && got == n;
    }

private:
    HANDLE process_ = nullptr;
    void* mem_ = nullptr;
    size_t size_;
};

// A timeout reads as 0, which callers treat as failure or as no buttons. The signed cast keeps a
// -1 reply negative.
inline LRESULT Send(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    DWORD_PTR r = 0;
    SendMessageTimeoutA(h, msg, wp, lp, SMTO_ABORTIFHUNG, 1000, &r);
    return static_cast<LRESULT>(r);
}

inline void PrintToolbarButtons(std::string& out, HWND h, int depth) {
    RemoteBuffer buf(h, 1024);
    if (!buf.Ok()) return;
    const int count = static_cast<int>(Send(h, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        TBBUTTON b{};
        // The toolbar writes to an address in its own process and Read copies the result back. All
        // requests share this one buffer, so each answer must be read before the next Send.
        if (!Send(h, TB_GETBUTTON, i, buf.Address()) || !buf.Read(&b, sizeof b)) continue;
        char text[512] = {};
        // TB_GETBUTTONTEXT takes the command identifier, not the index.
        LRESULT n = Send(h, TB_GETBUTTONTEXTA, b.idCommand, buf.Address());
        // n leaves out the terminator, hence the + 1; at most 511 bytes go into text. Otherwise
        // the label stays empty.
        if (n > 0 && n < 511) buf.Read(text, static_cast<size_t>(n) + 1);
        RECT r{};
        // This rectangle is relative to the toolbar's client area, while window lines carry screen
        // coordinates. It stays all zero if the request fails.
        if (Send(h, TB_GETITEMRECT, i, buf.Address())) buf.Read(&r, sizeof r);
        wchar_t wide[512] = {};
        MultiByteToWideChar(CP_ACP, 0, text, -1, wide, 512);
        Append(out, "%d button index=%d id=%d state=0x%02x style=0x%02x text=%s rect=%ld,%ld,%ld,%ld\n",
               depth + 1, i, b.idCommand, b.fsState, b.fsStyle, Quoted(wide).c_str(), r.left,
                    r.top, r.right, r.bottom);
    }
}

// Walks depth first: the window, then its toolbar buttons, then its children in Z order, with
// buttons and children both at depth + 1.
inline void PrintTree(std::string& out, HWND h, int depth) {
    PrintWindow(out, h, depth);
    wchar_t cls[64] = {};
    GetClassNameW(h, cls, 64);
    if (!lstrcmpiW(cls, TOOLBARCLASSNAMEW)) PrintToolbarButtons(out, h, depth);
    for (HWND c = GetWindow(h, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) PrintTree(out, c, depth + 1);
}

// False for an empty list.
inline bool AnyVisible(const std::vector<HWND>& wins) {
    for (HWND h : wins)
        if (IsWindowVisible(h)) return true;
    return false;
}

// The lines of these top-level windows and of everything inside them.
inline std::string Lines(const std::vector<HWND>& wins) {
    std::string out;
    for (HWND h : wins) PrintTree(out, h, 0);
    return out;
}

}  // namespace probe

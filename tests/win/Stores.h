// What the main form's position store tests share: a window's screen box,
// a registry key and a profile file of the test run's own, removed with all
// they hold.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

inline RECT WindowRect(HWND h) {
    RECT r{};
    GetWindowRect(h, &r);
    return r;
}

struct Box {
    int left, top, width, height;
    bool operator==(const Box& o) const {
        return left == o.left && top == o.top && width == o.width && height == o.height;
    }
};
inline std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "(" << b.left << "," << b.top << " " << b.width << "x" << b.height << ")";
}
inline Box BoxOf(HWND h) {
    RECT r = WindowRect(h);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

inline std::string ExeFolder() {
    char exe[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string s(exe, n);
    return s.substr(0, s.find_last_of('\\') + 1);
}

// A registry key of this run only, removed with everything in it.
struct TestKey {
    std::string name = "ToolBtnMainFormTest-" + std::to_string(GetCurrentProcessId());
    std::string path = "Software\\" + name;
    TestKey() { RegDeleteTreeA(HKEY_CURRENT_USER, path.c_str()); }
    ~TestKey() { RegDeleteTreeA(HKEY_CURRENT_USER, path.c_str()); }
    bool Exists() const {
        HKEY k;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS)
            return false;
        RegCloseKey(k);
        return true;
    }
    void Put(const char* value, DWORD type, const void* data, DWORD size) const {
        HKEY k;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &k, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExA(k, value, 0, type, static_cast<const BYTE*>(data), size);
        RegCloseKey(k);
    }
    void PutDword(const char* value, int32_t v) const { Put(value, REG_DWORD, &v, 4); }
    // The value's type and contents; type 0 when absent.
    DWORD Get(const char* value, std::vector<BYTE>& data) const {
        data.assign(64, 0);
        DWORD type = 0, size = DWORD(data.size());
        if (RegGetValueA(HKEY_CURRENT_USER, path.c_str(), value, RRF_RT_ANY | RRF_NOEXPAND, &type,
                         data.data(), &size) != ERROR_SUCCESS)
            return 0;
        data.resize(size);
        return type;
    }
};

// A profile file beside the test program, removed afterwards.
struct TestIni {
    std::string name = "toolbtn-test-" + std::to_string(GetCurrentProcessId()) + ".ini";
    std::string path = ExeFolder() + name;
    TestIni() { DeleteFileA(path.c_str()); }
    ~TestIni() {
        WritePrivateProfileStringA(nullptr, nullptr, nullptr, path.c_str());  // flush the cache
        DeleteFileA(path.c_str());
    }
    // Puts exactly these bytes in the file; the profile cache, which would
    // answer from the file's last contents, is flushed around it.
    void Write(const std::string& bytes) const {
        WritePrivateProfileStringA(nullptr, nullptr, nullptr, path.c_str());
        if (FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        WritePrivateProfileStringA(nullptr, nullptr, nullptr, path.c_str());
    }
    bool Exists() const { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }
    std::string Text() const {
        std::string s;
        if (FILE* f = std::fopen(path.c_str(), "rb")) {
            char buf[512];
            size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
            std::fclose(f);
        }
        return s;
    }
};

// The place a store saved: the profile's or the key's four numbers, -1 for
// any that is missing or not a 32-bit number.
inline Box SavedPlace(bool profile, const TestIni& ini, const TestKey& key) {
    if (profile) {
        WritePrivateProfileStringA(nullptr, nullptr, nullptr, ini.path.c_str());
        auto get = [&](const char* name) {
            return int(GetPrivateProfileIntA("Window", name, -1, ini.path.c_str()));
        };
        return {get("Left"), get("Top"), get("Width"), get("Height")};
    }
    auto get = [&](const char* name) {
        std::vector<BYTE> data;
        int32_t v = -1;
        if (key.Get(name, data) == REG_DWORD && data.size() == 4) std::memcpy(&v, data.data(), 4);
        return int(v);
    };
    return {get("Left"), get("Top"), get("Width"), get("Height")};
}

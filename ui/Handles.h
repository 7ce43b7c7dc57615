// RAII owners for every kind of handle the program creates. Each owner also
// counts the handles alive, so tests can see a leak that the platform's own
// counters (absent under Wine) would not show.
#pragma once

#include "ui/Win32.h"

enum class HandleKind { Gdi, Icon, ImageList, Menu, Window, Count };

// Handles created through the owners below and not yet released.
int LiveHandles(HandleKind kind);
void CountHandle(HandleKind kind, int delta);

template <class H, HandleKind K, class Traits>
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(H h) : h_(h) {
        if (h_) CountHandle(K, +1);
    }
    ~UniqueHandle() { Reset(); }
    UniqueHandle(UniqueHandle&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    UniqueHandle& operator=(UniqueHandle&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = o.h_;
            o.h_ = nullptr;
        }
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;

    H Get() const { return h_; }
    explicit operator bool() const { return h_ != nullptr; }
    void Reset(H h = nullptr) {
        if (h_ == h) return;
        if (h_) {
            Traits::Free(h_);
            CountHandle(K, -1);
        }
        h_ = h;
        if (h_) CountHandle(K, +1);
    }
    // Hands the handle to someone else who will free it.
    H Release() {
        H h = h_;
        if (h_) CountHandle(K, -1);
        h_ = nullptr;
        return h;
    }

private:
    H h_ = nullptr;
};

struct GdiFree {
    static void Free(HGDIOBJ h) { DeleteObject(h); }
};
struct IconFree {
    static void Free(HICON h) { DestroyIcon(h); }
};
struct ImageListFree {
    static void Free(HIMAGELIST h) { ImageList_Destroy(h); }
};
struct MenuFree {
    static void Free(HMENU h) { DestroyMenu(h); }
};
struct WindowFree {
    static void Free(HWND h) { DestroyWindow(h); }
};
struct DcFree {
    static void Free(HDC h) { DeleteDC(h); }
};

using FontOwner = UniqueHandle<HFONT, HandleKind::Gdi, GdiFree>;
using BrushHandle = UniqueHandle<HBRUSH, HandleKind::Gdi, GdiFree>;
using PenHandle = UniqueHandle<HPEN, HandleKind::Gdi, GdiFree>;
using BitmapHandle = UniqueHandle<HBITMAP, HandleKind::Gdi, GdiFree>;
using IconHandle = UniqueHandle<HICON, HandleKind::Icon, IconFree>;
using ImageListHandle = UniqueHandle<HIMAGELIST, HandleKind::ImageList, ImageListFree>;
using MenuHandle = UniqueHandle<HMENU, HandleKind::Menu, MenuFree>;
using WindowHandle = UniqueHandle<HWND, HandleKind::Window, WindowFree>;
// A memory device context of our own (CreateCompatibleDC), not a window's.
using MemoryDcHandle = UniqueHandle<HDC, HandleKind::Gdi, DcFree>;

// Selects an object into a device context for one scope.
class DcSelect {
public:
    DcSelect(HDC dc, HGDIOBJ obj) : dc_(dc), old_(SelectObject(dc, obj)) {}
    ~DcSelect() { SelectObject(dc_, old_); }
    DcSelect(const DcSelect&) = delete;
    DcSelect& operator=(const DcSelect&) = delete;

private:
    HDC dc_;
    HGDIOBJ old_;
};

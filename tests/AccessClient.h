// A screen reader's side of the accessibility tests: COM references,
// a window's client object, and its properties read as plain values.
#pragma once

#include <windows.h>
#include <oleacc.h>

#include <string>
#include <vector>

// One COM reference, released when it goes.
template <class T>
class Ref {
public:
    Ref() = default;
    explicit Ref(T* p) : p_(p) {}
    ~Ref() { Reset(); }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    Ref(Ref&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    Ref& operator=(Ref&& o) noexcept {
        if (this != &o) {
            Reset();
            p_ = o.p_;
            o.p_ = nullptr;
        }
        return *this;
    }
    void Reset() {
        if (p_) p_->Release();
        p_ = nullptr;
    }
    T* operator->() const { return p_; }
    T* get() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

// The client object of a window, as a screen reader gets it.
inline Ref<IAccessible> ObjectOf(HWND h, HRESULT* hr = nullptr) {
    IAccessible* p = nullptr;
    const HRESULT r =
        AccessibleObjectFromWindow(h, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible, reinterpret_cast<void**>(&p));
    if (hr) *hr = r;
    return Ref<IAccessible>(SUCCEEDED(r) ? p : nullptr);
}

inline VARIANT Child(long id) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}
inline const VARIANT kSelf = Child(CHILDID_SELF);

inline std::string Narrow(BSTR b) {
    if (!b) return {};
    const int n = WideCharToMultiByte(CP_ACP, 0, b, -1, nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<size_t>(n > 0 ? n : 1), '\0');
    WideCharToMultiByte(CP_ACP, 0, b, -1, &s[0], n, nullptr, nullptr);
    s.resize(static_cast<size_t>(n > 0 ? n - 1 : 0));
    return s;
}

// A text property: what it answered, and the text (empty for none).
struct Text {
    HRESULT hr = E_FAIL;
    std::string text;
    bool none = true;  // no string came back
};

inline Text Read(IAccessible* a, HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*)) {
    Text t;
    BSTR b = nullptr;
    t.hr = (a->*get)(kSelf, &b);
    t.none = b == nullptr;
    t.text = Narrow(b);
    if (b) SysFreeString(b);
    return t;
}
inline std::string Name(IAccessible* a) { return Read(a, &IAccessible::get_accName).text; }
inline std::string Action(IAccessible* a) { return Read(a, &IAccessible::get_accDefaultAction).text; }
inline std::string Value(IAccessible* a) { return Read(a, &IAccessible::get_accValue).text; }

inline long I4(IAccessible* a, HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, VARIANT*), HRESULT* hr = nullptr) {
    VARIANT v;
    VariantInit(&v);
    const HRESULT r = (a->*get)(kSelf, &v);
    if (hr) *hr = r;
    const long out = v.vt == VT_I4 ? v.lVal : -1;
    VariantClear(&v);
    return out;
}
inline long Role(IAccessible* a) { return I4(a, &IAccessible::get_accRole); }
inline long State(IAccessible* a) { return I4(a, &IAccessible::get_accState); }

// What a listener outside the controls hears while it lives: the name and
// state changes of the client objects of a process's windows, in the order
// they were raised. Events come in order, so once a marker raised after an
// action is heard, whatever the action raised has been heard too: Settle
// raises one on the marker window, a window of this process.
class EventListener {
public:
    explicit EventListener(DWORD pid, HWND marker = nullptr) : marker_(marker) {
        self_ = this;
        hook_ = SetWinEventHook(EVENT_OBJECT_STATECHANGE, EVENT_OBJECT_VALUECHANGE, nullptr, &EventListener::Proc,
                                pid, 0, WINEVENT_OUTOFCONTEXT);
    }
    ~EventListener() {
        if (hook_) UnhookWinEvent(hook_);
        self_ = nullptr;
    }
    EventListener(const EventListener&) = delete;
    EventListener& operator=(const EventListener&) = delete;
    bool Hooked() const { return hook_ != nullptr; }

    int Of(HWND h, DWORD event) const {
        int n = 0;
        for (const Heard& e : heard_) n += e.hwnd == h && e.event == event;
        return n;
    }
    void Clear() { heard_.clear(); }
    // Pumps until n events of that kind came for h, or the limit passed.
    bool WaitFor(HWND h, DWORD event, int n, DWORD ms = 10000) {
        return PumpUntil([&] { return Of(h, event) >= n; }, ms);
    }
    // Everything raised so far has been heard.
    bool Settle(DWORD ms = 10000) {
        const int want = ++raised_;
        NotifyWinEvent(EVENT_OBJECT_STATECHANGE, marker_, OBJID_CLIENT, kMarkerChild);
        return PumpUntil([&] { return heardMarkers_ >= want; }, ms);
    }

private:
    static const LONG kMarkerChild = 77;
    struct Heard {
        HWND hwnd;
        DWORD event;
    };
    template <class F>
    static bool PumpUntil(F done, DWORD ms) {
        for (DWORD start = GetTickCount();; Sleep(2)) {
            MSG m;
            while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
            if (done()) return true;
            if (GetTickCount() - start > ms) return false;
        }
    }
    static void CALLBACK Proc(HWINEVENTHOOK, DWORD event, HWND h, LONG object, LONG child, DWORD, DWORD) {
        if (!self_ || object != OBJID_CLIENT) return;
        if (h == self_->marker_ && h && child == kMarkerChild) {
            ++self_->heardMarkers_;
            return;
        }
        if (child == CHILDID_SELF) self_->heard_.push_back({h, event});
    }
    static inline EventListener* self_ = nullptr;
    HWINEVENTHOOK hook_ = nullptr;
    HWND marker_;
    int raised_ = 0, heardMarkers_ = 0;
    std::vector<Heard> heard_;
};

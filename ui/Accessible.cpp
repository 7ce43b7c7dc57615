/*
 * Gives a control an IAccessible object for screen readers and other accessibility clients, made
 * when one first asks. TAccessibleLink::Answer loads the COM functions, wraps the system's
 * standard object for the window in a TAccessible and returns the LRESULT that hands it to the
 * client. Each later query either fetches a new description through the describe callback or goes
 * on to the system's object. TAccessibleLink::Disconnect must run before the owner dies, because
 * clients may hold the object longer than the control lives. After that the object answers
 * RPC_E_DISCONNECTED instead of touching the owner.
 */
#include "ui/Accessible.h"

#include <oleacc.h>

#include <string>
#include <vector>

namespace {

// oleacc, oleaut32 and ole32 load with the first client's request: a program
// that nobody asks loads none of them.
struct Oleacc {
    decltype(&CreateStdAccessibleObject) createStd = nullptr;
    decltype(&LresultFromObject) lresult = nullptr;
    decltype(&SysAllocString) allocString = nullptr;
    decltype(&CoDisconnectObject) disconnect = nullptr;
    decltype(&CoInitializeEx) initialize = nullptr;
    // initialize is left out on purpose: without CoInitializeEx the setup step is skipped and
    // requests are still answered. The other four are called with no null check of their own, so
    // nothing may use them before this has returned true.
    bool Ready() const { return createStd && lresult && allocString && disconnect; }
};

const Oleacc& Library() {
    // A function-local static, so the lambda runs once, on the thread of the first caller, and
    // that is the thread CoInitializeEx is called for. The modules are not freed, because the
    // stored pointers lead into them.
    static const Oleacc lib = [] {
        Oleacc l;
        HMODULE acc = LoadLibraryA("oleacc.dll");
        HMODULE aut = LoadLibraryA("oleaut32.dll");
        HMODULE ole = LoadLibraryA("ole32.dll");  // oleacc's own, already in
        l.createStd = ProcAddress<decltype(l.createStd)>(acc, "CreateStdAccessibleObject");
        l.lresult = ProcAddress<decltype(l.lresult)>(acc, "LresultFromObject");
        l.allocString = ProcAddress<decltype(l.allocString)>(aut, "SysAllocString");
        l.disconnect = ProcAddress<decltype(l.disconnect)>(ole, "CoDisconnectObject");
        l.initialize = ProcAddress<decltype(l.initialize)>(ole, "CoInitializeEx");
        // Handing an object to a client marshals it: the thread must be in
        // an apartment. Already in one (as under Wine), this changes nothing.
        if (l.initialize) l.initialize(nullptr, COINIT_APARTMENTTHREADED);
        return l;
    }();
    return lib;
}

// Counts TAccessible objects between constructor and destructor, so a reference that a client
// still holds shows up here even after the control is gone.
int g_live = 0;

// Converts text from the ANSI code page to a BSTR that the caller must hand on or free. The length
// -1 makes the count include the terminator: "OK" gives n = 3 and a buffer of three wchar_t. If
// the conversion fails, n is 0 and the one zero element left in the buffer yields an empty BSTR. A
// null result means the allocation failed.
BSTR NewString(const std::string& text) {
    const int n = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    std::vector<wchar_t> w(static_cast<size_t>(n > 0 ? n : 1), L'\0');
    if (n > 0) MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, w.data(), n);
    return Library().allocString(w.data());
}

bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

}  // namespace

// One control's object. It answers for the control itself (CHILDID_SELF)
// and has no children; the system's object answers what it leaves alone.
class TAccessible final : public IAccessible {
public:
    // Takes over the caller's reference to system without an AddRef. The owner must not be null,
    // since a null owner_ is the mark of a disconnected object.
    TAccessible(IAccessible* system, TAccessibleLink::Describe describe, TAccessibleLink::Act act,
                void* owner)
        : system_(system), describe_(describe), act_(act), owner_(owner) {
        ++g_live;
    }
    TAccessible(const TAccessible&) = delete;
    TAccessible& operator=(const TAccessible&) = delete;

    // Clears owner_ and system_ together, so a non-null owner_ also tells the methods that system_
    // can be called. A second call does nothing, which lets the destructor call it again.
    void Disconnect() {
        owner_ = nullptr;
        if (system_) system_->Release();
        system_ = nullptr;
    }

    // ---- IUnknown ----
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        // IAccessible derives from IDispatch, and that from IUnknown, so one pointer serves all
        // three ids.
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IAccessible) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is returned from the local copy, because refs_ no longer exists once the
        // object has deleted itself.
        const LONG n = InterlockedDecrement(&refs_);
        if (n == 0) delete this;
        return static_cast<ULONG>(n);
    }

    // ---- IDispatch: clients of IAccessible call its methods directly ----
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override {
        // Zero type infos tells clients that none can be had, in line with the E_NOTIMPL answers
        // below.
        if (!n) return E_INVALIDARG;
        *n = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        if (info) *info = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return E_NOTIMPL;
    }

    // ---- IAccessible: what the control describes ----
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override {
        // A null pick means the control has no name of its own, and the system's object is asked
        // for one. An own name that is empty does not fall back: it ends as S_FALSE.
        return Text(child, out, [](const TAccessInfo& i) { return i.ownName ? &i.name : nullptr; },
                    &IAccessible::get_accName);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* out) override {
        return Text(child, out, [](const TAccessInfo& i) { return &i.description; }, nullptr);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* out) override {
        return Text(child, out, [](const TAccessInfo& i) { return &i.defaultAction; }, nullptr);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* out) override {
        // S_OK is zero, so only a failed check returns here; out has been cleared by then.
        if (HRESULT hr = Check(child, out)) return hr;
        const TAccessInfo info = Describe();
        // Role 0 stands for "not described" and leaves the answer to the system's object.
        if (info.role == 0) return system_->get_accRole(child, out);
        out->vt = VT_I4;
        out->lVal = info.role;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* out) override {
        if (HRESULT hr = Check(child, out)) return hr;
        VARIANT system;
        system.vt = VT_EMPTY;
        long state = 0;
        // If the system's object fails or returns something other than a VT_I4, the state starts
        // from 0 and only addState remains.
        if (SUCCEEDED(system_->get_accState(child, &system)) && system.vt == VT_I4) state = system.lVal;
        const TAccessInfo info = Describe();
        out->vt = VT_I4;
        // Bits are dropped before others are added, so a bit in both masks ends up set. For
        // example, state 0x5 with dropState 0x1 and addState 0x10 gives 0x4, then 0x14.
        out->lVal = (state & ~info.dropState) | info.addState;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        if (!owner_) return RPC_E_DISCONNECTED;
        if (!IsSelf(child)) return E_INVALIDARG;
        // act_ may be null, unlike describe_: such a control has no default action to carry out.
        return act_ ? act_(owner_) : DISP_E_MEMBERNOTFOUND;
    }

    // ---- IAccessible: the system's answers ----
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** out) override {
        if (!out) return E_INVALIDARG;
        *out = nullptr;
        return owner_ ? system_->get_accParent(out) : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* out) override {
        if (!out) return E_INVALIDARG;
        *out = 0;
        return owner_ ? S_OK : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT, IDispatch** out) override {
        if (!out) return E_INVALIDARG;
        *out = nullptr;
        return owner_ ? E_INVALIDARG : RPC_E_DISCONNECTED;  // it has no children
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* out) override {
        if (HRESULT hr = Check(child, out)) return hr;
        const TAccessInfo info = Describe();
        if (!info.ownValue && !info.ranged) return system_->get_accValue(child, out);
        // ownValue wins over ranged when both are set; the position is turned into text only for a
        // ranged control without a value of its own.
        const std::string value = info.ownValue ? info.value : std::to_string(info.position);
        if (value.empty()) return S_FALSE;
        *out = NewString(value);
        return *out ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* out) override {
        if (HRESULT hr = Check(child, out)) return hr;
        return system_->get_accHelp(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
        // With two out-parameters Check does not fit, so its steps are repeated here in the same
        // order: pointers, clearing, connection, child id.
        if (!file || !topic) return E_INVALIDARG;
        *file = nullptr;
        *topic = 0;
        if (!owner_) return RPC_E_DISCONNECTED;
        if (!IsSelf(child)) return E_INVALIDARG;
        return system_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* out) override {
        if (HRESULT hr = Check(child, out)) return hr;
        return system_->get_accKeyboardShortcut(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* out) override {
        if (!out) return E_INVALIDARG;
        out->vt = VT_EMPTY;
        return owner_ ? system_->get_accFocus(out) : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* out) override {
        if (!out) return E_INVALIDARG;
        out->vt = VT_EMPTY;
        return owner_ ? system_->get_accSelection(out) : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        if (!owner_) return RPC_E_DISCONNECTED;
        if (!IsSelf(child)) return E_INVALIDARG;
        return system_->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* x, long* y, long* w, long* h, VARIANT child) override {
        if (!x || !y || !w || !h) return E_INVALIDARG;
        *x = *y = *w = *h = 0;
        if (!owner_) return RPC_E_DISCONNECTED;
        if (!IsSelf(child)) return E_INVALIDARG;
        return system_->accLocation(x, y, w, h, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long dir, VARIANT start, VARIANT* out) override {
        if (!out) return E_INVALIDARG;
        out->vt = VT_EMPTY;
        if (!owner_) return RPC_E_DISCONNECTED;
        if (!IsSelf(start)) return E_INVALIDARG;
        return system_->accNavigate(dir, start, out);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* out) override {
        if (!out) return E_INVALIDARG;
        out->vt = VT_EMPTY;
        return owner_ ? system_->accHitTest(x, y, out) : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override {
        return owner_ ? DISP_E_MEMBERNOTFOUND : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override {
        return owner_ ? DISP_E_MEMBERNOTFOUND : RPC_E_DISCONNECTED;
    }

private:
    // Private, so the object can only live on the heap and end through Release.
    ~TAccessible() {
        Disconnect();
        --g_live;
    }

    // Asks the control afresh on each call, so answers follow its present state and nothing is
    // cached. Once disconnected, it returns the default TAccessInfo without calling back.
    TAccessInfo Describe() const {
        TAccessInfo info;
        if (owner_) describe_(owner_, info);
        return info;
    }
    // What every call about the object itself checks first: an out-parameter
    // to write, an object still connected, a child id it knows.
    template <class Out>
    HRESULT Check(const VARIANT& child, Out* out) const {
        if (!out) return E_INVALIDARG;
        // Cleared before the checks that can fail, so a client never reads a leftover value after
        // an error. The old content is overwritten and not freed, as it may be uninitialised.
        Clear(*out);
        if (!owner_) return RPC_E_DISCONNECTED;
        return IsSelf(child) ? S_OK : E_INVALIDARG;
    }
    static void Clear(BSTR& b) { b = nullptr; }
    static void Clear(VARIANT& v) { v.vt = VT_EMPTY; }

    // Shared path of the text properties. pick returns a pointer into info, which therefore has to
    // stay alive until NewString has copied the text. A null pointer passes the question to the
    // given system method, or gives S_FALSE if there is none; empty text also gives S_FALSE, with
    // out left null.
    template <class Pick>
    HRESULT Text(const VARIANT& child, BSTR* out, Pick pick,
                 HRESULT (STDMETHODCALLTYPE IAccessible::*system)(VARIANT, BSTR*)) {
        if (HRESULT hr = Check(child, out)) return hr;
        const TAccessInfo info = Describe();
        const std::string* text = pick(info);
        if (!text) return system ? (system_->*system)(child, out) : S_FALSE;
        if (text->empty()) return S_FALSE;
        *out = NewString(*text);
        return *out ? S_OK : E_OUTOFMEMORY;
    }

    // Starts at 1 for the reference held by TAccessibleLink, which its Disconnect gives up.
    LONG refs_ = 1;
    IAccessible* system_;  // the system's object for the window's client area; ours to release
    TAccessibleLink::Describe describe_;
    TAccessibleLink::Act act_;
    void* owner_;  // null once disconnected
};

// Returns 0 when no object can be offered. The object is made on the first successful request and
// reused, so window, describe, act and owner of later calls have no effect until Disconnect has
// run.
LRESULT TAccessibleLink::Answer(HWND window, WPARAM wp, Describe describe, Act act, void* owner) {
    const Oleacc& lib = Library();
    if (!lib.Ready() || !describe) return 0;
    if (!object_) {
        IAccessible* system = nullptr;
        if (FAILED(lib.createStd(window, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&system))) ||
            !system)
            return 0;
        object_ = new TAccessible(system, describe, act, owner);
    }
    // The client gets a reference of its own: ours goes with the control.
    // A failed answer is an error code; the system's object answers then.
    const LRESULT r = lib.lresult(IID_IAccessible, wp, static_cast<IAccessible*>(object_));
    return r > 0 ? r : 0;
}

// The order matters: the object first lets go of its owner, so any client call from then on fails
// cleanly. Our own reference goes last, because it keeps the object alive during
// CoDisconnectObject. With object_ null again, a repeated call does nothing and a later Answer
// builds a new object.
void TAccessibleLink::Disconnect() {
    if (!object_) return;
    object_->Disconnect();
    // The references COM holds for clients elsewhere go too: one that asked
    // and never took its answer, or whose process ended, would otherwise
    // keep the object for the program's life.
    Library().disconnect(static_cast<IAccessible*>(object_), 0);
    object_->Release();
    object_ = nullptr;
}

// Raises the event for the same object and child id that Answer and IsSelf work with, so a client
// that follows it up reaches the control's own object. A null window is ignored.
void NotifyAccessible(HWND h, DWORD event) {
    if (h) NotifyWinEvent(event, h, OBJID_CLIENT, CHILDID_SELF);
}

int LiveAccessibleObjects() { return g_live; }

// Data values that travel along the links between elements, the event points
// that carry them, and the dispatch every event and every read goes through.
// Portable: no platform headers, so it is built and tested natively too.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/Method.h"
#include "base/StringList.h"

// Kinds of a TData value; the top bit of the kind marks a deferred event.
enum : uint8_t {
    dtEmpty = 0,
    dtInteger = 1,
    dtString = 2,
    dtReal = 7,
    dtBitmap = 11,
    dtArray = 13,
    dtNoValue = 21,
    dtDeferred = 0x80,
};

struct TData;
struct TEventPoint;

struct TInputMethod;

struct TData {
    uint8_t kind = dtEmpty;
    int32_t integer = 0;
    std::string text;
    double real = 0;
    const TEventPoint* continuation = nullptr;  // valid while dtDeferred is set
    TData* next = nullptr;                      // next value of a chain, not owned
    // What kinds dtBitmap and dtArray refer to. A field of its own rather
    // than the integer, so a reference survives on 64-bit hosts.
    void* ref = nullptr;
};

// Input and read methods: called on their element with the value and the
// point's index. The call answers the point a deferred event left by the
// method continues with (null when it left none): read straight after the
// method, where it is still in a register, not reloaded by the dispatcher.
struct TInputMethod : TMethod<const TEventPoint*(TData&, uint16_t)> {
    using Base = TMethod<const TEventPoint*(TData&, uint16_t)>;
    TInputMethod() = default;
    TInputMethod(const Base& m) : Base(m) {}  // what Raw makes

    // Binds a member (TData&, uint16_t) that returns nothing; the thunk
    // adds the answer.
    template <auto M, class T>
    static TInputMethod Of(T* obj) {
        return Raw(&Thunk<T, M>, obj);
    }

private:
    template <class T, auto M>
    static const TEventPoint* Thunk(void* self, TData& value, uint16_t index);
};

struct TEventPoint {
    TInputMethod method;  // method.object is the target element
    uint16_t index = 0;

    bool IsLinked() const { return method.IsSet(); }
};

// What a dtArray value refers to.
struct TArrayAccessor {
    TMethod<void(TData& index, TData& item)> Get;  // item number index.integer
    TMethod<int32_t()> Count;
};

struct TFontRec {
    std::string Name;
    uint8_t Size = 0;   // points
    uint8_t Style = 0;  // bit 0 bold, 1 italic, 2 underline, 3 strike-out
    uint32_t Color = 0;
    uint8_t Charset = 0;
};

enum : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// ---- dispatch ----
using TDispatch = void (*)(const TEventPoint& point, TData& value);

extern TDispatch FireRoutine;  // InertCall until EnableEvents
extern TDispatch ReadRoutine;  // InertCall until EnableEvents

void EnableEvents();
void FireChain(const TEventPoint& point, TData& value);
void CallPoint(const TEventPoint& point, TData& value);
void InertCall(const TEventPoint& point, TData& value);
// Whether EnableEvents ran: from then on linked elements hear what an element
// does. Started may be false meanwhile: a container clears it while it builds
// its child.
inline bool EventsEnabled() { return FireRoutine != InertCall; }

// Back to the load-time state (inert dispatch, no start handlers, not
// started); the program never needs it, tests do.
void ResetShare();

// ---- firing ----
void FireRef(const TEventPoint& point, TData& value);
void FireCopy(const TEventPoint& point, const TData& value);
void FireInt(const TEventPoint& point, int32_t n);
void FireStr(const TEventPoint& point, const std::string& s);
void FireNull(const TEventPoint& point);

// ---- making values ----
void SetNull(TData& value);
void SetInt(TData& value, int32_t n);
void SetStr(TData& value, const std::string& s);
inline void SetInt(int32_t n, TData& value) { SetInt(value, n); }
inline void SetStr(const std::string& s, TData& value) { SetStr(value, s); }

// ---- linking ----
void BindPoint(uint16_t index, TEventPoint& point, TInputMethod method);

// BindPoint<&TZKLabel::SetText>(0, doData->onData, label)
template <auto M, class T>
void BindPoint(uint16_t index, TEventPoint& point, T* target) {
    BindPoint(index, point, TInputMethod::Of<M>(target));
}

// ---- conversions ----
std::string DataToStr(const TData& value);
int32_t DataToInt(const TData& value);
bool DataIsTrue(const TData& value);
inline bool IsInt(const TData& value) { return value.kind == dtInteger; }
inline bool IsBitmap(const TData& value) { return value.kind == dtBitmap; }

// Leading sign, then decimal digits up to the first non-digit; wraps at 32 bits.
int32_t StrToIntPrefix(const std::string& s);

// ---- reading through data input points ----
int32_t ReadInt(const TEventPoint& point);
std::string ReadStr(TData& value, const TEventPoint& point, const std::string& def);
TData ReadData(TData& value, const TEventPoint& point, const TData* def);
void QueryPoint(TData& value, const TEventPoint& point);
TArrayAccessor* ReadArray(const TEventPoint& point);

// ---- deferred events ----
// Inline: it sits on the hot path of every pass-on element.
inline void PassOn(TData& value, const TEventPoint& point, const TData& result) {
    if (&value != &result) value = result;
    // Setting the bit, rather than adding it, also lets the method's thunk
    // see at compile time that the flag is set and answer the continuation
    // from a register.
    value.kind = static_cast<uint8_t>(value.kind | dtDeferred);
    value.continuation = &point;
}

template <class T, auto M>
const TEventPoint* TInputMethod::Thunk(void* self, TData& value, uint16_t index) {
    (static_cast<T*>(self)->*M)(value, index);
    // Read before the test, so that after an inlined PassOn the compiler
    // answers the point it just stored instead of loading it back.
    const TEventPoint* continuation = value.continuation;
    return (value.kind & dtDeferred) ? continuation : nullptr;
}

// ---- start handlers ----
using TStartHandler = TMethod<void()>;
void AddStartHandler(TStartHandler handler);
void RunStartHandlers();
extern bool Started;

// ---- shared helpers ----
// Chains to the message handler a control had before an element took over.
template <class Msg, class Result>
bool CallSavedHandler(Msg& message, Result& result, const TMethod<bool(Msg&, Result&)>& saved) {
    return saved ? saved(message, result) : false;
}

TFontRec MakeFont(const std::string& name, uint8_t size, uint8_t style, uint32_t color,
                  uint8_t charset);

// Screen pixels per inch for FontSizeToHeight: 0 means "ask the platform on
// first use". Tests set it.
extern int ScreenResolution;
int32_t FontSizeToHeight(int32_t points);
// The same at a given DPI: what a window of that DPI shows.
int32_t FontSizeToHeightAt(int32_t points, int dpi);

void CutToken(std::string& text, char delimiter, std::string& token);

// Lines from CR LF separated text, one object value per line; caller owns it.
std::unique_ptr<TStrList> NewStrListWithObjects(const std::string& text,
                                                const std::vector<intptr_t>& values);

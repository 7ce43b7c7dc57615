#include "runtime/Share.h"

#include <cmath>
#include <cstdio>

TDispatch FireRoutine = InertCall;
TDispatch ReadRoutine = InertCall;
bool Started = false;
int ScreenResolution = 0;

namespace {
std::vector<TStartHandler>& StartHandlers() {
    static std::vector<TStartHandler> list;
    return list;
}
}  // namespace

// Implemented per platform: the screen's vertical pixels per inch.
int PlatformScreenResolution();

// ---- dispatch ----

void EnableEvents() {
    FireRoutine = FireChain;
    ReadRoutine = CallPoint;
}

void ResetShare() {
    FireRoutine = InertCall;
    ReadRoutine = InertCall;
    StartHandlers().clear();
    Started = false;
}

void FireChain(const TEventPoint& point, TData& value) {
    // Deferred events continue here, in this loop, so a chain of any length
    // costs no stack. The method's call answers its continuation in a
    // register. Most pass-on methods hand on the kind they were given: then
    // the flag is cleared by storing the kind held here, not one computed
    // from the byte just written, so the next hop never waits for that store.
    const TEventPoint* p = &point;
    uint8_t kind = uint8_t(value.kind & ~dtDeferred);
    while (p->IsLinked()) {
        const TEventPoint* next = p->method(value, p->index);
        if (!next) return;
        const uint8_t flagged = value.kind;
        if (__builtin_expect(flagged != uint8_t(kind | dtDeferred), 0))
            kind = uint8_t(flagged & ~dtDeferred);
        value.kind = kind;
        p = next;
    }
}

void CallPoint(const TEventPoint& point, TData& value) {
    if (point.IsLinked()) point.method(value, point.index);
}

void InertCall(const TEventPoint&, TData&) {}

// ---- firing ----

void FireRef(const TEventPoint& point, TData& value) { FireRoutine(point, value); }

void FireCopy(const TEventPoint& point, const TData& value) {
    TData copy = value;
    FireRoutine(point, copy);
}

void FireInt(const TEventPoint& point, int32_t n) {
    TData d;
    SetInt(d, n);
    FireRoutine(point, d);
}

void FireStr(const TEventPoint& point, const std::string& s) {
    TData d;
    SetStr(d, s);
    FireRoutine(point, d);
}

void FireNull(const TEventPoint& point) {
    TData d;
    FireRoutine(point, d);
}

// ---- making values ----

void SetNull(TData& value) {
    value.kind = dtEmpty;
    value.continuation = nullptr;
    value.next = nullptr;
}

void SetInt(TData& value, int32_t n) {
    value.kind = dtInteger;
    value.integer = n;
    value.continuation = nullptr;
    value.next = nullptr;
}

void SetStr(TData& value, const std::string& s) {
    value.kind = dtString;
    value.text = s;
    value.continuation = nullptr;
    value.next = nullptr;
}

// ---- linking ----

void BindPoint(uint16_t index, TEventPoint& point, TInputMethod method) {
    point.method = method;
    point.index = index;
}

// ---- conversions ----

int32_t StrToIntPrefix(const std::string& s) {
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    uint32_t n = 0;  // unsigned: overflow wraps instead of being undefined
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) n = n * 10u + uint32_t(s[i] - '0');
    if (negative) n = 0u - n;
    return static_cast<int32_t>(n);
}

std::string DataToStr(const TData& value) {
    switch (value.kind) {
    case dtInteger:
        return std::to_string(value.integer);
    case dtString:
        return value.text;
    case dtReal: {
        char buf[32] = {};
#ifdef _WIN32
        // The system C library's formatter: mingw's own one costs 16 KB.
        _snprintf(buf, sizeof buf - 1, "%.15g", value.real);
#else
        std::snprintf(buf, sizeof buf, "%.15g", value.real);
#endif
        return buf;
    }
    default:
        return std::string();
    }
}

int32_t DataToInt(const TData& value) {
    switch (value.kind) {
    case dtInteger:
        return value.integer;
    case dtString:
        return StrToIntPrefix(value.text);
    case dtReal: {
        // Nearest, halves to even (the default rounding mode), then the low
        // 32 bits; fmod is exact, so even huge values keep their low bits.
        double r = std::fmod(std::nearbyint(value.real), 4294967296.0);
        if (std::isnan(r)) return 0;
        if (r < 0) r += 4294967296.0;
        return static_cast<int32_t>(static_cast<uint32_t>(r));
    }
    default:
        return 0;
    }
}

bool DataIsTrue(const TData& value) { return !(value.kind == dtInteger && value.integer == 0); }

// ---- reading ----

int32_t ReadInt(const TEventPoint& point) {
    TData d;
    ReadRoutine(point, d);
    return DataToInt(d);
}

namespace {
// Takes the head off an incoming chain of values.
void ConsumeHead(TData& value) {
    if (value.next) {
        TData rest = *value.next;
        value = std::move(rest);
    } else {
        value.kind = dtEmpty;
    }
}
}  // namespace

std::string ReadStr(TData& value, const TEventPoint& point, const std::string& def) {
    if (point.IsLinked()) {
        TData answer;
        ReadRoutine(point, answer);
        if (answer.kind != dtNoValue) return DataToStr(answer);
    }
    if (!def.empty() || value.kind == dtEmpty) return def;
    std::string result = DataToStr(value);
    ConsumeHead(value);
    return result;
}

TData ReadData(TData& value, const TEventPoint& point, const TData* def) {
    if (point.IsLinked()) {
        TData answer;
        ReadRoutine(point, answer);
        answer.next = nullptr;
        if (answer.kind != dtNoValue) return answer;
    }
    if (def && def->kind != dtEmpty) return *def;
    TData result = value;
    result.next = nullptr;
    if (value.kind == dtEmpty) value.next = nullptr;
    ConsumeHead(value);
    return result;
}

void QueryPoint(TData& value, const TEventPoint& point) {
    if (point.IsLinked())
        ReadRoutine(point, value);
    else
        value.kind = dtNoValue;
}

TArrayAccessor* ReadArray(const TEventPoint& point) {
    TData d;
    ReadRoutine(point, d);
    return d.kind == dtArray ? static_cast<TArrayAccessor*>(d.ref) : nullptr;
}

// ---- start handlers ----

void AddStartHandler(TStartHandler handler) { StartHandlers().push_back(handler); }

void RunStartHandlers() {
    std::vector<TStartHandler>& list = StartHandlers();
    // The length is read anew each time: handlers may add handlers.
    for (size_t i = 0; i < list.size(); ++i) {
        TStartHandler h = list[i];  // a copy: the list may grow while h runs
        if (h) h();
    }
    list.clear();
    Started = true;
}

// ---- shared helpers ----

TFontRec MakeFont(const std::string& name, uint8_t size, uint8_t style, uint32_t color,
                  uint8_t charset) {
    TFontRec f;
    f.Name = name;
    f.Size = size;
    f.Style = style;
    f.Color = color;
    f.Charset = charset;
    return f;
}

int32_t FontSizeToHeight(int32_t points) {
    if (ScreenResolution == 0) ScreenResolution = PlatformScreenResolution();
    return FontSizeToHeightAt(points, ScreenResolution);
}

int32_t FontSizeToHeightAt(int32_t points, int dpi) {
    // 32-bit arithmetic as the platform does it; C++ division truncates toward zero.
    uint32_t product = uint32_t(points) * uint32_t(dpi) + 36u;
    return static_cast<int32_t>(product) / -72;
}

void CutToken(std::string& text, char delimiter, std::string& token) {
    size_t p = text.find(delimiter);
    if (p == std::string::npos) {
        token = text;
        return;
    }
    token = text.substr(0, p);
    text.erase(0, p + 1);
}

std::unique_ptr<TStrList> NewStrListWithObjects(const std::string& text,
                                                const std::vector<intptr_t>& values) {
    auto list = std::make_unique<TStrList>();
    list->SetText(text);
    // Callers give one value per line; extra lines keep object 0.
    for (int i = 0; i < list->Count() && size_t(i) < values.size(); ++i)
        list->SetObject(i, values[i]);
    return list;
}

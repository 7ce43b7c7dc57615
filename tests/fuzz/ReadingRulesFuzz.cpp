// The reading rules and conversions of data values: every way an element
// reads a value (as a flag, a number or a text, through a data input point
// or from the incoming value), with values, chains, defaults and read
// methods made from the input.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Check.h"
#include "runtime/Share.h"

namespace {

TArrayAccessor g_accessor;
TEventPoint g_somePoint;

bool SameReal(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool Same(const TData& a, const TData& b) {
    return a.kind == b.kind && a.integer == b.integer && a.text == b.text && SameReal(a.real, b.real) &&
           a.continuation == b.continuation && a.next == b.next && a.ref == b.ref;
}

bool IsFresh(const TData& v) { return Same(v, TData()); }

TData MakeValue(FuzzedDataProvider& in, std::vector<TData>& nodes) {
    static const uint8_t kKinds[] = {dtEmpty,  dtInteger, dtString,  dtReal,
                                     dtBitmap, dtArray,   dtNoValue, dtInteger | dtDeferred};
    TData v;
    const uint8_t k = in.ConsumeIntegral<uint8_t>();
    v.kind = k < 224 ? kKinds[k % std::size(kKinds)] : k;  // now and then any byte at all
    v.integer = in.ConsumeIntegral<int32_t>();
    const uint64_t bits = in.ConsumeIntegral<uint64_t>();
    std::memcpy(&v.real, &bits, sizeof v.real);  // NaNs and infinities too
    if (in.ConsumeBool()) v.real = static_cast<double>(in.ConsumeIntegral<int32_t>()) / 2;  // halves
    v.text = in.ConsumeRandomLengthString(64);
    if (in.ConsumeBool()) v.continuation = &g_somePoint;
    if (v.kind == dtArray || in.ConsumeBool()) v.ref = &g_accessor;
    if (!nodes.empty() && in.ConsumeBool())
        v.next = &nodes[in.ConsumeIntegralInRange<size_t>(0, nodes.size() - 1)];
    return v;
}

// The element behind a data input point: a read method that answers in one
// of the ways read methods do, and remembers how it was called.
struct TReader {
    enum How { Whole, Int, Str, Nothing, NoValue };
    How how = Whole;
    TData answer;
    int calls = 0;
    uint16_t index = 0;
    const TData* with = nullptr;
    TData given;  // the value as it came in

    void Read(TData& v, uint16_t i) {
        ++calls;
        index = i;
        with = &v;
        given = v;
        switch (how) {
        case Whole: v = answer; break;
        case Int: SetInt(v, answer.integer); break;
        case Str: SetStr(v, answer.text); break;
        case Nothing: break;
        case NoValue: v.kind = dtNoValue; break;
        }
    }
};

// Leading sign, then digits up to the first other character, 32-bit wrap;
// "digits" are the digits read.
void SplitNumber(const std::string& s, bool& negative, std::string& digits) {
    size_t i = 0;
    negative = false;
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) negative = s[i++] == '-';
    size_t j = i;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
    digits = s.substr(i, j - i);
}

void CheckTextToInt(const std::string& s) {
    const int32_t n = StrToIntPrefix(s);
    TData d;
    SetStr(d, s);
    FUZZ_CHECK(DataToInt(d) == n);
    bool negative;
    std::string digits;
    SplitNumber(s, negative, digits);
    if (digits.size() <= 18) {
        const long long v = digits.empty() ? 0 : std::strtoll(digits.c_str(), nullptr, 10);
        const uint32_t low = static_cast<uint32_t>(static_cast<unsigned long long>(v));
        FUZZ_CHECK(n == static_cast<int32_t>(negative ? 0u - low : low));
    } else {
        // Longer: the high digits times 10^9 plus the last nine, all wrapped.
        const std::string high = digits.substr(0, digits.size() - 9);
        const uint32_t low = static_cast<uint32_t>(std::strtoul(digits.c_str() + high.size(), nullptr, 10));
        const uint32_t whole = static_cast<uint32_t>(StrToIntPrefix(high)) * 1000000000u + low;
        FUZZ_CHECK(n == static_cast<int32_t>(negative ? 0u - whole : whole));
    }
    // What follows the digits does not count; a blank in front stops it.
    FUZZ_CHECK(StrToIntPrefix(s + "x9") == n);
    if (!s.empty()) FUZZ_CHECK(StrToIntPrefix(" " + s) == 0);
}

void CheckConversions(const TData& v) {
    const TData before = v;
    const std::string s = DataToStr(v);
    const int32_t n = DataToInt(v);
    const bool t = DataIsTrue(v);
    FUZZ_CHECK(Same(v, before));
    FUZZ_CHECK(s == DataToStr(v) && n == DataToInt(v) && t == DataIsTrue(v));

    FUZZ_CHECK(t == !(v.kind == dtInteger && v.integer == 0));
    FUZZ_CHECK(IsInt(v) == (v.kind == dtInteger));
    FUZZ_CHECK(IsBitmap(v) == (v.kind == dtBitmap));
    switch (v.kind) {
    case dtInteger: {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%d", static_cast<int>(v.integer));
        FUZZ_CHECK(s == buf);
        FUZZ_CHECK(n == v.integer);
        TData back;
        SetStr(back, s);
        FUZZ_CHECK(DataToInt(back) == v.integer);  // the text reads back as the number
        break;
    }
    case dtString:
        FUZZ_CHECK(s == v.text);
        CheckTextToInt(v.text);
        break;
    case dtReal: {
        const double r = v.real;
        char* end = nullptr;
        const double back = std::strtod(s.c_str(), &end);
        FUZZ_CHECK(!s.empty() && *end == '\0');
        if (std::isfinite(r)) {
            // Fifteen digits of r; read in the wider type, since near the
            // largest double they round to text beyond it.
            const long double wide = std::strtold(s.c_str(), nullptr);
            FUZZ_CHECK(std::fabs(wide - r) <= std::fabs(static_cast<long double>(r)) * 1e-14L);
            if (r == std::floor(r) && std::fabs(r) < 1e15) FUZZ_CHECK(back == r);
            if (std::fabs(r) < 2147483647.0) {
                // The nearest integer; of two, the even one.
                const double diff = std::fabs(static_cast<double>(n) - r);
                FUZZ_CHECK(diff <= 0.5);
                if (diff == 0.5) FUZZ_CHECK(n % 2 == 0);
            }
            if (std::fabs(r) < 9e18) {
                // Beyond 32 bits: the low 32 bits of the nearest integer.
                const auto whole = static_cast<unsigned long long>(std::llrint(r));
                FUZZ_CHECK(n == static_cast<int32_t>(static_cast<uint32_t>(whole)));
            }
        }
        break;
    }
    default:
        FUZZ_CHECK(s.empty());
        FUZZ_CHECK(n == 0);
    }
}

// The incoming value once the rules took its head: the next value of the
// chain, or the value itself turned empty.
TData Consumed(const TData& before) {
    if (before.next) return *before.next;
    TData v = before;
    v.kind = dtEmpty;
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    ResetShare();
    const bool enabled = in.ConsumeBool();
    if (enabled) EnableEvents();

    // A chain of values to point into; made whole before anything refers
    // to it, so the references stay put.
    std::vector<TData> nodes;
    nodes.reserve(4);
    const size_t count = in.ConsumeIntegralInRange<size_t>(0, 4);
    for (size_t i = 0; i < count; ++i) nodes.push_back(TData());
    for (size_t i = 0; i < count; ++i) nodes[i] = MakeValue(in, nodes);

    TReader reader;
    reader.how = static_cast<TReader::How>(in.ConsumeIntegralInRange<int>(0, 4));
    reader.answer = MakeValue(in, nodes);

    // The point: not linked, linked to the reader, or holding a code
    // reference below 64K, which counts as not linked.
    TEventPoint point;
    const int link = in.ConsumeIntegralInRange<int>(0, 2);
    const uint16_t index = in.ConsumeIntegral<uint16_t>();
    if (link == 1) BindPoint<&TReader::Read>(index, point, &reader);
    if (link == 2)
        point.method = TInputMethod::Raw(
            reinterpret_cast<TInputMethod::Code>(in.ConsumeIntegralInRange<uintptr_t>(1, 0xFFFF)), &reader);
    const bool linked = link == 1;
    FUZZ_CHECK(point.IsLinked() == linked);
    const bool calls = linked && enabled;

    TData value = MakeValue(in, nodes);
    TData defData = MakeValue(in, nodes);
    const std::string defText = in.ConsumeBool() ? std::string() : in.ConsumeRandomLengthString(32);

    // What the read method leaves in a fresh value, when it is called.
    TData answered;
    if (calls) {
        TReader probe = reader;
        probe.Read(answered, index);
    }

    for (const TData& n : nodes) CheckConversions(n);
    CheckConversions(value);
    CheckConversions(reader.answer);
    CheckTextToInt(defText);

    const TData before = value;
    const int op = in.ConsumeIntegralInRange<int>(0, 5);
    switch (op) {
    case 0: {  // ReadInt
        const int32_t n = ReadInt(point);
        FUZZ_CHECK(n == (calls ? DataToInt(answered) : 0));
        break;
    }
    case 1: {  // ReadStr
        const std::string s = ReadStr(value, point, defText);
        if (linked && answered.kind != dtNoValue) {
            FUZZ_CHECK(s == DataToStr(answered));
            FUZZ_CHECK(Same(value, before));
        } else if (!defText.empty() || before.kind == dtEmpty) {
            FUZZ_CHECK(s == defText);
            FUZZ_CHECK(Same(value, before));
        } else {
            FUZZ_CHECK(s == DataToStr(before));
            FUZZ_CHECK(Same(value, Consumed(before)));
        }
        break;
    }
    case 2:
    case 3: {  // ReadData, with a default of its own or the incoming value as default
        const TData* def = nullptr;
        if (in.ConsumeBool()) def = op == 2 ? &defData : &value;
        const TData defBefore = def ? *def : TData();
        const TData r = ReadData(value, point, def);
        if (linked && answered.kind != dtNoValue) {
            TData want = answered;
            want.next = nullptr;
            FUZZ_CHECK(Same(r, want));
            FUZZ_CHECK(Same(value, before));
        } else if (def && defBefore.kind != dtEmpty) {
            FUZZ_CHECK(Same(r, defBefore));
            FUZZ_CHECK(Same(value, before));
        } else {
            TData want = before;
            want.next = nullptr;
            FUZZ_CHECK(Same(r, want));
            TData start = before;
            if (start.kind == dtEmpty) start.next = nullptr;
            FUZZ_CHECK(Same(value, Consumed(start)));
        }
        break;
    }
    case 4: {  // QueryPoint
        QueryPoint(value, point);
        if (!linked) {
            TData want = before;
            want.kind = dtNoValue;
            FUZZ_CHECK(Same(value, want));
        } else if (!enabled) {
            FUZZ_CHECK(Same(value, before));
        } else {
            // The read method fills the caller's own value.
            FUZZ_CHECK(reader.calls == 1 && reader.with == &value && Same(reader.given, before));
            TData want = before;
            TReader probe = reader;
            probe.Read(want, index);
            FUZZ_CHECK(Same(value, want));
        }
        break;
    }
    case 5: {  // ReadArray
        TArrayAccessor* a = ReadArray(point);
        FUZZ_CHECK(a == (calls && answered.kind == dtArray ? static_cast<TArrayAccessor*>(answered.ref)
                                                           : nullptr));
        break;
    }
    }
    if (op != 4) {
        // Reads through a point call its method once, with a fresh value,
        // and only once events run.
        FUZZ_CHECK(reader.calls == (calls ? 1 : 0));
        if (calls) FUZZ_CHECK(IsFresh(reader.given) && reader.with != &value);
    }
    if (calls) FUZZ_CHECK(reader.index == index);
    for (const TData& n : nodes) CheckConversions(n);

    // Icon references: the part before the first delimiter, and the rest.
    {
        std::string text = in.ConsumeRandomLengthString(64);
        const char delimiter = in.ConsumeBool() ? '=' : in.ConsumeIntegral<char>();
        const std::string whole = text;
        std::string token = "old";
        CutToken(text, delimiter, token);
        const size_t at = whole.find(delimiter);
        if (at == std::string::npos) {
            FUZZ_CHECK(token == whole && text == whole);
        } else {
            FUZZ_CHECK(token.find(delimiter) == std::string::npos);
            FUZZ_CHECK(token + delimiter + text == whole);
        }
    }
    ResetShare();
    return 0;
}

// Data values for the tests, native and Windows alike: making them in one
// call, and showing them as one short text that an assertion can compare.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "runtime/Share.h"

inline TData Int(int32_t n) {
    TData d;
    SetInt(d, n);
    return d;
}

inline TData Str(const std::string& s) {
    TData d;
    SetStr(d, s);
    return d;
}

inline TData Real(double r) {
    TData d;
    d.kind = dtReal;
    d.real = r;
    return d;
}

// A value of the given kind and nothing else set: dtEmpty gives empty.
inline TData Kind(uint8_t kind) {
    TData d;
    d.kind = kind;
    return d;
}

inline TData Empty() { return Kind(dtEmpty); }

// "()", "10", "'text'", "1.5r"; other kinds by their number.
inline std::string Show(const TData& d) {
    switch (d.kind) {
    case dtEmpty: return "()";
    case dtInteger: return std::to_string(d.integer);
    case dtString: return "'" + d.text + "'";
    case dtReal: {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%gr", d.real);
        return buf;
    }
    default: return "kind " + std::to_string(d.kind);
    }
}

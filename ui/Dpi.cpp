#include "ui/Dpi.h"

namespace {

int32_t Saturate(int64_t v) {
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v);
}

// round(v * mul / div), halves away from zero. Divided in 32 bits: the
// 64-bit division would bring in the C runtime's long division for it.
// With |v| = a * div + b, the quotient is a * mul + round(b * mul / div);
// b * mul stays far below 2^32 for any sane DPI.
int32_t MulDivRounded(int32_t v, int mul, int div) {
    const uint32_t m = v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
    const uint32_t d = static_cast<uint32_t>(div), k = static_cast<uint32_t>(mul);
    const int64_t q = int64_t(m / d) * k + (m % d * k + d / 2) / d;
    return Saturate(v < 0 ? -q : q);
}

}  // namespace

int32_t ScaleToDpi(int32_t v, int dpi) {
    dpi = SaneDpi(dpi);
    return dpi == kBaseDpi ? v : MulDivRounded(v, dpi, kBaseDpi);
}

int32_t ScaleBetween(int32_t v, int from, int to) {
    from = SaneDpi(from);
    to = SaneDpi(to);
    return from == to ? v : MulDivRounded(v, to, from);
}

int32_t FitAtDpi(int32_t natural, int32_t base, int dpi) {
    if (SaneDpi(dpi) == kBaseDpi) return natural;
    const int32_t scaled = ScaleToDpi(base, dpi);
    return scaled > natural ? scaled : natural;
}

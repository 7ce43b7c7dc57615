#include "ui/Dpi.h"

namespace {

int32_t Saturate(int64_t v) {
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v);
}

int32_t MulDivRounded(int32_t v, int mul, int div) {
    const int64_t n = int64_t(v) * mul;
    const int64_t q = ((n < 0 ? -n : n) + div / 2) / div;
    return Saturate(n < 0 ? -q : q);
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

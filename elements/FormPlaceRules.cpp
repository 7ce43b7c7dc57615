#include "elements/FormPlaceRules.h"

#include <algorithm>
#include <climits>

bool ProfileCoordinate(std::string_view text, int32_t& v) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return false;
    int64_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
        if (n > int64_t(INT32_MAX) + 1) return false;  // beyond any 32-bit value, however long
    }
    if (negative) n = -n;
    if (n < INT32_MIN || n > INT32_MAX) return false;
    v = static_cast<int32_t>(n);
    return true;
}

bool RegistryCoordinate(const uint8_t* data, size_t size, int32_t& v) {
    if (!data || size == 0 || size > 4) return false;
    uint32_t n = 0;
    for (size_t i = 0; i < size; ++i) n |= uint32_t(data[i]) << (8 * i);
    v = static_cast<int32_t>(n);
    return true;
}

namespace {
int32_t Saturate(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// A size that fits: the stored one when a user could have made it, else the
// current one; never more than the room there is.
int32_t FitSize(int32_t stored, int32_t current, int32_t minimum, int64_t room) {
    const int64_t size = stored >= minimum ? stored : current;
    return Saturate(std::max<int64_t>(0, std::min(size, room)));
}

// A start that keeps [start, start + size) inside [low, high) when it can,
// else at low.
int32_t FitStart(int32_t start, int32_t size, int32_t low, int32_t high) {
    const int64_t last = std::max<int64_t>(low, int64_t(high) - size);
    return Saturate(std::clamp<int64_t>(start, low, last));
}
}  // namespace

TScreenArea AreaOf(const TFormPlace& p) {
    return {p.left, p.top, Saturate(int64_t(p.left) + p.width), Saturate(int64_t(p.top) + p.height)};
}

TFormPlace FitOnWorkArea(const TFormPlace& stored, const TFormPlace& current, const TScreenArea& work,
                         int32_t minWidth, int32_t minHeight) {
    TFormPlace p;
    p.width = FitSize(stored.width, current.width, minWidth, int64_t(work.right) - work.left);
    p.height = FitSize(stored.height, current.height, minHeight, int64_t(work.bottom) - work.top);
    p.left = FitStart(stored.left, p.width, work.left, work.right);
    p.top = FitStart(stored.top, p.height, work.top, work.bottom);
    return p;
}

#include "ui/FontFit.h"

#include <cstdint>

namespace {

int64_t Magnitude(int v) { return v < 0 ? -int64_t(v) : int64_t(v); }

}  // namespace

int CrispHeight(int asked, const TFaceSizes& face) {
    if (asked == 0 || face.scalable || face.sizes.empty()) return asked;
    const bool em = asked < 0;
    const int64_t want = Magnitude(asked);
    int64_t below = 0, smallest = 0;
    for (const TFaceSize& s : face.sizes) {
        const int64_t h = em ? s.em : s.cell;
        if (h <= 0) continue;
        if (h <= want && h > below) below = h;
        if (!smallest || h < smallest) smallest = h;
    }
    const int64_t crisp = below ? below : smallest ? smallest : want;
    return static_cast<int>(em ? -crisp : crisp);
}

bool FallsShort(int asked, const TFaceSizes& face) {
    return Magnitude(CrispHeight(asked, face)) * 10 < Magnitude(asked) * 9;
}

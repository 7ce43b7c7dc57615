#include "ui/PanelRules.h"

namespace {

constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF;

// Each channel halved before adding, so that no channel carries into the next.
uint32_t Average(uint32_t c, uint32_t d) { return ((c & 0xFEFEFE) >> 1) + ((d & 0xFEFEFE) >> 1); }

int Low16(int v) { return static_cast<uint16_t>(v); }

TRect Shrunk(const TRect& r) { return {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}; }

bool Empty(const TRect& r) { return r.Width() <= 0 || r.Height() <= 0; }

// `count` nested frames from r inwards, as many as fit; r ends inside the
// last of them. A width of -1 is 65,535 frames, most of them in nothing.
void AddFrames(std::vector<TPanelFrame>& out, TRect& r, int count, uint32_t topLeft,
               uint32_t bottomRight) {
    for (int i = 0; i < count && !Empty(r); ++i) {
        out.push_back({r, topLeft, bottomRight});
        r = Shrunk(r);
    }
}

void AddBevel(std::vector<TPanelFrame>& out, TRect& r, uint8_t kind, const TPanelLook& look) {
    if (kind == bvNone) return;
    const uint32_t dark = look.givenShades ? look.dark : DarkShade(look.rgb),
                   light = look.givenShades ? look.light : LightShade(look.rgb);
    if (kind == bvLowered)
        AddFrames(out, r, Low16(look.bevelWidth), dark, light);
    else
        AddFrames(out, r, Low16(look.bevelWidth), light, dark);
}

}  // namespace

uint32_t DarkShade(uint32_t rgb) { return Average(rgb, kBlack); }
uint32_t LightShade(uint32_t rgb) { return Average(rgb, kWhite); }

TPanelPaint PlanPanelPaint(const TRect& client, const TPanelLook& look) {
    TPanelPaint p;
    TRect r = client;
    AddBevel(p.frames, r, look.bevelOuter, look);
    AddFrames(p.frames, r, Low16(look.borderWidth), look.rgb, look.rgb);
    AddBevel(p.frames, r, look.bevelInner, look);
    p.inside = r;
    return p;
}

int PanelSpacing(const TPanelLook& look) {
    const int bevel = Low16(look.bevelWidth);
    return (look.bevelOuter != bvNone ? bevel : 0) + Low16(look.borderWidth) +
           (look.bevelInner != bvNone ? bevel : 0);
}

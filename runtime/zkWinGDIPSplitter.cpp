#include "runtime/zkWinGDIPSplitter.h"

#include "ui/Contrast.h"
#include "ui/Dpi.h"
#include "ui/Gdiplus.h"

namespace {
constexpr uint8_t kOpaque = 255;

// A field's colour as the bar draws it: its own RGB, or with high contrast
// the system colour, resolved.
uint32_t BarColor(uint32_t own, int systemIndex) { return HighContrast() ? GetSysColor(systemIndex) : own; }
}  // namespace

void TZKGDIPSplitter::Setup() {
    if (!SplitParent) return;
    // GDI+ starts with the first bar that needs it, not with every program.
    StartGdiplus();
    TControl::AlignBatch once(*SplitParent);  // made, sized and aligned: one realign
    SplitControl = std::make_unique<TSplitter>(SplitParent, Px(MinSizePrev), Px(MinSizeNext));
    if (GripStyle == gripLineAndDots)
        DotFactor = 1.5f;
    else
        DotCount = 5;
    SizeAndAlign(*SplitControl);
    SplitControl->onPaint = TPaintSlot::Of<&TZKGDIPSplitter::PaintSplitter>(this);
    SplitControl->onResize = TNotifySlot::Of<&TZKGDIPSplitter::SplitterResized>(this);
}

// The fields are 96-DPI pixels; the bar shows them at its parent's DPI.
int32_t TZKGDIPSplitter::Px(int32_t v) const { return ScaleToDpi(v, SplitParent->Dpi()); }

void TZKGDIPSplitter::Rescale() {
    // Before Setup there is no bar to adjust, and Setup itself scales to the parent's current DPI.
    if (!SplitControl || !SplitParent) return;
    SplitControl->minPrev = Px(MinSizePrev);
    SplitControl->minNext = Px(MinSizeNext);
    SizeAndAlign(*SplitControl);
}

// A SplitSize of 8 becomes 12 at 144 DPI. An alignment that is neither horizontal nor vertical
// leaves size, alignment and cursor as they were.
void TZKGDIPSplitter::SizeAndAlign(TSplitter& s) {
    if (IsHorizontalBar(SplitAlign)) {
        s.SetHeight(Px(SplitSize));
        s.SetAlign(static_cast<TAlign>(SplitAlign));
        s.SetCursor(LoadCursor(nullptr, IDC_SIZENS));
    } else if (IsVerticalBar(SplitAlign)) {
        s.SetWidth(Px(SplitSize));
        s.SetAlign(static_cast<TAlign>(SplitAlign));
        s.SetCursor(LoadCursor(nullptr, IDC_SIZEWE));
    }
    // A new size alone does not place an aligned control again.
    SplitParent->Realign();
}

void TZKGDIPSplitter::PaintSplitter(TControl*, HDC dc) {
    if (!SplitControl) return;
    const TRect r = SplitControl->ClientRect();
    TGdipGraphics g(dc);
    const TBarGradient grad =
        BarGradient(SplitAlign, ColorToARGB(BarColor(CenterColor, COLOR_BTNFACE), kOpaque),
                    ColorToARGB(BarColor(EdgeColor, COLOR_BTNSHADOW), kOpaque));
    if (!grad.draw) return;
    const TGdipRect rect{r.left, r.top, r.Width(), r.Height()};
    const TGdipBrush brush = TGdipBrush::LinearGradient(rect, grad.colors[1], grad.colors[0],
                                                        grad.angle, grad.colors, grad.positions, 3);
    g.FillRect(brush, rect);
    switch (GripStyle) {
    case gripLine: PaintLine(g, r); break;
    case gripDots: PaintDots(g, r); break;
    case gripLineAndDots:
        PaintLine(g, r);
        PaintDots(g, r);
        break;
    default: break;
    }
}

void TZKGDIPSplitter::SplitterResized(TControl*) {
    // Gradient and grip are laid out over the whole client area, so repainting only a newly
    // exposed strip would leave pieces of the old grip.
    if (SplitControl) SplitControl->Invalidate(true);
}

void TZKGDIPSplitter::PaintLine(TGdipGraphics& g, const TRect& client) {
    g.SetAntiAlias();
    const TGripLine l = GripLine(SplitAlign, client.Width(), client.Height());
    const TGdipPen pen(ColorToARGB(BarColor(GripColor, COLOR_BTNTEXT), kOpaque), l.width);
    g.DrawLine(pen, l.x0, l.y0, l.x1, l.y1);
    GripLength = l.length;
}

void TZKGDIPSplitter::PaintDots(TGdipGraphics& g, const TRect& client) {
    const int w = client.Width(), h = client.Height();
    if (GripStyle == gripLineAndDots)
        DotCount = DotCountFor(GripLength, IsVerticalBar(SplitAlign) ? w : h, DotFactor);
    g.SetAntiAlias();
    const TGdipBrush brush =
        TGdipBrush::Solid(ColorToARGB(GripStyle == gripDots ? BarColor(GripColor, COLOR_BTNTEXT)
                                                            : BarColor(CenterColor, COLOR_BTNFACE),
                                      kOpaque));
    for (const TDot& d : GripDots(SplitAlign, w, h, DotCount)) g.FillEllipse(brush, d.x, d.y, d.d, d.d);
}

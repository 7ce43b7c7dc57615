// TZKGDIPSplitter: the bar beside an aligned window element that the user
// drags to resize it, painted with GDI+: a gradient edge - centre - edge
// across the bar and over it a grip of a rounded line, a row of dots, or both.
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/GdipSplitterRules.h"
#include "ui/Splitter.h"

class TGdipGraphics;

class TZKGDIPSplitter {
public:
    explicit TZKGDIPSplitter(TControl* parent) : SplitParent(parent) {}
    TZKGDIPSplitter(const TZKGDIPSplitter&) = delete;
    TZKGDIPSplitter& operator=(const TZKGDIPSplitter&) = delete;

    TControl* SplitParent = nullptr;
    // Ours to free: our control library's parents do not own their children.
    std::unique_ptr<TSplitter> SplitControl;
    int32_t DotCount = 0;     // the dot row has DotCount + 1 dots each side of the centre one
    float DotFactor = 0;      // with gripLineAndDots: how many bar thicknesses a dot takes
    float GripLength = 0;     // the line's length, as the last PaintLine drew it
    uint8_t SplitAlign = 0;   // a TSplitAlign; anything else paints nothing
    enum : uint8_t { gripLine = 0, gripDots = 1, gripLineAndDots = 2 };
    uint8_t GripStyle = gripLine;
    int32_t SplitSize = 0;    // the bar's thickness
    uint32_t CenterColor = 0;  // Win32 colours; also the dots' with gripLineAndDots
    uint32_t EdgeColor = 0;
    uint32_t GripColor = 0;    // the line's, and the dots' with gripDots
    int32_t MinSizePrev = 0, MinSizeNext = 0;

    // Makes the splitter control in SplitParent and hooks its painting.
    void Setup();
    // The bar's thickness and limits again, for its parent's new DPI.
    void Rescale();
    void PaintSplitter(TControl* sender, HDC dc);
    void SplitterResized(TControl* sender);
    void PaintLine(TGdipGraphics& g, const TRect& client);
    void PaintDots(TGdipGraphics& g, const TRect& client);

private:
    void SizeAndAlign(TSplitter& s);
    int32_t Px(int32_t v) const;
};

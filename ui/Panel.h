// A bevelled panel: a container control that paints, from its edge inwards,
// an outer bevel, a plain border and an inner bevel, then its background and
// a one-line caption. A left-button press released over it is a click.
#pragma once

#include "ui/Control.h"
#include "ui/PanelRules.h"

class TPanel : public TControl {
public:
    enum TFrameStyle : uint8_t { fsNoFrame = 0, fsSingleFrame = 1 };  // single: WS_BORDER, sunken edge
    enum THorzAlignment : uint8_t { taLeft = 0, taRight = 1, taCentre = 2 };
    enum TVertAlignment : uint8_t { vaCentre = 0, vaTop = 1, vaBottom = 2 };

    struct CreateArgs {
        uint8_t bevelOuter = bvNone;
        uint8_t bevelInner = bvNone;
        int bevelWidth = 1;
        int borderWidth = 0;
        uint8_t frameStyle = fsNoFrame;
        TRect bounds;   // where it starts in the parent
        bool visible = false;  // built hidden: its element shows it once it is set up
        const TFontSpec* font = nullptr;  // the font it starts with (see TControl::CreateArgs)
    };
    TPanel(TControl* parent, const CreateArgs& args);

    const TPanelLook& Look() const { return look_; }
    // New bevel and border widths (a new DPI): the panel is painted again.
    void SetFrameWidths(int bevelWidth, int borderWidth);
    uint8_t Alignment() const { return alignment_; }
    void SetAlignment(uint8_t alignment);
    uint8_t VerticalAlignment() const { return verticalAlignment_; }
    void SetVerticalAlignment(uint8_t alignment);

    // A group, named by its caption.
    bool Describes() const override { return true; }
    void DescribeAccess(TAccessInfo& info) override;

    // Paints the whole panel into dc, as its WM_PAINT does.
    void PaintTo(HDC dc);

protected:
    bool HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

private:
    bool Paint();
    bool PrintClient(HDC dc);
    bool EraseBackground(HDC dc, LRESULT& result);
    bool TextChanged(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);
    void Press();
    void Release(LPARAM lp);
    void PaintFrames(HDC dc, const TPanelPaint& plan);
    void PaintCaption(HDC dc, const TRect& inside);

    TPanelLook look_;
    uint8_t alignment_ = taLeft;
    uint8_t verticalAlignment_ = vaCentre;
    bool pressed_ = false;  // a left press began here and is not released yet
};

#include "elements/zkPanel.h"

TZKPanel::TZKPanel(TControl* parent) : TZKWin(parent) {
    // The panel paints its own frame: the flat look adds no plain border to it.
    ownFrame_ = true;
}

void TZKPanel::Init() {
    TPanel::CreateArgs args;
    args.bevelOuter = BevelOuter;
    args.bevelInner = BevelInner;
    args.bevelWidth = Px(BevelWidth);
    args.borderWidth = Px(BorderWidth);
    args.frameStyle = FrameStyle;
    // Made at its place: the base's placement then has nothing to move.
    args.bounds = ScaledBounds();
    const TFontSpec font = ElementFont();
    args.font = &font;
    Control = std::make_unique<TPanel>(ParentControl, args);
    TZKWin::Init();
    TPanel& p = *PanelControl();
    if (p.Text() != Caption) p.SetText(Caption);
    p.SetVerticalAlignment(TPanel::vaCentre);
    p.SetAlignment(Alignment);
    p.onClick = TNotifySlot::Of<&TZKPanel::Click>(this);
}

void TZKPanel::DpiChanged(int) { PanelControl()->SetFrameWidths(Px(BevelWidth), Px(BorderWidth)); }

bool TZKPanel::DoMessage(TMsg& msg, LRESULT& result) {
    switch (msg.message) {
    case WM_SIZE:
    case WM_ENABLE: RepaintWhole(); break;
    }
    return TZKWin::DoMessage(msg, result);
}

// Bevels sit at the edges: after a resize or an enable every part is stale.
void TZKPanel::RepaintWhole() { Control->Invalidate(); }

void TZKPanel::Click(TControl*) { FireNull(onClick); }

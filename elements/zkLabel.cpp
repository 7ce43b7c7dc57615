#include "elements/zkLabel.h"

TZKLabel::TZKLabel(TControl* parent) : TZKWin(parent) {
    Control = std::make_unique<TStatic>(parent, "", VisibleIfHeard() != 0);
    Control->onClick = TNotifySlot::Of<&TZKLabel::Click>(this);
}

// The caption before the label is placed: fitted to it, it is placed once.
void TZKLabel::FitContent(TControl& c) { c.SetText(Caption); }

void TZKLabel::Init() {
    TZKWin::Init();
    initDone_ = true;
    // Tested only here, so at least one hover field must be set before Init.
    if (HoverColor != 0 || HoverUnderline != 0) {
        Control->onMouseEnter = TNotifySlot::Of<&TZKLabel::DoMouseEnter>(this);
        Control->onMouseLeave = TNotifySlot::Of<&TZKLabel::DoMouseLeave>(this);
    }
}

void TZKLabel::DoMouseEnter(TControl* sender) {
    TZKWin::DoMouseEnter(sender);
    TFontSpec f = Control->Font();
    // Zero means leave the colour alone, so 0 itself cannot serve as a hover colour.
    if (HoverColor != 0) f.color = HoverColor;
    if (HoverUnderline != 0) f.style |= fsUnderline;
    Control->SetFont(f);
    Control->Invalidate();
}

void TZKLabel::DoMouseLeave(TControl* sender) {
    TZKWin::DoMouseLeave(sender);
    TFontSpec f = Control->Font();
    if (HoverColor != 0) f.color = Font.Color;  // the element's colour, not the one before entering
    if (HoverUnderline != 0) f.style &= ~fsUnderline;
    Control->SetFont(f);
    Control->Invalidate();
}

void TZKLabel::Click(TControl*) {
    // Sends the text now shown, which SetText may have changed without touching Caption.
    if (CaptionOnClick)
        FireStr(onClick, Control->Text());
    else
        FireNull(onClick);
}

void TZKLabel::SetText(TData& value, uint16_t) { Control->SetText(ReadStr(value, TextSource, "")); }

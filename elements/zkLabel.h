// TZKLabel: one line of static text; SetText shows a value as text, a click
// fires onClick, and it may change colour and underline under the mouse.
#pragma once

#include <string>

#include "runtime/Win.h"
#include "ui/StdControls.h"

class TZKLabel : public TZKWin {
public:
    explicit TZKLabel(TControl* parent);

    TEventPoint onClick;
    uint32_t HoverColor = 0;
    uint8_t HoverUnderline = 0;
    std::string Caption;
    uint8_t CaptionOnClick = 0;
    TEventPoint TextSource;  // data input point

    void SetAlignment(uint8_t value) { Text()->SetAlignment(value); }
    // Before Init the label is fitted once, to its caption, when Init places it.
    void SetAutoSize(uint8_t value) { Text()->SetAutoSize(value == 1, initDone_); }
    void Init() override;
    void FitContent(TControl& c) override;
    void DoMouseEnter(TControl* sender) override;
    void DoMouseLeave(TControl* sender) override;
    void SetText(TData& value, uint16_t index);

private:
    void Click(TControl*);
    TStatic* Text() { return static_cast<TStatic*>(Control.get()); }
    bool initDone_ = false;
};

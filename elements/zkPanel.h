// TZKPanel: a bevelled panel other window elements are placed on; a click
// fires onClick.
#pragma once

#include <string>

#include "runtime/Win.h"
#include "ui/Panel.h"

class TZKPanel : public TZKWin {
public:
    explicit TZKPanel(TControl* parent);

    std::string Caption;
    uint8_t BevelInner = bvNone;  // TBevelKind: 0 none, 1 lowered, any other raised
    uint8_t BevelOuter = bvNone;  // TBevelKind
    int32_t BevelWidth = 1;       // low 16 bits
    uint8_t FrameStyle = TPanel::fsNoFrame;  // TPanel::TFrameStyle
    int32_t BorderWidth = 0;      // low 16 bits
    uint8_t Alignment = TPanel::taLeft;      // TPanel::THorzAlignment
    TEventPoint onClick;

    bool DoMessage(TMsg& msg, LRESULT& result) override;

protected:
    void DpiChanged(int oldDpi) override;

public:
    void Init() override;

    TPanel* PanelControl() { return static_cast<TPanel*>(Control.get()); }

private:
    void Click(TControl*);
    void RepaintWhole();
};

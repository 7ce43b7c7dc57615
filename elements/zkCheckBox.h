// TZKCheckBox: a check box whose every click fires onCheck, then onChange,
// each with the state read at that moment. Note SetChecked(0) checks it.
#pragma once

#include <string>

#include "runtime/Win.h"
#include "ui/StdControls.h"

class TZKCheckBox : public TZKWin {
public:
    explicit TZKCheckBox(TControl* parent);

    TEventPoint onCheck, onChange;

    void SetCaption(const std::string& text) { Control->SetText(text); }
    void SetChecked(uint8_t value) { Box()->SetChecked(value == 0); }

private:
    void Click(TControl*);
    TButton* Box() { return static_cast<TButton*>(Control.get()); }
};

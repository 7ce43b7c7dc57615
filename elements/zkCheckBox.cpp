#include "elements/zkCheckBox.h"

TZKCheckBox::TZKCheckBox(TControl* parent) : TZKWin(parent) {
    // Built hidden before the start: the base Init shows it once it is placed.
    Control = std::make_unique<TButton>(parent, "CheckBox",
                                        WS_CHILD | WS_TABSTOP | BS_AUTOCHECKBOX | VisibleIfHeard());
    Control->onClick = TNotifySlot::Of<&TZKCheckBox::Click>(this);
}

void TZKCheckBox::Click(TControl*) {
    // Read anew for each point: a receiver of onCheck may change the box.
    FireInt(onCheck, Box()->Checked() ? 1 : 0);
    FireInt(onChange, Box()->Checked() ? 1 : 0);
}

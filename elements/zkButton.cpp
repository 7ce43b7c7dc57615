#include "elements/zkButton.h"

#include "ui/Form.h"
#include "ui/Icon.h"

void TZKButton::SetIcon(HICON icon) { IconObject.Reset(icon); }

void TZKButton::Init() {
    CreateButton();
    TZKWin::Init();
    PutChosenIcon();
    // In place of the base's release handler: a split button fires no onMouseUp.
    if (SplitButton == 1) Control->onMouseUp = TMouseSlot::Of<&TZKButton::SplitRelease>(this);
}

void TZKButton::CreateButton() {
    // Built hidden, as elements build their windows before the start: the
    // base Init shows it once, when it is placed.
    // With the font the base Init gives: the button measures its text once.
    const TFontSpec font = ElementFont();
    Control = std::make_unique<TButton>(ParentControl, Caption.c_str(),
                                        WS_CHILD | WS_TABSTOP | BS_PUSHLIKE | VisibleIfHeard(), &font);
    Control->onClick = TNotifySlot::Of<&TZKButton::Click>(this);
    // The style as created: making the button the form's default changes its
    // type bits, and BS_CHECKBOX on top of BS_DEFPUSHBUTTON would be an auto
    // check box.
    const DWORD created = Control->Style();
    if (TForm* form = Control->Form()) form->SetDefaultButton(Default ? Control.get() : nullptr);
    if (SplitButton == 1)
        Control->SetStyle(WS_CHILD | WS_GROUP | WS_TABSTOP | BS_SPLITBUTTON | (created & WS_VISIBLE));
    else
        Control->SetStyle(created | BS_MULTILINE | BS_CHECKBOX);  // push-like, it looks a push button
}

void TZKButton::PutChosenIcon() {
    if (ShellIconIndex == NoShellIcon) {
        if (ShowIcon == 1) PutIcon(IconObject.Get());
        return;
    }
    // A shell icon, whatever ShowIcon says; a failed extraction leaves the
    // button an empty image.
    IconObject.Reset(ExtractModuleIcon("shell32.dll", ShellIconIndex));
    PutIcon(IconObject.Get());
}

void TZKButton::PutIcon(HICON icon) {
    Control->SetStyle(Control->Style() | BS_ICON);
    HANDLE old = Button()->SetIconImage(icon);
    // The button hands back the image it showed before; it is not ours unless
    // it was a different icon of the platform's making.
    if (old && old != icon && old != IconObject.Get()) DestroyIcon(static_cast<HICON>(old));
}

void TZKButton::Click(TControl*) { FireCopy(onClick, Data); }

void TZKButton::SplitRelease(TControl* sender, TMouseEvent& e) {
    if (sender != Control.get()) return;
    if (!InSplitPart(e.x, e.y, Control->Width(), Control->Height(), Px(20))) return;
    const POINT p = PointBelowControl();
    FireInt(onDropDown, static_cast<int32_t>((uint32_t(p.y) << 16) + uint32_t(p.x)));
    Control->Focus();
    Control->Invalidate();
}

#include "elements/zkButton.h"

#include <shellapi.h>

#include "ui/Form.h"

void TZKButton::SetIcon(HICON icon) { IconObject.Reset(icon); }

void TZKButton::Init() {
    Control = std::make_unique<TButton>(ParentControl, Caption.c_str(), 0x50011000);
    Control->onClick = TNotifySlot::Of<&TZKButton::Click>(this);
    // The style as created: making the button the form's default changes its
    // type bits, and 0x2002 on top of BS_DEFPUSHBUTTON would be an auto check box.
    const DWORD created = Control->Style();
    if (TForm* form = Control->Form()) form->SetDefaultButton(Default ? Control.get() : nullptr);
    if (SplitButton == 1)
        Control->SetStyle(0x5003000C);
    else
        Control->SetStyle(created | 0x2002);

    TZKWin::Init();

    if (ShowIcon == 1 && ShellIconIndex == -1) PutIcon(IconObject.Get());
    if (ShellIconIndex != -1) {
        IconObject.Reset();
        HICON icon = ExtractIconA(GetModuleHandleA(nullptr), "shell32.dll", static_cast<UINT>(ShellIconIndex));
        if (reinterpret_cast<uintptr_t>(icon) > 1) IconObject.Reset(icon);
        PutIcon(IconObject.Get());
    }
    if (SplitButton == 1) Control->onMouseUp = TMouseSlot::Of<&TZKButton::SplitRelease>(this);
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
    if (!InSplitPart(e.x, e.y, Control->Width(), Control->Height())) return;
    POINT p{Control->Left(), Control->Top()};
    ClientToScreen(Control->Handle(), &p);
    const int32_t x0 = p.x - Control->Left();
    const int32_t y1 = p.y - Control->Top() + Control->Height();
    FireInt(onDropDown, static_cast<int32_t>((uint32_t(y1) << 16) + uint32_t(x0)));
    Control->Focus();
    Control->Invalidate();
}

// The standard controls: push button and check box ("BUTTON") and static text.
#pragma once

#include <string>

#include "ui/Control.h"

class TButton : public TControl {
public:
    // font: the one it starts with (see TControl::CreateArgs).
    TButton(TControl* parent, const char* text, DWORD style, const TFontSpec* font = nullptr);
    bool Checked() const;
    void SetChecked(bool on);
    // Shows the icon (not owned); returns the image the button had before.
    HANDLE SetIconImage(HICON icon);
    // A push, check, radio or split button, or a group, named by its caption.
    bool Describes() const override { return true; }
    void DescribeAccess(TAccessInfo& info) override;
    HRESULT DoAccessAction() override;  // a click

protected:
    bool HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
};

class TStatic : public TControl {
public:
    // Made hidden unless shown: its element shows it once it is set up.
    TStatic(TControl* parent, const char* text, bool shown = false);
    // fitNow false: fitted at the next text or font, not at once.
    void SetAutoSize(bool on, bool fitNow = true);
    bool AutoSize() const { return autoSize_; }
    enum : int { AlignLeft = 0, AlignRight = 1, AlignCentre = 2 };  // SetAlignment
    void SetAlignment(int alignment);
    // Static text, named by its text.
    bool Describes() const override { return true; }
    void DescribeAccess(TAccessInfo& info) override;

protected:
    bool HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

private:
    void Fit();  // a client area of the text's extent plus 1 pixel each way
    bool autoSize_ = false;
};

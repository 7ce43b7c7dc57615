// The common-controls toolbar, made from button texts with marks (see
// ToolbarText.h), with its click, drop-down and tooltip notifications as slots.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ui/Control.h"

class TToolbar : public TControl {
public:
    struct Options {
        bool textBelow = false;  // else text beside the image (TBSTYLE_LIST)
        bool flat = false;
        TAlign align = alNone;
        // The window's styles once the buttons are in, whole; set, they rule
        // over textBelow and flat. Unset, the bar keeps the styles it was
        // made with.
        struct Styles {
            DWORD style, exStyle;
        };
        std::optional<Styles> finalStyles;
        const TFontSpec* font = nullptr;  // the font it starts with (see TControl::CreateArgs)
    };
    // One button per text; every button shows image `imageIndex`.
    TToolbar(TControl* parent, const Options& options, const std::vector<std::string>& buttons,
             int imageIndex);

    int ButtonCount() const;
    int CommandOf(int index) const;
    void SetTooltip(int index, const std::string& text);
    std::string ButtonText(int index) const;
    void SetButtonText(int index, const std::string& text);
    bool Checked(int index) const;
    void SetChecked(int index, bool on);
    void EnableButton(int index, bool on);
    // Held down by the mouse (or the keyboard) at the moment.
    bool Pressed(int index) const;
    // A fixed width: the button no longer sizes itself to its text. Leaves a
    // button alone that has it already, since each change lays the bar out again.
    void SetButtonWidth(int index, int width);
    void SetImage(int index, int image);
    void SetImageList(HIMAGELIST list);
    TRect ItemRect(int index) const;

    // A completed click on a button, and a press on a drop-down arrow.
    TMethod<void(TToolbar*, int index)> onButtonClick, onDropDown;

protected:
    void ClearClassSlots() override { onButtonClick = onDropDown = {}; }
    bool HandleReflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

private:
    void AddButton(const std::string& text, int imageIndex);
    int IndexOf(int command) const;
    const std::string* TooltipOf(int command) const;  // null: not one of ours
    std::vector<std::string> tooltips_;  // by button index
};

// TZKButton: a standard push button, optionally with an icon and a split
// part that reports the point just below the button.
#pragma once

#include <string>

#include "runtime/Win.h"
#include "ui/StdControls.h"

class TZKButton : public TZKWin {
public:
    explicit TZKButton(TControl* parent) : TZKWin(parent) {}

    IconHandle IconObject;  // freed with the element
    TEventPoint onClick, onDropDown;
    TData Data;
    std::string Caption;
    uint8_t Default = 0;
    uint8_t ShowIcon = 0;
    int32_t ShellIconIndex = 0;
    static constexpr int32_t NoShellIcon = -1;  // ShellIconIndex: no shell icon
    uint8_t SplitButton = 0;

    void SetIcon(HICON icon);  // the element owns it from here
    void Init() override;

private:
    void CreateButton();
    void PutChosenIcon();
    void Click(TControl*);
    void SplitRelease(TControl* sender, TMouseEvent& e);
    void PutIcon(HICON icon);
    TButton* Button() { return static_cast<TButton*>(Control.get()); }
};

// A release on a split button opens its drop-down part when it lies in the
// right-hand part (20 pixels at 96 DPI), above the bottom edge.
inline bool InSplitPart(int x, int y, int width, int height, int partWidth = 20) {
    return x > width - partWidth && y < height;
}

// A top-level form owned by the application window: its current control, the
// Tab navigation among its controls and modal runs.
#pragma once

#include <vector>

#include "ui/Control.h"

class TForm : public TControl {
public:
    // owner: the application object, or a parent form's control.
    TForm(TControl* owner, const char* text);
    ~TForm() override;
    bool IsForm() const override { return true; }

    TControl* currentControl = nullptr;  // the control that last took the focus in it
    bool keyNavigation = false;          // Tab and Shift+Tab move the focus

    // Moves the focus to the next (or previous) tab stop in tab order.
    void SelectNext(bool backwards);
    // Tab stops in the order Tab visits them.
    std::vector<TControl*> TabSequence() const;

    // Runs the form modally until EndModal; returns the result given there.
    int ShowModal();
    void EndModal(int result);
    bool InModal() const { return modal_; }

    void SetIcon(HICON icon);  // takes ownership; the old icon is destroyed

    // The DPI its controls are shown at: the window's when it was made, then
    // what WM_DPICHANGED says.
    int FormDpi() const { return dpi_; }
    // Fired once when the DPI changes, before any control's onDpiChange:
    // for what several controls share, such as an image list.
    TMethod<void(TForm*, int oldDpi)> onDpiChanging;
    // What WM_DPICHANGED does: every control rescales in one batch, then the
    // form takes `suggested` (screen coordinates; null keeps its place).
    void ChangeDpi(int dpi, const RECT* suggested);

    // The button that Enter presses; null for none.
    void SetDefaultButton(TControl* button);
    TControl* DefaultButton() const { return defaultButton_; }

protected:
    void ClearClassSlots() override { onDpiChanging = {}; }
    bool HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

private:
    friend class TControl;
    void AddMember(TControl* c);
    void RemoveMember(TControl* c);
    void ShiftTabOrders(int from, TControl* except);
    bool OnClose();
    bool OnActivate(WORD state);

    std::vector<TControl*> members_;  // every control on the form, in creation order
    int nextTabOrder_ = 0;            // what the next member's tab order starts as
    bool modal_ = false;              // ShowModal's loop runs until this is cleared
    int modalResult_ = 0;             // what EndModal gave
    IconHandle icon_;                 // the caption's icon, ours to destroy
    TControl* defaultButton_ = nullptr;  // pressed by Enter; null for none
    int dpi_ = 96;                    // what FormDpi answers
};

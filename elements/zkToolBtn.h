// TZKToolBtn: one flat toolbar-style button with an image and a caption,
// optionally a check button with a second caption and image, optionally with
// a drop-down arrow. Control is a push-button window holding the toolbar.
#pragma once

#include <memory>
#include <string>

#include "elements/ToolBtnRules.h"
#include "runtime/Win.h"
#include "ui/ImageList.h"
#include "ui/Toolbar.h"

class TZKToolBtn : public TZKWin {
public:
    explicit TZKToolBtn(TControl* parent) : TZKWin(parent) {}
    ~TZKToolBtn() override;

    std::string ButtonText;   // the text with marks built by Init
    std::string TooltipText;
    HIMAGELIST Images = nullptr;  // the list the toolbar shows now
    std::unique_ptr<TToolbar> ToolBar;
    uint8_t DropDownOpen = 0;

    std::string Caption;
    HICON Icon = nullptr;  // handed over at the list's size: destroyed by Init once copied
    std::string IconName;  // the program's icon resource Icon came from, to load it at other sizes
    int32_t IconSize = 0;
    uint8_t CaptionLayout = 0;
    enum : uint8_t { CaptionBeside = 0, CaptionBelow = 1 };  // CaptionLayout
    std::string IconSource;
    TData Data;
    uint8_t TransparentBar = 0;
    int32_t ImageIndex = 0;
    int32_t CheckedImageIndex = 0;
    uint8_t CheckMode = 0;
    // CheckMode: a plain button, or a check button and its state at the start.
    enum : uint8_t { PlainButton = 0, StartsChecked = 1, StartsUnchecked = 2 };
    uint8_t DropDown = 0;
    std::string CheckedCaption;
    TEventPoint onClick, onDropDown;

    void Init() override;
    void FitButton();
    void SetIconList(HIMAGELIST* ref);
    // The own list rebuilt, same handle, at Control's DPI, its icon loaded
    // again at the new size; the toolbar is given the list it shows again,
    // so that it takes the list's new size. The image index stays.
    void RescaleImages();
    // The own image list's edge: IconSize (0 or less: the platform's 32) at
    // the DPI of the form the button is on, also before Init. Icon is
    // handed over at this size.
    int ImageEdge() const;
    void SetImage(TData& data, uint16_t index);
    void SetEnabled(TData& data, uint16_t index);
    void GetChecked(TData& data, uint16_t index);

protected:
    void DpiChanged(int oldDpi) override;

private:
    // The steps of Init, in their order.
    bool CreateControl();
    void CreateToolbar();
    TToolbar::Options ToolbarOptions() const;
    void LinkSlots();
    void ApplyTooltip();
    void ApplyColours();
    void FillOwnImages(HICON icon);
    void AddSourceIcon();
    void LinkBarMouse();
    void LinkAccess();
    void FitContent(TControl& c) override;
    void FitToToolbar();
    // The button's height at a DPI other than 96: the 96-DPI one scaled.
    void FitButtonHeight();
    TButtonContent ButtonContent(bool at96) const;

    void DoClick();
    void DoDropDown();
    void ToolbarClick(TToolbar*, int) { DoClick(); }
    void ToolbarDropDown(TToolbar*, int) { DoDropDown(); }
    void ControlClick(TControl*) { DoClick(); }
    void ToolbarResized(TControl*) {
        if (!building_) FitButton();
    }
    void BarMouseDown(TControl* sender, TMouseEvent& e);
    void BarMouseMove(TControl* sender, TMouseEvent& e);
    void BarMouseUp(TControl* sender, TMouseEvent& e);
    void ShowReleased(bool next, bool clicks, TMouseEvent& e);
    void KeyDown(TControl* sender, TKeyEvent& e);
    void KeyUp(TControl* sender, TKeyEvent& e);
    bool BarMessage(TMsg& msg, LRESULT& result);
    void PaintBackground(TControl* sender, HDC dc);
    void Paint(TControl* sender, HDC dc);
    void ShowState(bool checked);  // caption and image of a state
    void ShowText(const std::string& text);
    void ShowImage(int image);
    bool WillClick(const TMouseEvent& e) const;
    // What a screen reader is told, and the click it may ask for.
    void DescribeAccess(TControl*, TAccessInfo& info);
    HRESULT AccessAction(TControl*);
    long AccessState();
    void NoteAccessState();  // raises the state change a client has not heard of

    long heardState_ = 0;  // the state clients were last told of, or would have been

    TImageList ownImages_;
    // While Init builds the button it is fitted once, at the end: the
    // toolbar's size changes on the way would fit a button not yet done.
    bool building_ = false;
    // The toolbar's button height is ours (FitButtonHeight), no longer the
    // one it finds for its content.
    bool heightSet_ = false;
    // What the toolbar puts around the button's content, measured while its
    // height was its own.
    int32_t barFrame_ = 0;
};

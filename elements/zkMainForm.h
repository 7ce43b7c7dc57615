// TZKMainForm: the element that is the application's main window. It owns
// the application object, starts the program, can be dragged by its client
// area, answers its close and the session end through data input points and
// can keep its position in the registry or a profile file.
#pragma once

#include <memory>
#include <string>

#include "base/StringList.h"
#include "runtime/Win.h"
#include "ui/Application.h"
#include "ui/Form.h"

// Handles of the main forms that are not the application's own.
extern TStrList FollowerForms;
// The registered "inner message" posted to follower forms.
extern const UINT InnerMessage;

struct TFormService {  // none in this program
    virtual void Attach(TControl* control) = 0;
    virtual void Started(TControl* control) = 0;

protected:
    ~TFormService() = default;
};

struct TFollowTarget {  // none in this program
    virtual TControl* Followed() = 0;

protected:
    ~TFollowTarget() = default;
};

class TZKMainForm : public TZKWin {
public:
    explicit TZKMainForm(TControl* parent);
    ~TZKMainForm() override;

    uint8_t IsAppMain = 0;
    uint8_t FirstShown = 0;
    TFormService* FormService = nullptr;
    TFollowTarget* FollowTarget = nullptr;
    int32_t FollowOffsetX = 0, FollowOffsetY = 0;
    uint8_t DragByClient = 0;
    uint8_t AlphaBlend = 255;
    enum : uint8_t { wsNormal = 0, wsMinimized = 1, wsMaximized = 2 };  // else normal
    uint8_t WindowState = wsNormal;  // applied at the first show
    std::string PositionKey;
    uint8_t ClientSizing = 0;
    TMethod<void(bool save)> PositionRoutine;
    TEventPoint CloseQuery, EndSessionQuery;  // data input points
    TEventPoint onEndSession, onActivate, onDeactivate, onStart, onClose;

    void SetCaption(const std::string& text);
    void SetBorderStyle(int n);
    void SetIcon(HICON icon);  // the form takes it over
    void SetHideFromTaskbar(uint8_t flag);
    void AttachFormService(TFormService* intf);

    void Init() override;
    void Run();
    void QueryEndSession(bool& accept);
    void ShowAtStart();
    void CentreOnScreen(bool save);
    void RegistryPosition(bool save);
    void IniPosition(bool save);
    void DoMouseDown(TControl* sender, TMouseEvent& mouse) override;
    void DoShow(TControl* sender) override;
    bool DoMessage(TMsg& msg, LRESULT& result) override;

    TForm* FormControl() { return static_cast<TForm*>(Control.get()); }

private:
    bool CloseRequest(bool ask);  // true: handled, the form stays as it is
    void FollowMovedTarget();
    void Moved();
    void Resized();
    void Activated(WPARAM state);
    void PostToFollowers();
    bool PressClosedAMenu();  // asked once a press
    std::unique_ptr<TApplication> app_;  // when this form made it
    // The application window this form made, until Run shows it: where it
    // follows the form to is gathered, and it is placed and shown at once.
    std::unique_ptr<TControl::PlacementHold> appHold_;
    // From construction to the end of Init: what the schema sets before Init
    // and Init itself place the form once.
    std::unique_ptr<TControl::PlacementHold> setUpHold_;
    // The handle put into FollowerForms: the control forgets it when the
    // application window takes ours down first.
    HWND followerHandle_ = nullptr;
    uint8_t appliedAlpha_ = 255;
    // When a menu this form owns last ended its loop, for the press that
    // closed it.
    DWORD menuClosedAt_ = 0;
    bool menuClosed_ = false;
};

// The style and extended style a border style number gives, or false for
// numbers above 9.
bool BorderStyleBits(int n, uint32_t& style, uint32_t& exStyle);

// Whether the button that made a left-button press is still down, from
// whether the buttons are swapped and the asynchronous state of the two
// physical buttons.
bool LeftPressStillHeld(bool swapped, bool leftDown, bool rightDown);

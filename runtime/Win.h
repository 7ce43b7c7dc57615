// TZKWin: the base of every element that owns a window. A schema writes the
// property fields, calls Init, and from then on the control's notifications
// come out of the element's event points.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "runtime/WinRules.h"
#include "runtime/Share.h"
#include "runtime/zkWinGDIPSplitter.h"
#include "ui/Control.h"

class TZKHintManager;

// Readies what every window element needs (the common controls' classes,
// the hint manager), once, before the first one is made: the program's
// entry calls it.
void InitWindowElements();
// Ends what the window elements started along the way (GDI+, with the first
// GDI+ splitter): the entry calls it once, after the message loop, when the
// schema is gone.
void ShutdownWindowElements();

// The program's one hint manager, made by InitWindowElements.
extern TZKHintManager* GlobalHintManager;

// Makes a companion splitter in parent; the caller owns it.
using TSplitterMaker = TControl* (*)(TControl* parent, int32_t minPrev, int32_t minNext,
                                     int32_t size, uint32_t color);
TControl* MakeSplitter(TControl* parent, int32_t minPrev, int32_t minNext, int32_t size,
                       uint32_t color);
extern const TSplitterMaker StdSplitterMaker;  // MakeSplitter
extern const TSplitterMaker NoSplitterMaker;   // none

// A layout manager an element may register with; none exists in this program.
struct TLayoutIntf {
    virtual void Register(TControl* control, int32_t param1, int32_t param2) = 0;
    virtual void Release(TControl* control) = 0;

protected:
    ~TLayoutIntf() = default;
};

// What a rebar band element publishes through the window property "REBAR_";
// other code reads it by offset, so its layout is fixed.
#pragma pack(push, 1)
struct TRbCtrl {
    uint8_t flag;          // always 1
    uint8_t reserved[3];
    const char* text;      // the element's copy of RebarText
    TControl* control;
};
#pragma pack(pop)
#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(TRbCtrl) == 12, "TRbCtrl is read by offset");
#endif

// Sent by a resized element's control to each child: re-apply your anchors.
constexpr UINT WM_APPLYANCHORS = WM_APP + 0x2000;

class TZKWin;

// An element's control, owned. However it is freed, by the element's own
// destructor or by the base's, what the element registered for it (its
// hint, its layout) lets go first, while it still lives.
class TElementControl {
public:
    explicit TElementControl(TZKWin& owner) : owner_(owner) {}
    ~TElementControl() { reset(); }
    TElementControl(const TElementControl&) = delete;
    TElementControl& operator=(const TElementControl&) = delete;
    template <class T>
    TElementControl& operator=(std::unique_ptr<T> c) {
        reset();
        p_ = c.release();
        return *this;
    }
    void reset();
    TControl* get() const { return p_; }
    TControl* operator->() const { return p_; }
    TControl& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    TZKWin& owner_;
    TControl* p_ = nullptr;
};

class TZKWin {
public:
    explicit TZKWin(TControl* parent);
    virtual ~TZKWin();
    TZKWin(const TZKWin&) = delete;
    TZKWin& operator=(const TZKWin&) = delete;

    TMethod<TControl*()> ControlProvider;
    uint8_t ControlGone = 0;
    TControl* ParentControl = nullptr;
    std::unique_ptr<TControl> Splitter;
    TMessageSlot SavedOnMessage;
    uint32_t MouseData[3] = {};  // button | stop << 8; key state; x | y << 16
    void* HintHandle = nullptr;  // what the hint manager's AddHint answered; null: not registered
    void* HintIntf = nullptr;    // the THintManagerIntf registered with
    TLayoutIntf* LayoutIntf = nullptr;
    TEventPoint onMouseEnter, onMouseLeave;
    TAnchorGeometry AnchorGeometry;
    TRbCtrl RbCtrl{};
    std::unique_ptr<TZKGDIPSplitter> GdipSplitterObj;  // made by Init: GdipSplitter 1, aligned
    enum : int32_t { placeRebarBand = 2 };
    int32_t Placement = 0;  // placeRebarBand publishes RbCtrl; no other value does anything here
    TElementControl Control{*this};
    std::string SizeNotify;
    int32_t Left = 0, Top = 0, Width = 0, Height = 0;
    // Booleans; left and top matter only together with right and bottom.
    uint8_t AnchorLeft = 0, AnchorTop = 0, AnchorRight = 0, AnchorBottom = 0;
    int32_t MarginLeft = 0, MarginTop = 0, MarginRight = 0, MarginBottom = 0;
    int32_t Spacing = 0;
    int32_t MaxHeight = 0, MaxWidth = 0, MinHeight = 0, MinWidth = 0;
    uint8_t Align = alNone;  // a TAlign: alNone, alLeft, alTop, alRight, alBottom, alClient
    int32_t TabOrder = 0;    // 1 and up: that place in Tab order; 0: the default place; below 0: no tab stop
    uint32_t Color = 0;
    enum : uint8_t {
        ctl3DOn = 0,        // the sunken client edge
        ctl3DFlat = 1,      // a plain border instead
        ctl3DAsCreated = 2  // the control keeps the look it was created with
    };
    uint8_t Ctl3D = ctl3DAsCreated;
    std::string Hint;
    TFontRec Font;
    uint8_t ParentFont = 0;
    uint8_t Transparent = 0;
    uint8_t Visible = 1;
    uint8_t Enabled = 1;
    int32_t Cursor = 0;        // a system cursor's identifier (IDC_...); 0: none of its own
    uint8_t MouseCapture = 0;  // boolean: the control keeps the mouse from a press to its release
    uint8_t FlatStyle = 0;     // boolean: adds BS_FLAT to the control's style
    TSplitterMaker SplitterMaker = nullptr;
    int32_t SplitterSize = 0;
    uint32_t SplitterColor = 0;
    int32_t SplitterMinPrev = 0, SplitterMinNext = 0;
    // The extended edge, with the 3-D look (ctl3DOn) only.
    enum : uint8_t {
        borderKeep = 0,             // the sunken edge stays; so does every value above 4
        borderNone = 1,             // no edge
        borderStaticEdge = 2,       // WS_EX_STATICEDGE
        borderModalFrame = 3,       // WS_EX_DLGMODALFRAME
        borderSunkenModalFrame = 4  // WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME
    };
    uint8_t BorderStyle = borderKeep;
    uint8_t GdipSplitter = 0;  // boolean: a GDI+ splitter beside the control, when it is aligned
    enum : uint8_t { gripLine = 0, gripDots = 1, gripLineAndDots = 2 };
    uint8_t GdipGripStyle = gripLine;
    int32_t GdipSplitterSize = 0;
    uint32_t GdipCenterColor = 0, GdipEdgeColor = 0, GdipGripColor = 0;
    int32_t GdipMinPrev = 0, GdipMinNext = 0;
    std::string RebarText;
    int32_t LayoutParam1 = 0, LayoutParam2 = 0;
    TEventPoint onKeyDown, onKeyUp, onChar, onMouseDown, onMouseMove, onMouseUp, onMouseWheel,
        onSetFocus, onKillFocus, onDblClick, onResize, onShow, onHide, onMove;
    TEventPoint WidthFilter, HeightFilter;  // data input points

    virtual void DoKeyDown(TControl* sender, TKeyEvent& key);
    virtual void DoKeyUp(TControl* sender, TKeyEvent& key);
    virtual void DoKeyChar(TControl* sender, TKeyEvent& key);
    virtual void DoMouseDown(TControl* sender, TMouseEvent& mouse);
    virtual void DoMouseUp(TControl* sender, TMouseEvent& mouse);
    virtual void DoMouseMove(TControl* sender, TMouseEvent& mouse);
    virtual void DoMouseEnter(TControl* sender);
    virtual void DoMouseLeave(TControl* sender);
    virtual void DoMouseWheel(TControl* sender, TMouseEvent& mouse);
    virtual bool DoMessage(TMsg& msg, LRESULT& result);
    virtual void DoDblClick(TControl* sender, TMouseEvent& mouse);
    virtual void DoControlDestroyed(TControl* sender);
    virtual void DoResize(TControl* sender);
    virtual void DoShow(TControl* sender);
    virtual void DoHide(TControl* sender);
    virtual void Init();
    virtual TMethod<TControl*()>* ControlProviderRef() { return &ControlProvider; }

    TControl* GetControl() { return Control.get(); }
    // The DPI the element's control is shown at, and v of its 96-DPI tables
    // in that DPI's pixels: the fields above stay as the schema set them.
    int Dpi() const;
    int32_t Px(int32_t v) const;
    // Registers Hint with the hint manager behind intf (a THintManagerIntf),
    // or with GlobalHintManager when intf is null and Hint is not empty.
    void AttachHint(void* intf);
    void AttachLayout(TLayoutIntf* intf);
    void ApplyAnchors();

private:
    // Init before the start: placed, framed and shown once, unheard.
    void SetUpPlacedOnce(TControl& c);
    // Init after it: each step on the window itself, heard as it comes.
    void SetUpStepByStep(TControl& c);
    void ShowInSteps(TControl& c);
    // The steps of Init, in the order it takes them.
    void ApplyBackground(TControl& c);
    void ApplySpacing(TControl& c);
    void ApplySizeLimits(TControl& c);
    void MeasureAnchorsInParent(TControl& c);
    void Place(TControl& c);
    void ApplyLook(TControl& c);
    void ApplyFont(TControl& c);
    void ApplyTabOrder(TControl& c);
    void AttachHandlers(TControl& c);
    void Show(TControl& c, std::optional<TControl::AlignBatch>& parentOnce);
    void PublishRebarBand(TControl& c);
    void MakeCompanionSplitter(TControl& c, bool inSteps);
    void AttachGdipSplitter();
    void ApplyBorderStyle(TControl& c);

protected:
    // WS_VISIBLE when linked elements hear Init's steps (after the start),
    // else 0. A push button, a check box or a static text is then made shown,
    // as the platform makes it, and Init's hide and show are both heard;
    // before the start it is made hidden and shown once, when placed.
    static DWORD VisibleIfHeard() { return EventsEnabled() ? WS_VISIBLE : 0; }
    // Where the tables put the control, in the DPI's pixels.
    TRect ScaledBounds() const;
    // The font the control gets: its parent's, or the one Font describes at
    // the DPI. Given at creation, the control is measured once.
    TFontSpec ElementFont() const;
    // Inside Init, before the control is placed and shown: an element that
    // sizes its control to its contents does it here, so that the control is
    // placed once.
    virtual void FitContent(TControl& /*c*/) {}

    // After the base rescaled the control for a new DPI (Dpi() answers it),
    // inside the form's batch: what the element's own parts need.
    virtual void DpiChanged(int /*oldDpi*/) {}
    // Teardown: the control's notifications no longer reach this element, so
    // that hiding or destroying it fires nothing into linked elements, which
    // may be gone already. Every destructor that touches the windows calls it first.
    void Disconnect() {
        if (Control) Control->ClearSlots();
    }

    // The element paints its control's frame itself: the flat look (ctl3DFlat)
    // then adds no plain border for the base to put on and the element to
    // take off again.
    bool ownFrame_ = false;

private:
    friend class TElementControl;
    // The control is about to be freed: the hint manager and the layout let go of it.
    void LetGoOf(TControl& c);
    void KeepMouse(const TMouseEvent& e);
    void DoDpiChange(TControl* sender, int oldDpi);
    void FilterSize(WINDOWPOS& pos);
    bool EraseNothing(TMsg& msg, LRESULT& result);
    std::string rbText_;

protected:
    // On screen, the left end of the line just below Control: where a
    // drop-down part opens its menu.
    POINT PointBelowControl() const;
};

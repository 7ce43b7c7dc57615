// A child control or form: one window, its properties and its event slots.
// Every window of the program runs through one window procedure, which turns
// messages into these slots; a slot is a copyable method reference, so an
// element can save one, put its own in front and chain to or restore it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Method.h"
#include "ui/Accessible.h"
#include "ui/Handles.h"
#include "ui/Hold.h"
#include "ui/Layout.h"

class TControl;
class TForm;

// System colours as colour values: the top byte marks them, the low byte is
// the GetSysColor index.
constexpr uint32_t SystemColor(int index) { return 0xFF000000u | static_cast<uint32_t>(index); }
constexpr uint32_t clBtnFace = SystemColor(COLOR_BTNFACE);
constexpr uint32_t clBtnText = SystemColor(COLOR_BTNTEXT);

// A mouse event as the slots receive it.
struct TMouseEvent {
    enum : uint8_t { mbNone = 0, mbLeft = 1, mbRight = 2, mbMiddle = 3 };
    // Not an MK_ flag of the platform's: ours, for Alt held down.
    static constexpr uint32_t kAltDown = 0x20;

    uint8_t button = mbNone;  // mbNone, mbLeft, mbRight or mbMiddle
    uint8_t stop = 0;         // set by a handler: the platform does no more with it
    uint32_t keys = 0;        // MK_* flags, kAltDown with Alt; for the wheel the delta in the upper 16 bits
    int16_t x = 0, y = 0;     // client coordinates
};

struct TKeyEvent {
    uint32_t key = 0;    // virtual key code; the character for a char event
    uint8_t stop = 0;
};

struct TMsg {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

using TMouseSlot = TMethod<void(TControl*, TMouseEvent&)>;
using TKeySlot = TMethod<void(TControl*, TKeyEvent&)>;
using TNotifySlot = TMethod<void(TControl*)>;
using TPaintSlot = TMethod<void(TControl*, HDC)>;
// Asked with every mouse message whether the mouse is over the control.
using TMouseOverSlot = TMethod<bool(TControl*)>;
// Answers true when it handled the message; the result cell is then returned.
using TMessageSlot = TMethod<bool(TMsg&, LRESULT&)>;

struct TFontSpec {
    enum : uint8_t { styleBold = 1, styleItalic = 2, styleUnderline = 4, styleStrikeOut = 8 };
    std::string face;     // empty: the system's GUI font face
    int height = 0;       // character height, platform convention (negative: em height)
    uint8_t style = 0;    // style... flags: bold, italic, underline, strike-out
    uint32_t color = clBtnText;
    uint8_t charset = DEFAULT_CHARSET;
    uint8_t quality = DEFAULT_QUALITY;
    bool operator==(const TFontSpec& o) const {
        return face == o.face && height == o.height && style == o.style && color == o.color &&
               charset == o.charset && quality == o.quality;
    }
};

// A new font as a TFontSpec describes it; the caller owns it. Unset parts are
// the system's message font's.
HFONT CreateFontFromSpec(const TFontSpec& spec);

// Registers (once) a plain window class of ours and returns its name.
const char* OwnWindowClass(const char* name);

// Colours: red in the low byte; the top bit set names a system colour.
COLORREF ColorToRGB(uint32_t color);

class TControl {
public:
    // Creates the window at once: a child of parent's window, or a top-level
    // window owned by `owner` when parent is null (forms).
    struct CreateArgs {
        const char* className = nullptr;  // null: our own control class
        bool ownClass = false;            // className is one of OwnWindowClass's: we paint it
        const char* text = "";
        DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
        DWORD exStyle = 0;
        HWND owner = nullptr;
        TRect bounds;  // where the window starts, in its parent's client area
        // The font it starts with; null: the system's message font. Given
        // here, the control measures its contents once.
        const TFontSpec* font = nullptr;
    };
    TControl(TControl* parent, const CreateArgs& args);
    virtual ~TControl();
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    // The control behind a window of ours, or null.
    static TControl* FromHandle(HWND hwnd);
    // The control of the window or of its nearest parent window that is ours.
    static TControl* Containing(HWND hwnd);

    HWND Handle() const { return wnd_.Get(); }
    TControl* Parent() const { return parent_; }
    const std::vector<TControl*>& Children() const { return children_; }
    TForm* Form();               // the form this control is on (itself for a form)
    virtual bool IsForm() const { return false; }
    virtual bool IsSplitter() const { return false; }

    // ---- geometry, in the parent's client coordinates (screen for forms) ----
    TRect Bounds() const;
    int Left() const { return Bounds().left; }
    int Top() const { return Bounds().top; }
    int Width() const { return Bounds().Width(); }
    int Height() const { return Bounds().Height(); }
    TRect ClientRect() const;
    void SetBounds(int x, int y, int w, int h);
    void SetPosition(int x, int y);
    void SetSize(int w, int h);
    void SetLeft(int x) { SetPosition(x, Top()); }
    void SetTop(int y) { SetPosition(Left(), y); }
    void SetWidth(int w) { SetSize(w, Height()); }
    void SetHeight(int h) { SetSize(Width(), h); }

    // The DPI the control is shown at: its form's; the system's off a form.
    int Dpi() const;

    // ---- alignment ----
    TAlign align = alNone;
    TRect margins;     // inner margins for the aligned children
    int spacing = 2;   // gap kept around aligned children
    void SetAlign(TAlign a);
    void SetMargins(const TRect& m);
    void SetSpacing(int s);
    void Realign();    // places the aligned children again
    bool HasAlignedChildren() const;
    // While set, the parent aligns this hidden control as if it showed: the
    // control about to show gets its aligned place before, not after.
    void SetAlignedAsShown(bool on) { alignedAsShown_ = on; }
    // The holds (ui/Hold.h) by what they hold: the children's alignment, done
    // once when the batch ends; the control's placements and frame changes,
    // gathered and made once when the hold ends (or when it shows), while
    // Bounds answers the gathered place and ClientRect the window's own.
    using AlignBatch = TAlignHold;
    using PlacementHold = TPlacementHold;

    // ---- size limits, 0 = none (answered through WM_GETMINMAXINFO) ----
    int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;

    // ---- look ----
    uint32_t Color() const { return color_; }
    void SetColor(uint32_t color);
    bool Ctl3D() const;
    void SetCtl3D(bool on);
    bool transparent = false;
    void SetTransparent(bool on);
    void SetCursor(HCURSOR cursor) { cursor_ = cursor; }
    HCURSOR Cursor() const { return cursor_; }

    // ---- font ----
    const TFontSpec& Font() const { return font_; }
    void SetFont(const TFontSpec& spec);
    void CopyFont(const TControl& from);
    HFONT FontHandle() const;
    COLORREF TextColor() const { return ColorToRGB(font_.color); }

    // ---- state ----
    std::string Text() const;
    void SetText(const std::string& text);
    bool Enabled() const;
    void SetEnabled(bool on);
    bool Visible() const;  // its own flag, whatever its parent shows
    bool Showing() const;  // it and every parent of ours are visible
    bool Painted() const { return painted_; }  // painted since it last showed
    void SetVisible(bool on);
    // Puts the window on top of its siblings (a top-level one on top of the
    // others, not activated) and shows or hides it, in one placement with a
    // held one.
    void RaiseAndShow(bool show);
    DWORD Style() const;
    void SetStyle(DWORD style);
    DWORD ExStyle() const;
    void SetExStyle(DWORD exStyle);
    // Both at once. The frame is recomputed only when a bit that shapes it
    // changed: the window's frame, caption and scroll bars, or classFrameBits,
    // the class's own bits that do (a toolbar's divider).
    void SetStyles(DWORD style, DWORD exStyle, DWORD classFrameBits = 0);
    intptr_t tag = 0;  // the user tag
    void SetProperty(const char* name, void* value);  // a window property, for other code to read
    void Invalidate(bool erase = true);
    void Focus();

    // ---- focus navigation ----
    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int order);       // shifts the form's others at order and above
    void SetTabStop(bool on);
    bool TabStop() const;

    // ---- mouse capture ----
    void Capture();
    static void ReleaseMouse();

    // ---- event slots ----
    TMouseSlot onMouseDown, onMouseMove, onMouseUp, onMouseWheel, onDblClick;
    TKeySlot onKeyDown, onKeyUp, onChar;
    TNotifySlot onMouseEnter, onMouseLeave, onDestroy, onResize, onShow, onHide, onClick;
    TMessageSlot onMessage;
    TPaintSlot onPaint, onErase;
    // The form's DPI changed (Dpi() answers the new one; the argument is the
    // old): fired on every control of the form in creation order, while the
    // form holds every realign and repaint until all of them are done.
    TMethod<void(TControl*, int oldDpi)> onDpiChange;
    // When set, it decides the mouse's entry for every mouse message from
    // WM_MOUSEFIRST to WM_MOUSEWHEEL (a true answer: the mouse is over us),
    // instead of the first WM_MOUSEMOVE; the entry is reported once per change.
    TMouseOverSlot onMouseOverTest;

    bool MouseInside() const { return mouseInside_; }

    // ---- accessibility ----
    // What a screen reader is told; while neither is set nor overridden the
    // system's object answers for the window.
    TMethod<void(TControl*, TAccessInfo&)> onAccessInfo;
    TMethod<HRESULT(TControl*)> onAccessAction;  // the default action: S_OK when done
    virtual bool Describes() const { return static_cast<bool>(onAccessInfo); }
    virtual void DescribeAccess(TAccessInfo& info);
    virtual HRESULT DoAccessAction();
    // Raises the win event for the client object, if anyone made one.
    void NotifyAccess(DWORD event) const;
    // The value it describes changed (a slider moved, a text was typed).
    void NotifyValueChange() const { NotifyAccess(EVENT_OBJECT_VALUECHANGE); }
    bool AccessObjectMade() const { return access_.Made(); }

    // Extra message handlers run before onMessage, in the order attached; one
    // that answers true ends the message.
    void AttachHook(TMessageSlot hook) { hooks_.push_back(hook); }
    // Lets go of every slot and hook, the base's and the class's own (it
    // asks ClearClassSlots): from here the window's notifications reach
    // nobody, as when its owner is being torn down.
    void ClearSlots();

protected:
    // A class that adds slots of its own clears them here.
    virtual void ClearClassSlots() {}
    // Messages this kind of control handles itself, after onMessage.
    virtual bool HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);
    // Notifications the parent received about this control (the table in
    // ui/Notifications.h): a class answers its own here, in its own file,
    // and what it answers is the parent's answer. The base gives the
    // WM_CTLCOLOR* of buttons, statics, edits and lists its colours and font
    // colour, and turns BN_CLICKED and STN_CLICKED into onClick.
    virtual bool HandleReflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);
    LRESULT Default(UINT msg, WPARAM wp, LPARAM lp);
    void FireClick() {
        if (onClick) onClick(this);
    }

private:
    friend class TForm;
    static LRESULT WindowProc(HWND, UINT, WPARAM, LPARAM);
    static LRESULT CALLBACK WindowProcA(HWND, UINT, WPARAM, LPARAM);
    static LRESULT CALLBACK WindowProcW(HWND, UINT, WPARAM, LPARAM);
    void Subclass(HWND h);
    void Unsubclass(HWND h);
    LRESULT Dispatch(UINT msg, WPARAM wp, LPARAM lp);
    LRESULT DispatchToSlots(UINT msg, WPARAM wp, LPARAM lp);
    void NotePaintState(UINT msg, LPARAM lp);
    bool RunHooks(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result, const THold& alive);
    void Detach();  // the window is gone
    UINT PlaceFlags() const;  // SetWindowPos flags of every placement of ours
    friend class THold;
    // The gathered placement is made now, while the last placement hold ends
    // or the control shows.
    void PlaceHeld();
    // Placements are gathered: a placement hold is out, and its gathered
    // placement is not being made.
    bool Gathering() const { return holds_.Placing() && !placingHeld_; }
    // The gathered placement, or the window's own place when nothing is
    // held, made with flags and z-order after; only when it changes
    // something unless always.
    void PlaceHeldWith(HWND after, UINT flags, bool always);
    // Places the window at b, or gathers it while held.
    void Place(const TRect& b, UINT flags);

    // ---- one handler per message ----
    TMouseEvent MouseEventAt(uint8_t button, WPARAM wp, LPARAM lp) const;
    bool FireMouse(const TMouseSlot& slot, TMouseEvent e);
    bool OnMouseButton(const TMouseSlot& slot, uint8_t button, WPARAM wp, LPARAM lp);
    bool OnMouseMove(WPARAM wp, LPARAM lp);
    bool OnMouseWheel(WPARAM wp, LPARAM lp);
    bool OnMouseLeave(LPARAM lp);
    void TestMouseOver();
    void NoteMouseEntry();
    bool LeaveTracked() const;  // the platform will tell us when the mouse leaves
    void TrackLeave();
    bool OnKey(const TKeySlot& slot, WPARAM key);
    bool OnDestroy();
    bool OnSize();
    bool OnWindowPosChanged(const WINDOWPOS& pos);
    bool OnGetMinMaxInfo(MINMAXINFO& mm) const;
    bool OnSetCursor(HWND target, UINT hitTest, LRESULT& result);
    bool OnSetFocus();
    bool OnGetObject(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnEraseBackground(HDC dc, LRESULT& result);
    bool OnPaint();
    bool OnPrintClient(HDC dc);
    bool Reflect(HWND from, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnCtlColor(HDC dc, LRESULT& result);
    bool OnReflectedCommand(WORD code);
    void PaintParentUnder(HDC dc);
    void FillBackground(HDC dc);
    HBRUSH Brush();  // of the background colour, made on first use

    // The control's state.
    WindowHandle wnd_;             // the window; released, not destroyed, when its parent destroys it
    WNDPROC previous_ = nullptr;   // the window's procedure before ours
    bool unicode_ = false;         // which CallWindowProc reaches it
    TControl* parent_ = nullptr;   // null for top-level windows and once the parent is gone
    std::vector<TControl*> children_;  // in creation order, the order alignment places them in
    std::vector<TMessageSlot> hooks_;  // AttachHook's, in the order attached
    TForm* form_ = nullptr;        // the form this control is a member of
    uint32_t color_ = clBtnFace;   // the background colour, the parent's until set
    bool ownColor_ = false;        // SetColor was called: we paint the background in it
    bool ownClass_ = false;        // our own window class: we paint its background
    BrushHandle brush_;            // of color_, made on first use
    TFontSpec font_;               // what FontHandle makes
    mutable FontOwner fontHandle_;  // made from font_ on first use
    HCURSOR cursor_ = nullptr;     // shown over the client area; null: the class's
    int tabOrder_ = 0;             // the place in the form's Tab sequence
    bool mouseInside_ = false;     // between the first move over it and WM_MOUSELEAVE
    uint32_t entries_ = 0;         // the mouse's entries so far; our own leaves carry theirs
    bool painted_ = false;         // WM_PAINT came since the window last showed
    bool aligning_ = false;        // Realign is placing the children
    bool alignedAsShown_ = false;  // see SetAlignedAsShown
    bool placingHeld_ = false;     // PlaceHeldWith is making the gathered placement
    THoldState holds_;             // what the holds out on it gather
    TAccessibleLink access_;       // the object a client asked for; none until then
};

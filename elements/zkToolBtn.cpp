#include "elements/zkToolBtn.h"

#include <oleacc.h>

#include "ui/Canvas.h"
#include "ui/Contrast.h"
#include "ui/Form.h"
#include "ui/Dpi.h"
#include "ui/FontFit.h"
#include "ui/Icon.h"

namespace {
// Posted to the toolbar after a release: the toolbar has then decided
// whether the release completed a click.
const UINT WM_SYNCSTATE = WM_APP + 0x51;
// The grey of the button's own frame.
const uint32_t kFrameColour = RGB(128, 128, 128);
}  // namespace

TZKToolBtn::~TZKToolBtn() {
    Disconnect();  // the toolbar's going can move the focus to Control
    // The toolbar goes before Control, its parent; the own image list goes
    // with this element (an icon set's list stays the set's).
    ToolBar.reset();
}

void TZKToolBtn::Init() {
    // The element owns Icon from here: used or not, it goes with the holder,
    // also when there is no window to put it on.
    IconHandle holder(Icon);
    Icon = nullptr;
    Images = nullptr;
    if (!CreateControl()) return;
    {
        // The toolbar fills Control: it is placed once, when Control has its
        // place, spacing and styles, not after each of them.
        TControl::AlignBatch placeToolbarOnce(*Control);
        building_ = true;
        ButtonText = ComposeButtonText(CheckMode, DropDown, Caption, CheckedCaption);
        Ctl3D = 1;
        ownFrame_ = true;  // the button's frame is its own painting (PaintBackground)
        CreateToolbar();
        LinkSlots();
        ApplyTooltip();
        ApplyColours();
        FillOwnImages(holder.Get());
        if (TransparentBar == 1) ToolBar->SetTransparent(true);
        LinkBarMouse();
        LinkAccess();
        TZKWin::Init();
        building_ = false;  // from here the bar's resizes fit the button
    }
    heardState_ = AccessState();
}

bool TZKToolBtn::CreateControl() {
    TControl::CreateArgs args;
    args.className = "BUTTON";
    // Built hidden: the base Init shows it once it is placed.
    args.style = WS_CHILD | WS_TABSTOP | BS_PUSHLIKE;
    // A transparent bar has its parent draw double-buffered: made so, there
    // is no frame change when the bar asks for it.
    if (TransparentBar == 1) args.exStyle = WS_EX_COMPOSITED;
    // Made where the base Init would place it and with the font it would
    // give, so that placing it and giving the font are free.
    args.bounds = ScaledBounds();
    const TFontSpec font = ElementFont();
    args.font = &font;
    Control = std::make_unique<TControl>(ParentControl, args);
    return Control->Handle() != nullptr;
}

TToolbar::Options TZKToolBtn::ToolbarOptions() const {
    TToolbar::Options o;
    o.textBelow = CaptionLayout == CaptionBelow;
    o.flat = FlatStyle != 0;
    o.align = Align <= alClient ? static_cast<TAlign>(Align) : alNone;
    // The bar's window styles: flat whatever FlatStyle says, and laid out
    // as a top bar when the caption is below.
    using Styles = TToolbar::Options::Styles;
    const DWORD common = WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS;
    if (o.textBelow)
        o.finalStyles = Styles{common | CCS_ADJUSTABLE | CCS_TOP, WS_EX_NOPARENTNOTIFY};
    else
        o.finalStyles = Styles{common | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | TBSTYLE_LIST | CCS_NODIVIDER |
                                   CCS_NOPARENTALIGN,
                               WS_EX_CONTROLPARENT};
    return o;
}

void TZKToolBtn::CreateToolbar() {
    std::vector<std::string> buttons;
    // Outside the known modes there is no text, and no button.
    if (CheckMode <= StartsUnchecked) buttons.push_back(ButtonText);
    // With the button's font from the start: the bar measures its button once.
    TToolbar::Options options = ToolbarOptions();
    options.font = &Control->Font();
    ToolBar = std::make_unique<TToolbar>(Control.get(), options, buttons, 0);
    // The padding around image and text stays the platform's: TB_SETPADDING
    // only ever makes it smaller (Wine holds it at the edge's width), and
    // TB_SETMETRICS leaves it alone.
    ToolBar->SetAlign(alClient);
}

void TZKToolBtn::LinkSlots() {
    ToolBar->onDropDown = TMethod<void(TToolbar*, int)>::Of<&TZKToolBtn::ToolbarDropDown>(this);
    ToolBar->onButtonClick = TMethod<void(TToolbar*, int)>::Of<&TZKToolBtn::ToolbarClick>(this);
    Control->onClick = TNotifySlot::Of<&TZKToolBtn::ControlClick>(this);
    Control->onKeyDown = TKeySlot::Of<&TZKToolBtn::KeyDown>(this);
    Control->onKeyUp = TKeySlot::Of<&TZKToolBtn::KeyUp>(this);
    ToolBar->onResize = TNotifySlot::Of<&TZKToolBtn::ToolbarResized>(this);
}

void TZKToolBtn::ApplyTooltip() {
    TooltipText = Hint;
    if (!TooltipText.empty()) ToolBar->SetTooltip(0, TooltipText);
}

void TZKToolBtn::ApplyColours() {
    // On the button face Control keeps the platform's own look.
    if (ColorToRGB(Color) == ColorToRGB(clBtnFace)) return;
    Control->onErase = TPaintSlot::Of<&TZKToolBtn::PaintBackground>(this);
    Control->onPaint = TPaintSlot::Of<&TZKToolBtn::Paint>(this);
}

void TZKToolBtn::FillOwnImages(HICON icon) {
    const int edge = ImageEdge();
    ownImages_.width = ownImages_.height = edge;
    ownImages_.flags = ILC_COLOR32 | ILC_MASK;
    ownImages_.initial = 0;
    ownImages_.grow = 1;
    ownImages_.bkColor = ColorToRGB(Color);
    ownImages_.setBkColor = true;
    // Nothing is loaded for a list that cannot be made (an edge too large).
    Images = ownImages_.Handle();
    if (Images && !IconSource.empty())
        AddSourceIcon();
    else if (Images && icon)
        ownImages_.Add(icon);  // at the list's size already, when the schema loaded it
    ToolBar->SetImageList(Images);
}

void TZKToolBtn::AddSourceIcon() {
    // "file=number"; without "=" the whole text is also the number's text.
    std::string rest = IconSource, file;
    CutToken(rest, '=', file);
    // The module's image ExtractIcon would give at this DPI, the one the
    // system's icon size picks, which the list scales to its own size as it
    // does at 96 DPI.
    const int asked = SystemMetricForDpi(SM_CXICON, Control->Dpi());
    IconHandle owned(ExtractModuleIcon(file.c_str(), StrToIntPrefix(rest), asked));
    if (owned) ownImages_.Add(owned.Get());  // the list copies it
}

int TZKToolBtn::ImageEdge() const { return Px(IconSize > 0 ? IconSize : 32); }

void TZKToolBtn::RescaleImages() {
    if (!ToolBar) return;
    const int edge = ImageEdge();
    HIMAGELIST own = ownImages_.Existing();
    if (own && edge != ownImages_.width) {
        const bool hadImage = ownImages_.Count() > 0;
        // An icon handed over without a name cannot be loaded again: the
        // list's own copy is scaled instead.
        IconHandle kept;
        if (hadImage && IconSource.empty() && IconName.empty())
            kept.Reset(ImageList_GetIcon(own, 0, ILD_NORMAL));
        ownImages_.Resize(edge, edge);
        if (hadImage && !IconSource.empty()) {
            AddSourceIcon();
        } else if (hadImage && !IconName.empty()) {
            IconHandle icon(LoadIconAtSize(GetModuleHandleA(nullptr), IconName.c_str(), edge));
            ownImages_.Add(icon.Get());
        } else if (kept) {
            ownImages_.Add(kept.Get());
        }
    }
    // Given again, the toolbar reads the list's image size anew; the
    // button's image index is not touched.
    if (Images) ToolBar->SetImageList(Images);
}

void TZKToolBtn::LinkBarMouse() {
    ToolBar->onMouseDown = TMouseSlot::Of<&TZKToolBtn::BarMouseDown>(this);
    ToolBar->onMouseMove = TMouseSlot::Of<&TZKToolBtn::BarMouseMove>(this);
    ToolBar->onMouseUp = TMouseSlot::Of<&TZKToolBtn::BarMouseUp>(this);
    ToolBar->AttachHook(TMessageSlot::Of<&TZKToolBtn::BarMessage>(this));
}

void TZKToolBtn::LinkAccess() {
    Control->onAccessInfo = TMethod<void(TControl*, TAccessInfo&)>::Of<&TZKToolBtn::DescribeAccess>(this);
    Control->onAccessAction = TMethod<HRESULT(TControl*)>::Of<&TZKToolBtn::AccessAction>(this);
}

// Once Control has its place and font, before it is placed and shown: the bar
// gets the font, Control the button's height and the bar its enabled state.
void TZKToolBtn::FitContent(TControl&) { FitToToolbar(); }

void TZKToolBtn::FitToToolbar() {
    ToolBar->CopyFont(*Control);
    Control->SetHeight(ToolBar->ItemRect(0).bottom);
    ToolBar->SetEnabled(Control->Enabled());
    FitButton();
}

void TZKToolBtn::DpiChanged(int) {
    if (!ToolBar) return;
    ToolBar->CopyFont(*Control);
    RescaleImages();
    FitButton();
}

void TZKToolBtn::FitButton() {
    if (!ToolBar || ToolBar->ButtonCount() == 0) return;
    ToolBar->SetButtonWidth(0, Control->Width());
    FitButtonHeight();
    Control->SetHeight(ToolBar->ItemRect(0).Height());
    ToolBar->Invalidate();
}

// The toolbar finds its button's height from the content (image, caption)
// and its padding, which it keeps at its 96-DPI value (TB_SETPADDING only
// ever makes it smaller): at any other DPI it falls short of the 96-DPI
// height scaled, and the button is given that height.
void TZKToolBtn::FitButtonHeight() {
    const int dpi = Control->Dpi();
    // At 96 DPI the toolbar's own height is the one the others scale.
    if (dpi == kBaseDpi && !heightSet_) return;
    const bool below = CaptionLayout == CaptionBelow;
    const TButtonContent now = ButtonContent(false), base = ButtonContent(true);
    const int32_t shown = ToolBar->ItemRect(0).Height();
    if (!heightSet_) barFrame_ = shown - ContentHeight(below, now);
    const int32_t height = FittedButtonHeight(below, barFrame_, now, base, dpi);
    if (height == shown) return;
    ToolBar->SetButtonHeight(height);
    heightSet_ = true;
}

TButtonContent TZKToolBtn::ButtonContent(bool at96) const {
    TButtonContent c;
    const int dpi = Control->Dpi();
    int cx = 0, cy = 0;
    if (Images && ImageList_GetIconSize(Images, &cx, &cy)) c.image = at96 ? ScaleBetween(cy, dpi, kBaseDpi) : cy;
    if (ToolBar->ButtonText(0).empty()) return c;
    if (!at96) {
        c.text = CellHeight(ToolBar->FontHandle());
        return c;
    }
    FontOwner f(CreateFontFromSpec(BaseFont(ToolBar->Font())));
    c.text = CellHeight(f.Get());
    return c;
}

void TZKToolBtn::SetIconList(HIMAGELIST* ref) {
    if (!ref || !*ref || !ToolBar) return;
    Images = *ref;
    ToolBar->SetImageList(Images);
    ToolBar->SetImage(0, ImageIndex);
}

void TZKToolBtn::ShowText(const std::string& text) {
    // A client that asked for the button's object hears of a new caption, once.
    const bool heard = Control->AccessObjectMade() && ToolBar->ButtonText(0) != text;
    ToolBar->SetButtonText(0, text);
    FitButton();
    if (heard) Control->NotifyAccess(EVENT_OBJECT_NAMECHANGE);
}

void TZKToolBtn::ShowImage(int image) {
    TData d;
    SetInt(d, image);
    SetImage(d, 0);
}

void TZKToolBtn::SetImage(TData& data, uint16_t) {
    if (!ToolBar) return;
    ToolBar->SetImage(0, DataToInt(data));
    FitButton();
}

void TZKToolBtn::SetEnabled(TData& data, uint16_t) {
    if (!Control) return;
    const bool on = DataIsTrue(data);
    Control->SetEnabled(on);
    if (ToolBar) ToolBar->EnableButton(0, on);
    Control->Invalidate();
    NoteAccessState();
}

void TZKToolBtn::GetChecked(TData& data, uint16_t) {
    SetInt(data, ToolBar && ToolBar->ButtonCount() > 0 && ToolBar->Checked(0) ? 1 : 0);
}

void TZKToolBtn::DoClick() {
    NoteAccessState();
    FireRef(onClick, Data);
}

void TZKToolBtn::DoDropDown() {
    DropDownOpen = 1;
    const POINT p = PointBelowControl();
    FireInt(onDropDown, static_cast<int32_t>((uint32_t(p.y) << 16) + uint32_t(p.x)));
}

void TZKToolBtn::ShowState(bool checked) {
    std::string text;
    if (Control->Enabled() && CaptionOfState(checked, Caption, CheckedCaption, text)) ShowText(text);
    int32_t index;
    if (Control->Enabled() && ImageOfState(checked, ImageIndex, CheckedImageIndex, index))
        ShowImage(index);
}

// ---- the toolbar's mouse ----

void TZKToolBtn::BarMouseDown(TControl*, TMouseEvent& e) {
    if (!Control->Enabled()) return;
    Control->Focus();
    Control->Invalidate();
    if (Control->onMouseDown) Control->onMouseDown(Control.get(), e);
}

void TZKToolBtn::BarMouseMove(TControl*, TMouseEvent& e) {
    if (Control->onMouseMove) Control->onMouseMove(Control.get(), e);
}

bool TZKToolBtn::WillClick(const TMouseEvent& e) const {
    // The toolbar completes a click only for the left button released over
    // the button it pressed.
    if (e.button != TMouseEvent::mbLeft || !ToolBar->Pressed(0)) return false;
    const TRect r = ToolBar->ItemRect(0);
    return e.x >= r.left && e.x < r.right && e.y >= r.top && e.y < r.bottom;
}

void TZKToolBtn::BarMouseUp(TControl*, TMouseEvent& e) {
    if (CheckMode == PlainButton) return;
    const bool before = ToolBar->Checked(0);
    bool clicks = false;
    if (DropDownOpen == 1) {
        // This release ends the press that dropped down, and does nothing
        // more; but when nothing dropped down it was a click on the body,
        // which the toolbar toggles: the posted check shows what it holds.
        DropDownOpen = 0;
    } else {
        clicks = WillClick(e);
        ShowReleased(!before, clicks, e);
    }
    // The toolbar decides after this handler. If it did not do what we
    // guessed, the posted check shows the state it holds; a right-button
    // release or a press dragged off stays unseen otherwise.
    PostMessageA(ToolBar->Handle(), WM_SYNCSTATE, before ? 1 : 0, clicks ? 1 : 0);
}

// A release the toolbar may take as a click: the caption and image of the
// state the click leads to. Control hears the release only when the image
// follows the state.
void TZKToolBtn::ShowReleased(bool next, bool clicks, TMouseEvent& e) {
    if (clicks && Control->Enabled()) {
        std::string text;
        if (CaptionOfState(next, Caption, CheckedCaption, text)) ShowText(text);
    }
    if (CheckedImageIndex < 0) return;
    if (Control->onMouseUp) Control->onMouseUp(Control.get(), e);
    int32_t index;
    if (clicks && Control->Enabled() && ImageOfState(next, ImageIndex, CheckedImageIndex, index))
        ShowImage(index);
    Control->Invalidate();
}

bool TZKToolBtn::BarMessage(TMsg& msg, LRESULT& result) {
    if (msg.message != WM_SYNCSTATE) return false;
    result = 0;
    if (CheckMode == PlainButton || ToolBar->ButtonCount() == 0) return true;
    const bool checked = ToolBar->Checked(0);
    const bool toggled = checked != (msg.wParam != 0), guessed = msg.lParam != 0;
    if (toggled != guessed) {
        ShowState(checked);
        Control->Invalidate();
    }
    NoteAccessState();
    return true;
}

// ---- keys ----

void TZKToolBtn::KeyDown(TControl*, TKeyEvent& e) {
    if (e.key == VK_SPACE && Control->Enabled() && CheckMode != PlainButton) {
        ToolBar->SetChecked(0, !ToolBar->Checked(0));
        Control->Invalidate();
    } else if (e.key == VK_DOWN) {
        DoDropDown();
    }
}

void TZKToolBtn::KeyUp(TControl*, TKeyEvent& e) {
    if (e.key != VK_SPACE || !Control->Enabled() || CheckMode == PlainButton) return;
    const bool checked = ToolBar->Checked(0);
    std::string text;
    if (CaptionOfState(checked, Caption, CheckedCaption, text)) ShowText(text);
    int32_t index;
    if (ImageOfState(checked, ImageIndex, CheckedImageIndex, index)) {
        ShowImage(index);
        Control->Invalidate();
    }
    NoteAccessState();
}

// ---- accessibility ----

long TZKToolBtn::AccessState() {
    long state = 0;
    if (!ToolBar || ToolBar->ButtonCount() == 0) return state;
    if (CheckMode != PlainButton && ToolBar->Checked(0)) state |= STATE_SYSTEM_CHECKED;
    if (ToolBar->Pressed(0)) state |= STATE_SYSTEM_PRESSED;
    if (DropDown) state |= STATE_SYSTEM_HASPOPUP;
    if (!Control->Enabled()) state |= STATE_SYSTEM_UNAVAILABLE;
    return state;
}

void TZKToolBtn::NoteAccessState() {
    if (!Control) return;
    // Followed from the start: a client that took the object and has read
    // nothing yet still hears of the first change.
    const long now = AccessState();
    if (now != heardState_) Control->NotifyAccess(EVENT_OBJECT_STATECHANGE);
    heardState_ = now;
}

void TZKToolBtn::DescribeAccess(TControl*, TAccessInfo& info) {
    info.ownName = true;
    if (ToolBar && ToolBar->ButtonCount() > 0) info.name = ToolBar->ButtonText(0);
    info.description = Hint;
    const bool check = CheckMode == StartsChecked || CheckMode == StartsUnchecked;
    info.role = DropDown ? ROLE_SYSTEM_SPLITBUTTON : check ? ROLE_SYSTEM_CHECKBUTTON : ROLE_SYSTEM_PUSHBUTTON;
    const long state = AccessState();
    // The system answers focus and availability from the window; the rest is ours.
    info.addState = state;
    info.dropState = STATE_SYSTEM_CHECKED | STATE_SYSTEM_PRESSED | STATE_SYSTEM_HASPOPUP;
    info.defaultAction = !check ? "Press" : (state & STATE_SYSTEM_CHECKED) ? "Uncheck" : "Check";
}

// What a click on the button's body does, by the same path: a press and a
// release the toolbar handles as the mouse's.
HRESULT TZKToolBtn::AccessAction(TControl*) {
    if (!ToolBar || ToolBar->ButtonCount() == 0) return DISP_E_MEMBERNOTFOUND;
    if (!Control->Enabled()) return E_FAIL;  // a disabled button is not pressed
    const TRect r = ToolBar->ItemRect(0);
    // Left of the middle: a drop-down arrow takes the right-hand end.
    const LPARAM at = MAKELPARAM(r.left + r.Width() / 3, r.top + r.Height() / 2);
    const HWND bar = ToolBar->Handle();
    SendMessageA(bar, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(bar, WM_LBUTTONUP, 0, at);
    return S_OK;
}

// ---- own painting ----

void TZKToolBtn::PaintBackground(TControl*, HDC dc) {
    TCanvas canvas(dc);
    const TRect r = Control->ClientRect();
    canvas.SetBrushColor(ContrastColor(Color, COLOR_BTNFACE));
    canvas.FillRect(r);
    canvas.SetPenColor(ContrastColor(kFrameColour, COLOR_BTNTEXT));
    canvas.Rectangle(r);
}

void TZKToolBtn::Paint(TControl*, HDC dc) {
    TForm* form = Control->Form();
    if (!form || form->currentControl != Control.get() || !Control->Enabled() || TabOrder < 0) return;
    TCanvas canvas(dc);
    const TRect r = Control->ClientRect();
    const int in = Px(2), out = Px(3);
    DrawDottedFrame(canvas, {r.left + in, r.top + in, r.right - out, r.bottom - out}, ContrastColor(0, COLOR_BTNTEXT));
}

#include "runtime/Win.h"

#include "runtime/HintManagerIconData.h"
#include "runtime/zkHintManager.h"
#include "ui/Dpi.h"
#include "ui/Form.h"
#include "ui/Gdiplus.h"
#include "ui/Splitter.h"

void InitWindowElements() {
    static bool done = false;
    if (done) return;
    done = true;
    // The common controls' window classes, before any element makes one.
    InitCommonControls();
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
    // The program's one hint manager, never freed; its tooltip window is made
    // when the first tooltip shows, which keeps a window out of start-up.
    InitHintIcons();
    GlobalHintManager = new TZKHintManager();
    GlobalHintManager->SetDefaults();
}

void ShutdownWindowElements() { ShutdownGdiplus(); }

TZKHintManager* GlobalHintManager = nullptr;

TControl* MakeSplitter(TControl* parent, int32_t minPrev, int32_t minNext, int32_t size,
                       uint32_t color) {
    if (!parent) return nullptr;
    // The element's values are 96-DPI pixels, as its other geometry.
    const int dpi = parent->Dpi();
    TSplitter* s = new TSplitter(parent, ScaleToDpi(minPrev, dpi), ScaleToDpi(minNext, dpi));
    s->SetSize(ScaleToDpi(size, dpi), ScaleToDpi(size, dpi));
    s->SetColor(color);
    parent->Realign();
    return s;
}

const TSplitterMaker StdSplitterMaker = MakeSplitter;
const TSplitterMaker NoSplitterMaker = nullptr;

TZKWin::TZKWin(TControl* parent) : ParentControl(parent) {
    if (parent) Color = parent->Color();
}

TZKWin::~TZKWin() {
    Disconnect();
    // The bars hold the control they resize: they go before it. Nothing else
    // would free them; when the platform destroyed their windows with the
    // parent's, the objects touch no window any more.
    Splitter.reset();
    GdipSplitterObj.reset();
    if (Control && !ControlGone) Control->SetVisible(false);
    // Even when the platform destroyed the window on its own, the control
    // object is ours to free; it no longer touches any window then.
    Control.reset();
}

void TElementControl::reset() {
    TControl* c = p_;
    if (!c) return;
    owner_.LetGoOf(*c);
    p_ = nullptr;
    delete c;
}

void TZKWin::LetGoOf(TControl& c) {
    // A hint cycle running on the control gives it its own mouse handlers
    // back: that writes into the control, which must still be there.
    if (HintHandle) static_cast<THintManagerIntf*>(HintIntf)->RemoveHint(HintHandle);
    HintHandle = nullptr;
    if (LayoutIntf) LayoutIntf->Release(&c);
    // What the hint manager gave back reaches nobody either: the control is going.
    c.ClearSlots();
}

void TZKWin::Init() {
    TControl* c = Control.get();
    if (!c || !c->Handle()) return;
    ControlProvider = TMethod<TControl*()>::Of<&TZKWin::GetControl>(this);
    ApplyBackground(*c);
    ApplySizeLimits(*c);
    MeasureAnchorsInParent(*c);
    // Before the start nobody hears what the window goes through, and it is
    // placed once. After it (a container's child built on request) the
    // elements linked to this one hear every step as it comes.
    const bool heard = EventsEnabled();
    if (heard)
        SetUpStepByStep(*c);
    else
        SetUpPlacedOnce(*c);
    c->SetProperty("WINCTRL_", this);
    // An element's own steps after the base's: its fit to its contents.
    if (heard) FitContent(*c);
}

void TZKWin::SetUpPlacedOnce(TControl& c) {
    {
        // Every step below places, frames and aligns the control only in
        // what it gathers: it is placed, raised and shown once, at the end,
        // and its parent aligns its children once.
        TControl::PlacementHold placeOnce(c);
        std::optional<TControl::AlignBatch> parentOnce;
        if (ParentControl && !c.IsForm()) parentOnce.emplace(*ParentControl);
        Place(c);
        ApplyLook(c);
        ApplyFont(c);
        ApplyTabOrder(c);
        AttachHandlers(c);
        FitContent(c);
        c.SetAlign(Align <= alClient ? static_cast<TAlign>(Align) : alNone);
        if (Placement == placeRebarBand) PublishRebarBand(c);
        if (SplitterMaker) MakeCompanionSplitter(c, false);
        if (Ctl3D == ctl3DOn) ApplyBorderStyle(c);
        Show(c, parentOnce);
    }
    if (GdipSplitter == 1 && Align != alNone) AttachGdipSplitter();
}

void TZKWin::SetUpStepByStep(TControl& c) {
    // The handlers come after the placement and before the alignment, the
    // hide and the show: those three are heard.
    Place(c);
    ApplyLook(c);
    ApplyFont(c);
    ApplyTabOrder(c);
    AttachHandlers(c);
    c.SetAlign(Align <= alClient ? static_cast<TAlign>(Align) : alNone);
    ShowInSteps(c);
    if (Placement == placeRebarBand) PublishRebarBand(c);
    if (SplitterMaker) MakeCompanionSplitter(c, true);
    if (GdipSplitter == 1 && Align != alNone) AttachGdipSplitter();
    if (Ctl3D == ctl3DOn) ApplyBorderStyle(c);
}

void TZKWin::ApplyBackground(TControl& c) {
    TControl::AlignBatch once(c);  // margins and spacing: one realign
    c.SetColor(Color);
    ApplySpacing(c);
}

void TZKWin::ApplySpacing(TControl& c) {
    c.SetMargins({Px(MarginLeft), Px(MarginTop), Px(MarginRight), Px(MarginBottom)});
    c.SetSpacing(Px(Spacing));
}

void TZKWin::ApplySizeLimits(TControl& c) {
    c.maxHeight = Px(MaxHeight);
    c.maxWidth = Px(MaxWidth);
    c.minHeight = Px(MinHeight);
    c.minWidth = Px(MinWidth);
}

void TZKWin::MeasureAnchorsInParent(TControl& c) {
    int32_t pw = 0, ph = 0;
    if (TControl* p = c.Parent()) {
        pw = p->Width();
        ph = p->Height();
    }
    AnchorGeometry = MeasureAnchors(Px(Left), Px(Top), Px(Width), Px(Height), pw, ph);
}

TRect TZKWin::ScaledBounds() const {
    const int x = Px(Left), y = Px(Top);
    return {x, y, x + Px(Width), y + Px(Height)};
}

void TZKWin::Place(TControl& c) {
    // One placement for both: each one under Wine is a round trip or more.
    // A width or height of 0 keeps the control's own.
    const TRect b = ScaledBounds();
    c.SetBounds(b.left, b.top, Width ? b.Width() : c.Width(), Height ? b.Height() : c.Height());
}

void TZKWin::ApplyLook(TControl& c) {
    if (Ctl3D == ctl3DOn || (Ctl3D == ctl3DFlat && !ownFrame_)) c.SetCtl3D(Ctl3D == ctl3DOn);
    c.SetTransparent(Transparent != 0);
    c.SetEnabled(Enabled != 0);
    c.SetCursor(Cursor ? LoadCursorA(nullptr, MAKEINTRESOURCEA(Cursor)) : nullptr);
    if (FlatStyle) c.SetStyle(c.Style() | BS_FLAT);
}

void TZKWin::ApplyFont(TControl& c) { c.SetFont(ElementFont()); }

TFontSpec TZKWin::ElementFont() const {
    if (ParentFont && ParentControl) return ParentControl->Font();
    TFontSpec f;
    f.color = Font.Color;
    f.style = Font.Style;
    f.face = Font.Name;
    f.height = FontSizeToHeightAt(Font.Size, Dpi());
    f.charset = Font.Charset;
    f.quality = ANTIALIASED_QUALITY;
    return f;
}

void TZKWin::ApplyTabOrder(TControl& c) {
    if (TabOrder >= 1) {
        // The form's navigation moves the focus with Tab and Shift+Tab only.
        c.SetTabStop(true);
        c.SetTabOrder(TabOrder);
    } else {
        c.SetTabStop(TabOrder == 0);
    }
}

void TZKWin::AttachHandlers(TControl& c) {
    SavedOnMessage = c.onMessage;
    c.onMouseDown = TMouseSlot::Of<&TZKWin::DoMouseDown>(this);
    c.onMouseMove = TMouseSlot::Of<&TZKWin::DoMouseMove>(this);
    c.onMouseUp = TMouseSlot::Of<&TZKWin::DoMouseUp>(this);
    c.onMouseWheel = TMouseSlot::Of<&TZKWin::DoMouseWheel>(this);
    c.onDblClick = TMouseSlot::Of<&TZKWin::DoDblClick>(this);
    c.onMessage = TMessageSlot::Of<&TZKWin::DoMessage>(this);
    c.onDestroy = TNotifySlot::Of<&TZKWin::DoControlDestroyed>(this);
    c.onResize = TNotifySlot::Of<&TZKWin::DoResize>(this);
    c.onShow = TNotifySlot::Of<&TZKWin::DoShow>(this);
    c.onHide = TNotifySlot::Of<&TZKWin::DoHide>(this);
    c.onDpiChange = TMethod<void(TControl*, int)>::Of<&TZKWin::DoDpiChange>(this);
}

namespace {
bool SplitsAlongItsAlign(TAlign a) { return a == alLeft || a == alRight || a == alTop || a == alBottom; }
}  // namespace

void TZKWin::Show(TControl& c, std::optional<TControl::AlignBatch>& parentOnce) {
    // A top-level window comes to the top when it shows.
    if (c.IsForm()) {
        c.SetVisible(Visible != 0);
        return;
    }
    // The parent aligns its children with this one as it will be, shown: the
    // place it gets is gathered with the rest, and the splitter beside it is
    // placed where it stays.
    if (Visible) c.SetAlignedAsShown(true);
    parentOnce.reset();
    c.SetAlignedAsShown(false);
    // On top of its siblings, so that the element set up last lies on top,
    // its splitter above it: each raised, placed and shown or hidden in one
    // placement.
    c.RaiseAndShow(Visible != 0);
    if (Splitter) Splitter->RaiseAndShow(Visible != 0 && SplitsAlongItsAlign(c.align));
    // Its showing or hiding went round the alignment.
    if (c.align != alNone && c.Parent()) c.Parent()->Realign();
}

void TZKWin::ShowInSteps(TControl& c) {
    // Raised and hidden, then shown as Visible says; a top-level window comes
    // to the top when it shows.
    if (!c.IsForm()) c.RaiseAndShow(false);
    c.SetVisible(Visible != 0);
    // A hide that stays went round the alignment.
    if (c.align != alNone && c.Parent()) c.Parent()->Realign();
}

void TZKWin::PublishRebarBand(TControl& c) {
    rbText_ = RebarText;
    RbCtrl.flag = 1;
    RbCtrl.text = rbText_.c_str();
    RbCtrl.control = &c;
    // Published for other code, which reads it from the user data or the
    // property; this program finds its controls through TControl::FromHandle.
    SetWindowLongPtrA(c.Handle(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&RbCtrl));
    c.SetProperty("REBAR_", &RbCtrl);
    c.AttachHook(TMessageSlot::Of<&TZKWin::EraseNothing>(this));
}

void TZKWin::MakeCompanionSplitter(TControl& c, bool inSteps) {
    Splitter.reset(SplitterMaker(ParentControl, SplitterMinPrev, SplitterMinNext, SplitterSize,
                                 SplitterColor));
    if (!Splitter) return;
    // The control gives up the splitter's room and the gap before it. In
    // steps the splitter is hidden meanwhile and then shown beside it, or
    // left hidden when it splits nothing; otherwise Show does that.
    if (inSteps) Splitter->RaiseAndShow(false);
    const int32_t room = (ParentControl ? ParentControl->spacing : 0) + Px(SplitterSize);
    if (c.align == alLeft || c.align == alRight) c.SetWidth(c.Width() - room);
    if (c.align == alTop || c.align == alBottom) c.SetHeight(c.Height() - room);
    if (!inSteps) return;
    Splitter->SetVisible(Visible != 0 && SplitsAlongItsAlign(c.align));
    if (ParentControl) ParentControl->Realign();
}

void TZKWin::AttachGdipSplitter() {
    GdipSplitterObj = std::make_unique<TZKGDIPSplitter>(ParentControl);
    TZKGDIPSplitter& s = *GdipSplitterObj;
    s.SplitAlign = Align;
    s.GripStyle = GdipGripStyle;
    s.SplitSize = GdipSplitterSize;
    s.CenterColor = GdipCenterColor;
    s.EdgeColor = GdipEdgeColor;
    s.GripColor = GdipGripColor;
    s.MinSizePrev = GdipMinPrev;
    s.MinSizeNext = GdipMinNext;
    s.Setup();
}

void TZKWin::ApplyBorderStyle(TControl& c) {
    switch (BorderStyle) {
    case borderNone: c.SetExStyle(0); break;
    case borderStaticEdge: c.SetExStyle(WS_EX_STATICEDGE); break;
    case borderModalFrame: c.SetExStyle(WS_EX_DLGMODALFRAME); break;
    case borderSunkenModalFrame: c.SetExStyle(WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME); break;
    default: break;  // the sunken edge of the 3-D look stays
    }
}

bool TZKWin::EraseNothing(TMsg& msg, LRESULT& result) {
    if (msg.message != WM_ERASEBKGND) return false;
    result = 1;
    return true;
}

void TZKWin::AttachHint(void* intf) {
    if (!intf) {
        if (Hint.empty() || !GlobalHintManager) return;
        intf = &GlobalHintManager->Intf;
    }
    HintHandle = static_cast<THintManagerIntf*>(intf)->AddHint(Control.get(), Hint);
    HintIntf = intf;
}

void TZKWin::AttachLayout(TLayoutIntf* intf) {
    if (intf) intf->Register(Control.get(), LayoutParam1, LayoutParam2);
    LayoutIntf = intf;
}

// ---- handlers ----

void TZKWin::KeepMouse(const TMouseEvent& e) {
    MouseData[0] = e.button | (uint32_t(e.stop) << 8);
    MouseData[1] = e.keys;
    MouseData[2] = uint16_t(e.x) | (uint32_t(uint16_t(e.y)) << 16);
}

void TZKWin::DoKeyDown(TControl*, TKeyEvent& key) { FireInt(onKeyDown, int32_t(key.key)); }
void TZKWin::DoKeyUp(TControl*, TKeyEvent& key) { FireInt(onKeyUp, int32_t(key.key)); }
void TZKWin::DoKeyChar(TControl*, TKeyEvent& key) {
    FireStr(onChar, std::string(1, static_cast<char>(key.key)));
}

void TZKWin::DoMouseDown(TControl*, TMouseEvent& mouse) {
    KeepMouse(mouse);
    FireInt(onMouseDown, int32_t(mouse.button) - 1);
    if (MouseCapture) {
        TControl::ReleaseMouse();
        Control->Capture();
    }
}

void TZKWin::DoMouseUp(TControl*, TMouseEvent& mouse) {
    KeepMouse(mouse);
    FireInt(onMouseUp, int32_t(mouse.button) - 1);
    if (MouseCapture) TControl::ReleaseMouse();
}

void TZKWin::DoMouseMove(TControl*, TMouseEvent& mouse) {
    KeepMouse(mouse);
    FireInt(onMouseMove, MouseMoveButton(mouse.keys));
}

void TZKWin::DoMouseEnter(TControl*) { FireNull(onMouseEnter); }
void TZKWin::DoMouseLeave(TControl*) { FireNull(onMouseLeave); }

void TZKWin::DoMouseWheel(TControl*, TMouseEvent& mouse) {
    KeepMouse(mouse);
    FireInt(onMouseWheel, int32_t(int16_t(mouse.keys >> 16)));
}

void TZKWin::DoDblClick(TControl*, TMouseEvent& mouse) {
    FireInt(onDblClick, int32_t(mouse.button) - 1);
}

void TZKWin::DoControlDestroyed(TControl*) { ControlGone = 1; }

void TZKWin::DoResize(TControl*) {
    // Children re-anchor before the parent reports its new size.
    for (TControl* child : Control->Children()) SendMessageA(child->Handle(), WM_APPLYANCHORS, 0, 0);
    // A form that waits for its first paint since it showed is painted whole
    // anyway, children and all.
    if (Control->IsForm() && Control->Showing() && Control->Painted())
        RedrawWindow(Control->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    FireNull(onResize);
}

void TZKWin::DoShow(TControl*) { FireNull(onShow); }
void TZKWin::DoHide(TControl*) { FireNull(onHide); }

bool TZKWin::DoMessage(TMsg& msg, LRESULT& result) {
    switch (msg.message) {
    case WM_MOVE: FireNull(onMove); break;
    case WM_SETFOCUS: FireNull(onSetFocus); break;
    case WM_KILLFOCUS: FireNull(onKillFocus); break;
    case WM_WINDOWPOSCHANGING: FilterSize(*reinterpret_cast<WINDOWPOS*>(msg.lParam)); break;
    case WM_APPLYANCHORS: ApplyAnchors(); break;
    }
    return CallSavedHandler(msg, result, SavedOnMessage);
}

namespace {

// A proposed size after the filter: linked filters answer the change they
// allow, as an integer.
int FilteredSize(const TEventPoint& filter, int now, int proposed) {
    if (proposed == now) return proposed;
    TData v;
    SetInt(v, proposed - now);
    QueryPoint(v, filter);
    return v.kind == dtInteger ? now + v.integer : proposed;
}

}  // namespace

void TZKWin::FilterSize(WINDOWPOS& pos) {
    if (pos.flags & SWP_NOSIZE) return;
    // Height first, then width.
    pos.cy = FilteredSize(HeightFilter, Control->Height(), pos.cy);
    pos.cx = FilteredSize(WidthFilter, Control->Width(), pos.cx);
}

void TZKWin::ApplyAnchors() {
    TControl* c = Control.get();
    if (!c) return;
    const TAnchors a{AnchorLeft != 0, AnchorTop != 0, AnchorRight != 0, AnchorBottom != 0};
    auto place = [c]() {
        TRect b = c->Bounds();
        return TPlace{b.left, b.top, b.Width(), b.Height()};
    };
    auto move = [c](TPlace p) { SetWindowPos(c->Handle(), nullptr, p.x, p.y, p.w, p.h, SWP_NOZORDER); };
    if (c->align == alNone && ParentControl) {
        if (a.right) move(AnchorHorizontally(AnchorGeometry, a, place(), ParentControl->Width()));
        if (a.bottom) move(AnchorVertically(AnchorGeometry, a, place(), ParentControl->Height()));
    }
    TPlace now = place();
    TPlace clamped = ClampSize(now, c->minWidth, c->minHeight, c->maxWidth, c->maxHeight);
    if (clamped.w != now.w || clamped.h != now.h) c->SetSize(clamped.w, clamped.h);
}

int TZKWin::Dpi() const {
    if (Control) return Control->Dpi();
    return ParentControl ? ParentControl->Dpi() : SystemDpi();
}

int32_t TZKWin::Px(int32_t v) const { return ScaleToDpi(v, Dpi()); }

void TZKWin::DoDpiChange(TControl*, int oldDpi) {
    TControl& c = *Control;
    const int dpi = c.Dpi();
    auto scale = [oldDpi, dpi](int32_t v) { return ScaleBetween(v, oldDpi, dpi); };
    // What the element set from its tables comes from them again; where the
    // control stands now (the user may have moved or sized it) is scaled.
    ApplySpacing(c);
    ApplySizeLimits(c);
    TAnchorGeometry& g = AnchorGeometry;
    g = {scale(g.width), scale(g.height), scale(g.top), scale(g.left), scale(g.right), scale(g.bottom)};
    if (!c.IsForm()) {
        const TRect b = c.Bounds();
        c.SetBounds(scale(b.left), scale(b.top), scale(b.Width()), scale(b.Height()));
    }
    ApplyFont(c);
    if (auto* s = static_cast<TSplitter*>(Splitter.get())) {
        s->minPrev = Px(SplitterMinPrev);
        s->minNext = Px(SplitterMinNext);
        s->SetSize(Px(SplitterSize), Px(SplitterSize));
    }
    if (GdipSplitterObj) GdipSplitterObj->Rescale();
    DpiChanged(oldDpi);
}

POINT TZKWin::PointBelowControl() const {
    POINT p{0, 0};  // Control's client origin
    ClientToScreen(Control->Handle(), &p);
    p.y += Control->Height();
    return p;
}

#include "runtime/zkHintManager.h"

#include "runtime/HintManagerIconData.h"
#include "ui/Bitmap.h"
#include "ui/Canvas.h"
#include "ui/Dpi.h"
#include "ui/Form.h"

bool HintActive = false;

namespace {

constexpr uint32_t kTick = 100;  // ms between the timer's ticks

std::unique_ptr<TForm>& HintFormOwner() {
    static std::unique_ptr<TForm> form;
    return form;
}

// A borderless top-level tool window without owner or taskbar button,
// hidden off the screen until a tooltip shows in it.
std::unique_ptr<TForm> MakeHintForm() {
    auto f = std::make_unique<TForm>(nullptr, "");
    f->SetStyles(WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_SYSMENU, WS_EX_TOOLWINDOW);
    f->SetBounds(-100, -100, 100, 100);
    // Only Render puts anything there: the background is not erased over it.
    f->onErase = TPaintSlot::Raw([](void*, TControl*, HDC) {}, nullptr);
    return f;
}

TRect Rect(const TTipRect& r) { return {r.left, r.top, r.right, r.bottom}; }

std::vector<std::string> LinesOf(const std::string& text) {
    TStrList l;
    l.SetText(text);
    std::vector<std::string> lines;
    for (int i = 0; i < l.Count(); ++i) lines.push_back(l[i]);
    return lines;
}

// The kinds of our own icons load into the tooltip's icon object; a
// handle kind is the caller's icon and is only drawn.
HICON LoadIconKind(TIcon& icon, uint32_t kind) {
    TMemoryStream* stream = nullptr;
    switch (kind) {
    case hintIconNone: return nullptr;
    case hintIconError: stream = &ErrorIcon; break;
    case hintIconShield: stream = &ShieldIcon; break;
    case hintIconWarning: stream = &WarningIcon; break;
    case hintIconInfo: stream = &InfoIcon; break;
    default: return reinterpret_cast<HICON>(static_cast<uintptr_t>(kind));
    }
    stream->Seek(0, TMemoryStream::soBeginning);
    icon.LoadFromStream(*stream);
    return icon.Handle();
}

}  // namespace

TForm* HintFormIfMade() { return HintFormOwner().get(); }

TForm& HintForm() {
    // Made again when its window went; without a window it stays empty.
    if (!HintFormOwner() || !HintFormOwner()->Handle()) HintFormOwner() = MakeHintForm();
    return *HintFormOwner();
}

void ApplyFontRec(const TFontRec& record, TFontSpec& font, int dpi) {
    font.color = record.Color;
    font.style = record.Style;
    font.face = record.Name;
    font.height = dpi ? FontSizeToHeightAt(record.Size, dpi) : FontSizeToHeight(record.Size);
    font.charset = record.Charset;
}

void NewFilledBitmap(TScreenBitmap& bitmap, int width, int height, uint32_t color) {
    bitmap.SetSize(width, height);
    bitmap.Canvas().SetBrushColor(color);
    bitmap.Canvas().FillRect({0, 0, width, height});
}

// ---- the tooltip ----

TToolTipsEx::TToolTipsEx(TControl* control, uint32_t iconKind, const std::string& text,
                         uint32_t topColor, uint32_t bottomColor, uint32_t borderColor,
                         const TFontRec& font)
    : TipHandle(control->Handle()),
      TopColor(ColorToRGB(topColor)),
      BottomColor(ColorToRGB(bottomColor)),
      BorderColor(ColorToRGB(borderColor)),
      TipText(text),
      TipControl(control),
      IconKind(static_cast<uint8_t>(iconKind > hintIconInfo ? hintIconHandle : iconKind)),
      TipFont(font) {
    ShownIcon = LoadIconKind(TipIcon, iconKind);
}

int TToolTipsEx::Dpi() const { return TipControl ? TipControl->Dpi() : SystemDpi(); }

int TToolTipsEx::LineCount() const { return static_cast<int>(LinesOf(TipText).size()); }

void TToolTipsEx::Measure(TCanvas& canvas, TRect& r, const std::string& text) {
    const std::vector<std::string> lines = LinesOf(text);
    const TTipMeasure m = TipMeasureText(lines);
    r = {0, 0, 1000, 1000};
    canvas.DrawText(m.text, r, DT_CALCRECT | (m.wordBreak ? DT_WORDBREAK : 0));
    if (lines.size() == 1) r.bottom = TipLineHeight(TipFont.Size, Dpi());
    Bounds = r;
    r.left = 0;
}

void TToolTipsEx::Render() {
    const std::vector<std::string> lines = LinesOf(TipText);
    if (!TipShows(static_cast<int>(lines.size()))) return;
    // Without its window there is nowhere to draw: not the screen.
    const HWND form = HintForm().Handle();
    if (!form) return;
    TScreenBitmap bitmap;
    NewFilledBitmap(bitmap, 10, 10, 0xFFFFFF);
    TCanvas& canvas = bitmap.Canvas();
    TFontSpec font;
    const int dpi = Dpi();
    ApplyFontRec(TipFont, font, dpi);
    const bool body = lines.size() >= 2;
    if (body) font.style = TFontSpec::styleBold;
    canvas.SetFont(font);
    canvas.SetTransparentText();

    TRect r;
    Measure(canvas, r, TipText);
    std::string rest;
    for (size_t i = 1; i < lines.size(); ++i) rest += lines[i] + "\r\n";
    int bodyHeight = 0;
    if (body) {
        // The body's lines in their own, regular weight: the height makes room for them.
        TFontSpec regular = font;
        regular.style = 0;
        canvas.SetFont(regular);
        TRect b{0, 0, 1000, 1000};
        canvas.DrawText(rest, b, DT_CALCRECT);
        bodyHeight = b.bottom;
        canvas.SetFont(font);
    }
    const TTipLayout t =
        TipLayout(static_cast<int>(lines.size()), IconKind, TipFont.Size, r.right, r.bottom, bodyHeight, dpi);
    Bounds = {0, 0, t.width, t.height};
    bitmap.SetSize(t.width, t.height);
    TipWidth = t.width;
    TipHeight = t.height;

    FillGradient(canvas, Bounds, TopColor, BottomColor);
    canvas.SetBrushClear();
    canvas.SetPenColor(BorderColor);
    canvas.Rectangle(Bounds);
    if (t.icon)
        DrawIconEx(canvas.Handle(), t.iconX, t.iconY, ShownIcon, t.iconSize, t.iconSize, 1, nullptr, DI_NORMAL);
    TRect title = Rect(t.title);
    canvas.DrawText(lines[0], title, 0);
    if (body) {
        font.style = 0;
        canvas.SetFont(font);
        TRect b = Rect(t.body);
        canvas.DrawText(rest, b, 0);
    }

    HDC dc = GetDC(form);
    bitmap.Draw(dc, 0, 0);
    ReleaseDC(form, dc);
}

void TToolTipsEx::PlaceAndShow() {
    RECT r{};
    GetWindowRect(TipHandle, &r);
    const TTipPoint p = PlaceTip({r.left, r.top, r.right, r.bottom}, Bounds.right, Bounds.bottom,
                                 GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                 ScaleToDpi(2, Dpi()));
    SetWindowPos(HintForm().Handle(), HWND_TOPMOST, p.x, p.y, Bounds.right, Bounds.bottom,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
}

void TToolTipsEx::FillGradient(TCanvas& canvas, const TRect& r, COLORREF from, COLORREF to) {
    const std::vector<uint32_t> rows = GradientRows(from, to, r.bottom - r.top);
    for (size_t i = 0; i < rows.size(); ++i) {
        const int y = static_cast<int>(i);
        canvas.SetPenColor(rows[i]);
        canvas.MoveTo(r.left, y);
        canvas.LineTo(r.left + r.right, y);
    }
}

// ---- the manager ----

TZKHintManager::TZKHintManager() {
    Intf.AddHint = decltype(Intf.AddHint)::Of<&TZKHintManager::AddHint>(this);
    Intf.RemoveHint = decltype(Intf.RemoveHint)::Of<&TZKHintManager::RemoveHint>(this);
    Intf.ChangeHint = decltype(Intf.ChangeHint)::Of<&TZKHintManager::ChangeHint>(this);
    Intf.StartHint = decltype(Intf.StartHint)::Of<&TZKHintManager::StartHint>(this);
    Intf.StopHint = decltype(Intf.StopHint)::Of<&TZKHintManager::StopHint>(this);
}

TZKHintManager::~TZKHintManager() {
    // A cycle still running hooks a control that lives: it gets its own handlers back.
    if (hooked_) EndCycle();
}

void TZKHintManager::SetDefaults() {
    HintFont = MakeFont("Tahoma", 8, 0, 0, 1);
    TopColor = BottomColor = 0x80000000u | COLOR_INFOBK;
    BorderColor = 0x808080;
    IconKind = hintIconNone;
    ShowDelay = 1000;
    ShowTime = 5000;
}

void* TZKHintManager::AddHint(TControl* control, const std::string& text) {
    if (text.empty() || !control) return nullptr;
    Hints.Add(StoredHint(text), reinterpret_cast<intptr_t>(control));
    control->onMouseOverTest = TMouseOverSlot::Of<&TZKHintManager::TestMouseOver>(this);
    return reinterpret_cast<void*>(Hints.Object(Hints.Count() - 1));
}

void TZKHintManager::RemoveHint(void* handle) {
    // The entries stay, but no longer name the control, which is going: a
    // later control at the same address is not taken for it.
    const intptr_t control = reinterpret_cast<intptr_t>(handle);
    for (int i = 0; i < Hints.Count(); ++i)
        if (Hints.Object(i) == control) Hints.SetObject(i, 0);
    if (control && reinterpret_cast<intptr_t>(HintControl) == control) EndCycle();
}

void TZKHintManager::ChangeHint(TControl* control, const std::string& text) {
    const int i = Hints.IndexOfObject(reinterpret_cast<intptr_t>(control));
    if (i < 0 || !control) return;
    // In place: a second registration of the control stays behind it.
    TStrList changed;
    for (int j = 0; j < Hints.Count(); ++j)
        changed.Add(j == i ? StoredHint(text) : Hints[j], Hints.Object(j));
    Hints = changed;
}

void TZKHintManager::StartHint(TControl* control) {
    const int i = control ? Hints.IndexOfObject(reinterpret_cast<intptr_t>(control)) : -1;
    if (i < 0) return;
    const std::string text = ShownHint(Hints[i]);
    HintControl = control;
    Tip.reset();
    Timer.reset();
    Tip = std::make_unique<TToolTipsEx>(control, IconKind, text, TopColor, BottomColor, BorderColor,
                                        HintFont);
    Timer = std::make_unique<TTimer>();
    Timer->SetInterval(kTick);
    Timer->onTimer = TMethod<void(TTimer*)>::Of<&TZKHintManager::HintTick>(this);
    Timer->SetEnabled(true);
    Elapsed = 0;
    Shown = 0;
}

void TZKHintManager::StopHint() {
    if (TForm* f = HintFormIfMade()) f->SetVisible(false);
    if (Timer) Timer->SetEnabled(false);
    Shown = 0;
}

bool TZKHintManager::TestMouseOver(TControl* control) {
    if (HintActive || Hints.IndexOfObject(reinterpret_cast<intptr_t>(control)) < 0) return true;
    SavedMouseLeave = control->onMouseLeave;
    control->onMouseLeave = TNotifySlot::Of<&TZKHintManager::HintMouseLeave>(this);
    SavedMouseDown = control->onMouseDown;
    control->onMouseDown = TMouseSlot::Of<&TZKHintManager::HintMouseDown>(this);
    HintActive = true;
    hooked_ = true;
    StartHint(control);
    return true;
}

void TZKHintManager::HintMouseDown(TControl* sender, TMouseEvent& mouse) {
    StopHint();
    if (SavedMouseDown) SavedMouseDown(sender, mouse);
}

void TZKHintManager::HintMouseLeave(TControl* sender) {
    sender->onMouseLeave = SavedMouseLeave;
    sender->onMouseDown = SavedMouseDown;
    StopHint();
    HintActive = false;
    hooked_ = false;
    if (sender->onMouseLeave) sender->onMouseLeave(sender);
}

void TZKHintManager::HintTick(TTimer*) {
    Elapsed = SaturatedSum(Elapsed, static_cast<int32_t>(kTick));
    if (Elapsed > ShowDelay && !Shown && Tip) {
        // The first pass sizes the tooltip for its place; the second paints
        // the shown window. A hint emptied by ChangeHint has nothing to show.
        if (TipShows(Tip->LineCount())) {
            Tip->Render();
            Tip->PlaceAndShow();
            Tip->Render();
        }
        Shown = 1;
    }
    if (Elapsed > SaturatedSum(ShowDelay, ShowTime)) {
        Timer->SetEnabled(false);
        StopHint();
    }
}

// The control of the cycle is no longer hinted: it gets its own handlers
// back (it still lives: its element removes the hint before freeing it), and
// the next control the mouse comes over starts a cycle of its own.
void TZKHintManager::EndCycle() {
    if (hooked_ && HintControl) {
        HintControl->onMouseLeave = SavedMouseLeave;
        HintControl->onMouseDown = SavedMouseDown;
        HintActive = false;
    }
    hooked_ = false;
    SavedMouseLeave = {};
    SavedMouseDown = {};
    StopHint();
    Timer.reset();
    Tip.reset();
    HintControl = nullptr;
}

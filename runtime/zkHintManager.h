// The program's hint manager: it watches the mouse over every control that
// registered a hint and shows the hint, after a delay, in one custom-drawn
// tooltip window (HintForm) shared by all hints: a vertical gradient, a
// one-pixel frame, an optional icon, a bold title and regular body lines.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/StringList.h"
#include "runtime/HintRules.h"
#include "runtime/Share.h"
#include "ui/Control.h"
#include "ui/Icon.h"
#include "ui/Timer.h"

class TCanvas;
class TForm;
class TScreenBitmap;

// How a window element reaches a hint manager: five method references.
struct THintManagerIntf {
    TMethod<void*(TControl*, const std::string&)> AddHint;  // answers the registration handle
    TMethod<void(void*)> RemoveHint;
    TMethod<void(TControl*, const std::string&)> ChangeHint;
    TMethod<void(TControl*)> StartHint;
    TMethod<void()> StopHint;
};

// One hint cycle's tooltip: measures the text and paints it into HintForm.
class TToolTipsEx {
public:
    TToolTipsEx(TControl* control, uint32_t iconKind, const std::string& text, uint32_t topColor,
                uint32_t bottomColor, uint32_t borderColor, const TFontRec& font);

    HWND TipHandle = nullptr;
    COLORREF TopColor = 0, BottomColor = 0, BorderColor = 0;  // resolved to RGB
    std::string TipText;  // lines separated by CR LF
    TControl* TipControl = nullptr;
    TRect Bounds;         // after Render: (0, 0, width, height)
    TIcon TipIcon;        // our own icons; a handle kind's icon stays the caller's
    HICON ShownIcon = nullptr;  // what is drawn: TipIcon's, or the caller's, borrowed
    uint8_t IconKind = hintIconNone;  // hintIcon...; the constructor stores handles as hintIconHandle
    TFontRec TipFont;
    int32_t TipWidth = 0, TipHeight = 0;

    int LineCount() const;
    int Dpi() const;  // the control's: the tooltip shows beside it
    void Measure(TCanvas& canvas, TRect& r, const std::string& text);
    // Composes the tooltip off-screen and copies it to HintForm.
    void Render();
    // Puts HintForm below the control (above it near the screen's bottom), shown, not activated.
    void PlaceAndShow();
    void FillGradient(TCanvas& canvas, const TRect& r, COLORREF from, COLORREF to);
};

class TZKHintManager {
public:
    TZKHintManager();
    ~TZKHintManager();
    TZKHintManager(const TZKHintManager&) = delete;
    TZKHintManager& operator=(const TZKHintManager&) = delete;

    std::unique_ptr<TToolTipsEx> Tip;
    THintManagerIntf Intf;
    TStrList Hints;  // stored texts ("|" for line breaks); each line's object is its control
    std::unique_ptr<TTimer> Timer;
    uint8_t Shown = 0;
    int32_t Elapsed = 0;  // ms since the cycle started, in ticks
    TControl* HintControl = nullptr;
    TNotifySlot SavedMouseLeave;
    TMouseSlot SavedMouseDown;
    TFontRec HintFont;
    uint32_t TopColor = 0, BottomColor = 0, BorderColor = 0;  // RGB, or 0x80000000 + a system colour index
    uint32_t IconKind = hintIconNone;  // hintIcon..., or an icon handle
    int32_t ShowDelay = 0, ShowTime = 0;

    void SetDefaults();

    void* AddHint(TControl* control, const std::string& text);
    void RemoveHint(void* handle);
    void ChangeHint(TControl* control, const std::string& text);
    void StartHint(TControl* control);
    void StopHint();

    bool TestMouseOver(TControl* control);
    void HintMouseDown(TControl* sender, TMouseEvent& mouse);
    void HintMouseLeave(TControl* sender);
    void HintTick(TTimer* sender);

private:
    void EndCycle();
    bool hooked_ = false;  // this manager's handlers stand in HintControl's
};

// The tooltip window, made when a tooltip is first drawn; null until then.
TForm* HintFormIfMade();
TForm& HintForm();
// True from a cycle's hooking a control until the mouse leaves it; one for all managers.
extern bool HintActive;

// The font at dpi (0: the screen's, as FontSizeToHeight has it).
void ApplyFontRec(const TFontRec& record, TFontSpec& font, int dpi = 0);
void NewFilledBitmap(TScreenBitmap& bitmap, int width, int height, uint32_t color);

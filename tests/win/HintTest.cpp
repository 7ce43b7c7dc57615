// The hint manager and its tooltip window, with real mouse input, the real
// timer and the tooltip's pixels on the screen.
#include <gtest/gtest.h>
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "elements/zkButton.h"
#include "elements/zkLabel.h"
#include "runtime/HintManagerIconData.h"
#include "runtime/Win.h"
#include "runtime/zkHintManager.h"
#include "tests/win/Input.h"
#include "tests/win/Pixels.h"
#include "tests/win/Support.h"
#include "ui/Form.h"
#include "ui/Icon.h"

namespace {

// Unbuffered, so that a report reaches its file whatever becomes of the process.
const int kUnbuffered = std::setvbuf(stdout, nullptr, _IONBF, 0);

const POINT kAway{2, 2};  // off every window of the tests

bool TipVisible() { return HintFormIfMade() && IsWindowVisible(HintFormIfMade()->Handle()); }

RECT TipRect() {
    RECT r{};
    if (HintFormIfMade()) GetWindowRect(HintFormIfMade()->Handle(), &r);
    return r;
}

RECT WindowRectOf(const TControl& c) {
    RECT r{};
    GetWindowRect(c.Handle(), &r);
    return r;
}

// The extent DrawText gives the text in the tooltip's font, bold or not.
SIZE Measured(const TFontRec& rec, const std::string& text, UINT flags, bool bold = false) {
    TFontSpec spec;
    ApplyFontRec(rec, spec);
    if (bold) spec.style = TFontSpec::styleBold;
    MemDc m(10, 10, 0);
    FontOwner f(CreateFontFromSpec(spec));
    DcSelect sel(m.dc(), f.Get());
    RECT r{0, 0, 1000, 1000};
    DrawTextA(m.dc(), text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | flags);
    return {r.right, r.bottom};
}

// A tooltip with a title and a body: as high as the bold block measured,
// or as the body's lines from y = 22 with 3 rows below them, if that is more.
int TitledHeight(const TFontRec& rec, const std::string& block, const std::string& body) {
    return std::max<int>(Measured(rec, block, DT_WORDBREAK, true).cy, 22 + Measured(rec, body, 0).cy + 3);
}

bool Dark(uint32_t rgb) { return ((rgb >> 16) & 0xFF) < 0x60 && ((rgb >> 8) & 0xFF) < 0x60 && (rgb & 0xFF) < 0x60; }

// What the screen shows of the tooltip.
struct Shot {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    uint32_t At(int x, int y) const { return px[size_t(y) * w + x]; }
    // Dark (text) pixels inside the frame in the box x0 <= x < x1, y0 <= y < y1.
    int DarkIn(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = std::max(y0, 1); y < std::min(y1, h - 1); ++y)
            for (int x = std::max(x0, 1); x < std::min(x1, w - 1); ++x) n += Dark(At(x, y));
        return n;
    }
};

Shot TipShot() {
    PumpFor(50);  // whatever the window system still sends it
    Shot s;
    const RECT r = TipRect();
    s.w = r.right - r.left;
    s.h = r.bottom - r.top;
    s.px = ScreenPixels(HintFormIfMade()->Handle());
    return s;
}

// The pointer to p, waiting until the window system has it there and it
// stays: Wine's echoes of earlier moves can come late, once a button was
// pressed. It goes by a neighbouring point first, since Wine drops a move
// to the very point the last synthesised move went to.
bool PointerTo(POINT p) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        MouseTo({p.x + 1, p.y + 1});
        PumpFor(20);
        MouseTo(p);
        if (PumpUntil([&] { return CursorAt(p); }, 1000)) {
            PumpFor(150);
            if (CursorAt(p)) return true;
        }
    }
    return false;
}

// A press and release where the pointer is.
void Press(DWORD down, DWORD up) {
    POINT p;
    GetCursorPos(&p);
    MouseTo(p, down);
    PumpFor(30);
    MouseTo(p, up);
    PumpFor(30);
}

TControl::CreateArgs ChildAt(int x, int y, int w, int h) {
    TControl::CreateArgs a;
    a.bounds = {x, y, x + w, y + h};
    return a;
}

void CountPress(void* count, TControl*, TMouseEvent&) { ++*static_cast<int*>(count); }
void CountLeave(void* count, TControl*) { ++*static_cast<int*>(count); }

// What a control's own mouse handlers were called with.
struct OwnHandlers {
    int presses = 0, leaves = 0;
    TControl* pressedBy = nullptr;
    TControl* leftBy = nullptr;
    TMouseEvent press;
    static void Press(void* self, TControl* sender, TMouseEvent& e) {
        auto* o = static_cast<OwnHandlers*>(self);
        ++o->presses;
        o->pressedBy = sender;
        o->press = e;
    }
    static void Leave(void* self, TControl* sender) {
        auto* o = static_cast<OwnHandlers*>(self);
        ++o->leaves;
        o->leftBy = sender;
    }
    TMouseSlot PressSlot() { return TMouseSlot::Raw(&Press, this); }
    TNotifySlot LeaveSlot() { return TNotifySlot::Raw(&Leave, this); }
    void On(TControl& c) {
        c.onMouseDown = PressSlot();
        c.onMouseLeave = LeaveSlot();
    }
};

// A 16 x 16 icon of one opaque colour (0xRRGGBB), the caller's to destroy.
HICON SolidIcon(uint32_t rgb) {
    BITMAPV5HEADER h{};
    h.bV5Size = sizeof h;
    h.bV5Width = 16;
    h.bV5Height = -16;
    h.bV5Planes = 1;
    h.bV5BitCount = 32;
    h.bV5Compression = BI_RGB;
    HDC screen = GetDC(nullptr);
    void* bits = nullptr;
    HBITMAP colour = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&h), DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    for (int i = 0; i < 256; ++i) static_cast<uint32_t*>(bits)[i] = 0xFF000000u | rgb;
    const uint16_t clear[16] = {};
    HBITMAP mask = CreateBitmap(16, 16, 1, 1, clear);
    ICONINFO ii{TRUE, 0, 0, mask, colour};
    HICON icon = CreateIconIndirect(&ii);
    DeleteObject(colour);
    DeleteObject(mask);
    return icon;
}

// A shown form with two of our own controls side by side and a manager of
// its own with the defaults; the pointer starts off the form.
class HintCycle : public ::testing::Test {
protected:
    void SetUp() override {
        PointerTo(kAway);
        PumpUntil([] { return !HintActive; }, 2000);
        m.SetDefaults();
        form = ShownForm("Hints", 100, 100, 400, 300);
        a = std::make_unique<TControl>(form.get(), ChildAt(20, 20, 100, 40));
        b = std::make_unique<TControl>(form.get(), ChildAt(120, 20, 100, 40));
        Drain();
    }
    void TearDown() override {
        PointerTo(kAway);
        PumpUntil([] { return !HintActive; }, 2000);
        // As an element's destructor does after its control is gone.
        for (auto* c : {&a, &b}) {
            TControl* gone = c->get();
            c->reset();
            m.RemoveHint(gone);
        }
        form.reset();
        EXPECT_FALSE(HintActive);
        EXPECT_FALSE(TipVisible());
    }

    // The pointer over the control, pumping until its cycle started.
    bool Hover(TControl& c, DWORD ms = 2000) {
        if (!PointerTo(CentreOf(c.Handle()))) return false;
        return PumpUntil([&] { return m.HintControl == &c && HintActive; }, ms);
    }
    bool Leave() {
        if (!PointerTo(kAway)) return false;
        return PumpUntil([] { return !HintActive; }, 2000);
    }

    TZKHintManager m;
    std::unique_ptr<TForm> form;
    std::unique_ptr<TControl> a, b;
};

// The manager's count at the moment its tooltip window shows: on a busy
// machine the next tick can be queued before the test looks.
class CountWhenShown {
public:
    explicit CountWhenShown(const TZKHintManager& m) {
        manager_ = &m;
        count_ = -1;
        hook_ = SetWindowsHookExA(WH_CALLWNDPROC, &CountWhenShown::Proc, nullptr, GetCurrentThreadId());
    }
    ~CountWhenShown() {
        UnhookWindowsHookEx(hook_);
        manager_ = nullptr;
    }
    CountWhenShown(const CountWhenShown&) = delete;
    CountWhenShown& operator=(const CountWhenShown&) = delete;
    int32_t Count() const { return count_; }

private:
    static LRESULT CALLBACK Proc(int code, WPARAM wp, LPARAM lp) {
        const auto* s = reinterpret_cast<const CWPSTRUCT*>(lp);
        const TForm* tip = HintFormIfMade();
        const bool shows = (s->message == WM_SHOWWINDOW && s->wParam) ||
                           (s->message == WM_WINDOWPOSCHANGED &&
                            (reinterpret_cast<const WINDOWPOS*>(s->lParam)->flags & SWP_SHOWWINDOW));
        if (code == HC_ACTION && manager_ && count_ < 0 && tip && s->hwnd == tip->Handle() && shows)
            count_ = manager_->Elapsed;
        return CallNextHookEx(nullptr, code, wp, lp);
    }
    static inline const TZKHintManager* manager_ = nullptr;
    static inline int32_t count_ = -1;
    HHOOK hook_ = nullptr;
};

TEST_F(HintCycle, ShowsAtTheEleventhTickBelowTheControlAndGoesAtTheSixtyFirst) {
    m.AddHint(a.get(), "Test hint");
    const DWORD start = GetTickCount();
    CountWhenShown shown(m);
    ASSERT_TRUE(Hover(*a));
    ASSERT_TRUE(PumpUntil([&] { return TipVisible(); }, 4000)) << "no tooltip";
    const DWORD shownAfter = GetTickCount() - start;
    EXPECT_EQ(shown.Count(), 1100) << "shown at another tick than the eleventh";
    EXPECT_GE(shownAfter, 1000u);
    EXPECT_EQ(m.Tip->TipText, "Test hint");

    // One line: 2 x 8 + 3 high, the measured width + 8 + 3 wide, just below the control.
    const SIZE text = Measured(m.HintFont, "Test hint\r\n", 0);
    const RECT r = TipRect(), c = WindowRectOf(*a);
    EXPECT_EQ(r.right - r.left, text.cx + 11);
    EXPECT_EQ(r.bottom - r.top, 19);
    EXPECT_EQ(r.left, c.left);
    EXPECT_EQ(r.top, c.bottom + 2);
    const HWND tip = HintFormIfMade()->Handle();
    EXPECT_EQ(GetWindowLongA(tip, GWL_EXSTYLE) & WS_EX_TOPMOST, WS_EX_TOPMOST);
    EXPECT_NE(GetForegroundWindow(), tip) << "the tooltip took the focus";

    // A flat tooltip-background fill, the grey frame, the text from (5, 2).
    const Shot s = TipShot();
    const uint32_t fill = Px(GetSysColor(COLOR_INFOBK)), grey = 0x808080;
    EXPECT_EQ(s.At(0, 0), grey);
    EXPECT_EQ(s.At(s.w - 1, s.h - 1), grey);
    EXPECT_EQ(s.At(s.w / 2, 0), grey);
    EXPECT_EQ(s.At(0, s.h / 2), grey);
    EXPECT_EQ(s.At(1, 1), fill);
    EXPECT_EQ(s.At(s.w - 2, s.h - 2), fill);
    EXPECT_EQ(s.At(s.w - 2, 1), fill);
    EXPECT_GT(s.DarkIn(5, 2, s.w, s.h), 10) << "no text";
    EXPECT_EQ(s.DarkIn(0, 0, 5, s.h), 0) << "text left of x = 5";
    EXPECT_EQ(s.DarkIn(0, 0, s.w, 2), 0) << "text above y = 2";

    bool late = false;
    ASSERT_TRUE(PumpUntil([&] {
        if (m.Elapsed <= 6000 && !TipVisible()) late = true;
        return !TipVisible();
    }, 8000)) << "the tooltip stays";
    EXPECT_FALSE(late) << "gone before the 61st tick";
    EXPECT_EQ(m.Elapsed, 6100);
    EXPECT_FALSE(m.Timer->Enabled());
    EXPECT_TRUE(HintActive) << "the hooks stay until the mouse leaves";
}

TEST_F(HintCycle, APressBeforeTheDelayKeepsItAwayUntilTheMouseLeftAndCameBack) {
    int presses = 0;
    const TMouseSlot own = TMouseSlot::Raw(&CountPress, &presses);
    a->onMouseDown = own;
    m.AddHint(a.get(), "Test hint");
    ASSERT_TRUE(Hover(*a));
    EXPECT_NE(a->onMouseDown, own) << "the manager stands in the press handler";
    PumpFor(300);
    Press(MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpUntil([&] { return presses == 1; })) << "the control's own press handler did not run";
    PumpFor(1500);
    EXPECT_FALSE(TipVisible());
    EXPECT_FALSE(m.Shown);
    EXPECT_FALSE(m.Timer->Enabled());
    EXPECT_TRUE(HintActive);

    ASSERT_TRUE(Leave());
    EXPECT_EQ(a->onMouseDown, own) << "not restored";
    ASSERT_TRUE(Hover(*a));
    EXPECT_TRUE(PumpUntil(TipVisible, 3000)) << "no tooltip after coming back";
}

TEST_F(HintCycle, AnyButtonPressWhileShownHidesIt) {
    m.ShowDelay = 200;
    m.AddHint(a.get(), "Test hint");
    const struct {
        const char* name;
        DWORD down, up;
    } cases[] = {
        {.name = "left", .down = MOUSEEVENTF_LEFTDOWN, .up = MOUSEEVENTF_LEFTUP},
        {.name = "right", .down = MOUSEEVENTF_RIGHTDOWN, .up = MOUSEEVENTF_RIGHTUP},
        {.name = "middle", .down = MOUSEEVENTF_MIDDLEDOWN, .up = MOUSEEVENTF_MIDDLEUP},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Hover(*a));
        ASSERT_TRUE(PumpUntil(TipVisible, 2000));
        Press(c.down, c.up);
        EXPECT_TRUE(PumpUntil([] { return !TipVisible(); }, 1000));
        ASSERT_TRUE(Leave());
    }
}

TEST_F(HintCycle, MovingStraightToAnotherControlStartsItsOwnCycle) {
    m.ShowDelay = 200;
    m.AddHint(a.get(), "First control");
    m.AddHint(b.get(), "Second control");
    ASSERT_TRUE(Hover(*a));
    ASSERT_TRUE(PumpUntil(TipVisible, 2000));
    // The second control's cycle starts with its first mouse message after
    // the first control's leave: the pointer keeps moving over it, for as
    // long as a slow machine may need.
    POINT p = CentreOf(b->Handle());
    bool started = false;
    const DWORD start = GetTickCount();
    for (int i = 0; !started && GetTickCount() - start < 8000; ++i) {
        p.x += (i % 2) ? 1 : -1;
        PointerTo(p);
        started = PumpUntil([&] { return m.HintControl == b.get() && HintActive; }, 100);
    }
    ASSERT_TRUE(started) << (m.HintControl == a.get() && HintActive ? "the first control never left" : "");
    EXPECT_EQ(a->onMouseDown, TMouseSlot()) << "the first control's handlers are not back";
    EXPECT_EQ(m.Tip->TipText, "Second control");
    ASSERT_TRUE(PumpUntil([&] { return TipVisible() && m.Shown; }, 2000));
    const RECT r = TipRect(), c = WindowRectOf(*b);
    EXPECT_EQ(r.left, c.left);
    EXPECT_EQ(r.top, c.bottom + 2);
}

TEST_F(HintCycle, TheSameControlRegisteredTwiceShowsTheFirstText) {
    m.ShowDelay = 200;
    EXPECT_EQ(m.AddHint(a.get(), "First"), a.get());
    EXPECT_EQ(m.AddHint(a.get(), "Second and longer"), a.get());
    EXPECT_EQ(m.AddHint(b.get(), ""), nullptr) << "an empty text registers nothing";
    EXPECT_FALSE(b->onMouseOverTest);
    ASSERT_TRUE(Hover(*a));
    ASSERT_TRUE(PumpUntil(TipVisible, 2000));
    EXPECT_EQ(m.Tip->TipText, "First");
    const RECT r = TipRect();
    EXPECT_EQ(r.right - r.left, Measured(m.HintFont, "First\r\n", 0).cx + 11);
}

TEST_F(HintCycle, ABarAlwaysBreaksALineAndTheBodyComesBelowABoldTitle) {
    m.ShowDelay = 200;
    m.AddHint(a.get(), "Title|Body text");
    m.AddHint(b.get(), "Title\r\nBody text");
    EXPECT_EQ(m.Hints[1], "Title|Body text") << "line breaks are stored as bars";
    ASSERT_TRUE(Hover(*a));
    ASSERT_TRUE(PumpUntil(TipVisible, 2000));
    EXPECT_EQ(m.Tip->TipText, "Title\r\nBody text");
    const SIZE block = Measured(m.HintFont, "AAAAATitle\r\nBody text\r\n", DT_WORDBREAK, true);
    const RECT r = TipRect();
    EXPECT_EQ(r.right - r.left, block.cx + 5);
    EXPECT_EQ(r.bottom - r.top, TitledHeight(m.HintFont, "AAAAATitle\r\nBody text\r\n", "Body text\r\n"));
    // The bold title from (11, 5), the body from (11, 22).
    const Shot s = TipShot();
    EXPECT_EQ(s.DarkIn(0, 0, 11, s.h), 0);
    EXPECT_EQ(s.DarkIn(0, 0, s.w, 5), 0);
    EXPECT_GT(s.DarkIn(11, 5, s.w, 19), 10) << "no title";
    EXPECT_GT(s.DarkIn(11, 22, s.w, s.h), 0) << "no body";
    EXPECT_EQ(s.DarkIn(0, 19, s.w, 22), 0) << "title and body run together";
}

TEST_F(HintCycle, AnIconKindPutsTheIconAtFiveFiveAndTheTitleAtThirtyTwo) {
    m.ShowDelay = 200;
    m.IconKind = hintIconError;
    m.AddHint(a.get(), "Title|Body text");
    ASSERT_TRUE(Hover(*a));
    ASSERT_TRUE(PumpUntil(TipVisible, 2000));
    const Shot s = TipShot();
    // The red disc from (5, 5) and its white X, crossing at its centre.
    const uint32_t disc = s.At(5 + 8, 5 + 2);
    EXPECT_GT((disc >> 16) & 0xFF, 0xB0u) << std::hex << disc << ": not the red disc";
    EXPECT_LT((disc >> 8) & 0xFF, 0x60u) << std::hex << disc;
    EXPECT_EQ(s.At(5 + 8, 5 + 8), 0xFFFFFFu) << "no white cross";
    EXPECT_NE(s.At(4, 5 + 8) , disc) << "the icon starts left of x = 5";
    EXPECT_EQ(s.DarkIn(21, 5, 32, 19), 0) << "title left of x = 32";
    EXPECT_GT(s.DarkIn(32, 5, s.w, 19), 10) << "no title";
    EXPECT_GT(s.DarkIn(11, 22, 32, s.h), 0) << "the body does not start at x = 11";
}

TEST_F(HintCycle, AGradientRunsFromTheTopColourToTheBottomColour) {
    m.ShowDelay = 200;
    m.TopColor = 0x0000FF;     // red
    m.BottomColor = 0xFF0000;  // blue
    m.AddHint(a.get(), "G");
    ASSERT_TRUE(Hover(*a));
    ASSERT_TRUE(PumpUntil(TipVisible, 2000));
    const Shot s = TipShot();
    const std::vector<uint32_t> rows = GradientRows(0x0000FF, 0xFF0000, s.h);
    for (int y = 1; y < s.h - 1; ++y) EXPECT_EQ(s.At(s.w - 2, y), Px(rows[y])) << "row " << y;
    EXPECT_EQ(s.At(0, 5), 0x808080u);
}

TEST_F(HintCycle, AHintEmptiedByChangeHintShowsNoTooltip) {
    m.ShowDelay = 200;
    m.AddHint(a.get(), "Soon gone");
    m.AddHint(b.get(), "Stays");
    m.ChangeHint(a.get(), "");
    EXPECT_EQ(m.Hints[0], "");
    ASSERT_TRUE(Hover(*a));
    EXPECT_TRUE(PumpUntil([&] { return m.Elapsed >= 800; }, 3000));
    EXPECT_FALSE(TipVisible());
    ASSERT_TRUE(Leave());
    // Changed in place, in front of a second registration.
    m.AddHint(a.get(), "Second");
    m.ChangeHint(a.get(), "Changed");
    ASSERT_TRUE(Hover(*a));
    ASSERT_TRUE(PumpUntil(TipVisible, 2000));
    EXPECT_EQ(m.Tip->TipText, "Changed");
}

TEST_F(HintCycle, NearTheRightEdgeAndTheBottomTheTooltipStaysOnTheScreen) {
    m.ShowDelay = 200;
    m.AddHint(a.get(), "A hint near the corner");
    const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
    form->SetBounds(cx - 110, cy - 70, 110, 70);
    a->SetBounds(0, 0, 100, 40);
    b->SetVisible(false);
    Drain();
    ASSERT_TRUE(Hover(*a));
    ASSERT_TRUE(PumpUntil(TipVisible, 2000));
    const RECT r = TipRect(), c = WindowRectOf(*a);
    EXPECT_EQ(r.right, cx - 2);
    EXPECT_EQ(r.bottom, c.top - 2);
}

// The pointer has left a control when it handles its first mouse message
// (a fast user, or the window system's late echoes): Windows then leaves it
// at once, and so must we, or its hooks and HintActive stay and no other
// control ever gets a hint.
TEST_F(HintCycle, AControlFirstReachedAfterThePointerLeftItStillGetsItsLeave) {
    m.ShowDelay = 200;
    m.AddHint(a.get(), "First control");
    m.AddHint(b.get(), "Second control");
    OwnHandlers own;
    own.On(*a);
    ASSERT_TRUE(CursorAt(kAway));
    SendMessageA(a->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    ASSERT_TRUE(HintActive);
    ASSERT_EQ(m.HintControl, a.get());
    EXPECT_TRUE(PumpUntil([] { return !HintActive; }, 2000)) << "no leave ever came";
    PumpFor(100);
    EXPECT_EQ(own.leaves, 1) << "the leave reached the control's handler other than once";
    EXPECT_EQ(own.leftBy, a.get());
    EXPECT_EQ(a->onMouseLeave, own.LeaveSlot());
    EXPECT_FALSE(a->MouseInside());
    EXPECT_TRUE(Hover(*b)) << "the second control's cycle never started";
}

// A leave that comes while the control does not have the mouse inside is
// stale: its handler does not run for it, and one posted for an earlier
// entry does not end a later one.
TEST_F(HintCycle, AStaleLeaveDoesNotReachTheControlsHandler) {
    int leaves = 0;
    a->onMouseLeave = TNotifySlot::Raw(&CountLeave, &leaves);
    SendMessageA(a->Handle(), WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(leaves, 0) << "a leave without an entry";

    // An entry with the pointer away leaves at once; the platform's own
    // leave and ours reach the handler once.
    SendMessageA(a->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    ASSERT_TRUE(a->MouseInside());
    SendMessageA(a->Handle(), WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(leaves, 1);
    // The pointer comes over it and it enters again before that leave of
    // ours is handled: the leave was for the first entry.
    const POINT in = CentreOf(a->Handle());
    SetCursorPos(in.x, in.y);
    SendMessageA(a->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(50, 20));
    Drain();
    EXPECT_EQ(leaves, 1) << "the first entry's leave ended the second";
    EXPECT_TRUE(a->MouseInside());
    ASSERT_TRUE(PointerTo(kAway));
    EXPECT_TRUE(PumpUntil([&] { return leaves == 2; }, 2000)) << "no leave for the second entry";
    a->onMouseLeave = {};
}

// After the leave the control's own handlers are back and have run with
// what the control reported: the press with its button and point, the
// leave with the control as sender.
TEST_F(HintCycle, TheSavedHandlersGetTheControlTheButtonAndThePoint) {
    m.AddHint(a.get(), "Test hint");
    const struct {
        const char* name;
        UINT message;
        WPARAM keys;
        uint8_t button;
        int16_t x, y;
    } cases[] = {
        {.name = "left", .message = WM_LBUTTONDOWN, .keys = MK_LBUTTON, .button = TMouseEvent::mbLeft, .x = 7, .y = 9},
        {.name = "right", .message = WM_RBUTTONDOWN, .keys = MK_RBUTTON, .button = TMouseEvent::mbRight, .x = 93, .y = 3},
        {.name = "middle", .message = WM_MBUTTONDOWN, .keys = MK_MBUTTON, .button = TMouseEvent::mbMiddle, .x = 41, .y = 37},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OwnHandlers own;
        own.On(*a);
        ASSERT_TRUE(Hover(*a));
        SendMessageA(a->Handle(), c.message, c.keys, MAKELPARAM(c.x, c.y));
        SendMessageA(a->Handle(), c.message + 1, 0, MAKELPARAM(c.x, c.y));
        EXPECT_EQ(own.presses, 1);
        EXPECT_EQ(own.pressedBy, a.get());
        EXPECT_EQ(own.press.button, c.button);
        EXPECT_EQ(own.press.x, c.x);
        EXPECT_EQ(own.press.y, c.y);
        EXPECT_EQ(own.press.keys & 0xFFFF, c.keys);
        ASSERT_TRUE(Leave());
        EXPECT_EQ(own.leaves, 1);
        EXPECT_EQ(own.leftBy, a.get());
        EXPECT_EQ(a->onMouseDown, own.PressSlot());
        EXPECT_EQ(a->onMouseLeave, own.LeaveSlot());
    }
    a->onMouseDown = {};
    a->onMouseLeave = {};
}

// RemoveHint of a control during its cycle, as its element does before
// freeing it: the cycle ends there, the control has its own handlers back,
// and a later registration and leave do not find the manager's hooks saved.
TEST_F(HintCycle, RemovingTheHintOfTheCyclesControlEndsTheCycle) {
    m.ShowDelay = 200;
    m.AddHint(a.get(), "First control");
    m.AddHint(b.get(), "Second control");
    OwnHandlers own;
    own.On(*a);
    const int timers = TTimer::Running();
    ASSERT_TRUE(Hover(*a));
    ASSERT_TRUE(PumpUntil(TipVisible, 2000));
    m.RemoveHint(a.get());
    EXPECT_FALSE(HintActive);
    EXPECT_FALSE(TipVisible());
    EXPECT_EQ(TTimer::Running(), timers) << "its timer runs on";
    EXPECT_EQ(a->onMouseDown, own.PressSlot()) << "the manager's press hook stays";
    EXPECT_EQ(a->onMouseLeave, own.LeaveSlot()) << "the manager's leave hook stays";
    PumpFor(300);
    EXPECT_FALSE(TipVisible());

    // Registered again: its next cycle and leave chain to its own handlers.
    m.AddHint(a.get(), "Again");
    SendMessageA(a->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(50, 20));
    ASSERT_TRUE(HintActive);
    EXPECT_EQ(m.Tip->TipText, "Again");
    ASSERT_TRUE(Leave());
    EXPECT_EQ(own.leaves, 1);
    EXPECT_EQ(a->onMouseLeave, own.LeaveSlot());
    EXPECT_TRUE(Hover(*b));
    a->onMouseDown = {};
    a->onMouseLeave = {};
}

// Each icon kind shows its own picture: a few pixels of each, opaque in
// its image, tell it from the others (points in the icon, from (5, 5)).
TEST_F(HintCycle, EachIconKindShowsItsOwnIcon) {
    m.ShowDelay = 200;
    m.AddHint(a.get(), "Title|Body text");
    struct Spot {
        int x, y;
        uint32_t rgb;
    };
    const struct {
        const char* name;
        uint32_t kind;
        std::vector<Spot> spots;
    } cases[] = {
        {.name = "error: red disc, white X", .kind = hintIconError,
         .spots = {{8, 2, 0xE02424}, {7, 7, 0xFFFFFF}, {4, 4, 0xF8CBCB}}},
        {.name = "shield: quartered blue and yellow", .kind = hintIconShield,
         .spots = {{4, 4, 0x1F5FD6}, {11, 4, 0xFFD21F}, {4, 10, 0xFFD21F}, {7, 7, 0x1F5FD6}}},
        {.name = "warning: yellow triangle, black !", .kind = hintIconWarning,
         .spots = {{4, 12, 0xFFD21F}, {7, 7, 0x1A1503}, {7, 14, 0xA07800}}},
        {.name = "info: light-blue bubble, dark-blue i", .kind = hintIconInfo,
         .spots = {{4, 5, 0x9FD4FF}, {7, 7, 0x0B3A82}, {4, 4, 0x9FD4FF}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m.IconKind = c.kind;
        ASSERT_TRUE(Hover(*a));
        ASSERT_TRUE(PumpUntil(TipVisible, 2000));
        const Shot s = TipShot();
        for (const Spot& p : c.spots)
            EXPECT_EQ(s.At(5 + p.x, 5 + p.y), p.rgb) << std::hex << "at (" << p.x << ", " << p.y << ")";
        ASSERT_TRUE(Leave());
    }
}

// An icon handle as the kind is the caller's: every cycle draws it and none
// destroys it.
TEST_F(HintCycle, AnIconHandleStaysTheCallersOverCycles) {
    m.ShowDelay = 200;
    m.AddHint(a.get(), "Title|Body text");
    const HICON icon = SolidIcon(0x20C040);
    ASSERT_NE(icon, nullptr);
    m.IconKind = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(icon));
    for (int cycle = 0; cycle < 3; ++cycle) {
        SCOPED_TRACE(cycle);
        ASSERT_TRUE(Hover(*a));
        ASSERT_TRUE(PumpUntil(TipVisible, 2000));
        EXPECT_TRUE(IconAlive(icon)) << "an earlier tooltip destroyed it";
        const Shot s = TipShot();
        EXPECT_EQ(s.At(5, 5), 0x20C040u);
        EXPECT_EQ(s.At(5 + 15, 5 + 15), 0x20C040u);
        EXPECT_NE(s.At(5 + 16, 5 + 8), 0x20C040u);
        ASSERT_TRUE(Leave());
    }
    m.RemoveHint(a.get());  // the last tooltip goes too
    EXPECT_TRUE(IconAlive(icon));
    EXPECT_TRUE(DestroyIcon(icon));
}

// With a title the body starts at 3 x size - 2, lower than the bold block
// that was measured: the tooltip is high enough for every body line whole.
TEST_F(HintCycle, EveryBodyLineShowsWholeBelowTheTitle) {
    m.ShowDelay = 200;
    const struct {
        const char* name;
        const char* hint;
        const char* body;  // as drawn
    } cases[] = {
        {.name = "one body line", .hint = "Title|gjpqy Body", .body = "gjpqy Body\r\n"},
        {.name = "three body lines", .hint = "Title|First line|Second line|Jumpy gjpqy", .body = "First line\r\nSecond line\r\nJumpy gjpqy\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (m.Hints.Count())
            m.ChangeHint(a.get(), c.hint);
        else
            m.AddHint(a.get(), c.hint);
        ASSERT_TRUE(Hover(*a));
        ASSERT_TRUE(PumpUntil(TipVisible, 2000));
        const Shot s = TipShot();
        // The body alone, on the same background at the same place.
        TFontSpec spec;
        ApplyFontRec(m.HintFont, spec);
        const int tall = 200;
        MemDc ref(s.w, tall, GetSysColor(COLOR_INFOBK));
        FontOwner f(CreateFontFromSpec(spec));
        {
            DcSelect sel(ref.dc(), f.Get());
            SetBkMode(ref.dc(), TRANSPARENT);
            SetTextColor(ref.dc(), 0);
            RECT r{11, 22, s.w, tall};
            DrawTextA(ref.dc(), c.body, -1, &r, 0);
        }
        int lowest = 0, inRef = 0;
        for (int y = 22; y < tall; ++y)
            for (int x = 11; x < s.w - 1; ++x)
                if (Dark(ref.At(x, y))) {
                    lowest = y;
                    ++inRef;
                }
        ASSERT_GT(inRef, 0);
        EXPECT_LT(lowest, s.h - 1) << "the body's last line runs into the frame or beyond";
        EXPECT_EQ(s.DarkIn(11, 22, s.w, s.h), inRef) << "the body shows cut";
        EXPECT_EQ(s.DarkIn(0, lowest + 1, s.w, s.h), 0);
        ASSERT_TRUE(Leave());
    }
}

// Tooltip times near the end of int32: the sum of delay and show time is
// held there, not wrapped to a time long past.
TEST_F(HintCycle, AVeryLongShowTimeKeepsTheTooltipUp) {
    m.ShowTime = INT32_MAX;
    m.AddHint(a.get(), "Test hint");
    SendMessageA(a->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    ASSERT_TRUE(HintActive);
    for (int t = 0; t < 11; ++t) m.HintTick(m.Timer.get());
    EXPECT_TRUE(m.Shown);
    for (int t = 0; t < 100; ++t) m.HintTick(m.Timer.get());
    EXPECT_TRUE(TipVisible()) << "gone after " << m.Elapsed << " ms";
    EXPECT_TRUE(m.Timer->Enabled());
    m.Elapsed = INT32_MAX - 50;
    m.HintTick(m.Timer.get());
    EXPECT_EQ(m.Elapsed, INT32_MAX);
    EXPECT_TRUE(TipVisible());
    SendMessageA(a->Handle(), WM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(TipVisible());
    Drain();
}

HHOOK g_noWindows = nullptr;
LRESULT CALLBACK NoWindows(int code, WPARAM wp, LPARAM lp) {
    if (code == HCBT_CREATEWND) return 1;  // refused
    return CallNextHookEx(g_noWindows, code, wp, lp);
}

// A tooltip window that cannot be made: nothing is drawn, not even on the
// screen.
TEST_F(HintCycle, WithoutItsWindowTheTooltipDrawsNothing) {
    m.AddHint(a.get(), "Test hint");
    auto corner = ShownForm("", 0, 0, 200, 80);
    corner->SetStyles(WS_POPUP | WS_VISIBLE, WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
    corner->SetColor(0x20C040);
    corner->SetBounds(0, 0, 200, 80);
    corner->Invalidate();
    ASSERT_TRUE(PumpUntil([&] { return corner->Painted(); }));
    PumpFor(100);
    const std::vector<uint32_t> before = ScreenRect({0, 0, 200, 80});
    ASSERT_EQ(before[10 * 200 + 10], 0x40C020u) << std::hex << before[10 * 200 + 10];

    DestroyWindow(HintForm().Handle());  // gone, and not to be made again for now
    SendMessageA(a->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    g_noWindows = SetWindowsHookExA(WH_CBT, NoWindows, nullptr, GetCurrentThreadId());
    ASSERT_NE(g_noWindows, nullptr);
    for (int t = 0; t < 11; ++t) m.HintTick(m.Timer.get());
    UnhookWindowsHookEx(g_noWindows);
    g_noWindows = nullptr;
    EXPECT_TRUE(m.Shown);
    GdiFlush();
    PumpFor(50);
    EXPECT_EQ(ScreenRect({0, 0, 200, 80}), before) << "drawn on the screen";
    SendMessageA(a->Handle(), WM_MOUSELEAVE, 0, 0);
    Drain();
    corner.reset();

    // Its window is made again with the next tooltip.
    m.ShowDelay = 200;
    ASSERT_TRUE(Hover(*a));
    EXPECT_TRUE(PumpUntil(TipVisible, 3000));
}

// Handle and memory counts over many cycles driven by the control's own
// messages and the timer's handler. Every 32nd cycle shows the tooltip
// (drawing costs milliseconds under Wine), going through every icon kind of
// our own; the others end before, with their tooltip and icon made.
TEST_F(HintCycle, TenThousandCyclesLeaveHandlesAndMemoryFlat) {
    m.AddHint(a.get(), "Title|Body");
    const HWND h = a->Handle();
    int n = 0;
    auto cycle = [&] {
        const bool shows = n % 32 == 0;
        m.IconKind = static_cast<uint32_t>((shows ? n / 32 : n) % 5);
        ++n;
        SendMessageA(h, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
        for (int t = 0; t < (shows ? 11 : 2); ++t) m.HintTick(m.Timer.get());
        SendMessageA(h, WM_MOUSELEAVE, 0, 0);
        Drain();  // as the program's loop would: the window system's own replies go
    };
    for (int i = 0; i < 160; ++i) cycle();  // every icon kind shown once
    ASSERT_FALSE(HintActive);
    auto live = [] {
        return std::vector<int>{LiveHandles(HandleKind::Gdi), LiveHandles(HandleKind::Icon),
                                LiveHandles(HandleKind::Window), TTimer::Running()};
    };
    auto bytes = [] {
        PROCESS_MEMORY_COUNTERS pmc{};
        pmc.cb = sizeof pmc;
        GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc);
        return pmc.PagefileUsage;
    };
    const std::vector<int> before = live();
    const size_t memBefore = bytes();
    const DWORD start = GetTickCount();
    for (int i = 0; i < 10000; ++i) cycle();
    const DWORD ms = GetTickCount() - start;
    EXPECT_EQ(live(), before);
    EXPECT_LT(bytes(), memBefore + 512 * 1024) << "memory grew";
    EXPECT_FALSE(HintActive);
    std::printf("10000 hint cycles: %lu ms\n", static_cast<unsigned long>(ms));
}

// The icons: five icon files of one 16 x 16 32-bit image each, ready in their streams.
TEST(HintIcons, FiveIconFilesOfOneSixteenBySixteenImageLoadFromTheirStreams) {
    TMemoryStream* streams[] = {&InfoIcon, &WarningIcon, &ShieldIcon, &ErrorIcon, &CloseIcon};
    for (TMemoryStream* s : streams) {
        EXPECT_EQ(s->Size(), 1150u);
        s->Seek(0, TMemoryStream::soBeginning);
        const uint8_t* f = s->Data();
        EXPECT_EQ(f[2] | f[3] << 8, 1) << "not an icon file";
        EXPECT_EQ(f[4] | f[5] << 8, 1) << "not one image";
        EXPECT_EQ(f[6], 16);
        EXPECT_EQ(f[7], 16);
        EXPECT_EQ(f[22 + 14] | f[22 + 15] << 8, 32) << "not 32 bits per pixel";
        TIcon icon;
        ASSERT_TRUE(icon.LoadFromStream(*s));
        ICONINFO ii{};
        ASSERT_TRUE(GetIconInfo(icon.Handle(), &ii));
        BITMAP bm{};
        GetObjectA(ii.hbmColor, sizeof bm, &bm);
        EXPECT_EQ(bm.bmWidth, 16);
        EXPECT_EQ(bm.bmHeight, 16);
        DeleteObject(ii.hbmColor);
        DeleteObject(ii.hbmMask);
        s->Seek(0, TMemoryStream::soBeginning);
    }
}

TEST(HintIcons, ABadStreamLeavesTheIconAsItWas) {
    TMemoryStream s;
    s.Write("not an icon at all, not at all", 30);
    s.Seek(0, TMemoryStream::soBeginning);
    TIcon icon;
    EXPECT_FALSE(icon.LoadFromStream(s));
    EXPECT_EQ(icon.Handle(), nullptr);
}

TEST(HintTimer, TicksComeAsMessagesAtTheIntervalUntilDisabled) {
    TTimer t;
    int ticks = 0;
    t.onTimer = TMethod<void(TTimer*)>::Raw([](void* n, TTimer*) { ++*static_cast<int*>(n); }, &ticks);
    t.SetInterval(50);
    const int running = TTimer::Running();
    t.SetEnabled(true);
    EXPECT_EQ(TTimer::Running(), running + 1);
    const DWORD start = GetTickCount();
    ASSERT_TRUE(PumpUntil([&] { return ticks >= 4; }, 2000));
    EXPECT_GE(GetTickCount() - start, 150u);
    t.SetEnabled(false);
    EXPECT_EQ(TTimer::Running(), running);
    const int now = ticks;
    PumpFor(200);
    EXPECT_EQ(ticks, now) << "ticks after it was disabled";
}

// The hint form as a window: a borderless top-level tool window without owner.
TEST(HintWindow, ABorderlessTopLevelToolWindowWithoutOwner) {
    TForm& f = HintForm();
    const HWND h = f.Handle();
    EXPECT_EQ(GetWindowLongA(h, GWL_STYLE) & ~WS_VISIBLE, WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_SYSMENU);
    EXPECT_EQ(GetWindowLongA(h, GWL_EXSTYLE) & WS_EX_TOOLWINDOW, WS_EX_TOOLWINDOW);
    EXPECT_EQ(GetWindow(h, GW_OWNER), nullptr);
    EXPECT_EQ(GetParent(h), nullptr);
    EXPECT_EQ(f.Text(), "");
}

// Real elements on a small form: the label's and the push button's hints
// through the program's one manager.
TEST(HintElements, ALabelAndAPushButtonShowTheirHintsUnderRealMouseInput) {
    PointerTo(kAway);
    PumpUntil([] { return !HintActive; }, 2000);
    auto form = ShownForm("Hinted elements", 100, 100, 400, 200);
    auto label = BuildElement<TZKLabel>(form.get(), [](TZKLabel& e) {
        NoSplitterSettings(e);
        Place(e, 20, 20, 120, 20);
        e.Caption = "A label";
        e.Hint = "Label hint";
    });
    auto button = BuildElement<TZKButton>(form.get(), [](TZKButton& e) {
        Place(e, 20, 80, 120, 30);
        e.Caption = "A button";
        e.Hint = "Button|with a body";
    });
    auto plain = BuildElement<TZKLabel>(form.get(), [](TZKLabel& e) {
        NoSplitterSettings(e);
        Place(e, 200, 20, 120, 20);
        e.Caption = "No hint";
    });
    for (TZKWin* e : {static_cast<TZKWin*>(label.get()), static_cast<TZKWin*>(button.get()),
                      static_cast<TZKWin*>(plain.get())})
        e->AttachHint(nullptr);
    EXPECT_EQ(label->HintHandle, label->Control.get());
    EXPECT_EQ(label->HintIntf, &GlobalHintManager->Intf);
    EXPECT_EQ(plain->HintHandle, nullptr);
    EXPECT_FALSE(plain->Control->onMouseOverTest);

    const struct {
        const char* name;
        TZKWin* element;
        const char* text;
        int height;
    } cases[] = {
        {.name = "label", .element = label.get(), .text = "Label hint", .height = 19},
        {.name = "button", .element = button.get(), .text = "Button\r\nwith a body",
         .height = TitledHeight(GlobalHintManager->HintFont, "AAAAAButton\r\nwith a body\r\n", "with a body\r\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TControl& ctl = *c.element->Control;
        const TMouseSlot down = ctl.onMouseDown;
        const TNotifySlot leave = ctl.onMouseLeave;
        ASSERT_TRUE(PointerTo(CentreOf(ctl.Handle())));
        ASSERT_TRUE(PumpUntil([&] { return GlobalHintManager->HintControl == &ctl && HintActive; }))
            << "no cycle over it";
        ASSERT_TRUE(PumpUntil(TipVisible, 3000)) << "no tooltip";
        EXPECT_EQ(GlobalHintManager->Tip->TipText, c.text);
        const RECT r = TipRect(), cr = WindowRectOf(ctl);
        EXPECT_EQ(r.left, cr.left);
        EXPECT_EQ(r.top, cr.bottom + 2);
        EXPECT_EQ(r.bottom - r.top, c.height);
        const Shot s = TipShot();
        EXPECT_EQ(s.At(0, 0), 0x808080u);
        EXPECT_EQ(s.At(s.w - 1, s.h - 1), 0x808080u);
        EXPECT_EQ(s.At(s.w - 2, 1), Px(GetSysColor(COLOR_INFOBK)));
        EXPECT_GT(s.DarkIn(5, 2, s.w, s.h), 10) << "no text";
        ASSERT_TRUE(PointerTo(kAway));
        ASSERT_TRUE(PumpUntil([] { return !HintActive && !TipVisible(); }, 2000));
        // The element's own mouse handlers are back.
        EXPECT_EQ(ctl.onMouseDown, down);
        EXPECT_EQ(ctl.onMouseLeave, leave);
    }
    plain.reset();
    button.reset();
    label.reset();
    EXPECT_FALSE(HintActive);
}

// An element destroyed while its tooltip shows takes its cycle with it:
// the tooltip hides, its timer stops, and another element's hint comes.
TEST(HintElements, AnElementDestroyedWhileItsTooltipShowsEndsItsCycle) {
    PointerTo(kAway);
    PumpUntil([] { return !HintActive; }, 2000);
    TZKHintManager& m = *GlobalHintManager;
    const int32_t delay = m.ShowDelay;
    m.ShowDelay = 200;
    auto form = ShownForm("Hinted elements", 100, 100, 400, 200);
    auto make = [&](int top, const char* hint) {
        auto e = BuildElement<TZKButton>(form.get(), [&](TZKButton& b) {
            Place(b, 20, top, 120, 30);
            b.Caption = hint;
            b.Hint = hint;
        });
        e->AttachHint(nullptr);
        return e;
    };
    auto going = make(20, "Going");
    auto staying = make(80, "Staying");
    const int timers = TTimer::Running();
    ASSERT_TRUE(PointerTo(CentreOf(going->Control->Handle())));
    ASSERT_TRUE(PumpUntil([&] { return TipVisible() && m.HintControl == going->Control.get(); }, 3000));
    going.reset();
    EXPECT_FALSE(TipVisible());
    EXPECT_FALSE(HintActive);
    EXPECT_EQ(TTimer::Running(), timers) << "its timer runs on";
    PumpFor(300);
    EXPECT_FALSE(TipVisible());

    ASSERT_TRUE(PointerTo(CentreOf(staying->Control->Handle())));
    EXPECT_TRUE(PumpUntil([&] { return TipVisible() && m.HintControl == staying->Control.get(); }, 3000))
        << "no cycle for the other element";
    EXPECT_EQ(m.Tip->TipText, "Staying");
    ASSERT_TRUE(PointerTo(kAway));
    EXPECT_TRUE(PumpUntil([] { return !HintActive && !TipVisible(); }, 2000));
    staying.reset();
    m.ShowDelay = delay;
}

}  // namespace

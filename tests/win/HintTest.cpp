// The hint manager and its tooltip window, with real mouse input, the real
// timer and the tooltip's pixels on the screen.
#include <gtest/gtest.h>
#include <windows.h>

#include <psapi.h>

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

TEST_F(HintCycle, ShowsAtTheEleventhTickBelowTheControlAndGoesAtTheSixtyFirst) {
    m.AddHint(a.get(), "Test hint");
    const DWORD start = GetTickCount();
    ASSERT_TRUE(Hover(*a));
    bool early = false;
    ASSERT_TRUE(PumpUntil([&] {
        if (m.Elapsed <= 1000 && TipVisible()) early = true;
        return TipVisible();
    }, 4000)) << "no tooltip";
    const DWORD shownAfter = GetTickCount() - start;
    EXPECT_FALSE(early);
    EXPECT_EQ(m.Elapsed, 1100);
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
    // the first control's leave: the pointer keeps moving over it.
    POINT p = CentreOf(b->Handle());
    bool started = false;
    for (int i = 0; i < 20 && !started; ++i) {
        p.x += (i % 2) ? 1 : -1;
        PointerTo(p);
        started = PumpUntil([&] { return m.HintControl == b.get() && HintActive; }, 100);
    }
    ASSERT_TRUE(started);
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
    EXPECT_EQ(r.bottom - r.top, block.cy);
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

// Handle and memory counts over many cycles driven by the control's own
// messages and the timer's handler.
TEST_F(HintCycle, TenThousandCyclesLeaveHandlesAndMemoryFlat) {
    m.AddHint(a.get(), "Title|Body");
    const HWND h = a->Handle();
    auto cycle = [&] {
        SendMessageA(h, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
        for (int t = 0; t < 11; ++t) m.HintTick(m.Timer.get());
        SendMessageA(h, WM_MOUSELEAVE, 0, 0);
        Drain();  // as the program's loop would: the window system's own replies go
    };
    for (int i = 0; i < 50; ++i) cycle();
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
         .height = Measured(GlobalHintManager->HintFont, "AAAAAButton\r\nwith a body\r\n", DT_WORDBREAK, true).cy},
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

}  // namespace

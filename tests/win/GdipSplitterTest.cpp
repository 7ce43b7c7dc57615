// The GDI+ splitter through real windows: which elements get one, the bar's
// pixels (the gradient across it, the grip on it), its cursor under the real
// pointer, its repaint when resized, a drag, and its end with the element.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "elements/zkMainForm.h"
#include "elements/zkPanel.h"
#include "runtime/Win.h"
#include "runtime/zkWinGDIPSplitter.h"
#include "schemas/zkMainForm_5CA0380.h"
#include "tests/win/Input.h"
#include "tests/win/Pixels.h"
#include "tests/win/Support.h"
#include "ui/Form.h"
#include "ui/Gdiplus.h"

namespace {

// The schemas' settings, as 0xRRGGBB the screen gives back.
constexpr uint32_t kCentre = 0xFFFFFF, kEdge = 0xA6CAF0, kGrip = 0x0080C0;
constexpr int kSize = 7;

int Channel(uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }
// The largest difference of one channel.
int Distance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int s : {0, 8, 16}) d = std::max(d, std::abs(Channel(a, s) - Channel(b, s)));
    return d;
}

// What the screen shows of a window, 0xRRGGBB each.
struct Shot {
    explicit Shot(HWND w) : pixels(ScreenPixels(w)) {
        RECT r;
        GetWindowRect(w, &r);
        width = r.right - r.left;
        height = r.bottom - r.top;
    }
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
};

class GdipSplitter : public ::testing::Test {
protected:
    void SetUp() override {
        ResetShare();
        form = ShownForm("GDI+ splitter", 40, 40, 400, 300);
        PumpFor(30);
    }
    void TearDown() override {
        panel.reset();
        form.reset();
        ResetShare();
        Drain();
    }

    // A panel on the form with the schemas' splitter settings, aligned and
    // switched on as asked, then whatever the case changes.
    TZKPanel& MakePanel(uint8_t align, uint8_t gdipSplitter = 1,
                        const std::function<void(TZKPanel&)>& set = nullptr) {
        // The last case's first: a control that goes does not realign its parent.
        panel.reset();
        panel = BuildElement<TZKPanel>(form.get(), [&](TZKPanel& p) {
            Place(p, 0, 0, 100, 80);
            p.Align = align;
            p.GdipSplitter = gdipSplitter;
            p.GdipGripStyle = TZKWin::gripDots;
            p.GdipSplitterSize = kSize;
            p.GdipCenterColor = 0xFFFFFF;
            p.GdipEdgeColor = 0xF0CAA6;
            p.GdipGripColor = 0xC08000;
            if (set) set(p);
        });
        return *panel;
    }
    TSplitter* Bar() const {
        return panel->GdipSplitterObj ? panel->GdipSplitterObj->SplitControl.get() : nullptr;
    }
    // Pumps until the bar has painted since it last showed.
    bool BarPainted() {
        return PumpUntil([&] { return Bar()->Painted(); }, 2000);
    }
    // The pixels once the bar has painted and the screen shows it.
    Shot PaintedBar() {
        EXPECT_TRUE(BarPainted());
        PumpFor(30);
        return Shot(Bar()->Handle());
    }

    std::unique_ptr<TForm> form;
    std::unique_ptr<TZKPanel> panel;
};

TEST_F(GdipSplitter, AnAlignedElementSwitchedOnGetsABarBesideItAndNoOtherDoes) {
    struct Case {
        const char* what;
        uint8_t gdipSplitter, align;
        bool bar;
        bool vertical = false;
    } cases[] = {
        {.what = "left", .gdipSplitter = 1, .align = alLeft, .bar = true, .vertical = true},
        {.what = "top", .gdipSplitter = 1, .align = alTop, .bar = true},
        {.what = "right", .gdipSplitter = 1, .align = alRight, .bar = true, .vertical = true},
        {.what = "bottom", .gdipSplitter = 1, .align = alBottom, .bar = true},
        {.what = "not aligned", .gdipSplitter = 1, .align = alNone, .bar = false},
        {.what = "switched off", .gdipSplitter = 0, .align = alRight, .bar = false},
        {.what = "not exactly 1", .gdipSplitter = 2, .align = alRight, .bar = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakePanel(c.align, c.gdipSplitter);
        if (!c.bar) {
            EXPECT_EQ(panel->GdipSplitterObj, nullptr);
            EXPECT_EQ(form->Children().size(), 1u);
            continue;
        }
        ASSERT_NE(Bar(), nullptr);
        EXPECT_TRUE(GdiplusRunning());
        EXPECT_EQ(panel->GdipSplitterObj->SplitParent, form.get());
        ASSERT_EQ(form->Children().size(), 2u);
        EXPECT_EQ(form->Children()[1], Bar());
        EXPECT_EQ(Bar()->Prev(), panel->Control.get());
        EXPECT_EQ(Bar()->align, c.align);
        EXPECT_EQ(c.vertical ? Bar()->Width() : Bar()->Height(), kSize);
        EXPECT_EQ(Bar()->Cursor(), LoadCursor(nullptr, c.vertical ? IDC_SIZEWE : IDC_SIZENS));
        // Settings handed over as they are.
        const TZKGDIPSplitter& s = *panel->GdipSplitterObj;
        EXPECT_EQ(s.SplitAlign, c.align);
        EXPECT_EQ(s.SplitSize, kSize);
        EXPECT_EQ(s.CenterColor, 0xFFFFFFu);
        EXPECT_EQ(s.EdgeColor, 0xF0CAA6u);
        EXPECT_EQ(s.GripColor, 0xC08000u);
        EXPECT_EQ(s.DotCount, 5);
        // Beside the element, sharing the edge it is aligned to.
        const TRect pr = panel->Control->Bounds(), br = Bar()->Bounds();
        switch (c.align) {
        case alLeft: EXPECT_GE(br.left, pr.right); break;
        case alRight: EXPECT_LE(br.right, pr.left); break;
        case alTop: EXPECT_GE(br.top, pr.bottom); break;
        default: EXPECT_LE(br.bottom, pr.top); break;
        }
    }
}

TEST_F(GdipSplitter, MinimumSizesGoToTheBar) {
    MakePanel(alRight, 1, [](TZKPanel& p) {
        p.GdipMinPrev = 30;
        p.GdipMinNext = 50;
    });
    ASSERT_NE(Bar(), nullptr);
    EXPECT_EQ(Bar()->minPrev, 30);
    EXPECT_EQ(Bar()->minNext, 50);
}

// Across the bar, away from the grip: edge, centre, edge.
TEST_F(GdipSplitter, GradientRunsEdgeToCentreToEdgeAcrossTheBar) {
    struct Case {
        const char* what;
        uint8_t align;
    } cases[] = {
        {.what = "vertical", .align = alRight},
        {.what = "horizontal", .align = alBottom},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakePanel(c.align);
        ASSERT_NE(Bar(), nullptr);
        const Shot s = PaintedBar();
        const bool vertical = c.align == alRight;
        // 4 pixels along from the bar's start: before any dot.
        auto across = [&](int i) { return vertical ? s.At(i, 4) : s.At(4, i); };
        ASSERT_EQ(vertical ? s.width : s.height, kSize);
        EXPECT_LE(Distance(across(3), kCentre), 16) << std::hex << across(3);
        for (int i : {0, kSize - 1}) {
            EXPECT_LT(Distance(across(i), kEdge), Distance(across(i), kCentre))
                << i << ": " << std::hex << across(i);
            EXPECT_LE(Distance(across(i), kEdge), 40) << i << ": " << std::hex << across(i);
        }
        // Lighter towards the centre from both edges, and symmetric.
        for (int i = 0; i < 3; ++i) {
            EXPECT_LE(Channel(across(i), 16), Channel(across(i + 1), 16)) << i;
            EXPECT_LE(Channel(across(kSize - 1 - i), 16), Channel(across(kSize - 2 - i), 16)) << i;
            // GDI+ rounds the blend a step apart at the two edges.
            EXPECT_LE(Distance(across(i), across(kSize - 1 - i)), 32) << i;
        }
        // Along the bar, away from the grip, the gradient does not change.
        const int along = vertical ? s.height : s.width;
        for (int i = 0; i < kSize; ++i) {
            const uint32_t start = across(i), end = vertical ? s.At(i, along - 4) : s.At(along - 4, i);
            EXPECT_LE(Distance(start, end), 4) << i;
        }
    }
}

// A pixel of the grip, at the bar's middle across it.
struct GripPoint {
    float along;        // from the middle of the bar's length to the pixel's centre
    uint32_t colour;    // what it shows there
    int tolerance = 40;
};

// The row whose pixel covers the point `along` from the middle of h rows.
int RowAt(int h, float along) { return static_cast<int>(std::floor(h / 2.0 + along)); }

TEST_F(GdipSplitter, GripShowsItsColourWhereTheLineAndTheDotsAre) {
    // With a 7 wide bar: dots 3.5 across, 5.25 apart, in a gap of 1.75; the
    // line 3.18 wide over the middle quarter.
    struct Case {
        const char* what;
        uint8_t style;
        std::vector<GripPoint> points;
    } cases[] = {
        {.what = "dots",
         .style = TZKWin::gripDots,
         .points = {{0, kGrip}, {5.25f, kGrip}, {-5.25f, kGrip}, {31.5f, kGrip},
                    {-31.5f, kGrip}, {2.625f, kCentre}, {-2.625f, kCentre}, {40, kCentre},
                    {-40, kCentre}}},
        {.what = "line",
         .style = TZKWin::gripLine,
         .points = {{0, kGrip, 12}, {2, kGrip, 12}, {-2, kGrip, 12}, {20, kGrip, 12}}},
        // The dots in the centre colour over the line.
        {.what = "line and dots",
         .style = TZKWin::gripLineAndDots,
         .points = {{0, kCentre}, {5.25f, kCentre}, {-5.25f, kCentre}, {2.625f, kGrip},
                    {-2.625f, kGrip}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakePanel(alRight, 1, [&](TZKPanel& p) { p.GdipGripStyle = c.style; });
        ASSERT_NE(Bar(), nullptr);
        const Shot s = PaintedBar();
        for (const GripPoint& g : c.points) {
            const uint32_t p = s.At(3, RowAt(s.height, g.along));
            EXPECT_LE(Distance(p, g.colour), g.tolerance) << "at " << g.along << ": " << std::hex << p;
        }
        if (c.style == TZKWin::gripLine) {
            // From 3/8 to 5/8 of the height, its round ends not much further.
            EXPECT_LE(Distance(s.At(3, s.height * 3 / 8 + 3), kGrip), 12);
            EXPECT_LE(Distance(s.At(3, s.height * 5 / 8 - 3), kGrip), 12);
            EXPECT_GT(Distance(s.At(3, s.height * 3 / 8 - 4), kGrip), 100);
            EXPECT_GT(Distance(s.At(3, s.height * 5 / 8 + 4), kGrip), 100);
            EXPECT_FLOAT_EQ(panel->GdipSplitterObj->GripLength, s.height / 4.0f);
        }
        if (c.style == TZKWin::gripLineAndDots) {
            EXPECT_EQ(panel->GdipSplitterObj->DotCount,
                      DotCountFor(s.height / 4.0f, kSize, 1.5f));
        }
    }
}

TEST_F(GdipSplitter, EveryPaintReleasesItsGraphicsBrushesAndPens) {
    MakePanel(alRight, 1, [](TZKPanel& p) { p.GdipGripStyle = TZKWin::gripLineAndDots; });
    ASSERT_TRUE(BarPainted());
    EXPECT_TRUE(GdiplusRunning());
    const int before = LiveGdipObjects();
    for (int i = 0; i < 20; ++i) {
        RedrawWindow(Bar()->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        EXPECT_EQ(LiveGdipObjects(), before);
    }
    EXPECT_EQ(before, 0);
}

TEST_F(GdipSplitter, DegenerateBarsPaintWithoutCrashingOrLeavingAnObject) {
    struct Case {
        const char* what;
        uint8_t align, style;
        int size;           // the bar's thickness
        int width, height;  // of the parent the element and its bar lie in
        bool centreDotOnly = false;
    } cases[] = {
        {"thickness 0, vertical", alRight, TZKWin::gripLineAndDots, 0, 200, 120},
        {"thickness 0, horizontal", alBottom, TZKWin::gripLineAndDots, 0, 200, 120},
        {"thickness 0, dots", alLeft, TZKWin::gripDots, 0, 200, 120},
        {"length 0, vertical", alRight, TZKWin::gripLineAndDots, kSize, 200, 0},
        {"length 0, horizontal", alTop, TZKWin::gripLineAndDots, kSize, 0, 120},
        {"length 0, line", alLeft, TZKWin::gripLine, kSize, 200, 0},
        {"line and dots on a short bar", alRight, TZKWin::gripLineAndDots, kSize, 200, 20, true},
        {"line and dots, shorter than thick", alBottom, TZKWin::gripLineAndDots, kSize, 3, 120, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        panel.reset();
        TControl::CreateArgs a;
        a.style = WS_CHILD | WS_VISIBLE;
        a.bounds = {10, 10, 10 + c.width, 10 + c.height};
        auto holder = std::make_unique<TControl>(form.get(), a);
        holder->SetSpacing(0);  // the bar as long as the holder
        panel = BuildElement<TZKPanel>(holder.get(), [&](TZKPanel& p) {
            Place(p, 0, 0, 40, 40);
            p.Align = c.align;
            p.GdipSplitter = 1;
            p.GdipGripStyle = c.style;
            p.GdipSplitterSize = c.size;
            p.GdipCenterColor = 0xFFFFFF;
            p.GdipEdgeColor = 0xF0CAA6;
            p.GdipGripColor = 0xC08000;
        });
        ASSERT_NE(Bar(), nullptr);
        TZKGDIPSplitter& s = *panel->GdipSplitterObj;
        const TRect r = Bar()->ClientRect();
        const bool vertical = c.align == alLeft || c.align == alRight;
        EXPECT_EQ(vertical ? r.Width() : r.Height(), c.size) << "thickness";
        EXPECT_EQ(vertical ? r.Height() : r.Width(), vertical ? c.height : c.width) << "length";
        // Painted as the platform would, and straight into a DC where the
        // platform would not paint at all.
        RedrawWindow(Bar()->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        {
            // Where a window too small to be painted never gets its paint.
            MemDc dc(16, 16, 0);
            s.PaintSplitter(Bar(), dc.dc());
        }
        Drain();
        EXPECT_EQ(LiveGdipObjects(), 0);
        EXPECT_TRUE(IsWindow(Bar()->Handle()));
        if (c.centreDotOnly) {
            EXPECT_LT(s.DotCount, 0) << "only the centre dot";
        }
        panel.reset();
        holder.reset();
        EXPECT_EQ(LiveGdipObjects(), 0);
    }
}

TEST_F(GdipSplitter, ResizingRepaintsTheWholeBar) {
    struct Case {
        const char* what;
        uint8_t align;
        int dw, dh;  // the form's change of size
    } cases[] = {
        {.what = "taller", .align = alRight, .dw = 0, .dh = 60},
        {.what = "shorter", .align = alRight, .dw = 0, .dh = -60},
        {.what = "wider", .align = alBottom, .dw = 80, .dh = 0},
    };
    constexpr uint32_t kScribble = 0xFF00FF;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        form->SetSize(400, 300);
        MakePanel(c.align, 1, [](TZKPanel& p) { p.GdipGripStyle = TZKWin::gripLine; });
        ASSERT_NE(Bar(), nullptr);
        ASSERT_TRUE(BarPainted());
        PumpFor(30);
        Scribble(Bar()->Handle(), RGB(255, 0, 255));
        form->SetSize(400 + c.dw, 300 + c.dh);
        PumpFor(100);
        const Shot s(Bar()->Handle());
        int scribbled = 0;
        for (uint32_t p : s.pixels) scribbled += p == kScribble;
        EXPECT_EQ(scribbled, 0) << "of " << s.pixels.size();
        // The line moved with the middle of the new length.
        const bool vertical = c.align == alRight;
        const uint32_t mid = vertical ? s.At(3, s.height / 2) : s.At(s.width / 2, 3);
        EXPECT_LE(Distance(mid, kGrip), 12) << std::hex << mid;
    }
}

TEST_F(GdipSplitter, RealPointerOverTheBarShowsTheSizingArrow) {
    struct Case {
        const char* what;
        uint8_t align;
        LPCSTR cursor;
    } cases[] = {
        {.what = "vertical", .align = alRight, .cursor = IDC_SIZEWE},
        {.what = "horizontal", .align = alBottom, .cursor = IDC_SIZENS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakePanel(c.align);
        ASSERT_NE(Bar(), nullptr);
        const HCURSOR want = LoadCursor(nullptr, c.cursor);
        const POINT away = CentreOf(form->Handle());
        MouseTo(away);
        PumpUntil([&] { return CursorAt(away); }, 1000);
        PumpFor(30);
        EXPECT_NE(GetCursor(), want);
        const POINT on = CentreOf(Bar()->Handle());
        MouseTo(on);
        EXPECT_TRUE(PumpUntil([&] { return CursorAt(on) && GetCursor() == want; }, 2000));
    }
}

TEST_F(GdipSplitter, RealDragResizesTheElementBesideIt) {
    MakePanel(alRight);
    ASSERT_NE(Bar(), nullptr);
    ASSERT_TRUE(BarPainted());
    const int width = panel->Control->Width(), barLeft = Bar()->Left();
    const POINT from = CentreOf(Bar()->Handle()), to{from.x - 30, from.y};
    MouseTo(from);
    PumpUntil([&] { return CursorAt(from); }, 1000);
    MouseTo(from, MOUSEEVENTF_LEFTDOWN);
    PumpFor(30);
    MouseTo(to);
    PumpUntil([&] { return CursorAt(to); }, 1000);
    PumpFor(30);
    MouseTo(to, MOUSEEVENTF_LEFTUP);
    PumpFor(30);
    EXPECT_EQ(panel->Control->Width(), width + 30);
    // The bar stays beside it.
    EXPECT_EQ(Bar()->Left(), barLeft - 30);
    EXPECT_LE(Bar()->Bounds().right, panel->Control->Left());
}

TEST_F(GdipSplitter, GoesWithItsElement) {
    MakePanel(alRight);
    ASSERT_NE(Bar(), nullptr);
    const HWND bar = Bar()->Handle();
    const int windows = LiveHandles(HandleKind::Window);
    panel.reset();
    EXPECT_FALSE(IsWindow(bar));
    EXPECT_TRUE(form->Children().empty());
    EXPECT_EQ(LiveHandles(HandleKind::Window), windows - 2);
    PumpFor(30);  // nothing paints into the gone splitter
}

TEST_F(GdipSplitter, ShutDownItStartsAgainWithTheNextBar) {
    ShutdownWindowElements();
    EXPECT_FALSE(GdiplusRunning());
    MakePanel(alRight);
    EXPECT_TRUE(GdiplusRunning());
    const Shot s = PaintedBar();
    EXPECT_LE(Distance(s.At(3, 4), kCentre), 16);
}

// ---- GDI+ at first use ----

bool GdiplusLoaded() { return GetModuleHandleA("gdiplus.dll") != nullptr; }

// Runs in a process of its own (the case below starts it): only there is it
// sure that nothing has loaded GDI+ before.
TEST(GdipStartup, DISABLED_InAFreshProcess) {
    ASSERT_FALSE(GdiplusLoaded());
    {
        TClassMainForm_5CA0380 bench;  // no element of it asks for a GDI+ splitter
        Drain();
        EXPECT_FALSE(GdiplusLoaded());
        EXPECT_FALSE(GdiplusRunning());
        TZKPanel p(bench.MainForm->GetControl());
        StandardSettings(p);
        Place(p, 0, 0, 50, 50);
        p.Align = alLeft;
        p.GdipSplitter = 1;
        p.GdipSplitterSize = kSize;
        p.Init();
        EXPECT_TRUE(GdiplusLoaded());
        EXPECT_TRUE(GdiplusRunning());
    }
    ShutdownWindowElements();
    EXPECT_FALSE(GdiplusRunning());
}

TEST(GdipStartup, TheBenchStartsWithoutGdiplusAndTheFirstBarLoadsIt) {
    char self[MAX_PATH];
    ASSERT_GT(GetModuleFileNameA(nullptr, self, MAX_PATH), 0u);
    std::string cmd = std::string("\"") + self +
                      "\" --gtest_also_run_disabled_tests --gtest_filter=GdipStartup.DISABLED_*";
    // The child writes no test report: ours is the one the run reads.
    char report[MAX_PATH] = "";
    const bool reporting = GetEnvironmentVariableA("GTEST_OUTPUT", report, MAX_PATH) > 0;
    SetEnvironmentVariableA("GTEST_OUTPUT", nullptr);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    const BOOL started = CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                        nullptr, &si, &pi);
    if (reporting) SetEnvironmentVariableA("GTEST_OUTPUT", report);
    ASSERT_TRUE(started);
    const DWORD waited = WaitForSingleObject(pi.hProcess, 30000);
    DWORD code = 1;
    if (waited == WAIT_OBJECT_0) GetExitCodeProcess(pi.hProcess, &code);
    else TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    EXPECT_EQ(waited, WAIT_OBJECT_0);
    EXPECT_EQ(code, 0u) << "the case in its own process failed";
}

}  // namespace

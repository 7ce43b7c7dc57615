// High contrast through real windows: who answers for the setting, what each
// surface paints with it on and off, and the whole bench switched on and off
// while it runs, with the system's colours and the WM_SETTINGCHANGE that
// Windows sends, read back by pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "elements/zkPanel.h"
#include "runtime/zkWinGDIPSplitter.h"
#include "schemas/zkChildPanel_5CBD610.h"
#include "schemas/zkMainForm_5CA0380.h"
#include "tests/win/Input.h"
#include "tests/win/Pixels.h"
#include "tests/win/SchemaLists.h"
#include "tests/win/Support.h"
#include "ui/Contrast.h"
#include "ui/Form.h"

namespace {

// ---- the system's side ----

// A black scheme of the kind high contrast brings, every colour a surface
// takes told apart from the others, as 0xRRGGBB.
struct SchemeColour {
    int index;
    uint32_t rgb;
};
const SchemeColour kBlack[] = {
    {COLOR_BTNFACE, 0x000000},     {COLOR_BTNTEXT, 0xFFFFFF},       {COLOR_HIGHLIGHT, 0x1AEBFF},
    {COLOR_HIGHLIGHTTEXT, 0x200040}, {COLOR_GRAYTEXT, 0x3FF23F},    {COLOR_BTNHIGHLIGHT, 0xC0C0C0},
    {COLOR_BTNSHADOW, 0x808080},   {COLOR_3DDKSHADOW, 0xE0E0E0},    {COLOR_3DLIGHT, 0xA0A0A0},
    {COLOR_WINDOW, 0x000000},      {COLOR_WINDOWTEXT, 0xFFFFFF},
};

COLORREF Ref(uint32_t rgb) { return RGB(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF); }
uint32_t Sys(int index) { return Px(GetSysColor(index)); }

// The process's system colours set to the black scheme, or back to what
// they were; SetSysColors tells every top-level window, as Windows does
// when the user picks a scheme. Back to the old ones at the end whatever
// the test did.
class Scheme {
public:
    Scheme() {
        for (const SchemeColour& c : kBlack) {
            indexes_.push_back(c.index);
            old_.push_back(GetSysColor(c.index));
            black_.push_back(Ref(c.rgb));
        }
    }
    ~Scheme() { Set(false); }
    Scheme(const Scheme&) = delete;
    Scheme& operator=(const Scheme&) = delete;
    void Set(bool black) {
        const std::vector<COLORREF>& v = black ? black_ : old_;
        SetSysColors(static_cast<int>(indexes_.size()), indexes_.data(), v.data());
        // The common controls keep one copy of the colours for the process,
        // renewed when one of them hears of a change: also with no bench up,
        // so that the next test's toolbars draw in the colours it set.
        HWND bar = CreateWindowExA(0, TOOLBARCLASSNAMEA, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
        SendMessageA(bar, WM_SYSCOLORCHANGE, 0, 0);
        DestroyWindow(bar);
    }

private:
    std::vector<int> indexes_;
    std::vector<COLORREF> old_, black_;
};

// The answer for one scope; the platform's and the environment's again after it.
class Answer {
public:
    explicit Answer(THighContrastAnswer a) { AnswerHighContrast(a); }
    ~Answer() { AnswerHighContrast(THighContrastAnswer::Asked); }
    Answer(const Answer&) = delete;
    Answer& operator=(const Answer&) = delete;
};

// What Windows tells every top-level window once the setting changed.
void BroadcastHighContrast() {
    DWORD_PTR ignored;
    SendMessageTimeoutA(HWND_BROADCAST, WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0, SMTO_ABORTIFHUNG, 2000,
                        &ignored);
}

// The user switches: the answer, the scheme (WM_SYSCOLORCHANGE), then the
// setting's own message.
void Switch(Scheme& scheme, bool on) {
    AnswerHighContrast(on ? THighContrastAnswer::On : THighContrastAnswer::Off);
    scheme.Set(on);
    BroadcastHighContrast();
}

// ---- pixels ----

// What the screen shows of a window's client area, 0xRRGGBB each.
class Shot : public ClientShot {
public:
    using ClientShot::ClientShot;
    // The commonest colour in `in` other than `besides`: a caption's on its face.
    uint32_t Commonest(const RECT& in, uint32_t besides) const {
        std::map<uint32_t, int> n;
        for (int y = std::max(0, int(in.top)); y < std::min(height, int(in.bottom)); ++y)
            for (int x = std::max(0, int(in.left)); x < std::min(width, int(in.right)); ++x)
                if (At(x, y) != besides) ++n[At(x, y)];
        uint32_t best = besides;
        int most = 0;
        for (const auto& [c, k] : n)
            if (k > most) best = c, most = k;
        return best;
    }
};

int Channel(uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }
int Distance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int s : {0, 8, 16}) d = std::max(d, std::abs(Channel(a, s) - Channel(b, s)));
    return d;
}

std::string Hex(uint32_t c) {
    char s[16];
    std::snprintf(s, sizeof s, "%06X", unsigned(c));
    return s;
}

// =====================================================================
// Who answers
// =====================================================================

TEST(HighContrastAnswer, ATestsAnswerThenTheEnvironmentsThenThePlatforms) {
    HIGHCONTRASTA hc{};
    hc.cbSize = sizeof hc;
    const bool platform =
        SystemParametersInfoA(SPI_GETHIGHCONTRAST, sizeof hc, &hc, 0) && (hc.dwFlags & HCF_HIGHCONTRASTON);
    const struct {
        THighContrastAnswer answer;
        const char* env;  // null: unset
        bool on;
    } cases[] = {
        {THighContrastAnswer::Asked, nullptr, platform},
        {THighContrastAnswer::Asked, "1", true},
        {THighContrastAnswer::Asked, "0", false},
        {THighContrastAnswer::Asked, "", platform},
        {THighContrastAnswer::Asked, "yes", platform},
        {THighContrastAnswer::Asked, "10", platform},
        {THighContrastAnswer::On, "0", true},
        {THighContrastAnswer::Off, "1", false},
        {THighContrastAnswer::On, nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.answer) << " " << (c.env ? c.env : "(unset)"));
        SetEnvironmentVariableA("TOOLBTN_HIGH_CONTRAST", c.env);
        {
            Answer a(c.answer);
            EXPECT_EQ(HighContrast(), c.on);
            // Asked again as the system's message asks: the same answer.
            RefreshHighContrast();
            EXPECT_EQ(HighContrast(), c.on);
        }
    }
    SetEnvironmentVariableA("TOOLBTN_HIGH_CONTRAST", nullptr);
    // A new value in the environment counts from the next time it is asked.
    RefreshHighContrast();
    EXPECT_EQ(HighContrast(), platform);
    SetEnvironmentVariableA("TOOLBTN_HIGH_CONTRAST", platform ? "0" : "1");
    EXPECT_EQ(HighContrast(), platform);
    RefreshHighContrast();
    EXPECT_EQ(HighContrast(), !platform);
    SetEnvironmentVariableA("TOOLBTN_HIGH_CONTRAST", nullptr);
    RefreshHighContrast();
}

// =====================================================================
// One surface at a time, painted into a bitmap with the setting on and off
// =====================================================================

class Surfaces : public ::testing::Test {
protected:
    void SetUp() override {
        ResetShare();
        scheme.Set(true);
        form = ShownForm("High contrast", 40, 40, 420, 300);
        PumpFor(30);
    }
    void TearDown() override {
        button.reset();
        panel.reset();
        form.reset();
        ResetShare();
        Drain();
    }

    Scheme scheme;
    std::unique_ptr<TForm> form;
    std::unique_ptr<TZKToolBtn> button;
    std::unique_ptr<TZKPanel> panel;
};

// A tool button of its own colour: the face, the grey outline and the dotted
// frame, every pixel, with the setting off and on.
TEST_F(Surfaces, ToolButtonFaceOutlineAndFocusFrame) {
    const struct {
        THighContrastAnswer answer;
        uint32_t fill, line, frame;
    } cases[] = {
        {THighContrastAnswer::Off, 0xFFFFFF, 0x808080, 0x000000},
        {THighContrastAnswer::On, 0x000000, 0xFFFFFF, 0xFFFFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.answer));
        Answer a(c.answer);
        button = BuildElement<TZKToolBtn>(form.get(), [](TZKToolBtn& e) {
            Place(e, 10, 10, 135, 40);
            e.Color = 0xFFFFFF;
            e.Caption = "Screen clear";
        });
        button->Control->Focus();
        ASSERT_EQ(form->currentControl, button->Control.get());
        const TRect r = button->Control->ClientRect();
        MemDc m(r.Width(), r.Height(), RGB(255, 0, 255));
        button->Control->onErase(button->Control.get(), m.dc());
        button->Control->onPaint(button->Control.get(), m.dc());
        const int w = r.Width(), h = r.Height();
        int wrong = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool outline = x == 0 || y == 0 || x == w - 1 || y == h - 1;
                const bool frameRing = !outline && (x == 2 || y == 2 || x == w - 3 || y == h - 3) && x >= 2 &&
                                       y >= 2 && x <= w - 3 && y <= h - 3;
                if (frameRing) continue;  // every other pixel; its phases are ToolBtnTest's
                const uint32_t want = outline ? c.line : c.fill;
                if (m.At(x, y) != want && ++wrong <= 5)
                    ADD_FAILURE() << x << "," << y << ": " << Hex(m.At(x, y)) << " not " << Hex(want);
            }
        // The frame's top line from (2, 2), every other pixel.
        EXPECT_EQ(Hex(m.At(2, 2)), Hex(c.frame));
        EXPECT_EQ(Hex(m.At(3, 2)), Hex(c.fill));
        EXPECT_EQ(Hex(m.At(4, 2)), Hex(c.frame));
        EXPECT_EQ(Hex(m.At(2, 3)), Hex(c.fill)) << "the left line";
        EXPECT_EQ(Hex(m.At(2, 4)), Hex(c.frame)) << "the left line";
        EXPECT_EQ(wrong, 0);
        // What the schema set reads back as it was.
        EXPECT_EQ(button->Color, 0xFFFFFFu);
        EXPECT_EQ(button->Control->Color(), 0xFFFFFFu);
    }
}

// The panel's bevels, border and face, with its caption.
TEST_F(Surfaces, PanelBevelsFaceAndCaption) {
    const struct {
        THighContrastAnswer answer;
        uint32_t face, light, dark, text;
    } cases[] = {
        {THighContrastAnswer::Off, 0x808080, 0xBFBFBF, 0x404040, 0x000000},
        {THighContrastAnswer::On, 0x000000, 0xC0C0C0, 0x808080, 0xFFFFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.answer));
        Answer a(c.answer);
        panel = BuildElement<TZKPanel>(form.get(), [](TZKPanel& p) {
            Place(p, 20, 20, 100, 60);
            p.Color = 0x808080;
            p.BorderWidth = 1;
            p.BevelInner = bvRaised;
            p.BevelOuter = bvLowered;
            p.BevelWidth = 1;
            p.Caption = "Panel";
            p.Alignment = 2;
        });
        TPanel& pc = *static_cast<TPanel*>(panel->Control.get());
        MemDc m(100, 60, RGB(255, 0, 255));
        pc.PaintTo(m.dc());
        // Outer lowered: dark top-left; the border; inner raised: light top-left.
        EXPECT_EQ(m.At(0, 30), c.dark);
        EXPECT_EQ(m.At(99, 30), c.light);
        EXPECT_EQ(m.At(1, 30), c.face);
        EXPECT_EQ(m.At(2, 30), c.light);
        EXPECT_EQ(m.At(97, 30), c.dark);
        EXPECT_EQ(m.At(10, 5), c.face);
        int text = 0;
        for (int y = 3; y < 57; ++y)
            for (int x = 3; x < 97; ++x) text += m.At(x, y) == c.text;
        EXPECT_GT(text, 15) << "caption pixels";
        EXPECT_EQ(panel->Color, 0x808080u);
    }
}

// The GDI+ splitter's gradient and dots, painted on the screen; switched
// while it shows, it paints again in the other colours.
TEST_F(Surfaces, GdipSplitterGradientAndGripFollowASwitch) {
    Answer a(THighContrastAnswer::Off);
    panel = BuildElement<TZKPanel>(form.get(), [](TZKPanel& p) {
        Place(p, 0, 0, 100, 80);
        p.Align = alRight;
        p.GdipSplitter = 1;
        p.GdipGripStyle = TZKWin::gripDots;
        p.GdipSplitterSize = 7;
        p.GdipCenterColor = 0xFFFFFF;
        p.GdipEdgeColor = 0xF0CAA6;
        p.GdipGripColor = 0xC08000;
    });
    TSplitter* bar = panel->GdipSplitterObj->SplitControl.get();
    ASSERT_NE(bar, nullptr);
    const struct {
        bool on;
        uint32_t centre, edge, grip;
    } cases[] = {
        {false, 0xFFFFFF, 0xA6CAF0, 0x0080C0},
        {true, 0x000000, 0x808080, 0xFFFFFF},
        {false, 0xFFFFFF, 0xA6CAF0, 0x0080C0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.on);
        Switch(scheme, c.on);
        ASSERT_TRUE(PumpUntil([&] { return !GetUpdateRect(bar->Handle(), nullptr, FALSE); }));
        PumpFor(30);
        const Shot s(bar->Handle());
        ASSERT_EQ(s.width, 7);
        EXPECT_LE(Distance(s.At(3, 4), c.centre), 24) << Hex(s.At(3, 4));
        EXPECT_LE(Distance(s.At(0, 4), c.edge), 40) << Hex(s.At(0, 4));
        EXPECT_LE(Distance(s.At(6, 4), c.edge), 40) << Hex(s.At(6, 4));
        EXPECT_LE(Distance(s.At(3, s.height / 2), c.grip), 40) << Hex(s.At(3, s.height / 2));
        EXPECT_EQ(panel->GdipCenterColor, 0xFFFFFFu);
    }
}

// =====================================================================
// The whole bench, switched while it runs
// =====================================================================

using S = TClassMainForm_5CA0380;
using C = TClassChildPanel_5CBD610;

class Bench : public ::testing::Test {
protected:
    void SetUp() override {
        ResetShare();
        ASSERT_EQ(Applet, nullptr);
        MouseTo({2, 2});
        AnswerHighContrast(THighContrastAnswer::Off);
        schema = std::make_unique<S>();
        s = schema.get();
        s->MainForm->Run();
        ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(FormWnd()) != FALSE; }));
        SetForegroundWindow(FormWnd());
        Settle();
    }
    void TearDown() override {
        schema.reset();
        AnswerHighContrast(THighContrastAnswer::Asked);
        ResetShare();
        Drain();
    }

    HWND FormWnd() const { return s->MainForm->Control->Handle(); }
    C& Child() const { return *static_cast<C*>(s->MultiElement->Child->Schema); }
    // Pumps until nothing of the form waits to be painted.
    void Settle() {
        PumpUntil([&] { return !GetUpdateRect(FormWnd(), nullptr, FALSE) && !AnyUpdate(); }, 3000);
        PumpFor(50);
    }
    bool AnyUpdate() const {
        for (TControl* c : Controls())
            if (c->Handle() && GetUpdateRect(c->Handle(), nullptr, FALSE)) return true;
        return false;
    }
    // Every control of ours on the form, the form first.
    std::vector<TControl*> Controls() const {
        std::vector<TControl*> v{s->MainForm->Control.get()};
        std::function<void(TControl*)> walk = [&](TControl* c) {
            for (TControl* k : c->Children()) {
                v.push_back(k);
                walk(k);
            }
        };
        walk(s->MainForm->Control.get());
        return v;
    }

    Scheme scheme;
    std::unique_ptr<S> schema;
    S* s = nullptr;
};

// The colours of one surface: what a few pixels show.
struct Reading {
    std::string surface;
    std::vector<uint32_t> colours;
};

// Every surface of the table at once, read from the screen.
// The button of a tool button's bar, as much of it as its control shows.
RECT ButtonArea(TZKToolBtn& b) {
    const TRect item = b.ToolBar->ItemRect(0), shown = b.Control->ClientRect();
    return {item.left, item.top, std::min(item.right, shown.right), std::min(item.bottom, shown.bottom)};
}

std::vector<Reading> ReadSurfaces(S& s, C& child) {
    std::vector<Reading> out;
    auto button = [&](const char* name, TZKToolBtn& b, bool below) {
        const Shot c(b.Control->Handle()), bar(b.ToolBar->Handle());
        const RECT area = ButtonArea(b);
        const int w = area.right, h = area.bottom;
        // Where only the caption and the face are: right of a beside image, under one below.
        const RECT text = below ? RECT{4, h * 2 / 3, w - 14, h - 3} : RECT{w / 2 - 4, 4, w - 14, h - 4};
        const uint32_t face = below ? bar.At(4, h - 4) : bar.At(w - 16, 4);
        out.push_back({name, {c.At(0, 0), c.At(1, 1), face, bar.Commonest(text, face)}});
    };
    button("Screen clear (white)", *s.ToolBtn3, false);
    button("Seting (green)", *s.ToolBtn5, false);
    button("Push, bold (FFF2E6)", *s.ToolBtn7, false);
    button("All setings (button face)", *s.ToolBtn6, false);
    button("Push, checked", *s.ToolBtn2, true);
    button("Setings folder, checked", *s.ToolBtn4, false);
    button("File setings (panel, white)", *child.ToolBtn1, false);
    {
        const Shot f(s.MainForm->Control->Handle());
        out.push_back({"form", {f.At(10, 140), f.At(300, 5)}});
    }
    {
        const Shot l(s.Label->Control->Handle());
        const uint32_t face = l.At(0, 0);
        out.push_back({"label", {face, l.Commonest({0, 0, l.width, l.height}, face)}});
    }
    {
        const Shot p(child.Panel->Control->Handle());
        const int y = p.height - 5;
        out.push_back({"panel: border, light, dark, face", {p.At(0, y), p.At(1, y), p.At(p.width - 2, y), p.At(20, y)}});
    }
    return out;
}

void Print(const char* title, const std::vector<Reading>& r) {
    std::printf("%s\n", title);
    for (const Reading& x : r) {
        std::printf("  %-34s", x.surface.c_str());
        for (uint32_t c : x.colours) std::printf(" %s", Hex(c).c_str());
        std::printf("\n");
    }
}

// The colours that the schema set, as the elements and their controls hold them.
std::vector<uint32_t> SetColours(S& s, C& child) {
    std::vector<uint32_t> v;
    for (TZKToolBtn* b : ElementsOfClass<TZKToolBtn>(s)) v.insert(v.end(), {b->Color, b->Font.Color, b->Control->Color()});
    for (TZKWin* w : std::vector<TZKWin*>{s.MainForm.get(), s.Label.get(), child.Panel.get(), child.ToolBtn1.get()})
        v.insert(v.end(), {w->Color, w->Font.Color, w->Control->Color(), w->Control->Font().color});
    return v;
}

TEST_F(Bench, EverySurfaceTakesTheSystemsColoursWhileOnAndItsOwnAgainWhenOff) {
    const Shot before(FormWnd());
    const std::vector<Reading> off = ReadSurfaces(*s, Child());
    const std::vector<uint32_t> set = SetColours(*s, Child());

    Switch(scheme, true);
    Settle();
    const std::vector<Reading> on = ReadSurfaces(*s, Child());
    Print("off:", off);
    Print("on:", on);
    const uint32_t face = Sys(COLOR_BTNFACE), text = Sys(COLOR_BTNTEXT), lit = Sys(COLOR_HIGHLIGHT),
                   litText = Sys(COLOR_HIGHLIGHTTEXT);
    ASSERT_EQ(face, 0x000000u);  // the scheme took
    // Where the platform draws the edge (a checked button's, a button on the
    // button face), any colour: its edges are the system's 3-D colours.
    constexpr uint32_t kAny = 0xFFFFFFFF;
    const std::map<std::string, std::vector<uint32_t>> want = {
        // outline, face inside it, the bar's face, the caption
        {"Screen clear (white)", {text, face, face, text}},
        {"Seting (green)", {text, face, face, text}},
        {"Push, bold (FFF2E6)", {text, face, face, text}},
        {"All setings (button face)", {kAny, kAny, face, text}},
        {"Setings folder, checked", {kAny, kAny, lit, litText}},
        {"Push, checked", {kAny, kAny, lit, litText}},
        {"File setings (panel, white)", {text, face, face, text}},
        {"form", {face, face}},
        {"label", {face, text}},
        {"panel: border, light, dark, face", {face, Sys(COLOR_BTNHIGHLIGHT), Sys(COLOR_BTNSHADOW), face}},
    };
    ASSERT_EQ(on.size(), want.size());
    for (const Reading& r : on) {
        SCOPED_TRACE(r.surface);
        const std::vector<uint32_t>& w = want.at(r.surface);
        for (size_t i = 0; i < r.colours.size(); ++i)
            if (w[i] != kAny) {
                EXPECT_EQ(Hex(r.colours[i]), Hex(w[i])) << i;
            }
    }
    EXPECT_EQ(SetColours(*s, Child()), set);

    Switch(scheme, false);
    Settle();
    const Shot after(FormWnd());
    int differ = 0;
    for (size_t i = 0; i < before.pixels.size(); ++i) differ += before.pixels[i] != after.pixels[i];
    EXPECT_EQ(differ, 0) << "pixels differ from before the switch";
    EXPECT_EQ(SetColours(*s, Child()), set);
}

// Lit while hot, pressed or checked; a disabled caption in the grey text colour.
TEST_F(Bench, LitPressedHotAndDisabledButtons) {
    Switch(scheme, true);
    Settle();
    const uint32_t lit = Sys(COLOR_HIGHLIGHT), litText = Sys(COLOR_HIGHLIGHTTEXT), grey = Sys(COLOR_GRAYTEXT),
                   text = Sys(COLOR_BTNTEXT);
    auto press = [](TZKToolBtn& b) {
        SendMessageA(b.ToolBar->Handle(), TB_PRESSBUTTON, b.ToolBar->CommandOf(0), MAKELPARAM(1, 0));
    };
    auto hot = [](TZKToolBtn& b) { SendMessageA(b.ToolBar->Handle(), TB_SETHOTITEM, 0, 0); };
    const struct {
        const char* name;
        TZKToolBtn* (*button)(S&);
        void (*make)(TZKToolBtn&);
        bool arrow;
    } cases[] = {
        {"pressed Seting", [](S& s) { return s.ToolBtn5.get(); }, press, true},
        {"hot Print image", [](S& s) { return s.ToolBtn1.get(); }, hot, true},
        {"checked No", [](S& s) { return s.ToolBtn8.get(); },
         [](TZKToolBtn& b) { b.ToolBar->SetChecked(0, true); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TZKToolBtn& b = *c.button(*s);
        c.make(b);
        b.ToolBar->Invalidate();
        Settle();
        const Shot bar(b.ToolBar->Handle());
        const RECT all = ButtonArea(b);
        // Mostly the lit face, the caption (and the arrow) in the lit text colour.
        EXPECT_GT(bar.Count(lit, all), all.right * all.bottom / 3);
        EXPECT_GT(bar.Count(litText, all), 10);
        if (c.arrow) {
            const RECT arrow{all.right - 11, 0, all.right, all.bottom};
            EXPECT_GE(bar.Count(litText, arrow), 9) << "the arrow";
            EXPECT_EQ(bar.Count(text, arrow), 0) << "the arrow in the unlit text colour";
        }
    }
    // "Enabled/Disabled" disables the bold Push: its caption in the grey text colour.
    SendMessageA(s->CheckBox->Control->Handle(), BM_CLICK, 0, 0);
    Drain();
    Settle();
    ASSERT_FALSE(s->ToolBtn7->Control->Enabled());
    const Shot bar(s->ToolBtn7->ToolBar->Handle());
    // Right of the 48-pixel image: the caption alone.
    const RECT area = ButtonArea(*s->ToolBtn7);
    const RECT caption{area.right * 2 / 3 - 2, 4, area.right - 4, area.bottom - 4};
    EXPECT_GT(bar.Count(grey, caption), 15);
    EXPECT_EQ(bar.Count(text, caption), 0);
    EXPECT_EQ(bar.Count(Sys(COLOR_BTNSHADOW), caption), 0) << "no etched caption left";
    EXPECT_EQ(bar.Count(Sys(COLOR_BTNHIGHLIGHT), caption), 0) << "no etched caption left";
}

// The dotted frame of the current control in the button text colour.
TEST_F(Bench, FocusFrameInTheButtonTextColour) {
    Switch(scheme, true);
    s->ToolBtn5->Control->Focus();
    s->ToolBtn5->Control->Invalidate();
    Settle();
    const Shot c(s->ToolBtn5->Control->Handle());
    EXPECT_EQ(Hex(c.At(2, 2)), Hex(Sys(COLOR_BTNTEXT)));
    EXPECT_EQ(Hex(c.At(3, 2)), Hex(Sys(COLOR_BTNFACE)));
    EXPECT_EQ(Hex(c.At(4, 2)), Hex(Sys(COLOR_BTNTEXT)));
}

// Counts the paints each window of ours gets.
struct Paints {
    std::map<HWND, int> n;
    bool Hook(TMsg& m, LRESULT&) {
        if (m.message == WM_PAINT) ++n[m.hwnd];
        return false;
    }
};

TEST_F(Bench, ASwitchRepaintsEveryShownWindowOnce) {
    Paints paints;
    std::vector<TControl*> shown;
    for (TControl* c : Controls()) {
        c->AttachHook(TMessageSlot::Of<&Paints::Hook>(&paints));
        if (c->Showing()) shown.push_back(c);
    }
    ASSERT_GE(shown.size(), 28u);
    for (bool on : {true, false, true}) {
        SCOPED_TRACE(on);
        paints.n.clear();
        Switch(scheme, on);
        Settle();
        PumpFor(100);
        int wrong = 0;
        for (TControl* c : shown) {
            const int n = paints.n[c->Handle()];
            if (n != 1 && ++wrong <= 5) {
                char cls[64] = {};
                GetClassNameA(c->Handle(), cls, sizeof cls);
                ADD_FAILURE() << cls << " \"" << c->Text() << "\" painted " << n << " times";
            }
        }
        EXPECT_EQ(wrong, 0);
    }
    schema.reset();  // its windows go while the counter still lives
}

}  // namespace

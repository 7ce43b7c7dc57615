// The real ToolBtn.exe in high contrast: started with the setting answered on
// (TOOLBTN_HIGH_CONTRAST=1) in a Wine prefix of its own whose Control
// Panel\Colors hold a black scheme (tools/high-contrast-black.reg, its visual
// style off), read back from the screen. The system colours we expect are
// this process's, started in the same prefix.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/Launch.h"
#include "tests/e2e/Probe.h"
#include "tests/win/Pixels.h"

namespace {

uint32_t Sys(int index) { return Px(GetSysColor(index)); }

std::string Hex(uint32_t c) {
    char s[16];
    std::snprintf(s, sizeof s, "%06X", unsigned(c));
    return s;
}

HWND HandleOf(const ProbeLine& l) {
    return reinterpret_cast<HWND>(std::strtoul(l.Get("hwnd").c_str(), nullptr, 16));
}

using Shot = ClientShot;

// A tool button as the probe lists it: its control, its bar and its button.
struct Tool {
    HWND control = nullptr, bar = nullptr;
    RECT item{};  // the bar's button, in the bar's client
    int state = 0;
    bool below = false;
};

struct Seen {
    HWND form = nullptr, label = nullptr, panel = nullptr, checkBox = nullptr;
    std::multimap<std::string, Tool> tools;  // by caption; "Push" and "Screen clear" twice
};

Seen Look() {
    Seen s;
    const std::vector<ProbeLine> lines = ProbeHere();
    for (size_t i = 0; i < lines.size(); ++i) {
        const ProbeLine& l = lines[i];
        if (l.button) continue;
        const std::string cls = l.Get("class");
        if (l.depth == 0 && cls == "ZKForm") s.form = HandleOf(l);
        if (l.depth == 1 && cls == "ZKPanel") s.panel = HandleOf(l);
        if (l.depth == 1 && cls == "Static") s.label = HandleOf(l);
        if (cls == "Button" && l.Get("text") == "Enabled/Disabled") s.checkBox = HandleOf(l);
        if (cls == "Button" && i + 2 < lines.size() && lines[i + 1].Get("class") == "ToolbarWindow32" &&
            lines[i + 2].button) {
            Tool t;
            t.control = HandleOf(l);
            t.bar = HandleOf(lines[i + 1]);
            int a, b, c, d;
            lines[i + 2].Rect(a, b, c, d);
            t.item = {a, b, c, d};
            t.state = lines[i + 2].Int("state");
            t.below = !(static_cast<unsigned>(lines[i + 1].Int("style")) & TBSTYLE_LIST);
            s.tools.emplace(lines[i + 2].Get("text"), t);
        }
    }
    return s;
}

// The bar's button, as much of it as its control shows.
RECT ShownItem(const Tool& t) {
    RECT c{};
    GetClientRect(t.control, &c);
    return {t.item.left, t.item.top, std::min(t.item.right, c.right), std::min(t.item.bottom, c.bottom)};
}

// Where a tool button's caption lies and nothing else: right of an image
// beside it, under one above it, short of a drop-down arrow.
RECT CaptionArea(const Tool& t) {
    const RECT r = ShownItem(t);
    if (t.below) return {r.left + 3, r.top + (r.bottom - r.top) * 2 / 3, r.right - 14, r.bottom - 3};
    return {r.left + (r.right - r.left) / 2 - 4, r.top + 4, r.right - 14, r.bottom - 4};
}

bool Checked(const Tool& t) { return (t.state & TBSTATE_CHECKED) != 0; }

class InHighContrast : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SetEnvironmentVariableA("TOOLBTN_HIGH_CONTRAST", "1");  // the program inherits it
        Xdotool("mousemove 2 2");
        app_ = std::make_unique<Launched>("");
        if (app_->Started()) form_ = app_->WaitForForm(30000);
        // Both schemas built and painted.
        if (form_) Eventually([] { return Look().tools.size() == 11; }, 10000);
        Sleep(500);
    }
    static void TearDownTestSuite() {
        app_.reset();
        form_ = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(app_, nullptr);
        ASSERT_TRUE(app_->Started()) << "ToolBtn.exe did not start";
        ASSERT_NE(form_, nullptr) << "no form showed";
        ASSERT_TRUE(IsWindow(form_)) << "the program ended";
        seen_ = Look();
        ASSERT_EQ(seen_.tools.size(), 11u);
        // The prefix has the black scheme: otherwise nothing here would tell.
        ASSERT_EQ(Hex(Sys(COLOR_BTNFACE)), "000000");
        ASSERT_EQ(Hex(Sys(COLOR_BTNTEXT)), "FFFFFF");
    }
    const Tool& ToolOf(const std::string& caption, int nth = 0) const {
        auto it = seen_.tools.lower_bound(caption);
        std::advance(it, nth);
        return it->second;
    }
    // Waits until the screen shows the button as `pred` wants it.
    template <class P>
    static bool ShowsEventually(HWND w, P pred) {
        return Eventually([&] { return pred(Shot(w)); }, 3000);
    }

    static std::unique_ptr<Launched> app_;
    static HWND form_;
    Seen seen_;
};
std::unique_ptr<Launched> InHighContrast::app_;
HWND InHighContrast::form_ = nullptr;

TEST_F(InHighContrast, FormLabelAndPanelInTheSystemsColours) {
    const uint32_t face = Sys(COLOR_BTNFACE), text = Sys(COLOR_BTNTEXT);
    const Shot f(seen_.form);
    EXPECT_EQ(Hex(f.At(10, 140)), Hex(face));
    EXPECT_EQ(Hex(f.At(300, 5)), Hex(face));
    const Shot l(seen_.label);
    EXPECT_EQ(Hex(l.At(0, 0)), Hex(face));
    EXPECT_GT(l.Count(text, {0, 0, l.width, l.height}), 5) << "the label's text";
    // Its border, then its raised frame, below the buttons at its top.
    const Shot p(seen_.panel);
    const int y = p.height - 5;
    EXPECT_EQ(Hex(p.At(0, y)), Hex(face));
    EXPECT_EQ(Hex(p.At(1, y)), Hex(Sys(COLOR_BTNHIGHLIGHT)));
    EXPECT_EQ(Hex(p.At(p.width - 2, y)), Hex(Sys(COLOR_BTNSHADOW)));
    EXPECT_EQ(Hex(p.At(1, p.height - 2)), Hex(Sys(COLOR_BTNSHADOW)));
    EXPECT_EQ(Hex(p.At(20, y)), Hex(face));
}

// Every tool button: the face and caption of the button face, a lit face
// and its caption for a checked one, the outline round one of its own colour.
TEST_F(InHighContrast, EveryToolButtonInTheSystemsColours) {
    const uint32_t face = Sys(COLOR_BTNFACE), text = Sys(COLOR_BTNTEXT), lit = Sys(COLOR_HIGHLIGHT),
                   litText = Sys(COLOR_HIGHLIGHTTEXT);
    // The schema's own colours: white, green, pale blue; the rest the button face.
    const std::vector<std::pair<std::string, int>> own = {
        {"Screen clear", 0}, {"Screen clear", 1}, {"Seting", 0}, {"File setings", 0}};
    int checkedSeen = 0;
    for (const auto& [caption, t] : seen_.tools) {
        SCOPED_TRACE(caption);
        const Shot bar(t.bar);
        const RECT item = ShownItem(t), words = CaptionArea(t);
        const int area = (item.right - item.left) * (item.bottom - item.top);
        if (Checked(t)) {
            ++checkedSeen;
            EXPECT_GT(bar.Count(lit, item), area / 3) << "lit face";
            EXPECT_GT(bar.Count(litText, words), 10) << "lit caption";
            EXPECT_EQ(bar.Count(text, words), 0);
            continue;
        }
        EXPECT_EQ(bar.Count(lit, item), 0) << "nothing lit";
        EXPECT_GT(bar.Count(text, words), 10) << "caption";
        EXPECT_GT(bar.Count(face, words), (words.right - words.left) * (words.bottom - words.top) / 2)
            << "face under the caption";
    }
    EXPECT_EQ(checkedSeen, 2) << "\"Setings folder\" and the first \"Push\" start checked";
    for (const auto& [caption, nth] : own) {
        SCOPED_TRACE(caption);
        const Tool& t = ToolOf(caption, nth);
        const Shot c(t.control);
        EXPECT_EQ(Hex(c.At(0, 0)), Hex(text)) << "outline";
        EXPECT_EQ(Hex(c.At(c.width - 1, c.height / 2)), Hex(text)) << "outline";
        EXPECT_EQ(Hex(c.At(1, 1)), Hex(face)) << "face";
    }
    // The bold "Push" of its own pale blue: the first "Push" is the checked one.
    for (auto it = seen_.tools.lower_bound("Push"); it != seen_.tools.upper_bound("Push"); ++it) {
        const Shot c(it->second.control);
        if (it->second.below) continue;
        EXPECT_EQ(Hex(c.At(1, 1)), Hex(face)) << "bold Push";
    }
}

// The arrows of the drop-down buttons in the caption's colour, lit with the
// button under the pointer; the real pointer makes it hot.
TEST_F(InHighContrast, DropDownArrowsFollowTheButtonsColours) {
    const uint32_t text = Sys(COLOR_BTNTEXT), lit = Sys(COLOR_HIGHLIGHT), litText = Sys(COLOR_HIGHLIGHTTEXT);
    for (const char* caption : {"Print image", "Seting"}) {
        SCOPED_TRACE(caption);
        const Tool& t = ToolOf(caption);
        const RECT item = ShownItem(t);
        const RECT arrow{item.right - 11, item.top + 2, item.right - 1, item.bottom - 2};
        EXPECT_GE(Shot(t.bar).Count(text, arrow), 9) << "the arrow, not lit";
        POINT over{item.left + 10, (item.top + item.bottom) / 2};
        ClientToScreen(t.bar, &over);
        Xdotool("mousemove " + std::to_string(over.x) + " " + std::to_string(over.y));
        EXPECT_TRUE(ShowsEventually(t.bar, [&](const Shot& s) {
            return s.Count(lit, item) > (item.right - item.left) * (item.bottom - item.top) / 3 &&
                   s.Count(litText, arrow) >= 9 && s.Count(text, arrow) == 0;
        })) << "hot: lit, the arrow in the lit text colour";
        Xdotool("mousemove 2 2");
        EXPECT_TRUE(ShowsEventually(t.bar, [&](const Shot& s) { return s.Count(lit, item) == 0; }));
    }
}

// "Enabled/Disabled" disables the bold "Push": its caption in the grey text
// colour, no etched copy in the 3-D colours; enabled again, as before.
TEST_F(InHighContrast, DisabledCaptionInTheGreyTextColour) {
    const uint32_t grey = Sys(COLOR_GRAYTEXT), text = Sys(COLOR_BTNTEXT);
    const Tool* bold = nullptr;
    for (auto it = seen_.tools.lower_bound("Push"); it != seen_.tools.upper_bound("Push"); ++it)
        if (!it->second.below) bold = &it->second;
    ASSERT_NE(bold, nullptr);
    const RECT item = ShownItem(*bold);
    // Right of its 48-pixel image.
    const RECT words{item.left + (item.right - item.left) * 2 / 3 - 2, item.top + 4, item.right - 4, item.bottom - 4};
    ASSERT_GT(Shot(bold->bar).Count(text, words), 10);
    SendMessageA(seen_.checkBox, BM_CLICK, 0, 0);
    EXPECT_TRUE(ShowsEventually(bold->bar, [&](const Shot& s) {
        return s.Count(grey, words) > 15 && s.Count(text, words) == 0 && s.Count(Sys(COLOR_BTNSHADOW), words) == 0 &&
               s.Count(Sys(COLOR_BTNHIGHLIGHT), words) == 0;
    }));
    SendMessageA(seen_.checkBox, BM_CLICK, 0, 0);
    EXPECT_TRUE(ShowsEventually(bold->bar, [&](const Shot& s) {
        return s.Count(grey, words) == 0 && s.Count(text, words) > 10;
    }));
}

}  // namespace

int main(int argc, char** argv) {
    InitCommonControls();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

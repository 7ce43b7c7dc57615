#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include "tests/e2e/Launch.h"
#include "tests/e2e/Probe.h"

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

// The bench as a user starts it, looked at from outside.
class Bench : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(app_.Started());
        form_ = app_.WaitForForm(20000);
        ASSERT_NE(form_, nullptr);
    }

    ProbeLine FormLine() {
        for (const ProbeLine& l : ProbeHere())
            if (l.depth == 0 && !l.button && l.Get("class") == "ZKForm") return l;
        return {};
    }

    Launched app_{""};
    HWND form_ = nullptr;
};

TEST_F(Bench, ShowsItsFormCentredWithItsCaptionSizeAndBorder) {
    ProbeLine f = FormLine();
    ASSERT_EQ(f.Get("text"), "ToolBtn v1.0 test");
    EXPECT_EQ(f.Get("visible"), "1");
    int l, t, r, b;
    f.Rect(l, t, r, b);
    EXPECT_EQ(r - l, 838);
    EXPECT_EQ(b - t, 273);
    EXPECT_EQ(l, (GetSystemMetrics(SM_CXSCREEN) - 838) / 2);
    EXPECT_EQ(t, (GetSystemMetrics(SM_CYSCREEN) - 273) / 2);

    const unsigned style = static_cast<unsigned>(f.Int("style"));
    EXPECT_EQ(style & WS_CAPTION, unsigned(WS_CAPTION));
    EXPECT_EQ(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0u);
    EXPECT_NE(static_cast<unsigned>(f.Int("ex")) & WS_EX_WINDOWEDGE, 0u);
}

TEST_F(Bench, DraggingTheClientAreaMovesTheForm) {
    RECT before;
    GetWindowRect(form_, &before);
    const int x = before.left + 300, y = before.top + 120;
    ASSERT_TRUE(Xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y)));
    ASSERT_TRUE(Xdotool("mousedown 1"));
    // A press the form handles only after its release starts no drag, so the
    // pointer moves on once the system's move loop runs, however late a busy
    // machine gets there.
    const DWORD thread = GetWindowThreadProcessId(form_, nullptr);
    auto inMoveLoop = [thread] {
        GUITHREADINFO gi{};
        gi.cbSize = sizeof gi;
        return GetGUIThreadInfo(thread, &gi) && (gi.flags & GUI_INMOVESIZE);
    };
    bool moving = false;
    for (int i = 0; i < 1000 && !(moving = inMoveLoop()); ++i) Sleep(10);
    ASSERT_TRUE(moving) << "no move loop while the button is down";
    ASSERT_TRUE(Xdotool("mousemove " + std::to_string(x + 40) + " " + std::to_string(y + 25)));
    Sleep(100);
    ASSERT_TRUE(Xdotool("mousemove " + std::to_string(x + 60) + " " + std::to_string(y + 30)));
    Sleep(100);
    ASSERT_TRUE(Xdotool("mouseup 1"));
    // The release ends the move loop once the loop has had every move.
    for (int i = 0; i < 1000 && (moving = inMoveLoop()); ++i) Sleep(10);
    EXPECT_FALSE(moving) << "the move loop outlived the release";
    RECT after{};
    for (int i = 0; i < 500; ++i) {  // the form's last placement may follow the loop's end
        GetWindowRect(form_, &after);
        if (after.left - before.left == 60 && after.top - before.top == 30) break;
        Sleep(10);
    }
    EXPECT_EQ(after.left - before.left, 60);
    EXPECT_EQ(after.top - before.top, 30);
    EXPECT_EQ(after.right - after.left, 838);
}

// Only the left button drags: after a right or middle click on an empty spot
// the form stays where it is, also while the mouse moves on.
TEST_F(Bench, OtherButtonsLeaveTheFormWhereItIs) {
    for (const char* button : {"3", "2"}) {
        SCOPED_TRACE(button);
        RECT before;
        GetWindowRect(form_, &before);
        const int x = before.left + 300, y = before.top + 120;
        ASSERT_TRUE(Xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click " +
                            button));
        Sleep(100);
        ASSERT_TRUE(Xdotool("mousemove " + std::to_string(x + 40) + " " + std::to_string(y + 25)));
        Sleep(100);
        ASSERT_TRUE(Xdotool("mousemove " + std::to_string(x + 60) + " " + std::to_string(y + 30)));
        Sleep(300);
        RECT after{};
        GetWindowRect(form_, &after);
        EXPECT_EQ(after.left, before.left);
        EXPECT_EQ(after.top, before.top);
        // A system move loop, had one started, ends with Escape.
        Xdotool("key Escape");
        Sleep(100);
    }
}

TEST_F(Bench, EndsWithCodeZeroWhenClosed) {
    PostMessageW(form_, WM_CLOSE, 0, 0);
    DWORD code = 99;
    ASSERT_TRUE(app_.WaitExit(10000, &code));
    EXPECT_EQ(code, 0u);
}

TEST_F(Bench, AltF4ClosesIt) {
    RECT r;
    GetWindowRect(form_, &r);
    // Click the caption first so the form has the keyboard.
    ASSERT_TRUE(Xdotool("mousemove " + std::to_string(r.left + 300) + " " + std::to_string(r.top + 8) +
                        " click 1"));
    Sleep(200);
    ASSERT_TRUE(Xdotool("key alt+F4"));
    DWORD code = 99;
    ASSERT_TRUE(app_.WaitExit(10000, &code));
    EXPECT_EQ(code, 0u);
}

}  // namespace

namespace {

// A tool button as the probe sees it: the push-button window and the one
// button of the toolbar inside it.
struct SeenButton {
    HWND control = nullptr;
    RECT window{};   // screen
    RECT item{};     // the toolbar button, toolbar client coordinates
    std::string text;
    int state = 0;
    bool enabled = false;
};

std::vector<SeenButton> ToolButtons() {
    std::vector<SeenButton> out;
    std::vector<ProbeLine> lines = ProbeHere();
    for (size_t i = 0; i + 2 < lines.size(); ++i) {
        if (lines[i].button || lines[i].Get("class") != "Button") continue;
        if (lines[i + 1].Get("class") != "ToolbarWindow32" || !lines[i + 2].button) continue;
        SeenButton b;
        b.control = reinterpret_cast<HWND>(std::strtoul(lines[i].Get("hwnd").c_str(), nullptr, 16));
        int l, t, r, bo;
        lines[i].Rect(l, t, r, bo);
        b.window = {l, t, r, bo};
        lines[i + 2].Rect(l, t, r, bo);
        b.item = {l, t, r, bo};
        b.text = lines[i + 2].Get("text");
        b.state = lines[i + 2].Int("state");
        b.enabled = lines[i].Get("enabled") == "1";
        out.push_back(b);
    }
    return out;
}

std::string Pos(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }

bool ClickAt(int x, int y) { return Xdotool("mousemove " + Pos(x, y) + " click 1"); }

bool ClickCentre(const RECT& r) { return ClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2); }

// Waits until the condition holds; the program answers asynchronously.
}  // namespace

class BenchButtons : public Bench {
protected:
    POINT Origin() {
        POINT p{0, 0};
        ClientToScreen(form_, &p);
        return p;
    }
    SeenButton At(int left, int top) {
        const POINT o = Origin();
        for (const SeenButton& b : ToolButtons())
            if (b.window.left == o.x + left && b.window.top == o.y + top) return b;
        return {};
    }
    HWND ChildWithText(const char* cls, const char* text) {
        for (const ProbeLine& l : ProbeHere())
            if (!l.button && l.Get("class") == cls && (!text || l.Get("text") == text))
                return reinterpret_cast<HWND>(std::strtoul(l.Get("hwnd").c_str(), nullptr, 16));
        return nullptr;
    }
    std::string LabelText() {
        wchar_t buf[64] = {};
        GetWindowTextW(ChildWithText("Static", nullptr), buf, 64);
        return std::string(buf, buf + lstrlenW(buf));
    }
    void ClickGetChecked() {
        RECT r;
        GetWindowRect(ChildWithText("Button", "Get checked"), &r);
        ASSERT_TRUE(ClickCentre(r));
    }
};

TEST_F(BenchButtons, NineButtonsStandWhereTheTablesPutThem) {
    struct Row {
        int left = 0, top = 0, width = 0;
        const char* text;
    } rows[] = {
        {.left = 25, .top = 35, .width = 105, .text = "Print image"},
        {.left = 320, .top = 125, .width = 55, .text = "Push"},
        {.left = 160, .top = 25, .width = 135, .text = "Screen clear"},
        {.left = 30, .top = 155, .width = 125, .text = "Setings folder"},
        {.left = 330, .top = 25, .width = 145, .text = "Seting"},
        {.left = 30, .top = 195, .width = 125, .text = "All setings"},
        {.left = 515, .top = 120, .width = 90, .text = "Push"},
        {.left = 375, .top = 125, .width = 50, .text = "No"},
        {.left = 515, .top = 40, .width = 50, .text = "Push"},
    };
    ASSERT_EQ(ToolButtons().size(), 11u);  // the form's nine and the child panel's two
    for (const Row& r : rows) {
        SeenButton b = At(r.left, r.top);
        ASSERT_NE(b.control, nullptr) << r.text << " at " << r.left << "," << r.top;
        EXPECT_EQ(b.text, r.text);
        EXPECT_EQ(b.window.right - b.window.left, r.width) << r.text;
        // The toolbar button fills the push-button window's client width.
        RECT client;
        GetClientRect(b.control, &client);
        EXPECT_EQ(b.item.right - b.item.left, client.right) << r.text;
        EXPECT_TRUE(b.enabled) << r.text;
    }
}

TEST_F(BenchButtons, ClickOnNoShowsYesAndBack) {
    SeenButton no = At(375, 125);
    ASSERT_EQ(no.text, "No");
    ASSERT_TRUE(ClickCentre(no.window));
    ASSERT_TRUE(Eventually([&] { return At(375, 125).text == "Yes"; }));
    EXPECT_TRUE(At(375, 125).state & TBSTATE_CHECKED);
    ASSERT_TRUE(ClickCentre(no.window));
    ASSERT_TRUE(Eventually([&] { return At(375, 125).text == "No"; }));
    EXPECT_FALSE(At(375, 125).state & TBSTATE_CHECKED);
}

TEST_F(BenchButtons, TabNeverLandsOnScreenClear) {
    const SeenButton screenClear = At(160, 25);
    ASSERT_NE(screenClear.control, nullptr);
    RECT r;
    GetWindowRect(form_, &r);
    ASSERT_TRUE(ClickAt(r.left + 300, r.top + 8));  // the caption: the form has the keyboard
    std::set<HWND> visited;
    for (int i = 0; i < 14; ++i) {
        ASSERT_TRUE(Xdotool("key Tab"));
        Sleep(60);
        GUITHREADINFO gi{};
        gi.cbSize = sizeof gi;
        ASSERT_TRUE(GetGUIThreadInfo(GetWindowThreadProcessId(form_, nullptr), &gi));
        EXPECT_NE(gi.hwndFocus, screenClear.control);
        EXPECT_NE(GetParent(gi.hwndFocus), screenClear.control);
        visited.insert(gi.hwndFocus);
    }
    EXPECT_GE(visited.size(), 8u) << "Tab visits the other controls";
}

TEST_F(BenchButtons, GetCheckedShowsTheStateOfScreenClear) {
    ClickGetChecked();
    ASSERT_TRUE(Eventually([&] { return LabelText() == "0"; }));
    const SeenButton screenClear = At(160, 25);
    ASSERT_TRUE(ClickCentre(screenClear.window));
    ASSERT_TRUE(Eventually([&] { return At(160, 25).state & TBSTATE_CHECKED; }));
    ClickGetChecked();
    EXPECT_TRUE(Eventually([&] { return LabelText() == "1"; }));
    ASSERT_TRUE(ClickCentre(screenClear.window));
    ASSERT_TRUE(Eventually([&] { return !(At(160, 25).state & TBSTATE_CHECKED); }));
    ClickGetChecked();
    EXPECT_TRUE(Eventually([&] { return LabelText() == "0"; }));
}

TEST_F(BenchButtons, CheckBoxDisablesAndEnablesTheBoldPush) {
    HWND box = ChildWithText("Button", "Enabled/Disabled");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_CHECKED);
    RECT r;
    GetWindowRect(box, &r);
    ASSERT_TRUE(ClickAt(r.left + 7, (r.top + r.bottom) / 2));
    ASSERT_TRUE(Eventually([&] { return !At(515, 120).enabled; }));
    EXPECT_FALSE(At(515, 120).state & TBSTATE_ENABLED);
    EXPECT_TRUE(At(515, 40).enabled) << "the other Push stays";
    ASSERT_TRUE(ClickAt(r.left + 7, (r.top + r.bottom) / 2));
    ASSERT_TRUE(Eventually([&] { return At(515, 120).enabled; }));
    EXPECT_TRUE(At(515, 120).state & TBSTATE_ENABLED);
}

namespace {
HWND OpenMenu(DWORD pid) {
    HWND found = nullptr;
    Eventually([&] {
        for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT)) {
            wchar_t cls[16] = {};
            GetClassNameW(h, cls, 16);
            DWORD p = 0;
            GetWindowThreadProcessId(h, &p);
            if (p == pid && !lstrcmpW(cls, L"#32768") && IsWindowVisible(h)) {
                found = h;
                return true;
            }
        }
        return false;
    });
    return found;
}
}  // namespace

TEST_F(BenchButtons, DropDownArrowsOpenTheMenuJustBelowTheirButton) {
    const std::string before = LabelText();
    struct Row {
        int left = 0, top = 0;
        const char* text;
    } rows[] = {{.left = 25, .top = 35, .text = "Print image"},
                {.left = 30, .top = 155, .text = "Setings folder"},
                {.left = 330, .top = 25, .text = "Seting"}};
    for (const Row& row : rows) {
        SeenButton b = At(row.left, row.top);
        ASSERT_EQ(b.text, row.text);
        // The arrow part is the right end of the toolbar button.
        POINT arrow{b.item.right - 5, (b.item.top + b.item.bottom) / 2};
        POINT client{0, 0};
        ClientToScreen(b.control, &client);
        ASSERT_TRUE(ClickAt(client.x + arrow.x, client.y + arrow.y)) << row.text;
        HWND menu = OpenMenu(app_.Pid());
        ASSERT_NE(menu, nullptr) << row.text;
        RECT m;
        GetWindowRect(menu, &m);
        EXPECT_EQ(m.left, client.x) << row.text;
        EXPECT_EQ(m.top, client.y + (b.window.bottom - b.window.top)) << row.text;
        // Choose the second item; nothing linked to the menu reacts.
        ASSERT_TRUE(ClickAt(m.left + 20, m.top + (m.bottom - m.top) / 2));
        ASSERT_TRUE(Eventually([&] { return !IsWindowVisible(menu); })) << row.text;
        EXPECT_EQ(At(row.left, row.top).text, row.text);
    }
    EXPECT_EQ(LabelText(), before);
    EXPECT_EQ(At(160, 25).state & TBSTATE_CHECKED, 0);
}

// A quick click on an empty spot of the form, its press and release queued
// together, that also closes the drop-down menu: the form must not start a
// move that no release will end, and so must not follow the pointer
// afterwards. The fault came about one round in eight: 36 rounds miss it
// once in a hundred runs. A form that follows is caught at the latest by
// the next round, when the pointer goes back to the arrow.
TEST_F(BenchButtons, AQuickClickThatClosesTheMenuLeavesTheFormOffThePointer) {
    const int kRounds = 36;
    const SeenButton print = At(25, 35);
    ASSERT_EQ(print.text, "Print image");
    POINT arrow{print.item.right - 5, (print.item.top + print.item.bottom) / 2};
    ClientToScreen(print.control, &arrow);
    POINT empty{300, 95};  // between Screen clear, Seting and Get checked
    ClientToScreen(form_, &empty);
    const POINT away{empty.x + 40, empty.y + 25};
    RECT home;
    GetWindowRect(form_, &home);
    auto atHome = [&] {
        RECT now;
        GetWindowRect(form_, &now);
        return now.left == home.left && now.top == home.top;
    };
    // xdotool's click, without the pause it makes after the release.
    auto quickClick = [](POINT p) {
        return Xdotool("mousemove " + Pos(p.x, p.y) + " click --delay 0 1");
    };
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(quickClick(arrow));
        const HWND menu = OpenMenu(app_.Pid());
        ASSERT_TRUE(atHome()) << "the form followed the pointer after the last round";
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(quickClick(empty));
        ASSERT_TRUE(Eventually([&] { return !IsWindowVisible(menu); }));
        ASSERT_TRUE(Xdotool("mousemove " + Pos(away.x, away.y)));
        ASSERT_TRUE(Eventually([&] {
            POINT p;
            return GetCursorPos(&p) && p.x == away.x && p.y == away.y;
        }));
        // The program has the move now; a form in a move follows at once.
        if (Eventually([&] { return !atHome(); }, 100)) {
            Xdotool("key Escape");  // ends the move, puts the form back
            Eventually(atHome);
            FAIL() << "the form follows the pointer";
        }
    }
}

// The window work of the bench's start-up, counted per window: under Wine
// each placement, frame change and font is one or more round trips, and
// start-up is mostly them. Every window gets its place, styles and font at
// creation or in one placement, and shows once.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "runtime/Share.h"
#include "schemas/zkMainForm_5CA0380.h"
#include "tests/win/Support.h"

namespace {

std::string ClassOf(HWND h) {
    char name[64] = {};
    GetClassNameA(h, name, sizeof name);
    std::string s = name;
    // The common controls 6 classes carry their version.
    const size_t bang = s.rfind('!');
    return bang == std::string::npos ? s : s.substr(bang + 1);
}

// The most a window may be sent from the schema's start until the form waits
// for input: placements (a frame change is one too) and fonts. Creation
// itself sends no WM_WINDOWPOSCHANGING. A toolbar places itself as its
// button, images and styles go in, which is the platform's own work. An
// element that makes its control in its constructor gives it its font only
// at Init, after the platform's.
struct Budget {
    const char* cls;
    const char* text;  // null: any
    int placements, fonts;
};

const Budget kBudgets[] = {
    {"Button", "Enabled/Disabled", 1, 2},  // made in its constructor
    {"Button", nullptr, 1, 1},             // the tool buttons' hosts, "Get checked"
    {"Static", "0", 1, 2},                 // made in its constructor, fitted to its text before it shows
    {"ToolbarWindow32", nullptr, 6, 1},
    {"ZKPanel", nullptr, 2, 1},            // shown, then aligned with the form's other children
    {"ZKControl", nullptr, 3, 1},          // the splitter: sized, aligned beside the panel, raised
    {"ZKForm", nullptr, 2, 2},             // placed once with its border style, then shown
    {"ZKControl", "ToolBtn v1.0 test", 1, 1},  // the application window: placed where the form is as it shows
};

const Budget* BudgetOf(const std::string& cls, const std::string& text) {
    for (const Budget& b : kBudgets)
        if (cls == b.cls && (!b.text || text == b.text)) return &b;
    return nullptr;
}

class StartupWork : public ::testing::Test {
protected:
    void TearDown() override {
        schema.reset();
        ResetShare();
        Drain();
    }
    std::unique_ptr<TClassMainForm_5CA0380> schema;
};

TEST_F(StartupWork, EveryWindowIsPlacedAndGivenItsFontOnce) {
    ResetShare();
    ASSERT_EQ(Applet, nullptr);
    MessageCount count;
    schema = std::make_unique<TClassMainForm_5CA0380>();
    schema->MainForm->Run();
    const HWND form = schema->MainForm->Control->Handle();
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(form) != FALSE; }));
    Drain();

    // The application window stands where the form stands, as wide.
    const HWND app = Applet->Handle();
    RECT formRect{}, appRect{};
    GetWindowRect(form, &formRect);
    GetWindowRect(app, &appRect);
    EXPECT_TRUE(IsWindowVisible(app));
    EXPECT_EQ(appRect.left, formRect.left);
    EXPECT_EQ(appRect.top, formRect.top);
    EXPECT_EQ(appRect.right - appRect.left, formRect.right - formRect.left);

    std::vector<HWND> windows{app, form};
    for (HWND h : WindowsUnder(form)) windows.push_back(h);
    ASSERT_GE(windows.size(), 20u);
    int checked = 0;
    for (HWND h : windows) {
        const std::string cls = ClassOf(h);
        char text[64] = {};
        GetWindowTextA(h, text, sizeof text);
        const Budget* b = BudgetOf(cls, text);
        ASSERT_NE(b, nullptr) << "a window the budget does not know: " << cls << " \"" << text << "\"";
        SCOPED_TRACE(cls + " \"" + text + "\"");
        const int placements = count.Of(h, WM_WINDOWPOSCHANGING), fonts = count.Of(h, WM_SETFONT);
        std::printf("%-16s %-18s placements %d, fonts %d\n", cls.c_str(), text, placements, fonts);
        EXPECT_LE(placements, b->placements);
        EXPECT_LE(fonts, b->fonts);
        ++checked;
    }
    EXPECT_EQ(checked, static_cast<int>(windows.size()));
}

}  // namespace

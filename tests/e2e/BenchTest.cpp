#include <gtest/gtest.h>

#include "tests/e2e/Launch.h"
#include "tests/e2e/Probe.h"

namespace {

const wchar_t kCaption[] = L"ToolBtn v1.0 test";

// The bench as a user starts it, looked at from outside.
class Bench : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(app_.Started());
        ASSERT_NE(app_.WaitForWindow(20000, kCaption), nullptr);
        form_ = FindForm();
        ASSERT_NE(form_, nullptr);
    }

    HWND FindForm() {
        for (const TopWindow& w : app_.Windows()) {
            wchar_t cls[64] = {};
            GetClassNameW(w.hwnd, cls, 64);
            if (w.visible && w.title == kCaption && !lstrcmpW(cls, L"ZKForm")) return w.hwnd;
        }
        return nullptr;
    }

    ProbeLine FormLine() {
        for (const ProbeLine& l : Probe())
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
    Sleep(100);
    ASSERT_TRUE(Xdotool("mousemove " + std::to_string(x + 40) + " " + std::to_string(y + 25)));
    Sleep(100);
    ASSERT_TRUE(Xdotool("mousemove " + std::to_string(x + 60) + " " + std::to_string(y + 30)));
    Sleep(100);
    ASSERT_TRUE(Xdotool("mouseup 1"));
    RECT after{};
    for (int i = 0; i < 50; ++i) {
        GetWindowRect(form_, &after);
        if (after.left != before.left) break;
        Sleep(20);
    }
    EXPECT_EQ(after.left - before.left, 60);
    EXPECT_EQ(after.top - before.top, 30);
    EXPECT_EQ(after.right - after.left, 838);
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

#include <gtest/gtest.h>

#include "tests/e2e/Launch.h"
#include "tests/e2e/Probe.h"

namespace {

const wchar_t kInfoTitle[] = L"Plexa Info";
const wchar_t kInfoText[] = L"\u0421\u0434\u0435\u043b\u0430\u043d\u043e \u0432 Plexa.";

class InfoBox : public ::testing::TestWithParam<const char*> {};

// The information box: its title, its Cyrillic text intact, and the program
// ending with code 0 once it is closed.
TEST_P(InfoBox, ShowsTheBoxAndEndsWhenItIsClosed) {
    Launched app(GetParam());
    ASSERT_TRUE(app.Started());
    HWND box = app.WaitForWindow(15000, kInfoTitle);
    ASSERT_NE(box, nullptr) << "no box titled Plexa Info";
    EXPECT_EQ(ChildText(box, L"Static"), kInfoText);
    EXPECT_FALSE(app.WaitExit(200)) << "the box must keep the program until it is closed";

    PostMessageW(box, WM_COMMAND, IDOK, 0);
    DWORD code = 99;
    ASSERT_TRUE(app.WaitExit(10000, &code));
    EXPECT_EQ(code, 0u);
}

INSTANTIATE_TEST_SUITE_P(Entry, InfoBox, ::testing::Values("/ih", "\"/ih\"", "/ih more"));

class NormalStart : public ::testing::TestWithParam<const char*> {};

// Anything but exactly /ih goes on to the normal start: the main form shows,
// no information box beside it, and closing the form ends the program with 0.
TEST_P(NormalStart, ShowsTheFormAndEndsWhenItIsClosed) {
    Launched app(GetParam());
    ASSERT_TRUE(app.Started());
    HWND form = app.WaitForForm(20000);
    ASSERT_NE(form, nullptr) << "no main form shown";
    for (const TopWindow& w : app.Windows()) EXPECT_NE(w.title, kInfoTitle);

    bool probed = false;
    for (const ProbeLine& l : Probe())
        if (l.depth == 0 && !l.button && l.Get("class") == "ZKForm") {
            EXPECT_EQ(l.Get("text"), "ToolBtn v1.0 test");
            EXPECT_EQ(l.Get("visible"), "1");
            probed = true;
        }
    EXPECT_TRUE(probed) << "the probe sees no form";
    EXPECT_FALSE(app.WaitExit(0)) << "the form must keep the program until it is closed";

    PostMessageW(form, WM_CLOSE, 0, 0);
    DWORD code = 99;
    ASSERT_TRUE(app.WaitExit(10000, &code));
    EXPECT_EQ(code, 0u);
}

INSTANTIATE_TEST_SUITE_P(Entry, NormalStart,
                         ::testing::Values("", "/IH", "/ihx", "/i", "x /ih", "/\"ih\""));

}  // namespace

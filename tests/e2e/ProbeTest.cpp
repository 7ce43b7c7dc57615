/*
 * Checks the two halves the other tests stand on: the parser, fed a fixed text, and the real
 * probe.exe, run against a toolbar that this test program creates itself. The second test needs
 * two threads, because the probe reads the toolbar from outside while the thread owning it must go
 * on handling messages.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include "tests/e2e/Probe.h"

namespace {

// The first line ends in \r\n and the second in \n, so both endings are covered, as are a quote
// and a backslash inside a text and an empty text.
TEST(ProbeParse, ReadsFieldsQuotesAndEscapes) {
    auto lines = ParseProbe(
        "0 hwnd=0001 class=\"ZKForm\" text=\"a \\\"b\\\" \\\\ c\" rect=1,2,3,4 style=0x10 enabled=1\r\n"
        "1 button index=0 id=5 state=0x05 text=\"\" rect=0,0,9,9\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FALSE(lines[0].button);
    EXPECT_EQ(lines[0].Get("text"), "a \"b\" \\ c");
    EXPECT_EQ(lines[0].Int("style"), 16);
    int l, t, r, b;
    lines[0].Rect(l, t, r, b);
    // The last two numbers of 1,2,3,4 are the right and bottom edges, 3 + 4.
    EXPECT_EQ(r + b, 7);
    EXPECT_TRUE(lines[1].button);
    EXPECT_EQ(lines[1].depth, 1);
    EXPECT_EQ(lines[1].Int("state"), 5);
    EXPECT_EQ(lines[1].Get("text"), "");
}

// Uses Probe and not ProbeHere, so that the toolbar's data really crosses from one process to
// another. The caller's vector must outlive this thread.
DWORD WINAPI ProbeSelf(void* out) {
    *static_cast<std::vector<ProbeLine>*>(out) = Probe("e2e_tests.exe");
    return 0;
}

// The probe reads a toolbar's buttons from another process.
TEST(ProbeToolbar, ListsButtonsWithStateAndText) {
    InitCommonControls();
    HWND top = CreateWindowExA(0, "STATIC", "probe-target", WS_POPUP | WS_VISIBLE, 10, 10, 300, 80,
                               nullptr, nullptr, nullptr, nullptr);
    HWND tb = CreateWindowExA(0, TOOLBARCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | TBSTYLE_LIST, 0, 0,
                              300, 40, top, nullptr, nullptr, nullptr);
    // The toolbar has to know the structure's size before any button is added.
    SendMessageA(tb, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    char one[] = "One\0", two[] = "Two\0";
    TBBUTTON b[2] = {};
    b[0] = {I_IMAGENONE, 100, TBSTATE_ENABLED | TBSTATE_CHECKED, BTNS_CHECK, {}, 0,
            reinterpret_cast<INT_PTR>(one)};
    b[1] = {I_IMAGENONE, 101, 0, BTNS_BUTTON, {}, 0, reinterpret_cast<INT_PTR>(two)};
    SendMessageA(tb, TB_ADDBUTTONSA, 2, reinterpret_cast<LPARAM>(b));

    std::vector<ProbeLine> lines;
    // The probe runs while this thread keeps answering the toolbar's messages.
    HANDLE thread = CreateThread(nullptr, 0, ProbeSelf, &lines, 0, nullptr);
    // WAIT_OBJECT_0 + 1 means messages have arrived; the loop ends when the thread finishes or 20
    // seconds pass without either. Waiting on the thread alone would leave the probe's messages to
    // the toolbar unanswered.
    while (MsgWaitForMultipleObjects(1, &thread, FALSE, 20000, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    }
    CloseHandle(thread);
    DestroyWindow(top);

    std::vector<ProbeLine> buttons;
    for (const ProbeLine& l : lines)
        if (l.button) buttons.push_back(l);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0].Get("text"), "One");
    EXPECT_EQ(buttons[0].Int("id"), 100);
    EXPECT_EQ(buttons[0].Int("state"), TBSTATE_ENABLED | TBSTATE_CHECKED);
    EXPECT_EQ(buttons[1].Get("text"), "Two");
    // The second button was added with state 0, so a disabled button must be listed as well.
    EXPECT_EQ(buttons[1].Int("state") & TBSTATE_ENABLED, 0);
}

}  // namespace

// One running bench, many rounds of what a user does with it: tool button
// clicks, Get checked, the check box, the popup menu, the hint. Afterwards
// memory and handles have not grown and the same clicks give the same
// answers. TOOLBTN_SOAK_CYCLES sets the number of rounds.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/Win.h"
#include "runtime/zkHintManager.h"
#include "schemas/zkMainForm_5CA0380.h"
#include "tests/Data.h"
#include "tests/win/Input.h"
#include "tests/win/Support.h"
#include "ui/Form.h"

#include <psapi.h>

namespace {

// Unbuffered, so that the figures reach the log whatever becomes of the process.
const int kUnbuffered = std::setvbuf(stdout, nullptr, _IONBF, 0);

int Cycles() {
    const char* v = std::getenv("TOOLBTN_SOAK_CYCLES");
    const int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : 300;
}

// ---- what is alive ----

struct Memory {
    long privateBytes = 0, workingSet = 0;
};

Memory MemoryNow() {
    PROCESS_MEMORY_COUNTERS pmc{};
    pmc.cb = sizeof pmc;
    GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc);
    return {long(pmc.PagefileUsage), long(pmc.WorkingSetSize)};
}

struct Census {
    std::vector<int> owned;  // the RAII owners' counts, by kind, and the running timers
    int gdi = 0, user = 0;
    Memory memory;
};

Census Take() {
    Census c;
    for (int k = 0; k < static_cast<int>(HandleKind::Count); ++k)
        c.owned.push_back(LiveHandles(HandleKind(k)));
    c.owned.push_back(TTimer::Running());
    c.gdi = GdiObjects();
    c.user = UserObjects();
    c.memory = MemoryNow();
    return c;
}

// Counts the menu loops the main form takes part in.
struct MenuLoops {
    int entered = 0;
    bool Hook(TMsg& m, LRESULT&) {
        if (m.message == WM_ENTERMENULOOP) ++entered;
        return false;
    }
};

// ---- the bench ----

class Soak : public ::testing::Test {
protected:
    void SetUp() override {
        ResetShare();
        MouseTo({2, 2});  // off the form: no real mouse message meddles with the hint
        schema = std::make_unique<TClassMainForm_5CA0380>();
        s = schema.get();
        s->MainForm->Run();
        ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(FormWnd()) != FALSE; }));
        SetForegroundWindow(FormWnd());
        Drain();
        s->MainForm->Control->AttachHook(TMessageSlot::Of<&MenuLoops::Hook>(&loops));
    }
    void TearDown() override {
        schema.reset();
        ResetShare();
        Drain();
    }

    HWND FormWnd() const { return s->MainForm->Control->Handle(); }
    HWND Box() const { return s->CheckBox->Control->Handle(); }
    std::string Shown() const { return s->Label->Control->Text(); }

    static void Press(TZKToolBtn& b, int x, int y) {
        const HWND bar = b.ToolBar->Handle();
        SendMessageA(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        SendMessageA(bar, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }
    static void ClickBody(TZKToolBtn& b) {
        const TRect r = b.ToolBar->ItemRect(0);
        Press(b, (r.left + r.right) / 2 - 6, (r.top + r.bottom) / 2);
    }
    static void ClickArrow(TZKToolBtn& b) {
        const TRect r = b.ToolBar->ItemRect(0);
        Press(b, r.right - 4, (r.top + r.bottom) / 2);
    }
    static bool Checked(TZKToolBtn& b) { return b.ToolBar->Checked(0); }
    static std::string Caption(TZKToolBtn& b) { return b.ToolBar->ButtonText(0); }

    void GetChecked() { SendMessageA(s->Button->Control->Handle(), BM_CLICK, 0, 0); }
    void ToggleBox() { SendMessageA(Box(), BM_CLICK, 0, 0); }
    bool BoxChecked() const { return SendMessageA(Box(), BM_GETCHECK, 0, 0) == BST_CHECKED; }
    bool PushEnabled() const {
        const HWND bar = s->ToolBtn7->ToolBar->Handle();
        return IsWindowEnabled(s->ToolBtn7->Control->Handle()) &&
               SendMessageA(bar, TB_ISBUTTONENABLED, s->ToolBtn7->ToolBar->CommandOf(0), 0) != 0;
    }

    // The menu: its keys wait in the queue, where the menu's own loop takes
    // them; Down on a tool button asks for its drop-down as the arrow does.
    void Menu(int round) {
        if (round % 2) {
            PostMessageA(FormWnd(), WM_KEYDOWN, VK_DOWN, 0);
            PostMessageA(FormWnd(), WM_KEYDOWN, VK_RETURN, 0);  // chooses the first item
        } else {
            PostMessageA(FormWnd(), WM_KEYDOWN, VK_ESCAPE, 0);
        }
        switch (round % 3) {
        case 0: SendMessageA(s->ToolBtn1->Control->Handle(), WM_KEYDOWN, VK_DOWN, 1); break;
        case 1: ClickArrow(*s->ToolBtn4); break;
        default: ClickArrow(*s->ToolBtn5); break;
        }
    }

    // One hint cycle on the one hinted element: the mouse comes over its
    // control, the timer's handler runs tick by tick until the tooltip
    // shows, and a button press, the time running out or the mouse leaving
    // ends it. The ticks are the timer's own handler without the 100 ms
    // waits between them.
    // Empty when all went as it should, else what did not.
    std::string Hint(int round) {
        TZKHintManager& m = *GlobalHintManager;
        const HWND c = s->ToolBtn1->Control->Handle();
        SendMessageA(c, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
        if (!HintActive || m.HintControl != s->ToolBtn1->Control.get() || !m.Timer || !m.Timer->Enabled())
            return "no cycle started";
        auto tick = [&] { m.Timer->onTimer(m.Timer.get()); };
        for (int t = 0; t < 11; ++t) tick();
        const bool shown = HintFormIfMade() && IsWindowVisible(HintFormIfMade()->Handle()) &&
                           m.Tip && m.Tip->TipText == "Test hint";
        switch (round % 3) {
        case 0:
            SendMessageA(c, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
            SendMessageA(c, WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
            break;
        case 1:
            for (int t = 0; t < 50; ++t) tick();
            break;
        default: break;  // the leave below hides it
        }
        if (!shown) return "not shown";
        if (round % 3 != 2 && IsWindowVisible(HintFormIfMade()->Handle())) return "not hidden";
        SendMessageA(c, WM_MOUSELEAVE, 0, 0);
        if (HintActive) return "still active after the leave";
        if (IsWindowVisible(HintFormIfMade()->Handle())) return "shown after the leave";
        return "";
    }

    // One round; false with the first step whose answer was wrong.
    bool Round(int round, std::string& wrong) {
        const bool screenClear = Checked(*s->ToolBtn3);
        ClickBody(*s->ToolBtn3);
        if (Checked(*s->ToolBtn3) == screenClear) return wrong = "Screen clear did not toggle", false;
        GetChecked();
        if (Shown() != (screenClear ? "0" : "1")) return wrong = "Get checked showed " + Shown(), false;

        const bool yes = Checked(*s->ToolBtn8);
        ClickBody(*s->ToolBtn8);
        Drain();  // the toolbar's posted state check
        if (Caption(*s->ToolBtn8) != (yes ? "No" : "Yes")) return wrong = "No/Yes shows " + Caption(*s->ToolBtn8), false;

        const bool box = BoxChecked();
        ToggleBox();
        if (BoxChecked() == box || PushEnabled() != !box) return wrong = "the check box", false;

        const int entered = loops.entered;
        Menu(round);
        if (loops.entered != entered + 1 || ShownMenuWindow()) return wrong = "the popup menu", false;

        const std::string hint = Hint(round);
        if (!hint.empty()) return wrong = "the hint: " + hint, false;
        Drain();
        return true;
    }

    // What a fixed set of clicks shows, from the same state each time.
    std::vector<std::string> Answers() {
        std::vector<std::string> a;
        while (Checked(*s->ToolBtn3)) ClickBody(*s->ToolBtn3);
        if (Checked(*s->ToolBtn8)) ClickBody(*s->ToolBtn8);
        if (!BoxChecked()) ToggleBox();
        Drain();
        for (int i = 0; i < 2; ++i) {
            GetChecked();
            a.push_back("label " + Shown());
            ClickBody(*s->ToolBtn3);
            ClickBody(*s->ToolBtn8);
            Drain();
            a.push_back("caption " + Caption(*s->ToolBtn8) + (Checked(*s->ToolBtn8) ? " checked" : ""));
            ToggleBox();
            a.push_back(std::string("push ") + (PushEnabled() ? "enabled" : "disabled"));
        }
        MenuDriver watch({VK_ESCAPE});
        ClickArrow(*s->ToolBtn4);
        Drain();
        a.push_back("menus " + std::to_string(watch.seen) + " at " + std::to_string(watch.rect.left) +
                    "," + std::to_string(watch.rect.top) + " items " +
                    std::to_string(GetMenuItemCount(watch.menu)));
        const bool hint = Hint(0).empty();
        RECT tip{};
        GetWindowRect(HintFormIfMade()->Handle(), &tip);
        a.push_back(std::string("hint ") + (hint ? "shown " : "not shown ") + std::to_string(tip.right - tip.left) +
                    "x" + std::to_string(tip.bottom - tip.top));
        Drain();
        return a;
    }

    MenuLoops loops;  // hooked on the form: outlives it
    std::unique_ptr<TClassMainForm_5CA0380> schema;
    TClassMainForm_5CA0380* s = nullptr;
};

TEST_F(Soak, RoundsOfEverythingLeaveMemoryHandlesAndAnswersAsTheyWere) {
    MenuDriver safety(MenuDriver::LeaveOpen{});  // ends a menu that does not take its keys
    std::string wrong;
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(Round(i, wrong)) << "warming up, round " << i << ": " << wrong;
    const std::vector<std::string> answers = Answers();
    const Census before = Take();

    const int cycles = Cycles();
    int failed = 0, firstFailed = -1;
    std::string firstWrong;
    const DWORD start = GetTickCount();
    for (int i = 0; i < cycles; ++i) {
        // A long run tells how it goes: a round that gets slower shows here.
        if (i > 0 && i % 10000 == 0)
            std::printf("soak: %d cycles, %lu ms\n", i, static_cast<unsigned long>(GetTickCount() - start));
        if (Round(i, wrong)) continue;
        if (failed++ == 0) {
            firstFailed = i;
            firstWrong = wrong;
        }
        if (failed >= 10) break;  // broken: no use going on
    }
    const DWORD ms = GetTickCount() - start;
    Drain();
    const Census after = Take();

    EXPECT_EQ(failed, 0) << "first at round " << firstFailed << ": " << firstWrong;
    EXPECT_FALSE(safety.stuck) << "a menu did not take its keys";
    EXPECT_EQ(Answers(), answers);
    EXPECT_EQ(after.owned, before.owned) << "Gdi, Icon, ImageList, Menu, Window, timers";
    EXPECT_LE(after.gdi - before.gdi, 4) << "GDI objects";
    EXPECT_LE(after.user - before.user, 4) << "USER objects";
    const long grewPrivate = after.memory.privateBytes - before.memory.privateBytes;
    const long grewWorking = after.memory.workingSet - before.memory.workingSet;
    EXPECT_LT(grewPrivate, 1L << 20) << "private bytes";
    EXPECT_LT(grewWorking, 2L << 20) << "working set";

    const double perCycle = cycles ? double(ms) / cycles : 0;
    std::printf("soak: %d cycles in %lu ms (%.2f ms each); private bytes %ld -> %ld (%+ld), "
                "working set %ld -> %ld (%+ld); GDI objects %d -> %d, USER objects %d -> %d\n",
                cycles, static_cast<unsigned long>(ms), perCycle, before.memory.privateBytes,
                after.memory.privateBytes, grewPrivate, before.memory.workingSet,
                after.memory.workingSet, grewWorking, before.gdi, after.gdi, before.user, after.user);
    RecordProperty("cycles", cycles);
    RecordProperty("ms", static_cast<int>(ms));
    RecordProperty("us_per_cycle", static_cast<int>(perCycle * 1000));
    RecordProperty("private_before", static_cast<int>(before.memory.privateBytes));
    RecordProperty("private_after", static_cast<int>(after.memory.privateBytes));
    RecordProperty("working_set_before", static_cast<int>(before.memory.workingSet));
    RecordProperty("working_set_after", static_cast<int>(after.memory.workingSet));
    RecordProperty("gdi_before", before.gdi);
    RecordProperty("gdi_after", after.gdi);
    RecordProperty("user_before", before.user);
    RecordProperty("user_after", after.user);
}

}  // namespace

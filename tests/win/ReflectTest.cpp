// What the platform tells a parent about a child reaches the child's
// control, raised by real controls where the platform raises it, and the
// child's answer is what the platform gets; what is the parent's own stays
// with the parent.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/win/Support.h"
#include "ui/Control.h"
#include "ui/Form.h"

namespace {

// Raises the messages a Windows control sends to its parent, and checks who ends up handling them.
// For each row of the first table a real control is made as a child of a shown form, the row's
// raise step provokes the message, and Reflected records what comes back through HandleReflected
// and answers it. The row's last step then looks for that answer in what the control did next. A
// separate test covers the message sent during creation, and the second table holds messages that
// must never reach the child.
const COLORREF kOurs = RGB(0x20, 0xA0, 0x60);

// A control class of the test's own: it answers every notification about
// itself that a control could answer, so that each answer shows.
class Reflected : public TControl {
public:
    Reflected(TControl* parent, const char* cls, DWORD style) : TControl(parent, Args(cls, style)) {}
    // The brush goes before TControl's destructor runs; from then on virtual calls reach
    // TControl's HandleReflected, so this class no longer hands the brush out.
    ~Reflected() override { DeleteObject(brush_); }
    // Filled before the switch in HandleReflected, so it also holds messages that were left
    // unanswered, in order of arrival.
    std::vector<UINT> seen;
    ULONG_PTR deletedData = 0;

protected:
    // Returning true makes result the answer the platform receives; false leaves the message
    // unanswered here. The answers are chosen to differ from what the control would do by itself,
    // so a lost answer is visible.
    bool HandleReflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override {
        seen.push_back(msg);
        switch (msg) {
        case WM_CTLCOLORBTN:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
            // The background colour covers the cells behind text and the brush covers the rest, so
            // both must be kOurs. The platform does not delete a brush returned here, which lets
            // one brush serve every paint.
            SetBkColor(reinterpret_cast<HDC>(wp), kOurs);
            result = reinterpret_cast<LRESULT>(brush_);
            return true;
        case WM_DRAWITEM: {
            const auto* d = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
            FillRect(d->hDC, &d->rcItem, brush_);
            result = TRUE;
            return true;
        }
        case WM_VKEYTOITEM: result = -2; return true;  // handled: the list moves nowhere
        case WM_CHARTOITEM: result = 2; return true;   // the third item
        case WM_NOTIFY:
            // Other notification codes stay unanswered, though they are still recorded in seen.
            if (reinterpret_cast<const NMHDR*>(lp)->code != UDN_DELTAPOS) return false;
            result = 1;  // the change is refused
            return true;
        case WM_MEASUREITEM:
            reinterpret_cast<MEASUREITEMSTRUCT*>(lp)->itemHeight = 37;
            result = TRUE;
            return true;
        case WM_COMPAREITEM: {
            // Largest item data first.
            const auto* c = reinterpret_cast<const COMPAREITEMSTRUCT*>(lp);
            // A negative result sorts the first item earlier. Comparing 3 with 2 gives -1, so data
            // 1, 3, 2 ends up as 3, 2, 1.
            result = c->itemData1 > c->itemData2 ? -1 : c->itemData1 < c->itemData2 ? 1 : 0;
            return true;
        }
        case WM_DELETEITEM:
            deletedData = reinterpret_cast<const DELETEITEMSTRUCT*>(lp)->itemData;
            result = TRUE;
            return true;
        default: return TControl::HandleReflected(msg, wp, lp, result);
        }
    }

private:
    // Static because it runs before the base class is constructed. The pixel sampled at (60, 30)
    // has to stay inside these bounds.
    static CreateArgs Args(const char* cls, DWORD style) {
        CreateArgs a;
        a.className = cls;
        a.style = WS_CHILD | WS_VISIBLE | style;
        a.bounds = {10, 10, 130, 70};
        return a;
    }
    HBRUSH brush_ = CreateSolidBrush(kOurs);
};

HWND H(const TControl& c) { return c.Handle(); }
LRESULT Send(const TControl& c, UINT msg, WPARAM wp = 0, LPARAM lp = 0) { return SendMessageA(H(c), msg, wp, lp); }

// The window painted for real, then a pixel of it as the screen has it.
COLORREF PaintedPixel(const TControl& c, int x, int y) {
    // The update flags make the window paint before this call returns. Without them the painting,
    // and the colour or draw messages it raises, would wait for the message loop.
    RedrawWindow(H(c), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ERASENOW);
    HDC dc = GetDC(H(c));
    const COLORREF p = GetPixel(dc, x, y);
    ReleaseDC(H(c), dc);
    return p;
}

void Paint(Reflected& c) { PaintedPixel(c, 60, 30); }

void AddItems(const TControl& c) {
    // These lists are owner-drawn without LBS_HASSTRINGS, so the number passed in place of a
    // string pointer is stored as the item's data.
    for (LPARAM data : {1, 3, 2}) Send(c, LB_ADDSTRING, 0, data);
}

// The steps are plain function pointers, so their lambdas cannot capture; all they work on comes
// in through c. An empty answerShows means that only the arrival is checked.
struct ReflectCase {
    const char* name;
    const char* cls;
    DWORD style;
    UINT expected;  // the notification the child gets
    void (*raise)(Reflected& c);
    void (*answerShows)(Reflected& c);  // what the platform did with the answer
};

const ReflectCase kReflected[] = {
    {"CommandFromAClick", "BUTTON", BS_PUSHBUTTON, WM_COMMAND, [](Reflected& c) { Send(c, BM_CLICK); },
     [](Reflected&) {}},
    {"HScrollFromATrackBar", TRACKBAR_CLASSA, TBS_HORZ, WM_HSCROLL,
     [](Reflected& c) { Send(c, WM_KEYDOWN, VK_RIGHT); }, [](Reflected&) {}},
    {"VScrollFromAVerticalTrackBar", TRACKBAR_CLASSA, TBS_VERT, WM_VSCROLL,
     [](Reflected& c) { Send(c, WM_KEYDOWN, VK_DOWN); }, [](Reflected&) {}},
    {"CtlColorBtnFromAPaintedButton", "BUTTON", BS_PUSHBUTTON, WM_CTLCOLORBTN,
     Paint, [](Reflected&) {}},
    {"CtlColorStaticFromAPaintedStatic", "STATIC", SS_LEFT, WM_CTLCOLORSTATIC, Paint,
     [](Reflected& c) { EXPECT_EQ(PaintedPixel(c, 60, 30), kOurs); }},
    {"CtlColorEditFromAPaintedEdit", "EDIT", ES_LEFT, WM_CTLCOLOREDIT, Paint,
     [](Reflected& c) { EXPECT_EQ(PaintedPixel(c, 60, 30), kOurs); }},
    {"CtlColorListBoxFromAPaintedList", "LISTBOX", 0, WM_CTLCOLORLISTBOX, Paint,
     [](Reflected& c) { EXPECT_EQ(PaintedPixel(c, 60, 30), kOurs); }},
    {"CtlColorScrollBarFromAPaintedScrollBar", "SCROLLBAR", SBS_HORZ, WM_CTLCOLORSCROLLBAR,
     Paint, [](Reflected&) {}},
    {"VKeyToItemFromAKeyOnAList", "LISTBOX", LBS_WANTKEYBOARDINPUT | LBS_HASSTRINGS, WM_VKEYTOITEM,
     [](Reflected& c) {
         for (const char* s : {"a", "b", "c"}) Send(c, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
         Send(c, LB_SETCURSEL, 0);
         // Unanswered, this key would move the selection from 0 to 1.
         Send(c, WM_KEYDOWN, VK_DOWN);
     },
     [](Reflected& c) { EXPECT_EQ(Send(c, LB_GETCURSEL), 0) << "the list moved although the child handled it"; }},
    {"CharToItemFromACharOnAnOwnerDrawnList", "LISTBOX", LBS_WANTKEYBOARDINPUT | LBS_OWNERDRAWFIXED,
     WM_CHARTOITEM,
     [](Reflected& c) {
         AddItems(c);
         // No selection was made before, so a selection of 2 comes from the child's answer.
         Send(c, WM_CHAR, 'z');
     },
     [](Reflected& c) { EXPECT_EQ(Send(c, LB_GETCURSEL), 2); }},
    {"NotifyFromAnUpDown", UPDOWN_CLASSA, UDS_ARROWKEYS, WM_NOTIFY,
     [](Reflected& c) {
         Send(c, UDM_SETRANGE32, 0, 10);
         // 5 lies inside the range 0 to 10, so a position that stays put is due to the refusal and
         // not to a limit.
         Send(c, UDM_SETPOS32, 0, 5);
         Send(c, WM_KEYDOWN, VK_UP);
     },
     [](Reflected& c) { EXPECT_EQ(Send(c, UDM_GETPOS32), 5) << "the refused change was made"; }},
    {"DrawItemFromAnOwnerDrawnButton", "BUTTON", BS_OWNERDRAW, WM_DRAWITEM, Paint,
     [](Reflected& c) { EXPECT_EQ(PaintedPixel(c, 60, 30), kOurs); }},
    {"CompareItemFromASortedOwnerDrawnList", "LISTBOX", LBS_OWNERDRAWFIXED | LBS_SORT, WM_COMPAREITEM,
     [](Reflected& c) { AddItems(c); },
     [](Reflected& c) {
         // Insertion order would give 1 at index 0 and 2 at index 2, so both checks fail if the
         // child's comparison is not used.
         EXPECT_EQ(Send(c, LB_GETITEMDATA, 0), 3);
         EXPECT_EQ(Send(c, LB_GETITEMDATA, 2), 1);
     }},
    {"DeleteItemFromAnOwnerDrawnList", "LISTBOX", LBS_OWNERDRAWFIXED, WM_DELETEITEM,
     [](Reflected& c) {
         Send(c, LB_ADDSTRING, 0, 7);
         Send(c, LB_DELETESTRING, 0);
     },
     [](Reflected& c) { EXPECT_EQ(c.deletedData, 7u); }},
    {"MeasureItemFromAVariableOwnerDrawnList", "LISTBOX", LBS_OWNERDRAWVARIABLE, WM_MEASUREITEM,
     [](Reflected& c) { AddItems(c); }, [](Reflected& c) { EXPECT_EQ(Send(c, LB_GETITEMHEIGHT, 1), 37); }},
};

// The form outlives the test body: a child declared there is destroyed first, then TearDown pumps
// what is left while the form still exists.
class Notification : public ::testing::Test {
protected:
    void SetUp() override {
        form = ShownForm("notifications", 40, 40, 300, 200);
        PumpFor(10);
    }
    void TearDown() override { PumpFor(5); }
    std::unique_ptr<TForm> form;
};

class Reflection : public Notification, public ::testing::WithParamInterface<ReflectCase> {};

TEST_P(Reflection, ReachesTheChildAndItsAnswerThePlatform) {
    const ReflectCase& k = GetParam();
    Reflected c(form.get(), k.cls, k.style);
    ASSERT_NE(H(c), nullptr);
    k.raise(c);
    // Searched rather than compared whole, since one action can raise several notifications.
    EXPECT_NE(std::find(c.seen.begin(), c.seen.end(), k.expected), c.seen.end())
        << "the child's control did not get the notification";
    k.answerShows(c);
}

// The row names become test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Notifications, Reflection, ::testing::ValuesIn(kReflected),
                         [](const auto& info) { return std::string(info.param.name); });

// A list that measures its items while its window is made: its control does
// not exist yet, so the parent handles it, and the list keeps the platform's
// height.
TEST_F(Notification, MeasureWhileTheChildIsMadeGetsTheParentsOwnHandling) {
    struct Parent {
        std::vector<UINT> ids;
        bool Hook(TMsg& m, LRESULT&) {
            if (m.message == WM_MEASUREITEM)
                ids.push_back(reinterpret_cast<const MEASUREITEMSTRUCT*>(m.lParam)->CtlID);
            return false;
        }
    } parent;
    // Attached before the child is made, because a fixed-height owner-drawn list asks for its item
    // height once, during creation.
    form->AttachHook(TMessageSlot::Of<&Parent::Hook>(&parent));
    Reflected c(form.get(), "LISTBOX", LBS_OWNERDRAWFIXED);
    const UINT id = static_cast<UINT>(GetDlgCtrlID(H(c)));
    EXPECT_NE(id, 0u) << "a child without an identifier cannot be found by one";
    // Exactly one request, carrying this child's identifier.
    EXPECT_EQ(parent.ids, std::vector<UINT>{id});
    AddItems(c);
    const LRESULT height = Send(c, LB_GETITEMHEIGHT, 0);
    // Also rules out LB_ERR, which is -1.
    EXPECT_GT(height, 0);
    EXPECT_NE(height, 37);
    EXPECT_TRUE(c.seen.empty() || std::find(c.seen.begin(), c.seen.end(), UINT(WM_MEASUREITEM)) == c.seen.end());
    // The hook points at the local parent, while the form lives on and pumps messages in TearDown.
    form->ClearSlots();
}

// What is the parent's own, even when it names a child's window or
// identifier by accident.
struct OwnCase {
    const char* name;
    UINT msg;
    // Selects the lParam: zero, the child's window handle, or a pointer to a menu item structure.
    enum Arg { Zero, ChildWindow, MenuItem } arg;
};

const OwnCase kOwn[] = {
    {"ItsOwnHorizontalScrollBar", WM_HSCROLL, OwnCase::Zero},
    {"ItsOwnVerticalScrollBar", WM_VSCROLL, OwnCase::Zero},
    {"AMenuCommand", WM_COMMAND, OwnCase::Zero},
    {"AMenuItemDrawn", WM_DRAWITEM, OwnCase::MenuItem},
    {"AMenuItemMeasured", WM_MEASUREITEM, OwnCase::MenuItem},
    {"DialogColours", WM_CTLCOLORDLG, OwnCase::ChildWindow},
    {"MessageBoxColours", WM_CTLCOLORMSGBOX, OwnCase::ChildWindow},
};

class ParentsOwn : public Notification, public ::testing::WithParamInterface<OwnCase> {};

TEST_P(ParentsOwn, StaysWithTheParent) {
    const OwnCase& k = GetParam();
    Reflected c(form.get(), "STATIC", 0);
    DRAWITEMSTRUCT draw{};
    draw.CtlType = ODT_MENU;
    // With the child's identifier and window filled in, only CtlType tells that the item belongs
    // to a menu.
    draw.CtlID = static_cast<UINT>(GetDlgCtrlID(H(c)));
    draw.hwndItem = H(c);  // a menu's handle may have any value
    MEASUREITEMSTRUCT measure{};
    measure.CtlType = ODT_MENU;
    measure.CtlID = draw.CtlID;
    LPARAM lp = 0;
    if (k.arg == OwnCase::ChildWindow) lp = reinterpret_cast<LPARAM>(H(c));
    if (k.arg == OwnCase::MenuItem)
        lp = k.msg == WM_DRAWITEM ? reinterpret_cast<LPARAM>(&draw) : reinterpret_cast<LPARAM>(&measure);
    HDC dc = GetDC(H(*form));
    // The colour messages carry a device context in wParam, so they get a real one. For the scroll
    // and command messages, a zero lParam means that no control sent them.
    const WPARAM wp = k.msg == WM_CTLCOLORDLG || k.msg == WM_CTLCOLORMSGBOX ? reinterpret_cast<WPARAM>(dc) : 0;
    SendMessageA(H(*form), k.msg, wp, lp);
    ReleaseDC(H(*form), dc);
    EXPECT_TRUE(c.seen.empty()) << "the child got the parent's " << k.msg;
}

INSTANTIATE_TEST_SUITE_P(Notifications, ParentsOwn, ::testing::ValuesIn(kOwn),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

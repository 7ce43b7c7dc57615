// What a screen reader learns of the tool button, the standard buttons, the
// panel and the label, asked as a client asks: through oleacc, from the
// window. Names, roles, states, default actions, bad arguments, the object a
// client keeps after the control went, many lives, and the win events.
#include <gtest/gtest.h>

#include <windows.h>
#include <oleacc.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "elements/zkToolBtn.h"
#include "schemas/zkMainForm_5CA0380.h"
#include "tests/AccessClient.h"
#include "tests/Data.h"
#include "tests/win/Support.h"
#include "ui/Accessible.h"
#include "ui/Form.h"
#include "ui/Panel.h"
#include "ui/StdControls.h"

namespace {

// The state bits a tool button answers of its own.
const long kOwnBits = STATE_SYSTEM_CHECKED | STATE_SYSTEM_PRESSED | STATE_SYSTEM_HASPOPUP | STATE_SYSTEM_UNAVAILABLE;

// Asks through GetChecked into a TData and returns its integer, 1 for checked and 0 for not, so a
// test can compare the element's own idea of the check with what the accessible object says.
int CheckedOf(TZKToolBtn& b) {
    TData d;
    b.GetChecked(d, 0);
    return d.integer;
}

// The bench's "No" / "Yes" check button: check mode 1 starts checked, 2 not.
void NoYes(TZKToolBtn& e, uint8_t checkMode) {
    // The two captions differ so that a change of the check is also a change of the accessible
    // name: "No" becomes "Yes". With one caption, a test that counts name changes would have
    // nothing to count.
    e.CheckMode = checkMode;
    e.Caption = "No";
    e.CheckedCaption = "Yes";
}

// A left click on the button's body, as the toolbar gets it.
void ClickBody(TZKToolBtn& b) {
    // Item 0 is the button itself, and its centre is packed into the message as client
    // coordinates, x in the low word and y in the high word. For a rect from 0 to 80 across and 0
    // to 30 down that is the point 40, 15.
    const TRect r = b.ToolBar->ItemRect(0);
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    SendMessageA(b.ToolBar->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(b.ToolBar->Handle(), WM_LBUTTONUP, 0, at);
    // Drained here, so callers may check counters and state right after the call.
    Drain();
}

// What reaches an element's onClick.
struct Clicks {
    int n = 0;
    // The signature is what BindPoint expects of a handler. The arguments are ignored because the
    // tests ask just how often the event came.
    void Take(TData&, uint16_t) { ++n; }
};

// ---- fixture: a shown form and the bench's settings ----

using Configure = std::function<void(TZKToolBtn&)>;

// The tests build their controls as locals on the form held here. Locals go when the test body
// ends, TearDown runs next and the form goes last, so a control does not outlive its parent.
class Access : public ::testing::Test {
protected:
    void SetUp() override {
        ResetShare();
        // The form is shown, not just created: the tests expect states without the invisible bit
        // and send clicks to a real window.
        form = ShownForm("a", 40, 40, 600, 400);
        PumpFor(20);
    }
    void TearDown() override {
        ResetShare();
        Drain();
    }

    // The caller owns the button, while the form stays with the fixture. The configure function
    // receives the element so that a test can set its fields, and an empty one leaves the bench's
    // settings as they are.
    std::unique_ptr<TZKToolBtn> Make(const Configure& configure = {}) {
        return BuildToolBtn(form.get(), configure);
    }

    std::unique_ptr<TForm> form;
};

// =====================================================================
// What each kind of button answers
// =====================================================================

struct DescribeCase {
    // The defaults describe an enabled plain button captioned "Push", so a case names just what
    // differs. Designated initialisers must follow the order of the fields, so moving a field here
    // breaks the cases below.
    const char* name;
    uint8_t checkMode = 0, dropDown = 0, enabled = 1;
    const char* caption = "Push";
    const char* checkedCaption = "";
    const char* hint = "";
    // What a client reads.
    const char* accName = "";
    long role = 0;
    // Compared after masking with kOwnBits. Bits such as focusable are left out here, and the test
    // checks that one separately.
    long ownState = 0;  // of kOwnBits
    const char* action = "";
    // Null stands for a button that has no description and must answer S_FALSE. That is not the
    // same as an empty text, hence a pointer and not "".
    const char* description = nullptr;  // none
};

class AccessDescribes : public Access, public ::testing::WithParamInterface<DescribeCase> {};

// Builds the button a case describes and compares the answers a client gets through its window.
// With check mode 1 and the captions "No" and "Yes" the button starts checked, so the name must be
// "Yes", the state must hold the checked bit and the action must be "Uncheck".
TEST_P(AccessDescribes, ButtonAnswersWhatItIsAndShows) {
    const DescribeCase& k = GetParam();
    auto b = Make([&](TZKToolBtn& e) {
        e.CheckMode = k.checkMode;
        e.DropDown = k.dropDown;
        e.Enabled = k.enabled;
        e.Caption = k.caption;
        e.CheckedCaption = k.checkedCaption;
        e.Hint = k.hint;
    });
    // Reached from the window handle, the way a client finds it. The reference is declared after
    // the button, so it is released before the button goes.
    Ref<IAccessible> a = ObjectOf(b->Control->Handle());
    ASSERT_TRUE(a);
    const Text name = Read(a.get(), &IAccessible::get_accName);
    EXPECT_EQ(name.hr, S_OK);
    EXPECT_EQ(name.text, k.accName);
    EXPECT_EQ(Role(a.get()), k.role);
    const long state = State(a.get());
    // Equality on the whole mask also catches a bit too many: a plain button that reported a popup
    // would fail here just as a checked one that left out its check.
    EXPECT_EQ(state & kOwnBits, k.ownState);
    // Whatever is focusable is so only while it is enabled.
    EXPECT_EQ((state & STATE_SYSTEM_FOCUSABLE) != 0, k.enabled != 0);
    // The form is shown, so even a disabled button has to read as visible.
    EXPECT_EQ(state & STATE_SYSTEM_INVISIBLE, 0);
    const Text action = Read(a.get(), &IAccessible::get_accDefaultAction);
    EXPECT_EQ(action.hr, S_OK);
    EXPECT_EQ(action.text, k.action);
    const Text description = Read(a.get(), &IAccessible::get_accDescription);
    if (k.description) {
        EXPECT_EQ(description.hr, S_OK);
        EXPECT_EQ(description.text, k.description);
    } else {
        // With nothing to tell, the getter must succeed with S_FALSE and leave no string. Checking
        // both parts tells "no description" from "an empty description".
        EXPECT_EQ(description.hr, S_FALSE);
        EXPECT_TRUE(description.none);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AccessDescribes,
    ::testing::Values(
        DescribeCase{.name = "Plain", .accName = "Push", .role = ROLE_SYSTEM_PUSHBUTTON, .ownState = 0,
                     .action = "Press"},
        DescribeCase{.name = "CheckedShowsItsSecondCaption", .checkMode = 1, .caption = "No",
                     .checkedCaption = "Yes", .accName = "Yes", .role = ROLE_SYSTEM_CHECKBUTTON,
                     .ownState = STATE_SYSTEM_CHECKED, .action = "Uncheck"},
        DescribeCase{.name = "Unchecked", .checkMode = 2, .caption = "No", .checkedCaption = "Yes",
                     .accName = "No", .role = ROLE_SYSTEM_CHECKBUTTON, .ownState = 0, .action = "Check"},
        DescribeCase{.name = "CheckedOneCaption", .checkMode = 1, .caption = "Screen clear",
                     .accName = "Screen clear", .role = ROLE_SYSTEM_CHECKBUTTON,
                     .ownState = STATE_SYSTEM_CHECKED, .action = "Uncheck"},
        DescribeCase{.name = "DropDown", .dropDown = 1, .caption = "Seting", .accName = "Seting",
                     .role = ROLE_SYSTEM_SPLITBUTTON, .ownState = STATE_SYSTEM_HASPOPUP, .action = "Press"},
        DescribeCase{.name = "DropDownChecked", .checkMode = 1, .dropDown = 1, .caption = "Setings folder",
                     .accName = "Setings folder", .role = ROLE_SYSTEM_SPLITBUTTON,
                     .ownState = STATE_SYSTEM_CHECKED | STATE_SYSTEM_HASPOPUP, .action = "Uncheck"},
        DescribeCase{.name = "Disabled", .enabled = 0, .accName = "Push", .role = ROLE_SYSTEM_PUSHBUTTON,
                     .ownState = STATE_SYSTEM_UNAVAILABLE, .action = "Press"},
        DescribeCase{.name = "DisabledChecked", .checkMode = 1, .enabled = 0, .caption = "No",
                     .checkedCaption = "Yes", .accName = "Yes", .role = ROLE_SYSTEM_CHECKBUTTON,
                     .ownState = STATE_SYSTEM_CHECKED | STATE_SYSTEM_UNAVAILABLE, .action = "Uncheck"},
        DescribeCase{.name = "WithHint", .hint = "Test hint", .accName = "Push", .role = ROLE_SYSTEM_PUSHBUTTON,
                     .ownState = 0, .action = "Press", .description = "Test hint"}),
    [](const ::testing::TestParamInfo<DescribeCase>& i) { return std::string(i.param.name); });

// =====================================================================
// The panel and the label
// =====================================================================

TEST_F(Access, PanelIsAGroupNamedByItsCaptionAndLabelStaticTextNamedByItsText) {
    TPanel::CreateArgs pa;
    pa.bounds = {200, 100, 360, 200};
    pa.visible = true;
    TPanel panel(form.get(), pa);
    TStatic label(form.get(), "0");
    label.SetVisible(true);
    // The same panel is used for both captions, so the second pass also shows that the name
    // follows a caption set after the object was first asked for.
    for (const char* caption : {"", "Group"}) {
        SCOPED_TRACE(caption);
        panel.SetText(caption);
        Ref<IAccessible> a = ObjectOf(panel.Handle());
        ASSERT_TRUE(a);
        const Text name = Read(a.get(), &IAccessible::get_accName);
        EXPECT_EQ(name.text, caption);
        // A panel without a caption has no name, which is S_FALSE. With "Group" it is S_OK. The
        // text compares equal in both passes, so the result code is what tells them apart.
        EXPECT_EQ(name.hr, *caption ? S_OK : S_FALSE);
        EXPECT_EQ(Role(a.get()), ROLE_SYSTEM_GROUPING);
    }
    Ref<IAccessible> l = ObjectOf(label.Handle());
    ASSERT_TRUE(l);
    EXPECT_EQ(Role(l.get()), ROLE_SYSTEM_STATICTEXT);
    EXPECT_EQ(Name(l.get()), "0");
    label.SetText("1");
    // The object from before the change is asked again, so a name remembered from the first read
    // would fail here.
    EXPECT_EQ(Name(l.get()), "1");
}

// =====================================================================
// The standard buttons answer for their kind
// =====================================================================

struct ButtonCase {
    // A case gives the window style and text of a button, then what a client must read before the
    // default action, what the action must return, and what must hold after it. The defaults fit
    // an enabled, unchecked button that takes one click and has no state bits afterwards.
    const char* name;
    DWORD style;
    const char* text;
    bool checked = false, enabled = true;
    const char* accName = "";
    long role = 0;
    long ownState = 0;  // of kButtonBits
    const char* action = "";
    HRESULT acted = S_OK;  // what the default action answers
    int clicks = 1;
    // Compared over the whole of kButtonBits, so bits that outlast the click have to be repeated
    // here. The default push button, for one, lists its default bit both before and after.
    long stateAfter = 0;
};

// Wider than kOwnBits by the mixed and default bits, which standard buttons can have. Focused and
// focusable are left out, so the cases do not depend on where the focus is.
const long kButtonBits = STATE_SYSTEM_CHECKED | STATE_SYSTEM_MIXED | STATE_SYSTEM_PRESSED | STATE_SYSTEM_DEFAULT |
                         STATE_SYSTEM_HASPOPUP | STATE_SYSTEM_UNAVAILABLE;

class AccessButtons : public Access, public ::testing::WithParamInterface<ButtonCase> {};

// One body serves buttons with an action, disabled ones and the group box, because the expected
// result and the number of clicks are part of the case. An unchecked box starts with state 0,
// takes one click and must end with the checked bit. A disabled one must answer E_FAIL with no
// click and an unchanged state.
TEST_P(AccessButtons, ButtonAnswersItsKindAndItsDefaultActionClicks) {
    const ButtonCase& k = GetParam();
    // The case supplies just the kind of button; the bits for a visible child that takes the tab
    // key are the same throughout.
    TButton button(form.get(), k.text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | k.style);
    button.SetBounds(20, 20, 120, 24);
    button.SetChecked(k.checked);
    button.SetEnabled(k.enabled);
    // Static because the handler below has no captures and so cannot reach a local variable. It
    // keeps its value from one case to the next, which is why it is set to zero on the next line.
    static int clicks;
    clicks = 0;
    button.onClick = TNotifySlot::Raw([](void*, TControl*) { ++clicks; }, nullptr);
    // Whatever the set-up left queued is handled before the first read, so the first state is the
    // settled one.
    Drain();
    Ref<IAccessible> a = ObjectOf(button.Handle());
    ASSERT_TRUE(a);
    EXPECT_EQ(Name(a.get()), k.accName);
    EXPECT_EQ(Role(a.get()), k.role);
    EXPECT_EQ(State(a.get()) & kButtonBits, k.ownState);
    EXPECT_EQ(Action(a.get()), k.action);
    // The three expected answers are S_OK for a button that was clicked, E_FAIL for a disabled one
    // and DISP_E_MEMBERNOTFOUND for the group box, which has no default action at all.
    EXPECT_EQ(a->accDoDefaultAction(kSelf), k.acted);
    Drain();
    EXPECT_EQ(clicks, k.clicks);
    EXPECT_EQ(State(a.get()) & kButtonBits, k.stateAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AccessButtons,
    ::testing::Values(
        ButtonCase{.name = "Push", .style = BS_PUSHBUTTON, .text = "&Get checked", .accName = "Get checked",
                   .role = ROLE_SYSTEM_PUSHBUTTON, .action = "Press"},
        ButtonCase{.name = "PushLikeCheckBoxThatNeverChecks", .style = BS_CHECKBOX | BS_PUSHLIKE,
                   .text = "Get checked", .accName = "Get checked", .role = ROLE_SYSTEM_PUSHBUTTON,
                   .action = "Press"},
        ButtonCase{.name = "DefaultPush", .style = BS_DEFPUSHBUTTON, .text = "OK", .accName = "OK",
                   .role = ROLE_SYSTEM_PUSHBUTTON, .ownState = STATE_SYSTEM_DEFAULT, .action = "Press",
                   .stateAfter = STATE_SYSTEM_DEFAULT},
        ButtonCase{.name = "CheckedCheckBox", .style = BS_AUTOCHECKBOX, .text = "Enabled/Disabled", .checked = true,
                   .accName = "Enabled/Disabled", .role = ROLE_SYSTEM_CHECKBUTTON, .ownState = STATE_SYSTEM_CHECKED,
                   .action = "Uncheck"},
        ButtonCase{.name = "UncheckedCheckBox", .style = BS_AUTOCHECKBOX, .text = "Enabled/Disabled",
                   .accName = "Enabled/Disabled", .role = ROLE_SYSTEM_CHECKBUTTON, .action = "Check",
                   .stateAfter = STATE_SYSTEM_CHECKED},
        ButtonCase{.name = "Radio", .style = BS_AUTORADIOBUTTON, .text = "One", .accName = "One",
                   .role = ROLE_SYSTEM_RADIOBUTTON, .action = "Check", .stateAfter = STATE_SYSTEM_CHECKED},
        ButtonCase{.name = "Split", .style = BS_SPLITBUTTON, .text = "Split", .accName = "Split",
                   .role = ROLE_SYSTEM_SPLITBUTTON, .ownState = STATE_SYSTEM_HASPOPUP, .action = "Press",
                   .stateAfter = STATE_SYSTEM_HASPOPUP},
        ButtonCase{.name = "Disabled", .style = BS_PUSHBUTTON, .text = "Push", .enabled = false, .accName = "Push",
                   .role = ROLE_SYSTEM_PUSHBUTTON, .ownState = STATE_SYSTEM_UNAVAILABLE, .action = "Press",
                   .acted = E_FAIL, .clicks = 0, .stateAfter = STATE_SYSTEM_UNAVAILABLE},
        ButtonCase{.name = "DisabledCheckBox", .style = BS_AUTOCHECKBOX, .text = "Box", .checked = true,
                   .enabled = false, .accName = "Box", .role = ROLE_SYSTEM_CHECKBUTTON,
                   .ownState = STATE_SYSTEM_CHECKED | STATE_SYSTEM_UNAVAILABLE, .action = "Uncheck",
                   .acted = E_FAIL, .clicks = 0, .stateAfter = STATE_SYSTEM_CHECKED | STATE_SYSTEM_UNAVAILABLE},
        ButtonCase{.name = "AmpersandsRead", .style = BS_PUSHBUTTON, .text = "Fish && &Chips&",
                   .accName = "Fish & Chips", .role = ROLE_SYSTEM_PUSHBUTTON, .action = "Press"},
        ButtonCase{.name = "GroupHasNoAction", .style = BS_GROUPBOX, .text = "Group", .accName = "Group",
                   .role = ROLE_SYSTEM_GROUPING, .acted = DISP_E_MEMBERNOTFOUND, .clicks = 0}),
    [](const ::testing::TestParamInfo<ButtonCase>& i) { return std::string(i.param.name); });

// =====================================================================
// Bad arguments: the documented error, and nothing happens
// =====================================================================

struct BadCall {
    // A call with one thing wrong in it, handed back as the bare HRESULT. The test body supplies
    // the object and checks that nothing else moved.
    const char* name;
    std::function<HRESULT(IAccessible*)> call;
};

class AccessRefuses : public Access, public ::testing::WithParamInterface<BadCall> {};

// Runs one bad call against a button that would show a stray click three ways: the click counter,
// the state and the name. It starts unchecked with two captions, so a click let through would turn
// "No" into "Yes".
TEST_P(AccessRefuses, BadArgumentsChangeNothing) {
    // Declared before the button because the binding keeps this object's address. Locals go in
    // reverse order, so the button is gone before the counter.
    Clicks clicks;
    auto b = Make([](TZKToolBtn& e) {
        e.CheckMode = 2;
        e.Caption = "No";
        e.CheckedCaption = "Yes";
    });
    BindPoint<&Clicks::Take>(0, b->onClick, &clicks);
    Ref<IAccessible> a = ObjectOf(b->Control->Handle());
    ASSERT_TRUE(a);
    // The whole state is kept, not just the masked bits, so a change of any bit during the refused
    // call counts as a failure.
    const long before = State(a.get());
    EXPECT_EQ(GetParam().call(a.get()), E_INVALIDARG);
    Drain();
    EXPECT_EQ(clicks.n, 0);
    EXPECT_EQ(State(a.get()), before);
    EXPECT_EQ(Name(a.get()), "No");
}

// Each getter with a child it does not have, and with nowhere to write.
template <class Out>
HRESULT Get(IAccessible* a, HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, Out*), long child) {
    // Out is deduced from the getter, a BSTR for texts and a VARIANT for role and state, so one
    // helper serves both kinds. The result starts out zeroed, and the caller gets just the
    // HRESULT.
    Out out{};
    return (a->*get)(Child(child), &out);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AccessRefuses,
    ::testing::Values(
        BadCall{"NameOfAChild", [](IAccessible* a) { return Get(a, &IAccessible::get_accName, 1); }},
        BadCall{"RoleOfAChild", [](IAccessible* a) { return Get(a, &IAccessible::get_accRole, 2); }},
        BadCall{"StateOfANegativeChild", [](IAccessible* a) { return Get(a, &IAccessible::get_accState, -3); }},
        BadCall{"ActionOfAChild", [](IAccessible* a) { return Get(a, &IAccessible::get_accDefaultAction, 1); }},
        BadCall{"DescriptionOfAChild", [](IAccessible* a) { return Get(a, &IAccessible::get_accDescription, 1); }},
        BadCall{"ValueOfAChild", [](IAccessible* a) { return Get(a, &IAccessible::get_accValue, 1); }},
        BadCall{"HelpOfAChild", [](IAccessible* a) { return Get(a, &IAccessible::get_accHelp, 1); }},
        BadCall{"ShortcutOfAChild", [](IAccessible* a) { return Get(a, &IAccessible::get_accKeyboardShortcut, 1); }},
        BadCall{"HelpTopicOfAChild",
                [](IAccessible* a) {
                    // Both output pointers are good, so the child id is the one thing left to
                    // refuse.
                    BSTR file = nullptr;
                    long topic = 0;
                    return a->get_accHelpTopic(&file, Child(1), &topic);
                }},
        BadCall{"SelectAChild", [](IAccessible* a) { return a->accSelect(SELFLAG_TAKEFOCUS, Child(1)); }},
        BadCall{"NavigateFromAChild",
                [](IAccessible* a) {
                    VARIANT end;
                    // An empty VARIANT is also a valid place to write, so the refusal has to come
                    // from the starting child, not from the output.
                    VariantInit(&end);
                    return a->accNavigate(NAVDIR_NEXT, Child(1), &end);
                }},
        BadCall{"ChildOfAnyId",
                [](IAccessible* a) {
                    IDispatch* d = nullptr;
                    // The button has no children to hand out, so asking for number 1 is itself the
                    // bad argument.
                    return a->get_accChild(Child(1), &d);
                }},
        BadCall{"PressAChild", [](IAccessible* a) { return a->accDoDefaultAction(Child(1)); }},
        BadCall{"PressANonNumber",
                [](IAccessible* a) {
                    VARIANT v;
                    // VariantInit leaves the type VT_EMPTY. A child id has to be a number, and an
                    // empty variant must not be taken for the button itself, or this call would
                    // press it.
                    VariantInit(&v);
                    return a->accDoDefaultAction(v);
                }},
        BadCall{"LocationOfAChild",
                [](IAccessible* a) {
                    // These can stay uninitialised because the test looks at the returned code and
                    // not at the values.
                    long x, y, w, h;
                    return a->accLocation(&x, &y, &w, &h, Child(1));
                }},
        BadCall{"NameToNowhere", [](IAccessible* a) { return a->get_accName(kSelf, nullptr); }},
        BadCall{"RoleToNowhere", [](IAccessible* a) { return a->get_accRole(kSelf, nullptr); }},
        BadCall{"StateToNowhere", [](IAccessible* a) { return a->get_accState(kSelf, nullptr); }},
        BadCall{"ActionToNowhere", [](IAccessible* a) { return a->get_accDefaultAction(kSelf, nullptr); }},
        BadCall{"DescriptionToNowhere", [](IAccessible* a) { return a->get_accDescription(kSelf, nullptr); }},
        BadCall{"ChildCountToNowhere", [](IAccessible* a) { return a->get_accChildCount(nullptr); }},
        BadCall{"ParentToNowhere", [](IAccessible* a) { return a->get_accParent(nullptr); }},
        BadCall{"FocusToNowhere", [](IAccessible* a) { return a->get_accFocus(nullptr); }},
        BadCall{"LocationToNowhere",
                [](IAccessible* a) {
                    // Three of the four places are good and the height has none. One missing
                    // pointer is enough for the whole call to be refused.
                    long x, y, w;
                    return a->accLocation(&x, &y, &w, nullptr, kSelf);
                }}),
    [](const ::testing::TestParamInfo<BadCall>& i) { return std::string(i.param.name); });

// A disabled button is asked with good arguments, so the answer is E_FAIL and not E_INVALIDARG.
// The unchecked start with two captions makes a click that slipped through visible in the counter,
// the check and the name.
TEST_F(Access, DefaultActionOfADisabledButtonFailsAndDoesNothing) {
    Clicks clicks;
    auto b = Make([](TZKToolBtn& e) {
        e.CheckMode = 2;
        e.Caption = "No";
        e.CheckedCaption = "Yes";
        e.Enabled = 0;
    });
    BindPoint<&Clicks::Take>(0, b->onClick, &clicks);
    Ref<IAccessible> a = ObjectOf(b->Control->Handle());
    ASSERT_TRUE(a);
    EXPECT_EQ(a->accDoDefaultAction(kSelf), E_FAIL);
    Drain();
    EXPECT_EQ(clicks.n, 0);
    // Read from the element itself, so the check is known to be untouched even if the accessible
    // object answered wrongly.
    EXPECT_EQ(CheckedOf(*b), 0);
    EXPECT_EQ(Name(a.get()), "No");
}

// =====================================================================
// The default action is a click
// =====================================================================

struct ActionCase {
    // What a button reads before and after one default action. Check mode 2 goes from "No" and
    // "Check" to "Yes" and "Uncheck", and mode 1 goes the other way. Without a check mode the two
    // sides are the same.
    const char* name;
    uint8_t checkMode = 0, dropDown = 0, captionLayout = TZKToolBtn::CaptionBeside;
    const char* before = "";  // name and action before and after
    const char* after = "";
    const char* actionBefore = "";
    const char* actionAfter = "";
    bool checkedAfter = false;
};

class AccessActs : public Access, public ::testing::WithParamInterface<ActionCase> {};

// Presses through the accessible object and compares the outcome with that of one mouse click on
// the body: one onClick, no onDropDown, and a changed check where the button has one.
TEST_P(AccessActs, DefaultActionClicksOnceLikeTheMouse) {
    const ActionCase& k = GetParam();
    int clicks = 0, dropDowns = 0;
    // The handlers write through pointers to the two locals above, so the counts can be read in
    // the test body. The object precedes the button, so it outlives the bindings made to it.
    struct Count {
        int* clicks;
        int* dropDowns;
        void Click(TData&, uint16_t) { ++*clicks; }
        void DropDown(TData&, uint16_t) { ++*dropDowns; }
    } count{&clicks, &dropDowns};
    auto b = Make([&](TZKToolBtn& e) {
        e.CheckMode = k.checkMode;
        e.DropDown = k.dropDown;
        e.CaptionLayout = k.captionLayout;
        e.Caption = "No";
        e.CheckedCaption = "Yes";
    });
    BindPoint<&Count::Click>(0, b->onClick, &count);
    BindPoint<&Count::DropDown>(0, b->onDropDown, &count);
    Ref<IAccessible> a = ObjectOf(b->Control->Handle());
    ASSERT_TRUE(a);
    EXPECT_EQ(Name(a.get()), k.before);
    EXPECT_EQ(Action(a.get()), k.actionBefore);
    EXPECT_EQ(a->accDoDefaultAction(kSelf), S_OK);
    Drain();
    EXPECT_EQ(clicks, 1);
    // For a drop-down button the default action stands for its body and not for its arrow. The
    // event is bound for the other buttons too, so the expected zero holds for the whole set of
    // cases.
    EXPECT_EQ(dropDowns, 0);
    // Asked of the element, while the name, action and state below are asked of the object.
    // Together they show that the two agree after the click.
    EXPECT_EQ(CheckedOf(*b), k.checkedAfter ? 1 : 0);
    EXPECT_EQ(Name(a.get()), k.after);
    EXPECT_EQ(Action(a.get()), k.actionAfter);
    EXPECT_EQ(State(a.get()) & STATE_SYSTEM_CHECKED, k.checkedAfter ? STATE_SYSTEM_CHECKED : 0);
    EXPECT_EQ(State(a.get()) & STATE_SYSTEM_PRESSED, 0) << "the press ended";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AccessActs,
    ::testing::Values(
        ActionCase{.name = "Plain", .before = "No", .after = "No", .actionBefore = "Press", .actionAfter = "Press"},
        ActionCase{.name = "Unchecked", .checkMode = 2, .before = "No", .after = "Yes", .actionBefore = "Check",
                   .actionAfter = "Uncheck", .checkedAfter = true},
        ActionCase{.name = "Checked", .checkMode = 1, .before = "Yes", .after = "No", .actionBefore = "Uncheck",
                   .actionAfter = "Check"},
        ActionCase{.name = "DropDownBody", .dropDown = 1, .before = "No", .after = "No", .actionBefore = "Press",
                   .actionAfter = "Press"},
        ActionCase{.name = "DropDownCaptionBelow", .dropDown = 1, .captionLayout = TZKToolBtn::CaptionBelow,
                   .before = "No", .after = "No", .actionBefore = "Press", .actionAfter = "Press"},
        ActionCase{.name = "DropDownUnchecked", .checkMode = 2, .dropDown = 1, .before = "No", .after = "Yes",
                   .actionBefore = "Check", .actionAfter = "Uncheck", .checkedAfter = true}),
    [](const ::testing::TestParamInfo<ActionCase>& i) { return std::string(i.param.name); });

// While the mouse holds the button down it reads pressed, and no longer
// once it is let go.
TEST_F(Access, AButtonHeldDownReadsPressed) {
    auto b = Make();
    Ref<IAccessible> a = ObjectOf(b->Control->Handle());
    ASSERT_TRUE(a);
    // The click is spelt out here and not left to ClickBody, because the state has to be read
    // between the press and the release.
    const TRect r = b->ToolBar->ItemRect(0);
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    SendMessageA(b->ToolBar->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    // SendMessage returns after the press has been handled, so the state can be read at once. The
    // button is still held at this point.
    EXPECT_TRUE(State(a.get()) & STATE_SYSTEM_PRESSED);
    SendMessageA(b->ToolBar->Handle(), WM_LBUTTONUP, 0, at);
    Drain();
    EXPECT_FALSE(State(a.get()) & STATE_SYSTEM_PRESSED);
}

// =====================================================================
// A client keeps the object; the control goes
// =====================================================================

// Every method, as a client may call it on an object it kept.
struct AnyCall {
    // The name goes into the trace, so that a failure in the loop over all the calls tells which
    // method it was.
    const char* name;
    std::function<HRESULT(IAccessible*)> call;
};

// One entry for each method that IAccessible itself declares; those it inherits from IUnknown and
// IDispatch are not in it. The arguments are good ones for the button itself, so a refusal comes
// from the lost control and not from a bad argument. The list is built on first use and shared by
// the cases.
const std::vector<AnyCall>& EveryMethod() {
    static const std::vector<AnyCall> calls = {
        {"get_accName", [](IAccessible* a) { return Get(a, &IAccessible::get_accName, CHILDID_SELF); }},
        {"get_accValue", [](IAccessible* a) { return Get(a, &IAccessible::get_accValue, CHILDID_SELF); }},
        {"get_accDescription", [](IAccessible* a) { return Get(a, &IAccessible::get_accDescription, CHILDID_SELF); }},
        {"get_accRole", [](IAccessible* a) { return Get(a, &IAccessible::get_accRole, CHILDID_SELF); }},
        {"get_accState", [](IAccessible* a) { return Get(a, &IAccessible::get_accState, CHILDID_SELF); }},
        {"get_accHelp", [](IAccessible* a) { return Get(a, &IAccessible::get_accHelp, CHILDID_SELF); }},
        {"get_accKeyboardShortcut",
         [](IAccessible* a) { return Get(a, &IAccessible::get_accKeyboardShortcut, CHILDID_SELF); }},
        {"get_accDefaultAction",
         [](IAccessible* a) { return Get(a, &IAccessible::get_accDefaultAction, CHILDID_SELF); }},
        {"get_accHelpTopic",
         [](IAccessible* a) {
             BSTR file = nullptr;
             long topic = 0;
             return a->get_accHelpTopic(&file, kSelf, &topic);
         }},
        {"get_accParent",
         [](IAccessible* a) {
             IDispatch* d = nullptr;
             return a->get_accParent(&d);
         }},
        {"get_accChildCount",
         [](IAccessible* a) {
             long n = 0;
             return a->get_accChildCount(&n);
         }},
        {"get_accChild",
         [](IAccessible* a) {
             IDispatch* d = nullptr;
             return a->get_accChild(kSelf, &d);
         }},
        {"get_accFocus",
         [](IAccessible* a) {
             VARIANT v;
             return a->get_accFocus(&v);
         }},
        {"get_accSelection",
         [](IAccessible* a) {
             VARIANT v;
             return a->get_accSelection(&v);
         }},
        {"accSelect", [](IAccessible* a) { return a->accSelect(SELFLAG_TAKEFOCUS, kSelf); }},
        {"accLocation",
         [](IAccessible* a) {
             long x, y, w, h;
             return a->accLocation(&x, &y, &w, &h, kSelf);
         }},
        {"accNavigate",
         [](IAccessible* a) {
             VARIANT v;
             return a->accNavigate(NAVDIR_NEXT, kSelf, &v);
         }},
        {"accHitTest",
         [](IAccessible* a) {
             VARIANT v;
             // It does not matter what lies at this point: the object has to notice that its
             // control is gone before it looks at any position.
             return a->accHitTest(60, 60, &v);
         }},
        {"accDoDefaultAction", [](IAccessible* a) { return a->accDoDefaultAction(kSelf); }},
        {"put_accName", [](IAccessible* a) { return a->put_accName(kSelf, nullptr); }},
        {"put_accValue", [](IAccessible* a) { return a->put_accValue(kSelf, nullptr); }},
    };
    return calls;
}

struct GoneCase {
    const char* name;
    // Takes the control away: the element, or only its window.
    std::function<void(std::unique_ptr<TZKToolBtn>&)> remove;
};

class AccessGone : public Access, public ::testing::WithParamInterface<GoneCase> {};

// Keeps the object across the loss of its control and calls it method by method. The live count is
// followed all the way: one more than at the start while the client holds its reference, and back
// to the start once that is released.
TEST_P(AccessGone, KeptObjectAnswersDisconnected) {
    const int live = LiveAccessibleObjects();
    auto b = Make([](TZKToolBtn& e) {
        e.DropDown = 1;
        e.Hint = "Test hint";
    });
    Ref<IAccessible> a = ObjectOf(b->Control->Handle());
    ASSERT_TRUE(a);
    // A good answer first, which proves the object was connected. Without it, an object that
    // failed from the beginning would pass the loop below.
    ASSERT_EQ(Name(a.get()), "Push");
    EXPECT_EQ(LiveAccessibleObjects(), live + 1);
    GetParam().remove(b);
    Drain();
    // What the control was is not in memory any more: reused, it reads as garbage.
    std::vector<std::unique_ptr<char[]>> reuse;
    // 64 blocks of 4096 bytes, 256 KB in all, filled with one byte so that freed memory is likely
    // to be taken again and overwritten. A stale pointer into the control then has little chance
    // of finding its old contents and answering as if nothing had happened.
    for (int i = 0; i < 64; ++i) {
        reuse.emplace_back(new char[4096]);
        memset(reuse.back().get(), 0xA5, 4096);
    }
    for (const AnyCall& c : EveryMethod()) {
        SCOPED_TRACE(c.name);
        const HRESULT hr = c.call(a.get());
        // Either code tells the client that the object can no longer answer. S_OK, S_FALSE or
        // E_INVALIDARG would mean it still acted as though the control were there.
        EXPECT_TRUE(hr == RPC_E_DISCONNECTED || hr == E_FAIL) << std::hex << hr;
    }
    EXPECT_EQ(LiveAccessibleObjects(), live + 1) << "the client's reference keeps it";
    // The client's reference goes first, then the element. Where the case has already destroyed
    // the element, the second reset finds an empty pointer and does nothing.
    a.Reset();
    b.reset();
    EXPECT_EQ(LiveAccessibleObjects(), live);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AccessGone,
    ::testing::Values(GoneCase{"ElementDestroyed", [](std::unique_ptr<TZKToolBtn>& b) { b.reset(); }},
                      GoneCase{"WindowDestroyed",
                               [](std::unique_ptr<TZKToolBtn>& b) { DestroyWindow(b->Control->Handle()); }}),
    [](const ::testing::TestParamInfo<GoneCase>& i) { return std::string(i.param.name); });

// A client that sent the request and gave up before it took the answer:
// the reference waiting for it goes with the control, not with the program.
TEST_F(Access, AnAnswerNobodyTookGoesWithTheControl) {
    // Taken before the control exists, so the comparisons below do not depend on objects left by
    // other tests.
    const int live = LiveAccessibleObjects();
    LRESULT answer = 0;
    {
        TControl::CreateArgs args;
        args.className = "BUTTON";
        args.style = WS_CHILD | WS_TABSTOP;
        TControl c(form.get(), args);
        // The handler leaves the info as it came, because this test follows who holds the object
        // and not what it says.
        c.onAccessInfo = TMethod<void(TControl*, TAccessInfo&)>::Raw([](void*, TControl*, TAccessInfo&) {}, nullptr);
        // Sent by hand, as oleacc would send it, but the answer is not turned into an interface.
        // That second step is what normally takes up the waiting reference, so leaving it out
        // plays the client that gave up.
        answer = SendMessageA(c.Handle(), WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT));
        ASSERT_GT(answer, 0);
        // No client holds a reference here, yet the object is alive: the answer in waiting is what
        // keeps it.
        EXPECT_EQ(LiveAccessibleObjects(), live + 1);
    }
    EXPECT_EQ(LiveAccessibleObjects(), live);
    // Taken late, it reaches nothing.
    IAccessible* late = nullptr;
    const HRESULT hr = ObjectFromLresult(answer, IID_IAccessible, 0, reinterpret_cast<void**>(&late));
    // Both outcomes are accepted. The late call may fail outright, or it may yield an interface,
    // which must then answer that it is disconnected.
    if (SUCCEEDED(hr) && late) {
        EXPECT_EQ(Get(late, &IAccessible::get_accName, CHILDID_SELF), RPC_E_DISCONNECTED);
        // Released inside the branch, so the last count below is not held up by the interface just
        // taken.
        late->Release();
    }
    EXPECT_EQ(LiveAccessibleObjects(), live);
}

// =====================================================================
// Many lives: objects, handles and memory come back
// =====================================================================

// Wine counts neither (GetProcessHandleCount answers 0): every slot is probed.
int KernelHandles() {
    // Handle values are multiples of 4, so the loop tries 4, 8, 12 and so on below 0x4000, which
    // is 4095 slots. GetHandleInformation succeeds just for an open handle, and each success adds
    // one. The absolute number matters little; the tests compare two counts.
    int n = 0;
    DWORD flags;
    for (uintptr_t v = 4; v < 0x4000; v += 4) n += GetHandleInformation(reinterpret_cast<HANDLE>(v), &flags) != 0;
    return n;
}

// A client's request leaves the object's reference with an atom's name.
// Atoms are numbered from MAXINTATOM up, freed ones given out again: a
// leak of a thousand shows in the first few thousand.
int GlobalAtoms() {
    int n = 0;
    char name[256];
    // Looks at 0x1000 atoms, 4096 of them, from MAXINTATOM up. The call returns the length of the
    // name, or 0 where no such atom exists, so comparing with 0 counts the atoms in use.
    for (unsigned a = MAXINTATOM; a < MAXINTATOM + 0x1000; ++a) n += GlobalGetAtomNameA(static_cast<ATOM>(a), name, sizeof name) != 0;
    return n;
}

// The LPARAM carries the address of the caller's counter. TRUE asks for the next window; FALSE
// would end the enumeration after the first.
BOOL CALLBACK CountWindow(HWND, LPARAM count) {
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}

int Windows(HWND parent) {
    int n = 0;
    // EnumChildWindows also goes down into children of children, so a window left deeper inside a
    // control is counted as well.
    EnumChildWindows(parent, &CountWindow, reinterpret_cast<LPARAM>(&n));
    return n;
}

// What a life might leave: our objects, GDI objects, the windows under the
// parent (every window a life makes is there), kernel handles.
struct Totals {
    int live, gdi, windows, kernel, atoms;
};
Totals Now(TControl* parent) {
    // The values are listed in the order of the fields of Totals, all of them plain numbers, so a
    // swap would compile and compare the wrong things.
    return {LiveAccessibleObjects(), GdiObjects(), Windows(parent->Handle()), KernelHandles(), GlobalAtoms()};
}

// A life: made, asked for its object (named as it should be), gone.
template <class Life>
void Lives(int n, const char* what, TControl* parent, Life life) {
    // Three lives run before the first count, so that what is loaded once and kept is already in
    // it and does not look like a leak.
    for (int i = 0; i < 3; ++i) life();  // what the first lives load and keep
    Drain();
    const Totals before = Now(parent);
    const DWORD start = GetTickCount();
    for (int i = 0; i < n; ++i) {
        life();
        // Draining at 0, 50, 100 and so on keeps leftover messages from piling up, 20 times in a
        // run of 1000, without paying for it in each life.
        if (i % 50 == 0) Drain();
        // A failed ASSERT leaves the life's own function and no more. Without this check the loop
        // would go on and report the same failure up to a thousand times.
        if (::testing::Test::HasFatalFailure()) return;
    }
    Drain();
    // Unsigned subtraction gives the right span even if the tick count wraps round during the run.
    // The time is printed and not checked.
    const DWORD ms = GetTickCount() - start;
    printf("%d lives of %s: %lu ms, %.2f ms each\n", n, what, static_cast<unsigned long>(ms), double(ms) / n);
    const Totals after = Now(parent);
    // A probe that found no handles at all would make the comparison further down pass with
    // nothing measured, so the count has to be above zero to mean something.
    EXPECT_GT(before.kernel, 0);
    EXPECT_EQ(after.live, before.live);
    EXPECT_EQ(after.gdi, before.gdi);
    EXPECT_EQ(after.windows, before.windows);
    // A little slack does not hide a leak: one handle lost in each of 1000 lives would put the
    // count 1000 higher.
    EXPECT_LE(after.kernel, before.kernel + 2);  // Wine's own may come and go
    EXPECT_EQ(after.atoms, before.atoms);
}

TEST_F(Access, ThousandLivesOfADescribedControlLeaveNothingBehind) {
    const auto describe = [](void*, TControl*, TAccessInfo& info) {
        // Asks for the name given here instead of one taken from elsewhere. Reading "Life" back
        // then proves that this handler was the one that answered.
        info.ownName = true;
        info.name = "Life";
        info.role = ROLE_SYSTEM_PUSHBUTTON;
    };
    Lives(1000, "a described push button", form.get(), [&] {
        TControl::CreateArgs args;
        args.className = "BUTTON";
        args.style = WS_CHILD | WS_TABSTOP;  // hidden: a shown one costs a paint
        args.bounds = {10, 10, 90, 40};
        TControl c(form.get(), args);
        c.onAccessInfo = TMethod<void(TControl*, TAccessInfo&)>::Raw(describe, nullptr);
        // Declared after the control, so the client's reference is released first and the control
        // goes second, in each life.
        Ref<IAccessible> a = ObjectOf(c.Handle());
        ASSERT_TRUE(a);
        ASSERT_EQ(Name(a.get()), "Life");
    });
}

// A tool button's life costs 20 to 40 ms here: a thousand take up to 40 s,
// within a third of the suite's limit. TOOLBTN_ACCESS_LIVES asks for another count.
int ToolButtonLives() {
    const char* v = std::getenv("TOOLBTN_ACCESS_LIVES");
    // atoi answers 0 for a text that is not a number, and so it falls in with an unset variable.
    // "250" gives 250 lives, while "abc", "0" and "-5" all give the usual 1000. That keeps the
    // count above zero, as Lives needs.
    const int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : 1000;
}

TEST_F(Access, LivesOfAToolButtonLeaveNothingBehind) {
    Lives(ToolButtonLives(), "a tool button", form.get(), [&] {
        // A new button for each life, with a check and two captions, so the name "No" shows that
        // the object describes this button in its unchecked state.
        auto b = Make([](TZKToolBtn& e) { NoYes(e, 2); });
        Ref<IAccessible> a = ObjectOf(b->Control->Handle());
        ASSERT_TRUE(a);
        ASSERT_EQ(Name(a.get()), "No");
    });
}

// =====================================================================
// Win events: one for each change, none for a setter that changes nothing
// =====================================================================

struct EventCase {
    // A change to make on a button and the number of name and state events it must raise. The
    // counts default to zero, so a case that lists none is one where silence is expected.
    const char* name;
    uint8_t checkMode = 0, enabled = 1;
    bool readFirst = true;  // the client reads the object before the change
    std::function<void(TZKToolBtn&)> change;
    int nameChanges = 0, stateChanges = 0;
};

void Enable(TZKToolBtn& b, bool on) {
    TData d;
    // Goes through the element's own setter with a TData. Setting the value the button already has
    // takes the same path, which the cases that expect no event rely on.
    SetInt(d, on ? 1 : 0);
    b.SetEnabled(d, 0);
}

// Asks for the object anew and does its default action, so the change comes in through the same
// door a client uses. It returns nothing, as the ASSERT macros require.
void Press(TZKToolBtn& b) {
    Ref<IAccessible> a = ObjectOf(b.Control->Handle());
    ASSERT_TRUE(a);
    ASSERT_EQ(a->accDoDefaultAction(kSelf), S_OK);
}

class AccessEvents : public Access, public ::testing::WithParamInterface<EventCase> {};

// Makes one change between two settled points and counts the events for the button's window. In
// check mode 2 the default action turns "No" into "Yes" and sets the check, so exactly one name
// event and one state event are due. Disabling gives one state event and no name event.
TEST_P(AccessEvents, EachChangeIsHeardOnceAndNoChangeNotAtAll) {
    const EventCase& k = GetParam();
    auto b = Make([&](TZKToolBtn& e) {
        NoYes(e, k.checkMode);
        e.Enabled = k.enabled;
    });
    EventListener listener(GetCurrentProcessId(), form->Handle());
    ASSERT_TRUE(listener.Hooked());
    // The object has to be asked for before the change, since a control that no client has asked
    // about raises nothing. The reference is kept to the end of the test.
    Ref<IAccessible> a = ObjectOf(b->Control->Handle());
    ASSERT_TRUE(a);
    if (k.readFirst) {
        Name(a.get());
        State(a.get());
    }
    ASSERT_TRUE(listener.Settle());
    // Events from building the button and asking for its object may still be on their way. They
    // are waited for first and then thrown away, because clearing without waiting could count a
    // late one against the change.
    listener.Clear();
    k.change(*b);
    Drain();
    // Waits again before counting. Otherwise a missing event and one not yet delivered would look
    // alike, and a second, unwanted one could slip by.
    ASSERT_TRUE(listener.Settle());
    const HWND h = b->Control->Handle();
    EXPECT_EQ(listener.Of(h, EVENT_OBJECT_NAMECHANGE), k.nameChanges);
    EXPECT_EQ(listener.Of(h, EVENT_OBJECT_STATECHANGE), k.stateChanges);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AccessEvents,
    ::testing::Values(
        EventCase{.name = "CheckByTheDefaultAction", .checkMode = 2, .change = Press, .nameChanges = 1,
                  .stateChanges = 1},
        EventCase{.name = "UncheckByAClick", .checkMode = 1, .change = [](TZKToolBtn& b) { ClickBody(b); },
                  .nameChanges = 1, .stateChanges = 1},
        EventCase{.name = "CheckByAClickUnread", .checkMode = 2, .readFirst = false,
                  .change = [](TZKToolBtn& b) { ClickBody(b); }, .nameChanges = 1, .stateChanges = 1},
        EventCase{.name = "CheckBySpace", .checkMode = 2,
                  .change =
                      [](TZKToolBtn& b) {
                          // The keys are sent to the control's window directly; the focus is set
                          // first so the button is in the state it has when a person presses
                          // space.
                          b.Control->Focus();
                          SendMessageA(b.Control->Handle(), WM_KEYDOWN, VK_SPACE, 1);
                          // The low part is a repeat count of 1. The two top bits say that the key
                          // was down before and is now being released, as in a real key-up
                          // message.
                          SendMessageA(b.Control->Handle(), WM_KEYUP, VK_SPACE, 1 | (3u << 30));
                      },
                  .nameChanges = 1, .stateChanges = 1},
        EventCase{.name = "PlainClickChangesNothing", .change = [](TZKToolBtn& b) { ClickBody(b); }},
        EventCase{.name = "Disable", .change = [](TZKToolBtn& b) { Enable(b, false); }, .stateChanges = 1},
        EventCase{.name = "DisableUnread", .readFirst = false, .change = [](TZKToolBtn& b) { Enable(b, false); },
                  .stateChanges = 1},
        EventCase{.name = "Enable", .enabled = 0, .change = [](TZKToolBtn& b) { Enable(b, true); },
                  .stateChanges = 1},
        EventCase{.name = "EnableTheEnabled", .change = [](TZKToolBtn& b) { Enable(b, true); }},
        EventCase{.name = "DisableTheDisabled", .enabled = 0, .change = [](TZKToolBtn& b) { Enable(b, false); }},
        EventCase{.name = "SameImage",
                  .change =
                      [](TZKToolBtn& b) {
                          TData d;
                          // The case lists no counts, so setting this image has to pass without a
                          // name event or a state event.
                          SetInt(d, 0);
                          b.SetImage(d, 0);
                      }},
        EventCase{.name = "SameIconList",
                  .change = [](TZKToolBtn& b) { b.SetIconList(&b.Images); }}),
    [](const ::testing::TestParamInfo<EventCase>& i) { return std::string(i.param.name); });

// Before any client asked there is nobody to tell.
TEST_F(Access, NothingIsRaisedBeforeAClientAsks) {
    auto b = Make([](TZKToolBtn& e) { NoYes(e, 2); });
    EventListener listener(GetCurrentProcessId(), form->Handle());
    // A click on the check button and a disabling are both changes that raise events once a client
    // has asked. Here none has, so both must stay silent. Calling ObjectOf anywhere in this test
    // would defeat it.
    ClickBody(*b);
    Enable(*b, false);
    ASSERT_TRUE(listener.Settle());
    EXPECT_EQ(listener.Of(b->Control->Handle(), EVENT_OBJECT_NAMECHANGE), 0);
    EXPECT_EQ(listener.Of(b->Control->Handle(), EVENT_OBJECT_STATECHANGE), 0);
    // The silence must come from there being no object at all: neither the click nor the setter
    // may create one on the way.
    EXPECT_FALSE(b->Control->AccessObjectMade());
}

// The check box's new check is heard once; a push button's click changes
// nothing a reader is told, its going out of use does.
TEST_F(Access, CheckBoxTellsOfItsNewCheckAndAPushButtonOfNothing) {
    TButton box(form.get(), "Enabled/Disabled", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX);
    // BS_CHECKBOX leaves its check to the program, unlike BS_AUTOCHECKBOX, so this one does not
    // change its check when it is clicked.
    TButton push(form.get(), "Get checked", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_CHECKBOX | BS_PUSHLIKE);
    box.SetBounds(20, 20, 120, 24);
    push.SetBounds(20, 60, 120, 24);
    EventListener listener(GetCurrentProcessId(), form->Handle());
    Ref<IAccessible> b = ObjectOf(box.Handle()), p = ObjectOf(push.Handle());
    ASSERT_TRUE(b && p);
    ASSERT_TRUE(listener.Settle());
    listener.Clear();
    // The box is checked by the first click and unchecked by the second, which makes two state
    // events. The push button gets the same two clicks and must raise none.
    for (int i = 0; i < 2; ++i) {
        // BM_CLICK plays a press and a release, so the button is pushed for a moment. That passing
        // push must not be told as a state change, or the counts below would be higher.
        SendMessageA(box.Handle(), BM_CLICK, 0, 0);
        SendMessageA(push.Handle(), BM_CLICK, 0, 0);
    }
    // Setting the check it already has would make a third state event if the setter did not
    // compare first.
    box.SetChecked(box.Checked());  // the same again
    ASSERT_TRUE(listener.Settle());
    EXPECT_EQ(listener.Of(box.Handle(), EVENT_OBJECT_STATECHANGE), 2);
    EXPECT_EQ(listener.Of(push.Handle(), EVENT_OBJECT_STATECHANGE), 0);
    // The first call disables the button and the second finds it disabled already, so the expected
    // count is one and not two.
    for (int i = 0; i < 2; ++i) push.SetEnabled(false);
    ASSERT_TRUE(listener.Settle());
    EXPECT_EQ(listener.Of(push.Handle(), EVENT_OBJECT_STATECHANGE), 1);
    EXPECT_TRUE(State(p.get()) & STATE_SYSTEM_UNAVAILABLE);
    EXPECT_EQ(listener.Of(box.Handle(), EVENT_OBJECT_NAMECHANGE), 0);
}

struct TextEventCase {
    // A text before, a text after, and the name events due: one from "0" to "1", none from "0" to
    // "0". Going from no text to "Group" is a change like any other and counts once.
    const char* name;
    const char* from;
    const char* to;
    int nameChanges;
};

class AccessTextEvents : public Access, public ::testing::WithParamInterface<TextEventCase> {};

// Runs the same change on a panel, a plain label and a label that sizes itself, and requires the
// same count from all three.
TEST_P(AccessTextEvents, LabelAndPanelTellOfANewTextOnly) {
    const TextEventCase& k = GetParam();
    TPanel::CreateArgs pa;
    pa.bounds = {200, 100, 360, 200};
    pa.visible = true;
    TPanel panel(form.get(), pa);
    TStatic label(form.get(), k.from), sized(form.get(), k.from);
    // With the automatic size on, a single SetText does more than store the text. The count
    // checked for this label makes sure that the extra work does not tell the change twice or lose
    // it.
    sized.SetAutoSize(true);  // a label that fits its text sets it on the way
    // The panel gets its starting text before the listener is made, while the labels were given
    // theirs when they were built. Setting the new text later is then the one change counted.
    panel.SetText(k.from);
    EventListener listener(GetCurrentProcessId(), form->Handle());
    Ref<IAccessible> p = ObjectOf(panel.Handle()), l = ObjectOf(label.Handle()), s = ObjectOf(sized.Handle());
    ASSERT_TRUE(p && l && s);
    ASSERT_TRUE(listener.Settle());
    listener.Clear();
    panel.SetText(k.to);
    label.SetText(k.to);
    sized.SetText(k.to);
    ASSERT_TRUE(listener.Settle());
    EXPECT_EQ(listener.Of(panel.Handle(), EVENT_OBJECT_NAMECHANGE), k.nameChanges);
    EXPECT_EQ(listener.Of(label.Handle(), EVENT_OBJECT_NAMECHANGE), k.nameChanges);
    EXPECT_EQ(listener.Of(sized.Handle(), EVENT_OBJECT_NAMECHANGE), k.nameChanges);
    // The names are read as well as the events counted, since an event that came before the new
    // text could be read would mislead a client.
    EXPECT_EQ(Name(p.get()), k.to);
    EXPECT_EQ(Name(l.get()), k.to);
    EXPECT_EQ(Name(s.get()), k.to);
    // The label itself must hold the new text too, so staying silent for an equal text cannot be
    // confused with dropping the text.
    EXPECT_EQ(label.Text(), k.to);
}

INSTANTIATE_TEST_SUITE_P(Cases, AccessTextEvents,
                         ::testing::Values(TextEventCase{"NewText", "0", "1", 1},
                                           TextEventCase{"SameText", "0", "0", 0},
                                           TextEventCase{"FromNone", "", "Group", 1}),
                         [](const ::testing::TestParamInfo<TextEventCase>& i) { return std::string(i.param.name); });

// =====================================================================
// A control class that describes itself in its own code: a value and a range
// =====================================================================

// As a new control class would: a slider named by its own code, its value
// its position, raising the value change when the platform moves it.
class DescribedSlider : public TControl {
public:
    // Args is static because it runs before the base class is built, when there is no object yet
    // to call a method on.
    explicit DescribedSlider(TControl* parent) : TControl(parent, Args()) {
        // Needs the window, so it comes after the base constructor. The low word is the minimum,
        // 0, and the high word is the maximum, 10; FALSE leaves out the redraw. The limits in
        // DescribeAccess repeat these numbers and must change together with them.
        SendMessageA(Handle(), TBM_SETRANGE, FALSE, MAKELPARAM(0, 10));
    }
    bool Describes() const override { return true; }
    // Fills in the answer from the control's present state. As a ranged control it gives a
    // position and limits but no text of its own for the value, and a client is then expected to
    // read the position as text, such as "3".
    void DescribeAccess(TAccessInfo& info) override {
        info.ownName = true;
        info.name = "Volume";
        info.role = ROLE_SYSTEM_SLIDER;
        info.ranged = true;
        info.minimum = 0;
        info.maximum = 10;
        // Asked of the trackbar at the time of the call, so the class keeps no copy of the
        // position that could fall behind.
        info.position = static_cast<long>(SendMessageA(Handle(), TBM_GETPOS, 0, 0));
    }

protected:
    bool HandleReflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override {
        // A horizontal trackbar reports its moves to its parent as WM_HSCROLL, and the message
        // comes back to the control here. TB_ENDTRACK marks the end of a movement that was already
        // told, so raising for it as well would count one step twice.
        if (msg == WM_HSCROLL && LOWORD(wp) != TB_ENDTRACK) NotifyValueChange();
        // Handed on in any case: the notification is an addition and does not use up the message.
        return TControl::HandleReflected(msg, wp, lp, result);
    }

private:
    static CreateArgs Args() {
        CreateArgs a;
        a.className = TRACKBAR_CLASSA;
        // TBS_HORZ goes with the WM_HSCROLL test in HandleReflected, since a vertical trackbar
        // would send WM_VSCROLL. The class is also put in the tab order, so the arrow keys can
        // move it.
        a.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | TBS_HORZ;
        a.bounds = {10, 10, 160, 40};
        return a;
    }
};

// An edit whose value is its text.
class DescribedEdit : public TControl {
public:
    explicit DescribedEdit(TControl* parent) : TControl(parent, Args()) {}
    bool Describes() const override { return true; }
    // Sets the role and a value but no name of its own. Text is read anew for each description, so
    // the value follows the edit even when the text was set from outside.
    void DescribeAccess(TAccessInfo& info) override {
        info.role = ROLE_SYSTEM_TEXT;
        info.ownValue = true;
        info.value = Text();
    }

private:
    static CreateArgs Args() {
        CreateArgs a;
        a.className = "EDIT";
        a.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
        a.bounds = {10, 50, 160, 70};
        return a;
    }
};

// Checks that two classes which describe themselves need nothing from the tool button or the
// standard buttons: the names, roles and values come from their own overrides, and the slider's
// events from its own handling of the scroll message.
TEST_F(Access, AControlClassTellsItsValueAndItsChangesFromItsOwnCode) {
    DescribedSlider slider(form.get());
    DescribedEdit edit(form.get());
    EventListener listener(GetCurrentProcessId(), form->Handle());
    ASSERT_TRUE(listener.Hooked());
    Ref<IAccessible> s = ObjectOf(slider.Handle()), e = ObjectOf(edit.Handle());
    ASSERT_TRUE(s && e);
    EXPECT_EQ(Name(s.get()), "Volume");
    EXPECT_EQ(Role(s.get()), ROLE_SYSTEM_SLIDER);
    EXPECT_EQ(Value(s.get()), "0");
    EXPECT_EQ(Role(e.get()), ROLE_SYSTEM_TEXT);
    // The edit starts without text. Although it says that it gives its own value, an empty one has
    // to come out as S_FALSE and not as an empty string with S_OK.
    EXPECT_EQ(Read(e.get(), &IAccessible::get_accValue).hr, S_FALSE) << "an empty edit has no value";
    ASSERT_TRUE(listener.Settle());
    listener.Clear();
    // Each right arrow moves the slider one step, so the position goes 0, 1, 2, 3 and three value
    // events are due. No key-up is sent.
    for (int i = 0; i < 3; ++i) SendMessageA(slider.Handle(), WM_KEYDOWN, VK_RIGHT, 0);
    // The text is set past the class, straight on the window. The test then reads the value
    // through the object and makes no claim about events for the edit.
    SetWindowTextA(edit.Handle(), "abc");
    Drain();
    ASSERT_TRUE(listener.Settle());
    EXPECT_EQ(Value(s.get()), "3");
    EXPECT_EQ(Value(e.get()), "abc");
    // Exactly three, one for each step. A fourth would mean a message without movement was told,
    // and fewer would mean a step was lost.
    EXPECT_EQ(listener.Of(slider.Handle(), EVENT_OBJECT_VALUECHANGE), 3);
}

}  // namespace

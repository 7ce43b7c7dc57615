// The window element base and the control library under it, through real
// windows: a shown form, child controls, sent messages and synthesised input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "runtime/Share.h"
#include "runtime/Win.h"
#include "tests/Xdotool.h"
#include "tests/win/Input.h"
#include "tests/win/Support.h"
#include "ui/Form.h"
#include "ui/Splitter.h"

namespace {

// ---- helpers ----

TRect R(int x, int y, int w, int h) { return {x, y, x + w, y + h}; }

// ClientToScreen rewrites the point in place, so the caller's client coordinates come back as
// screen coordinates. The wheel messages, the real pointer moves and the splitter drags below all
// need that form.
POINT ScreenPoint(const TControl& c, int x, int y) {
    POINT p{x, y};
    ClientToScreen(c.Handle(), &p);
    return p;
}

// The element under test: our own control class in the given parent.
struct TestElement : TZKWin {
    // The control exists as soon as the element does, but the element's fields have not reached it
    // yet. Tests use that gap to write fields, link points or size the control by hand before they
    // call Init. The element owns the control through its unique_ptr.
    explicit TestElement(TControl* parent, TControl::CreateArgs args = {}) : TZKWin(parent) {
        Control = std::make_unique<TControl>(parent, args);
    }
};

// An element that is a top-level form, for the limits the platform applies
// to windows with a sizing frame.
struct FormElement : TZKWin {
    // There is no parent control, so the element gets a null parent and its Control holds a TForm.
    // The sizing tests then drive that form through the same Control member as a child element.
    FormElement() : TZKWin(nullptr) { Control = std::make_unique<TForm>(nullptr, "limits"); }
};

// Where each output of an element is linked to, by point index.
enum Point : uint16_t {
    // Numbering starts at 1 and runs on without gaps. The probes and size filters that do not care
    // which point fired bind with index 0, so they cannot be mistaken for one of these.
    kDown = 1, kMove, kUp, kWheel, kDbl, kResize, kShow, kHide, kMoved, kSetFocus, kKillFocus
};

// Collects what an element sends out, in order of arrival. LinkAll binds an element's points to
// Take, and the tests then query the list by point, by position or by kind. The element's points
// hold a raw pointer to the recorder, so the recorder has to live longer than the element; the
// tests declare it first.
struct Recorder {
    struct Event {
        uint16_t point;
        uint8_t kind;
        int32_t value;
        uint32_t at;  // the source's mouse position then, x | y << 16
    };
    std::vector<Event> events;
    // Not owned. While it is null each event gets position 0, so ValuesAt is useful only once a
    // source is set, as WinRealInput does before it enables events.
    const TZKWin* source = nullptr;

    // The position is read from the element at the moment the event arrives, not from the event
    // itself. This works for mouse events because the element has already updated its record when
    // it fires. For an event without a position of its own, it is whatever the record last held.
    void Take(TData& v, uint16_t point) {
        events.push_back({point, v.kind, v.integer, source ? source->MouseData[2] : 0});
    }

    std::vector<int> Values(uint16_t point) const {
        std::vector<int> out;
        for (const Event& e : events)
            if (e.point == point) out.push_back(e.value);
        return out;
    }
    // Counts by building the filtered list each time, which is cheap enough for the handful of
    // events a test makes, even inside a PumpUntil condition.
    int Count(uint16_t point) const { return static_cast<int>(Values(point).size()); }
    // Events of a point that happened at client position (x, y).
    std::vector<int> ValuesAt(uint16_t point, int x, int y) const {
        // The position is compared in packed form, so (60, 40) is looked up as 60 + 40 * 65536 =
        // 2621500. Both coordinates must be from 0 to 65535: a negative x would set the upper bits
        // as well and spoil the y part.
        std::vector<int> out;
        for (const Event& e : events)
            if (e.point == point && e.at == (uint32_t(x) | uint32_t(y) << 16))
                out.push_back(e.value);
        return out;
    }
    // Also true when the point never fired, so a caller must check the count first for the answer
    // to mean anything.
    bool AllEmptyKind(uint16_t point) const {
        for (const Event& e : events)
            if (e.point == point && e.kind != dtEmpty) return false;
        return true;
    }
};

// Binds the same recorder to all eleven outputs, each with its own index from Point, so one list
// keeps the order across different outputs. It can run before or after Init; nothing is delivered
// until events are enabled.
void LinkAll(TZKWin& e, Recorder& r) {
    BindPoint<&Recorder::Take>(kDown, e.onMouseDown, &r);
    BindPoint<&Recorder::Take>(kMove, e.onMouseMove, &r);
    BindPoint<&Recorder::Take>(kUp, e.onMouseUp, &r);
    BindPoint<&Recorder::Take>(kWheel, e.onMouseWheel, &r);
    BindPoint<&Recorder::Take>(kDbl, e.onDblClick, &r);
    BindPoint<&Recorder::Take>(kResize, e.onResize, &r);
    BindPoint<&Recorder::Take>(kShow, e.onShow, &r);
    BindPoint<&Recorder::Take>(kHide, e.onHide, &r);
    BindPoint<&Recorder::Take>(kMoved, e.onMove, &r);
    BindPoint<&Recorder::Take>(kSetFocus, e.onSetFocus, &r);
    BindPoint<&Recorder::Take>(kKillFocus, e.onKillFocus, &r);
}

// A read method for the size filters; remembers the deltas it was asked about.
struct SizeFilter {
    // What the filter answers when the element asks about a size change. Leave hands the proposed
    // delta back untouched, Zero forbids the change, Halve allows half of it, and Text answers
    // with something that is no integer.
    enum Mode { Leave, Zero, Halve, Text } mode = Leave;
    std::vector<int> seen;
    // The value works in both directions: on entry it carries the proposed change in pixels, and
    // what is left in it on return is the answer. With Halve, a proposed 60 becomes 30, so a
    // control of 100 ends at 130.
    void Read(TData& v, uint16_t) {
        seen.push_back(v.integer);
        switch (mode) {
        case Leave: break;
        case Zero: SetInt(v, 0); break;
        case Halve: SetInt(v, v.integer / 2); break;
        case Text: {  // a fresh answer: nothing of the question is left in it
            TData answer;
            SetStr(answer, "5");
            v = answer;
            break;
        }
        }
    }
};

// ---- fixture: a shown form ----

class WinElement : public ::testing::Test {
protected:
    // The share is reset before the form exists, and again after the test body in TearDown. Tests
    // that call EnableEvents depend on starting with events off, so a test must not inherit the
    // state of the one before it.
    void SetUp() override {
        ResetShare();
        form = ShownForm("test", 40, 40, 560, 400);
        PumpFor(20);
    }
    void TearDown() override {
        ResetShare();
        PumpFor(5);
    }

    // Elements and controls that a test makes as locals die at the end of the test body, before
    // TearDown and before this form. Fixtures that keep controls as members release them in their
    // own TearDown, ahead of the base's.
    std::unique_ptr<TForm> form;
};

// ---- anchors and size limits, driven by resizing the parent element ----

struct AnchorCase {
    // The numbers are the child's fields as a user would set them. A limit of 0 means no limit, as
    // the Stretch case shows by growing to 200 with maxW left at 0.
    const char* name;
    uint8_t left = 0, top = 0, right = 0, bottom = 0;
    uint8_t align = 0;
    int maxW = 0, maxH = 0, minW = 0, minH = 0;
    TRect expect;  // in the parent after it grows from 300x200 to 400x260
};

class WinAnchors : public WinElement, public ::testing::WithParamInterface<AnchorCase> {};

// The child starts at 10, 20 with size 100x50 inside a 300x200 parent, and the parent then grows
// by 100 across and 60 down. An anchor on one far side moves the child by that amount; anchors on
// both sides of an axis stretch it instead.
TEST_P(WinAnchors, ParentResizeReplacesTheChild) {
    const AnchorCase& k = GetParam();
    TestElement parent(form.get());
    Place(parent, 10, 10, 300, 200);
    parent.Init();

    TestElement child(parent.Control.get());
    Place(child, 10, 20, 100, 50);
    child.AnchorLeft = k.left;
    child.AnchorTop = k.top;
    child.AnchorRight = k.right;
    child.AnchorBottom = k.bottom;
    child.Align = k.align;
    child.MaxWidth = k.maxW;
    child.MaxHeight = k.maxH;
    child.MinWidth = k.minW;
    child.MinHeight = k.minH;
    child.Init();
    // An aligned child is left out of this check because the parent's alignment has already moved
    // it during set-up, so it no longer sits where its fields say.
    if (k.align == 0) {
        // Init places the control as written; only a parent resize re-anchors and clamps.
        EXPECT_EQ(child.Control->Bounds(), (TRect{10, 20, 110, 70}));
    }

    // With the right distance of 190 kept, the child's right edge goes to 400 - 190 = 210.
    // Anchored right only, its left edge becomes 210 - 100 = 110; anchored on both sides it stays
    // at 10 and is 200 wide. Downwards the bottom edge goes to 260 - 130 = 130, which gives top 80
    // or height 110.
    parent.Control->SetSize(400, 260);
    const TRect got = child.Control->Bounds();
    // The limits are applied after the anchors: StretchThenMaxWidth first reaches 200 and is then
    // cut to 150. Where the two limits disagree the minimum wins, so a maximum of 90 with a
    // minimum of 95 gives 95.
    EXPECT_EQ(got.left, k.expect.left);
    EXPECT_EQ(got.top, k.expect.top);
    EXPECT_EQ(got.Width(), k.expect.Width());
    EXPECT_EQ(got.Height(), k.expect.Height());
}

// Right distance 190, bottom distance 130 at set-up.
INSTANTIATE_TEST_SUITE_P(
    Cases, WinAnchors,
    ::testing::Values(
        AnchorCase{.name = "Stretch", .left = 1, .right = 1, .expect = R(10, 20, 200, 50)},
        AnchorCase{.name = "MoveRight", .right = 1, .expect = R(110, 20, 100, 50)},
        AnchorCase{.name = "StretchDown", .top = 1, .bottom = 1, .expect = R(10, 20, 100, 110)},
        AnchorCase{.name = "MoveDown", .bottom = 1, .expect = R(10, 80, 100, 50)},
        AnchorCase{.name = "LeftAndTopOnly", .left = 1, .top = 1, .expect = R(10, 20, 100, 50)},
        AnchorCase{.name = "BothCorners", .right = 1, .bottom = 1, .expect = R(110, 80, 100, 50)},
        AnchorCase{.name = "AllFour", .left = 1, .top = 1, .right = 1, .bottom = 1,
                   .expect = R(10, 20, 200, 110)},
        AnchorCase{.name = "StretchThenMaxWidth", .left = 1, .right = 1, .maxW = 150,
                   .expect = R(10, 20, 150, 50)},
        AnchorCase{.name = "MaxHeight", .left = 1, .top = 1, .maxH = 30,
                   .expect = R(10, 20, 100, 30)},
        AnchorCase{.name = "MinSizes", .left = 1, .top = 1, .minW = 120, .minH = 70,
                   .expect = R(10, 20, 120, 70)},
        AnchorCase{.name = "MinBeatsMax", .left = 1, .top = 1, .maxW = 90, .maxH = 30, .minW = 95,
                   .minH = 40, .expect = R(10, 20, 95, 40)},
        // Aligned: the parent's alignment wins over the anchors, limits still apply.
        AnchorCase{.name = "AlignedTopIgnoresAnchors", .left = 1, .top = 1, .right = 1, .bottom = 1,
                   .align = 2, .expect = R(0, 0, 400, 50)},
        AnchorCase{.name = "AlignedTopKeepsMaxHeight", .left = 1, .top = 1, .right = 1, .bottom = 1,
                   .align = 2, .maxH = 40, .expect = R(0, 0, 400, 40)},
        AnchorCase{.name = "AlignedLeftKeepsMaxWidth", .right = 1, .align = 1, .maxW = 60,
                   .expect = R(0, 0, 60, 260)}),
    [](const ::testing::TestParamInfo<AnchorCase>& i) { return std::string(i.param.name); });

// Init leaves the height at 80 although MaxHeight is 50, which the ASSERT pins down first. Calling
// ApplyAnchors directly is enough to apply the limit, with no resize of the parent. The width
// stays at 100 because no width limit is set.
TEST_F(WinElement, ApplyAnchorsCutsAnEightyHighControlToMaxHeight) {
    TestElement parent(form.get());
    parent.Width = 300;
    parent.Height = 200;
    parent.Init();
    TestElement child(parent.Control.get());
    child.Width = 100;
    child.Height = 80;
    child.MaxHeight = 50;
    child.Init();
    ASSERT_EQ(child.Control->Height(), 80);
    child.ApplyAnchors();
    EXPECT_EQ(child.Control->Height(), 50);
    EXPECT_EQ(child.Control->Width(), 100);
}

// Looks at the child when the parent reports its resize.
struct ChildProbe {
    TControl* child = nullptr;
    // Starts at -1, a value the test never expects, so a resize that was never reported is told
    // apart from one reported too early.
    int leftSeen = -1;
    void Take(TData&, uint16_t) { leftSeen = child->Left(); }
};

// A handler of the parent's resize may read the positions of its children, so they must be up to
// date by then. The child moves from 10 to 10 + 100 = 110; had the report come first, the probe
// would have seen 10.
TEST_F(WinElement, ChildrenAreReanchoredBeforeTheParentReportsItsResize) {
    ChildProbe probe;
    TestElement parent(form.get());
    parent.Width = 300;
    parent.Height = 200;
    parent.Init();
    TestElement child(parent.Control.get());
    child.Left = 10;
    child.Width = 100;
    child.Height = 20;
    child.AnchorRight = 1;
    child.Init();
    probe.child = child.Control.get();
    BindPoint<&ChildProbe::Take>(0, parent.onResize, &probe);
    EnableEvents();

    parent.Control->SetSize(400, 200);
    EXPECT_EQ(probe.leftSeen, 110);
}

// Spacing is added inside the margins as well as between neighbours. The left pane starts at 5 + 3
// = 8 and 6 + 3 = 9 and ends at 200 - 8 - 3 = 189 below. The client pane starts one gap after it,
// at 58 + 3 = 61, and ends at 300 - 7 - 3 = 290.
TEST_F(WinElement, MarginsAndSpacingPlaceTheAlignedChildren) {
    TestElement parent(form.get());
    parent.Width = 300;
    parent.Height = 200;
    parent.MarginLeft = 5;
    parent.MarginTop = 6;
    parent.MarginRight = 7;
    parent.MarginBottom = 8;
    parent.Spacing = 3;
    parent.Init();
    TestElement left(parent.Control.get()), rest(parent.Control.get());
    left.Width = 50;
    left.Align = alLeft;
    left.Init();
    rest.Align = alClient;
    rest.Init();
    EXPECT_EQ(left.Control->Bounds(), (TRect{8, 9, 58, 189}));
    EXPECT_EQ(rest.Control->Bounds(), (TRect{61, 9, 290, 189}));
    parent.Control->SetSize(400, 200);  // the parent realigns when it changes size
    EXPECT_EQ(rest.Control->Bounds(), (TRect{61, 9, 390, 189}));
}

// A form as the parent element has to do the same for its children as a plain control. The
// anchored child moves by the 100 pixels the form grows, from 10 to 110, while the other has no
// anchors and stays put.
TEST_F(WinElement, FormElementReanchorsAndRepaintsItsChildren) {
    FormElement f;
    Place(f, 60, 60, 300, 250);
    f.Init();
    TestElement child(f.Control.get());
    Place(child, 10, 10, 100, 30);
    child.AnchorRight = 1;
    child.Init();
    TestElement still(f.Control.get());
    Place(still, 10, 100, 40, 40);
    still.Init();
    PumpFor(30);
    // Clears whatever repaint is still pending from showing the form. Without this the update
    // region checked below could be left over from before the resize and would prove nothing.
    ValidateRect(still.Control->Handle(), nullptr);

    f.Control->SetSize(400, 250);
    EXPECT_EQ(child.Control->Left(), 110);
    // A child that did not move is repainted all the same.
    RECT dirty{};
    // The update region is only looked at here, not erased or validated, since the last argument
    // is FALSE and no painting is done.
    EXPECT_TRUE(GetUpdateRect(still.Control->Handle(), &dirty, FALSE));
}

// Transparency is a property of the child, yet it is the parent's extended style that changes.
// Each round makes a new parent, so the style set for one child cannot carry over into the other
// check.
TEST_F(WinElement, TransparentControlMakesItsParentPaintComposited) {
    for (uint8_t transparent : {uint8_t(0), uint8_t(1)}) {
        TestElement parent(form.get());
        parent.Init();
        TestElement e(parent.Control.get());
        e.Transparent = transparent;
        e.Init();
        EXPECT_EQ(e.Control->transparent, transparent != 0);
        EXPECT_EQ((parent.Control->ExStyle() & WS_EX_COMPOSITED) != 0, transparent != 0);
    }
}

TEST_F(WinElement, CursorIsSetOverTheClientArea) {
    TestElement hand(form.get());
    hand.Cursor = 32649;  // IDC_HAND
    hand.Init();
    HWND h = hand.Control->Handle();
    // The message is sent by hand with the client-area hit code, so the real pointer need not be
    // over the control. The answer TRUE tells the system that the cursor has been set and that
    // nobody else should set it.
    EXPECT_EQ(SendMessageA(h, WM_SETCURSOR, reinterpret_cast<WPARAM>(h),
                           MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
              TRUE);
    // System cursors are shared, so loading the same one twice gives the same handle and the
    // handles can be compared directly.
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, MAKEINTRESOURCEA(32649)));

    // An element whose Cursor field is left alone gives its control no cursor of its own. The hand
    // was set just before, so finding another cursor after the second message shows that it did
    // not stay behind.
    TestElement none(form.get());
    none.Init();
    EXPECT_EQ(none.Control->Cursor(), nullptr);
    HWND n = none.Control->Handle();
    SendMessageA(n, WM_SETCURSOR, reinterpret_cast<WPARAM>(n), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_NE(GetCursor(), LoadCursorA(nullptr, MAKEINTRESOURCEA(32649)));
}

// ---- size limits through WM_GETMINMAXINFO ----

struct LimitCase {
    int maxW = 0, maxH = 0, minW = 0, minH = 0;
    POINT maxSize, maxTrack, minTrack;  // what the control answers; 7777 untouched
    int dpi = 96;  // the form's: the limits are 96-DPI pixels, the answers device pixels
};

class WinMinMax : public WinElement, public ::testing::WithParamInterface<LimitCase> {};

// The element is made after the form has its DPI, and its limits are scaled by it when the control
// answers. In the last case, at 144 DPI, the factor is 1.5: the maximum of 200x80 is answered as
// 300x120 and the minimum of 40x30 as 60x45.
TEST_P(WinMinMax, ControlAnswersWithItsLimits) {
    const LimitCase& k = GetParam();
    form->ChangeDpi(k.dpi, nullptr);
    ASSERT_EQ(form->FormDpi(), k.dpi);
    TestElement e(form.get());
    e.Width = 50;
    e.Height = 50;
    e.MaxWidth = k.maxW;
    e.MaxHeight = k.maxH;
    e.MinWidth = k.minW;
    e.MinHeight = k.minH;
    e.Init();
    MINMAXINFO mm;
    // Each field starts with a value that is not among the expected limits, so a field the control
    // left alone can be told from one it filled in. The platform would fill in its own defaults
    // here.
    mm.ptReserved = {7777, 7777};
    mm.ptMaxSize = mm.ptMaxPosition = mm.ptMinTrackSize = mm.ptMaxTrackSize = {7777, 7777};
    SendMessageA(e.Control->Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mm));
    EXPECT_EQ(mm.ptMaxSize.x, k.maxSize.x);
    EXPECT_EQ(mm.ptMaxSize.y, k.maxSize.y);
    EXPECT_EQ(mm.ptMaxTrackSize.x, k.maxTrack.x);
    EXPECT_EQ(mm.ptMaxTrackSize.y, k.maxTrack.y);
    EXPECT_EQ(mm.ptMinTrackSize.x, k.minTrack.x);
    EXPECT_EQ(mm.ptMinTrackSize.y, k.minTrack.y);
    // The limits concern size only; the position of the maximised window stays as the platform
    // gave it, whatever limits are set.
    EXPECT_EQ(mm.ptMaxPosition.x, 7777);
}

// Each limit acts alone: setting only a maximum width changes the x of both maximum fields and
// leaves y untouched. A maximum goes to the maximised size and the largest tracking size, a
// minimum to the smallest tracking size only.
INSTANTIATE_TEST_SUITE_P(
    Cases, WinMinMax,
    ::testing::Values(LimitCase{.maxW = 0, .maxSize = {7777, 7777}, .maxTrack = {7777, 7777},
                                .minTrack = {7777, 7777}},
                      LimitCase{.maxW = 300, .maxSize = {300, 7777}, .maxTrack = {300, 7777},
                                .minTrack = {7777, 7777}},
                      LimitCase{.maxW = 0, .maxH = 200, .maxSize = {7777, 200},
                                .maxTrack = {7777, 200}, .minTrack = {7777, 7777}},
                      LimitCase{.maxW = 0, .minW = 40, .minH = 30, .maxSize = {7777, 7777},
                                .maxTrack = {7777, 7777}, .minTrack = {40, 30}},
                      LimitCase{.maxW = 300, .maxH = 200, .minW = 40, .minH = 30,
                                .maxSize = {300, 200}, .maxTrack = {300, 200},
                                .minTrack = {40, 30}},
                      LimitCase{.maxW = 200, .maxH = 80, .minW = 40, .minH = 30, .maxSize = {300, 120},
                                .maxTrack = {300, 120}, .minTrack = {60, 45}, .dpi = 144}));

// Only one limit per direction is set, and the one request breaks both: 600 is cut to the maximum
// width of 320 and 100 is raised to the minimum height of 150. The second request of 280x180 lies
// inside both and passes unchanged.
TEST_F(WinElement, FormElementCannotBeSizedPastItsLimits) {
    FormElement f;
    Place(f, 60, 60, 250, 200);
    f.MaxWidth = 320;
    f.MinHeight = 150;
    f.Init();
    f.Control->SetSize(600, 100);
    EXPECT_EQ(f.Control->Width(), 320);
    EXPECT_EQ(f.Control->Height(), 150);
    f.Control->SetSize(280, 180);  // inside the limits: taken as asked
    EXPECT_EQ(f.Control->Width(), 280);
    EXPECT_EQ(f.Control->Height(), 180);
}

// ---- placement and size from the fields ----

struct SizeCase {
    // A width or height of 0 in the element's fields stands for no wish, and the control then
    // keeps what it had. Here that is the 70x40 given to it before Init.
    int width = 0, height = 0;
    int expectW = 0, expectH = 0;
};

class WinOwnSize : public WinElement, public ::testing::WithParamInterface<SizeCase> {};

// The two dimensions are decided separately, so a width of 90 with a height of 0 gives 90x40. The
// position has no such rule: left and top come from the fields in each of the four cases.
TEST_P(WinOwnSize, ZeroKeepsTheControlsOwnDimension) {
    const SizeCase& k = GetParam();
    TestElement e(form.get());
    e.Control->SetBounds(0, 0, 70, 40);
    Place(e, 12, 14, k.width, k.height);
    e.Init();
    EXPECT_EQ(e.Control->Bounds(), R(12, 14, k.expectW, k.expectH));
}

INSTANTIATE_TEST_SUITE_P(Cases, WinOwnSize,
                         ::testing::Values(SizeCase{.width = 0, .height = 0, .expectW = 70,
                                                    .expectH = 40}, SizeCase{.width = 0,
                                                                             .height = 25,
                                                                             .expectW = 70,
                                                                             .expectH = 25},
                                           SizeCase{.width = 90, .height = 0, .expectW = 90,
                                                    .expectH = 40}, SizeCase{.width = 90,
                                                                             .height = 25,
                                                                             .expectW = 90,
                                                                             .expectH = 25}));

// ---- tab order ----

struct TabCase {
    // What the element's TabOrder field is set to. With -1 the element loses its tab stop and
    // drops out of the sequence. With 0 it stays where its creation put it, behind the five
    // others, and does not go to the front.
    int tabOrder;
    std::vector<int> sequence;  // indexes of t0..t4, 5 for the element
};

class WinTabOrder : public WinElement, public ::testing::WithParamInterface<TabCase> {};

// Five controls are made before the element, so without a TabOrder it would come sixth. With
// TabOrder 3 it goes between the third and fourth control, which gives the sequence 0, 1, 2, 5, 3,
// 4.
TEST_P(WinTabOrder, ElementTakesItsPlaceInTheFormsTabSequence) {
    const TabCase& k = GetParam();
    TControl::CreateArgs tabbed;
    tabbed.style |= WS_TABSTOP;
    std::vector<std::unique_ptr<TControl>> others;
    for (int i = 0; i < 5; ++i) {
        others.push_back(std::make_unique<TControl>(form.get(), tabbed));
        others.back()->SetBounds(10 + 30 * i, 300, 20, 20);
    }
    TestElement e(form.get(), tabbed);  // -1 must take the tab stop away
    Place(e, 10, 10, 20, 20);
    e.TabOrder = k.tabOrder;
    e.Init();

    // The element is added last so that it gets index 5, the number the cases use for it.
    std::vector<TControl*> all;
    for (auto& o : others) all.push_back(o.get());
    all.push_back(e.Control.get());
    std::vector<TControl*> expect;
    for (int i : k.sequence) expect.push_back(all[static_cast<size_t>(i)]);

    EXPECT_EQ((e.Control->Style() & WS_TABSTOP) != 0, k.tabOrder >= 0);
    EXPECT_EQ(form->TabSequence(), expect);

    // The form's navigation walks the same sequence and wraps round.
    all[0]->Focus();
    std::vector<TControl*> walked;
    for (size_t i = 0; i < expect.size(); ++i) {
        form->SelectNext(false);
        walked.push_back(TControl::FromHandle(GetFocus()));
    }
    std::vector<TControl*> rotated(expect.begin() + 1, expect.end());
    rotated.push_back(expect.front());
    EXPECT_EQ(walked, rotated);
    // Focus is on the first entry again after the full round, so one step backwards has to wrap to
    // the last.
    form->SelectNext(true);
    EXPECT_EQ(TControl::FromHandle(GetFocus()), expect.back());
}

INSTANTIATE_TEST_SUITE_P(Cases, WinTabOrder,
                         ::testing::Values(TabCase{.tabOrder = -1, .sequence = {0, 1, 2, 3, 4}},
                                           TabCase{.tabOrder = 0, .sequence = {0, 1, 2, 3, 4, 5}},
                                           TabCase{.tabOrder = 3, .sequence = {0, 1, 2, 5, 3, 4}},
                                           TabCase{.tabOrder = 1, .sequence = {0, 5, 1, 2, 3, 4}}));

// The element is made last and would have order 5. Taking order 3 pushes the controls with orders
// 3 and 4 up to 4 and 5 and leaves 0 to 2 alone, so the numbers stay without gaps or duplicates.
TEST_F(WinElement, TabOrderThreeShiftsTheOthersFromThreeUp) {
    std::vector<std::unique_ptr<TControl>> others;
    for (int i = 0; i < 5; ++i)
        others.push_back(std::make_unique<TControl>(form.get(), TControl::CreateArgs{}));
    TestElement e(form.get());
    e.TabOrder = 3;
    e.Init();
    EXPECT_EQ(e.Control->TabOrder(), 3);
    const int expect[] = {0, 1, 2, 4, 5};
    for (size_t i = 0; i < others.size(); ++i) EXPECT_EQ(others[i]->TabOrder(), expect[i]) << i;
    // A control made afterwards still comes last.
    TControl later(form.get(), TControl::CreateArgs{});
    EXPECT_GT(later.TabOrder(), 5);
}

// ---- mouse outputs from sent messages ----

struct MouseCase {
    // The value is the one the output should carry: 0 for left, 1 for right, 2 for middle and -1
    // for a move with no button or an unclear state. The wheel carries its signed distance
    // instead.
    const char* name;
    UINT message = 0;
    WPARAM keys = 0;
    uint16_t point = 0;
    int value = 0;
};

class WinMouseMessages : public WinElement, public ::testing::WithParamInterface<MouseCase> {};

// One message must give exactly one event, which the ASSERT checks before the list is indexed. The
// position is sent as 5, 7 in client coordinates, except for the wheel.
TEST_P(WinMouseMessages, FireTheirOutputWithTheButton) {
    const MouseCase& k = GetParam();
    Recorder rec;
    TestElement e(form.get());
    e.Width = 100;
    e.Height = 60;
    e.Init();
    LinkAll(e, rec);
    EnableEvents();

    // The element has to turn the wheel's screen point back into client coordinates, since its
    // record is expected to hold 5, 7 for the wheel just as for the other messages.
    const POINT screen = ScreenPoint(*e.Control, 5, 7);  // the wheel reports screen points
    const LPARAM at =
        k.message == WM_MOUSEWHEEL ? MAKELPARAM(screen.x, screen.y) : MAKELPARAM(5, 7);
    SendMessageA(e.Control->Handle(), k.message, k.keys, at);
    ASSERT_EQ(rec.events.size(), 1u);
    EXPECT_EQ(rec.events[0].point, k.point);
    EXPECT_EQ(rec.events[0].kind, dtInteger);
    EXPECT_EQ(rec.events[0].value, k.value);
    if (k.message != WM_LBUTTONDBLCLK && k.message != WM_RBUTTONDBLCLK) {
        // The record keeps the whole wParam, so for the wheel the upper half still contains the
        // distance next to the key flags in the lower half.
        EXPECT_EQ(e.MouseData[1], static_cast<uint32_t>(k.keys));
        EXPECT_EQ(e.MouseData[2], 5u | (7u << 16));
    } else {
        EXPECT_EQ(e.MouseData[1], 0u);  // a double click leaves the record alone
    }
    // A press case sends no release, so a capture taken on the press would otherwise outlive the
    // element's test.
    ReleaseCapture();
}

// The distance travels in the upper 16 bits of wParam as a signed number. -120 as 16 bits is
// 0xFF88, so this is 0xFF880000. The narrowing cast drops the sign bits above it, and the empty
// lower half leaves room for the key flags that one case adds.
const WPARAM kNotchDown = static_cast<WPARAM>(static_cast<uint16_t>(-WHEEL_DELTA)) << 16;

// A move names a button only when that button's flag stands alone: left together with Shift, Ctrl
// or the right button gives -1. The wheel does not care, and one case holds a button and Shift to
// show it. Two notches in one message arrive as a single 240.
INSTANTIATE_TEST_SUITE_P(
    Cases, WinMouseMessages,
    ::testing::Values(
        MouseCase{.name = "LeftDown", .message = WM_LBUTTONDOWN, .keys = MK_LBUTTON, .point = kDown,
                  .value = 0},
        MouseCase{.name = "RightDown", .message = WM_RBUTTONDOWN, .keys = MK_RBUTTON,
                  .point = kDown, .value = 1},
        MouseCase{.name = "MiddleDown", .message = WM_MBUTTONDOWN, .keys = MK_MBUTTON,
                  .point = kDown, .value = 2},
        MouseCase{.name = "LeftUp", .message = WM_LBUTTONUP, .point = kUp, .value = 0},
        MouseCase{.name = "RightUp", .message = WM_RBUTTONUP, .point = kUp, .value = 1},
        MouseCase{.name = "MiddleUp", .message = WM_MBUTTONUP, .point = kUp, .value = 2},
        MouseCase{.name = "MoveNoButton", .message = WM_MOUSEMOVE, .point = kMove, .value = -1},
        MouseCase{.name = "MoveLeft", .message = WM_MOUSEMOVE, .keys = MK_LBUTTON, .point = kMove,
                  .value = 0},
        MouseCase{.name = "MoveRight", .message = WM_MOUSEMOVE, .keys = MK_RBUTTON, .point = kMove,
                  .value = 1},
        MouseCase{.name = "MoveMiddle", .message = WM_MOUSEMOVE, .keys = MK_MBUTTON, .point = kMove,
                  .value = 2},
        MouseCase{.name = "MoveLeftShift", .message = WM_MOUSEMOVE, .keys = MK_LBUTTON | MK_SHIFT,
                  .point = kMove, .value = -1},
        MouseCase{.name = "MoveLeftCtrl", .message = WM_MOUSEMOVE, .keys = MK_LBUTTON | MK_CONTROL,
                  .point = kMove, .value = -1},
        MouseCase{.name = "MoveLeftRight", .message = WM_MOUSEMOVE, .keys = MK_LBUTTON | MK_RBUTTON,
                  .point = kMove, .value = -1},
        MouseCase{.name = "WheelTowardsUser", .message = WM_MOUSEWHEEL, .keys = kNotchDown,
                  .point = kWheel, .value = -120},
        MouseCase{.name = "WheelWithButtonAndShift", .message = WM_MOUSEWHEEL,
                  .keys = kNotchDown | MK_LBUTTON | MK_SHIFT, .point = kWheel, .value = -120},
        MouseCase{.name = "WheelAway", .message = WM_MOUSEWHEEL,
                  .keys = (WPARAM(2 * WHEEL_DELTA) << 16), .point = kWheel, .value = 240},
        MouseCase{.name = "DoubleLeft", .message = WM_LBUTTONDBLCLK, .keys = MK_LBUTTON,
                  .point = kDbl, .value = 0},
        MouseCase{.name = "DoubleRight", .message = WM_RBUTTONDBLCLK, .keys = MK_RBUTTON,
                  .point = kDbl, .value = 1}),
    [](const ::testing::TestParamInfo<MouseCase>& i) { return std::string(i.param.name); });

// Without the MouseCapture field a press leaves the mouse free; with it the control holds the
// mouse until the release. The second round must start with nothing captured, so capture is let go
// at the end even if a check has failed.
TEST_F(WinElement, MouseCaptureHoldsTheMouseFromPressToRelease) {
    for (uint8_t capture : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(capture);
        TestElement e(form.get());
        e.Width = 50;
        e.Height = 50;
        e.MouseCapture = capture;
        e.Init();
        HWND h = e.Control->Handle();
        SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
        EXPECT_EQ(GetCapture(), capture ? h : nullptr);
        SendMessageA(h, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
        EXPECT_EQ(GetCapture(), nullptr);
        ReleaseCapture();
    }
}

// ---- mouse outputs from real input ----

// Real input through the X server; whatever it pressed is released again,
// even when a check fails half-way.
class RealInput {
public:
    // Undoes what the test still holds: Shift first, then each button in the list. The pump
    // afterwards gives the releases time to arrive while the fixture's window is still there,
    // since the object is a local of the test body.
    ~RealInput() {
        if (shift_) Shift(false);
        for (DWORD up : held_) Xdotool("mouseup " + Button(up));
        PumpFor(30);
    }
    void MoveTo(POINT p) { Xdotool("mousemove " + std::to_string(p.x) + " " + std::to_string(p.y)); }
    // Takes the release flag along with the press flag, so the destructor knows how to undo the
    // press without a table of pairs.
    void Down(DWORD down, DWORD up) {
        Xdotool("mousedown " + Button(down));
        held_.push_back(up);
    }
    // Sends the release and drops one matching entry from the list. If the same button was
    // recorded twice, the other entry remains and is released again at the end, which does no
    // harm. With no matching entry the release is still sent.
    void Up(DWORD up) {
        Xdotool("mouseup " + Button(up));
        for (size_t i = 0; i < held_.size(); ++i)
            if (held_[i] == up) {
                held_.erase(held_.begin() + static_cast<long>(i));
                break;
            }
    }
    // The state is remembered after the key is sent, so a Shift left down by a failed check is
    // released by the destructor.
    void Shift(bool down) {
        Xdotool(down ? "keydown shift" : "keyup shift");
        shift_ = down;
    }
    // One wheel notch towards the user: X's button 5.
    void WheelTowardsUser() { Xdotool("click 5"); }

private:
    // X's buttons: 1 left, 2 middle, 3 right.
    static std::string Button(DWORD flags) {
        // Press and release flags map to the same X button, so both halves of a click can use this
        // one function. MOUSEEVENTF_RIGHTUP gives 3, for example. A flag that is neither right nor
        // middle counts as the left button.
        if (flags & (MOUSEEVENTF_RIGHTDOWN | MOUSEEVENTF_RIGHTUP)) return "3";
        if (flags & (MOUSEEVENTF_MIDDLEDOWN | MOUSEEVENTF_MIDDLEUP)) return "2";
        return "1";
    }

    std::vector<DWORD> held_;
    bool shift_ = false;
};

// Moves the mouse to p and waits until the window system has it there.
bool MoveAndSettle(RealInput& in, POINT p) {
    // Up to five tries, because a synthesised move can get lost or be overtaken by an earlier one.
    // Each try waits as long as a second for the pointer to arrive, and a pointer that then
    // wanders off within 60 milliseconds causes another move.
    for (int attempt = 0; attempt < 5; ++attempt) {
        in.MoveTo(p);
        if (!PumpUntil([&] { return CursorAt(p); }, 1000)) continue;
        // And stays there, watched without a gap, a moment longer.
        bool stayed = true;
        const DWORD start = GetTickCount();
        // The elapsed time is taken as an unsigned difference, which stays right even when the
        // tick counter wraps. Messages are drained in each turn so that late moves show up inside
        // this window and not in the test that follows.
        while (stayed && GetTickCount() - start < 60) {
            Drain();
            stayed = CursorAt(p);
            Sleep(1);
        }
        if (stayed) return true;
    }
    return false;
}

// Each test looks at the first event at each new place.
class WinRealInput : public WinElement {
protected:
    // The order matters. The element is initialised and linked, and the recorder knows its source,
    // before events are enabled, so that set-up itself records nothing. Only then is the form
    // brought to the front, so that the real pointer meets it and not some other window.
    void SetUp() override {
        WinElement::SetUp();
        e = std::make_unique<TestElement>(form.get());
        Place(*e, 40, 40, 120, 80);
        e->Init();
        LinkAll(*e, rec);
        rec.source = e.get();
        EnableEvents();
        BringWindowToTop(form->Handle());
        SetForegroundWindow(form->Handle());
        PumpFor(50);
        // An earlier test's release may still be on its way from the X
        // server: the first move here must not find that button down.
        ASSERT_TRUE(PumpUntil([] { return !AnyHeld(); }, 5000)) << "a button or Shift stays down";
    }
    // The element goes before the base resets the share, while the form that holds its window
    // still exists.
    void TearDown() override {
        e.reset();
        WinElement::TearDown();
    }

    static bool AnyHeld() {
        // The high bit of the answer says that the key is down now. The other bits are masked off
        // because the low one only tells of presses in the past and would report a button that is
        // long released.
        for (int key : {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON, VK_SHIFT})
            if (GetAsyncKeyState(key) & 0x8000) return true;
        return false;
    }
    // The moves after a Shift edge must come after it: the next move is
    // made only once the key has reached us.
    static bool ShiftHeld() { return (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0; }

    // Moves the mouse to client point (x, y) of the element's control and
    // waits for the control to see it there.
    bool MoveOver(RealInput& in, int x, int y, bool reaches = true) {
        // The target is stored before the move so that Press can bring the pointer back to the
        // same place for another try.
        at_ = ScreenPoint(*e->Control, x, y);
        if (!MoveAndSettle(in, at_)) return false;
        // Any recorded move at this point satisfies the wait, also one from earlier in the test,
        // so each step should use a place not visited before. With reaches false only the pointer
        // is awaited, for places where the control may not hear of it.
        return !reaches || PumpUntil([&] { return !rec.ValuesAt(kMove, x, y).empty(); });
    }
    // A press that did not reach the control is taken back and made again
    // where the test put the pointer.
    bool Press(RealInput& in, DWORD down, DWORD up) {
        // Tries up to three times, and each try counts from the events already there. False means
        // that the button has been released again, so the caller has nothing to clean up.
        for (int attempt = 0; attempt < 3; ++attempt) {
            const int before = rec.Count(kDown);
            in.Down(down, up);
            if (PumpUntil([&] { return rec.Count(kDown) == before + 1; }, 1500)) return true;
            in.Up(up);
            PumpFor(50);
            // A count that changed after the wait means the first press arrived after all.
            // Pressing again would add a second event and upset the lists the test compares, so it
            // gives up here.
            if (rec.Count(kDown) != before) return false;  // it did land, only late
            if (!MoveAndSettle(in, at_)) return false;
        }
        return false;
    }
    // Needs the control to get the release, so it suits a pointer over the control or a captured
    // mouse. It waits for exactly one more event than before.
    bool Release(RealInput& in, DWORD up) {
        const int before = rec.Count(kUp);
        in.Up(up);
        return PumpUntil([&] { return rec.Count(kUp) == before + 1; });
    }

    // Declared before the element, and so destroyed after it, because the element's points refer
    // to this recorder.
    Recorder rec;
    std::unique_ptr<TestElement> e;
    POINT at_{};  // where MoveOver put the pointer last
};

// Walks through the same rules as the sent messages, but with input that comes through the window
// system. The first event at each new place is the one compared, since a press or release may be
// followed by another move at the same position.
TEST_F(WinRealInput, ButtonsMovesAndShiftGiveTheirValues) {
    RealInput in;
    ASSERT_TRUE(MoveOver(in, 60, 40)) << "synthesised input does not reach the window";
    EXPECT_EQ(rec.ValuesAt(kMove, 60, 40).front(), -1);

    ASSERT_TRUE(Press(in, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP));
    ASSERT_TRUE(MoveOver(in, 65, 40));
    EXPECT_EQ(rec.ValuesAt(kMove, 65, 40).front(), 0);
    in.Shift(true);
    ASSERT_TRUE(PumpUntil([] { return ShiftHeld(); })) << "Shift did not reach us";
    ASSERT_TRUE(MoveOver(in, 70, 40));
    EXPECT_EQ(rec.ValuesAt(kMove, 70, 40).front(), -1);
    in.Shift(false);
    ASSERT_TRUE(PumpUntil([] { return !ShiftHeld(); })) << "Shift stays down";
    ASSERT_TRUE(Release(in, MOUSEEVENTF_LEFTUP));

    ASSERT_TRUE(MoveOver(in, 30, 20));
    ASSERT_TRUE(Press(in, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP));
    ASSERT_TRUE(MoveOver(in, 35, 20));
    EXPECT_EQ(rec.ValuesAt(kMove, 35, 20).front(), 1);
    ASSERT_TRUE(Release(in, MOUSEEVENTF_RIGHTUP));
    ASSERT_TRUE(Press(in, MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP));
    ASSERT_TRUE(MoveOver(in, 40, 20));
    EXPECT_EQ(rec.ValuesAt(kMove, 40, 20).front(), 2);
    ASSERT_TRUE(Release(in, MOUSEEVENTF_MIDDLEUP));

    // The failed tries inside Press and Release end the test, so each of the three buttons must
    // show up once and in the order pressed.
    EXPECT_EQ(rec.Values(kDown), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(rec.Values(kUp), (std::vector<int>{0, 1, 2}));
    // The record numbers the buttons in its own way: its low byte is 3 after the middle button,
    // while the output for the same button carried 2.
    EXPECT_EQ(e->MouseData[0] & 0xFF, 3u);  // the platform's middle button
}

// Real wheel input goes to the window with the focus, so the control is focused first. The second
// notch is made with the left button down, and the output must still carry the distance and not a
// button.
TEST_F(WinRealInput, WheelNotchTowardsTheUserIsMinus120AlsoWithAButtonHeld) {
    RealInput in;
    ASSERT_TRUE(MoveOver(in, 60, 40)) << "synthesised input does not reach the window";
    e->Control->Focus();
    PumpFor(20);

    in.WheelTowardsUser();
    ASSERT_TRUE(PumpUntil([&] { return rec.Count(kWheel) == 1; }));
    ASSERT_TRUE(Press(in, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP));
    in.WheelTowardsUser();
    ASSERT_TRUE(PumpUntil([&] { return rec.Count(kWheel) == 2; }));
    EXPECT_EQ(rec.Values(kWheel), (std::vector<int>{-120, -120}));
    // Only the lower half is compared, because the upper half of this entry holds the wheel
    // distance.
    EXPECT_EQ(e->MouseData[1] & 0xFFFF, static_cast<uint32_t>(MK_LBUTTON));
}

// The pointer is pressed inside the control and moved to x 300, well past its width of 120 but
// still over the form. With capture the control keeps getting moves and the release; without it
// the release goes to the form and the control sees neither.
TEST_F(WinRealInput, CapturedControlFollowsTheMouseOutsideItself) {
    for (uint8_t capture : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(capture);
        e->MouseCapture = capture;
        // The recorder belongs to the fixture and serves both rounds, so the first round's events
        // must go. The input object is made anew inside the loop, so a button still held is
        // released between the rounds.
        rec.events.clear();
        RealInput in;
        // A new place each time, so the second press is no double click.
        const int x = capture ? 60 : 20;
        ASSERT_TRUE(MoveOver(in, x, 20));
        ASSERT_TRUE(Press(in, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP));
        EXPECT_EQ(GetCapture(), capture ? e->Control->Handle() : nullptr);
        ASSERT_TRUE(MoveOver(in, 300, 20, false));  // over the form
        // The plain Up is used because Release waits for the control's event, which does not come
        // in the round without capture.
        in.Up(MOUSEEVENTF_LEFTUP);
        PumpFor(100);
        const std::vector<int> outside = rec.ValuesAt(kMove, 300, 20);
        EXPECT_EQ(outside.empty(), !capture);
        if (!outside.empty()) {
            EXPECT_EQ(outside.front(), 0);
        }
        EXPECT_EQ(rec.Values(kUp), capture ? std::vector<int>{0} : std::vector<int>{});
        EXPECT_EQ(GetCapture(), nullptr);
    }
}

// ---- size filters ----

struct FilterCase {
    // The asked-for change is 60 across and 30 down. A filter that answers 0 keeps the old size,
    // and one that answers half gives 100 + 30 = 130 and 50 + 15 = 65.
    const char* name;
    int heightMode = 0, widthMode = 0;  // -1: not linked, else a SizeFilter::Mode
    int expectW = 0, expectH = 0;       // after asking for 160x80 from 100x50
};

class WinSizeFilters : public WinElement, public ::testing::WithParamInterface<FilterCase> {};

// The filters are linked before Init but events are enabled after it, so the sizing done by Init
// is not put to them. Each linked filter must have been asked once, with the difference and not
// with the new size.
TEST_P(WinSizeFilters, CorrectTheProposedSize) {
    const FilterCase& k = GetParam();
    SizeFilter hf, wf;
    TestElement e(form.get());
    e.Width = 100;
    e.Height = 50;
    if (k.heightMode >= 0) {
        hf.mode = static_cast<SizeFilter::Mode>(k.heightMode);
        BindPoint<&SizeFilter::Read>(0, e.HeightFilter, &hf);
    }
    if (k.widthMode >= 0) {
        wf.mode = static_cast<SizeFilter::Mode>(k.widthMode);
        BindPoint<&SizeFilter::Read>(0, e.WidthFilter, &wf);
    }
    e.Init();
    EnableEvents();
    e.Control->SetSize(160, 80);
    EXPECT_EQ(e.Control->Width(), k.expectW);
    EXPECT_EQ(e.Control->Height(), k.expectH);
    if (k.heightMode >= 0) { EXPECT_EQ(hf.seen, std::vector<int>{30}); }
    if (k.widthMode >= 0) { EXPECT_EQ(wf.seen, std::vector<int>{60}); }
}

// Each dimension has its own filter, so fixing the height still lets the width go to 160.
// NotAnInteger answers with a text, even one that looks like a number, and the proposed size then
// stands.
INSTANTIATE_TEST_SUITE_P(
    Cases, WinSizeFilters,
    ::testing::Values(FilterCase{.name = "Unlinked", .heightMode = -1, .widthMode = -1,
                                 .expectW = 160, .expectH = 80},
                      FilterCase{.name = "LeftAlone", .heightMode = SizeFilter::Leave,
                                 .widthMode = SizeFilter::Leave, .expectW = 160, .expectH = 80},
                      FilterCase{.name = "HeightFixed", .heightMode = SizeFilter::Zero,
                                 .widthMode = -1, .expectW = 160, .expectH = 50},
                      FilterCase{.name = "WidthFixed", .heightMode = -1,
                                 .widthMode = SizeFilter::Zero, .expectW = 100, .expectH = 80},
                      FilterCase{.name = "BothFixed", .heightMode = SizeFilter::Zero,
                                 .widthMode = SizeFilter::Zero, .expectW = 100, .expectH = 50},
                      FilterCase{.name = "Halved", .heightMode = SizeFilter::Halve,
                                 .widthMode = SizeFilter::Halve, .expectW = 130, .expectH = 65},
                      FilterCase{.name = "NotAnInteger", .heightMode = SizeFilter::Text,
                                 .widthMode = SizeFilter::Text, .expectW = 160, .expectH = 80}),
    [](const ::testing::TestParamInfo<FilterCase>& i) { return std::string(i.param.name); });

// Three requests follow each other here: one before events are enabled, one that only moves the
// control and one that changes only the height. Only the last may reach a filter, and only the
// height's.
TEST_F(WinElement, SizeFiltersAreAskedOnlyAboutTheDimensionThatChanges) {
    SizeFilter hf, wf;
    hf.mode = wf.mode = SizeFilter::Zero;
    TestElement e(form.get());
    e.Width = 100;
    e.Height = 50;
    BindPoint<&SizeFilter::Read>(0, e.HeightFilter, &hf);
    BindPoint<&SizeFilter::Read>(0, e.WidthFilter, &wf);
    e.Init();
    // Not yet enabled: the read does nothing and the proposal stands.
    e.Control->SetSize(110, 60);
    EXPECT_EQ(e.Control->Width(), 110);
    EXPECT_EQ(e.Control->Height(), 60);
    EXPECT_TRUE(hf.seen.empty());

    EnableEvents();
    e.Control->SetPosition(30, 30);  // no size in the request
    // The width of 110 is already in place, so its filter is not asked. The height would go from
    // 60 to 90; the filter hears 30, answers 0, and the height stays at 60.
    e.Control->SetSize(110, 90);     // height only
    EXPECT_TRUE(wf.seen.empty());
    EXPECT_EQ(hf.seen, std::vector<int>{30});
    EXPECT_EQ(e.Control->Height(), 60);
    EXPECT_EQ(e.Control->Left(), 30);
}

// ---- the companion splitter ----

// The standard splitter, 4 pixels wide, with the panes' minimums.
void GiveSplitter(TZKWin& e, int minPrev = 0, int minNext = 0) {
    // These fields are read by Init, so this has to run before it. The minimums default to 0,
    // which suits tests that never drag.
    e.SplitterMaker = StdSplitterMaker;
    e.SplitterSize = 4;
    e.SplitterMinPrev = minPrev;
    e.SplitterMinNext = minNext;
}

// An expected width or height of 0 means that the dimension is not checked, because the alignment
// decides it from the size of the form.
struct SplitterCase {
    const char* name;
    uint8_t align = 0, visible = 0;
    int expectW = 0, expectH = 0;  // the control after Init
    bool splitterShown = false;
};

class WinSplitter : public WinElement, public ::testing::WithParamInterface<SplitterCase> {};

// The control gives up room for its splitter along the axis it is aligned on: the splitter's 4
// pixels and one gap of 2. A width of 100 becomes 94 and a height of 60 becomes 54, also when the
// control is hidden.
TEST_P(WinSplitter, ControlMakesRoomAndSplitterFollowsVisibility) {
    const SplitterCase& k = GetParam();
    TestElement e(form.get());
    e.Width = 100;
    e.Height = 60;
    e.Align = k.align;
    e.Visible = k.visible;
    GiveSplitter(e, 20, 30);
    e.SplitterColor = 0x00FF00;
    e.Init();
    ASSERT_NE(e.Splitter, nullptr);
    EXPECT_EQ(e.Splitter->Color(), 0x00FF00u);
    const TSplitter* sp = static_cast<const TSplitter*>(e.Splitter.get());
    EXPECT_EQ(sp->Prev(), e.Control.get());
    EXPECT_EQ(sp->minPrev, 20);
    EXPECT_EQ(sp->minNext, 30);
    // The expected sizes have this spacing built in, so a different default must stop the test
    // here and not show up as a puzzling width further down.
    ASSERT_EQ(form->spacing, 2);
    const TRect c = e.Control->Bounds(), s = e.Splitter->Bounds();
    if (k.expectW) { EXPECT_EQ(c.Width(), k.expectW); }
    if (k.expectH) { EXPECT_EQ(c.Height(), k.expectH); }
    EXPECT_EQ(e.Splitter->Visible(), k.splitterShown);
    EXPECT_EQ(e.Control->Visible(), k.visible != 0);
    if (k.splitterShown) {
        // The splitter sits in the gap right after the control.
        if (k.align == alLeft) {
            EXPECT_EQ(s.left, c.right + 2);
            EXPECT_EQ(s.Width(), 4);
        } else {
            EXPECT_EQ(s.top, c.bottom + 2);
            EXPECT_EQ(s.Height(), 4);
        }
    }
}

// The splitter is visible only when the control is visible and aligned to a side. NotAligned and
// Client still have a splitter object, but it stays hidden, and the unaligned control keeps its
// full 100x60.
INSTANTIATE_TEST_SUITE_P(
    Cases, WinSplitter,
    ::testing::Values(SplitterCase{.name = "LeftShown", .align = alLeft, .visible = 1,
                                   .expectW = 94, .expectH = 0, .splitterShown = true},
                      SplitterCase{.name = "LeftHidden", .align = alLeft, .expectW = 94,
                                   .expectH = 0},
                      SplitterCase{.name = "TopShown", .align = alTop, .visible = 1, .expectW = 0,
                                   .expectH = 54, .splitterShown = true},
                      SplitterCase{.name = "TopHidden", .align = alTop, .expectW = 0,
                                   .expectH = 54},
                      SplitterCase{.name = "NotAligned", .align = alNone, .visible = 1,
                                   .expectW = 100, .expectH = 60},
                      SplitterCase{.name = "Client", .align = alClient, .visible = 1, .expectW = 0,
                                   .expectH = 0}),
    [](const ::testing::TestParamInfo<SplitterCase>& i) { return std::string(i.param.name); });

// A pane with its splitter and a client pane after it.
class WinSplitterDrag : public WinElement, public ::testing::WithParamInterface<uint8_t> {
protected:
    // The next pane is made after the element so that it fills the room the pane and the splitter
    // leave. The splitter's minimums are 40 for the pane before it and 60 for the one after.
    void SetUp() override {
        WinElement::SetUp();
        pane = std::make_unique<TestElement>(form.get());
        pane->Width = 100;
        pane->Height = 100;
        pane->Align = GetParam();
        GiveSplitter(*pane, 40, 60);
        pane->Init();
        next = std::make_unique<TControl>(form.get(), TControl::CreateArgs{});
        next->SetAlign(alClient);
    }
    // Both panes are children of the form and go before the base fixture cleans up.
    void TearDown() override {
        next.reset();
        pane.reset();
        WinElement::TearDown();
    }
    bool Horizontal() const { return GetParam() == alLeft || GetParam() == alRight; }
    // The extent along the drag direction, so one set of numbers serves all four sides.
    int Size(const TControl& c) const { return Horizontal() ? c.Width() : c.Height(); }
    // The splitter and the gaps are left out. Their size does not change, so a drag only moves
    // pixels from one pane to the other and this sum stays the same.
    int Total() const { return Size(*pane->Control) + Size(*next); }
    // Screen movement that makes the pane grow by `grow` pixels.
    POINT Offset(POINT from, int grow) const {
        // A pane on the right or at the bottom grows when its splitter moves towards smaller
        // coordinates. To make a right pane 30 wider from x 200, the mouse has to go to 170.
        const int d = (GetParam() == alRight || GetParam() == alBottom) ? -grow : grow;
        return Horizontal() ? POINT{from.x + d, from.y} : POINT{from.x, from.y + d};
    }
    // The pane, the gap, the splitter, the gap, the next pane: nothing else.
    void ExpectStrip() const {
        const TRect p = pane->Control->Bounds(), s = pane->Splitter->Bounds();
        switch (GetParam()) {
        case alLeft: EXPECT_EQ(s.left, p.right + 2); break;
        case alRight: EXPECT_EQ(s.right, p.left - 2); break;
        case alTop: EXPECT_EQ(s.top, p.bottom + 2); break;
        default: EXPECT_EQ(s.bottom, p.top - 2); break;
        }
    }

    std::unique_ptr<TestElement> pane;
    std::unique_ptr<TControl> next;
};

// The drags build on each other: 94 + 30 = 124, then 124 - 50 = 74. The next would go far below
// zero and stops at the pane's minimum of 40; the last stops where the next pane has its 60 left.
TEST_P(WinSplitterDrag, MessagesResizeTheNeighboursWithinTheirMinimums) {
    ASSERT_NE(pane->Splitter, nullptr);
    ASSERT_EQ(Size(*pane->Control), 94);
    ExpectStrip();
    const int total = Total();
    // Makes sure there is enough room for the free drags to end inside both minimums; otherwise
    // 124 could itself be a clamped value.
    ASSERT_GT(total, 200);
    struct Drag {
        int grow = 0, expect = 0;
    } drags[] = {{.grow = 30, .expect = 124},
                 {.grow = -50, .expect = 74},
                 {.grow = -500, .expect = 40},
                 {.grow = 2000, .expect = total - 60}};
    for (const Drag& d : drags) {
        SCOPED_TRACE(d.grow);
        HWND h = pane->Splitter->Handle();
        // The grab point is taken again for each drag, since the splitter has moved since the last
        // one.
        const POINT grab = ScreenPoint(*pane->Splitter, 2, 2);
        SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        // The splitter moves under the mouse: each move is where the mouse is
        // now, in the splitter's client coordinates at that moment.
        for (int step = 1; step <= 2; ++step) {
            // Each drag goes in two steps, halfway and then all the way, so a splitter that adds
            // up offsets wrongly between moves would end in the wrong place. For 30 the stops are
            // 15 and 30.
            POINT to = Offset(grab, d.grow * step / 2);
            ScreenToClient(h, &to);
            SendMessageA(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
        }
        POINT end = Offset(grab, d.grow);
        ScreenToClient(h, &end);
        // The release is sent at the final place in the splitter's coordinates of that moment.
        // After it the capture must be gone and the strip closed up again.
        SendMessageA(h, WM_LBUTTONUP, 0, MAKELPARAM(end.x, end.y));
        EXPECT_EQ(GetCapture(), nullptr);
        EXPECT_EQ(Size(*pane->Control), d.expect);
        EXPECT_EQ(Total(), total);
        ExpectStrip();
    }
}

INSTANTIATE_TEST_SUITE_P(Aligns, WinSplitterDrag,
                         ::testing::Values(uint8_t(alLeft), uint8_t(alRight), uint8_t(alTop),
                                           uint8_t(alBottom)));

using WinSplitterRealDrag = WinSplitterDrag;

// The same drag with a real pointer. Holding the capture is the proof that the splitter got the
// press; the moves only start after that.
TEST_P(WinSplitterRealDrag, MovesTheSplitter) {
    BringWindowToTop(form->Handle());
    SetForegroundWindow(form->Handle());
    PumpFor(30);
    RealInput in;
    const POINT grab = ScreenPoint(*pane->Splitter, 2, 30);
    // The press must land on the splitter, which then holds the mouse; one
    // that did not is made again.
    bool grabbed = false;
    for (int attempt = 0; attempt < 3 && !grabbed; ++attempt) {
        ASSERT_TRUE(MoveAndSettle(in, grab)) << "synthesised input does not reach the window";
        in.Down(MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
        grabbed = PumpUntil([&] { return GetCapture() == pane->Splitter->Handle(); }, 1500);
        if (!grabbed) {
            in.Up(MOUSEEVENTF_LEFTUP);
            PumpFor(50);
        }
    }
    ASSERT_TRUE(grabbed);
    // A press that was taken back and repeated must not have moved the splitter, or the widths
    // below would be off.
    ASSERT_EQ(pane->Control->Width(), 94);
    PumpFor(30);
    // Both targets are measured from the grab point, not from each other, so the width goes from
    // 94 to 114 and then to 134.
    in.MoveTo({grab.x + 20, grab.y});
    EXPECT_TRUE(PumpUntil([&] { return pane->Control->Width() == 114; })) << pane->Control->Width();
    in.MoveTo({grab.x + 40, grab.y});
    EXPECT_TRUE(PumpUntil([&] { return pane->Control->Width() == 134; })) << pane->Control->Width();
    in.Up(MOUSEEVENTF_LEFTUP);
    PumpFor(100);
    EXPECT_EQ(pane->Control->Width(), 134);
    ExpectStrip();
}

// The test moves the pointer sideways and checks the width, which fits a pane aligned to the left.
INSTANTIATE_TEST_SUITE_P(Left, WinSplitterRealDrag, ::testing::Values(uint8_t(alLeft)));

// ---- nothing leaves an element before events are enabled ----

TEST_F(WinElement, InitFiresNothingIntoLinkedElementsUntilEventsAreEnabled) {
    Recorder rec;
    TestElement e(form.get());
    // Linked before Init on purpose: the points are bound, so only the disabled events keep the
    // recorder empty during the moves, the hide and show and the press that follow.
    LinkAll(e, rec);
    e.Control->SetBounds(0, 0, 10, 10);
    Place(e, 20, 30, 90, 40);
    e.Init();
    e.Control->SetBounds(25, 35, 95, 45);
    e.Control->SetVisible(false);
    e.Control->SetVisible(true);
    SendMessageA(e.Control->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
    PumpFor(20);
    EXPECT_TRUE(rec.events.empty());
    EXPECT_EQ(e.Control->Bounds(), R(25, 35, 95, 45));

    EnableEvents();
    // One call that changes both place and size gives one move event and one resize event. From
    // here on each action is expected to be reported exactly once.
    e.Control->SetBounds(30, 40, 100, 50);
    EXPECT_EQ(rec.Count(kMoved), 1);
    EXPECT_EQ(rec.Count(kResize), 1);
    e.Control->SetVisible(false);
    EXPECT_EQ(rec.Count(kHide), 1);
    e.Control->SetVisible(true);
    EXPECT_EQ(rec.Count(kShow), 1);
    e.Control->Focus();
    EXPECT_EQ(rec.Count(kSetFocus), 1);
    SetFocus(form->Handle());
    EXPECT_EQ(rec.Count(kKillFocus), 1);
    // The counts above have shown that each of these points fired, so the check cannot pass on an
    // empty list. None of these events carries a value.
    for (uint16_t p : {kMoved, kResize, kHide, kShow, kSetFocus, kKillFocus})
        EXPECT_TRUE(rec.AllEmptyKind(p)) << p;
}

// ---- look, border and window properties ----

struct LookCase {
    const char* name;
    DWORD createStyle = 0;
    uint8_t ctl3d = 0, borderStyle = 0;
    bool border = false;
    DWORD exStyle = 0;  // WS_EX_WINDOWEDGE aside, which the platform adds as it likes
};

class WinLook : public WinElement, public ::testing::WithParamInterface<LookCase> {};

// The create style is added to the default one before the control is made, so a case can start
// with a border and show whether Init keeps or drops it.
TEST_P(WinLook, Ctl3DAndBorderStyleSetTheEdges) {
    const LookCase& k = GetParam();
    TControl::CreateArgs args;
    args.style |= k.createStyle;
    TestElement e(form.get(), args);
    e.Width = 40;
    e.Height = 40;
    e.Ctl3D = k.ctl3d;
    e.BorderStyle = k.borderStyle;
    e.Init();
    EXPECT_EQ((e.Control->Style() & WS_BORDER) != 0, k.border);
    EXPECT_EQ(e.Control->ExStyle() & ~DWORD(WS_EX_WINDOWEDGE), k.exStyle);
}

// Ctl3D is looked at first. With 2 the edges stay as created, and with 1 there is a plain border
// whatever the border style says. With 0 the border style picks the edge: 0 sunken, 1 none, 2
// static, 3 modal frame, 4 sunken and modal, and an unknown 9 falls back to sunken.
INSTANTIATE_TEST_SUITE_P(
    Cases, WinLook,
    ::testing::Values(
        LookCase{.name = "LeftAsCreated", .createStyle = WS_BORDER, .ctl3d = 2, .borderStyle = 3,
                 .border = true, .exStyle = 0},
        LookCase{.name = "Sunken", .exStyle = WS_EX_CLIENTEDGE},
        LookCase{.name = "SunkenDropsTheBorder", .createStyle = WS_BORDER,
                 .exStyle = WS_EX_CLIENTEDGE},
        LookCase{.name = "Flat", .ctl3d = 1, .border = true, .exStyle = 0},
        LookCase{.name = "FlatIgnoresBorderStyle", .ctl3d = 1, .borderStyle = 2, .border = true,
                 .exStyle = 0},
        LookCase{.name = "NoEdge", .borderStyle = 1, .exStyle = 0},
        LookCase{.name = "StaticEdge", .borderStyle = 2, .exStyle = WS_EX_STATICEDGE},
        LookCase{.name = "ModalFrame", .borderStyle = 3, .exStyle = WS_EX_DLGMODALFRAME},
        LookCase{.name = "ClientAndModalFrame", .borderStyle = 4,
                 .exStyle = WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME},
        LookCase{.name = "UnknownBorderStyleKeepsTheSunkenEdge", .borderStyle = 9,
                 .exStyle = WS_EX_CLIENTEDGE}),
    [](const ::testing::TestParamInfo<LookCase>& i) { return std::string(i.param.name); });

TEST_F(WinElement, FlatStyleAddsBit8000) {
    for (uint8_t flat : {uint8_t(0), uint8_t(1)}) {
        TestElement e(form.get());
        e.FlatStyle = flat;
        e.Init();
        EXPECT_EQ((e.Control->Style() & 0x8000) != 0, flat != 0) << int(flat);
    }
}

// The parent panel gets a font that differs from the children's in face, size, style and colour,
// so an inherited font cannot be confused with a child's own.
TEST_F(WinElement, OtherPropertiesReachTheControl) {
    TestElement parentPanel(form.get());
    parentPanel.Font = MakeFont("Courier New", 14, fsItalic, 0x0000FF, ANSI_CHARSET);
    parentPanel.Init();

    TestElement own(parentPanel.Control.get());
    own.Font = MakeFont("Arial", 12, fsBold, 0x00FF00, DEFAULT_CHARSET);
    own.Enabled = 0;
    own.Init();
    EXPECT_EQ(own.Control->Font().face, "Arial");
    EXPECT_EQ(own.Control->Font().height, FontSizeToHeight(12));
    EXPECT_EQ(own.Control->Font().style, fsBold);
    EXPECT_EQ(own.Control->Font().color, 0x00FF00u);
    EXPECT_EQ(own.Control->Font().quality, ANTIALIASED_QUALITY);
    EXPECT_FALSE(own.Control->Enabled());

    TestElement inherits(parentPanel.Control.get());
    // ParentFont wins over the Font field. The field is filled with another face and size to show
    // that it is ignored.
    inherits.ParentFont = 1;
    inherits.Font = MakeFont("Arial", 30, 0, 0, 0);
    inherits.Init();
    EXPECT_EQ(inherits.Control->Font().face, "Courier New");
    EXPECT_EQ(inherits.Control->Font().height, FontSizeToHeight(14));
    EXPECT_TRUE(inherits.Control->Enabled());

    // The colour defaults to the parent's at construction.
    parentPanel.Control->SetColor(0x123456);
    // This element is never initialised: the colour is copied when it is constructed, so the
    // parent's colour has to be set before that.
    TestElement later(parentPanel.Control.get());
    EXPECT_EQ(later.Color, 0x123456u);
}

// The window property lets other code find the element from a bare window handle. It appears with
// Init and not with the control, so it is still null before that.
TEST_F(WinElement, WindowPropertyPointsAtTheElement) {
    TestElement e(form.get());
    EXPECT_EQ(GetPropA(e.Control->Handle(), "WINCTRL_"), nullptr);
    e.Init();
    ASSERT_TRUE(e.ControlProvider.IsSet());
    EXPECT_EQ(e.ControlProvider(), e.Control.get());
    EXPECT_EQ(e.ControlProviderRef(), &e.ControlProvider);
    // The property is stored without a type, so the address must be that of the TZKWin base;
    // whoever reads it back can only cast to that.
    EXPECT_EQ(GetPropA(e.Control->Handle(), "WINCTRL_"), static_cast<TZKWin*>(&e));
    EXPECT_EQ(GetPropA(e.Control->Handle(), "REBAR_"), nullptr);
    EXPECT_EQ(GetWindowLongPtrA(e.Control->Handle(), GWLP_USERDATA), 0);
}

// Fills a 20x20 memory bitmap green, lets the control erase it, reads a pixel.
struct EraseResult {
    LRESULT answer;
    COLORREF pixel;
};
EraseResult EraseOnGreen(HWND h) {
    // The bitmap is made compatible with the screen and not with the memory context, which starts
    // out with a monochrome bitmap and would give one without colours.
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, 20, 20);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bmp);
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    RECT r{0, 0, 20, 20};
    FillRect(dc, &r, green);
    DeleteObject(green);
    EraseResult out;
    out.answer = SendMessageA(h, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    out.pixel = GetPixel(dc, 5, 5);
    // A bitmap cannot be deleted while it is selected into a context, so the old one goes back
    // first.
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
    return out;
}

// Of the three placements only 2 makes a rebar band. All three answer 1 to the erase message, but
// the band leaves the background as it is: the pixel stays green, while the others are painted in
// the element's red.
TEST_F(WinElement, RebarBandPublishesItsRecordAndNeverErases) {
    for (int placement : {0, 2, 8}) {
        SCOPED_TRACE(placement);
        TestElement e(form.get());
        e.Width = 40;
        e.Height = 40;
        e.Color = RGB(255, 0, 0);
        e.Placement = placement;
        e.RebarText = "band";
        e.Init();
        HWND h = e.Control->Handle();
        const EraseResult erased = EraseOnGreen(h);
        EXPECT_EQ(erased.answer, 1);
        if (placement != 2) {
            EXPECT_EQ(erased.pixel, RGB(255, 0, 0));  // our class paints its colour
            EXPECT_EQ(GetPropA(h, "REBAR_"), nullptr);
            continue;
        }
        EXPECT_EQ(erased.pixel, RGB(0, 255, 0));
        void* rec = GetPropA(h, "REBAR_");
        ASSERT_NE(rec, nullptr);
        EXPECT_EQ(reinterpret_cast<void*>(GetWindowLongPtrA(h, GWLP_USERDATA)), rec);
        const uint8_t* b = static_cast<const uint8_t*>(rec);
        // The record is read by its bytes, as a consumer that only knows the layout would do it.
        // It opens with a 1 in a four-byte field, then the text pointer at offset 4 and the
        // control pointer at offset 8, each four bytes long.
        EXPECT_EQ(b[0], 1);
        EXPECT_EQ(b[1] | b[2] | b[3], 0);
        const char* text;
        TControl* control;
        memcpy(&text, b + 4, 4);
        memcpy(&control, b + 8, 4);
        EXPECT_STREQ(text, "band");
        EXPECT_EQ(control, e.Control.get());
        e.RebarText = "changed later";  // the record keeps its own copy
        EXPECT_STREQ(text, "band");
    }
}

// ---- lifetime ----

struct LayoutLog : TLayoutIntf {
    // Each call is kept as text so that order and arguments can be compared in one go. The control
    // is recorded only as 1 or 0 for present or null, as its address differs from run to run.
    std::vector<std::string> calls;
    void Register(TControl* c, int32_t p1, int32_t p2) override {
        calls.push_back("register " + std::to_string(c != nullptr) + " " + std::to_string(p1) +
                        " " + std::to_string(p2));
    }
    void Release(TControl* c) override {
        calls.push_back("release " + std::to_string(c != nullptr));
    }
};

// The log is declared outside the block because the element calls it once more from its
// destructor. That call must still carry a control, which shows that the release comes before the
// control is gone. Attaching null is allowed and leaves the field null.
TEST_F(WinElement, LayoutManagerIsToldOfTheControlAndOfItsEnd) {
    LayoutLog log;
    {
        TestElement e(form.get());
        e.LayoutParam1 = 7;
        e.LayoutParam2 = -3;
        e.Init();
        e.AttachLayout(&log);
        EXPECT_EQ(e.LayoutIntf, &log);
        EXPECT_EQ(log.calls, std::vector<std::string>{"register 1 7 -3"});
    }
    EXPECT_EQ(log.calls, (std::vector<std::string>{"register 1 7 -3", "release 1"}));
    TestElement none(form.get());
    none.Init();
    none.AttachLayout(nullptr);
    EXPECT_EQ(none.LayoutIntf, nullptr);
}

TEST_F(WinElement, DestructorFreesControlAndSplitter) {
    // The handles are copied out because the element and its members are gone when they are
    // checked. The form's child list must be empty too, or the form would go on aligning controls
    // that no longer exist.
    HWND control, splitter;
    {
        TestElement e(form.get());
        e.Align = alLeft;
        e.Width = 80;
        GiveSplitter(e);
        e.Init();
        control = e.Control->Handle();
        splitter = e.Splitter->Handle();
        ASSERT_TRUE(IsWindow(control) && IsWindow(splitter));
    }
    EXPECT_FALSE(IsWindow(control));
    EXPECT_FALSE(IsWindow(splitter));
    EXPECT_TRUE(form->Children().empty());
}

// The window can go without the object being told to, for example together with a parent.
// ControlGone turns to 1 at that moment, and the element's destructor then has to leave the window
// alone.
TEST_F(WinElement, WindowDestroyedByThePlatformIsLeftAlone) {
    auto e = std::make_unique<TestElement>(form.get());
    e->Init();
    EXPECT_EQ(e->ControlGone, 0);
    DestroyWindow(e->Control->Handle());
    EXPECT_EQ(e->ControlGone, 1);
    e.reset();  // must not touch the gone window
    EXPECT_TRUE(form->Children().empty());
}

// ---- window calls: what a setter sends, and the one window procedure ----


struct NoChangeCase {
    // The message is the one the platform sends at the start of such a change. Counting none of
    // them shows that the setter noticed the equal value and made no call at all.
    const char* name;
    void (*act)(TControl& c);
    UINT msg = 0;  // what the call would send if it did anything
};

// Each setter is given the value the control has already.
const NoChangeCase kNoChange[] = {
    {"SameBounds", [](TControl& c) { c.SetBounds(10, 20, 100, 50); }, WM_WINDOWPOSCHANGING},
    {"SamePosition", [](TControl& c) { c.SetPosition(10, 20); }, WM_WINDOWPOSCHANGING},
    {"SameSize", [](TControl& c) { c.SetSize(100, 50); }, WM_WINDOWPOSCHANGING},
    {"SameStyle", [](TControl& c) { c.SetStyle(c.Style()); }, WM_STYLECHANGING},
    {"SameExStyle", [](TControl& c) { c.SetExStyle(c.ExStyle()); }, WM_NCCALCSIZE},
    {"SameLook", [](TControl& c) { c.SetCtl3D(c.Ctl3D()); }, WM_NCCALCSIZE},
    {"SameEnabled", [](TControl& c) { c.SetEnabled(true); }, WM_ENABLE},
    {"SameTabStop", [](TControl& c) { c.SetTabStop(c.TabStop()); }, WM_STYLECHANGING},
};

class WinCalls : public WinElement, public ::testing::WithParamInterface<NoChangeCase> {};

// The start values match the ones written in the table, and they are set before the counter exists
// so that their own messages are not counted. Comparing the bounds afterwards makes sure that the
// call really was a no-op.
TEST_P(WinCalls, SetterGivenTheCurrentValueSendsNothing) {
    TControl c(form.get(), {});
    c.SetBounds(10, 20, 100, 50);
    c.SetCtl3D(false);
    MessageCount count;
    GetParam().act(c);
    EXPECT_EQ(count.Of(c.Handle(), GetParam().msg), 0);
    EXPECT_EQ(c.Bounds(), R(10, 20, 100, 50));
}

INSTANTIATE_TEST_SUITE_P(Setters, WinCalls, ::testing::ValuesIn(kNoChange),
                         [](const auto& info) { return std::string(info.param.name); });

// The two styles are two separate writes, so the platform announces two style changes. The frame
// is worked out once, after both, where separate setters would each cause it.
TEST_F(WinElement, StyleAndExStyleTogetherChangeTheFrameOnce) {
    TControl c(form.get(), {});
    c.SetBounds(10, 20, 100, 50);
    MessageCount count;
    c.SetStyles(c.Style() | WS_BORDER, c.ExStyle() | WS_EX_CLIENTEDGE);
    EXPECT_EQ(count.Of(c.Handle(), WM_STYLECHANGING), 2);
    EXPECT_EQ(count.Of(c.Handle(), WM_NCCALCSIZE), 1);
    EXPECT_TRUE(c.Style() & WS_BORDER);
    EXPECT_TRUE(c.ExStyle() & WS_EX_CLIENTEDGE);
    // The client area follows the new frame: a 1-pixel border and a 2-pixel edge.
    EXPECT_EQ(c.ClientRect(), R(0, 0, 94, 44));
}

// The batch collects what would each realign the children and does it once when it goes out of
// scope. With margins of 5 and no spacing the child ends at 5, 5 with 320 - 10 = 310 by 220 - 10 =
// 210.
TEST_F(WinElement, BatchedChangesPlaceAnAlignedChildOnce) {
    TControl parent(form.get(), {});
    parent.SetBounds(10, 10, 300, 200);
    TControl child(&parent, {});
    child.SetAlign(alClient);
    ASSERT_EQ(child.Bounds(), R(2, 2, 296, 196));
    MessageCount count;
    {
        TControl::AlignBatch once(parent);
        parent.SetMargins({5, 5, 5, 5});
        parent.SetSpacing(0);
        parent.SetSize(320, 220);
        EXPECT_EQ(count.Of(child.Handle(), WM_WINDOWPOSCHANGING), 0) << "placed before the batch ended";
    }
    EXPECT_EQ(count.Of(child.Handle(), WM_WINDOWPOSCHANGING), 1);
    EXPECT_EQ(child.Bounds(), R(5, 5, 310, 210));

    // Without a batch each change places it again.
    count.Clear();
    // Each of these two changes moves the child: first to an inset of 1, then to 1 + 2 = 3, which
    // leaves 320 - 6 = 314 by 214. That makes two placements where the batch needed one.
    parent.SetMargins({1, 1, 1, 1});
    parent.SetSpacing(2);
    EXPECT_EQ(count.Of(child.Handle(), WM_WINDOWPOSCHANGING), 2);
    EXPECT_EQ(child.Bounds(), R(3, 3, 314, 214));
}

// A control set up in several steps inside a hold: placed once, at the end,
// where the last step put it and with the frame the styles give.
struct HoldCase {
    // The steps start from a control at 10, 20 with size 100x50. The client rectangle tells
    // whether the frame was recomputed, because a border makes it smaller than the bounds.
    const char* name;
    void (*steps)(TControl&);
    TRect bounds;   // where it ends
    TRect client;   // its client area then
};

const HoldCase kHolds[] = {
    {"MoveThenSize",
     [](TControl& c) {
         // The size change must keep the position that was only gathered so far, not the one the
         // window still has.
         c.SetPosition(30, 40);
         c.SetSize(120, 60);
     },
     R(30, 40, 120, 60), R(0, 0, 120, 60)},
    {"SizeMoveSizeAgain",
     [](TControl& c) {
         // SetWidth changes one number of the gathered place, so it has to build on 5, 6, 70, 80
         // from the line above. The first size is overwritten and never reaches the window.
         c.SetSize(50, 50);
         c.SetBounds(5, 6, 70, 80);
         c.SetWidth(90);
     },
     R(5, 6, 90, 80), R(0, 0, 90, 80)},
    {"BorderAndPlace",
     [](TControl& c) {
         // The style is written inside the hold but its frame takes effect with the placement at
         // the end: one pixel on each side leaves 98 by 48.
         c.SetStyle(c.Style() | WS_BORDER);
         c.SetBounds(15, 25, 100, 50);
     },
     R(15, 25, 100, 50), R(0, 0, 98, 48)},
    {"BorderOnly",
     [](TControl& c) { c.SetStyles(c.Style() | WS_BORDER, c.ExStyle() | WS_EX_CLIENTEDGE); },
     R(10, 20, 100, 50), R(0, 0, 94, 44)},
    {"BackWhereItWas",
     [](TControl& c) {
         // Moved away and back again, so at the end nothing differs from the window and no
         // placement is expected at all.
         c.SetBounds(0, 0, 10, 10);
         c.SetBounds(10, 20, 100, 50);
     },
     R(10, 20, 100, 50), R(0, 0, 100, 50)},
};

class WinPlacementHold : public WinElement, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(WinPlacementHold, PlacesTheControlOnceWhenItEnds) {
    TControl c(form.get(), {});
    c.SetBounds(10, 20, 100, 50);
    MessageCount count;
    {
        TControl::PlacementHold once(c);
        GetParam().steps(c);
        EXPECT_EQ(count.Of(c.Handle(), WM_WINDOWPOSCHANGING), 0) << "placed inside the hold";
        EXPECT_EQ(count.Of(c.Handle(), WM_NCCALCSIZE), 0) << "framed inside the hold";
        EXPECT_EQ(c.Bounds(), GetParam().bounds) << "the hold answers the place it gathered";
    }
    // Whether one placement or none is expected follows from the case itself: the place differs
    // from the start, or the client area is smaller than the bounds because of a new frame.
    const bool moved = !(GetParam().bounds == R(10, 20, 100, 50));
    const bool framed = !(GetParam().client == R(0, 0, GetParam().bounds.Width(), GetParam().bounds.Height()));
    EXPECT_EQ(count.Of(c.Handle(), WM_WINDOWPOSCHANGING), moved || framed ? 1 : 0);
    RECT r{};
    GetWindowRect(c.Handle(), &r);
    // A RECT is two points in a row, so mapping two points converts both corners from the screen
    // to the form. This asks the window itself and not the control, whose own answer could still
    // be the gathered one.
    MapWindowPoints(nullptr, form->Handle(), reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ((TRect{r.left, r.top, r.right, r.bottom}), GetParam().bounds);
    EXPECT_EQ(c.ClientRect(), GetParam().client);
}

INSTANTIATE_TEST_SUITE_P(Steps, WinPlacementHold, ::testing::ValuesIn(kHolds),
                         [](const auto& info) { return std::string(info.param.name); });

// Holds on the same control count as one, and only the end of the outermost places it. Showing the
// control inside the hold is the exception: the gathered place is applied first, and what changes
// afterwards is gathered again.
TEST_F(WinElement, HeldControlIsPlacedBeforeItShowsAndHoldsNest) {
    TControl::CreateArgs a;
    a.style = WS_CHILD;  // hidden
    TControl c(form.get(), a);
    MessageCount count;
    {
        TControl::PlacementHold outer(c);
        {
            TControl::PlacementHold inner(c);
            c.SetBounds(20, 30, 80, 40);
        }
        EXPECT_EQ(count.Of(c.Handle(), WM_WINDOWPOSCHANGING), 0) << "the inner hold placed it";
        c.SetVisible(true);
        // Shown where it was to be, not first where it was made.
        EXPECT_EQ(c.Bounds(), R(20, 30, 80, 40));
        RECT r{};
        GetWindowRect(c.Handle(), &r);
        MapWindowPoints(nullptr, form->Handle(), reinterpret_cast<POINT*>(&r), 2);
        EXPECT_EQ((TRect{r.left, r.top, r.right, r.bottom}), R(20, 30, 80, 40));
        // Made after the control has been shown, so this change is left for the end of the outer
        // hold.
        c.SetSize(60, 40);
    }
    EXPECT_EQ(c.Bounds(), R(20, 30, 60, 40));
    EXPECT_TRUE(IsWindowVisible(c.Handle()));
}

TEST_F(WinElement, RaiseAndShowIsOnePlacementWithTheHeldOne) {
    TControl::CreateArgs a;
    a.style = WS_CHILD;  // hidden, and below the sibling made before it
    TControl sibling(form.get(), {});
    TControl c(form.get(), a);
    // Another window lies above the new control, which the test needs for the raise to have
    // something to do.
    ASSERT_NE(GetWindow(c.Handle(), GW_HWNDPREV), nullptr);
    MessageCount count;
    {
        TControl::PlacementHold once(c);
        c.SetStyle(c.Style() | WS_BORDER);
        c.SetBounds(5, 5, 50, 30);
        // Place, frame, order and visibility all go out in this one placement. Nothing is left for
        // the end of the hold, so the count is still 1 after it.
        c.RaiseAndShow(true);
        EXPECT_EQ(count.Of(c.Handle(), WM_WINDOWPOSCHANGING), 1);
    }
    EXPECT_EQ(count.Of(c.Handle(), WM_WINDOWPOSCHANGING), 1) << "placed again when the hold ended";
    EXPECT_EQ(GetWindow(c.Handle(), GW_HWNDPREV), nullptr) << "not on top of its siblings";
    EXPECT_TRUE(IsWindowVisible(c.Handle()));
    EXPECT_EQ(c.Bounds(), R(5, 5, 50, 30));
    EXPECT_EQ(c.ClientRect(), R(0, 0, 48, 28));
    // Shown already: raising it again only raises it.
    BringWindowToTop(sibling.Handle());
    count.Clear();
    c.RaiseAndShow(true);
    EXPECT_EQ(GetWindow(c.Handle(), GW_HWNDPREV), nullptr);
    EXPECT_EQ(count.Of(c.Handle(), WM_WINDOWPOSCHANGING), 1);
    c.RaiseAndShow(false);
    EXPECT_FALSE(IsWindowVisible(c.Handle()));
}

// The platform or a handler puts a held control elsewhere than the hold
// asked while the hold places it: from then on Bounds answers where it is,
// and the hold's end does not place it back.
struct PlatformSays {
    // Clamp limits the width to 60, MoveOnResize moves the control from its resize handler, and
    // HalveHeightChange lets half of a height change through.
    enum Kind { Clamp, MoveOnResize, HalveHeightChange } kind;
    TControl* c = nullptr;
    bool moved = false;
    // Changing the WINDOWPOS in this message changes where the window goes. Returning false lets
    // the message run on to the control and the platform. The size in it only counts when
    // SWP_NOSIZE is not set, so it is left alone otherwise.
    bool Hook(TMsg& m, LRESULT&) {
        if (m.message == WM_WINDOWPOSCHANGING) {
            auto& p = *reinterpret_cast<WINDOWPOS*>(m.lParam);
            if (kind == Clamp && !(p.flags & SWP_NOSIZE) && p.cx > 60) p.cx = 60;
            // As a size filter that allows half of each change does.
            if (kind == HalveHeightChange && !(p.flags & SWP_NOSIZE)) p.cy = c->Height() + (p.cy - c->Height()) / 2;
        }
        return false;
    }
    void Resized(TControl*) {
        // The flag limits this to a single move, so a further resize report cannot start another.
        if (kind == MoveOnResize && !moved) {
            moved = true;
            c->SetPosition(40, 45);
        }
    }
};

// The move from the handler is a placement of its own, so that case counts 2 and the others 1. For
// the size filter, 50 high with 90 asked gives 50 + 40 / 2 = 70; a second question about the same
// request would end elsewhere.
struct HeldElsewhereCase {
    const char* name;
    PlatformSays::Kind kind;
    int placements;  // every placement from the hold's start to well after its end
    TRect bounds;    // where it ends
};

const HeldElsewhereCase kHeldElsewhere[] = {
    {"ClampedByTheWindow", PlatformSays::Clamp, 1, R(5, 5, 60, 90)},
    {"MovedByItsResizeHandler", PlatformSays::MoveOnResize, 2, R(40, 45, 100, 90)},
    // From 50 high, asked for 90: the filter is asked once and allows 20.
    {"SizeFilteredByHalf", PlatformSays::HalveHeightChange, 1, R(5, 5, 100, 70)},
};

class WinHeldElsewhere : public WinElement, public ::testing::WithParamInterface<HeldElsewhereCase> {};

// The hold wanted 5, 5 and 100x90 and got something else. Inside the hold the control must already
// answer the real place, and at its end the difference must not be taken for a change still to be
// made.
TEST_P(WinHeldElsewhere, BoundsFollowsTheWindowAndTheEndPlacesNothingBack) {
    TControl::CreateArgs a;
    a.style = WS_CHILD;  // hidden: shown by the hold's placement
    a.bounds = R(0, 0, 30, 50);
    TControl c(form.get(), a);
    PlatformSays says{GetParam().kind};
    says.c = &c;
    c.AttachHook(TMessageSlot::Of<&PlatformSays::Hook>(&says));
    c.onResize = TNotifySlot::Of<&PlatformSays::Resized>(&says);
    MessageCount count;
    auto onScreen = [&] {
        RECT r{};
        GetWindowRect(c.Handle(), &r);
        MapWindowPoints(nullptr, form->Handle(), reinterpret_cast<POINT*>(&r), 2);
        return TRect{r.left, r.top, r.right, r.bottom};
    };
    {
        TControl::PlacementHold once(c);
        c.SetBounds(5, 5, 100, 90);
        c.RaiseAndShow(true);
        EXPECT_EQ(c.Bounds(), onScreen()) << "the hold answers a place the window does not have";
    }
    // Gives a late placement the chance to arrive before the count and the place are checked.
    PumpFor(20);
    EXPECT_EQ(count.Of(c.Handle(), WM_WINDOWPOSCHANGING), GetParam().placements);
    EXPECT_EQ(onScreen(), GetParam().bounds);
    EXPECT_EQ(c.Bounds(), GetParam().bounds);
}

INSTANTIATE_TEST_SUITE_P(Cases, WinHeldElsewhere, ::testing::ValuesIn(kHeldElsewhere),
                         [](const auto& info) { return std::string(info.param.name); });

// Handlers that add or remove controls in the middle of the form's DPI
// change: a removed control is not called, an added one (made at the new DPI
// already) is neither rescaled nor released from a hold it never took, and
// every control aligns its children again afterwards.
struct DpiWalk {
    enum What { DeleteALaterOne, AddOneInOnDpiChange, AddOneInOnDpiChanging } what;
    TForm* form = nullptr;
    std::vector<std::string> called;
    // Destroyed in place: its slot would still be found set if the walk
    // called into it.
    InPlace<TControl> later;
    std::unique_ptr<TControl> added, addedChild;

    // Runs as the form's DPI change reaches the first control. Depending on the case it destroys
    // the control that comes after it in the walk or adds a new one behind it.
    void First(TControl*, int) {
        called.push_back("first");
        if (what == DeleteALaterOne) later.Destroy();
        if (what == AddOneInOnDpiChange) Add();
    }
    void Later(TControl*, int) { called.push_back("later"); }
    void Added(TControl*, int) { called.push_back("added"); }
    void Changing(TForm*, int) {
        if (what == AddOneInOnDpiChanging) Add();
    }
    // The added control gets an aligned child so that the test can see later whether it still
    // aligns its children. Its own DPI handler is linked only to show that it is not called.
    void Add() {
        added = std::make_unique<TControl>(form, TControl::CreateArgs{});
        added->onDpiChange = TMethod<void(TControl*, int)>::Of<&DpiWalk::Added>(this);
        addedChild = std::make_unique<TControl>(added.get(), TControl::CreateArgs{});
        addedChild->SetAlign(alClient);
    }
    ~DpiWalk() {
        // The child goes before the control whose window holds its own.
        addedChild.reset();
        added.reset();
    }
};

struct DpiWalkCase {
    const char* name;
    DpiWalk::What what;
    std::vector<std::string> called;  // whose onDpiChange ran, in order
};

const DpiWalkCase kDpiWalks[] = {
    {"DeleteALaterOne", DpiWalk::DeleteALaterOne, {"first"}},
    {"AddOneInOnDpiChange", DpiWalk::AddOneInOnDpiChange, {"first", "later"}},
    {"AddOneInOnDpiChanging", DpiWalk::AddOneInOnDpiChanging, {"first", "later"}},
};

class WinDpiWalk : public WinElement, public ::testing::WithParamInterface<DpiWalkCase> {};

TEST_P(WinDpiWalk, HandlersMayAddOrRemoveControls) {
    // Kept so that the form can be put back at the end; the change in between is to one and a half
    // times this, 96 to 144 for example.
    const int dpi = form->FormDpi();
    auto walk = std::make_unique<DpiWalk>();
    walk->what = GetParam().what;
    walk->form = form.get();
    using DpiSlot = TMethod<void(TControl*, int)>;
    // Made before the later one, which puts it first in the walk. The expected lists depend on
    // that order.
    TControl first(form.get(), {});
    TControl firstChild(&first, {});
    firstChild.SetAlign(alClient);
    first.onDpiChange = DpiSlot::Of<&DpiWalk::First>(walk.get());
    walk->later.Make(form.get(), TControl::CreateArgs{}).onDpiChange = DpiSlot::Of<&DpiWalk::Later>(walk.get());
    form->onDpiChanging = TMethod<void(TForm*, int)>::Of<&DpiWalk::Changing>(walk.get());

    form->ChangeDpi(dpi * 3 / 2, nullptr);
    form->onDpiChanging = {};
    EXPECT_EQ(walk->called, GetParam().called);

    // Every control aligns its children again, the added one too.
    first.SetBounds(0, 0, 150, 80);
    // Resizing the control afterwards shows that its alignment is no longer held back: a gap of 2
    // on each side leaves 150 - 4 = 146 by 80 - 4 = 76 for the child.
    EXPECT_EQ(firstChild.Bounds(), R(2, 2, 146, 76));
    if (walk->added) {
        walk->added->SetBounds(0, 0, 200, 100);
        EXPECT_EQ(walk->addedChild->Bounds(), R(2, 2, 196, 96)) << "the added control defers its alignment for good";
    }
    // The slot points into the walk object, and the DPI change on the last line would call it, so
    // it is cleared before the walk is destroyed.
    first.onDpiChange = {};
    walk.reset();
    form->ChangeDpi(dpi, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, WinDpiWalk, ::testing::ValuesIn(kDpiWalks),
                         [](const auto& info) { return std::string(info.param.name); });

// Only bits that shape the frame recompute it: a class's own bits and
// clipping flags are a style write and no frame change.
struct StyleCase {
    // A null class name means the library's own window class. The caller can name extra bits that
    // shape the frame of a platform class, since the general style bits do not cover those.
    const char* name;
    const char* className;
    DWORD style;
    DWORD add;          // written on top of style
    DWORD classFrame;   // what the caller says shapes the class's frame
    int frameChanges;   // WM_NCCALCSIZE
};

const StyleCase kStyles[] = {
    {"ButtonType", "BUTTON", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, BS_CHECKBOX | BS_PUSHLIKE, 0, 0},
    {"Clipping", nullptr, WS_CHILD | WS_VISIBLE, WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0},
    {"Border", nullptr, WS_CHILD | WS_VISIBLE, WS_BORDER, 0, 1},
    {"ScrollBar", nullptr, WS_CHILD | WS_VISIBLE, WS_VSCROLL, 0, 1},
    {"ToolbarPlacing", TOOLBARCLASSNAMEA, WS_CHILD | WS_VISIBLE | CCS_NORESIZE | CCS_NODIVIDER, CCS_NOPARENTALIGN,
     CCS_NODIVIDER, 0},
};

class WinStyleFrame : public WinElement, public ::testing::WithParamInterface<StyleCase> {};

// The extended style is passed unchanged, so exactly one style change is announced whatever the
// case. The toolbar case names CCS_NODIVIDER as a frame bit but adds a different one, so no frame
// change follows.
TEST_P(WinStyleFrame, FrameIsRecomputedOnlyForBitsThatShapeIt) {
    const StyleCase& k = GetParam();
    TControl::CreateArgs a;
    a.className = k.className;
    a.style = k.style;
    a.bounds = R(10, 10, 120, 40);
    TControl c(form.get(), a);
    MessageCount count;
    c.SetStyles(c.Style() | k.add, c.ExStyle(), k.classFrame);
    EXPECT_EQ(count.Of(c.Handle(), WM_STYLECHANGING), 1);
    EXPECT_EQ(count.Of(c.Handle(), WM_NCCALCSIZE), k.frameChanges);
    EXPECT_EQ(c.Style() & k.add, k.add);
}

INSTANTIATE_TEST_SUITE_P(Bits, WinStyleFrame, ::testing::ValuesIn(kStyles),
                         [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the toolbar case above: here the named bit itself is the one that changes,
// and so the frame is worked out again. The client height drops from 40 to 38.
TEST_F(WinElement, ToolbarDividerNamedAsAFrameBitChangesTheClientArea) {
    TControl::CreateArgs a;
    a.className = TOOLBARCLASSNAMEA;
    a.style = WS_CHILD | WS_VISIBLE | CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER;
    a.bounds = R(10, 10, 120, 40);
    TControl c(form.get(), a);
    ASSERT_EQ(c.ClientRect(), R(0, 0, 120, 40));
    c.SetStyles(c.Style() & ~DWORD(CCS_NODIVIDER), c.ExStyle(), CCS_NODIVIDER);
    // The divider takes two rows above the client area.
    EXPECT_EQ(c.ClientRect().Height(), 38);
}

TEST_F(WinElement, SameFontAgainSendsNothing) {
    TControl::CreateArgs a;
    a.className = "BUTTON";
    a.style = WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON;
    TFontSpec bold;
    bold.face = "Tahoma";
    bold.height = -13;
    bold.style = TFontSpec::styleBold;
    a.font = &bold;
    TControl c(form.get(), a);
    // Asks the platform's button which font it uses, right after creation, so a font that only
    // reached the control object would be noticed.
    const HFONT made = reinterpret_cast<HFONT>(SendMessageA(c.Handle(), WM_GETFONT, 0, 0));
    LOGFONTA lf{};
    ASSERT_TRUE(GetObjectA(made, sizeof lf, &lf));
    EXPECT_EQ(lf.lfHeight, -13) << "made with another font than it was given";
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    MessageCount count;
    // The counter starts after creation, so only this call can add to it. The control compares the
    // whole description, which is why a change of colour alone does count below, although the
    // letters keep their shape.
    c.SetFont(bold);
    EXPECT_EQ(count.Of(c.Handle(), WM_SETFONT), 0);
    TFontSpec red = bold;
    red.color = RGB(255, 0, 0);
    c.SetFont(red);
    EXPECT_EQ(count.Of(c.Handle(), WM_SETFONT), 1) << "a new colour is a new font";
}

TEST_F(WinElement, UnicodeWindowKeepsTextOutsideTheAnsiCodePage) {
    // Our procedure sits in front of a comctl32 window, which is Unicode: the
    // text must reach it without a trip through the ANSI code page.
    TControl::CreateArgs a;
    a.className = TOOLBARCLASSNAMEA;
    a.style = WS_CHILD | WS_VISIBLE | CCS_NORESIZE | CCS_NOPARENTALIGN;
    a.bounds = R(10, 10, 200, 40);
    TControl b(form.get(), a);
    ASSERT_TRUE(IsWindowUnicode(b.Handle()));
    const wchar_t text[] = L"\u0421\u0434\u0435\u043b\u0430\u043d\u043e";
    // The wide calls are used on both ends, so the only place where the text could pass through
    // the ANSI code page is our procedure in between.
    SetWindowTextW(b.Handle(), text);
    wchar_t back[32] = {};
    GetWindowTextW(b.Handle(), back, 32);
    EXPECT_STREQ(back, text);
    // And the control still gets its messages.
    int resized = 0;
    struct Counter {
        int* n;
        void Resized(TControl*) { ++*n; }
    } counter{&resized};
    b.onResize = TNotifySlot::Of<&Counter::Resized>(&counter);
    b.SetSize(150, 30);
    EXPECT_EQ(resized, 1);
}

// The lookup has to give null for a window that is not ours and for a null handle, as it is used
// on whatever has the focus. After the control is gone its old handle must find nothing, since the
// platform may give the number to another window.
TEST_F(WinElement, ProcedureFindsItsControlAndLetsGoOfIt) {
    auto c = std::make_unique<TControl>(form.get(), TControl::CreateArgs{});
    const HWND h = c->Handle();
    EXPECT_EQ(TControl::FromHandle(h), c.get());
    EXPECT_EQ(TControl::FromHandle(GetDesktopWindow()), nullptr);
    EXPECT_EQ(TControl::FromHandle(nullptr), nullptr);
    c.reset();
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(TControl::FromHandle(h), nullptr);
}

// A window procedure put in front of ours later, as other code may do.
WNDPROC g_beforeOurs = nullptr;
// Globals, because a window procedure gets no pointer of its own. The test clears the list before
// it installs the procedure.
std::vector<UINT> g_outerSeen;
// Records the message and passes it on unchanged. CallWindowProcA is needed because the stored
// value may be a handle the platform made up and not an address that can be called.
LRESULT CALLBACK OuterProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    g_outerSeen.push_back(m);
    return CallWindowProcA(g_beforeOurs, h, m, w, l);
}

TEST_F(WinElement, ProcedurePutInFrontOfOursKeepsItsChainWhileTheWindowGoes) {
    TControl::CreateArgs p;
    p.bounds = R(10, 10, 200, 100);
    auto parent = std::make_unique<TControl>(form.get(), p);
    TControl::CreateArgs a;
    a.className = "BUTTON";
    a.style = WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX;
    a.bounds = R(5, 5, 100, 20);
    auto child = std::make_unique<TControl>(parent.get(), a);
    const HWND h = child->Handle();
    g_outerSeen.clear();
    g_beforeOurs = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&OuterProc)));
    int clicks = 0;
    struct Counter {
        int* n;
        void Click(TControl*) { ++*n; }
    } counter{&clicks};
    child->onClick = TNotifySlot::Of<&Counter::Click>(&counter);
    // Through the outer procedure, ours, and the button's own.
    SendMessageA(h, BM_CLICK, 0, 0);
    // The check mark is set by the button's own procedure and the click is counted by our control,
    // so the two checks together show that the message passed through the whole chain.
    EXPECT_EQ(SendMessageA(h, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(clicks, 1);

    // The parent goes first and takes the child's window with it: the child's
    // control lets go, and the messages of the going window still run
    // through the whole chain to the button's own procedure.
    parent.reset();
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(child->Handle(), nullptr);
    EXPECT_EQ(TControl::FromHandle(h), nullptr);
    // WM_NCDESTROY is the last message a window gets. Finding it in the list shows that the outer
    // procedure stayed in the chain to the very end.
    EXPECT_NE(std::find(g_outerSeen.begin(), g_outerSeen.end(), UINT(WM_NCDESTROY)), g_outerSeen.end());
    EXPECT_EQ(clicks, 1);
    child.reset();  // nothing left to destroy
}

// Teardown fires nothing: an element's hide at its end reaches no element,
// which may be gone already.

TEST_F(WinElement, DestroyedElementFiresNothingIntoAnElementAlreadyGone) {
    // These are static and keep their values between tests, so they are reset before a target is
    // made.
    GoneTarget::gone = false;
    GoneTarget::reachedAfterGone = 0;
    auto e = std::make_unique<TestElement>(form.get());
    Place(*e, 10, 10, 80, 40);
    e->Init();
    auto target = std::make_unique<GoneTarget>();
    for (TEventPoint* p : {&e->onHide, &e->onResize, &e->onMove, &e->onKillFocus, &e->onSetFocus})
        BindPoint<&GoneTarget::Take>(0, *p, target.get());
    EnableEvents();
    // With the focus on the control, its destruction also takes the focus away, so the focus
    // output is tried along with hide, resize and move.
    e->Control->Focus();
    PumpFor(10);
    // The target goes first and leaves the element with points bound to an object that no longer
    // exists. Any output fired by the element's destructor would now be counted as reaching it.
    target.reset();
    e.reset();
    EXPECT_EQ(GoneTarget::reachedAfterGone, 0);
}

}  // namespace

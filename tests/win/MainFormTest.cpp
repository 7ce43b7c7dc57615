// TZKMainForm through real windows, messages, the registry and profile
// files. The first form of a process makes the application object, so every
// test builds its own application-main form and the fixture destroys it: the
// next test starts with no application object at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "elements/zkMainForm.h"
#include "schemas/zkMainForm_5CA0380.h"
#include "tests/Data.h"
#include "tests/Xdotool.h"
#include "tests/win/Pixels.h"
#include "tests/win/Stores.h"
#include "tests/win/Support.h"

namespace {

// ---- the queue ----

// Dispatches whatever arrives for ms milliseconds. A WM_QUIT that an earlier
// close left behind is dropped: it belongs to no loop of ours.
void Pump(DWORD ms = 30) {
    // The unsigned subtraction in the loop's condition stays right when the tick counter wraps: a
    // start of 0xFFFFFFF0 and a reading of 0x10 give 0x20, 32 ms. The test stands at the end of
    // the loop, so Pump(0) still empties the queue once.
    const DWORD start = GetTickCount();
    MSG m;
    do {
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            // PeekMessageA hands over WM_QUIT like any other message and does not end the loop by
            // itself, so it has to be sorted out by hand here.
            if (m.message == WM_QUIT) continue;
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
        // Gives the processor away between looks at the queue; without it the loop would spin for
        // the whole wait and compete with the processes that send the input.
        Sleep(1);
    } while (GetTickCount() - start < ms);
}

// Takes out quit messages alone, by giving WM_QUIT as both ends of the filter, and leaves
// everything else queued. The quit belongs to the thread, not to a window, so it outlives the form
// whose close asked for it and would end the next test's Applet->Run at once.
void DropQuit() {
    MSG m;
    while (PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

// A thread timer that calls fn once after ms, so that a modal loop the test
// starts always has a way out.
class OneShot {
public:
    // With no window given, SetTimer ignores the id passed and returns a new one, so the object
    // can be matched to its timer only after the call. Registering it afterwards is early enough:
    // a timer is delivered while the thread dispatches messages, and none are dispatched in
    // between.
    OneShot(UINT ms, std::function<void()> fn) : fn_(std::move(fn)) {
        id_ = SetTimer(nullptr, 0, ms, &OneShot::Fire);
        Live().push_back(this);
    }
    // Runs whether or not the timer went off; killing a timer that is already gone just fails.
    // Leaving the list is what keeps Fire from reaching a dead object.
    ~OneShot() {
        KillTimer(nullptr, id_);
        Live().erase(std::remove(Live().begin(), Live().end(), this), Live().end());
    }
    // Live holds the object's address and the destructor kills the timer by its id, so a copy
    // would be unknown to Fire and would stop the original's timer when it went.
    OneShot(const OneShot&) = delete;
    OneShot& operator=(const OneShot&) = delete;
    // Set before fn_ runs. The tests read it to tell a loop that ended by itself from one that a
    // watchdog had to end.
    bool fired = false;

private:
    // A timer procedure is given the timer's id and no pointer of the caller's, so this list is
    // the way from an id back to its object.
    static std::vector<OneShot*>& Live() {
        static std::vector<OneShot*> live;
        return live;
    }
    // A timer set by SetTimer repeats until killed. It is marked and killed before fn_ runs,
    // because fn_ may dispatch messages itself and would otherwise be entered again. The return
    // straight after the call matters too: fn_ may create or destroy a OneShot, which changes the
    // list being walked.
    static void CALLBACK Fire(HWND, UINT, UINT_PTR id, DWORD) {
        for (OneShot* s : Live()) {
            if (s->id_ != id || s->fired) continue;
            s->fired = true;
            KillTimer(nullptr, id);
            s->fn_();
            return;
        }
    }
    std::function<void()> fn_;
    UINT_PTR id_ = 0;
};

// ---- what the form's points reach ----

enum Point : uint16_t {
    // These numbers are what the logs hold, so a failure prints them bare: a log of { 8, 9 } is
    // kStart followed by kShow, and { 11, 10 } is the drag command followed by kMouseDown.
    kMove = 1,
    kActivate,
    kDeactivate,
    kClose,
    kCloseQuery,
    kEndSession,
    kEndSessionQuery,
    kStart,
    kShow,
    kMouseDown,
    kDragCommand,  // a message spy, not a point
};

// Stands in for the elements a schema links to the form: logs every point
// that reaches it, in order, and answers reads with `answer`.
struct Probe {
    // Take adds to both vectors, Answer to log alone, so an index into one is no index into the
    // other once both kinds of point are linked to the same probe.
    std::vector<int> log;
    std::vector<TData> values;
    int32_t answer = 0;
    std::function<void(int)> spy;  // runs the moment a point arrives

    // For points that tell something. The entry and a copy of the value are stored before spy
    // runs, so spy finds them already there.
    void Take(TData& v, uint16_t index) {
        log.push_back(index);
        values.push_back(v);
        if (spy) spy(index);
    }
    // For points that ask something: the value passed in is overwritten with answer. The spy runs
    // first, so it could still change the answer for this very read.
    void Answer(TData& v, uint16_t index) {
        log.push_back(index);
        if (spy) spy(index);
        SetInt(v, answer);
    }
    int Count(int index) const { return int(std::count(log.begin(), log.end(), index)); }
};

// A message hook on a control: counts one message number and may answer it
// so that the window never sees it.
struct MessageSpy {
    UINT message = 0;
    bool answer = false;
    std::vector<TMsg> seen;
    std::function<void(const TMsg&)> also;

    // A matching message is recorded even when it is answered here. Returning true ends its way
    // with result as the reply; returning false lets it go on to the control, and result is then
    // left untouched. The also callback runs in either case, before that choice.
    bool Hook(TMsg& m, LRESULT& result) {
        if (m.message != message) return false;
        seen.push_back(m);
        if (also) also(m);
        if (!answer) return false;
        result = 0;
        return true;
    }
    int Count() const { return int(seen.size()); }
};

HWND H(TZKMainForm& f) { return f.Control->Handle(); }

// Turns a point of the window's client area into the screen coordinates that the pointer commands
// need; Pos then writes it as those commands take it, so {320, 240} becomes "320 240".
POINT ScreenOf(HWND h, int x, int y) {
    POINT p{x, y};
    ClientToScreen(h, &p);
    return p;
}

std::string Pos(POINT p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

// The left button held down for real, through the X server, on a small
// window of its own in the screen's corner that never takes the activation,
// so that no form of the test sees the press; released at the end.
class HeldLeftButton {
public:
    // The window covers x from 10 to 69 and y from 10 to 49, so the pointer at 40, 30 is in its
    // middle. The press waits until the window is visible; sent earlier, it would land on whatever
    // lies beneath.
    HeldLeftButton() {
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "HeldLeftButtonSpot";
        RegisterClassA(&wc);  // again for each: fails harmlessly
        spot_ = CreateWindowExA(WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, wc.lpszClassName,
                                "", WS_POPUP | WS_VISIBLE, 10, 10, 60, 40, nullptr, nullptr,
                                wc.hInstance, nullptr);
        PumpUntil([&] { return IsWindowVisible(spot_) != FALSE; });
        // The wait for the button runs only if the command succeeded, and down_ becomes true only
        // once the system itself reports the button as down. Tests assert Down() before relying on
        // it, since the press travels through another process.
        down_ = Xdotool("mousemove 40 30 mousedown 1") && PumpUntil(LeftDown);
    }
    // The button is let go and seen to be up while the window still exists, so the release lands
    // on it and not on a form below. The last Pump clears away what the release and the
    // destruction left in the queue.
    ~HeldLeftButton() {
        Xdotool("mouseup 1");
        PumpUntil([] { return !LeftDown(); });
        DestroyWindow(spot_);
        Pump();
    }
    HeldLeftButton(const HeldLeftButton&) = delete;
    HeldLeftButton& operator=(const HeldLeftButton&) = delete;
    bool Down() const { return down_; }

private:
    // The top bit is the button's state at this moment, whatever messages have been read so far;
    // the other bits are masked off because they say nothing about it being down now.
    static bool LeftDown() { return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0; }
    HWND spot_ = nullptr;
    bool down_ = false;
};


// ---- the fixture ----

class MainFormTest : public ::testing::Test {
protected:
    // The assertion on Applet guards the whole fixture: with an application object left over, the
    // first form made here would be a follower and most expectations would be about the wrong kind
    // of form. The window count is taken last, so it is the level TearDown must come back to.
    void SetUp() override {
        ResetShare();
        DropQuit();
        ASSERT_EQ(Applet, nullptr) << "an earlier test left its application object";
        FollowerForms.Clear();  // a leak is reported by the test that made it
        windowsBefore_ = LiveHandles(HandleKind::Window);
    }

    // Followers go before the main form, because destroying the main form takes the windows it
    // owns with it. The queue is emptied and the quit dropped before the checks, so that nothing
    // of this test reaches the next one. The three expectations then catch a leaked application
    // object, follower entry or window.
    void TearDown() override {
        followers.clear();
        main.reset();
        Pump(0);
        DropQuit();
        ResetShare();
        EXPECT_EQ(Applet, nullptr);
        EXPECT_EQ(FollowerForms.Count(), 0);
        EXPECT_EQ(LiveHandles(HandleKind::Window), windowsBefore_);
    }

    // A form set up the way the main schema sets up its own, 400 x 300 and
    // not draggable (a stray press would start a modal drag); tweak runs just
    // before Init.
    std::unique_ptr<TZKMainForm> NewForm(TControl* parent,
                                         const std::function<void(TZKMainForm&)>& tweak = {}) {
        // The defaults come first so that tweak can replace any of them, and all of it comes
        // before Init, which reads these properties to build the window. The place 20, 105 does
        // not last: the position routine moves the form during Init.
        auto f = std::make_unique<TZKMainForm>(parent);
        StandardSettings(*f);
        Place(*f, 20, 105, 400, 300);
        f->AlphaBlend = 255;
        f->SetCaption("Main form test");
        f->SetBorderStyle(3);
        f->WindowState = 0;
        f->DragByClient = 0;
        // The routine is bound to the form's address. That stays valid when the unique_ptr is
        // returned and moved into main or followers, since a move passes the pointer on and leaves
        // the object where it is.
        f->PositionRoutine = TMethod<void(bool)>::Of<&TZKMainForm::CentreOnScreen>(f.get());
        if (tweak) tweak(*f);
        f->Init();
        return f;
    }

    // The old form is destroyed before the new one is made, not by the assignment: while it lives
    // the application object exists, and the new form would become a follower. A reference from an
    // earlier call is dead after the next one.
    TZKMainForm& MakeMain(const std::function<void(TZKMainForm&)>& tweak = {}) {
        main.reset();
        main = NewForm(nullptr, tweak);
        return *main;
    }

    // Needs a main form to exist already, or this form would become it. Without a parent the
    // window is owned by the application's window, with one by the parent's. The reference stays
    // valid as the vector grows, because the vector holds pointers and the forms do not move.
    TZKMainForm& MakeFollower(TControl* parent = nullptr,
                              const std::function<void(TZKMainForm&)>& tweak = {}) {
        followers.push_back(NewForm(parent, tweak));
        return *followers.back();
    }

    // Where Init puts a 400 x 300 form: the middle of the screen.
    static Box Centred() {
        // On a screen of 1024 x 768 this gives (1024 - 400) / 2 = 312 and (768 - 300) / 2 = 234.
        const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
        return {(cx - 400) / 2, (cy - 300) / 2, 400, 300};
    }

    // A new main form set up as the last: centred by Init, then put back at
    // its first show where the last one was stored.
    TZKMainForm& Reopen(const std::function<void(TZKMainForm&)>& setup, const Box& stored) {
        // MakeMain would destroy the old form as well, but here it has to be gone before
        // ResetShare, so that no living form has the shared state changed under it. Whoever calls
        // this must not use its earlier reference to the main form again.
        main.reset();
        ResetShare();
        TZKMainForm& next = MakeMain(setup);
        EXPECT_EQ(BoxOf(H(next)), Centred());
        next.Run();
        EXPECT_EQ(BoxOf(H(next)), stored);
        return next;
    }

    // The main form running, its activation and deactivation logged by the probe.
    TZKMainForm& RunMainWatchingActivation() {
        // The points are linked before Run, so the activation that comes with the first show is
        // logged too. Tests that want a clean start clear the log themselves.
        TZKMainForm& m = MakeMain();
        BindPoint<&Probe::Take>(kActivate, m.onActivate, &probe);
        BindPoint<&Probe::Take>(kDeactivate, m.onDeactivate, &probe);
        m.Run();
        Pump();
        return m;
    }

    // The spy is filled in before it is attached, so it can match from the first message on. A
    // caller that wants also sets it on the returned reference, which stays valid for the whole
    // test.
    MessageSpy& Watch(TControl& c, UINT message, bool answer = false) {
        spies.emplace_back();
        MessageSpy& s = spies.back();
        s.message = message;
        s.answer = answer;
        c.AttachHook(TMessageSlot::Of<&MessageSpy::Hook>(&s));
        return s;
    }

    // Declared before the forms: hooks and links into them must outlive
    // every window.
    Probe probe, other;
    // A deque and not a vector: each hook keeps the address of its spy, and adding at the end of a
    // deque leaves the existing elements in place, while a vector could move them all.
    std::deque<MessageSpy> spies;
    std::unique_ptr<TZKMainForm> main;
    std::vector<std::unique_ptr<TZKMainForm>> followers;

private:
    int windowsBefore_ = 0;
};

// ---- the application object ----

TEST_F(MainFormTest, FirstFormMakesTheApplicationObjectLaterOnesFollowIt) {
    TZKMainForm& m = MakeMain();
    ASSERT_NE(Applet, nullptr);
    EXPECT_EQ(m.IsAppMain, 1);
    EXPECT_EQ(Applet->mainForm, m.FormControl());
    EXPECT_EQ(GetWindow(H(m), GW_OWNER), Applet->Handle());
    EXPECT_EQ(FollowerForms.Count(), 0);

    // Kept so that the check below proves it is the same object: a follower must not replace the
    // application object with another one.
    TApplication* app = Applet;
    TZKMainForm& f = MakeFollower();
    EXPECT_EQ(f.IsAppMain, 0);
    EXPECT_EQ(Applet, app);
    EXPECT_EQ(Applet->mainForm, m.FormControl());
    EXPECT_EQ(GetWindow(H(f), GW_OWNER), Applet->Handle());
    ASSERT_EQ(FollowerForms.Count(), 1);
    // The list keeps a follower's window handle as the number in the entry's object slot and
    // leaves the entry's text empty, so a follower is looked up by handle and not by name.
    EXPECT_EQ(FollowerForms.Object(0), reinterpret_cast<intptr_t>(H(f)));
    EXPECT_EQ(FollowerForms[0], "");

    followers.clear();
    EXPECT_EQ(FollowerForms.Count(), 0);
    main.reset();
    EXPECT_EQ(Applet, nullptr);

    // The next first form is the application's main form again.
    EXPECT_EQ(MakeMain().IsAppMain, 1);
    EXPECT_NE(Applet, nullptr);
}

TEST_F(MainFormTest, FollowerThatOutlivesTheMainFormLeavesNoStaleHandle) {
    MakeMain();
    TZKMainForm& f = MakeFollower();
    // Copied while the window exists. After the main form is gone the value serves only for
    // comparison, to show that the window died and that the list no longer holds its number.
    const HWND h = H(f);
    main.reset();  // takes the windows it owns with it
    EXPECT_FALSE(IsWindow(h));
    followers.clear();
    EXPECT_EQ(FollowerForms.IndexOfObject(reinterpret_cast<intptr_t>(h)), -1);
}

// ---- set-up operations ----

struct BorderRow {
    // The bits that border style n puts on the window, in the style and in the extended style. The
    // test takes the frame bits off first and adds these, so a zero means that the style leaves
    // the window without any of them.
    int n = 0;
    DWORD style = 0, ex = 0;
};
const BorderRow kBorderRows[] = {
    {.n = 0, .style = 0, .ex = 0},
    {.n = 1, .style = 0xC20000, .ex = 0},
    {.n = 2, .style = 0xC70000, .ex = 0},
    {.n = 3, .style = 0xC00000, .ex = 0x100},
    {.n = 4, .style = 0xC00000, .ex = 0x80},
    {.n = 5, .style = 0xC40000, .ex = 0x80},
    {.n = 6, .style = 0, .ex = 0x1},
    {.n = 7, .style = 0x40000, .ex = 0x80},
    {.n = 8, .style = 0, .ex = 0x201},
    {.n = 9, .style = 0x40000, .ex = 0x200},
};

TEST_F(MainFormTest, BorderStyleReplacesFrameBitsAndLeavesTheRest) {
    TZKMainForm& m = MakeMain();
    const HWND h = H(m);
    // The platform keeps WS_EX_WINDOWEDGE in step with the frame on its own.
    const DWORD edge = WS_EX_WINDOWEDGE;
    // Two opposite starting points: with every frame bit set, a bit that is not cleared shows;
    // with none set, a bit that is not added shows. The system menu bit differs as well, to prove
    // that it is left alone both ways.
    struct Start {
        const char* name;
        DWORD style = 0, ex = 0;
    };
    const Start starts[] = {
        {.name = "every frame bit set, system menu on",
         .style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_BORDER,
         .ex = WS_EX_DLGMODALFRAME | WS_EX_TOOLWINDOW | WS_EX_WINDOWEDGE | WS_EX_ACCEPTFILES},
        {.name = "no frame bit, system menu off", .style = WS_CLIPCHILDREN, .ex = 0},
    };
    for (const Start& s : starts) {
        for (const BorderRow& row : kBorderRows) {
            SCOPED_TRACE(std::string(s.name) + ", border style " + std::to_string(row.n));
            SetWindowLongA(h, GWL_STYLE, LONG(s.style));
            SetWindowLongA(h, GWL_EXSTYLE, LONG(s.ex));
            // Read back, not taken from the row: the platform may alter what it is given, so the
            // expectation has to start from what the window really has.
            const DWORD style0 = DWORD(GetWindowLongA(h, GWL_STYLE));
            const DWORD ex0 = DWORD(GetWindowLongA(h, GWL_EXSTYLE));

            m.SetBorderStyle(row.n);
            const DWORD style = DWORD(GetWindowLongA(h, GWL_STYLE));
            const DWORD ex = DWORD(GetWindowLongA(h, GWL_EXSTYLE));
            // Traced for style 5 over the first start: WS_OVERLAPPEDWINDOW is 0xCF0000; without
            // 0xC70000 it leaves 0x080000, the system menu; with 0xC40000 added the frame part
            // becomes 0xCC0000. Bits outside the mask, such as WS_CLIPCHILDREN, pass through.
            EXPECT_EQ(style, (style0 & ~DWORD(0xC70000)) | row.style);
            // The mask already implies this, since 0x80000 lies outside 0xC70000; as its own check
            // it makes a failure name the system menu.
            EXPECT_EQ(style & WS_SYSMENU, style0 & WS_SYSMENU);
            EXPECT_EQ(ex & ~edge, ((ex0 & ~DWORD(0x181)) | row.ex) & ~edge);
        }
    }
}

TEST_F(MainFormTest, BorderStyleOutOfRangeChangesNothing) {
    TZKMainForm& m = MakeMain();
    // Starts from a style with bits in both words, so that an out-of-range number taken as style 0
    // or as the fixture's style 3 would be noticed. 10 is the first number past the last row, -1
    // the first below.
    m.SetBorderStyle(5);
    const DWORD style = m.Control->Style(), ex = m.Control->ExStyle();
    for (int n : {10, 11, 255, -1}) {
        SCOPED_TRACE(n);
        m.SetBorderStyle(n);
        EXPECT_EQ(m.Control->Style(), style);
        EXPECT_EQ(m.Control->ExStyle(), ex);
    }
}

TEST_F(MainFormTest, CaptionAndTaskbarSettingsReachTheApplicationWindowOnlyFromItsMainForm) {
    TZKMainForm& m = MakeMain();
    const HWND app = Applet->Handle();
    char text[64];

    // One call on the main form has to reach two windows, its own and the application's. The
    // follower's call further down must reach its own alone, which is why the application's text
    // is read again after it.
    m.SetCaption("ToolBtn v1.0 test");
    GetWindowTextA(H(m), text, sizeof text);
    EXPECT_STREQ(text, "ToolBtn v1.0 test");
    GetWindowTextA(app, text, sizeof text);
    EXPECT_STREQ(text, "ToolBtn v1.0 test");

    TZKMainForm& f = MakeFollower();
    f.SetCaption("second");
    GetWindowTextA(H(f), text, sizeof text);
    EXPECT_STREQ(text, "second");
    GetWindowTextA(app, text, sizeof text);
    EXPECT_STREQ(text, "ToolBtn v1.0 test");

    // Neither a 0 from the main form nor a 1 from the follower may touch the application window,
    // so the style is compared whole after both calls. Then the main form's 1 must set both bits
    // of 0x81: 0x80, the tool window bit that keeps a window off the taskbar, and 0x1.
    const DWORD ex0 = DWORD(GetWindowLongA(app, GWL_EXSTYLE));
    m.SetHideFromTaskbar(0);
    f.SetHideFromTaskbar(1);
    EXPECT_EQ(DWORD(GetWindowLongA(app, GWL_EXSTYLE)), ex0);
    m.SetHideFromTaskbar(1);
    EXPECT_EQ(DWORD(GetWindowLongA(app, GWL_EXSTYLE)) & 0x81u, 0x81u);
}

// LoadIconA returns a shared system icon that must not be destroyed. The copy is an icon of its
// own, which a form can take over and free.
HICON NewIcon(LPCSTR stock) { return CopyIcon(LoadIconA(nullptr, stock)); }
// The message returns the handle in use and not a copy, so comparing handles shows whether two
// windows share one icon.
HICON BigIcon(HWND h) { return reinterpret_cast<HICON>(SendMessageA(h, WM_GETICON, ICON_BIG, 0)); }

TEST_F(MainFormTest, SetIconGivesTheFormAndTheApplicationTheBigIconAndFreesTheOldOne) {
    TZKMainForm& m = MakeMain();
    // Counted after the main form is made and before the two copies, so that the later counts
    // cover just a and b.
    const int icons0 = LiveHandles(HandleKind::Icon);
    const HICON a = NewIcon(MAKEINTRESOURCEA(32512));  // IDI_APPLICATION
    const HICON b = NewIcon(MAKEINTRESOURCEA(32515));  // IDI_WARNING
    ASSERT_TRUE(a && b);

    m.SetIcon(a);
    EXPECT_EQ(BigIcon(H(m)), a);
    EXPECT_EQ(BigIcon(Applet->Handle()), a);
    m.SetIcon(b);
    EXPECT_EQ(BigIcon(H(m)), b);
    EXPECT_EQ(BigIcon(Applet->Handle()), b);
    EXPECT_FALSE(IconAlive(a));
    EXPECT_TRUE(IconAlive(b));
    // Two icons were made and one was freed, hence one more than before, though two windows show
    // it: the application uses the form's handle and has no icon of its own. Destroying the form
    // then frees b and brings the count back.
    EXPECT_EQ(LiveHandles(HandleKind::Icon), icons0 + 1);

    main.reset();
    EXPECT_EQ(LiveHandles(HandleKind::Icon), icons0);
}

TEST_F(MainFormTest, SetIconWithNoneTakesACopyOfTheParentFormsIcon) {
    TZKMainForm& m = MakeMain();
    const HICON a = NewIcon(MAKEINTRESOURCEA(32512));
    m.SetIcon(a);
    // The parent is given as the main form's control, which is where the follower finds the icon
    // to copy.
    TZKMainForm& f = MakeFollower(m.Control.get());
    const HICON before = BigIcon(Applet->Handle());

    f.SetIcon(nullptr);
    const HICON got = BigIcon(H(f));
    EXPECT_NE(got, nullptr);
    EXPECT_NE(got, a) << "a shared handle would be freed twice";
    EXPECT_EQ(BigIcon(Applet->Handle()), before) << "only the main form sets the application's";

    // Destroying the follower frees its copy. Had it held the main form's handle, that icon would
    // be dead now and the main form would be showing a freed one.
    followers.clear();
    EXPECT_TRUE(IconAlive(a));
    EXPECT_EQ(BigIcon(H(m)), a);
}

// ---- Init ----

TEST_F(MainFormTest, InitCreatesTheFormHiddenAndCentresItTruncatingTowardZero) {
    const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
    struct Row {
        int width = 0, height = 0;
    };
    // Odd leftovers, one of them negative: (-3) / 2 is -1, not -2.
    const Row rows[] = {{.width = 401, .height = 301},
                        {.width = cx + 3, .height = cy + 5}};
    // On a screen 1024 wide the first row gives (1024 - 401) / 2 = 311. In the second the form is
    // larger than the screen: the leftover height of -5 gives -2 and not -3.
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.width) + "x" + std::to_string(r.height));
        TZKMainForm& m = MakeMain([&](TZKMainForm& f) {
            f.Width = r.width;
            f.Height = r.height;
        });
        const Box b = BoxOf(H(m));
        // Asserted and not merely expected: if the platform had cut the oversized form down, the
        // positions below would be computed for a size the window does not have.
        ASSERT_EQ(b.width, r.width);
        ASSERT_EQ(b.height, r.height);
        EXPECT_EQ(b.left, (cx - r.width) / 2);
        EXPECT_EQ(b.top, (cy - r.height) / 2);
        // The window stays hidden although Visible is 1: Init only keeps the property, and Run
        // applies it. The control's tag leads back from the platform's control to this object.
        EXPECT_FALSE(IsWindowVisible(H(m)));
        EXPECT_EQ(m.Visible, 1);
        EXPECT_EQ(m.Control->tag, reinterpret_cast<intptr_t>(&m));

        // Saving through the centring routine leaves the form where it is.
        SetWindowPos(H(m), nullptr, 7, 9, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        m.CentreOnScreen(true);
        EXPECT_EQ(BoxOf(H(m)), (Box{7, 9, r.width, r.height}));
    }
}

TEST_F(MainFormTest, AlphaBlendMakesTheFormLayeredUnlessOpaque) {
    struct Row {
        uint8_t alpha;
        bool layered;
    };
    // 0 is among the rows because it is a real value, fully transparent, and must not be taken for
    // "not set"; 254 is the nearest to the one value that leaves the form unlayered.
    for (const Row& r : {Row{.alpha = 128, .layered = true}, Row{.alpha = 0, .layered = true},
                         Row{.alpha = 254, .layered = true}, Row{.alpha = 255, .layered = false}}) {
        SCOPED_TRACE(int(r.alpha));
        TZKMainForm& m = MakeMain([&](TZKMainForm& f) { f.AlphaBlend = r.alpha; });
        const bool layered = (m.Control->ExStyle() & WS_EX_LAYERED) != 0;
        ASSERT_EQ(layered, r.layered);
        // An opaque form has no layer attributes to read, so the call below would fail for it.
        if (!layered) continue;
        BYTE alpha = 0;
        DWORD flags = 0;
        ASSERT_TRUE(GetLayeredWindowAttributes(H(m), nullptr, &alpha, &flags));
        EXPECT_EQ(alpha, r.alpha);
        EXPECT_EQ(flags, DWORD(LWA_ALPHA));
    }
}

TEST_F(MainFormTest, ClientSizingMakesWidthAndHeightTheClientArea) {
    struct Row {
        const char* name;
        uint8_t clientSizing = 0;
        // A width or height of 0 means that the form keeps the one its window has. The last row
        // leaves the width out this way and compares it with the width set just before Init.
        int border = 0, width = 0, height = 0;
    };
    const Row rows[] = {
        {.name = "client, caption", .clientSizing = 1, .border = 3, .width = 300, .height = 200},
        {.name = "client, sizing frame", .clientSizing = 1, .border = 2, .width = 333,
         .height = 222},
        {.name = "window size", .border = 2, .width = 300, .height = 200},
        {.name = "client height only", .clientSizing = 1, .border = 2, .height = 200},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        int widthBefore = 0;
        TZKMainForm& m = MakeMain([&](TZKMainForm& f) {
            f.SetBorderStyle(r.border);
            f.ClientSizing = r.clientSizing;
            f.Width = r.width;
            f.Height = r.height;
            // A width of its own, well above the smallest the platform allows.
            f.Control->SetWidth(345);
            widthBefore = f.Control->Width();
        });
        // A client rectangle starts at 0, 0, so its right and bottom are the client area's width
        // and height. With client sizing these must equal the properties and the window comes out
        // taller by its caption and frame; without it the window has the given size and the client
        // area is the smaller one.
        RECT client;
        GetClientRect(H(m), &client);
        const Box b = BoxOf(H(m));
        if (r.clientSizing) {
            if (r.width)
                EXPECT_EQ(client.right, r.width);
            else
                EXPECT_EQ(b.width, widthBefore);
            EXPECT_EQ(client.bottom, r.height);
            EXPECT_GT(b.height, r.height);
        } else {
            EXPECT_EQ(b.width, r.width);
            EXPECT_EQ(b.height, r.height);
            EXPECT_LT(client.bottom, r.height);
        }
    }
}

// ---- Run ----

TEST_F(MainFormTest, RunFiresOnStartBeforeTheFormIsShown) {
    struct Row {
        uint8_t visible;
    };
    for (const Row& r : {Row{.visible = 1}, Row{.visible = 0}}) {
        SCOPED_TRACE(int(r.visible));
        probe.log.clear();
        TZKMainForm& m = MakeMain([&](TZKMainForm& f) { f.Visible = r.visible; });
        BindPoint<&Probe::Take>(kStart, m.onStart, &probe);
        BindPoint<&Probe::Take>(kShow, m.onShow, &probe);
        // Begins as true, so that a start point that never fires fails the check too.
        bool visibleAtStart = true;
        // Looks at the window from inside the point, since after Run the form is already shown.
        // The lambda refers to variables of this round, so it is taken off the probe before they
        // go.
        probe.spy = [&](int i) {
            if (i == kStart) visibleAtStart = IsWindowVisible(H(m)) != FALSE;
        };
        m.Run();
        probe.spy = nullptr;

        EXPECT_FALSE(visibleAtStart);
        EXPECT_EQ(IsWindowVisible(H(m)) != FALSE, r.visible == 1);
        EXPECT_EQ(IsWindowVisible(Applet->Handle()) != FALSE, r.visible == 1);
        // A form that runs with Visible at 0 has had its start but not its first show, so
        // FirstShown stays 0 and onShow is absent from the log. The application's window follows
        // the same choice.
        EXPECT_EQ(m.FirstShown, r.visible);
        const std::vector<int> started{kStart}, shown{kStart, kShow};
        EXPECT_EQ(probe.log, r.visible ? shown : started);
        ResetShare();
    }
}

TEST_F(MainFormTest, EventsAreInertUntilRun) {
    TZKMainForm& m = MakeMain();
    // Counts the messages that reach the window, whatever the events do. It proves that the move
    // took place while onMove stayed silent; a probe count of 0 alone could also mean that nothing
    // moved.
    MessageSpy& moves = Watch(*m.Control, WM_MOVE);
    BindPoint<&Probe::Take>(kMove, m.onMove, &probe);
    MoveWindow(H(m), 30, 40, 400, 300, TRUE);
    ASSERT_GT(moves.Count(), 0);
    EXPECT_EQ(probe.Count(kMove), 0);

    m.Run();
    // Taken after Run, because the show may bring moves of its own. From here on each WM_MOVE must
    // fire the point exactly once, so both counts have to grow alike.
    const int moves0 = moves.Count(), fired0 = probe.Count(kMove);
    MoveWindow(H(m), 50, 60, 400, 300, TRUE);
    EXPECT_GT(moves.Count(), moves0);
    EXPECT_EQ(probe.Count(kMove) - fired0, moves.Count() - moves0);

    // Reads answer nothing either, so CloseQuery cannot refuse before Run.
    ResetShare();
    probe.log.clear();
    TZKMainForm& n = MakeMain();
    BindPoint<&Probe::Answer>(kCloseQuery, n.CloseQuery, &probe);
    probe.answer = 1;
    // Shown by hand, without Run, so events are still off. The linked query would refuse with its
    // 1, but it is not asked, and the close goes through and ends the application.
    n.Control->SetVisible(true);
    SendMessageA(H(n), WM_CLOSE, 0, 0);
    EXPECT_EQ(probe.Count(kCloseQuery), 0);
    EXPECT_TRUE(Applet->Terminated());
}

struct StateRow {
    uint8_t state = 0;
    bool iconic = false, zoomed = false;
};

TEST_F(MainFormTest, WindowStateIsAppliedAtTheFirstShowOnly) {
    for (const StateRow& r :
         {StateRow{.state = 0},
          StateRow{.state = 1, .iconic = true},
          StateRow{.state = 2, .zoomed = true},
          StateRow{.state = 3}}) {
        SCOPED_TRACE(int(r.state));
        TZKMainForm& m = MakeMain([&](TZKMainForm& f) { f.WindowState = r.state; });
        // The state is kept until the show; a form that Init minimised or maximised would fail
        // here.
        EXPECT_FALSE(IsIconic(H(m)) || IsZoomed(H(m))) << "applied before the show";
        m.Run();
        Pump();
        EXPECT_EQ(IsIconic(H(m)) != FALSE, r.iconic);
        EXPECT_EQ(IsZoomed(H(m)) != FALSE, r.zoomed);

        // Brought back to normal, hidden and shown once more: a state applied at every show would
        // return now. State 3 is in the rows as a value that must leave the form neither minimised
        // nor maximised.
        ShowWindow(H(m), SW_RESTORE);
        m.Control->SetVisible(false);
        m.Control->SetVisible(true);
        Pump();
        EXPECT_FALSE(IsIconic(H(m)));
        EXPECT_FALSE(IsZoomed(H(m)));
        ResetShare();
    }
}

// ---- messages ----

TEST_F(MainFormTest, EveryMoveFiresOnMoveOnceAndTheApplicationFollows) {
    TZKMainForm& m = MakeMain();
    // The expected number of events is taken from this spy and not written down, because how many
    // WM_MOVE messages one call makes is the platform's affair.
    MessageSpy& moves = Watch(*m.Control, WM_MOVE);
    BindPoint<&Probe::Take>(kMove, m.onMove, &probe);
    m.Run();
    Pump();
    const HWND app = Applet->Handle();

    struct Step {
        const char* name;
        std::function<void()> act;
        Box expect;
    };
    const HWND h = H(m);
    const Step steps[] = {
        {.name = "SetWindowPos move",
         .act = [&] { SetWindowPos(h, nullptr, 50, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER); },
         .expect = {50, 60, 400, 300}},
        {.name = "MoveWindow move and size", .act = [&] { MoveWindow(h, 123, 45, 500, 320, TRUE); },
         .expect = {123, 45, 500, 320}},
        {.name = "size from the right edge only",
         .act = [&] { SetWindowPos(h, nullptr, 0, 0, 450, 320, SWP_NOMOVE | SWP_NOZORDER); },
         .expect = {123, 45, 450, 320}},
        {.name = "a WM_MOVE sent by hand",
         .act = [&] { SendMessageA(h, WM_MOVE, 0, MAKELPARAM(1, 2)); },
         .expect = {123, 45, 450, 320}},
    };
    // Each step starts from the place the one before it left. In the third the form does not move,
    // yet the application's window has to take the new width of 450. In the last the message
    // claims 1, 2, but the application's window must stay with the form's real place, 123, 45.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        const int seen0 = moves.Count(), fired0 = probe.Count(kMove);
        s.act();
        Pump();
        EXPECT_EQ(probe.Count(kMove) - fired0, moves.Count() - seen0);
        EXPECT_EQ(BoxOf(h), s.expect);
        const RECT a = WindowRect(app);
        EXPECT_EQ(a.left, s.expect.left);
        EXPECT_EQ(a.top, s.expect.top);
        EXPECT_EQ(a.right - a.left, s.expect.width);
    }
    // The comparisons above would also hold if neither side ever counted anything; this makes sure
    // that moves really came.
    EXPECT_GE(moves.Count(), 3);
}

TEST_F(MainFormTest, ActivationStateSelectsActivateOrDeactivate) {
    TZKMainForm& m = RunMainWatchingActivation();
    struct Row {
        const char* name;
        WPARAM wParam = 0;
        int activate = 0, deactivate = 0;
    };
    // The low word is the state and the high word tells whether the window is minimised.
    // WA_INACTIVE with that flag is 0x10000, so the form must look at the low word alone: taken
    // whole, the value is not 0 and would pass for an activation. State 3 selects neither point.
    const Row rows[] = {
        {.name = "active", .wParam = MAKEWPARAM(WA_ACTIVE, 0), .activate = 1, .deactivate = 0},
        {.name = "click active", .wParam = MAKEWPARAM(WA_CLICKACTIVE, 0), .activate = 1,
         .deactivate = 0},
        {.name = "inactive", .wParam = MAKEWPARAM(WA_INACTIVE, 0), .activate = 0, .deactivate = 1},
        {.name = "inactive while minimised", .wParam = MAKEWPARAM(WA_INACTIVE, 1), .activate = 0,
         .deactivate = 1},
        {.name = "active while minimised", .wParam = MAKEWPARAM(WA_ACTIVE, 1), .activate = 1,
         .deactivate = 0},
        {.name = "no such state", .wParam = MAKEWPARAM(3, 0), .activate = 0, .deactivate = 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        probe.log.clear();
        SendMessageA(H(m), WM_ACTIVATE, r.wParam, 0);
        EXPECT_EQ(probe.Count(kActivate), r.activate);
        EXPECT_EQ(probe.Count(kDeactivate), r.deactivate);
    }
}

TEST_F(MainFormTest, RealActivationChangesReachTheForm) {
    TZKMainForm& m = RunMainWatchingActivation();
    EXPECT_EQ(GetActiveWindow(), H(m));
    EXPECT_GE(probe.Count(kActivate), 1);

    // Within this test the name hides the fixture's second probe. None of this form's points are
    // linked, so the log holds what happened to the main form alone.
    TZKMainForm& other = MakeFollower();
    probe.log.clear();
    other.Control->SetVisible(true);
    Pump();
    ASSERT_EQ(GetActiveWindow(), H(other));
    EXPECT_EQ(probe.log, std::vector<int>{kDeactivate});

    probe.log.clear();
    SetActiveWindow(H(m));
    Pump();
    EXPECT_EQ(probe.log, std::vector<int>{kActivate});

    // Deactivated while minimised: the message carries the minimised flag.
    MessageSpy& activations = Watch(*m.Control, WM_ACTIVATE);
    // Minimising changes the activation by itself, so the log and the spy are both cleared after
    // it; what they hold next comes from the switch to the other form.
    ShowWindow(H(m), SW_MINIMIZE);
    Pump();
    ASSERT_TRUE(IsIconic(H(m)));
    probe.log.clear();
    activations.seen.clear();
    SetActiveWindow(H(other));
    Pump();
    ASSERT_EQ(GetActiveWindow(), H(other));
    ASSERT_EQ(activations.Count(), 1);
    EXPECT_EQ(activations.seen[0].wParam, MAKEWPARAM(WA_INACTIVE, 1));
    EXPECT_EQ(probe.log, std::vector<int>{kDeactivate});
}

TEST_F(MainFormTest, SessionEndAsksEndSessionQuery) {
    TZKMainForm& m = MakeMain();
    BindPoint<&Probe::Take>(kEndSession, m.onEndSession, &probe);
    m.Run();
    struct Row {
        const char* name;
        bool linked = false;
        int32_t answer = 0;
        LRESULT result;
    };
    // The form's answer is turned round on its way out: 0 or no link lets the session end and
    // gives TRUE, any other value, -1 included, refuses and gives FALSE.
    const Row rows[] = {
        {.name = "unlinked", .answer = 0, .result = TRUE},
        {.name = "answers 0", .linked = true, .answer = 0, .result = TRUE},
        {.name = "answers 1", .linked = true, .answer = 1, .result = FALSE},
        {.name = "answers -1", .linked = true, .answer = -1, .result = FALSE},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // One form serves all rows, so the link of the row before has to be taken off first. The
        // message goes to the application's window and must reach the form from there:
        // onEndSession is told first, then the query is asked.
        m.EndSessionQuery = TEventPoint{};
        if (r.linked) BindPoint<&Probe::Answer>(kEndSessionQuery, m.EndSessionQuery, &probe);
        probe.answer = r.answer;
        probe.log.clear();
        EXPECT_EQ(SendMessageA(Applet->Handle(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF),
                  r.result);
        const std::vector<int> asked{kEndSession, kEndSessionQuery}, told{kEndSession};
        EXPECT_EQ(probe.log, r.linked ? asked : told);
    }
}

struct CloseCase {
    const char* name;
    bool linked = false;
    int32_t answer = 0;
    LPARAM lParam = 0;
    bool closes = false;
    int asked = 0;
};

// Has nothing of its own; it joins the fixture with the parameter so that each case becomes a
// separate test with its own SetUp and TearDown.
class MainFormClose : public MainFormTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(MainFormClose, CloseQueryDecides) {
    const CloseCase& c = GetParam();
    TZKMainForm& m = MakeMain();
    if (c.linked) BindPoint<&Probe::Answer>(kCloseQuery, m.CloseQuery, &probe);
    BindPoint<&Probe::Take>(kClose, m.onClose, &probe);
    probe.answer = c.answer;
    m.Run();
    Pump();

    // The reply is 0 whether the form closes or refuses, so a sender cannot tell the two apart by
    // it. The checks that follow look at the form and the application instead.
    EXPECT_EQ(SendMessageA(H(m), WM_CLOSE, 0, c.lParam), 0);
    EXPECT_EQ(probe.Count(kCloseQuery), c.asked);
    EXPECT_EQ(probe.Count(kClose), c.closes ? 1 : 0);
    EXPECT_EQ(IsWindowVisible(H(m)) != FALSE, !c.closes);
    EXPECT_EQ(Applet->Terminated(), c.closes);
    // Closing hides the window and does not destroy it; it lives until the form object does.
    EXPECT_TRUE(IsWindow(H(m)));
}

// The names become part of the test names, so they must differ and may hold only letters, digits
// and underscores. The last case would be refused if asked: an lParam of 1 closes without a query.
const CloseCase kCloseCases[] = {
    {.name = "Refused", .linked = true, .answer = 1, .asked = 1},
    {.name = "RefusedByAnyNonZero", .linked = true, .answer = -7, .asked = 1},
    {.name = "Allowed", .linked = true, .answer = 0, .closes = true, .asked = 1},
    {.name = "Unlinked", .answer = 0, .closes = true, .asked = 0},
    {.name = "LParamOneSkipsTheQuery", .linked = true, .answer = 1, .lParam = 1, .closes = true,
     .asked = 0},
};
INSTANTIATE_TEST_SUITE_P(Cases, MainFormClose, ::testing::ValuesIn(kCloseCases),
                         [](const ::testing::TestParamInfo<CloseCase>& i) { return i.param.name; });

TEST_F(MainFormTest, ClosingTheMainFormEndsTheApplicationLoop) {
    TZKMainForm& m = MakeMain();
    BindPoint<&Probe::Take>(kClose, m.onClose, &probe);
    m.Run();
    // Posted and not sent, so that the close is handled inside the application's loop and it is
    // that running loop which has to end.
    PostMessageA(H(m), WM_CLOSE, 0, 0);
    OneShot watchdog(3000, [] { Applet->Terminate(); });
    Applet->Run();
    EXPECT_FALSE(watchdog.fired) << "the loop did not end on its own";
    EXPECT_EQ(probe.Count(kClose), 1);
    EXPECT_FALSE(IsWindowVisible(H(m)));
}

TEST_F(MainFormTest, ClosingTheMainFormClosesItsOwnedFormsWithoutAskingThem) {
    for (int32_t mainAnswer : {1, 0}) {
        SCOPED_TRACE(mainAnswer ? "main form refuses" : "main form closes");
        probe.log.clear();
        // Followers of the round before go first: MakeMain destroys the old main form, and the
        // windows it owns would go with it while their forms still lived.
        followers.clear();
        TZKMainForm& m = MakeMain();
        BindPoint<&Probe::Answer>(kCloseQuery, m.CloseQuery, &probe);
        probe.answer = mainAnswer;
        // The owned form would refuse if asked.
        other.log.clear();
        other.answer = 1;
        // Owned by the main form's window through the parent. Both of its points lead to the
        // second probe, so an empty log there proves that it was neither asked nor told that it
        // closed.
        TZKMainForm& owned = MakeFollower(m.Control.get());
        BindPoint<&Probe::Answer>(kCloseQuery, owned.CloseQuery, &other);
        BindPoint<&Probe::Take>(kClose, owned.onClose, &other);
        ASSERT_EQ(GetWindow(H(owned), GW_OWNER), H(m));
        m.Run();
        Pump();
        ASSERT_TRUE(IsWindowVisible(H(owned)));

        SendMessageA(H(m), WM_CLOSE, 0, 0);
        EXPECT_EQ(IsWindowVisible(H(owned)) != FALSE, mainAnswer != 0);
        EXPECT_TRUE(IsWindow(H(owned)));
        EXPECT_TRUE(other.log.empty());
        followers.clear();
        ResetShare();
    }
}

TEST_F(MainFormTest, ClosingASecondaryFormHidesItAndEndsItsModalRun) {
    TZKMainForm& m = MakeMain();
    BindPoint<&Probe::Take>(kClose, m.onClose, &probe);
    TZKMainForm& f = MakeFollower();
    BindPoint<&Probe::Take>(kClose, f.onClose, &probe);
    m.Run();
    Pump();
    // Nothing here shows the follower by name: it becomes visible through the main form's Run.
    ASSERT_TRUE(IsWindowVisible(H(f)));

    EXPECT_EQ(SendMessageA(H(f), WM_CLOSE, 0, 0), 0);
    EXPECT_FALSE(IsWindowVisible(H(f)));
    EXPECT_TRUE(IsWindow(H(f)));
    EXPECT_FALSE(Applet->Terminated());
    EXPECT_TRUE(IsWindowVisible(H(m)));

    // The handle and the form pointer are taken beforehand and captured by value, as the two
    // timers use them inside the modal loop.
    const HWND h = H(f);
    TForm* form = f.FormControl();
    OneShot close(50, [h] { PostMessageA(h, WM_CLOSE, 0, 0); });
    OneShot watchdog(3000, [form] { form->EndModal(99); });
    // A close gives -1, the watchdog would give 99, so the result already tells which of the two
    // ended the loop. The 50 ms let the modal loop start before the close arrives.
    EXPECT_EQ(form->ShowModal(), -1);
    EXPECT_TRUE(close.fired);
    EXPECT_FALSE(watchdog.fired);
    EXPECT_FALSE(IsWindowVisible(H(f)));
    EXPECT_FALSE(Applet->Terminated());
    EXPECT_EQ(probe.Count(kClose), 0) << "onClose belongs to the application's main form";
}

TEST_F(MainFormTest, ClosingTheMainFormEndsAModalRunAndLeavesTheQuitForTheLoop) {
    TZKMainForm& m = MakeMain();
    TZKMainForm& f = MakeFollower();
    m.Run();
    Pump();
    const HWND mh = H(m);
    TForm* form = f.FormControl();
    // The close goes to the main form while the follower's modal loop is the one dispatching, so
    // that loop has to notice that the whole application is ending and leave.
    OneShot close(50, [mh] { PostMessageA(mh, WM_CLOSE, 0, 0); });
    OneShot watchdog(3000, [form] { form->EndModal(99); });
    form->ShowModal();
    EXPECT_TRUE(close.fired);
    EXPECT_FALSE(watchdog.fired);
    EXPECT_TRUE(Applet->Terminated());
    EXPECT_FALSE(form->InModal());
    EXPECT_FALSE(IsWindowVisible(H(f)));
    MSG msg;
    // Only looked at and left in the queue, as the application's own loop would need it; the
    // fixture drops it at the end.
    EXPECT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE))
        << "a loop outside the modal one would wait for ever";
}

// On Windows the asynchronous state is the physical buttons', and with the
// buttons swapped a left press is made by the physical right one; under Wine
// it stays the physical left's. The Windows cases cannot be made here.
TEST(LeftPressStillHeld, TakesThePhysicalButtonThatMadeThePress) {
    struct Row {
        const char* what;
        bool swapped, left, right, held;
    };
    // The rows amount to this: the left button counts in either setting, the right one only when
    // the buttons are swapped. So right alone is false unswapped and true swapped.
    const Row rows[] = {
        {"left held", false, true, false, true},
        {"left up, right held", false, false, true, false},
        {"both held", false, true, true, true},
        {"both up", false, false, false, false},
        {"swapped, Windows: the physical right held", true, false, true, true},
        {"swapped, Wine: the physical left held", true, true, false, true},
        {"swapped, both held", true, true, true, true},
        {"swapped, both up", true, false, false, false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(LeftPressStillHeld(r.swapped, r.left, r.right), r.held) << r.what;
}

// The mouse buttons swapped or not, as a left-handed user sets them, for as
// long as it lives; put back as they were however the test ends.
class SwappedButtons {
public:
    // SwapMouseButton returns the setting from before the call, which is just what the destructor
    // needs. The setting belongs to the whole session and would outlast the test.
    explicit SwappedButtons(bool on) : was_(SwapMouseButton(on) != FALSE) {}
    ~SwappedButtons() { SwapMouseButton(was_); }
    SwappedButtons(const SwappedButtons&) = delete;
    SwappedButtons& operator=(const SwappedButtons&) = delete;

private:
    bool was_;
};

TEST_F(MainFormTest, DragByClientStartsTheSystemDragBeforeOnMouseDown) {
    enum Input {
        kSent,     // the press sent to the form, the left button held elsewhere or not
        kPressed,  // a real press on the form, held until the row ends
        kClicked,  // a real quick click on the form while nothing is pumped,
                   // so its release is queued behind the press
    };
    // press, keys and held matter for kSent alone. The rows with a real press or click leave them
    // empty, as the message then comes from the input system.
    struct Row {
        uint8_t drag = 0;
        bool swapped = false;
        Input input = kSent;
        UINT press = 0;
        WPARAM keys = 0;
        bool held = false;  // the left button really down
        int button = 0;     // what onMouseDown gives
        std::vector<int> log;
    };
    // Only the left button drags, and only while it is down, swapped or
    // not; the others, and a press whose button is up again, go on to
    // onMouseDown alone.
    const Row rows[] = {{.drag = 1, .press = WM_LBUTTONDOWN, .keys = MK_LBUTTON, .held = true,
                         .button = 0, .log = {kDragCommand, kMouseDown}},
                        {.drag = 0, .press = WM_LBUTTONDOWN, .keys = MK_LBUTTON, .held = true,
                         .button = 0, .log = {kMouseDown}},
                        {.drag = 1, .press = WM_LBUTTONDOWN, .keys = MK_LBUTTON, .held = false,
                         .button = 0, .log = {kMouseDown}},
                        {.drag = 1, .press = WM_RBUTTONDOWN, .keys = MK_RBUTTON, .held = true,
                         .button = 1, .log = {kMouseDown}},
                        {.drag = 1, .press = WM_MBUTTONDOWN, .keys = MK_MBUTTON, .held = true,
                         .button = 2, .log = {kMouseDown}},
                        {.drag = 1, .swapped = true, .press = WM_LBUTTONDOWN, .keys = MK_LBUTTON,
                         .held = true, .button = 0, .log = {kDragCommand, kMouseDown}},
                        {.drag = 1, .swapped = true, .press = WM_LBUTTONDOWN, .keys = MK_LBUTTON,
                         .held = false, .button = 0, .log = {kMouseDown}},
                        {.drag = 1, .input = kPressed, .button = 0, .log = {kDragCommand, kMouseDown}},
                        {.drag = 1, .swapped = true, .input = kPressed, .button = 0,
                         .log = {kDragCommand, kMouseDown}},
                        {.drag = 1, .input = kClicked, .button = 0, .log = {kMouseDown}},
                        {.drag = 1, .swapped = true, .input = kClicked, .button = 0,
                         .log = {kMouseDown}}};
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << int(r.drag) << " swapped " << r.swapped << " input "
                                          << r.input << " " << r.press << " " << r.held);
        // Declared before the held button and the release guard, so it is destroyed after them:
        // the button goes up under the same setting it went down under.
        SwappedButtons swap(r.swapped);
        ASSERT_EQ(GetSystemMetrics(SM_SWAPBUTTON) != 0, r.swapped);
        std::unique_ptr<HeldLeftButton> held;
        if (r.held) {
            held = std::make_unique<HeldLeftButton>();
            ASSERT_TRUE(held->Down());
        }
        probe.log.clear();
        probe.values.clear();
        TZKMainForm& m = MakeMain([&](TZKMainForm& f) { f.DragByClient = r.drag; });
        // Answered here, so no modal drag loop starts.
        MessageSpy& drag = Watch(*m.Control, WM_SYSCOMMAND, true);
        // Starts as the form's own window, so that the check for no capture passes only if the
        // drag command really arrived and found none.
        HWND captureAtDrag = H(m);
        // Writes into the probe's log, so that the command and onMouseDown stand in one sequence
        // and their order can be compared.
        drag.also = [&](const TMsg&) {
            probe.log.push_back(kDragCommand);
            captureAtDrag = GetCapture();
        };
        BindPoint<&Probe::Take>(kMouseDown, m.onMouseDown, &probe);
        m.Run();
        Pump();

        // A real press is let go however the row ends.
        struct Release {
            bool pressed = false;
            // Declared after the other guards, so it runs first, and also when an assertion leaves
            // the test early. A button left down would spoil each later test that uses the mouse.
            ~Release() {
                if (!pressed) return;
                Xdotool("mouseup 1");
                PumpUntil([] { return !(GetAsyncKeyState(VK_LBUTTON) & 0x8000); });
            }
        } release;
        // Gives the form the capture on purpose. The drag must find it released, and without this
        // line that check would prove nothing.
        SetCapture(H(m));
        // A sent press is handled before SendMessageA returns, so its log is complete at once. A
        // real one arrives through the queue and needs the wait for onMouseDown.
        if (r.input == kSent) {
            SendMessageA(H(m), r.press, r.keys, MAKELPARAM(10, 10));
        } else {
            // Xdotool waits for the X server and pumps nothing meanwhile.
            release.pressed = r.input == kPressed;
            ASSERT_TRUE(Xdotool("mousemove " + Pos(ScreenOf(H(m), 10, 10)) +
                                (r.input == kPressed ? " mousedown 1" : " click --delay 0 1")));
            EXPECT_TRUE(PumpUntil([&] { return !probe.values.empty(); }));
        }
        EXPECT_EQ(probe.log, r.log);
        ASSERT_EQ(probe.values.size(), 1u);
        EXPECT_EQ(Show(probe.values[0]), Show(Int(r.button)));
        // Two entries mean that this row drags. 0xF012 is SC_MOVE, 0xF010, with 2, the hit code of
        // a caption, in its low four bits: a move by mouse as if the caption had been pressed.
        if (r.log.size() == 2) {
            ASSERT_EQ(drag.Count(), 1);
            EXPECT_EQ(drag.seen[0].wParam, WPARAM(0xF012));
            EXPECT_EQ(drag.seen[0].lParam, 0);
            EXPECT_EQ(captureAtDrag, nullptr) << "the capture is released before the drag";
        }
        Pump();  // a click's release
        ReleaseCapture();
        // The spy stays in the fixture longer than this round, while the lambda refers to a
        // variable of the round.
        drag.also = nullptr;
        ResetShare();
    }
}

TEST_F(MainFormTest, TheRealSystemDragReturnsBeforeOnMouseDown) {
    HeldLeftButton held;
    ASSERT_TRUE(held.Down());
    TZKMainForm& m = MakeMain([](TZKMainForm& f) { f.DragByClient = 1; });
    BindPoint<&Probe::Take>(kMouseDown, m.onMouseDown, &probe);
    // Begins as true, so that the check fails if onMouseDown never comes. The probe's spy looks
    // for the release at the moment the point fires, which shows whether the drag loop had run by
    // then.
    bool releaseWaiting = true;
    probe.spy = [&](int i) {
        MSG msg;
        if (i == kMouseDown)
            releaseWaiting =
                PeekMessageA(&msg, H(m), WM_LBUTTONUP, WM_LBUTTONUP, PM_NOREMOVE) != FALSE;
    };
    m.Run();
    Pump();
    const HWND h = H(m);
    // The drag loop ends at the first button release it finds; the
    // watchdog gives it one more if it somehow missed this one.
    PostMessageA(h, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    OneShot watchdog(3000, [h] {
        PostMessageA(h, WM_KEYDOWN, VK_ESCAPE, 0);
        PostMessageA(h, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    });
    // This call does not return until the drag loop inside it ends. That is why the release had to
    // be posted first: nothing after this line could end the loop.
    SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    probe.spy = nullptr;
    EXPECT_FALSE(watchdog.fired);
    EXPECT_EQ(probe.log, std::vector<int>{kMouseDown});
    EXPECT_FALSE(releaseWaiting) << "the drag loop took the release before onMouseDown fired";
    EXPECT_EQ(GetCapture(), nullptr);
}

// The press that closes a menu the form owns, held or not, does not drag:
// Wine loses the release of such a press when it comes quickly, and a move
// started by it would never end. The next press drags again.
TEST_F(MainFormTest, ThePressThatClosesTheFormsMenuDoesNotDrag) {
    TZKMainForm& m = MakeMain([](TZKMainForm& f) { f.DragByClient = 1; });
    MessageSpy& drag = Watch(*m.Control, WM_SYSCOMMAND, true);  // no modal move loop
    BindPoint<&Probe::Take>(kMouseDown, m.onMouseDown, &probe);
    m.Run();
    Pump();
    // A menu closes on a press outside it only if its owner is the foreground window, so the test
    // waits for that before it opens the menu.
    SetForegroundWindow(H(m));
    ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == H(m); }));
    // The second point is inside the form but away from the menu, so the press closes the menu
    // without choosing an item and then reaches the form.
    const POINT menuAt = ScreenOf(H(m), 20, 20), empty = ScreenOf(H(m), 300, 200);

    struct OwnMenu {
        HMENU h = CreatePopupMenu();
        ~OwnMenu() { DestroyMenu(h); }
    } menu;
    AppendMenuA(menu.h, MF_STRING, 1, "One");
    AppendMenuA(menu.h, MF_STRING, 2, "Two");
    bool pressed = false;
    // TrackPopupMenu does not return while the menu is open, so the press has to come from a timer
    // that the menu's own loop dispatches.
    OneShot press(100, [&] { pressed = Xdotool("mousemove " + Pos(empty) + " mousedown 1"); });
    OneShot watchdog(5000, [] { EndMenu(); });
    TrackPopupMenu(menu.h, 0, menuAt.x, menuAt.y, 0, H(m), nullptr);  // until the press
    EXPECT_TRUE(pressed);
    EXPECT_FALSE(watchdog.fired) << "the press did not close the menu";
    EXPECT_TRUE(PumpUntil([&] { return probe.Count(kMouseDown) == 1; })) << "the form had the press";
    // The button is still down here, as it is let go only below. So it is the closing of the menu
    // that stops the drag, not a release that came first.
    EXPECT_EQ(drag.Count(), 0);
    ASSERT_TRUE(Xdotool("mouseup 1"));
    ASSERT_TRUE(PumpUntil([] { return !(GetAsyncKeyState(VK_LBUTTON) & 0x8000); }));

    Sleep(GetDoubleClickTime() + 50);  // not a double click
    ASSERT_TRUE(Xdotool("mousedown 1"));
    EXPECT_TRUE(PumpUntil([&] { return probe.Count(kMouseDown) == 2; }));
    EXPECT_EQ(drag.Count(), 1);
    ASSERT_TRUE(Xdotool("mouseup 1"));
    PumpUntil([] { return !(GetAsyncKeyState(VK_LBUTTON) & 0x8000); });
}

// ---- followers ----

struct FollowMain : TFollowTarget {
    TControl* target = nullptr;
    // Gives whatever target holds when asked, so the test can turn the same object to another
    // control by an assignment.
    TControl* Followed() override { return target; }
};

TEST_F(MainFormTest, MainFormMovesArePostedToFollowers) {
    TZKMainForm& m = MakeMain();
    MessageSpy& moves = Watch(*m.Control, WM_MOVE);
    TZKMainForm& f = MakeFollower();
    MessageSpy& inner = Watch(*f.Control, InnerMessage);
    m.Run();
    Pump();

    // The follower has nothing to follow yet, so the posted message is counted but moves nothing.
    // The count right after MoveWindow must be unchanged; it rises only once the queue is pumped.
    int inner0 = inner.Count(), moves0 = moves.Count();
    MoveWindow(H(m), 100, 110, 400, 300, TRUE);
    EXPECT_EQ(inner.Count(), inner0) << "posted, not sent";
    Pump();
    EXPECT_EQ(moves.Count() - moves0, 1);
    EXPECT_EQ(inner.Count() - inner0, 1);

    // A size change is passed on only when SizeNotify asks for it.
    inner0 = inner.Count();
    SetWindowPos(H(m), nullptr, 0, 0, 420, 300, SWP_NOMOVE | SWP_NOZORDER);
    Pump();
    EXPECT_EQ(inner.Count(), inner0);
    m.SizeNotify = "x";
    SetWindowPos(H(m), nullptr, 0, 0, 440, 300, SWP_NOMOVE | SWP_NOZORDER);
    Pump();
    EXPECT_EQ(inner.Count(), inner0 + 1);
    m.SizeNotify.clear();

    // With something to follow, the follower keeps its offset from it.
    FollowMain follow;
    follow.target = m.Control.get();
    f.FollowTarget = &follow;
    f.FollowOffsetX = 10;
    f.FollowOffsetY = 20;
    const Box size = BoxOf(H(f));
    // The follower goes to the form's corner plus its offset, 150 + 10 = 160 and 160 + 20 = 180,
    // and keeps its own size.
    MoveWindow(H(m), 150, 160, 440, 300, TRUE);
    Pump();
    EXPECT_EQ(BoxOf(H(f)), (Box{160, 180, size.width, size.height}));

    // The application's main form never follows anything.
    MessageSpy& mainInner = Watch(*m.Control, InnerMessage);
    m.FollowTarget = &follow;
    follow.target = f.Control.get();
    const Box mainBox = BoxOf(H(m));
    // Sent directly, so the form has dealt with it by the next line and an unchanged place is a
    // real answer. The count proves that the message arrived.
    SendMessageA(H(m), InnerMessage, 0, 0);
    EXPECT_EQ(mainInner.Count(), 1);
    EXPECT_EQ(BoxOf(H(m)), mainBox);
    // The target object is a local variable while the forms live until TearDown, so both pointers
    // are cleared before it goes.
    m.FollowTarget = nullptr;
    f.FollowTarget = nullptr;
}

// ---- the position store ----

TEST_F(MainFormTest, RegistryPositionIsStoredOnlyAfterAShowAndRestoredAtTheNextFirstShow) {
    TestKey key;
    auto withKey = [&](TZKMainForm& f) { f.PositionKey = key.name; };

    // Closed before it was ever shown: nothing written.
    MakeMain([&](TZKMainForm& f) {
        withKey(f);
        f.Visible = 0;
    }).Run();
    SendMessageA(H(*main), WM_CLOSE, 0, 0);
    EXPECT_FALSE(key.Exists());

    // Shown, moved, a refused close, then a real one.
    ResetShare();
    TZKMainForm& m = MakeMain(withKey);
    BindPoint<&Probe::Answer>(kCloseQuery, m.CloseQuery, &probe);
    m.Run();
    // Four different numbers, so that two values stored under each other's names would show.
    MoveWindow(H(m), 31, 42, 433, 244, TRUE);
    probe.answer = 1;
    SendMessageA(H(m), WM_CLOSE, 0, 0);
    EXPECT_FALSE(key.Exists()) << "a refused close stores nothing";
    probe.answer = 0;
    SendMessageA(H(m), WM_CLOSE, 0, 0);
    ASSERT_TRUE(key.Exists());
    const struct {
        const char* name;
        int32_t value = 0;
    } stored[] = {{.name = "Left", .value = 31},
                  {.name = "Top", .value = 42},
                  {.name = "Height", .value = 244},
                  {.name = "Width", .value = 433}};
    for (const auto& s : stored) {
        SCOPED_TRACE(s.name);
        std::vector<BYTE> data;
        EXPECT_EQ(key.Get(s.name, data), DWORD(REG_DWORD));
        ASSERT_EQ(data.size(), 4u);
        int32_t v;
        // The value comes as plain bytes; copying them into an integer reads them without relying
        // on how the vector's storage is aligned.
        memcpy(&v, data.data(), 4);
        EXPECT_EQ(v, s.value);
    }

    // The next form is centred by Init and put back at its first show.
    TZKMainForm& next = Reopen(withKey, Box{31, 42, 433, 244});

    // Later shows leave the form where the user put it.
    MoveWindow(H(next), 200, 210, 433, 244, TRUE);
    // Hidden and shown again: a restore done at every show would put the form back at 31, 42.
    next.Control->SetVisible(false);
    next.Control->SetVisible(true);
    EXPECT_EQ(BoxOf(H(next)), (Box{200, 210, 433, 244}));
}

TEST_F(MainFormTest, RegistryRestoreTakesEachValueAsItIsStored) {
    // A value that no coordinate in the rows can have, so it can stand for "as Init left it".
    constexpr int kKept = INT_MIN;
    struct Value {
        DWORD type;  // 0: absent
        std::vector<BYTE> bytes;
    };
    struct Row {
        const char* name;
        Value left, top, height, width;
        Box expect;  // kKept: the centred value stays
    };
    auto dword = [](int32_t v) {
        std::vector<BYTE> b(4);
        memcpy(b.data(), &v, 4);
        return Value{REG_DWORD, b};
    };
    // The box is left, top, width, height, while the values run left, top, height, width. The
    // bytes 2C 01 are 0x012C, 300, and 5E 01 are 350. A one-byte top of 33 read over what was left
    // of 300 would give 0x0121, 289. The text "A" counts as its bytes 65 and 0. The six-byte text
    // and the eight-byte number do not fit a coordinate and are ignored.
    const Row rows[] = {
        // A short value gives its own bytes only, never those of the coordinate before it.
        {.name = "short binary values", .left = dword(300), .top = {REG_BINARY, {33}},
         .height = {REG_BINARY, {0x2C, 0x01}}, .width = {REG_BINARY, {0x5E, 0x01, 0, 0}},
         .expect = {300, 33, 350, 300}},
        {.name = "other types and missing values", .left = {0, {}}, .top = {REG_SZ, {'A', 0}},
         .height = {REG_SZ, {'1', '2', '3', '4', '5', 0}},
         .width = {REG_QWORD, {1, 1, 0, 0, 0, 0, 0, 0}}, .expect = {kKept, 'A', kKept, kKept}},
        // Signed, and then brought onto the work area: read unsigned, -20
        // would put the form at the right edge.
        {.name = "negative place", .left = dword(-20), .top = dword(-7), .height = {0, {}},
         .width = {0, {}}, .expect = {0, 0, kKept, kKept}},
    };
    // The negative row expects 0, 0, which holds only if the work area starts there, so that is
    // asserted before any row runs.
    RECT work{};
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
    ASSERT_EQ(work.left, 0);
    ASSERT_EQ(work.top, 0);
    const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TestKey key;
        const std::pair<const char*, const Value*> values[] = {
            {"Left", &r.left}, {"Top", &r.top}, {"Height", &r.height}, {"Width", &r.width}};
        for (const auto& [name, value] : values)
            if (value->type)
                key.Put(name, value->type, value->bytes.data(), DWORD(value->bytes.size()));

        ResetShare();
        TZKMainForm& m = MakeMain([&](TZKMainForm& f) { f.PositionKey = key.name; });
        m.Run();
        const Box centred{(cx - 400) / 2, (cy - 300) / 2, 400, 300};
        // Puts the centred value in place of each kKept. For a row that leaves out the width, the
        // wanted width is thus 400.
        auto pick = [](int want, int centredValue) { return want == kKept ? centredValue : want; };
        const Box want{pick(r.expect.left, centred.left), pick(r.expect.top, centred.top),
                       pick(r.expect.width, centred.width), pick(r.expect.height, centred.height)};
        EXPECT_EQ(BoxOf(H(m)), want);
        // Gone before the next round resets the shared state, so that the reset again finds no
        // living form.
        main.reset();
    }
}


TEST_F(MainFormTest, ProfilePositionIsStoredOnlyAfterAShowAndRestoredAtTheNextFirstShow) {
    TestIni ini;
    // The part after the backslash names the section: the text checked below has to hold [Window].
    auto withKey = [&](TZKMainForm& f) { f.PositionKey = ini.name + "\\Window"; };

    MakeMain([&](TZKMainForm& f) {
        withKey(f);
        f.Visible = 0;
    }).Run();
    SendMessageA(H(*main), WM_CLOSE, 0, 0);
    // With nothing but nulls before the path this call writes no value; it makes the system put
    // out what it holds of the file in memory. Without it the look at the file could miss
    // something already written.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, ini.path.c_str());
    EXPECT_FALSE(ini.Exists());

    ResetShare();
    TZKMainForm& m = MakeMain(withKey);
    m.Run();
    MoveWindow(H(m), 61, 72, 455, 266, TRUE);
    SendMessageA(H(m), WM_CLOSE, 0, 0);
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, ini.path.c_str());
    const std::string text = ini.Text();
    const size_t section = text.find("[Window]"), left = text.find("Left=61"),
                 top = text.find("Top=72"), width = text.find("Width=455"),
                 height = text.find("Height=266");
    ASSERT_NE(section, std::string::npos) << text;
    ASSERT_NE(left, std::string::npos) << text;
    ASSERT_NE(top, std::string::npos) << text;
    ASSERT_NE(width, std::string::npos) << text;
    ASSERT_NE(height, std::string::npos) << text;
    // The order in the file is checked as well: the section first, then Left, Top, Width and
    // Height.
    EXPECT_TRUE(section < left && left < top && top < width && width < height) << text;

    Reopen(withKey, Box{61, 72, 455, 266});

    // A section with only some of the values keeps the rest as Init left them.
    main.reset();
    ResetShare();
    WritePrivateProfileStringA("Partial", "Top", "5", ini.path.c_str());
    TZKMainForm& partial =
        MakeMain([&](TZKMainForm& f) { f.PositionKey = ini.name + "\\Partial"; });
    partial.Run();
    // Only Top was stored, so the form takes 5 from the file and keeps the centred left and the
    // 400 x 300 from Init.
    EXPECT_EQ(BoxOf(H(partial)), (Box{Centred().left, 5, 400, 300}));
}

// A form closed while minimised or maximised keeps the place it has when it
// is neither, not its icon's or the whole screen's.
TEST_F(MainFormTest, PositionStoresKeepTheNormalPlaceOfAMinimisedOrMaximisedForm) {
    struct Case {
        const char* name;
        bool profile = false;
        int show = 0;
    };
    const Case cases[] = {{.name = "registry, minimised", .show = SW_MINIMIZE},
                          {.name = "registry, maximised", .show = SW_MAXIMIZE},
                          {.name = "profile, minimised", .profile = true, .show = SW_MINIMIZE},
                          {.name = "profile, maximised", .profile = true, .show = SW_MAXIMIZE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestKey key;
        TestIni ini;
        ResetShare();
        TZKMainForm& m =
            MakeMain([&](TZKMainForm& f) { f.PositionKey = c.profile ? ini.name + "\\Window" : key.name; });
        m.Run();
        // Moved while the form is normal, so this is the place that minimising or maximising must
        // not replace in the store.
        MoveWindow(H(m), 51, 62, 411, 233, TRUE);
        ShowWindow(H(m), c.show);
        Pump(20);
        // Makes sure that the form is in the state the case is about; otherwise the close would
        // store the normal place trivially.
        ASSERT_TRUE(c.show == SW_MINIMIZE ? IsIconic(H(m)) : IsZoomed(H(m)));
        SendMessageA(H(m), WM_CLOSE, 0, 0);

        const Box stored = SavedPlace(c.profile, ini, key);
        EXPECT_EQ(stored, (Box{51, 62, 411, 233}));
        main.reset();
    }
}

// Teardown fires nothing: the hide that closes a form's life reaches no
// element, which may be gone already.

TEST_F(MainFormTest, DestroyedFormFiresNothingIntoAnElementAlreadyGone) {
    // These are static and outlast the test, so they are set afresh and not trusted to hold their
    // first values. Being static is also what lets them be read once the object is gone.
    GoneTarget::gone = false;
    GoneTarget::reachedAfterGone = 0;
    TZKMainForm& m = MakeMain();
    auto target = std::make_unique<GoneTarget>();
    for (TEventPoint* p : {&m.onHide, &m.onDeactivate, &m.onActivate, &m.onMove, &m.onResize,
                           &m.onKillFocus, &m.onSetFocus})
        BindPoint<&GoneTarget::Take>(0, *p, target.get());
    m.Run();
    // Makes the form active before it is destroyed, so that the teardown has a hide and a loss of
    // activation that could reach the linked points.
    SetForegroundWindow(H(m));
    Pump(20);
    ASSERT_TRUE(IsWindowVisible(H(m)));
    target.reset();  // destroyed first, as a schema destroys in reverse order
    main.reset();
    EXPECT_EQ(GoneTarget::reachedAfterGone, 0);
}

}  // namespace

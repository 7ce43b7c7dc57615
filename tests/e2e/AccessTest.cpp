// A screen reader's view of the running bench: the program started as a
// user starts it, asked from this process through oleacc, as a client asks.
#include <gtest/gtest.h>
#include <windows.h>
#include <oleacc.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/AccessClient.h"
#include "tests/ElementClasses.h"
#include "tests/ElementSettings.h"
#include "tests/e2e/Launch.h"
#include "tests/e2e/Probe.h"
#include "tests/Xdotool.h"

namespace {

// The focus belongs to the thread that owns the form, in another process, so it is read from that
// thread's GUI state. Null means either that the call failed or that no window of that thread has
// the focus.
HWND Focused(HWND form) {
    GUITHREADINFO gi{};
    // GetGUIThreadInfo fails unless the size is filled in first.
    gi.cbSize = sizeof gi;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(form, nullptr), &gi)) return nullptr;
    return gi.hwndFocus;
}

// Walks a snapshot of the other process's modules and compares file names without regard to case.
// False also covers a snapshot that could not be taken, so a caller that expects false should
// first show that a module known to be there is found.
bool Loaded(DWORD pid, const char* module) {
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, pid);
    if (snap == INVALID_HANDLE_VALUE) return false;
    MODULEENTRY32 me{};
    me.dwSize = sizeof me;
    bool found = false;
    // After a match the step still fetches one more module, but the condition then ends the loop
    // before the body can overwrite the result.
    for (BOOL ok = Module32First(snap, &me); ok && !found; ok = Module32Next(snap, &me))
        found = lstrcmpiA(me.szModule, module) == 0;
    CloseHandle(snap);
    return found;
}

// ---- the bench, as the schemas' tables build it ----

// Each Tab stop is an element with its row in kSettings (its place, name,
// states, action, description) and its class's in kElementClasses (its
// role, and how it describes itself).
const long kOwnBits = STATE_SYSTEM_CHECKED | STATE_SYSTEM_MIXED | STATE_SYSTEM_PRESSED | STATE_SYSTEM_DEFAULT |
                      STATE_SYSTEM_HASPOPUP | STATE_SYSTEM_UNAVAILABLE;

std::vector<const Settings*> TabStops() {
    std::vector<const Settings*> stops;
    for (const Settings& r : kSettings)
        if (r.tab >= 0) stops.push_back(&r);
    return stops;
}

std::string WindowText(HWND h) {
    char text[256] = {};
    GetWindowTextA(h, text, sizeof text);
    return text;
}

// The program answers the window's client object itself, rather than
// leaving it to the system: the answer a client turns into the object.
bool AnswersOwnObject(HWND h) {
    DWORD_PTR r = 0;
    if (!SendMessageTimeoutA(h, WM_GETOBJECT, 0, static_cast<LPARAM>(static_cast<LONG>(OBJID_CLIENT)), SMTO_ABORTIFHUNG,
                             5000, &r) ||
        static_cast<LRESULT>(r) <= 0)
        return false;
    IAccessible* a = nullptr;
    if (SUCCEEDED(ObjectFromLresult(static_cast<LRESULT>(r), IID_IAccessible, 0, reinterpret_cast<void**>(&a))) && a)
        a->Release();
    return true;
}

std::string RoleText(long role) {
    char buf[64] = {};
    if (!GetRoleTextA(static_cast<DWORD>(role), buf, sizeof buf)) snprintf(buf, sizeof buf, "%ld", role);
    return buf;
}

// GetStateText names one bit at a time, so the bits are taken from the lowest up: 0x14 gives the
// text for 0x4 (focused), then that for 0x10 (checked).
std::string StateText(long state) {
    std::string out;
    // A Windows long has 32 bits, so shifting 0x40000000 once more gives a negative value, which
    // would still pass the upper limit; bit > 0 is what ends the loop.
    for (long bit = 1; bit > 0 && bit <= 0x40000000; bit <<= 1) {
        if (!(state & bit)) continue;
        char buf[64] = {};
        GetStateTextA(static_cast<DWORD>(bit), buf, sizeof buf);
        out += (out.empty() ? "" : ", ") + std::string(buf);
    }
    return out.empty() ? "normal" : out;
}

class Access : public ::testing::Test {
protected:
    void SetUp() override {
        // S_FALSE, for COM already initialised on this thread, passes too and needs its
        // CoUninitialize just the same.
        ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));  // as every client does
        com_ = true;
        ASSERT_TRUE(app_.Started());
        form_ = app_.WaitForForm(20000);
        ASSERT_NE(form_, nullptr);
    }
    // Runs even when SetUp stopped at a failed assertion, hence the flag. The test body's locals
    // are gone by now, so their references to accessible objects end before COM does.
    void TearDown() override {
        if (com_) CoUninitialize();
    }

    // The window of the bench's element at a place of its table.
    HWND At(int left, int top) const { return ChildAt(form_, left, top); }
    // The child window of parent at that place of its client area.
    static HWND ChildAt(HWND parent, int left, int top) {
        Search search{parent, {left, top}, nullptr};
        ClientToScreen(parent, &search.at);
        EnumChildWindows(parent, &Search::Each, reinterpret_cast<LPARAM>(&search));
        return search.found;
    }
    struct Search {
        HWND parent;
        POINT at;
        HWND found;
        static BOOL CALLBACK Each(HWND h, LPARAM p) {
            Search& s = *reinterpret_cast<Search*>(p);
            RECT r;
            if (GetParent(h) != s.parent || !GetWindowRect(h, &r) || r.left != s.at.x || r.top != s.at.y) return TRUE;
            s.found = h;
            return FALSE;
        }
    };
    // The window of the element of that row of kSettings, or null.
    HWND WindowOf(const Settings& row) const {
        const Settings* holder = row.in ? SettingsRow(row.in) : nullptr;
        const HWND parent = !row.in ? form_ : holder ? WindowOf(*holder) : nullptr;
        if (!parent) return nullptr;
        RECT client{};
        GetClientRect(parent, &client);
        return ChildAt(parent, row.left == kRightEdge ? client.right - row.width : row.left, row.top);
    }
    // The caption the tool button of that window shows, as the probe reads it.
    static std::string ToolbarText(HWND control) {
        const std::vector<ProbeLine> lines = ProbeHere();
        for (size_t i = 0; i + 2 < lines.size(); ++i)
            if (std::strtoul(lines[i].Get("hwnd").c_str(), nullptr, 16) == reinterpret_cast<uintptr_t>(control) &&
                lines[i + 2].button)
                return lines[i + 2].Get("text");
        return {};
    }
    // Each Tab stop's window, looked up once.
    std::map<HWND, const Settings*> Rows() const {
        std::map<HWND, const Settings*> rows;
        for (const Settings* r : TabStops()) {
            if (HWND h = WindowOf(*r)) rows[h] = r;
            else ADD_FAILURE() << r->name << ": no window at its place in kSettings";
        }
        return rows;
    }

    Launched app_{""};
    HWND form_ = nullptr;
    bool com_ = false;
};

// Nothing loads the accessibility library before a client asks; the first
// request does.
TEST_F(Access, StartUpLoadsNoOleaccUntilAClientAsks) {
    // Loaded() also answers false when the modules cannot be read, so this has to hold before the
    // next line means anything.
    ASSERT_TRUE(Loaded(app_.Pid(), "ToolBtn.exe")) << "the program's modules can be read";
    EXPECT_FALSE(Loaded(app_.Pid(), "oleacc.dll"));
    Ref<IAccessible> a = ObjectOf(At(375, 125));
    ASSERT_TRUE(a);
    EXPECT_EQ(Name(a.get()), "No");
    EXPECT_TRUE(Loaded(app_.Pid(), "oleacc.dll"));
}

// Tab from the form round the bench: every stop tells what it is, as the
// schemas' tables made it.
TEST_F(Access, TabWalkTellsWhatEachStopIs) {
    RECT r;
    GetWindowRect(form_, &r);
    // The caption: the form has the keyboard.
    ASSERT_TRUE(Xdotool("mousemove " + std::to_string(r.left + 300) + " " + std::to_string(r.top + 8) + " click 1"));
    ASSERT_TRUE(Eventually([&] { return GetForegroundWindow() == form_; }));
    // The form the walk starts from, as its class says.
    {
        const ElementClass* formClass = ClassRow("TZKMainForm");
        ASSERT_NE(formClass, nullptr) << NoClassRow("TZKMainForm");
        Ref<IAccessible> a = ObjectOf(form_);
        ASSERT_TRUE(a);
        EXPECT_EQ(AnswersOwnObject(form_), formClass->access.own) << "the form: its own object";
        EXPECT_EQ(Role(a.get()), formClass->access.role ? formClass->access.role : ROLE_SYSTEM_CLIENT) << "the form";
        EXPECT_EQ(Name(a.get()) == WindowText(form_), !formClass->access.ownName) << "the form: named by its text";
    }
    const std::vector<const Settings*> tabStops = TabStops();
    const std::map<HWND, const Settings*> rows = Rows();
    ASSERT_EQ(rows.size(), tabStops.size()) << "every Tab stop of kSettings has its window";
    std::vector<HWND> stops;
    printf("%-5s %-18s %-16s %s\n", "stop", "name", "role", "state");
    for (int i = 0; i < 2 * int(tabStops.size()) + 2; ++i) {
        const HWND before = Focused(form_);
        ASSERT_TRUE(Xdotool("key Tab"));
        ASSERT_TRUE(Eventually([&] { return Focused(form_) != before; })) << "Tab moved nothing, stop " << i;
        const HWND h = Focused(form_);
        if (!stops.empty() && h == stops.front()) break;  // round the bench
        stops.push_back(h);
        SCOPED_TRACE("stop " + std::to_string(stops.size()));
        Ref<IAccessible> a = ObjectOf(h);
        ASSERT_TRUE(a);
        const std::string name = Name(a.get());
        const long role = Role(a.get()), state = State(a.get());
        printf("%-5zu %-18s %-16s %s\n", stops.size(), ("\"" + name + "\"").c_str(), RoleText(role).c_str(),
               StateText(state).c_str());
        const auto found = rows.find(h);
        const Settings* row = found == rows.end() ? nullptr : found->second;
        ASSERT_NE(row, nullptr) << "a stop the tables do not have: \"" << name << "\"";
        EXPECT_EQ(name, row->text);
        EXPECT_EQ(state & kOwnBits, AccessStateOf(*row)) << name;
        EXPECT_TRUE(state & STATE_SYSTEM_FOCUSED) << name;
        EXPECT_TRUE(state & STATE_SYSTEM_FOCUSABLE) << name;
        EXPECT_EQ(Action(a.get()), row->action) << name;
        EXPECT_EQ(Read(a.get(), &IAccessible::get_accDescription).text, row->hint) << name;

        // What its class says of every element of it.
        const bool own = AnswersOwnObject(h);
        const ElementClass* cls = ClassRow(row->cls);
        if (!cls) {
            SeenClass seen;
            char windowClass[64] = {};
            GetClassNameA(h, windowClass, sizeof windowClass);
            seen.window = windowClass;
            seen.role = role;
            seen.own = own;
            seen.ownName = name != WindowText(h);
            ADD_FAILURE() << NoClassRow(row->cls, seen);
            continue;
        }
        const long wantRole = RoleOf(*cls, row->buttonStyle);
        EXPECT_EQ(role, wantRole ? wantRole : ROLE_SYSTEM_CLIENT) << name << ", its class's role";
        EXPECT_EQ(own, cls->access.own) << name << ": its own object";
        EXPECT_EQ(name == WindowText(h), !cls->access.ownName) << name << ": named by its window text";
        if (wantRole != ROLE_SYSTEM_GROUPING) {
            EXPECT_FALSE(name.empty());
        }
    }
    // Each focusable element once.
    EXPECT_EQ(stops.size(), tabStops.size());
    EXPECT_EQ(std::set<HWND>(stops.begin(), stops.end()).size(), stops.size());
}

TEST_F(Access, DefaultActionsOfScreenClearThenGetCheckedShowOneInTheLabel) {
    Ref<IAccessible> screenClear = ObjectOf(At(160, 25)), getChecked = ObjectOf(At(165, 110)),
                     label = ObjectOf(At(250, 160));
    ASSERT_TRUE(screenClear && getChecked && label);
    ASSERT_EQ(Name(screenClear.get()), "Screen clear");
    ASSERT_EQ(Name(getChecked.get()), "Get checked");
    ASSERT_EQ(Name(label.get()), "0");
    EXPECT_FALSE(State(screenClear.get()) & STATE_SYSTEM_CHECKED);
    EXPECT_EQ(screenClear->accDoDefaultAction(kSelf), S_OK);
    EXPECT_TRUE(Eventually([&] { return (State(screenClear.get()) & STATE_SYSTEM_CHECKED) != 0; }));
    // Checked only after the new state has shown, when a label wrongly tied to Screen clear would
    // have had its chance to change.
    EXPECT_EQ(Name(label.get()), "0") << "only Get checked sets the label";
    EXPECT_EQ(getChecked->accDoDefaultAction(kSelf), S_OK);
    EXPECT_TRUE(Eventually([&] { return Name(label.get()) == "1"; }));
    wchar_t text[16] = {};
    // The window's own text has to agree with the name the accessible object gives.
    GetWindowTextW(At(250, 160), text, 16);
    EXPECT_STREQ(text, L"1");
}

TEST_F(Access, DefaultActionOnNoShowsYesCheckedAndIsHeardOnce) {
    EventListener listener(app_.Pid());
    ASSERT_TRUE(listener.Hooked());
    const HWND noWindow = At(375, 125), markerWindow = At(160, 25);
    ASSERT_NE(noWindow, nullptr);
    // Read through the probe, not through the accessible object, so that the object is still
    // unread when the action comes.
    ASSERT_EQ(ToolbarText(noWindow), "No");
    // A client that has read nothing yet hears of the first change too.
    Ref<IAccessible> no = ObjectOf(noWindow), marker = ObjectOf(markerWindow);
    ASSERT_TRUE(no && marker);
    EXPECT_EQ(no->accDoDefaultAction(kSelf), S_OK);
    // Read without waiting: the change must be complete when accDoDefaultAction returns.
    EXPECT_EQ(Name(no.get()), "Yes");
    EXPECT_TRUE(State(no.get()) & STATE_SYSTEM_CHECKED);
    EXPECT_EQ(Action(no.get()), "Uncheck");
    // The program raises its events in order: once the state change of a
    // later action came, all of this one's have.
    EXPECT_EQ(marker->accDoDefaultAction(kSelf), S_OK);
    ASSERT_TRUE(listener.WaitFor(markerWindow, EVENT_OBJECT_STATECHANGE, 1));
    // The counts are exact, so an event raised twice fails as well as a missing one.
    EXPECT_EQ(listener.Of(noWindow, EVENT_OBJECT_NAMECHANGE), 1);
    EXPECT_EQ(listener.Of(noWindow, EVENT_OBJECT_STATECHANGE), 1);
}

TEST_F(Access, UncheckingEnabledMakesTheBoldPushUnavailableAndItsActionDoesNothing) {
    const HWND pushWindow = At(515, 120);
    Ref<IAccessible> box = ObjectOf(At(515, 185)), push = ObjectOf(pushWindow);
    ASSERT_TRUE(box && push);
    ASSERT_EQ(Name(push.get()), "Push");
    EXPECT_FALSE(State(push.get()) & STATE_SYSTEM_UNAVAILABLE);
    EXPECT_EQ(box->accDoDefaultAction(kSelf), S_OK);
    EXPECT_TRUE(Eventually([&] { return !(State(box.get()) & STATE_SYSTEM_CHECKED); }));
    ASSERT_TRUE(Eventually([&] { return (State(push.get()) & STATE_SYSTEM_UNAVAILABLE) != 0; }));
    EXPECT_FALSE(State(push.get()) & STATE_SYSTEM_FOCUSABLE);
    // Focus and state are noted after the button became unavailable, so that a difference later
    // can only follow from the refused action.
    const HWND focus = Focused(form_);
    const long state = State(push.get());
    EXPECT_EQ(push->accDoDefaultAction(kSelf), E_FAIL);
    EXPECT_EQ(State(push.get()), state);
    EXPECT_EQ(Focused(form_), focus) << "a press would have focused it";
    // Checked again, it is there again.
    EXPECT_EQ(box->accDoDefaultAction(kSelf), S_OK);
    EXPECT_TRUE(Eventually([&] { return !(State(push.get()) & STATE_SYSTEM_UNAVAILABLE); }));
    EXPECT_EQ(push->accDoDefaultAction(kSelf), S_OK);
    // Shows that an accepted action does move the focus here, which gives the unchanged focus
    // above its meaning.
    EXPECT_TRUE(Eventually([&] { return Focused(form_) == pushWindow; }));
}

}  // namespace

// The whole bench built in the test process with the program's own icons:
// its links used through real controls, its construction and teardown, and
// long runs of the two things a user does most.
#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "runtime/zkHintManager.h"
#include "schemas/zkChildPanel_5CBD610.h"
#include "schemas/zkMainForm_5CA0380.h"
#include "tests/Data.h"
#include "tests/ElementClasses.h"
#include "tests/ElementSettings.h"
#include "tests/win/Input.h"
#include "tests/win/Pixels.h"
#include "tests/win/SchemaLists.h"
#include "tests/win/Support.h"
#include "ui/Icon.h"

#include <psapi.h>

namespace {

// ---- tool buttons, through their toolbars ----

void PressBar(TZKToolBtn& b, int x, int y) {
    // The messages go to the toolbar inside the button's window, not to the button's own window,
    // so x and y are client coordinates of the toolbar, the ones its item rectangle is used in.
    const HWND bar = b.ToolBar->Handle();
    SendMessageA(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageA(bar, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    Drain();
}

void ClickBody(TZKToolBtn& b) {
    // Item 0 is the toolbar's one button. The point lies six pixels left of its middle, to keep
    // off the drop-down arrow at the right end: for an item from 0 to 40 the body is pressed at x
    // = 14 and the arrow, by ClickArrow, at x = 36.
    const TRect r = b.ToolBar->ItemRect(0);
    PressBar(b, (r.left + r.right) / 2 - 6, (r.top + r.bottom) / 2);
}

void ClickArrow(TZKToolBtn& b) {
    const TRect r = b.ToolBar->ItemRect(0);
    PressBar(b, r.right - 4, (r.top + r.bottom) / 2);
}

bool IsChecked(TZKToolBtn& b) {
    // Asks through the same method that the DoData.DataSource link calls, so it tells what Get
    // checked would read at this moment.
    TData d;
    b.GetChecked(d, 0);
    return DataToInt(d) == 1;
}

bool BarEnabled(TZKToolBtn& b) {
    // TB_ISBUTTONENABLED wants the button's command, not its position, hence CommandOf(0). This is
    // the state of the toolbar's item; the window around it has an enabled state of its own, which
    // the tests check apart.
    return SendMessageA(b.ToolBar->Handle(), TB_ISBUTTONENABLED, b.ToolBar->CommandOf(0), 0) != 0;
}

// Counts the menu loops the main form takes part in.
struct MenuLoops {
    int entered = 0;
    bool Hook(TMsg& m, LRESULT&) {
        // The system sends WM_ENTERMENULOOP once for each menu loop it starts, so the count is the
        // number of menus opened, however many messages each loop then handles. The hook leaves
        // the result alone.
        if (m.message == WM_ENTERMENULOOP) ++entered;
        return false;
    }
};

// ---- memory counter ----

size_t PrivateBytes() {
    // PagefileUsage is the memory committed to this process alone, in bytes. Unlike the working
    // set it does not move when the system pages memory out, so two readings can be subtracted.
    PROCESS_MEMORY_COUNTERS pmc{};
    pmc.cb = sizeof pmc;
    GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc);
    return pmc.PagefileUsage;
}

// Count stands after the last kind, so Live() gives one number per kind in the order of the
// enumeration. Two such vectors can be compared whole, and the position of a difference tells the
// kind.
constexpr int kKinds = static_cast<int>(HandleKind::Count);

std::vector<int> Live() {
    std::vector<int> v;
    for (int k = 0; k < kKinds; ++k) v.push_back(LiveHandles(HandleKind(k)));
    return v;
}

// ---- the bench ----

class Bench : public ::testing::Test {
protected:
    // The counts in `before` are taken while no bench exists, and the teardown test compares
    // against them. Anything that makes handles must therefore come after this. The assertion on
    // Applet stops a test from starting on top of a bench that is still alive; a fatal failure
    // here keeps the test's body from running.
    void SetUp() override {
        ResetShare();
        ASSERT_EQ(Applet, nullptr);
        MouseTo({2, 2});
        before = Live();
    }
    void TearDown() override {
        // Does nothing when the test has already torn its bench down itself. The schema goes
        // before the shared state is reset, while everything it was built with still stands.
        schema.reset();
        ResetShare();
        Drain();
    }

    void Build() {
        // Building makes the elements and their windows but shows no form, and the links carry
        // nothing until Run(). `schema` owns the bench; `s` only borrows it and is good until
        // `schema` is reset.
        schema = std::make_unique<TClassMainForm_5CA0380>();
        s = schema.get();
    }
    void Run() {
        // Showing the form is waited for, not assumed: tests that read pixels or send real input
        // need the window on the screen, and the foreground can be asked for only once it is
        // there.
        s->MainForm->Run();
        ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(FormWnd()) != FALSE; }));
        SetForegroundWindow(FormWnd());
        Drain();
    }
    HWND FormWnd() const { return s->MainForm->Control->Handle(); }
    std::string Shown() const { return s->Label->Control->Text(); }
    // One press runs the whole chain of links: Button.onClick calls DoData's Send, DoData takes
    // its value from ToolBtn3 through DataSource, and onData hands it to the label's SetText.
    // Shown() reads the end of that chain, "1" for a checked ToolBtn3 and "0" for an unchecked
    // one.
    void GetChecked() {
        SendMessageA(s->Button->Control->Handle(), BM_CLICK, 0, 0);
        Drain();
    }
    // BM_CLICK flips the box, and its onCheck link passes the new state to ToolBtn7's SetEnabled.
    // The box starts checked, so the first call disables that button.
    void ClickBox() {
        SendMessageA(s->CheckBox->Control->Handle(), BM_CLICK, 0, 0);
        Drain();
    }
    std::vector<TZKToolBtn*> ToolBtns() const { return ElementsOfClass<TZKToolBtn>(*s); }

    std::vector<int> before;
    MenuLoops loops;  // hooked on the form: outlives it
    // Declared after `loops`, so it is destroyed before it even if TearDown() did not get to reset
    // it: members go in reverse order of declaration.
    std::unique_ptr<TClassMainForm_5CA0380> schema;
    TClassMainForm_5CA0380* s = nullptr;
};

// ---- the link table ----

TEST_F(Bench, TheTablesLinksAndEveryOtherPointUnlinked) {
    Build();
    using S = TClassMainForm_5CA0380;
    // The three drop-down links share this one target. The number beside each method in the table
    // is the index the point must hold, 1 for the menu and 0 for the other links.
    const TInputMethod popup = TInputMethod::Of<&TZKPopupMenu::Popup>(s->PopupMenu.get());
    const std::map<std::string, std::pair<TInputMethod, uint16_t>> links = {
        {"ToolBtn1.onDropDown", {popup, 1}},
        {"ToolBtn4.onDropDown", {popup, 1}},
        {"ToolBtn5.onDropDown", {popup, 1}},
        {"Button.onClick", {TInputMethod::Of<&TZKDoData::Send>(s->DoData.get()), 0}},
        {"DoData.onData", {TInputMethod::Of<&TZKLabel::SetText>(s->Label.get()), 0}},
        {"DoData.DataSource", {TInputMethod::Of<&TZKToolBtn::GetChecked>(s->ToolBtn3.get()), 0}},
        {"CheckBox.onCheck", {TInputMethod::Of<&TZKToolBtn::SetEnabled>(s->ToolBtn7.get()), 0}},
    };
    TNamedPoints points;
    std::vector<const void*> elements;
    // ElementPoints appends, so `points` gathers the points of the whole list. The objects are
    // kept beside them for the check further down that a link ends in an element of the list. A
    // class without a row fails here, but the loop goes on and reports the others too.
    for (const TSchemaElement<S>& e : S::Elements()) {
        elements.push_back(e.Object(*s));
        EXPECT_TRUE(ElementPoints(e, *s, points))
            << e.name << ": the points of class " << e.className << " are not known to the tests";
    }
    std::vector<std::string> found;
    for (auto& [name, point] : points) {
        SCOPED_TRACE(name);
        auto l = links.find(name);
        if (l == links.end()) {
            // A point that is not in the table must have no link. A link added to the schema
            // therefore fails here until the table gets its entry.
            EXPECT_FALSE(point->IsLinked());
            continue;
        }
        found.push_back(name);
        EXPECT_TRUE(point->method == l->second.first);
        EXPECT_EQ(point->index, l->second.second);
        EXPECT_NE(std::find(elements.begin(), elements.end(), point->method.object), elements.end())
            << "linked to an element of the list";
    }
    // The other direction: a name in the table that matches no point would never have been
    // compared above. A misspelt "Button.onClik" is caught here, while the real Button.onClick
    // fails above as a link nobody expected.
    for (auto& [name, link] : links)
        EXPECT_NE(std::find(found.begin(), found.end(), name), found.end()) << name << " is no point";
}

// ---- every element's settings, read back from its windows ----

using S = TClassMainForm_5CA0380;

// Every element with a child window has a row: not the form, whose window
// is no child (what it shows is read back by the end-to-end tests).
bool HasSettingsRow(const BenchElement& e) {
    // The tests of the settings share this one rule, so the rows asked for and the rows accepted
    // cannot drift apart. Elements without a window are out as well.
    return e.window && e.window->Control && (GetWindowLongA(e.window->Control->Handle(), GWL_STYLE) & WS_CHILD);
}

const BenchElement* ElementNamed(const std::vector<BenchElement>& all, const std::string& name) {
    // The result points into `all`, so it is good only while that vector lives and does not grow.
    // Null means no element of that name.
    for (const BenchElement& e : all)
        if (e.name == name) return &e;
    return nullptr;
}

std::string ClassOf(HWND w) {
    char cls[64] = {};
    GetClassNameA(w, cls, sizeof cls);
    return cls;
}

std::string TextOf(HWND w) {
    char text[256] = {};
    GetWindowTextA(w, text, sizeof text);
    return text;
}

LOGFONTA FontOf(HWND w) {
    // A window without a font answers 0, GetObjectA then fills in nothing, and the structure stays
    // zeroed. The comparison of the face name then fails against an empty name.
    LOGFONTA lf{};
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(w, WM_GETFONT, 0, 0)), sizeof lf, &lf);
    return lf;
}

// The rectangle in the client coordinates of the window's parent.
RECT PlacedRect(HWND w) {
    // The rectangle is converted as two points, its top left and bottom right corners; the null
    // first argument says they come in screen coordinates.
    RECT r;
    GetWindowRect(w, &r);
    MapWindowPoints(nullptr, GetParent(w), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The colour that covers most of a window on the screen.
COLORREF MostPaintedColour(HWND w) {
    // Counts each pixel value and takes the most frequent; of two equally frequent ones, the lower
    // value. The window must yield at least one pixel, since the largest entry of an empty map
    // cannot be read. Pixels hold red in the high byte and COLORREF holds it in the low one, so
    // 0x00F08040 comes back as 0x004080F0.
    std::map<uint32_t, int> seen;
    for (uint32_t p : ScreenPixels(w)) ++seen[p];
    const uint32_t most = std::max_element(seen.begin(), seen.end(), [](auto& a, auto& b) {
        return a.second < b.second;
    })->first;
    return RGB(most >> 16, (most >> 8) & 0xFF, most & 0xFF);
}

// The background colour a parent's colour question gets for the window:
// the brush's colour, which must be the text background's too.
COLORREF AnsweredColour(HWND w, UINT question) {
    // A memory DC will do, since the parent only sets its colours and returns a brush. The brush
    // stays the property of whoever answered and is not deleted here. When the brush and the
    // background colour differ the result is CLR_INVALID, which equals no real colour, so the
    // caller's comparison fails.
    HDC dc = CreateCompatibleDC(nullptr);
    const HBRUSH brush = reinterpret_cast<HBRUSH>(
        SendMessageA(GetParent(w), question, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(w)));
    LOGBRUSH lb{};
    GetObjectA(brush, sizeof lb, &lb);
    const COLORREF back = GetBkColor(dc);
    DeleteDC(dc);
    return back == lb.lbColor ? lb.lbColor : CLR_INVALID;
}

// What the toolbar shows its button's tooltip with: the answer to its own question.
std::string BarTooltip(HWND bar, int command) {
    // Puts the toolbar's question to its parent directly, without hovering and waiting for a
    // tooltip. Only text written into this buffer is returned; an answer that writes nothing gives
    // an empty string.
    char text[256] = {};
    NMTBGETINFOTIPA tip{};
    tip.hdr.hwndFrom = bar;
    tip.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(bar));
    tip.hdr.code = TBN_GETINFOTIPA;
    tip.pszText = text;
    tip.cchTextMax = sizeof text;
    tip.iItem = command;
    SendMessageA(GetParent(bar), WM_NOTIFY, tip.hdr.idFrom, reinterpret_cast<LPARAM>(&tip));
    return text;
}

TEST_F(Bench, EveryElementWithAWindowHasOneRowOfSettingsAndEveryRowAnElement) {
    Build();
    const std::vector<BenchElement> all = BenchElements(*s);
    // BenchElements leaves the child panel out without a word when the multi-element has made
    // none. More elements than the main list holds proves that the panel's were walked too.
    ASSERT_GT(all.size(), S::Elements().count) << "the child panel's list too";
    for (const BenchElement& e : all) {
        const int rows = int(std::count_if(std::begin(kSettings), std::end(kSettings),
                                           [&](const Settings& r) { return e.name == r.name; }));
        // A missing row gets a message that names the row to add. The count below then catches two
        // rows of one name, and a row for an element that should have none.
        if (rows == 0 && HasSettingsRow(e)) {
            ADD_FAILURE() << NoSettingsRow(e.name, e.className);
            continue;
        }
        EXPECT_EQ(rows, HasSettingsRow(e) ? 1 : 0) << "rows of settings for " << e.name;
    }
    for (const Settings& r : kSettings) {
        // The reverse check: a row left behind after its element was renamed or removed is found
        // by no element, so it has to be looked up from the row's side.
        const BenchElement* e = ElementNamed(all, r.name);
        EXPECT_TRUE(e && HasSettingsRow(*e)) << r.name << " is no element with a window";
        if (e) {
            EXPECT_STREQ(r.cls, e->className) << "the class of " << r.name;
        }
    }
    // One row per class, each the class of an element of the lists.
    for (const ElementClass& c : kElementClasses) {
        EXPECT_EQ(std::count_if(std::begin(kElementClasses), std::end(kElementClasses),
                                [&](const ElementClass& o) { return std::string(o.name) == c.name; }),
                  1)
            << "rows of kElementClasses for " << c.name;
        // Keeps the table from collecting classes that no element uses any more.
        EXPECT_TRUE(std::any_of(all.begin(), all.end(),
                                [&](const BenchElement& e) { return e.className == std::string(c.name); }))
            << c.name << " has a row in kElementClasses but is the class of no element of the lists";
    }
}

TEST_F(Bench, EveryElementShowsItsSettings) {
    Build();
    Run();
    const HWND form = FormWnd();
    RedrawWindow(form, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpFor(100);

    // The Tab cycle, from the first tool button round to it again.
    const HWND first = s->ToolBtn1->Control->Handle();
    SetFocus(first);
    std::vector<HWND> cycle{first};
    // The keys are posted, not sent, so that they pass through the message loop, where Tab is
    // turned into a move of the focus. The bound of 40 ends the walk when Tab never returns to the
    // first button, and the assertion after the loop then fails. The first button is not added a
    // second time.
    for (int i = 0; i < 40; ++i) {
        PostMessageA(GetFocus(), WM_KEYDOWN, VK_TAB, 0x000F0001);
        PostMessageA(GetFocus(), WM_KEYUP, VK_TAB, 0xC00F0001);
        Drain();
        if (GetFocus() == first) break;
        cycle.push_back(GetFocus());
    }
    ASSERT_EQ(GetFocus(), first) << "Tab comes round";
    // The Tab walk leaves the focus on a tool button. Focus and hot item are taken away and the
    // form is painted anew, so that neither changes the colours read from the screen below.
    SetFocus(form);
    SendMessageA(s->ToolBtn1->ToolBar->Handle(), TB_SETHOTITEM, WPARAM(-1), 0);
    RedrawWindow(form, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpFor(100);

    HDC screen = GetDC(nullptr);
    // A negative height asks for the height of the characters without the internal leading. At 96
    // dots per inch, 8 points give 8 * 96 / 72 = 10.67, rounded to 11, so the expected value is
    // -11.
    const int fontHeight = -MulDiv(8, GetDeviceCaps(screen, LOGPIXELSY), 72);  // 8 points
    ReleaseDC(nullptr, screen);
    const std::vector<BenchElement> all = BenchElements(*s);
    for (const Settings& want : kSettings) {
        SCOPED_TRACE(want.name);
        const BenchElement* row = ElementNamed(all, want.name);
        ASSERT_NE(row, nullptr) << "no element of that name";
        ASSERT_NE(row->window, nullptr) << "no window to read it from";
        TZKWin& e = *row->window;
        const HWND w = e.Control->Handle();
        const ElementClass* cls = ClassRow(row->className);
        if (!cls) {
            ADD_FAILURE() << NoClassRow(row->className, SeenOf(&e));
            continue;
        }
        // The class name is compared first because the downcast holds only for that class. From
        // here on a null `tool` marks any other kind of element.
        TZKToolBtn* tool = row->className == std::string("TZKToolBtn") ? static_cast<TZKToolBtn*>(&e) : nullptr;
        const HWND bar = tool ? tool->ToolBar->Handle() : nullptr;

        // A row without `in` stands directly on the form; otherwise `in` names the element whose
        // window is the parent. Positions are then checked within that parent, not within the
        // form.
        const BenchElement* holder = want.in ? ElementNamed(all, want.in) : nullptr;
        ASSERT_TRUE(!want.in || (holder && holder->window)) << want.in << " is no element with a window";
        const HWND parent = holder ? holder->window->Control->Handle() : form;
        EXPECT_EQ(GetParent(w), parent);
        EXPECT_EQ(ClassOf(w), cls->window);
        EXPECT_EQ(DWORD(GetWindowLongA(w, GWL_STYLE)), want.style);
        EXPECT_EQ(DWORD(GetWindowLongA(w, GWL_EXSTYLE)), want.exStyle);

        // Where it stands and how big it is.
        const RECT r = PlacedRect(w);
        RECT inParent{};
        GetClientRect(parent, &inParent);
        // kRightEdge stands for a place that depends on the parent: in a client area 600 wide, an
        // element 150 wide must start at 450.
        EXPECT_EQ(r.left, want.left == kRightEdge ? inParent.right - want.width : want.left);
        EXPECT_EQ(r.top, want.top);
        if (tool) {
            RECT item{};
            SendMessageA(bar, TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
            EXPECT_EQ(r.right - r.left, want.width);
            EXPECT_EQ(item.right - item.left, want.width) << "the toolbar button fills the width";
            EXPECT_EQ(r.bottom - r.top, item.bottom - item.top) << "the height follows the button";
        } else if (want.width == 0) {
            // A width of 0 in the row means the element sizes itself to its text. The text is
            // measured with the window's own font, and the client area must be one pixel larger
            // each way: 60 by 13 gives 61 by 14. The window must also be wider than its client
            // area, which shows that it has a border.
            HDC dc = GetDC(w);
            HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(w, WM_GETFONT, 0, 0)));
            SIZE ext{};
            GetTextExtentPoint32A(dc, want.text, static_cast<int>(std::strlen(want.text)), &ext);
            SelectObject(dc, old);
            ReleaseDC(w, dc);
            RECT client{};
            GetClientRect(w, &client);
            EXPECT_EQ(client.right, ext.cx + 1) << "fitted to its text";
            EXPECT_EQ(client.bottom, ext.cy + 1) << "fitted to its text";
            EXPECT_GT(r.right - r.left, client.right) << "no border";
        } else {
            EXPECT_EQ(r.right - r.left, want.width);
            // kFullHeight asks for the whole client height of the parent, whatever that is at the
            // time.
            EXPECT_EQ(r.bottom - r.top, want.height == kFullHeight ? inParent.bottom : want.height);
        }

        // Its font, and its colour as painted.
        if (!cls->keepsFont) {
            EXPECT_EQ(SendMessageA(w, WM_GETFONT, 0, 0), 0) << "a class that keeps no font (kElementClasses)";
        }
        // Up to two windows are checked: the element's own, if its class keeps a font, and the
        // toolbar of a tool button. Null entries stand for the ones that do not apply.
        for (HWND f : {cls->keepsFont ? w : nullptr, bar}) {
            if (!f) continue;
            const LOGFONTA lf = FontOf(f);
            EXPECT_STREQ(lf.lfFaceName, "MS Sans Serif");
            EXPECT_EQ(lf.lfHeight, fontHeight);
            EXPECT_EQ(lf.lfWeight, want.bold ? FW_BOLD : FW_NORMAL);
        }
        // The colour the element answers its parent with, and where it paints
        // itself, the colour it shows (a push-button window of the button-face
        // colour keeps the platform's standard look).
        const COLORREF colour = ColorToRGB(want.color);
        const bool staticLook = cls->colorQuestion == WM_CTLCOLORSTATIC;
        // A colorQuestion of 0 means the class has no such question to put to its parent, and the
        // answer is not looked at.
        if (cls->colorQuestion) {
            EXPECT_EQ(AnsweredColour(w, cls->colorQuestion), colour);
        }
        if (staticLook || want.color != kFace) {
            EXPECT_EQ(MostPaintedColour(w), colour);
        }

        // The place counts from the first tool button, which is 0. An element that Tab never
        // reached gives -1, so a row says -1 for a window that is no tab stop.
        const auto at = std::find(cycle.begin(), cycle.end(), w);
        EXPECT_EQ(at == cycle.end() ? -1 : int(at - cycle.begin()), want.tab) << "place in the Tab cycle";

        if (!tool) {
            EXPECT_EQ(TextOf(w), want.text);
            EXPECT_EQ(SendMessageA(w, BM_GETCHECK, 0, 0) == BST_CHECKED, want.checked);
            continue;
        }

        // A tool button: its toolbar and the toolbar's one button.
        EXPECT_EQ(TextOf(w), "");
        EXPECT_EQ(GetParent(bar), w);
        EXPECT_EQ(ClassOf(bar), cls->other.windowClass ? cls->other.windowClass : "");
        // With the caption below the icon the toolbar lacks TBSTYLE_LIST, the style that puts text
        // to the right of the image. The two layouts differ in more than that bit, so each full
        // set of styles is spelled out.
        EXPECT_EQ(DWORD(GetWindowLongA(bar, GWL_STYLE)),
                  want.below ? DWORD(WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS |
                                     CCS_ADJUSTABLE | CCS_TOP)
                             : DWORD(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN |
                                     TBSTYLE_LIST | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS |
                                     CCS_NODIVIDER | CCS_NOPARENTALIGN));
        EXPECT_EQ(DWORD(GetWindowLongA(bar, GWL_EXSTYLE)),
                  want.below ? DWORD(WS_EX_NOPARENTNOTIFY) : DWORD(WS_EX_CONTROLPARENT));
        EXPECT_EQ((SendMessageA(bar, TB_GETEXTENDEDSTYLE, 0, 0) & TBSTYLE_EX_DRAWDDARROWS) != 0,
                  true);
        // The queries that follow read button 0, so the test cannot go on without it.
        ASSERT_EQ(SendMessageA(bar, TB_BUTTONCOUNT, 0, 0), 1);
        TBBUTTON b{};
        ASSERT_TRUE(SendMessageA(bar, TB_GETBUTTON, 0, reinterpret_cast<LPARAM>(&b)));
        EXPECT_EQ(b.iBitmap, want.image);
        // Only the check and drop-down bits are compared; other style bits of the button are left
        // free.
        EXPECT_EQ(b.fsStyle & (BTNS_CHECK | BTNS_DROPDOWN), want.buttonStyle);
        EXPECT_EQ((b.fsState & TBSTATE_CHECKED) != 0, want.checked);
        EXPECT_NE(b.fsState & TBSTATE_ENABLED, 0);
        char text[64] = {};
        // The text is asked for by command, not by position, so it needs the idCommand that
        // TB_GETBUTTON has just filled in.
        SendMessageA(bar, TB_GETBUTTONTEXTA, static_cast<WPARAM>(b.idCommand),
                     reinterpret_cast<LPARAM>(text));
        EXPECT_STREQ(text, want.text);

        const HIMAGELIST list =
            reinterpret_cast<HIMAGELIST>(SendMessageA(bar, TB_GETIMAGELIST, 0, 0));
        ASSERT_NE(list, nullptr);
        int cx = 0, cy = 0;
        ImageList_GetIconSize(list, &cx, &cy);
        EXPECT_EQ(cx, want.iconSize);
        EXPECT_EQ(cy, want.iconSize);
        EXPECT_EQ(ImageList_GetImageCount(list), want.images);
        // A button either shows images from the icons manager's shared list or has a list of its
        // own. Its own list must have the button's colour as background, which is not asked of the
        // shared one.
        EXPECT_EQ(list == s->IconsManager->IconList, want.setList);
        if (!want.setList) {
            EXPECT_EQ(ImageList_GetBkColor(list), colour);
        }

        EXPECT_EQ((GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_COMPOSITED) != 0, want.transparent)
            << "a transparent bar: the button double-buffers its toolbar";
        EXPECT_NE(SendMessageA(bar, TB_GETTOOLTIPS, 0, 0), 0);
        EXPECT_EQ(BarTooltip(bar, b.idCommand), want.hint);
        EXPECT_EQ(Show(tool->Data), want.data);
    }
}

TEST_F(Bench, OnlyPrintImageRegistersAHintWithTheProgramsManager) {
    Build();
    TZKHintManager& m = *GlobalHintManager;
    TZKToolBtn& print = *s->ToolBtn1;
    ASSERT_EQ(print.Caption, "Print image");
    EXPECT_EQ(print.HintHandle, print.Control.get());
    EXPECT_EQ(print.HintIntf, &m.Intf);
    std::vector<std::string> held;
    // The manager files each hint under the address of its control. All entries of this control
    // are gathered, so a hint registered twice fails just like a missing one.
    for (int i = 0; i < m.Hints.Count(); ++i)
        if (m.Hints.Object(i) == reinterpret_cast<intptr_t>(print.Control.get())) held.push_back(m.Hints[i]);
    EXPECT_EQ(held, std::vector<std::string>{"Test hint"});
    EXPECT_TRUE(print.Control->onMouseOverTest);
    for (TZKToolBtn* b : ToolBtns()) {
        if (b == &print) continue;
        EXPECT_EQ(b->HintHandle, nullptr);
        // -1 is the answer for a control that is not in the list.
        EXPECT_EQ(m.Hints.IndexOfObject(reinterpret_cast<intptr_t>(b->Control.get())), -1);
    }
    // The manager's defaults, which nothing here changes.
    EXPECT_EQ(m.HintFont.Name, "Tahoma");
    EXPECT_EQ(m.HintFont.Size, 8);
    EXPECT_EQ(m.HintFont.Charset, 1);
    EXPECT_EQ(m.HintFont.Style, 0);
    EXPECT_EQ(m.ShowDelay, 1000);
    EXPECT_EQ(m.ShowTime, 5000);
    EXPECT_EQ(m.IconKind, 0u);
}

TEST_F(Bench, GetCheckedShowsTheStateOfScreenClear) {
    Build();
    Run();
    // Each round ends with ToolBtn3 unchecked again, which is why the second round can expect "0"
    // from its first press as well.
    for (bool real : {false, true}) {
        SCOPED_TRACE(real ? "real clicks" : "BM_CLICK");
        const HWND button = s->Button->Control->Handle();
        // Blanked first, so that every press shows as a change.
        auto press = [&] {
            s->Label->Control->SetText("?");
            if (!real) {
                GetChecked();
            } else {
                RealClick(button);
                // Real input arrives through the queue some time after the call. The wait's result
                // is not looked at: if the press never lands, the label still reads "?" and the
                // caller's comparison fails.
                PumpUntil([&] { return Shown() != "?"; });
            }
            return Shown();
        };
        EXPECT_EQ(press(), "0");
        ClickBody(*s->ToolBtn3);
        ASSERT_TRUE(IsChecked(*s->ToolBtn3));
        EXPECT_EQ(Shown(), "0") << "only Get checked reads it";
        EXPECT_EQ(press(), "1");
        ClickBody(*s->ToolBtn3);
        EXPECT_EQ(press(), "0");
    }
}

TEST_F(Bench, CheckBoxDisablesAndEnablesTheBoldPush) {
    Build();
    Run();
    ASSERT_EQ(SendMessageA(s->CheckBox->Control->Handle(), BM_GETCHECK, 0, 0), BST_CHECKED);
    // `enabled` is the state after the click. The box starts checked, so three clicks give off,
    // on, off, and the last shows that disabling works a second time.
    for (bool enabled : {false, true, false}) {
        SCOPED_TRACE(enabled);
        ClickBox();
        EXPECT_EQ(SendMessageA(s->CheckBox->Control->Handle(), BM_GETCHECK, 0, 0),
                  enabled ? BST_CHECKED : BST_UNCHECKED);
        EXPECT_EQ(IsWindowEnabled(s->ToolBtn7->Control->Handle()) != FALSE, enabled);
        EXPECT_EQ(BarEnabled(*s->ToolBtn7), enabled);
        for (TZKToolBtn* b : ToolBtns())
            if (b != s->ToolBtn7.get()) {
                EXPECT_TRUE(IsWindowEnabled(b->Control->Handle()));
            }
    }
}

TEST_F(Bench, ThreeArrowsOpenTheMenuBelowTheirButtonAndNothingElseDoes) {
    Build();
    Run();
    for (TZKToolBtn* b : ToolBtns()) {
        SCOPED_TRACE(b->Caption);
        // The driver must stand before the click, because an open menu runs its own loop and the
        // call that opened it does not return until the menu is closed. A new one for each button
        // makes `seen` count that button's menus alone.
        MenuDriver watch({VK_ESCAPE});
        const bool arrow = b == s->ToolBtn1.get() || b == s->ToolBtn4.get() || b == s->ToolBtn5.get();
        if (arrow)
            ClickArrow(*b);
        else  // Down asks any tool button for its drop-down
            SendMessageA(b->Control->Handle(), WM_KEYDOWN, VK_DOWN, 1);
        Drain();
        EXPECT_FALSE(watch.stuck);
        ASSERT_EQ(watch.seen, arrow ? 1 : 0);
        if (!arrow) continue;
        // The point at the left edge and full height of the control is its lower left corner;
        // converted to the screen, that is where the menu's own corner must be.
        POINT below{0, b->Control->Height()};
        ClientToScreen(b->Control->Handle(), &below);
        EXPECT_EQ(watch.rect.left, below.x);
        EXPECT_EQ(watch.rect.top, below.y);
        ASSERT_EQ(watch.menu, s->PopupMenu->Menu->Handle());
        ASSERT_EQ(GetMenuItemCount(watch.menu), 3);
        for (int i = 0; i < 3; ++i) {
            char text[16] = {};
            GetMenuStringA(watch.menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            EXPECT_EQ(std::string(text), "Test" + std::to_string(i + 1));
        }
    }
}

TEST_F(Bench, UnlinkedClicksReachNothing) {
    Build();
    Run();
    MenuDriver watch({VK_ESCAPE});
    // Screen clear checked: anything that made DoData read would show "1".
    ClickBody(*s->ToolBtn3);
    ASSERT_TRUE(IsChecked(*s->ToolBtn3));
    // ToolBtn8 is a check button too, so its own state changes while no link carries that on.
    ClickBody(*s->ToolBtn8);
    EXPECT_TRUE(IsChecked(*s->ToolBtn8));
    ClickBody(*s->ToolBtn1);
    SendMessageA(s->Label->Control->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
    SendMessageA(s->Label->Control->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
    // A choice in the menu: its outputs go nowhere either.
    SendMessageA(FormWnd(), WM_COMMAND, s->PopupMenu->Menu->CommandOf(1), 0);
    Drain();
    EXPECT_EQ(watch.seen, 0);
    EXPECT_EQ(Shown(), "0");
    for (TZKToolBtn* b : ToolBtns()) EXPECT_TRUE(IsWindowEnabled(b->Control->Handle()));
}

// ---- construction and teardown ----

TEST_F(Bench, NothingReachesAnotherElementBeforeRun) {
    {
        MenuDriver watch({VK_ESCAPE});  // a menu opened while building would show here
        Build();
        Drain();
        EXPECT_EQ(watch.seen, 0);
    }
    EXPECT_EQ(MainSchema, s);
    EXPECT_FALSE(IsWindowVisible(FormWnd())) << "the form shows at Run";
    EXPECT_EQ(Shown(), "0");
    EXPECT_TRUE(IsWindowEnabled(s->ToolBtn7->Control->Handle()));

    // Used before Run: the controls react, the links carry nothing.
    {
        MenuDriver watch({VK_ESCAPE});
        ClickBody(*s->ToolBtn3);
        ASSERT_TRUE(IsChecked(*s->ToolBtn3));
        // With ToolBtn3 checked, a working chain would show "1" here. The label staying at "0" and
        // ToolBtn7 staying enabled prove that the points are silent before Run.
        GetChecked();
        ClickBox();
        ClickArrow(*s->ToolBtn1);
        EXPECT_EQ(watch.seen, 0);
    }
    EXPECT_EQ(Shown(), "0");
    EXPECT_TRUE(IsWindowEnabled(s->ToolBtn7->Control->Handle()));

    Run();
    // The check made before Run has been kept, so the first press afterwards shows "1".
    GetChecked();
    EXPECT_EQ(Shown(), "1");
}

// The element windows, in the order they are made.
std::vector<HWND> ElementWindows(TClassMainForm_5CA0380& s) {
    std::vector<HWND> w;
    // Walks the main form's list alone; the child panel's windows are not among them. Elements
    // without a window are skipped.
    for (const TSchemaElement<S>& e : S::Elements())
        if (TZKWin* win = e.Window(s)) w.push_back(win->Control->Handle());
    return w;
}

std::vector<HWND> g_destroyed;

LRESULT CALLBACK NoteDestroy(int code, WPARAM wp, LPARAM lp) {
    // The hook is called before the window goes, with its handle in wp, so the handles are noted
    // in the order of destruction. A hook procedure is a plain function without a context
    // argument, hence the global vector. Passing on the next hook's answer leaves the destruction
    // to go ahead.
    if (code == HCBT_DESTROYWND) g_destroyed.push_back(reinterpret_cast<HWND>(wp));
    return CallNextHookEx(nullptr, code, wp, lp);
}

TEST_F(Bench, TearsDownInReverseOrderAndGivesEverythingBack) {
    Build();
    Run();
    {
        // The menu, the links and the check box are all used first, so that handles made on first
        // use have to be given back as well.
        MenuDriver watch({VK_ESCAPE});
        ClickArrow(*s->ToolBtn4);
        ASSERT_EQ(watch.seen, 1);
    }
    ClickBody(*s->ToolBtn3);
    GetChecked();
    ClickBox();
    ASSERT_EQ(Shown(), "1");

    const std::vector<HWND> made = ElementWindows(*s);
    g_destroyed.clear();
    // Hooked for this thread only and just around the reset, so no other window's end is noted.
    HHOOK hook = SetWindowsHookExA(WH_CBT, NoteDestroy, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    schema.reset();
    UnhookWindowsHookEx(hook);

    // Windows inside the elements, such as the toolbars, are destroyed in the same stretch. They
    // are filtered out so that the order can be compared with the list: windows made as A, B, C
    // must go as C, B, A.
    std::vector<HWND> order;
    for (HWND h : g_destroyed)
        if (std::find(made.begin(), made.end(), h) != made.end()) order.push_back(h);
    EXPECT_EQ(order, std::vector<HWND>(made.rbegin(), made.rend()));
    for (HWND h : made) EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(MainSchema, nullptr);
    EXPECT_EQ(Applet, nullptr);
    EXPECT_EQ(Live(), before) << "Gdi, Icon, ImageList, Menu, Window";
}

// Each window on the form is an element's of the two schemas' lists, a
// window inside one, or a bar beside one: an element left out of its
// schema's list shows here.
TEST_F(Bench, EveryWindowOnTheFormBelongsToAnElementOfTheLists) {
    Build();
    Run();
    const std::vector<BenchElement> elements = BenchElements(*s);
    const std::map<HWND, ElementWindow> owners = WindowOwners(elements);
    const std::vector<HWND> all = WindowsUnder(FormWnd());
    // There must be windows beyond the elements' own, such as the toolbars inside the tool
    // buttons, or the walk did not go deep enough to prove anything.
    EXPECT_GT(all.size(), owners.size());
    for (HWND w : all) {
        // Climbs from the window to the nearest one that an element owns; a toolbar is found
        // through the button around it. The climb stops at the form before looking it up, since
        // the form would otherwise count as owner of everything on it.
        HWND up = w;
        while (up && up != FormWnd() && !owners.count(up)) up = GetParent(up);
        EXPECT_TRUE(up != FormWnd() && owners.count(up)) << "a window of class " << ClassOf(w) << " and text \"" << TextOf(w)
                                      << "\" belongs to no element of the lists";
    }
}

// ---- long runs ----

TEST_F(Bench, ThousandMenusAndTenThousandGetCheckedLeaveNothingBehind) {
    Build();
    Run();
    s->MainForm->Control->AttachHook(TMessageSlot::Of<&MenuLoops::Hook>(&loops));
    MenuDriver safety(MenuDriver::LeaveOpen{});  // only for a menu that does not take its Escape
    auto menus = [&](int n) {
        for (int i = 0; i < n; ++i) {
            // Waiting in the queue: the menu's loop takes it as soon as it runs.
            // Down opens it through the same link as the arrow, at half the cost.
            PostMessageA(FormWnd(), WM_KEYDOWN, VK_ESCAPE, 0);
            // The call returns when the menu has closed again, so each round is finished before
            // the next Escape is posted.
            SendMessageA(s->ToolBtn1->Control->Handle(), WM_KEYDOWN, VK_DOWN, 1);
        }
    };
    auto clicks = [&](int n) {
        for (int i = 0; i < n; ++i) {
            // Flips ToolBtn3 before every hundredth click, so both values travel through the
            // links. 200 clicks flip it twice and 10000 flip it 100 times, so either run leaves it
            // as it was.
            if (i % 100 == 0) ClickBody(*s->ToolBtn3);
            SendMessageA(s->Button->Control->Handle(), BM_CLICK, 0, 0);
        }
        Drain();
    };
    menus(20);  // caches and heaps settle
    clicks(200);

    // The baselines are taken after the warm-up rounds, so what is made once on first use does not
    // count as a leak.
    const std::vector<int> live = Live();
    const int gdi = GdiObjects(), user = UserObjects();
    const size_t bytes = PrivateBytes();
    const int entered = loops.entered;
    const DWORD t0 = GetTickCount();
    menus(1000);
    const DWORD t1 = GetTickCount();
    clicks(10000);
    const DWORD t2 = GetTickCount();

    EXPECT_EQ(loops.entered - entered, 1000) << "every round opened the menu";
    EXPECT_FALSE(safety.stuck);
    EXPECT_EQ(Shown(), IsChecked(*s->ToolBtn3) ? "1" : "0");
    EXPECT_EQ(Live(), live) << "Gdi, Icon, ImageList, Menu, Window";
    const int gdiAfter = GdiObjects(), userAfter = UserObjects();
    // The counts of the program's own handles must match exactly. These totals come from the
    // system and include objects its libraries make for themselves, so a few are allowed.
    EXPECT_LE(gdiAfter - gdi, 4) << "GDI objects " << gdi << " -> " << gdiAfter;
    EXPECT_LE(userAfter - user, 4) << "USER objects " << user << " -> " << userAfter;
    // Taken as signed numbers because the process may also shrink. The limit is 524288 bytes over
    // 11000 rounds: a loss of 48 bytes in each would already come to 528000 and fail.
    const long grew = long(PrivateBytes()) - long(bytes);
    EXPECT_LT(grew, 512L << 10);
    std::printf("1000 menus in %lu ms, 10000 clicks in %lu ms; GDI objects %d -> %d, USER %d -> %d, "
                "private bytes %+ld\n",
                t1 - t0, t2 - t1, gdi, gdiAfter, user, userAfter, grew);
}

// ---- the tool buttons' own icons ----

// The pixels, alpha included, of image `index` of a list, drawn on black.
std::vector<uint32_t> ListPixels(HIMAGELIST list, int index, int size) {
    MemDc m(size, size, 0);
    ImageList_Draw(list, index, m.dc(), 0, 0, ILD_NORMAL);
    return m.WithAlpha();
}

TEST(OwnedIcon, IsLoadIconsImageAsTheCallersOwn) {
    const HMODULE self = GetModuleHandleA(nullptr);
    // A name without an icon gives null.
    EXPECT_EQ(LoadOwnedIcon(self, "OKRA"), nullptr);
    for (const char* name : {"ICON1", "ICON4", "ICON5"}) {
        SCOPED_TRACE(name);
        // The icon from LoadIcon is shared and belongs to the system, so it is never destroyed
        // here. Only the copy and the owned icon are.
        HICON shared = LoadIconA(self, name);
        ASSERT_NE(shared, nullptr);
        for (int size : {24, 32, 48}) {
            SCOPED_TRACE(size);
            // Added to an image list of any size, it shows what a copy of
            // LoadIcon's icon shows: that image, scaled.
            HICON copy = CopyIcon(shared), own = LoadOwnedIcon(self, name);
            ASSERT_NE(own, nullptr);
            HIMAGELIST a = ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 0, 1);
            HIMAGELIST b = ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 0, 1);
            // The first image added gets index 0, and the list keeps its own copy of it, so lists
            // and icons can be destroyed independently.
            ASSERT_EQ(ImageList_AddIcon(a, copy), 0);
            ASSERT_EQ(ImageList_AddIcon(b, own), 0);
            EXPECT_EQ(ListPixels(a, 0, size), ListPixels(b, 0, size));
            ImageList_Destroy(a);
            ImageList_Destroy(b);
            DestroyIcon(copy);
            EXPECT_TRUE(DestroyIcon(own)) << "the caller's own icon";
        }
        // LoadIcon's shared icon lives on.
        ICONINFO info{};
        // GetIconInfo succeeds only for an icon that still exists, which shows that destroying the
        // owned ones did not touch it. It makes two new bitmaps that the caller has to delete.
        EXPECT_TRUE(GetIconInfo(shared, &info));
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
    }
}

}  // namespace

// The popup menu, push button, DoData, check box and label through real
// windows: the menu's own modal loop driven by posted keys, button and
// static notifications, real mouse and key input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "elements/zkMainForm.h"
#include "elements/zkButton.h"
#include "elements/zkCheckBox.h"
#include "elements/zkDoData.h"
#include "elements/zkLabel.h"
#include "elements/zkPopupMenu.h"
#include "schemas/zkMainForm_5CA0380.h"
#include "ui/Application.h"
#include "ui/Bitmap.h"
#include "tests/Data.h"
#include "tests/win/Input.h"
#include "tests/win/Pixels.h"
#include "tests/win/Support.h"
#include "ui/Form.h"

#include <shellapi.h>

namespace {

// Records what reaches it, in order, by the name of the point it came from.
struct Probe {
    // Position i in names belongs to the link bound with index i. log holds one entry per call,
    // such as "select=2", so comparing the whole vector checks the order as well as the values.
    std::vector<std::string> names, log;
    // Addresses of the received cells, kept only to compare identity. A cell may be gone once its
    // call has returned, so these pointers are not to be dereferenced later.
    std::vector<const TData*> cells;
    std::function<void(const std::string&, TData&)> also;  // runs inside the call

    // The index handed to BindPoint is the position the name has just taken: the first link gets
    // 0, the second 1. The point keeps this, so the probe has to stay at its address for as long
    // as a linked element can still fire.
    void Link(TEventPoint& p, const std::string& name) {
        names.push_back(name);
        BindPoint<&Probe::In>(static_cast<uint16_t>(names.size() - 1), p, this);
    }
    // The value is logged before also runs, so a receiver that overwrites the cell there cannot
    // alter what the log says arrived.
    void In(TData& d, uint16_t i) {
        log.push_back(names[i] + "=" + Show(d));
        cells.push_back(&d);
        if (also) also(names[i], d);
    }
};

using Log = std::vector<std::string>;

// A data input point's other end: answers a fixed value.
struct Answer {
    TData value;
    std::vector<uint8_t> askedWith;  // kinds of the cells it was handed
    void Read(TData& d, uint16_t) {
        // The kind has to be noted before the value is overwritten: it is the only trace of what
        // the caller put into the cell before asking.
        askedWith.push_back(d.kind);
        d = value;
    }
};

// ---- bitmaps ----

// The pixel at (x, y) as the bitmap stores it: 0xAARRGGBB.
uint32_t Stored(HBITMAP b, int x, int y) {
    // A handle that is no bitmap gives 0xDEADBEEF, which the colour comparisons in these tests do
    // not expect. The final index counts rows from the top: in a bitmap 4 wide, (2, 1) is element
    // 1 * 4 + 2 = 6, which relies on the top-down header.
    BITMAP bm{};
    if (!GetObjectA(b, sizeof bm, &bm)) return 0xDEADBEEF;
    BITMAPINFO bi = TopDown32(bm.bmWidth, bm.bmHeight);
    std::vector<uint32_t> px(size_t(bm.bmWidth) * bm.bmHeight);
    HDC dc = GetDC(nullptr);
    GetDIBits(dc, b, 0, bm.bmHeight, px.data(), &bi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    return px[size_t(y) * bm.bmWidth + x];
}

// GetObjectType gives 0 for a handle that names no GDI object. Ask soon after the deletion, before
// the handle value can be handed out again.
bool GdiAlive(HGDIOBJ h) { return GetObjectType(h) != 0; }

// The holder owns the bitmap and the returned pointer only borrows it. Passing a holder that is
// already filled destroys its previous bitmap, and pointers taken from it earlier dangle.
TBitmap* Filled(std::unique_ptr<TBitmap>& holder, uint32_t color, int n = 4) {
    holder = std::make_unique<TBitmap>(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) holder->SetPixel(x, y, color);
    return holder.get();
}

// The other end of a Bitmaps point: an array of values handed out by index.
struct BitmapArray {
    std::vector<TData> items;
    // Every index requested, in order, so a test can tell how far the menu read and that it
    // stopped at its last item.
    std::vector<int> asked;
    TArrayAccessor acc;

    // Both methods are bound to this object's address, so the array must not be copied or moved
    // after construction.
    BitmapArray() {
        acc.Get = TMethod<void(TData&, TData&)>::Of<&BitmapArray::Get>(this);
        acc.Count = TMethod<int32_t()>::Of<&BitmapArray::Count>(this);
    }
    // There is no range check here: the caller must keep the index below what Count returned. The
    // request is recorded before the item is handed out.
    void Get(TData& index, TData& item) {
        asked.push_back(index.integer);
        item = items[size_t(index.integer)];
    }
    int32_t Count() { return static_cast<int32_t>(items.size()); }
    // The cell receives the address of acc rather than the items, so this object must outlive each
    // use of the array. Changing items between two popups is enough to change what the second one
    // reads.
    void Read(TData& d, uint16_t) {
        d.kind = dtArray;
        d.ref = &acc;
    }
    // The cell borrows the bitmap. The caller's unique_ptr has to keep it alive for as long as a
    // popup can ask for it.
    void Add(TBitmap* b) {
        TData d;
        d.kind = dtBitmap;
        d.ref = b;
        items.push_back(d);
    }
};

// TRUE makes pos a position rather than a command number. The structure starts zeroed, so a failed
// query and an item without a bitmap both give null.
HBITMAP ItemBitmap(HMENU m, int pos) {
    MENUITEMINFOA mi{};
    mi.cbSize = sizeof mi;
    mi.fMask = MIIM_BITMAP;
    GetMenuItemInfoA(m, static_cast<UINT>(pos), TRUE, &mi);
    return mi.hbmpItem;
}

// ---- Fixtures ----

class Elements : public ::testing::Test {
protected:
    void SetUp() override {
        ResetShare();
        form = ShownForm("elements", 60, 60, 500, 360);
        // The form starts at (60, 60), so a pointer at (2, 2) is off it. No control then sees a
        // mouse message before the test moves the pointer itself.
        MouseTo({2, 2});
        Drain();
    }
    void TearDown() override {
        ResetShare();
        Drain();
    }

    // The bench's settings at a place of the case's choosing, then Init.
    template <class E>
    std::unique_ptr<E> Place(int left, int top, int width, int height,
                             const std::function<void(E&)>& configure = {}) {
        // configure runs after the place is set, so a case can override one of the four values:
        // the default button test places its button at top 20 and then sets Top to 60.
        return BuildElement<E>(form.get(), [&](E& e) {
            ::Place(e, left, top, width, height);
            if (configure) configure(e);
        });
    }

    // Released only with the fixture, after TearDown. Elements built in a test body are locals and
    // are gone by then, so they go before the form they sit on.
    std::unique_ptr<TForm> form;
};

// The popup menu hangs on a main form element, as in the bench.
class PopupMenu : public ::testing::Test {
protected:
    void SetUp() override {
        ResetShare();
        owner = std::make_unique<TZKMainForm>(nullptr);
        StandardSettings(*owner);
        Place(*owner, 80, 80, 400, 300);
        owner->Init();
        owner->Control->SetVisible(true);
        // A popup menu takes keys and closes properly only when its owner's window is in the
        // foreground, so this comes before any test opens one.
        SetForegroundWindow(owner->Control->Handle());
        MouseTo({2, 2});
        EnableEvents();
        Drain();
    }
    void TearDown() override {
        // The menu goes first because it was built on the owner's control and, when destroyed,
        // gives that control its former message handler back. With the order reversed it would
        // reach into a control that no longer exists.
        menu.reset();
        owner.reset();
        ResetShare();
        Drain();
    }

    TZKPopupMenu& Make(const std::string& items) {
        // The assignment builds the new menu before it destroys the one held, and both would then
        // sit on the same control. Tests that make one menu per round therefore call menu.reset()
        // at the end of the round.
        menu = std::make_unique<TZKPopupMenu>(owner->Control.get());
        menu->SetItems(items);
        // Each Make links three more names into the same probe. Entries stay correct, because
        // every link keeps its own index, but the log goes on growing unless the test clears it or
        // replaces the probe.
        probe.Link(menu->onSelectText, "text");
        probe.Link(menu->onSelect, "select");
        probe.Link(menu->onClose, "close");
        return *menu;
    }

    // rect and menu describe a window that was found, so check seen before using them.
    struct Shown {
        bool seen;
        RECT rect;
        HMENU menu;
    };
    // Opens the menu at a screen point and plays the keys into it.
    Shown Open(const std::vector<WPARAM>& keys, int x = 120, int y = 300) {
        // The driver has to exist before Popup is called: Popup stays in the menu's modal loop
        // until the menu closes, and nothing after that call can send keys into it.
        MenuDriver script(keys);
        // The point travels in one integer, y in the high half and x in the low one: (120, 300)
        // becomes 300 * 65536 + 120 = 19660920.
        TData at = Int((y << 16) + x);
        menu->Popup(at, 1);
        EXPECT_FALSE(script.stuck) << "the menu did not close on its keys";
        Drain();  // the choice arrives as a posted WM_COMMAND
        return {script.seen > 0, script.rect, script.menu};
    }

    std::unique_ptr<TZKMainForm> owner;
    std::unique_ptr<TZKPopupMenu> menu;
    Probe probe;
};

// ---- Popup menu: the template, through the real menu ----

TEST_F(PopupMenu, TemplateLinesBecomeItemsWithOneCounterOfCommands) {
    // A line of just "-" is a separator; in front of a caption "+" checks the item, "-" leaves it
    // unchecked and "!" makes it a radio item. "(" and ")" enclose the submenu of the line before.
    // The top level thus has Open, a separator, Checked, Unchecked, Radio, Off, Sub and Last:
    // eight items.
    Make("Open\r\n-\r\n+Checked\r\n-Unchecked\r\n+!Radio\r\n-!Off\r\nSub\r\n(\r\nInner\r\n-\r\n"
         "Deep\r\n(\r\nX\r\n)\r\n)\r\nLast\r\n\r\nGone\r\nAlso gone");
    const HMENU top = menu->Menu->Handle();
    ASSERT_NE(top, nullptr);
    ASSERT_EQ(GetMenuItemCount(top), 8) << "the empty line ends the template";
    const HMENU sub = GetSubMenu(top, 6);
    ASSERT_NE(sub, nullptr);
    ASSERT_EQ(GetMenuItemCount(sub), 3);
    const HMENU deep = GetSubMenu(sub, 2);
    ASSERT_NE(deep, nullptr);
    ASSERT_EQ(GetMenuItemCount(deep), 1);

    struct Row {
        HMENU in;
        int pos = 0;
        const char* caption;
        bool separator = false, radio = false, checked = false, submenu = false;
    };
    const Row rows[] = {  // in pre-order: the order of the command numbers
        {.in = top, .pos = 0, .caption = "Open"},
        {.in = top, .pos = 1, .caption = "", .separator = true},
        {.in = top, .pos = 2, .caption = "Checked", .checked = true},
        {.in = top, .pos = 3, .caption = "Unchecked"},
        {.in = top, .pos = 4, .caption = "Radio", .radio = true, .checked = true},
        {.in = top, .pos = 5, .caption = "Off", .radio = true},
        {.in = top, .pos = 6, .caption = "Sub", .submenu = true},
        {.in = sub, .pos = 0, .caption = "Inner"},
        {.in = sub, .pos = 1, .caption = "", .separator = true},
        {.in = sub, .pos = 2, .caption = "Deep", .submenu = true},
        {.in = deep, .pos = 0, .caption = "X"},
        {.in = top, .pos = 7, .caption = "Last"},
    };
    // The counter is shared by the menus of the whole program, so the first number depends on
    // which tests ran before. It is taken from row 0 and the others are checked relative to it:
    // "X" is row 10 and must have first + 10.
    UINT first = 0;
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(std::to_string(i) + " " + r.caption);
        char text[64] = {};
        MENUITEMINFOA mi{};
        mi.cbSize = sizeof mi;
        mi.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STATE | MIIM_SUBMENU;
        ASSERT_TRUE(GetMenuItemInfoA(r.in, static_cast<UINT>(r.pos), TRUE, &mi));
        GetMenuStringA(r.in, static_cast<UINT>(r.pos), text, sizeof text, MF_BYPOSITION);
        if (i == 0) first = mi.wID;
        EXPECT_EQ(mi.wID, first + i) << "one counter, separators included";
        EXPECT_STREQ(text, r.caption);
        EXPECT_EQ((mi.fType & MFT_SEPARATOR) != 0, r.separator);
        EXPECT_EQ((mi.fType & MFT_RADIOCHECK) != 0, r.radio);
        EXPECT_EQ((mi.fState & MFS_CHECKED) != 0, r.checked);
        EXPECT_EQ(mi.hSubMenu != nullptr, r.submenu);
    }
    EXPECT_GE(first, 4096u);

    // The next menu of the program goes on counting.
    TZKPopupMenu next(owner->Control.get());
    next.SetItems("A\r\nB");
    MENUITEMINFOA mi{};
    mi.cbSize = sizeof mi;
    mi.fMask = MIIM_ID;
    GetMenuItemInfoA(next.Menu->Handle(), 0, TRUE, &mi);
    // The twelve rows took first to first + 11, separators and submenu items among them, so this
    // menu has to begin at first + 12.
    EXPECT_EQ(mi.wID, first + 12);
}

TEST_F(PopupMenu, WithoutItemsPopupShowsNothingButStillCloses) {
    struct Case {
        const char* name;
        std::vector<const char*> sets;  // SetItems calls before the Popup
    } cases[] = {
        {.name = "never set", .sets = {}},
        {.name = "empty text", .sets = {""}},
        {.name = "an empty first line", .sets = {"\r\nTest1"}},
        {.name = "emptied after items", .sets = {"Test1\r\nTest2", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built here rather than by Make, which would call SetItems itself and spoil the case
        // where it is never called.
        menu = std::make_unique<TZKPopupMenu>(owner->Control.get());
        Probe p;
        p.Link(menu->onClose, "close");
        for (const char* s : c.sets) menu->SetItems(s);
        // Two states count as having no menu: the object was not created, or it exists without a
        // handle. Testing the object first keeps the handle from being asked of a null pointer.
        EXPECT_TRUE(!menu->Menu || !menu->Menu->Handle());
        EXPECT_FALSE(Open({}).seen);
        EXPECT_EQ(p.log, Log{"close=()"});
        // The menu's onClose point is bound to p, which ends with this round, so the menu has to
        // go before it.
        menu.reset();
    }
}

// ---- Popup menu: choosing, closing, placing ----

TEST_F(PopupMenu, AChoiceReportsCaptionThenPreOrderPositionAndClosesOnce) {
    struct Case {
        const char* items;
        // Arrow keys skip separators, so in the second template three Downs visit A, B and C,
        // although C is reported as position 5. Right opens the submenu of B on B1, and one more
        // Down reaches B2.
        std::vector<WPARAM> keys;
        const char* text;
        int position = 0;
    } cases[] = {
        {.items = "Test1\r\nTest2\r\nTest3", .keys = {VK_DOWN, VK_DOWN, VK_RETURN}, .text = "Test2",
         .position = 1},
        // A0 -1 B2 B1:3 B2:4 C5: separators and submenu items count.
        {.items = "A\r\n-\r\nB\r\n(\r\nB1\r\nB2\r\n)\r\nC",
         .keys = {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, .text = "C", .position = 5},
        {.items = "A\r\n-\r\nB\r\n(\r\nB1\r\nB2\r\n)\r\nC",
         .keys = {VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN}, .text = "B2", .position = 4},
        {.items = "+Check\r\n+!Radio", .keys = {VK_DOWN, VK_DOWN, VK_RETURN}, .text = "Radio",
         .position = 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        // Resets names, log and callback at once while the object keeps its address. It must come
        // before Make, whose links then start from index 0 again.
        probe = Probe();
        Make(c.items);
        // Starts as true so that the check below also fails when onClose does not come at all. The
        // callback refers to this local, which is why each round replaces the probe before a menu
        // can fire again.
        bool openAtClose = true;
        probe.also = [&](const std::string& name, TData&) {
            if (name == "close") openAtClose = ShownMenuWindow() != nullptr;
        };
        EXPECT_TRUE(Open(c.keys).seen);
        EXPECT_FALSE(openAtClose) << "onClose comes once the menu has closed";
        // The choice comes after the menu's modal loop, as a posted command.
        const std::string text = "text='" + std::string(c.text) + "'";
        const std::string select = "select=" + std::to_string(c.position);
        // Three entries are required, but close may stand before or after the pair. What the
        // following checks pin down is that select comes directly after text.
        ASSERT_EQ(probe.log.size(), 3u) << ::testing::PrintToString(probe.log);
        EXPECT_EQ(std::count(probe.log.begin(), probe.log.end(), "close=()"), 1);
        auto t = std::find(probe.log.begin(), probe.log.end(), text);
        ASSERT_NE(t, probe.log.end()) << ::testing::PrintToString(probe.log);
        // Guards the dereference of t + 1 below, in case the caption was the last entry.
        ASSERT_NE(t + 1, probe.log.end());
        EXPECT_EQ(*(t + 1), select) << "the caption first, then the position";
        menu.reset();
    }
}

TEST_F(PopupMenu, ClosingWithoutAChoiceFiresOnlyOnClose) {
    const std::vector<WPARAM> ways[] = {{VK_ESCAPE}, {VK_DOWN, VK_ESCAPE}, {}};  // {} cancels
    Make("Test1\r\nTest2\r\nTest3");
    for (const auto& keys : ways) {
        SCOPED_TRACE(keys.size());
        // All rounds share one menu and one probe, so the entry of the previous round has to go
        // first.
        probe.log.clear();
        EXPECT_TRUE(Open(keys).seen);
        EXPECT_EQ(probe.log, Log{"close=()"});
    }
}

TEST_F(PopupMenu, OpensWithItsTopLeftCornerAtTheSentPoint) {
    Make("Test1\r\nTest2\r\nTest3");
    // The two points differ in both coordinates, and x is the smaller in one and the larger in the
    // other, so mixing up the halves of the packed point would show.
    const POINT points[] = {{120, 300}, {333, 77}};
    for (POINT p : points) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        const Shown shown = Open({VK_ESCAPE}, p.x, p.y);
        ASSERT_TRUE(shown.seen);
        EXPECT_EQ(shown.rect.left, p.x);
        EXPECT_EQ(shown.rect.top, p.y);
        EXPECT_EQ(shown.menu, menu->Menu->Handle()) << "the element's own menu";
    }
}

// ---- Popup menu: in front of the form's own handler ----

// The form's own handler as the popup menu finds it: records what reaches
// it and answers one message itself.
struct FormHandler {
    // Keeps the handler it finds in next and puts itself in front. Whatever installs itself later,
    // such as a popup menu, stands in front of this one in turn.
    explicit FormHandler(TControl* form) : form_(form), next(form->onMessage) {
        form->onMessage = TMessageSlot::Of<&FormHandler::Handle>(this);
    }
    // Writes the saved handler back unconditionally, so anything installed on the control after
    // this object must be gone by now, or its handler would be cut out of the chain.
    ~FormHandler() { form_->onMessage = next; }
    FormHandler(const FormHandler&) = delete;
    FormHandler& operator=(const FormHandler&) = delete;

    TControl* form_;
    TMessageSlot next;  // the form element's handler behind it
    std::vector<TMsg> seen;
    bool Handle(TMsg& m, LRESULT& result) {
        // Recorded before any decision, so the list also holds the message answered here. The
        // copies keep wParam and lParam exactly as they arrived, which is what Saw compares.
        seen.push_back(m);
        if (m.message == WM_APP + 7) {
            result = 1234;
            return true;
        }
        // Everything else goes to the handler that was there before, so the form element keeps
        // working and messages it does not take still reach the window.
        return CallSavedHandler(m, result, next);
    }
    bool Saw(UINT msg, WPARAM wp, LPARAM lp) const {
        for (const TMsg& m : seen)
            if (m.message == msg && m.wParam == wp && m.lParam == lp) return true;
        return false;
    }
};

TEST_F(PopupMenu, OtherMessagesReachTheFormsOwnHandlerUnchanged) {
    TControl* c = owner->Control.get();
    // Installed before the menu is made, so the menu finds it in place and has to pass messages on
    // to it. This order is what the test is about.
    FormHandler own(c);
    Probe moves, clicks;
    moves.Link(owner->onMove, "move");

    // Another control on the form: its clicks are WM_COMMANDs at the form too.
    TZKCheckBox other(c);
    other.Control->SetBounds(10, 10, 100, 20);
    clicks.Link(other.onCheck, "check");

    // One message the form's handler answers itself, one it leaves to the window.
    auto answers = [&] {
        return std::make_pair(SendMessageA(c->Handle(), WM_APP + 7, 5, 6),
                              SendMessageA(c->Handle(), WM_GETTEXTLENGTH, 0, 0));
    };
    // Both answers are taken without a menu and serve as the reference for the two later
    // comparisons, with the menu in place and after it is gone.
    const auto before = answers();
    EXPECT_EQ(before.first, 1234);

    Make("Test1\r\nTest2\r\nTest3");
    // The command number of the item at position 2, "Test3". It is asked from the menu because the
    // counter's start differs from run to run.
    const WPARAM ours = menu->Menu->CommandOf(2);
    own.seen.clear();
    EXPECT_EQ(answers(), before);
    EXPECT_TRUE(own.Saw(WM_APP + 7, 5, 6));

    // Only three numbers belong to this menu, so one a hundred higher must pass through without a
    // report.
    SendMessageA(c->Handle(), WM_COMMAND, ours + 100, 0);  // no item of ours
    EXPECT_TRUE(own.Saw(WM_COMMAND, ours + 100, 0));
    // The click makes the check box notify its parent by WM_COMMAND, the same message the menu
    // listens for. It must reach the check box's own handling, and the probe of the menu must stay
    // empty, as checked below.
    SendMessageA(other.Control->Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(clicks.log, Log{"check=1"});
    SetWindowPos(c->Handle(), nullptr, 90, 90, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_FALSE(moves.log.empty()) << "the form element still hears its own moves";
    EXPECT_TRUE(probe.log.empty()) << ::testing::PrintToString(probe.log);

    // Our own command is reported and still goes on to the form.
    SendMessageA(c->Handle(), WM_COMMAND, ours, 0);
    EXPECT_TRUE(own.Saw(WM_COMMAND, ours, 0));
    EXPECT_EQ(probe.log, (Log{"text='Test3'", "select=2"}));

    // Gone: the form's handler is its own again.
    menu.reset();
    EXPECT_TRUE(owner->Control->onMessage == TMessageSlot::Of<&FormHandler::Handle>(&own));
    probe.log.clear();
    own.seen.clear();
    EXPECT_EQ(answers(), before);
    EXPECT_TRUE(own.Saw(WM_APP + 7, 5, 6));
}

// ---- Popup menu: item bitmaps ----

TEST_F(PopupMenu, BitmapsGoToTheItemsByPositionAndExtrasAreIgnored) {
    Make("A\r\nB\r\nC");
    BitmapArray source;
    BindPoint<&BitmapArray::Read>(0, menu->Bitmaps, &source);
    const HMENU m = menu->Menu->Handle();
    const uint32_t colours[5] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF};
    std::unique_ptr<TBitmap> bitmaps[5], fresh, empty = std::make_unique<TBitmap>(0, 0);
    for (int i = 0; i < 5; ++i) source.Add(Filled(bitmaps[i], colours[i]));
    Filled(fresh, 0x808080);
    // Counted once all source bitmaps exist, fresh included, so any later growth comes from the
    // copies the menu makes: three items, three handles.
    const int gdi = LiveHandles(HandleKind::Gdi);
    Open({VK_ESCAPE});
    EXPECT_EQ(source.asked, (std::vector<int>{0, 1, 2})) << "five bitmaps for three items";
    HBITMAP first[3];
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        first[i] = ItemBitmap(m, i);
        ASSERT_NE(first[i], nullptr);
        EXPECT_NE(first[i], bitmaps[i]->Handle()) << "a copy, not the source";
        // Stored as 0xAARRGGBB; colours are red in the low byte.
        const uint32_t c = colours[i];
        // Red and blue change places between the two layouts: 0x0000FF, red in the low byte, must
        // be stored as 0xFF0000, while green stays where it is. The mask drops the alpha byte.
        EXPECT_EQ(Stored(first[i], 1, 1) & 0xFFFFFF, ((c & 0xFF) << 16) | (c & 0xFF00) | (c >> 16));
    }
    EXPECT_EQ(LiveHandles(HandleKind::Gdi), gdi + 3);

    // Fewer values, and ones that are no bitmap: those items keep theirs.
    source.items.clear();
    // Position 0 now gives an integer, position 1 a bitmap of 0 x 0 and position 2 a usable one,
    // so only the third item may change.
    source.items.push_back(Int(5));
    source.Add(empty.get());
    source.Add(fresh.get());
    source.asked.clear();
    Open({VK_ESCAPE});
    EXPECT_EQ(source.asked, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(ItemBitmap(m, 0), first[0]);
    EXPECT_EQ(ItemBitmap(m, 1), first[1]);
    EXPECT_NE(ItemBitmap(m, 2), first[2]);
    EXPECT_FALSE(GdiAlive(first[2])) << "the replaced copy is deleted";
    EXPECT_EQ(Stored(ItemBitmap(m, 2), 0, 0) & 0xFFFFFF, 0x808080u);

    // One value is left and it is the integer, so the menu asks for index 0 only and no item
    // changes. The handle count therefore stays at gdi + 3.
    source.items.resize(1);
    source.asked.clear();
    Open({VK_ESCAPE});
    EXPECT_EQ(source.asked, std::vector<int>{0});
    EXPECT_EQ(ItemBitmap(m, 1), first[1]) << "the rest keep what they had";
    EXPECT_EQ(LiveHandles(HandleKind::Gdi), gdi + 3);

    menu.reset();
    EXPECT_EQ(LiveHandles(HandleKind::Gdi), gdi);
    EXPECT_FALSE(GdiAlive(first[1]));
}

TEST_F(PopupMenu, TransparentKeyColourIsTakenOutOfTheSourceItself) {
    const uint32_t red = 0x0000FF, green = 0x00FF00, black = 0;
    for (uint8_t transparent : {0, 1}) {
        SCOPED_TRACE(int(transparent));
        Make("A");
        menu->BitmapTransparent = transparent;
        BitmapArray source;
        BindPoint<&BitmapArray::Read>(0, menu->Bitmaps, &source);
        std::unique_ptr<TBitmap> holder;
        TBitmap* b = Filled(holder, red);
        b->SetPixel(1, 1, black);
        b->SetPixel(2, 2, green);
        source.Add(b);
        // Every Popup applies the bitmaps again: the second must not key out more.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            Open({VK_ESCAPE});
            const uint32_t keyed = transparent ? TBitmap::kNoColor : red;
            // Red fills the bitmap except for two pixels, so (0, 0) and (3, 2) show that the key
            // colour went everywhere, while black at (1, 1) and green at (2, 2) show that nothing
            // else did.
            EXPECT_EQ(b->Pixel(0, 0), keyed);
            EXPECT_EQ(b->Pixel(3, 2), keyed);
            EXPECT_EQ(b->Pixel(1, 1), black);
            EXPECT_EQ(b->Pixel(2, 2), green);
            // The item's copy was made after the keying.
            const HBITMAP shown = ItemBitmap(menu->Menu->Handle(), 0);
            // The top byte is alpha: 0 where the key colour was taken out and 0xFF elsewhere.
            // Black is therefore stored as 0xFF000000, colour zero but fully opaque.
            EXPECT_EQ(Stored(shown, 0, 0) >> 24, transparent ? 0u : 0xFFu);
            EXPECT_EQ(Stored(shown, 1, 1), 0xFF000000u);
        }
        menu.reset();
    }
}

// ---- Push button ----

HICON IconOfButton(HWND b) {
    return reinterpret_cast<HICON>(SendMessageA(b, BM_GETIMAGE, IMAGE_ICON, 0));
}

// What an icon draws on white, 32 x 32.
std::vector<uint32_t> Drawn(HICON icon) {
    // Two icon handles cannot be compared for their picture, so each is drawn on the same white
    // ground and the pixels are compared. The canvas is deselected before the DC is deleted,
    // because a bitmap still selected into a DC cannot be deleted.
    HDC dc = CreateCompatibleDC(nullptr);
    TBitmap canvas(32, 32);
    HGDIOBJ old = SelectObject(dc, canvas.Handle());
    PatBlt(dc, 0, 0, 32, 32, WHITENESS);
    DrawIconEx(dc, 0, 0, icon, 32, 32, 0, nullptr, DI_NORMAL);
    std::vector<uint32_t> px;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) px.push_back(GetPixel(dc, x, y));
    SelectObject(dc, old);
    DeleteDC(dc);
    return px;
}

// LoadIcon returns a shared system icon that must not be destroyed. The copy can be, so an element
// may take it over and free it.
HICON SomeIcon() { return CopyIcon(LoadIcon(nullptr, IDI_APPLICATION)); }

using ButtonSetup = std::function<void(TZKButton&)>;

class PushButton : public Elements {
protected:
    // The starting point is a caption with neither an own nor a shell icon. more runs last, so a
    // case can override each of these settings.
    std::unique_ptr<TZKButton> Make(const ButtonSetup& more = {}) {
        return Place<TZKButton>(20, 20, 120, 26, [&](TZKButton& b) {
            b.Caption = "Get checked";
            b.SetIcon(nullptr);
            b.ShellIconIndex = -1;
            if (more) more(b);
        });
    }
};

TEST_F(PushButton, StyleIsTheButtonsOwnWhateverTheDefault) {
    struct Case {
        const char* name;
        uint8_t split = 0, def = 0, showIcon = 0;
        // Default has no influence on the expected value: the plain and the split pair each share
        // one number. Showing an icon does change it.
        DWORD style = 0;
    } cases[] = {
        {.name = "plain", .style = 0x50013002},
        {.name = "plain default", .def = 1, .style = 0x50013002},
        {.name = "plain with icon", .showIcon = 1, .style = 0x50013042},
        {.name = "split", .split = 1, .style = 0x5003000C},
        {.name = "split default", .split = 1, .def = 1, .style = 0x5003000C},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = Make([&](TZKButton& e) {
            e.Ctl3D = 2;  // leave the frame to the platform: only the button's bits
            e.SplitButton = c.split;
            e.Default = c.def;
            e.ShowIcon = c.showIcon;
            if (c.showIcon) e.SetIcon(SomeIcon());
        });
        char cls[16] = {};
        GetClassNameA(b->Control->Handle(), cls, sizeof cls);
        EXPECT_STRCASEEQ(cls, "Button");
        EXPECT_EQ(b->Control->Text(), "Get checked");
        EXPECT_EQ(b->Control->Style(), c.style) << std::hex << b->Control->Style();
        // A push button: a click never leaves it checked.
        SendMessageA(b->Control->Handle(), BM_CLICK, 0, 0);
        Drain();
        EXPECT_EQ(SendMessageA(b->Control->Handle(), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    }
}

TEST_F(PushButton, ClickSendsACopyOfData) {
    struct Case {
        const char* name;
        TData data;
        bool real = false;
    } cases[] = {
        {.name = "never set", .data = TData()},
        {.name = "integer", .data = Int(10)},
        {.name = "string", .data = Str("Test")},
        {.name = "string, real click", .data = Str("Test"), .real = true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = Make([&](TZKButton& e) { e.Data = c.data; });
        Probe p;
        p.Link(b->onClick, "click");
        // Runs after the value was logged and overwrites the cell. If the element had sent its own
        // Data, the comparison at the end of the round would find the new text there.
        p.also = [](const std::string&, TData& d) { SetStr(d, "changed by the receiver"); };
        if (c.real) {
            RealClick(b->Control->Handle());
            // Real mouse input arrives through the message queue some time later, so the test has
            // to pump until the click is logged. BM_CLICK, in the other branch, is handled before
            // SendMessageA returns.
            PumpUntil([&] { return !p.log.empty(); });
        } else {
            SendMessageA(b->Control->Handle(), BM_CLICK, 0, 0);
        }
        Drain();
        ASSERT_EQ(p.log, Log{"click=" + Show(c.data)});
        EXPECT_NE(p.cells[0], &b->Data);
        EXPECT_EQ(Show(b->Data), Show(c.data)) << "the receiver had a copy";
    }
}

TEST_F(PushButton, SplitPartIsTheRightmostNineteenPixelsAboveTheBottom) {
    struct Case {
        UINT msg = 0;
        // With a width of 120, dx = 20 is x = 100, just outside the part, and dx = 19 is x = 101,
        // its first pixel; x = 119 is the last, 19 in all. The height is 26, so y = 25 is the last
        // row inside and y = 26 is already below.
        int dx = 0, y = 0;  // released at x = Width - dx
        bool drops = false;
    } cases[] = {
        {.msg = WM_LBUTTONUP, .dx = 20, .y = 5},
        {.msg = WM_LBUTTONUP, .dx = 19, .y = 5, .drops = true},
        {.msg = WM_LBUTTONUP, .dx = 1, .y = 25, .drops = true},
        {.msg = WM_LBUTTONUP, .dx = 1, .y = 26},
        {.msg = WM_RBUTTONUP, .dx = 10, .y = 5, .drops = true},
        {.msg = WM_MBUTTONUP, .dx = 10, .y = 5, .drops = true},
    };
    for (uint8_t split : {1, 0}) {
        Probe p;
        auto b = Make([&](TZKButton& e) { e.SplitButton = split; });
        p.Link(b->onDropDown, "drop");
        p.Link(b->onMouseUp, "up");
        const int w = b->Control->Width();
        ASSERT_EQ(b->Control->Height(), 26);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(split) + ": x = Width - " + std::to_string(c.dx) +
                         ", y = " + std::to_string(c.y) + ", msg " + std::to_string(c.msg));
            p.log.clear();
            SendMessageA(b->Control->Handle(), c.msg, 0, MAKELPARAM(w - c.dx, c.y));
            // A drop carries the button's place on the screen, which this test does not fix, so
            // the entry is shortened to its name before the comparison.
            for (std::string& e : p.log)
                if (e.rfind("drop=", 0) == 0) e = "drop";
            const int button = c.msg == WM_LBUTTONUP ? 0 : c.msg == WM_RBUTTONUP ? 1 : 2;
            // On a split button the release handler takes the base's place: no onMouseUp.
            const Log want = !split ? Log{"up=" + std::to_string(button)} : c.drops ? Log{"drop"} : Log{};
            EXPECT_EQ(p.log, want);
        }
    }
}

TEST_F(PushButton, DropDownSendsTheLineJustBelowTheButtonOnScreen) {
    auto b = Make([](TZKButton& e) {
        e.SplitButton = 1;
        e.Height = 20;
    });
    Probe p;
    p.Link(b->onDropDown, "drop");
    // Move the form so that the button's client origin is at screen (100, 200).
    POINT o{0, 0};
    ClientToScreen(b->Control->Handle(), &o);
    const TRect f = form->Bounds();
    // Shifts the form by what the button's origin lacks: an origin at (90, 130) moves the form by
    // 10 and 70. The asserts after it make sure the window really landed there, as the expected
    // number depends on it.
    form->SetPosition(f.left + 100 - o.x, f.top + 200 - o.y);
    o = {0, 0};
    ClientToScreen(b->Control->Handle(), &o);
    ASSERT_EQ(o.x, 100);
    ASSERT_EQ(o.y, 200);
    ASSERT_EQ(b->Control->Height(), 20);
    // Takes the focus away from the button first, so that finding it there at the end proves the
    // release moved it.
    SetFocus(form->Handle());

    SendMessageA(b->Control->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(b->Control->Width() - 5, 10));
    EXPECT_EQ(p.log, Log{"drop=14418020"});  // (220 shl 16) + 100
    EXPECT_EQ(GetFocus(), b->Control->Handle());
}

TEST_F(PushButton, IconsOwnOrFromTheShellLibraryGoWithTheElement) {
    HICON shell = ExtractIconA(GetModuleHandleA(nullptr), "shell32.dll", 143);
    // ExtractIconA returns null when there is no such icon and 1 when the file holds none, so only
    // a larger value is a handle.
    ASSERT_GT(reinterpret_cast<uintptr_t>(shell), 1u);
    const std::vector<uint32_t> shellLooks = Drawn(shell);
    DestroyIcon(shell);
    // Counted after the reference icon was destroyed; only its pixels are kept. The baseline thus
    // holds none of the test's own icons.
    const int icons = LiveHandles(HandleKind::Icon);

    struct Case {
        const char* name;
        uint8_t showIcon = 0;
        int32_t shellIndex = 0;
        bool iconStyle = false;
        enum { None, Own, Shell } shows;
    } cases[] = {
        {.name = "caption only", .shellIndex = -1, .shows = Case::None},
        {.name = "own icon", .showIcon = 1, .shellIndex = -1, .iconStyle = true, .shows = Case::Own},
        {.name = "shell icon without ShowIcon", .shellIndex = 143, .iconStyle = true,
         .shows = Case::Shell},
        {.name = "shell icon with ShowIcon", .showIcon = 1, .shellIndex = 143, .iconStyle = true,
         .shows = Case::Shell},
        {.name = "missing shell icon", .showIcon = 1, .shellIndex = 1000, .iconStyle = true,
         .shows = Case::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HICON own = SomeIcon();
        auto b = Make([&](TZKButton& e) {
            e.ShowIcon = c.showIcon;
            // The element takes the icon over. The test does not destroy it, and the counts below
            // show that it goes either when a shell icon replaces it or with the element.
            e.SetIcon(own);
            e.ShellIconIndex = c.shellIndex;
        });
        EXPECT_EQ((b->Control->Style() & BS_ICON) != 0, c.iconStyle);
        const HICON shown = IconOfButton(b->Control->Handle());
        EXPECT_EQ(shown, c.shows == Case::None ? nullptr : b->IconObject.Get());
        EXPECT_EQ(shown == own, c.shows == Case::Own);
        // Any index other than -1 gives up the own icon, even 1000, where no shell icon is found
        // and the button ends up with none.
        EXPECT_EQ(IconAlive(own), c.shellIndex == -1) << "a shell icon replaces the own one";
        if (c.shows == Case::Shell) {
            EXPECT_EQ(Drawn(shown), shellLooks);
        }

        // Held is not the same as shown: in the caption-only case the element still owns the icon
        // it was given, though the button displays nothing, so one handle is counted there.
        const HICON held = b->IconObject.Get();
        EXPECT_EQ(LiveHandles(HandleKind::Icon), icons + (held ? 1 : 0));
        b.reset();
        EXPECT_EQ(LiveHandles(HandleKind::Icon), icons);
        if (held) {
            EXPECT_FALSE(IconAlive(held)) << "freed with the element";
        }
    }
}

TEST_F(PushButton, EnterPressesTheDefaultButtonOnly) {
    for (uint8_t def : {1, 0}) {
        SCOPED_TRACE(int(def));
        auto other = Make();
        auto b = Make([&](TZKButton& e) {
            e.Top = 60;
            e.Default = def;
        });
        Probe p;
        p.Link(b->onClick, "default");
        p.Link(other->onClick, "other");
        SetForegroundWindow(form->Handle());
        // The focus is on the button that is not the default one, so a click reported by b can
        // only come from Enter being routed to it.
        other->Control->Focus();
        ASSERT_TRUE(PumpUntil([&] { return GetFocus() == other->Control->Handle(); }));
        Key(VK_RETURN);
        // With a default button the wait ends at the click, after 2000 ms at the latest. Without
        // one nothing is expected, so the wait runs its full 300 ms to give a wrong click time to
        // arrive.
        PumpUntil([&] { return !p.log.empty(); }, def ? 2000 : 300);
        Drain();
        EXPECT_EQ(p.log, def ? Log{"default=()"} : Log{});
    }
}

// ---- DoData ----

// Stands between the dispatcher and Send, so that a receiver can tell
// whether Send is still running.
struct SendWatch {
    TZKDoData* target = nullptr;
    bool inside = false;
    void Send(TData& v, uint16_t i) {
        // True exactly while the element's Send is on the stack, which is what the receiver of
        // onData looks at.
        inside = true;
        target->Send(v, i);
        inside = false;
    }
};

TEST(DoData, SendsTheLinkedAnswerElseItsDataElseEmpty) {
    // This test has no fixture, so it resets the shared state itself, here and at its end.
    ResetShare();
    EnableEvents();
    struct Case {
        const char* name;
        bool linked = false;
        // The order of preference is answer, then own, then an empty value. The value sent is only
        // a trigger: with neither of the others set, sending 5 still gives "()".
        TData answer, own, sent;
        const char* got;
    } cases[] = {
        {.name = "linked read", .linked = true, .answer = Int(7), .own = Str("own"), .sent = Int(5),
         .got = "7"},
        {.name = "linked read without a value", .linked = true,
         .answer = Kind(dtNoValue), .own = Str("own"),
         .sent = Int(5), .got = "'own'"},
        {.name = "own data, integer sent", .answer = TData(), .own = Str("own"), .sent = Int(5),
         .got = "'own'"},
        {.name = "own data, string sent", .answer = TData(), .own = Str("own"), .sent = Str("in"),
         .got = "'own'"},
        {.name = "own data, nothing sent", .answer = TData(), .own = Int(-3), .sent = TData(),
         .got = "-3"},
        {.name = "nothing, integer sent", .answer = TData(), .own = TData(), .sent = Int(5),
         .got = "()"},
        {.name = "nothing, string sent", .answer = TData(), .own = TData(), .sent = Str("in"),
         .got = "()"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TZKDoData dd;
        dd.Data = c.own;
        Answer source{c.answer, {}};
        if (c.linked) BindPoint<&Answer::Read>(0, dd.DataSource, &source);
        SendWatch watch{&dd};
        TEventPoint from;
        BindPoint<&SendWatch::Send>(0, from, &watch);
        Probe p;
        p.Link(dd.onData, "data");
        // Starts as true, so an onData that does not come cannot pass for one that came at the
        // right time.
        bool sendRunning = true;
        p.also = [&](const std::string&, TData&) { sendRunning = watch.inside; };

        TData value = c.sent;
        FireRef(from, value);
        // No messages are pumped between FireRef and this check, so onData has to run after Send
        // has returned but before FireRef does.
        EXPECT_EQ(p.log, Log{"data=" + std::string(c.got)});
        EXPECT_FALSE(sendRunning) << "onData must run after Send has returned";
        EXPECT_EQ(source.askedWith, c.linked ? std::vector<uint8_t>{dtEmpty} : std::vector<uint8_t>{})
            << "the read gets a fresh cell, not the value sent";
        EXPECT_EQ(Show(dd.Data), Show(c.own));
    }
    ResetShare();
}

// ---- Check box ----

bool BoxChecked(TZKCheckBox& b) {
    return SendMessageA(b.Control->Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

TEST_F(Elements, CheckBoxZeroChecksAnythingElseUnchecks) {
    auto box = Place<TZKCheckBox>(20, 20, 110, 20);
    EXPECT_EQ(box->Control->Text(), "CheckBox");
    EXPECT_EQ(box->Control->Style() & (BS_TYPEMASK | WS_TABSTOP | WS_CHILD | WS_VISIBLE),
              DWORD(BS_AUTOCHECKBOX | WS_TABSTOP | WS_CHILD | WS_VISIBLE));
    // The zero is repeated after a 1 so that checking is seen as a real change and not just as the
    // first state. 2 and 255 show that the test is for zero and not for one particular other
    // value.
    const std::pair<uint8_t, bool> cases[] = {{0, true}, {1, false}, {0, true}, {2, false}, {255, false}};
    for (auto [value, checked] : cases) {
        box->SetChecked(value);
        EXPECT_EQ(BoxChecked(*box), checked) << int(value);
    }
    box->SetCaption("Enabled/Disabled");
    EXPECT_EQ(box->Control->Text(), "Enabled/Disabled");
}

TEST_F(Elements, CheckBoxClickFiresOnCheckThenOnChangeWithTheStateReadAnew) {
    struct Case {
        const char* name;
        bool real = false;
        bool receiverFlips = false;
        // The events report the box as it is, 1 for checked, while SetChecked takes 0 for checked.
        // A box set up with SetChecked(0) therefore reports 0 after its first click, which
        // unchecks it.
        Log first, second;
    } cases[] = {
        {.name = "message", .first = {"check=0", "change=0"}, .second = {"check=1", "change=1"}},
        {.name = "real click", .real = true, .first = {"check=0", "change=0"},
         .second = {"check=1", "change=1"}},
        // The receiver of onCheck checks the box again: onChange sees that.
        {.name = "onCheck changes the box", .receiverFlips = true, .first = {"check=0", "change=1"},
         .second = {"check=0", "change=1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto box = Place<TZKCheckBox>(20, 20, 140, 20, [](TZKCheckBox& b) {
            b.SetChecked(0);
            b.SetCaption("Enabled/Disabled");
        });
        Probe p;
        p.Link(box->onCheck, "check");
        p.Link(box->onChange, "change");
        if (c.receiverFlips)
            p.also = [&](const std::string& name, TData&) {
                // The click has just unchecked the box and this checks it again, so onCheck
                // carries 0 and onChange 1. The second click then starts from a checked box too,
                // which is why it gives the same pair.
                if (name == "check") box->SetChecked(0);
            };
        for (const Log* want : {&c.first, &c.second}) {
            p.log.clear();
            if (c.real) {
                RealClick(box->Control->Handle());
                // Waits for both events, as a real click delivers them some time after the input
                // was sent.
                PumpUntil([&] { return p.log.size() >= 2; });
            } else {
                SendMessageA(box->Control->Handle(), BM_CLICK, 0, 0);
            }
            Drain();
            EXPECT_EQ(p.log, *want);
        }
    }
}

// ---- Label ----

SIZE TextExtent(HWND w, const std::string& text) {
    HDC dc = GetDC(w);
    // A DC from GetDC starts with the system font, so the window's own font must be selected or
    // the extent would be that of another font. The old one goes back before the DC is released.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(w, WM_GETFONT, 0, 0)));
    SIZE s{0, 0};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &s);
    SelectObject(dc, old);
    ReleaseDC(w, dc);
    return s;
}

bool Underlined(HWND w) {
    LOGFONTA lf{};
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(w, WM_GETFONT, 0, 0)), sizeof lf, &lf);
    return lf.lfUnderline != 0;
}

// The text colour the form gives the label to paint with.
COLORREF PaintedTextColour(TControl& form, TControl& label) {
    HDC dc = CreateCompatibleDC(nullptr);
    // Asks the form as the label would when it paints: the handler sets the text colour on the DC
    // it is given, and the colour is read back from there. The returned brush is not needed.
    SendMessageA(form.Handle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                 reinterpret_cast<LPARAM>(label.Handle()));
    const COLORREF c = GetTextColor(dc);
    DeleteDC(dc);
    return c;
}

using LabelSetup = std::function<void(TZKLabel&)>;

class Label : public Elements {
protected:
    std::unique_ptr<TZKLabel> Make(const LabelSetup& more = {}) {
        return Place<TZKLabel>(40, 40, 10, 17, [&](TZKLabel& l) {
            l.SplitterMaker = NoSplitterMaker;
            l.Caption = "0";
            l.SetAutoSize(1);
            l.SetAlignment(0);
            if (more) more(l);
        });
    }
};

TEST_F(Label, SetTextShowsTheValueOrWhatTheLinkedSourceAnswers) {
    auto l = Make();
    Answer source;
    TData noValue, answer = Str("from the source");
    noValue.kind = dtNoValue;
    struct Case {
        TData value;
        const TData* answer;  // null: TextSource unlinked
        const char* shown;
    } cases[] = {
        {.value = Int(1), .answer = nullptr, .shown = "1"},
        {.value = Int(-42), .answer = nullptr, .shown = "-42"},
        {.value = TData(), .answer = nullptr, .shown = ""},
        {.value = Str("Screen clear"), .answer = nullptr, .shown = "Screen clear"},
        {.value = Int(1), .answer = &answer, .shown = "from the source"},
        {.value = Int(1), .answer = &noValue, .shown = "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Show(c.value) + (c.answer ? " / " + Show(*c.answer) : ""));
        // One label serves all cases, so a link left from the case before has to be removed first,
        // or an unlinked case would still ask the source.
        l->TextSource = TEventPoint();
        if (c.answer) {
            source.value = *c.answer;
            BindPoint<&Answer::Read>(0, l->TextSource, &source);
        }
        // Gives the label a text no case expects, so that the case whose result is empty shows the
        // text was really written.
        l->Control->SetText("before");
        TData v = c.value;
        l->SetText(v, 0);
        EXPECT_EQ(l->Control->Text(), c.shown);
    }
}

// The face the font system gave a font.
std::string FaceOf(HFONT f) {
    char face[LF_FACESIZE] = {};
    HDC dc = GetDC(nullptr);
    {
        DcSelect sel(dc, f);
        // Reports the face the font mapper chose, which differs from the requested name when a
        // substitute was taken. The inner block destroys sel before the DC is released.
        GetTextFaceA(dc, sizeof face, face);
    }
    ReleaseDC(nullptr, dc);
    return face;
}

// The faces the bench and the caption ask for are the real ones, not
// substitutes with other metrics: Marlett draws the caption buttons' glyphs,
// "MS Sans Serif" is the bitmap font every element uses.
TEST(Fonts, TheFacesTheBenchAsksForAreThere) {
    const struct {
        const char* face;
        bool raster;
    } cases[] = {{.face = "MS Sans Serif", .raster = true}, {.face = "Marlett", .raster = false},
                 {.face = "Tahoma", .raster = false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face);
        TFontSpec spec;
        spec.face = c.face;
        spec.height = -11;
        // Marlett is a symbol font. Asked for with an ordinary character set, the font mapper may
        // choose another face instead.
        spec.charset = std::string(c.face) == "Marlett" ? SYMBOL_CHARSET : DEFAULT_CHARSET;
        FontOwner f(CreateFontFromSpec(spec));
        EXPECT_EQ(FaceOf(f.Get()), c.face);
        HDC dc = GetDC(nullptr);
        TEXTMETRICA tm{};
        {
            DcSelect sel(dc, f.Get());
            GetTextMetricsA(dc, &tm);
        }
        ReleaseDC(nullptr, dc);
        // TMPF_VECTOR and TMPF_TRUETYPE are clear for a bitmap font.
        EXPECT_EQ((tm.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE)) == 0, c.raster);
    }
}

// The full height of a line in the window's font, ascent and descent.
LONG LineHeight(HWND w) {
    HDC dc = GetDC(w);
    TEXTMETRICA tm{};
    {
        DcSelect font(dc, reinterpret_cast<HFONT>(SendMessageA(w, WM_GETFONT, 0, 0)));
        GetTextMetricsA(dc, &tm);
    }
    ReleaseDC(w, dc);
    return tm.tmHeight;
}

SIZE ClientSize(HWND w) {
    RECT r{};
    GetClientRect(w, &r);
    // A client rectangle starts at (0, 0), so right and bottom are already its width and height.
    return {r.right, r.bottom};
}

TEST_F(Label, AutoSizeFitsTheClientAreaToTheTextAfterEverySetText) {
    struct Case {
        uint8_t autoSize, ctl3D;
    } cases[] = {{.autoSize = 1, .ctl3D = TZKWin::ctl3DFlat},
                 {.autoSize = 1, .ctl3D = TZKWin::ctl3DOn},
                 {.autoSize = 0, .ctl3D = TZKWin::ctl3DFlat}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "AutoSize " << int(c.autoSize) << ", Ctl3D " << int(c.ctl3D));
        auto l = Make([&](TZKLabel& e) {
            e.SetAutoSize(c.autoSize);
            e.Ctl3D = c.ctl3D;
        });
        const HWND h = l->Control->Handle();
        // The bench's flat border and the sunken edge: both take a frame.
        EXPECT_GT(l->Control->Width(), ClientSize(h).cx) << "no frame";
        // An empty text is still one line of the font high.
        for (const char* text : {"0", "A much longer text than before", "", "1"}) {
            SCOPED_TRACE(std::string("\"") + text + "\"");
            TData v = Str(text);
            l->SetText(v, 0);
            const SIZE s = TextExtent(h, text), client = ClientSize(h);
            if (c.autoSize) {
                // One pixel more than the text each way: a text 6 wide needs a client area 7 wide.
                // The frame lies outside the client area, so the rule is the same for both
                // borders.
                EXPECT_EQ(client.cx, s.cx + 1);
                EXPECT_EQ(client.cy, LineHeight(h) + 1);
            } else {
                // Without AutoSize the label keeps the 10 x 17 that Make placed it with, whatever
                // the text.
                EXPECT_EQ(l->Control->Width(), 10);
                EXPECT_EQ(l->Control->Height(), 17);
            }
        }
        if (c.autoSize) {
            // A frame that changes around the same text keeps the client area fitted.
            l->Control->SetCtl3D(!l->Control->Ctl3D());
            const SIZE s = TextExtent(h, "1"), client = ClientSize(h);
            EXPECT_EQ(client.cx, s.cx + 1) << "after the frame changed";
            EXPECT_EQ(client.cy, s.cy + 1) << "after the frame changed";
        }
    }
}

TEST_F(Label, AFittedLabelShowsItsWholeTextOnTheScreen) {
    auto l = Make();  // with the flat border the bench gives it
    const HWND h = l->Control->Handle();
    for (const char* text : {"0", "1"}) {
        SCOPED_TRACE(text);
        TData v = Str(text);
        l->SetText(v, 0);
        // RDW_UPDATENOW paints before the call returns, so the screen shows the new text by the
        // time its pixels are read.
        RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        Drain();
        // The glyph as the label's font draws it, against what the screen shows
        // of the label's client area.
        const SIZE s = TextExtent(h, text);
        // The reference has the size a fitted client area should have, one pixel more than the
        // text each way, and a white ground, so that only the glyph counts as dark.
        MemDc ref(s.cx + 1, s.cy + 1, RGB(255, 255, 255));
        {
            DcSelect font(ref.dc(), l->Control->FontHandle());
            SetBkMode(ref.dc(), TRANSPARENT);
            SetTextColor(ref.dc(), RGB(0, 0, 0));
            TextOutA(ref.dc(), 0, 0, text, 1);
        }
        POINT origin{0, 0};
        ClientToScreen(h, &origin);
        const SIZE client = ClientSize(h);
        const std::vector<uint32_t> shown =
            ScreenRect({origin.x, origin.y, origin.x + client.cx, origin.y + client.cy});
        auto dark = [](uint32_t p) { return ((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60; };
        const std::vector<uint32_t> drawn = ref.Pixels();
        // Counting the dark pixels is enough to find a cut glyph, since each missing row or column
        // lowers the count. The minimum asserted next keeps two empty pictures from passing as
        // equal.
        const long want = std::count_if(drawn.begin(), drawn.end(), dark);
        ASSERT_GT(want, 5) << "the font drew no glyph";
        EXPECT_EQ(std::count_if(shown.begin(), shown.end(), dark), want) << "the glyph is cut";
        EXPECT_EQ(FaceOf(l->Control->FontHandle()), "MS Sans Serif") << "not the real font";
    }
}

// Counts the mouse messages that really reach the label.
struct MouseSeen {
    int moves = 0, leaves = 0;
    // Only counts. Returning false leaves the message to the label, whose own hover handling is
    // what the test looks at.
    bool Hook(TMsg& m, LRESULT&) {
        if (m.message == WM_MOUSEMOVE) ++moves;
        if (m.message == WM_MOUSELEAVE) ++leaves;
        return false;
    }
};

TEST_F(Label, HoverChangesColourAndUnderlineOnlyWhenAskedTo) {
    struct Case {
        const char* name;
        // Zero means no hover colour, and the low byte is red: 0x0000FF must paint as RGB(255, 0,
        // 0). With neither this nor the underline set, no enter or leave event is expected.
        uint32_t hoverColor = 0;
        uint8_t underline = 0;
        COLORREF inside = 0;
        bool underlinedInside = false;
        Log events;
    } cases[] = {
        {.name = "no hover", .inside = RGB(0, 255, 0), .events = {}},
        {.name = "colour", .hoverColor = 0x0000FF, .inside = RGB(255, 0, 0),
         .events = {"enter=()", "leave=()"}},
        {.name = "underline", .underline = 1, .inside = RGB(0, 255, 0), .underlinedInside = true,
         .events = {"enter=()", "leave=()"}},
        {.name = "both", .hoverColor = 0xFF0000, .underline = 1, .inside = RGB(0, 0, 255),
         .underlinedInside = true, .events = {"enter=()", "leave=()"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pointer leaves the spot before the label is made there. Otherwise the label could
        // appear under it, and the enter would come before the points are linked.
        MouseTo({2, 2});
        MouseSeen seen;  // outlives the label, whose hooks stay with it
        Probe p;
        auto l = Make([&](TZKLabel& e) {
            e.Caption = "Hover over me";
            e.HoverColor = c.hoverColor;
            e.HoverUnderline = c.underline;
        });
        // The control paints green before the mouse comes; leaving must
        // bring back the element's Font.Color (black), not that.
        TFontSpec f = l->Control->Font();
        f.color = 0x00FF00;
        l->Control->SetFont(f);
        l->Control->AttachHook(TMessageSlot::Of<&MouseSeen::Hook>(&seen));
        p.Link(l->onMouseEnter, "enter");
        p.Link(l->onMouseLeave, "leave");

        const POINT in = CentreOf(l->Control->Handle());
        MouseTo(in);
        ASSERT_TRUE(PumpUntil([&] { return seen.moves > 0; })) << "the mouse never reached the label";
        EXPECT_EQ(PaintedTextColour(*form, *l->Control), c.inside);
        EXPECT_EQ(Underlined(l->Control->Handle()), c.underlinedInside);

        MouseTo({2, 2});
        ASSERT_TRUE(PumpUntil([&] { return seen.leaves > 0; })) << "no leave came";
        Drain();
        EXPECT_EQ(p.log, c.events);
        // Leaving restores the element's own colour only where hovering had replaced it. Without a
        // hover colour the green set on the control stays untouched.
        const COLORREF after = c.hoverColor ? RGB(0, 0, 0) : RGB(0, 255, 0);
        EXPECT_EQ(PaintedTextColour(*form, *l->Control), after);
        EXPECT_FALSE(Underlined(l->Control->Handle()));
    }
}

TEST_F(Label, ClickCarriesTheShownTextOnlyWithCaptionOnClick) {
    for (uint8_t captionOnClick : {0, 1}) {
        SCOPED_TRACE(int(captionOnClick));
        auto l = Make([&](TZKLabel& e) {
            e.Caption = "Caption";
            e.CaptionOnClick = captionOnClick;
        });
        // Differs from Caption, so the expected payload shows that the click sends the text on
        // display and not the one the label was built with.
        TData v = Str("Shown now");
        l->SetText(v, 0);
        Probe p;
        p.Link(l->onClick, "click");
        const HWND h = l->Control->Handle();
        // A press and a release at the same point, inside the label, make up the click. Sent
        // directly, they need neither the pointer nor the focus.
        SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        SendMessageA(h, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
        Drain();
        EXPECT_EQ(p.log, Log{captionOnClick ? "click='Shown now'" : "click=()"});
    }
}

}  // namespace

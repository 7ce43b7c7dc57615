// The tool button and the icon sets through real windows: a shown form, the
// toolbar's own messages, real mouse and key input, and pixels read back from
// a memory DC.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "elements/zkBtnIconsManager.h"
#include "elements/zkToolBtn.h"
#include "schemas/zkMainForm_5CA0380.h"
#include "tests/Data.h"
#include "tests/win/Input.h"
#include "tests/win/Pixels.h"
#include "tests/win/Support.h"
#include "ui/Form.h"

#include <psapi.h>
#include <shellapi.h>

namespace {

// ---- message pumping, every wait bounded ----

// ---- what the toolbar holds, read with its own messages ----

struct BarButton {
    // When this is 0 nothing else was read: the remaining fields keep their defaults, so image -1
    // tells "no button" apart from a button that shows image 0.
    int count = 0;
    BYTE style = 0, state = 0;
    int image = -1;
    int cx = 0;
    std::string text;
};

// Reads the button at index 0 and no other, since a tool button is a bar with at most one. An
// empty bar returns early, because the later messages would have no button to describe and
// tb.idCommand would be a meaningless 0.
BarButton ReadBar(HWND bar) {
    BarButton b;
    b.count = static_cast<int>(SendMessageA(bar, TB_BUTTONCOUNT, 0, 0));
    if (b.count == 0) return b;
    TBBUTTON tb{};
    // This call has to come before the text is asked for: the text message below takes the command
    // identifier found here, not an index.
    SendMessageA(bar, TB_GETBUTTON, 0, reinterpret_cast<LPARAM>(&tb));
    b.style = tb.fsStyle;
    b.state = tb.fsState;
    b.image = tb.iBitmap;
    TBBUTTONINFOA bi{};
    bi.cbSize = sizeof bi;
    // Without TBIF_BYINDEX the 0 passed as wParam would be taken for a command identifier, and the
    // width of the first button would not be found.
    bi.dwMask = TBIF_SIZE | TBIF_BYINDEX;
    SendMessageA(bar, TB_GETBUTTONINFOA, 0, reinterpret_cast<LPARAM>(&bi));
    b.cx = bi.cx;
    // TB_GETBUTTONINFO leaves out texts that came from the string pool
    // (TB_ADDSTRING); TB_GETBUTTONTEXT answers both kinds.
    char buf[256] = {};
    // With a null buffer the message only answers the length, without the terminator. The text is
    // copied just when it fits: 255 characters pass, 256 do not and leave the text empty. The cast
    // keeps the comparison signed, so a failure answer of -1 does not turn into a huge unsigned
    // number.
    if (SendMessageA(bar, TB_GETBUTTONTEXTA, tb.idCommand, 0) < LRESULT(sizeof buf))
        SendMessageA(bar, TB_GETBUTTONTEXTA, tb.idCommand, reinterpret_cast<LPARAM>(buf));
    b.text = buf;
    return b;
}

BarButton ReadBar(const TZKToolBtn& b) { return ReadBar(b.ToolBar->Handle()); }

// The rectangle is in the toolbar's client coordinates, as the mouse messages need it; use
// ToScreen for real input. It starts as zeros, so the fields are defined even when the bar has no
// button to measure.
RECT ItemRect(const TZKToolBtn& b) {
    RECT r{};
    SendMessageA(b.ToolBar->Handle(), TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
    return r;
}

// The record is filled with a string first, so the kind check proves that GetChecked really wrote
// an integer and did not leave the caller's value as it was. The answer is the toolbar's state as
// 0 or 1.
int CheckedOf(TZKToolBtn& b) {
    TData d;
    SetStr(d, "stale");
    b.GetChecked(d, 0);
    EXPECT_EQ(d.kind, dtInteger);
    return d.integer;
}

// The bench's "No" / "Yes" check button: check mode 1 starts checked, 2 not.
void NoYes(TZKToolBtn& e, uint8_t checkMode) {
    e.CheckMode = checkMode;
    e.Caption = "No";
    e.CheckedCaption = "Yes";
}

// ---- input ----

void SendToBar(TZKToolBtn& b, UINT msg, WPARAM keys, int x, int y) {
    // The message is sent, not posted, so its handler has run by the time this returns. What that
    // handler posts in turn is still waiting until the caller pumps.
    SendMessageA(b.ToolBar->Handle(), msg, keys, MAKELPARAM(x, y));
}

POINT Centre(const TZKToolBtn& b) {
    const RECT r = ItemRect(b);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// A left click on the button body, as the toolbar gets it, and what it posts.
void ClickBody(TZKToolBtn& b) {
    // The point is taken once and used for both messages, so the press and the release land on the
    // same spot even if the press changes how the button looks.
    const POINT c = Centre(b);
    SendToBar(b, WM_LBUTTONDOWN, MK_LBUTTON, c.x, c.y);
    SendToBar(b, WM_LBUTTONUP, 0, c.x, c.y);
    Drain();
}

// The point is taken by value: the caller's client coordinates stay usable after the conversion.
POINT ToScreen(HWND w, POINT p) {
    ClientToScreen(w, &p);
    return p;
}

// Moves the pointer over the button's middle, then presses and releases.
void RealClick(TZKToolBtn& b) { RealClick(ToScreen(b.ToolBar->Handle(), Centre(b))); }

// ---- icons and pixels ----

// An opaque n x n icon: colour a in the top-left and bottom-right quarters,
// b in the others, so that a scaled copy is still easy to tell apart.
class TestIcon {
public:
    // Builds the icon from a 32-bit colour bitmap and a one-bit mask. The handle belongs to this
    // object until Release gives it away.
    TestIcon(COLORREF a, COLORREF b, int n = 32) {
        HDC screen = GetDC(nullptr);
        const BITMAPINFO bi = TopDown32(n, n);
        void* bits = nullptr;
        HBITMAP colour = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        auto* p = static_cast<uint32_t*>(bits);
        // The test is whether x and y lie in the same half. With n = 32, pixel (3,5) is in the
        // first half both ways and gets a; (20,5) is in different halves and gets b; (20,20) is in
        // the second half both ways and gets a again.
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) p[y * n + x] = Px(((x < n / 2) == (y < n / 2)) ? a : b);
        // One bit per pixel and some spare: 32 x 32 / 8 + 16 = 144 bytes. Zero bits in an icon's
        // mask mean opaque, so every pixel of the colour bitmap is drawn.
        std::vector<BYTE> zeros(static_cast<size_t>(n) * n / 8 + 16, 0);
        HBITMAP mask = CreateBitmap(n, n, 1, 1, zeros.data());
        ICONINFO ii{TRUE, 0, 0, mask, colour};
        icon_ = CreateIconIndirect(&ii);
        // CreateIconIndirect makes its own copies of both bitmaps, so they must be deleted here or
        // each icon would leave two GDI objects behind, which the handle tests would count.
        DeleteObject(colour);
        DeleteObject(mask);
        ReleaseDC(nullptr, screen);
    }
    ~TestIcon() {
        if (icon_) DestroyIcon(icon_);
    }
    // Two copies would hold the same handle and both destroy it, so copying is ruled out.
    TestIcon(const TestIcon&) = delete;
    TestIcon& operator=(const TestIcon&) = delete;

    HICON get() const { return icon_; }
    // Hands the icon to the caller and forgets it, so the destructor leaves it alone. Tests use
    // this to give an icon to an element that destroys it; get() is for uses where this object
    // stays the owner.
    HICON Release() {
        HICON h = icon_;
        icon_ = nullptr;
        return h;
    }

private:
    HICON icon_ = nullptr;
};

// Draws one image of the list over bg. A list with a background colour paints its transparent
// parts in that colour under ILD_NORMAL; a list without one lets bg show through. The choice of bg
// therefore matters when two results are compared.
std::vector<uint32_t> ListImage(HIMAGELIST list, int index, int n, COLORREF bg) {
    MemDc m(n, n, bg);
    ImageList_Draw(list, index, m.dc(), 0, 0, ILD_NORMAL);
    return m.Pixels();
}

// DrawIconEx scales the icon to n x n, so a 32-pixel source can be compared with what a 24-pixel
// list holds, provided both are drawn over the same bg.
std::vector<uint32_t> IconImage(HICON icon, int n, COLORREF bg) {
    MemDc m(n, n, bg);
    DrawIconEx(m.dc(), 0, 0, icon, n, n, 0, nullptr, DI_NORMAL);
    return m.Pixels();
}

// If the size cannot be read, both values stay -1 and pass the square check, but the -1 returned
// then fails the caller's comparison with a real edge.
int IconEdge(HIMAGELIST list) {
    int w = -1, h = -1;
    ImageList_GetIconSize(list, &w, &h);
    EXPECT_EQ(w, h);
    return w;
}

// The same icon as an own list of that shape would show it.
std::vector<uint32_t> AsOwnListShows(HICON icon, int n, COLORREF bk) {
    // The list has the mask and the background colour that the element's own list is expected to
    // have, so both are drawn by the same rules and can be compared pixel by pixel. The caller
    // keeps the icon, as the list takes a copy.
    HIMAGELIST l = ImageList_Create(n, n, ILC_COLOR32 | ILC_MASK, 0, 1);
    ImageList_SetBkColor(l, bk);
    ImageList_AddIcon(l, icon);
    // Magenta is the surface below: it would stay visible wherever the list painted nothing, so a
    // missing background colour shows as a difference.
    std::vector<uint32_t> v = ListImage(l, 0, n, 0x00FF00FF);
    ImageList_Destroy(l);
    return v;
}

// The icon returned belongs to the caller, who destroys it after use.
HICON ShellIcon(int index) { return ExtractIconA(GetModuleHandleA(nullptr), "shell32.dll", index); }

// ---- events ----

struct Sink {
    // Click and Up read the toolbar through this pointer, so Link must have run before the first
    // event arrives.
    TZKToolBtn* btn = nullptr;
    int clicks = 0;
    // Keeps the address of the record handed to the handler, not its content, so a test can tell
    // the element's own Data from a copy.
    const TData* data = nullptr;
    std::string textAtClick;
    int checkedAtClick = -1;
    std::vector<int32_t> dropDowns, ups;
    std::vector<std::string> textsAtUp;

    // The bindings hold the address of this object, so the Sink must outlive the button; tests
    // declare it first, and locals die in reverse order. Linking after Make also means that events
    // of the set-up itself are not counted.
    void Link(TZKToolBtn& b) {
        btn = &b;
        BindPoint<&Sink::Click>(0, b.onClick, this);
        BindPoint<&Sink::DropDown>(0, b.onDropDown, this);
        BindPoint<&Sink::Up>(0, b.onMouseUp, this);
    }
    // Takes the text and the state inside the handler, because a handler in a real program sees
    // just that moment. Reading them only after the click would hide a caption that is updated too
    // late.
    void Click(TData& d, uint16_t) {
        ++clicks;
        data = &d;
        textAtClick = ReadBar(*btn).text;
        checkedAtClick = CheckedOf(*btn);
    }
    // A value that is not an integer is stored as -1 and not dropped, so the length of the list
    // still tells how many times the event came.
    void DropDown(TData& d, uint16_t) { dropDowns.push_back(d.kind == dtInteger ? d.integer : -1); }
    // The integer tells the mouse button: the release tests expect 0 for left and 1 for right. The
    // text is taken at the same moment, before any correction that is posted after the release.
    void Up(TData& d, uint16_t) {
        ups.push_back(d.integer);
        textsAtUp.push_back(ReadBar(*btn).text);
    }
};

// ---- fixture: a shown form and the bench's settings ----

using Configure = std::function<void(TZKToolBtn&)>;

class ToolBtn : public ::testing::Test {
protected:
    // The shared state is reset before the form exists, so nothing from an earlier test is seen
    // while it is made. The short pump lets the messages of showing the form be handled before a
    // test begins to count or measure.
    void SetUp() override {
        ResetShare();
        form = ShownForm("t", 40, 40, 600, 400);
        PumpFor(20);
    }
    // The buttons made in a test body are its locals and are gone by now, while the form is a
    // member and still exists. Draining here handles what their destruction left in the queue
    // before the window itself goes.
    void TearDown() override {
        ResetShare();
        Drain();
    }

    // Standard settings, the splitter values, then the case's own.
    std::unique_ptr<TZKToolBtn> Make(const Configure& configure = {}) {
        // The result is a finished button on the form, so configure is the place for settings that
        // must be known at set-up. It must be destroyed before the form, which holds for a local
        // of the test body.
        return BuildToolBtn(form.get(), configure);
    }

    std::unique_ptr<TForm> form;
};

// Three icons of 32 pixels in an icon set of the bench's size class.
class ToolBtnWithSet : public ToolBtn {
protected:
    // The base set-up comes first because it resets the shared state. The list pairs each text
    // line with the icon handle at the same position, which is why three lines go with three
    // handles. The assertion at the end keeps the test body from running against an incomplete
    // set.
    void SetUp() override {
        ToolBtn::SetUp();
        set.Name = "my";
        set.Size = 1;
        set.LoadIcons(*NewStrListWithObjects(
            "Icon\r\nIcon\r\nIcon", {reinterpret_cast<intptr_t>(red.get()),
                                     reinterpret_cast<intptr_t>(green.get()),
                                     reinterpret_cast<intptr_t>(blue.get())}));
        ASSERT_EQ(ImageList_GetImageCount(set.IconList), 3);
    }

    // The colour pairs differ from each other in both quarters, so an image at the wrong index
    // cannot pass for the right one. The set is declared last and so destroyed first, but still
    // after the test's buttons, which may be showing its list.
    TestIcon red{RGB(200, 0, 0), RGB(255, 255, 0)};
    TestIcon green{RGB(0, 160, 0), RGB(0, 0, 0)};
    TestIcon blue{RGB(0, 0, 220), RGB(255, 255, 255)};
    TZKBtnIconsManager set;
};

// =====================================================================
// The text with marks, and what the toolbar makes of it
// =====================================================================

struct TextCase {
    const char* name;
    // The defaults let each case name only what differs from a plain button. A caption left out
    // would be a null pointer, so every case gives both captions.
    uint8_t checkMode = 0, dropDown = 0;
    const char* caption;
    const char* checkedCaption;
    const char* composed;  // the element's button text
    bool separator = false;
    bool checkStyle = false, dropStyle = false, checked = false;
    const char* shown;     // the text the toolbar shows
};

class ToolBtnText : public ToolBtn, public ::testing::WithParamInterface<TextCase> {};

// Follows one caption through both stages: the marked text the element composes, and the style,
// state and text that the toolbar makes of it.
TEST_P(ToolBtnText, MarkedTextBecomesTheToolbarButton) {
    const TextCase& k = GetParam();
    auto b = Make([&](TZKToolBtn& e) {
        e.CheckMode = k.checkMode;
        e.DropDown = k.dropDown;
        e.Caption = k.caption;
        e.CheckedCaption = k.checkedCaption;
    });
    EXPECT_EQ(b->ButtonText, k.composed);
    const BarButton bar = ReadBar(*b);
    ASSERT_EQ(bar.count, 1);
    // The wrapper and the raw toolbar message must agree on the text, for separators too.
    EXPECT_EQ(b->ToolBar->ButtonText(0), bar.text);
    EXPECT_EQ((bar.style & BTNS_SEP) != 0, k.separator);
    // A separator has no meaningful check style, arrow or text, so these are compared for real
    // buttons only. The check state below is asked in both cases, since GetChecked has to answer 0
    // for a separator.
    if (!k.separator) {
        EXPECT_EQ((bar.style & BTNS_CHECK) != 0, k.checkStyle);
        EXPECT_EQ((bar.style & BTNS_DROPDOWN) != 0, k.dropStyle);
        EXPECT_EQ((bar.state & TBSTATE_CHECKED) != 0, k.checked);
        EXPECT_TRUE(bar.state & TBSTATE_ENABLED);
        EXPECT_EQ(bar.text, k.shown);
    }
    EXPECT_EQ(CheckedOf(*b), k.checked ? 1 : 0);
}

// The marks come in a fixed order: ^ for the drop-down, then + or - for the check state. Mode 1
// with a drop-down and "Setings folder" gives "^+Setings folder", shown without the marks. Text
// that is exactly "-" is a separator, so mode 2 with an empty caption becomes one; after a ^ the
// same dash is read as the unchecked mark and leaves no text. Each name becomes part of a test
// name, so it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToolBtnText,
    ::testing::Values(
        TextCase{.name = "Plain", .caption = "Print image", .checkedCaption = "Yes",
                 .composed = "Print image", .shown = "Print image"},
        TextCase{.name = "CheckedWithSecondCaption", .checkMode = 1, .caption = "No",
                 .checkedCaption = "Yes", .composed = "+Yes", .checkStyle = true, .checked = true,
                 .shown = "Yes"},
        TextCase{.name = "CheckedWithoutSecondCaption", .checkMode = 1, .caption = "No",
                 .checkedCaption = "", .composed = "+No", .checkStyle = true, .checked = true,
                 .shown = "No"},
        TextCase{.name = "UncheckedIgnoresSecondCaption", .checkMode = 2, .caption = "No",
                 .checkedCaption = "Yes", .composed = "-No", .checkStyle = true, .shown = "No"},
        TextCase{.name = "UncheckedWithoutSecondCaption", .checkMode = 2, .caption = "No",
                 .checkedCaption = "", .composed = "-No", .checkStyle = true, .shown = "No"},
        TextCase{.name = "DropDownPlain", .dropDown = 1, .caption = "Seting", .checkedCaption = "",
                 .composed = "^Seting", .dropStyle = true, .shown = "Seting"},
        TextCase{.name = "DropDownCheckedMarksInOrder", .checkMode = 1, .dropDown = 1,
                 .caption = "Setings folder", .checkedCaption = "", .composed = "^+Setings folder",
                 .checkStyle = true, .dropStyle = true, .checked = true, .shown = "Setings folder"},
        TextCase{.name = "DropDownUnchecked", .checkMode = 2, .dropDown = 1, .caption = "No",
                 .checkedCaption = "Yes", .composed = "^-No", .checkStyle = true, .dropStyle = true,
                 .shown = "No"},
        TextCase{.name = "DashCaptionIsASeparator", .caption = "-", .checkedCaption = "",
                 .composed = "-", .separator = true, .shown = ""},
        TextCase{.name = "EmptyUncheckedCaptionIsASeparator", .checkMode = 2, .caption = "",
                 .checkedCaption = "", .composed = "-", .separator = true, .shown = ""},
        TextCase{.name = "DashAfterDropDownMarkIsACheckButton", .dropDown = 1, .caption = "-",
                 .checkedCaption = "", .composed = "^-", .checkStyle = true, .dropStyle = true,
                 .shown = ""},
        TextCase{.name = "OneBlankIsNoText", .caption = " ", .checkedCaption = "", .composed = " ",
                 .shown = ""},
        TextCase{.name = "TwoBlanksStayText", .caption = "  ", .checkedCaption = "",
                 .composed = "  ", .shown = "  "}),
    [](const ::testing::TestParamInfo<TextCase>& i) { return std::string(i.param.name); });

// With mode 3 no text is composed at all, not even the default caption, and an empty text adds no
// button to the bar. GetChecked must still answer an integer 0, although there is no button to ask
// about.
TEST_F(ToolBtn, CheckModeAboveTwoMakesNoButton) {
    auto b = Make([](TZKToolBtn& e) { e.CheckMode = 3; });
    EXPECT_EQ(b->ButtonText, "");
    EXPECT_EQ(ReadBar(*b).count, 0);
    EXPECT_EQ(CheckedOf(*b), 0);
    ClickBody(*b);  // nothing to hit; must not fail
}

// =====================================================================
// Clicks: the toolbar toggles, the element shows the state and fires
// =====================================================================

struct ClickCase {
    const char* name;
    uint8_t checkMode = 0;
    const char* caption;
    const char* checkedCaption;
    const char* texts[3];  // at start, after one click, after two
    // Indexed like the texts, by the number of clicks made so far.
    int checked[3];
};

class ToolBtnClicks : public ToolBtn, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ToolBtnClicks, EachClickFiresOnceAndShowsTheNewState) {
    const ClickCase& k = GetParam();
    Sink sink;
    auto b = Make([&](TZKToolBtn& e) {
        e.CheckMode = k.checkMode;
        e.Caption = k.caption;
        e.CheckedCaption = k.checkedCaption;
        // A known value in Data shows that a click passes the record on without writing the check
        // state or anything else into it.
        SetStr(e.Data, "Test");
    });
    sink.Link(*b);
    EXPECT_EQ(ReadBar(*b).text, k.texts[0]);
    EXPECT_EQ(CheckedOf(*b), k.checked[0]);
    // Two clicks bring a check button back to where it began, so both directions of the toggle are
    // covered: the expected values for n = 1 and n = 2 come from the same index in the case.
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        ClickBody(*b);
        EXPECT_EQ(sink.clicks, n);
        // The element's own record, not a copy, with the state already taken.
        EXPECT_EQ(sink.data, &b->Data);
        EXPECT_EQ(Show(b->Data), Show(Str("Test")));
        EXPECT_EQ(sink.checkedAtClick, k.checked[n]);
        EXPECT_EQ(sink.textAtClick, k.texts[n]);
        EXPECT_EQ(ReadBar(*b).text, k.texts[n]);
        EXPECT_EQ(CheckedOf(*b), k.checked[n]);
        // Putting a new caption in must not let the toolbar fit the button to its text: "Yes" and
        // "No" differ in width, but the button stays as wide as Control.
        EXPECT_EQ(ReadBar(*b).cx, b->Control->Width());
    }
}

// CheckedOneCaption has the same text in all three places while the state goes 1, 0, 1, so an
// empty second caption keeps the first one. PlainNeverChecks gives a second caption to a button
// without check mode, where it must never appear.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToolBtnClicks,
    ::testing::Values(
        ClickCase{.name = "UncheckedNoYes", .checkMode = 2, .caption = "No",
                  .checkedCaption = "Yes", .texts = {"No", "Yes", "No"}, .checked = {0, 1, 0}},
        ClickCase{.name = "CheckedNoYes", .checkMode = 1, .caption = "No", .checkedCaption = "Yes",
                  .texts = {"Yes", "No", "Yes"}, .checked = {1, 0, 1}},
        ClickCase{.name = "CheckedOneCaption", .checkMode = 1, .caption = "Push",
                  .checkedCaption = "", .texts = {"Push", "Push", "Push"}, .checked = {1, 0, 1}},
        ClickCase{.name = "PlainNeverChecks", .caption = "No", .checkedCaption = "Yes",
                  .texts = {"No", "No", "No"}, .checked = {0, 0, 0}}),
    [](const ::testing::TestParamInfo<ClickCase>& i) { return std::string(i.param.name); });

// The checked image appears only when a toggle leads into the checked state. The button starts
// checked with ImageIndex 1 shown, stays at 1 after the first click unchecks it, goes to
// CheckedImageIndex 0 with the second and back to 1 with the third.
TEST_F(ToolBtnWithSet, ImageFollowsTheStateFromTheSecondToggle) {
    auto b = Make([](TZKToolBtn& e) {
        e.CheckMode = 1;
        e.ImageIndex = 1;
        e.CheckedImageIndex = 0;
    });
    EXPECT_EQ(ReadBar(*b).image, 0);  // own list until the set comes
    b->SetIconList(set.IconListRef());
    EXPECT_EQ(b->Images, set.IconList);
    // The field of the element and the list the toolbar really draws from are separate, so both
    // are compared with the set's handle.
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessageA(b->ToolBar->Handle(), TB_GETIMAGELIST, 0, 0)),
              set.IconList);
    EXPECT_EQ(CheckedOf(*b), 1);
    EXPECT_EQ(ReadBar(*b).image, 1);  // ImageIndex, whatever the state

    ClickBody(*b);
    EXPECT_EQ(CheckedOf(*b), 0);
    EXPECT_EQ(ReadBar(*b).image, 1);
    ClickBody(*b);
    EXPECT_EQ(CheckedOf(*b), 1);
    EXPECT_EQ(ReadBar(*b).image, 0);
    ClickBody(*b);
    EXPECT_EQ(ReadBar(*b).image, 1);
}

TEST_F(ToolBtnWithSet, NullIconListChangesNothing) {
    auto b = Make([](TZKToolBtn& e) { e.ImageIndex = 2; });
    HIMAGELIST own = b->Images;
    b->SetIconList(nullptr);
    EXPECT_EQ(b->Images, own);
    // The image stays 0 although ImageIndex is 2: with a null reference the step that would apply
    // ImageIndex is not taken either.
    EXPECT_EQ(ReadBar(*b).image, 0);
}

// Real mouse input through the virtual desktop.
TEST_F(ToolBtn, RealMouseClickTogglesOnceAndFocusesControl) {
    Sink sink;
    auto b = Make([](TZKToolBtn& e) {
        NoYes(e, 2);
    });
    sink.Link(*b);
    // This input goes through the system's queue, so unlike the sent messages it has had no effect
    // yet when the call returns; the wait below is needed before anything is read.
    RealClick(*b);
    ASSERT_TRUE(PumpUntil([&] { return sink.clicks > 0; }));
    // The wait above ends with the first click. This extra time lets a second, unwanted one arrive
    // before the exact count is checked.
    PumpFor(50);
    EXPECT_EQ(sink.clicks, 1);
    EXPECT_EQ(CheckedOf(*b), 1);
    EXPECT_EQ(ReadBar(*b).text, "Yes");
    // The form's own record and the system's keyboard focus are kept separately; a click on the
    // toolbar has to move both to Control, not to the toolbar window.
    EXPECT_EQ(form->currentControl, b->Control.get());
    EXPECT_EQ(GetFocus(), b->Control->Handle());
}

// =====================================================================
// Keys on the focused Control
// =====================================================================

TEST_F(ToolBtnWithSet, SpaceTogglesOnKeyDownShowsOnKeyUpThenClicks) {
    Sink sink;
    auto b = Make([](TZKToolBtn& e) {
        NoYes(e, 2);
        e.ImageIndex = 1;
        e.CheckedImageIndex = 2;
        SetInt(e.Data, 10);
    });
    b->SetIconList(set.IconListRef());
    sink.Link(*b);
    // Real keys go to whichever window has the focus, so the test must not type before Control has
    // it.
    b->Control->Focus();
    ASSERT_TRUE(PumpUntil([&] { return GetFocus() == b->Control->Handle(); }));

    // The second argument tells a release from a press: false here presses the key, true further
    // down lets it go.
    Key(VK_SPACE, false);
    // The press toggles the toolbar's state at once, while caption and image wait for the release.
    // In between, state 1 goes together with "No" and image 1, and no click has been reported.
    ASSERT_TRUE(PumpUntil([&] { return CheckedOf(*b) == 1; }));
    EXPECT_EQ(ReadBar(*b).text, "No");  // not before the key-up
    EXPECT_EQ(ReadBar(*b).image, 1);
    EXPECT_EQ(sink.clicks, 0);

    Key(VK_SPACE, true);
    ASSERT_TRUE(PumpUntil([&] { return sink.clicks > 0; }));
    PumpFor(50);
    EXPECT_EQ(sink.clicks, 1);
    EXPECT_EQ(sink.data, &b->Data);
    EXPECT_EQ(sink.textAtClick, "Yes");  // the key-up showed it before BN_CLICKED
    EXPECT_EQ(sink.checkedAtClick, 1);
    EXPECT_EQ(ReadBar(*b).image, 2);
    EXPECT_EQ(CheckedOf(*b), 1);
}

TEST_F(ToolBtn, HeldSpaceTogglesOnEveryRepeatAndClicksOnce) {
    Sink sink;
    auto b = Make([](TZKToolBtn& e) {
        NoYes(e, 1);
    });
    sink.Link(*b);
    b->Control->Focus();
    HWND c = b->Control->Handle();
    // The low word is the repeat count, 1, and the scan code of the space bar, 0x39, sits in bits
    // 16 to 23. Bit 30 says the key was already down, which is what marks a message as an
    // automatic repeat.
    const LPARAM first = 1 | (0x39 << 16), repeat = first | (1 << 30);
    // Three key-downs give three toggles: the checked start goes to 0, then 1, then 0. The caption
    // keeps "Yes" throughout, as it is written only on the release.
    SendMessageA(c, WM_KEYDOWN, VK_SPACE, first);
    EXPECT_EQ(CheckedOf(*b), 0);
    SendMessageA(c, WM_KEYDOWN, VK_SPACE, repeat);
    EXPECT_EQ(CheckedOf(*b), 1);
    SendMessageA(c, WM_KEYDOWN, VK_SPACE, repeat);
    EXPECT_EQ(CheckedOf(*b), 0);
    EXPECT_EQ(ReadBar(*b).text, "Yes");
    // Bits 30 and 31 are both set in a key-up: the key was down before, and it is being released
    // now.
    SendMessageA(c, WM_KEYUP, VK_SPACE, first | (3u << 30));
    Drain();
    EXPECT_EQ(ReadBar(*b).text, "No");
    EXPECT_EQ(sink.clicks, 1);
}

// The space bar takes the same path as on a check button, but mode 0 gives nothing to toggle, so
// the click is the only effect and the caption stays.
TEST_F(ToolBtn, SpaceOnAPlainButtonClicksWithoutChecking) {
    Sink sink;
    auto b = Make([](TZKToolBtn& e) { e.Caption = "Push"; });
    sink.Link(*b);
    b->Control->Focus();
    SendMessageA(b->Control->Handle(), WM_KEYDOWN, VK_SPACE, 1);
    SendMessageA(b->Control->Handle(), WM_KEYUP, VK_SPACE, 1 | (3u << 30));
    Drain();
    EXPECT_EQ(sink.clicks, 1);
    EXPECT_EQ(CheckedOf(*b), 0);
    EXPECT_EQ(ReadBar(*b).text, "Push");
}

// =====================================================================
// Drop-down
// =====================================================================

TEST_F(ToolBtn, DownKeyAsksForTheDropDownEvenWithoutAnArrow) {
    Sink sink;
    auto b = Make([](TZKToolBtn& e) {
        e.DropDown = 0;
        // Check mode 2 is chosen so that a Down key wrongly taken for a click would leave a trace:
        // the state would become 1.
        e.CheckMode = 2;
    });
    sink.Link(*b);
    b->Control->Focus();
    SendMessageA(b->Control->Handle(), WM_KEYDOWN, VK_DOWN, 1);
    SendMessageA(b->Control->Handle(), WM_KEYUP, VK_DOWN, 1 | (3u << 30));
    Drain();
    ASSERT_EQ(sink.dropDowns.size(), 1u);
    // The key-up does not clear this mark, so it is still set after both messages. The cases with
    // a swallowed click below start from exactly this state.
    EXPECT_EQ(b->DropDownOpen, 1);
    EXPECT_EQ(sink.clicks, 0);
    EXPECT_EQ(CheckedOf(*b), 0);
}

TEST_F(ToolBtn, DropDownValueIsTheBottomLeftOfControlOnScreen) {
    // Put the form's client origin at screen (50, 60).
    RECT wr;
    GetWindowRect(form->Handle(), &wr);
    const POINT origin = ToScreen(form->Handle(), {0, 0});
    // SetBounds places the outer window, but the client origin is what must land on (50,60), so
    // the thickness of the frame is taken off. With a client area 4 pixels right of and 23 below
    // the window's corner, the window goes to (46,37).
    form->SetBounds(50 - (origin.x - wr.left), 60 - (origin.y - wr.top), 600, 400);
    Drain();
    const POINT now = ToScreen(form->Handle(), {0, 0});
    ASSERT_EQ(now.x, 50);
    ASSERT_EQ(now.y, 60);

    Sink sink;
    auto b = Make([](TZKToolBtn& e) {
        e.Left = 100;
        e.Top = 200;
        e.Height = 65;
        e.IconSize = 34;  // a 40-pixel button with the caption beside the image
        e.DropDown = 1;
        e.CheckMode = 1;
    });
    sink.Link(*b);
    // The event value depends on the real height, so it is pinned here. The Height of 65 set above
    // is not used: the button decides.
    ASSERT_EQ(b->Control->Height(), 40);
    b->Control->Focus();
    SendMessageA(b->Control->Handle(), WM_KEYDOWN, VK_DOWN, 1);
    ASSERT_EQ(sink.dropDowns.size(), 1u);
    // The client origin (50,60) plus Left 100 and Top 200 gives (150,260), and the height of 40
    // puts the bottom at 300. The low word is x and the high word y: 300 * 65536 + 150 = 19660950.
    EXPECT_EQ(sink.dropDowns[0], (300 << 16) + 150);
    EXPECT_EQ(sink.dropDowns[0], 19660950);
}

TEST_F(ToolBtn, ArrowPressDropsDownWithoutTogglingAndTheReleaseOnlyEndsIt) {
    Sink sink;
    auto b = Make([](TZKToolBtn& e) {
        e.DropDown = 1;
        NoYes(e, 1);
    });
    sink.Link(*b);
    const RECT r = ItemRect(*b);
    // Four pixels in from the right edge is inside the arrow part, which the toolbar handles apart
    // from the body.
    const int x = r.right - 4, y = (r.top + r.bottom) / 2;
    SendToBar(*b, WM_LBUTTONDOWN, MK_LBUTTON, x, y);
    // The event has to come from the press alone, before any release is sent; the later release
    // must not add a second one.
    ASSERT_EQ(sink.dropDowns.size(), 1u);
    EXPECT_EQ(b->DropDownOpen, 1);
    SendToBar(*b, WM_LBUTTONUP, 0, x, y);
    Drain();
    EXPECT_EQ(b->DropDownOpen, 0);
    // The button started checked and still is, so neither the press on the arrow nor its release
    // reached the toggle, and no click was reported.
    EXPECT_EQ(CheckedOf(*b), 1);
    EXPECT_EQ(ReadBar(*b).text, "Yes");
    EXPECT_EQ(sink.clicks, 0);

    // The next body click is an ordinary toggle again.
    ClickBody(*b);
    EXPECT_EQ(CheckedOf(*b), 0);
    EXPECT_EQ(ReadBar(*b).text, "No");
    EXPECT_EQ(sink.clicks, 1);
    EXPECT_EQ(sink.dropDowns.size(), 1u);
}

// A drop-down that opened nothing leaves the release mark set, so the next
// body click is swallowed by the element while the toolbar still toggles: the
// caption and image must show what the toolbar then holds.
struct SwallowCase {
    const char* name;
    bool arrow = false;     // dropped down by a press on the arrow, released off it
    bool realClick = false; // the body click through the X server, else as messages
};

class ToolBtnSwallow : public ToolBtnWithSet, public ::testing::WithParamInterface<SwallowCase> {};

// Whichever way the drop-down began, DropDownOpen is 1 when the body is clicked. That click must
// clear it and leave state, caption and image agreeing; the next click must then behave as if
// there had been no drop-down.
TEST_P(ToolBtnSwallow, BodyClickAfterADropDownShowsTheStateTheToolbarHolds) {
    const SwallowCase& k = GetParam();
    Sink sink;
    auto b = Make([](TZKToolBtn& e) {
        e.DropDown = 1;
        NoYes(e, 2);
        e.ImageIndex = 1;
        e.CheckedImageIndex = 2;
    });
    sink.Link(*b);
    b->SetIconList(set.IconListRef());
    b->Control->Focus();
    if (k.arrow) {
        const RECT r = ItemRect(*b);
        // Pressed on the arrow; the release lands on the form, not the bar.
        SendToBar(*b, WM_LBUTTONDOWN, MK_LBUTTON, r.right - 4, (r.top + r.bottom) / 2);
        // The bar never gets this release, so it cannot clear the mark. ReleaseCapture then ends
        // any mouse capture left from the press, which would otherwise draw the following input to
        // the wrong window.
        SendMessageA(form->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
        ReleaseCapture();
    } else {
        SendMessageA(b->Control->Handle(), WM_KEYDOWN, VK_DOWN, 1);
        SendMessageA(b->Control->Handle(), WM_KEYUP, VK_DOWN, 1 | (3u << 30));
    }
    Drain();
    // These are the conditions the rest depends on: one drop-down, the mark still set, nothing
    // toggled. If one fails, the results after the click would say nothing.
    ASSERT_EQ(sink.dropDowns.size(), 1u);
    ASSERT_EQ(b->DropDownOpen, 1);
    ASSERT_EQ(CheckedOf(*b), 0);

    if (k.realClick) {
        RealClick(*b);
        // State and text are waited for together, because the toolbar toggles first and the
        // caption is put right afterwards; waiting for the state alone could end between the two.
        ASSERT_TRUE(PumpUntil([&] { return CheckedOf(*b) == 1 && ReadBar(*b).text == "Yes"; }, 2000));
    } else {
        ClickBody(*b);
    }
    Drain();
    EXPECT_EQ(b->DropDownOpen, 0);
    EXPECT_EQ(CheckedOf(*b), 1);
    EXPECT_EQ(ReadBar(*b).text, "Yes");
    EXPECT_EQ(ReadBar(*b).image, 2);
    EXPECT_EQ(ReadBar(*b).cx, b->Control->Width());
    EXPECT_EQ(sink.clicks, 1);

    // From here on every click is an ordinary toggle.
    ClickBody(*b);
    EXPECT_EQ(CheckedOf(*b), 0);
    EXPECT_EQ(ReadBar(*b).text, "No");
    EXPECT_EQ(ReadBar(*b).image, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToolBtnSwallow,
    ::testing::Values(SwallowCase{.name = "DownKeyThenMessages"},
                      SwallowCase{.name = "DownKeyThenRealClick", .realClick = true},
                      SwallowCase{.name = "ArrowThenMessages", .arrow = true}),
    [](const ::testing::TestParamInfo<SwallowCase>& i) { return std::string(i.param.name); });

// =====================================================================
// Releases that do not complete a click
// =====================================================================

enum class Release { RightClick, DragOff, RealRightClick, RealDragOff };

struct ReleaseCase {
    const char* name;
    Release how;
    uint8_t checkMode = 0;
    // Kept apart from the state because a checked start shows ImageIndex, not CheckedImageIndex,
    // until a toggle has happened.
    int firstImage = 0;  // what the button shows before the release
};

class ToolBtnRelease : public ToolBtnWithSet, public ::testing::WithParamInterface<ReleaseCase> {
protected:
    // Performs one release that must not count as a click. The first two ways send messages
    // straight to the bar and are handled on return; the Real ones go through the input queue and
    // take effect only as the caller pumps.
    void Do(TZKToolBtn& b, Release how) {
        const RECT r = ItemRect(b);
        const POINT in = Centre(b);
        const POINT off{in.x, r.bottom + 40};  // below the button, outside Control
        HWND bar = b.ToolBar->Handle();
        switch (how) {
        case Release::RightClick:
            SendToBar(b, WM_RBUTTONDOWN, MK_RBUTTON, in.x, in.y);
            SendToBar(b, WM_RBUTTONUP, 0, in.x, in.y);
            break;
        case Release::DragOff:
            SendToBar(b, WM_LBUTTONDOWN, MK_LBUTTON, in.x, in.y);
            // The move with the button held tells the toolbar that the pointer has left the button
            // before it is released.
            SendToBar(b, WM_MOUSEMOVE, MK_LBUTTON, off.x, off.y);
            SendToBar(b, WM_LBUTTONUP, 0, off.x, off.y);
            break;
        case Release::RealRightClick:
            MouseTo(ToScreen(bar, in));
            // The pointer gets time to arrive over the button before it is pressed, so the press
            // follows a move that was already handled.
            PumpFor(30);
            MouseTo(ToScreen(bar, in), MOUSEEVENTF_RIGHTDOWN);
            MouseTo(ToScreen(bar, in), MOUSEEVENTF_RIGHTUP);
            break;
        case Release::RealDragOff:
            MouseTo(ToScreen(bar, in));
            PumpFor(30);
            MouseTo(ToScreen(bar, in), MOUSEEVENTF_LEFTDOWN);
            PumpFor(30);
            // The drag starts with a short step of 8 pixels and then leaves the button, so there
            // is pointer movement between the press and the release and not just a jump at the
            // end.
            MouseTo(ToScreen(bar, {in.x, in.y + 8}));
            MouseTo(ToScreen(bar, off));
            PumpFor(30);
            MouseTo(ToScreen(bar, off), MOUSEEVENTF_LEFTUP);
            break;
        }
    }
};

TEST_P(ToolBtnRelease, CaptionAndImageStayAsTheStateIs) {
    const ReleaseCase& k = GetParam();
    Sink sink;
    auto b = Make([&](TZKToolBtn& e) {
        e.CheckMode = k.checkMode;
        e.Caption = "No";
        e.CheckedCaption = "Yes";
        e.ImageIndex = 1;
        e.CheckedImageIndex = 2;
    });
    b->SetIconList(set.IconListRef());
    sink.Link(*b);
    // State and text from before the release are kept to compare with later. The image is checked
    // against the case, since it cannot be worked out from the state alone.
    const int checked = CheckedOf(*b);
    const std::string text = ReadBar(*b).text;
    ASSERT_EQ(ReadBar(*b).image, k.firstImage);

    ASSERT_EQ(text, checked ? "Yes" : "No");

    Do(*b, k.how);
    const bool real = k.how == Release::RealRightClick || k.how == Release::RealDragOff;
    if (!real) {
        // Sent input is handled by now, the posted check not yet: the
        // release was not taken for a click.
        EXPECT_EQ(ReadBar(*b).text, text);
        EXPECT_EQ(ReadBar(*b).image, k.firstImage);
    }
    // The release reaches Control's handler; the correction is posted after it.
    ASSERT_TRUE(PumpUntil([&] { return !sink.ups.empty(); }));
    PumpFor(50);
    const bool right = k.how == Release::RightClick || k.how == Release::RealRightClick;
    EXPECT_EQ(sink.ups[0], right ? 1 : 0);
    EXPECT_EQ(sink.textsAtUp[0], text);
    EXPECT_EQ(sink.clicks, 0);
    // No toolbar toggles on the right button. Whether a press dragged off
    // toggles is the toolbar's business (Wine's does, Windows' does not):
    // the caption and image show whatever it holds, and nothing else moves.
    const int now = CheckedOf(*b);
    if (right) {
        EXPECT_EQ(now, checked);
    }
    EXPECT_EQ(ReadBar(*b).text, now ? "Yes" : "No");
    // If the state did not change, the first image must stay, even for a checked start, where it
    // is 1 and not 2. If it did, the image follows the new state: an unchecked start that became
    // checked shows 2, a checked start that became unchecked shows 1.
    EXPECT_EQ(ReadBar(*b).image, now == checked ? k.firstImage : (now ? 2 : 1));

    // A completed click afterwards still toggles as usual.
    ClickBody(*b);
    // Counted from the state the toolbar holds now, not from the start, because a press dragged
    // off may have toggled it on one platform and not on another.
    EXPECT_EQ(CheckedOf(*b), 1 - now);
    EXPECT_EQ(ReadBar(*b).text, now ? "No" : "Yes");
    EXPECT_EQ(ReadBar(*b).image, now ? 1 : 2);
    EXPECT_EQ(sink.clicks, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToolBtnRelease,
    ::testing::Values(ReleaseCase{.name = "RightClick", .how = Release::RightClick, .checkMode = 2,
                                  .firstImage = 1},
                      ReleaseCase{.name = "DragOff", .how = Release::DragOff, .checkMode = 2,
                                  .firstImage = 1},
                      ReleaseCase{.name = "RealRightClick", .how = Release::RealRightClick,
                                  .checkMode = 2, .firstImage = 1},
                      ReleaseCase{.name = "RealDragOff", .how = Release::RealDragOff,
                                  .checkMode = 2, .firstImage = 1},
                      // Starts checked with ImageIndex shown: a release that
                      // is no click must not "correct" that image either.
                      ReleaseCase{.name = "RightClickOnCheckedStart", .how = Release::RightClick,
                                  .checkMode = 1, .firstImage = 1},
                      ReleaseCase{.name = "DragOffOnCheckedStart", .how = Release::DragOff,
                                  .checkMode = 1, .firstImage = 1}),
    [](const ::testing::TestParamInfo<ReleaseCase>& i) { return std::string(i.param.name); });

// =====================================================================
// Inputs and the read point
// =====================================================================

struct EnableCase {
    const char* name;
    TData value;
    bool enabled;
};

class ToolBtnEnable : public ToolBtn, public ::testing::WithParamInterface<EnableCase> {};

// The rule covers type and value together: Int(0) disables, while the string "0", the real 0.0 and
// an empty value all enable.
TEST_P(ToolBtnEnable, OnlyTheIntegerZeroDisables) {
    const EnableCase& k = GetParam();
    auto b = Make([](TZKToolBtn& e) {
        NoYes(e, 2);
    });
    // TB_ISBUTTONENABLED takes a command identifier, so the one belonging to index 0 is looked up
    // once.
    const int command = b->ToolBar->CommandOf(0);
    TData off = Int(0);
    // The button is disabled first, so that a value expected to enable it has to change something.
    // Starting from the enabled state, a call that did nothing would pass.
    b->SetEnabled(off, 0);
    ASSERT_FALSE(b->Control->Enabled());
    // SetEnabled takes a record it may write to, while the parameter is const, so the call gets a
    // copy.
    TData d = k.value;
    b->SetEnabled(d, 0);
    EXPECT_EQ(b->Control->Enabled(), k.enabled);
    EXPECT_EQ(SendMessageA(b->ToolBar->Handle(), TB_ISBUTTONENABLED, command, 0) != 0, k.enabled);
    EXPECT_TRUE(b->ToolBar->Enabled());  // the toolbar window itself stays enabled

    // A user's click: on a disabled Control it reaches nothing.
    RealClick(*b);
    // An expected toggle can be waited for and ends the wait early. For a disabled button there is
    // nothing to wait for, so only the fixed time below gives a wrong toggle the chance to appear.
    if (k.enabled) {
        EXPECT_TRUE(PumpUntil([&] { return CheckedOf(*b) == 1; }, 1000));
    }
    PumpFor(100);
    EXPECT_EQ(CheckedOf(*b), k.enabled ? 1 : 0);
    EXPECT_EQ(ReadBar(*b).text, k.enabled ? "Yes" : "No");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToolBtnEnable,
    ::testing::Values(EnableCase{.name = "IntegerZero", .value = Int(0), .enabled = false},
                      EnableCase{.name = "IntegerOne", .value = Int(1), .enabled = true},
                      EnableCase{.name = "StringZero", .value = Str("0"), .enabled = true},
                      EnableCase{.name = "RealZero", .value = Real(0.0), .enabled = true},
                      EnableCase{.name = "Empty", .value = Empty(), .enabled = true}),
    [](const ::testing::TestParamInfo<EnableCase>& i) { return std::string(i.param.name); });

// Every step changes the image, from 1 to 2, 0, 1 and 2, so a call that did nothing would be
// noticed. Text is read by its leading digits, "2x" giving 2, and an empty value counts as 0.
TEST_F(ToolBtnWithSet, SetImageShowsTheIndexOfAnyValue) {
    auto b = Make([](TZKToolBtn& e) { e.ImageIndex = 1; });
    b->SetIconList(set.IconListRef());
    struct {
        TData value;
        int image = 0;
    } const cases[] = {
        {.value = Str("2"), .image = 2},
        {.value = Empty(), .image = 0},
        {.value = Int(1), .image = 1},
        {.value = Str("2x"), .image = 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Show(c.value));
        TData d = c.value;
        b->SetImage(d, 0);
        EXPECT_EQ(ReadBar(*b).image, c.image);
        EXPECT_EQ(ReadBar(*b).cx, b->Control->Width());
        EXPECT_EQ(b->Control->Height(), ItemRect(*b).bottom - ItemRect(*b).top);
    }
    // The image set at run time belongs to the toolbar only; the element's two indexes keep their
    // settings, and -1 is the value the checked one has when nobody sets it.
    EXPECT_EQ(b->ImageIndex, 1);
    EXPECT_EQ(b->CheckedImageIndex, -1);
}

// Mode 0 is among the cases on purpose: even a button that no click can check answers 1 once the
// toolbar's state has been set from outside, so the answer is not derived from CheckMode.
TEST_F(ToolBtn, GetCheckedAnswersTheToolbarsState) {
    const struct {
        uint8_t checkMode = 0;
        int checked = 0;
    } cases[] = {{.checkMode = 1, .checked = 1},
                 {.checkMode = 2, .checked = 0},
                 {.checkMode = 0, .checked = 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.checkMode);
        auto b = Make([&](TZKToolBtn& e) { e.CheckMode = c.checkMode; });
        EXPECT_EQ(CheckedOf(*b), c.checked);
        // Whoever changes the toolbar's state, the answer follows it.
        b->ToolBar->SetChecked(0, c.checked == 0);
        EXPECT_EQ(CheckedOf(*b), 1 - c.checked);
    }
}

// =====================================================================
// The own image list and the element's icon
// =====================================================================

struct SourceCase {
    const char* name;
    // A module name, optionally followed by = and the index of the icon in that module.
    const char* source;
    int shellIndex = 0;  // the icon expected in the list
};

class ToolBtnIconSource : public ToolBtn, public ::testing::WithParamInterface<SourceCase> {};

TEST_P(ToolBtnIconSource, ModuleIconFillsTheOwnList) {
    const SourceCase& k = GetParam();
    // An icon in other colours is given along with the source, to show that the source wins.
    // Release passes its ownership on, so the element has to destroy it although it is not shown.
    TestIcon ignored(RGB(1, 2, 3), RGB(4, 5, 6));
    HICON given = ignored.Release();
    auto b = Make([&](TZKToolBtn& e) {
        e.IconSource = k.source;
        e.Icon = given;
        e.IconSize = 32;
        e.Color = 0xFFFFFF;
    });
    ASSERT_EQ(ImageList_GetImageCount(b->Images), 1);
    EXPECT_EQ(IconEdge(b->Images), 32);
    EXPECT_FALSE(IconAlive(given));  // owned by the element, even unused

    // The second icon is always a different one: 143 when index 0 is expected, otherwise 0. It
    // shows that the comparison below could fail, which a blank or identical picture would
    // prevent.
    HICON expected = ShellIcon(k.shellIndex), other = ShellIcon(k.shellIndex == 0 ? 143 : 0);
    ASSERT_TRUE(expected && other);
    const std::vector<uint32_t> want = AsOwnListShows(expected, 32, 0xFFFFFF);
    ASSERT_NE(want, AsOwnListShows(other, 32, 0xFFFFFF));  // the comparison can tell them apart
    EXPECT_EQ(ListImage(b->Images, 0, 32, 0x00FF00FF), want);
    DestroyIcon(expected);
    DestroyIcon(other);
}

// Without an index, or with nothing after the = sign, the first icon is used. Text after the
// digits is ignored, so "141x" means 141.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToolBtnIconSource,
    ::testing::Values(SourceCase{.name = "NameAndIndex", .source = "shell32.dll=143",
                                 .shellIndex = 143},
                      SourceCase{.name = "NameOnly", .source = "shell32.dll", .shellIndex = 0},
                      SourceCase{.name = "EmptyIndex", .source = "shell32.dll=", .shellIndex = 0},
                      SourceCase{.name = "IndexWithTrailingText", .source = "shell32.dll=141x",
                                 .shellIndex = 141}),
    [](const ::testing::TestParamInfo<SourceCase>& i) { return std::string(i.param.name); });

TEST_F(ToolBtn, MissingIconsLeaveTheOwnListEmpty) {
    char win[MAX_PATH] = {};
    GetWindowsDirectoryA(win, MAX_PATH);
    // win.ini stands for a file with no icon in it, where extraction fails in another way than for
    // a module that cannot be found.
    const std::string ini = std::string(win) + "\\win.ini";
    const struct {
        const char* name;
        HICON icon;
        std::string source;
    } cases[] = {
        {.name = "OKRA", .icon = LoadIconA(GetModuleHandleA(nullptr), "OKRA"), .source = ""},
        {.name = "MissingModule", .icon = nullptr, .source = "nosuchmodule.dll=3"},
        {.name = "MissingIndex", .icon = nullptr, .source = "shell32.dll=1000"},
        {.name = "NotAnIconFile", .icon = nullptr, .source = ini + "=0"},
    };
    // The first case is about an icon that failed to load, so it only makes sense while this
    // program has no icon resource of that name.
    ASSERT_EQ(cases[0].icon, nullptr);
    // Counted once before the loop. Each case must come back to this number, so one list left over
    // is reported at the case that left it.
    const int lists = LiveHandles(HandleKind::ImageList);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = Make([&](TZKToolBtn& e) {
            e.Icon = c.icon;
            e.IconSource = c.source;
            e.Caption = "Text only";
        });
        ASSERT_NE(b->Images, nullptr);
        EXPECT_EQ(IconEdge(b->Images), 24);  // a real list, only empty
        EXPECT_EQ(ImageList_GetImageCount(b->Images), 0);
        EXPECT_EQ(ReadBar(*b).text, "Text only");
        ClickBody(*b);
        // The button is destroyed inside the loop, as its list has to be gone before the handles
        // are counted on the next line.
        b.reset();
        EXPECT_EQ(LiveHandles(HandleKind::ImageList), lists);
    }
}

// Size 0 falls back to 32 pixels; other sizes are used as they are. The test icon is always drawn
// at 32, so the 24 and 48 cases also cover scaling.
TEST_F(ToolBtn, IconSizeShapesTheOwnList) {
    const struct {
        int32_t size = 0;
        int edge = 0;
        uint32_t color = 0;
    } cases[] = {{.size = 0, .edge = 32, .color = 0xFFFFFF},
                 {.size = 24, .edge = 24, .color = 0xC0DCC0},
                 {.size = 48, .edge = 48, .color = 0xFF00000F}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        TestIcon icon(RGB(10, 20, 30), RGB(200, 100, 50));
        HICON given = icon.Release();
        auto b = Make([&](TZKToolBtn& e) {
            e.IconSize = c.size;
            e.Icon = given;
            e.Color = c.color;
        });
        ASSERT_EQ(ImageList_GetImageCount(b->Images), 1);
        EXPECT_EQ(IconEdge(b->Images), c.edge);
        // The expected value goes through ColorToRGB because the last case is not a plain RGB
        // value, while an image list reports the real colour.
        EXPECT_EQ(ImageList_GetBkColor(b->Images), ColorToRGB(c.color));
        EXPECT_FALSE(IconAlive(given));  // the list keeps a copy
        // The first icon was destroyed with the set-up, so a second one of the same colours is
        // made to draw the expected picture.
        TestIcon same(RGB(10, 20, 30), RGB(200, 100, 50));
        EXPECT_EQ(ListImage(b->Images, 0, c.edge, 0), AsOwnListShows(same.get(), c.edge, ColorToRGB(c.color)));
    }
}

// Init has to finish its duties without a window: the icon is already gone when it returns, not
// only when the element is destroyed, and GetChecked answers 0 with no toolbar to ask.
TEST_F(ToolBtn, InitWithoutAWindowStillReleasesTheIcon) {
    TestIcon icon(RGB(10, 20, 30), RGB(200, 100, 50));
    HICON given = icon.Release();
    TZKToolBtn b(nullptr);  // a child control without a parent cannot be made
    StandardSettings(b);
    b.Icon = given;
    b.Init();
    EXPECT_EQ(b.Control->Handle(), nullptr);
    EXPECT_FALSE(IconAlive(given));
    TData d;
    b.GetChecked(d, 0);
    EXPECT_EQ(d.integer, 0);
}

TEST_F(ToolBtnWithSet, ButtonFreesItsOwnListButNotTheSets) {
    // This count already includes the fixture's set, so the differences below are the button's
    // lists alone.
    const int lists = LiveHandles(HandleKind::ImageList);
    TestIcon icon(RGB(10, 20, 30), RGB(200, 100, 50));
    HICON given = icon.Release();
    auto b = Make([&](TZKToolBtn& e) {
        e.ImageIndex = 2;
        e.Icon = given;
    });
    EXPECT_EQ(LiveHandles(HandleKind::ImageList), lists + 1);
    // The handle is kept here because SetIconList replaces Images with the set's list, after which
    // the field no longer leads to the button's own.
    HIMAGELIST own = b->Images;
    b->SetIconList(set.IconListRef());
    EXPECT_EQ(ImageList_GetImageCount(own), 1);  // still allocated, no longer shown
    // Switching to the set neither creates a list nor frees one. The own list goes with the
    // button, and the set's list must survive it with all three images, as other buttons may share
    // it.
    EXPECT_EQ(LiveHandles(HandleKind::ImageList), lists + 1);
    b.reset();
    EXPECT_EQ(LiveHandles(HandleKind::ImageList), lists);
    EXPECT_EQ(ImageList_GetImageCount(set.IconList), 3);
}

// =====================================================================
// Geometry
// =====================================================================

TEST_F(ToolBtn, HeightFollowsTheButtonNotTheSchema) {
    auto b = Make([](TZKToolBtn& e) {
        e.Height = 65;
        e.CaptionLayout = 1;
        NoYes(e, 2);
    });
    // A lambda and not a value, because the button is measured again after each change below.
    auto itemHeight = [&] {
        const RECT r = ItemRect(*b);
        return static_cast<int>(r.bottom - r.top);
    };
    // If the button happened to be 65 pixels high, following the schema and following the button
    // could not be told apart.
    ASSERT_NE(itemHeight(), 65);
    EXPECT_EQ(b->Control->Height(), itemHeight());
    EXPECT_EQ(b->Control->Width(), 135);
    EXPECT_EQ(ReadBar(*b).cx, 135);
    // With this style the toolbar would fit the width to the caption, and the button would no
    // longer stay as wide as Control.
    EXPECT_FALSE(ReadBar(*b).style & BTNS_AUTOSIZE);

    // Any later size change comes back to the button's height.
    b->Control->SetSize(160, 90);
    Drain();
    // Of the requested 160 x 90 only the width is taken; the height returns to the button's, and
    // the button takes over the new width.
    EXPECT_EQ(b->Control->Height(), itemHeight());
    EXPECT_EQ(b->Control->Width(), 160);
    EXPECT_EQ(ReadBar(*b).cx, 160);

    // A taller image makes a taller button, and Control follows it.
    const int before = itemHeight();
    TZKBtnIconsManager big;
    big.Size = 3;  // 48 pixels
    TestIcon icon(RGB(1, 1, 1), RGB(2, 2, 2), 48);
    TStrList list;
    list.Add("Icon", reinterpret_cast<intptr_t>(icon.get()));
    big.LoadIcons(list);
    b->SetIconList(big.IconListRef());
    TData d;
    SetInt(d, 0);
    b->SetImage(d, 0);
    Drain();
    EXPECT_GT(itemHeight(), before);
    EXPECT_EQ(b->Control->Height(), itemHeight());
    b.reset();  // before the set's list goes
}

// Both style words are compared as whole values, not by single bits, so a bit left over from
// creation or from another layout fails as well as a missing one.
TEST_F(ToolBtn, StylesAreReplacedWholeByCaptionLayout) {
    const struct {
        uint8_t layout = 0, transparentBar = 0;
        DWORD style = 0, exStyle = 0;
    } cases[] = {{.layout = 0, .transparentBar = 1, .style = 0x56001948,
                  .exStyle = WS_EX_CONTROLPARENT},
                 {.layout = 1, .style = 0x50000921, .exStyle = WS_EX_NOPARENTNOTIFY}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        auto b = Make([&](TZKToolBtn& e) {
            e.CaptionLayout = c.layout;
            e.TransparentBar = c.transparentBar;
            e.Ctl3D = 0;  // overruled: no sunken edge, no border
        });
        EXPECT_EQ(b->ToolBar->Style(), c.style);
        EXPECT_EQ(b->ToolBar->ExStyle(), c.exStyle);
        EXPECT_EQ(SendMessageA(b->ToolBar->Handle(), TB_GETEXTENDEDSTYLE, 0, 0) & TBSTYLE_EX_DRAWDDARROWS,
                  TBSTYLE_EX_DRAWDDARROWS);
        EXPECT_EQ(b->Ctl3D, 1);
        // Only these three bits are compared: the border must be off, the other two on. Other bits
        // of the button window may change without touching this test.
        EXPECT_EQ(b->Control->Style() & (WS_BORDER | WS_TABSTOP | BS_PUSHLIKE), DWORD(WS_TABSTOP | BS_PUSHLIKE));
        EXPECT_EQ(b->Control->ExStyle() & WS_EX_CLIENTEDGE, 0u);
        // A transparent bar shows Control's painting: Control draws double-buffered.
        EXPECT_EQ((b->Control->ExStyle() & WS_EX_COMPOSITED) != 0, c.transparentBar == 1);
        // Client area and window are equally large only if nothing is taken by a border or edge;
        // the painting tests rely on this when they use the full 135 x 40.
        const TRect client = b->Control->ClientRect();
        EXPECT_EQ(client.Width(), b->Control->Width());
        EXPECT_EQ(client.Height(), b->Control->Height());
    }
}

// =====================================================================
// The element's own painting
// =====================================================================

class ToolBtnPaint : public ToolBtn {
protected:
    // A 135 x 40 button: 34-pixel image with the caption beside it.
    std::unique_ptr<TZKToolBtn> MakePainted(uint32_t color, const Configure& more = {}) {
        // The extra settings run last, so a test can override the colour, size or layout given
        // here.
        auto b = Make([&](TZKToolBtn& e) {
            e.Color = color;
            e.IconSize = 34;
            e.CaptionLayout = 0;
            if (more) more(e);
        });
        // Both slots are called directly by the tests, so an unset one is reported here first.
        // They are expected because the colours passed in are not the standard button face.
        EXPECT_TRUE(b->Control->onErase.IsSet());
        EXPECT_TRUE(b->Control->onPaint.IsSet());
        return b;
    }
    // What the installed slots paint on a fresh surface of another colour.
    void PaintInto(TZKToolBtn& b, const MemDc& m) {
        // Erase comes first because it fills the whole face; run the other way round, it would
        // cover the dotted frame.
        b.Control->onErase(b.Control.get(), m.dc());
        b.Control->onPaint(b.Control.get(), m.dc());
    }
};

// Every pixel of a client area: outline, fill and, if asked, the frame.
std::vector<uint32_t> ExpectedFace(int w, int h, uint32_t fill, bool frame) {
    // Builds the picture by simple rules of its own, row after row, so the element's drawing is
    // compared with an independent result. Later steps overwrite earlier ones: fill, then the
    // outline, then the frame.
    std::vector<uint32_t> v(static_cast<size_t>(w) * h, fill);
    auto set = [&](int x, int y, uint32_t c) { v[static_cast<size_t>(y) * w + x] = c; };
    for (int x = 0; x < w; ++x) set(x, 0, 0x808080), set(x, h - 1, 0x808080);
    for (int y = 0; y < h; ++y) set(0, y, 0x808080), set(w - 1, y, 0x808080);
    if (frame) {
        // The frame lies two pixels inside the edge: for 135 x 40 its right side is x = 132 and
        // its bottom y = 37.
        const int L = 2, T = 2, R = w - 3, B = h - 3;
        // Each line from its start, every other pixel, the end pixel left out.
        auto line = [&](int x0, int y0, int x1, int y1) {
            // Each step is -1, 0 or 1, taken from the direction of the line. The loop ends only on
            // the exact end point, so lines must be horizontal or vertical.
            const int dx = (x1 > x0) - (x1 < x0), dy = (y1 > y0) - (y1 < y0);
            for (int k = 0, x = x0, y = y0; x != x1 || y != y1; ++k, x += dx, y += dy)
                if (k % 2 == 0) set(x, y, 0);
        };
        // The start points matter, since dots are counted from them. The top line sets x = 2, 4 up
        // to 130, and corner 132 comes from the start of the right side. The bottom runs leftwards
        // from 132 to 4, and the left side ends at y = 36, so the corner (2,37) keeps the fill
        // colour.
        line(L, T, R, T);
        line(R, T, R, B);
        line(R, B, L, B);
        line(L, T, L, B);
    }
    return v;
}

// Lists at most eight differing pixels, enough to see a pattern without flooding the log. An index
// becomes a position by the row width: with w = 135, index 275 is (5,2). Both pictures must have
// the same size, because the loop is bounded by got alone.
std::string FirstDifferences(const std::vector<uint32_t>& got, const std::vector<uint32_t>& want, int w) {
    std::string s;
    int n = 0;
    for (size_t i = 0; i < got.size() && n < 8; ++i)
        if (got[i] != want[i]) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "(%d,%d) %06X want %06X; ", int(i % w), int(i / w),
                          unsigned(got[i]), unsigned(want[i]));
            s += buf;
            ++n;
        }
    return s;
}

// The 135 x 40 face drawn into m is the expected one, the first differences told.
void ExpectFace(const MemDc& m, uint32_t fill, bool frame) {
    const std::vector<uint32_t> want = ExpectedFace(135, 40, fill, frame), got = m.Pixels();
    EXPECT_EQ(got, want) << FirstDifferences(got, want, 135);
}

TEST_F(ToolBtnPaint, BackgroundIsTheColourInsideAGreyOutline) {
    // White reads the same in either byte order; the second colour does not, so red and blue
    // exchanged would be noticed.
    for (uint32_t color : {0xFFFFFFu, 0xFFF2E6u}) {
        SCOPED_TRACE(color);
        auto b = MakePainted(color);
        ASSERT_EQ(b->Control->ClientRect(), (TRect{0, 0, 135, 40}));
        // A magenta surface, the colour of nothing that is drawn here, makes every pixel the erase
        // step leaves out visible.
        MemDc m(135, 40, RGB(255, 0, 255));
        b->Control->onErase(b->Control.get(), m.dc());
        ExpectFace(m, Px(color), false);
        // These single points repeat part of the comparison with plain numbers, so a mistake in
        // ExpectedFace cannot agree with the same mistake in the element.
        EXPECT_EQ(m.At(0, 20), 0x808080u);
        EXPECT_EQ(m.At(134, 20), 0x808080u);
        EXPECT_EQ(m.At(60, 0), 0x808080u);
        EXPECT_EQ(m.At(60, 39), 0x808080u);
        EXPECT_EQ(m.At(1, 1), Px(color));
    }
}

TEST_F(ToolBtnPaint, CurrentControlGetsTheDottedFrame) {
    auto b = MakePainted(0xFFFFFF);
    ASSERT_EQ(b->Control->ClientRect(), (TRect{0, 0, 135, 40}));
    b->Control->Focus();
    ASSERT_EQ(form->currentControl, b->Control.get());
    MemDc m(135, 40, RGB(255, 0, 255));
    PaintInto(*b, m);
    ExpectFace(m, 0xFFFFFF, true);
    // The corners the lines start from, and the alternation along the top line.
    EXPECT_EQ(m.At(2, 2), 0u);
    EXPECT_EQ(m.At(132, 2), 0u);
    EXPECT_EQ(m.At(132, 37), 0u);
    EXPECT_EQ(m.At(3, 2), 0xFFFFFFu);
    EXPECT_EQ(m.At(4, 2), 0u);
    EXPECT_EQ(m.At(133, 2), 0xFFFFFFu);

    // Still the current control after the form lost the focus.
    SetFocus(nullptr);
    MemDc later(135, 40, RGB(255, 0, 255));
    PaintInto(*b, later);
    ExpectFace(later, 0xFFFFFF, true);
}

// On screen, through the transparent bar: the ring around the button where
// the toolbar draws neither text nor image.
TEST_F(ToolBtnPaint, OwnPaintingShowsThroughTheBarOnScreen) {
    // The pointer away from where buttons are made: no hot button.
    MouseTo({1000, 740});
    ASSERT_TRUE(PumpUntil([] {
        POINT c;
        return GetCursorPos(&c) && c.x == 1000 && c.y == 740;
    }));
    auto b = MakePainted(0xFFFFFF, [](TZKToolBtn& e) {
        e.TransparentBar = 1;
        e.Caption = "Screen clear";
    });
    b->Control->Focus();
    // Hot tracking is the toolbar's own look, and Wine's toolbar sometimes
    // starts with its button hot: take it off, and again after what was
    // queued for it arrived (on a busy machine a move comes late).
    const HWND bar = b->ToolBar->Handle();
    ASSERT_EQ(form->currentControl, b->Control.get());
    for (int tries = 0; tries < 5; ++tries) {
        SendMessageA(bar, TB_SETHOTITEM, WPARAM(-1), 0);
        // Everything is marked for repainting and painted before the call returns, so the picture
        // no longer holds anything drawn while the button was hot.
        RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        PumpFor(100);
        if (SendMessageA(bar, TB_GETHOTITEM, 0, 0) == -1) break;
    }
    ASSERT_EQ(SendMessageA(bar, TB_GETHOTITEM, 0, 0), -1) << "a button stays hot: the picture is not the face's";
    ASSERT_EQ(b->Control->Bounds().Width(), 135);
    ASSERT_EQ(b->Control->Height(), 40);
    const std::vector<uint32_t> want = ExpectedFace(135, 40, 0xFFFFFF, true),
                                got = ScreenPixels(b->Control->Handle());
    int checked = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 135; ++x) {
            // Leaves out x from 4 to 130 and y from 4 to 35, where caption and image may be. That
            // is 127 * 32 = 4064 of 5400 pixels, and the 1336 left hold the outline and the dotted
            // frame. The count after the loop guards against a condition that skips nearly
            // everything.
            if (x > 3 && x < 131 && y > 3 && y < 36) continue;
            ++checked;
            const size_t i = static_cast<size_t>(y) * 135 + x;
            EXPECT_EQ(got[i], want[i]) << "at " << x << "," << y;
        }
    EXPECT_GT(checked, 1000);
}

// Each case takes away one condition and keeps the others, so every one of them is shown to be
// needed on its own.
TEST_F(ToolBtnPaint, NoFrameUnlessCurrentEnabledAndInTabOrder) {
    const struct {
        const char* name;
        int32_t tabOrder = 0;
        bool disable = false, focus = false;
    } cases[] = {
        {.name = "NotCurrent"},
        {.name = "OutOfTabOrder", .tabOrder = -1, .focus = true},
        {.name = "Disabled", .disable = true, .focus = true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = MakePainted(0xFFFFFF, [&](TZKToolBtn& e) { e.TabOrder = c.tabOrder; });
        if (c.focus) {
            b->Control->Focus();
            ASSERT_EQ(form->currentControl, b->Control.get());
        }
        // Disabled only after it has become current, since a disabled control could not take the
        // focus. The assertion makes sure that it is still current, so the missing frame is due to
        // the disabling alone.
        if (c.disable) {
            TData off;
            SetInt(off, 0);
            b->SetEnabled(off, 0);
            ASSERT_EQ(form->currentControl, b->Control.get());
        }
        MemDc m(135, 40, RGB(255, 0, 255));
        PaintInto(*b, m);
        EXPECT_EQ(m.Pixels(), ExpectedFace(135, 40, 0xFFFFFF, false));
    }
}

// The button face can be given in several forms, and each must leave the standard painting in
// place: two special values and the plain colour the system uses at the moment.
TEST_F(ToolBtnPaint, ButtonFaceColoursKeepTheStandardLook) {
    const uint32_t face = GetSysColor(COLOR_BTNFACE);
    for (uint32_t color : {0x8000000Fu, 0xFF00000Fu, face}) {
        SCOPED_TRACE(color);
        auto b = Make([&](TZKToolBtn& e) { e.Color = color; });
        EXPECT_FALSE(b->Control->onErase.IsSet());
        EXPECT_FALSE(b->Control->onPaint.IsSet());
    }
    // Flipping the lowest bit gives a colour one step away from the button face, too close to see.
    // It still counts as an own colour, so the comparison is exact and allows no tolerance.
    auto other = Make([&](TZKToolBtn& e) { e.Color = face ^ 0x000001; });
    EXPECT_TRUE(other->Control->onErase.IsSet());
    EXPECT_TRUE(other->Control->onPaint.IsSet());
}

// =====================================================================
// Icon sets
// =====================================================================

TEST_F(ToolBtnWithSet, IconSetHoldsTheIconsInLineOrder) {
    EXPECT_EQ(set.IconPixels, 24);
    EXPECT_EQ(IconEdge(set.IconList), 24);
    const TestIcon* icons[] = {&red, &green, &blue};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Each list image must equal the icon scaled by DrawIconEx over the same background. Since
        // the three icons differ, this checks the order as well as the content.
        EXPECT_EQ(ListImage(set.IconList, i, 24, 0x00FF00FF), IconImage(icons[i]->get(), 24, 0x00FF00FF));
    }
    // The set copied the icons; they are still the caller's.
    EXPECT_TRUE(IconAlive(red.get()));
}

// A size class with no entry leaves IconPixels at 0, but the list is still made, with a 32-pixel
// edge, and takes icons as usual.
TEST_F(ToolBtnWithSet, SizeOutsideTheTableGivesThirtyTwoPixels) {
    TZKBtnIconsManager other;
    other.Size = 7;
    TStrList list;
    list.Add("Icon", reinterpret_cast<intptr_t>(red.get()));
    other.LoadIcons(list);
    EXPECT_EQ(other.IconPixels, 0);
    EXPECT_EQ(IconEdge(other.IconList), 32);
    EXPECT_EQ(ImageList_GetImageCount(other.IconList), 1);
}

// A line without an icon takes up no index: the third icon ends at 1, not 2. After a gap, line
// numbers and image indexes no longer match, which matters to whoever picks an ImageIndex.
TEST_F(ToolBtnWithSet, MissingMiddleIconMovesTheThirdUp) {
    TZKBtnIconsManager other;
    other.Size = 1;
    other.LoadIcons(*NewStrListWithObjects(
        "Icon\r\nIcon\r\nIcon", {reinterpret_cast<intptr_t>(red.get()), 0,
                                 reinterpret_cast<intptr_t>(blue.get())}));
    ASSERT_EQ(ImageList_GetImageCount(other.IconList), 2);
    EXPECT_EQ(ListImage(other.IconList, 1, 24, 0x00FF00FF), IconImage(blue.get(), 24, 0x00FF00FF));
    // The reference is the address of the set's own field, not a copy of the handle, so the set
    // must outlive whoever keeps it.
    EXPECT_EQ(other.IconListRef(), &other.IconList);
}

// =====================================================================
// Handles and memory over many lives
// =====================================================================

// Wine gives a new handle the most recently freed slot of its table, else
// the next slot never used (the slot is in the handle's low word: GDI one
// per slot, USER two). A batch of new handles larger than the free slots so
// ends on fresh slots, and its highest slot less its size is the number of
// slots in use. Each count needs a larger batch than the last, which left
// that many free slots behind.
class SlotsInUse {
public:
    int Gdi() {
        return Count(gdiBatch_, 1, [] { return static_cast<HGDIOBJ>(CreateSolidBrush(0)); },
                     [](HGDIOBJ h) { DeleteObject(h); });
    }
    int User() {
        return Count(userBatch_, 2, [] { return CreateMenu(); }, [](HMENU h) { DestroyMenu(h); });
    }

private:
    template <class Make, class Free>
    static int Count(int& batch, int stride, Make make, Free free) {
        // The batch grows with every call, 1500 and then 3000, so counts are comparable only when
        // taken through the same object.
        batch += 1500;
        std::vector<decltype(make())> made;
        int top = 0;
        for (int i = 0; i < batch; ++i) {
            made.push_back(make());
            top = std::max(top, int(LOWORD(reinterpret_cast<uintptr_t>(made.back()))));
        }
        // Nothing is freed until the whole batch exists; otherwise new handles would reuse the
        // slots just given back and the highest slot would never rise.
        for (auto h : made) free(h);
        // With 200 slots in use and a batch of 1500, GDI handles end near slot 1700, and 1700 -
        // 1500 gives 200. USER handles advance by two, so there the highest is about 3400 and is
        // halved first.
        return top / stride - batch;
    }
    // One size per table, because each count fills only its own table with free slots.
    int gdiBatch_ = 0, userBatch_ = 0;
};

// The memory the process has committed, whether or not it is resident at the moment; WorkingSet
// below gives the resident part.
size_t PrivateBytes() {
    PROCESS_MEMORY_COUNTERS pmc{};
    pmc.cb = sizeof pmc;
    GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc);
    return pmc.PagefileUsage;
}

size_t WorkingSet() {
    PROCESS_MEMORY_COUNTERS pmc{};
    pmc.cb = sizeof pmc;
    GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc);
    return pmc.WorkingSetSize;
}

TEST_F(ToolBtnWithSet, ThousandLivesLeaveNoHandlesBehind) {
    TestIcon source(RGB(90, 0, 90), RGB(0, 90, 90));
    // One full life of a set and a button, touching each kind of resource: lists, icons, hint,
    // painting and focus. The set is declared first and the button is reset at the end, so the
    // button never holds a list that is already gone.
    auto life = [&](int i) {
        TZKBtnIconsManager lifeSet;
        lifeSet.Size = 1;
        lifeSet.LoadIcons(*NewStrListWithObjects(
            "Icon\r\nIcon\r\nIcon", {reinterpret_cast<intptr_t>(red.get()),
                                     reinterpret_cast<intptr_t>(green.get()),
                                     reinterpret_cast<intptr_t>(blue.get())}));
        auto b = Make([&](TZKToolBtn& e) {
            e.Color = 0xFFFFFF;
            e.Hint = "Test hint";
            e.CheckMode = 1;
            e.DropDown = 1;
            e.Caption = "No";
            e.CheckedCaption = "Yes";
            e.ImageIndex = 1;
            e.CheckedImageIndex = 0;
            // The element destroys the icon it is given, so each life needs a copy; the source
            // must last for all of them.
            e.Icon = CopyIcon(source.get());
            // Odd lives load the icon from a module instead, which leaves the given copy unused
            // and still to be freed. Both paths thus run equally often.
            if (i % 2) e.IconSource = "shell32.dll=143";
        });
        b->SetIconList(lifeSet.IconListRef());
        ClickBody(*b);
        b->Control->Focus();
        MemDc surface(135, 40, 0);
        b->Control->onErase(b->Control.get(), surface.dc());
        b->Control->onPaint(b->Control.get(), surface.dc());
        b.reset();
    };
    for (int i = 0; i < 30; ++i) life(i);  // caches and heaps settle
    Drain();

    int live[static_cast<int>(HandleKind::Count)];
    for (int k = 0; k < static_cast<int>(HandleKind::Count); ++k) live[k] = LiveHandles(HandleKind(k));
    SlotsInUse slots;
    // Taken after the settling lives, and before the memory figures, so that the memory used by
    // counting is already included in the baseline.
    const int gdi = slots.Gdi(), user = slots.User();
    const size_t priv = PrivateBytes(), ws = WorkingSet();

    const int kLives = 1000;
    for (int i = 0; i < kLives; ++i) life(i);
    Drain();

    for (int k = 0; k < static_cast<int>(HandleKind::Count); ++k)
        EXPECT_EQ(LiveHandles(HandleKind(k)), live[k]) << "kind " << k;
    // Memory is read before the second slot count, whose larger batch would add to it. The values
    // are signed because usage may also shrink.
    const long growPriv = long(PrivateBytes()) - long(priv), growWs = long(WorkingSet()) - long(ws);
    const int gdiAfter = slots.Gdi(), userAfter = slots.User();
    // A leak of one handle per life would add 1000 slots, four times the limit of 250, while small
    // shifts in the tables still pass. The limits for memory work the same way: 1 MB over 1000
    // lives is about 1 KB for each.
    EXPECT_LT(gdiAfter - gdi, kLives / 4) << "GDI slots " << gdi << " -> " << gdiAfter;
    EXPECT_LT(userAfter - user, kLives / 4) << "USER slots " << user << " -> " << userAfter;
    EXPECT_LT(growPriv, 1L << 20) << growPriv;
    EXPECT_LT(growWs, 1L << 20) << growWs;
    std::printf("after %d lives: GDI slots %d -> %d, USER slots %d -> %d, private %+ld, working set %+ld\n",
                kLives, gdi, gdiAfter, user, userAfter, growPriv, growWs);
}

// ---- the window calls of one Init ----

// Each message a set-up sends is work, and under Wine each placement, style
// write or frame change is a round trip: these are the counts of a full
// featured button today, so that a step that starts doing things twice shows.
TEST_F(ToolBtn, InitSendsNoMoreWindowMessagesThanItDoesToday) {
    // Must exist before the button is made, or the messages sent during creation would be missed.
    // The windows are named only afterwards, when their handles are known.
    MessageCount count;
    auto b = Make([](TZKToolBtn& e) {
        e.Hint = "Test hint";
        e.CaptionLayout = 1;
        e.DropDown = 1;
        e.CheckMode = 1;
        e.CheckedCaption = "Yes";
        e.Color = 0xFFFFFF;
    });
    const HWND control = b->Control->Handle(), bar = b->ToolBar->Handle();
    std::printf("Init: control %d placements, %d messages; toolbar %d placements, %d messages\n",
                count.Of(control, WM_WINDOWPOSCHANGING), count.All(control),
                count.Of(bar, WM_WINDOWPOSCHANGING), count.All(bar));
    // Control: made at its place with its font and double buffering, its
    // height fitted, raised and shown in one placement.
    EXPECT_LE(count.Of(control, WM_WINDOWPOSCHANGING), 1);
    EXPECT_LE(count.Of(control, WM_STYLECHANGING), 1);
    EXPECT_LE(count.All(control), 16);
    // Toolbar: made with the button's font; its own style fix at creation and
    // its placement in Control.
    EXPECT_LE(count.Of(bar, WM_WINDOWPOSCHANGING), 6);
    EXPECT_LE(count.Of(bar, WM_STYLECHANGING), 3);
    EXPECT_LE(count.Of(bar, WM_SETFONT), 1);
    EXPECT_LE(count.All(bar), 52);
    // What the calls are for still holds.
    EXPECT_EQ(b->Control->Bounds().Width(), 135);
    EXPECT_EQ(b->Control->Height(), b->ToolBar->ItemRect(0).Height());
    EXPECT_EQ(b->ToolBar->Style(), 0x50000921u);
    EXPECT_EQ(b->ToolBar->ExStyle(), DWORD(WS_EX_NOPARENTNOTIFY));
    EXPECT_FALSE(b->Control->Style() & WS_BORDER);
    EXPECT_TRUE(b->Control->Visible());
}

}  // namespace

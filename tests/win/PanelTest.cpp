// The bevelled panel, the multi-element container and the child panel schema
// through real windows: the panel's pixels, its repaints and its click from
// real input; the container's building rules; the child schema as the bench
// builds it, and the order in which the whole bench is torn down.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "elements/zkMainForm.h"
#include "elements/zkMultiElement.h"
#include "elements/zkPanel.h"
#include "schemas/zkChildPanel_5CBD610.h"
#include "schemas/zkMainForm_5CA0380.h"
#include "tests/Xdotool.h"
#include "tests/win/Input.h"
#include "tests/win/Pixels.h"
#include "tests/win/SchemaLists.h"
#include "tests/win/Support.h"
#include "ui/Form.h"
#include "ui/Panel.h"
#include "ui/Splitter.h"

// ---- which objects are freed, in order ----
//
// Every element is a heap object the schemas free with delete: the freeing
// itself is the one place that sees all of them, windows or none.

namespace {
// Drives the panel, the container and the two schemas through live windows, then judges them by
// screen pixels, counted events and the order in which things die. The replaced global operator
// new and delete report to NoteFree and a few fixed tables; a test fills those tables, turns
// recording on just around a build or a teardown, and reads the results afterwards. The fixtures
// stack up: OnForm makes a form and a panel, ChildPanel adds a container on a hidden form, and
// WholeBench builds the full main schema. Elements have to be freed before the control they sit
// on, so the fixtures' TearDown methods follow that order.
struct Watched {
    const void* object;
    const char* name;
};
// A fixed array, because NoteFree runs inside operator delete: a growing container here would
// allocate and free from within the hooks themselves. The match is by exact address, so an entry
// has to hold the pointer that operator new returned for the object.
Watched g_watched[64];
// How many entries of g_watched are in use. Tests set it back to zero or refill the table from the
// start, so entries of an earlier test are not matched.
int g_watchedCount = 0;
// Names in the order of freeing. Only the pointers are copied from g_watched, so the strings they
// point at have to live until the test has read the list.
const char* g_freed[64];
int g_freedCount = 0;
bool g_recording = false;

// Splitter bars and the pane each resizes (its Prev(), fixed when the bar is
// made): a pane freed while its bar lives leaves the bar naming freed memory.
// Only addresses are compared; nothing freed is read.
struct WatchedBar {
    const void* bar;
    const void* prev;
    // Set once the bar's address is freed. From then on the entry is ignored, so neither its pane
    // going later nor an unrelated block reusing the bar's address is counted.
    bool gone;
};
WatchedBar g_bars[4];
int g_barCount = 0;
// Raised by NoteFree when a pane is freed while its bar is not yet marked gone. The order bar,
// then pane leaves it at 0; pane, then bar makes it 1.
int g_panesFreedUnderABar = 0;

// The blocks handed out while recording, in order: where each element was
// made among the others.
const void* g_allocated[1 << 16];
// Doubles as a clock: the index at which an address was stored tells when the block was made
// relative to the others. Once the table's 65536 entries are full, later blocks are dropped
// silently, so a test that relies on it has to check that the count stayed below the size.
int g_allocatedCount = 0;
bool g_recordingAllocations = false;

// Called by both forms of operator delete before the memory goes back to the heap, so the address
// cannot yet belong to a new block. The bar check runs whenever g_barCount is above zero, whether
// or not g_recording is set; the list of freed names needs g_recording.
void NoteFree(void* p) {
    if (!p) return;
    for (int i = 0; i < g_barCount; ++i) {
        if (g_bars[i].gone) continue;
        if (g_bars[i].bar == p) g_bars[i].gone = true;
        else if (g_bars[i].prev == p) ++g_panesFreedUnderABar;
    }
    if (!g_recording) return;
    // Each watched object is freed once: a later block at its address is
    // somebody else's.
    for (int i = 0; i < g_watchedCount; ++i)
        if (g_watched[i].object == p && g_freedCount < 64) {
            g_freed[g_freedCount++] = g_watched[i].name;
            // Clearing the entry makes it match at most once, which keeps the list of freed names
            // free of duplicates when the heap hands the same address out again.
            g_watched[i].object = nullptr;
        }
}
}  // namespace

// Replaces the allocator for the whole test program. A request for 0 bytes becomes 1, because
// malloc(0) may return null while operator new has to return a real address. When memory runs out
// the program aborts instead of throwing.
void* operator new(std::size_t n) {
    if (void* p = std::malloc(n ? n : 1)) {
        // The bound is tested before the store, so a full table stops recording but the allocation
        // itself still succeeds.
        if (g_recordingAllocations && g_allocatedCount < int(std::size(g_allocated)))
            g_allocated[g_allocatedCount++] = p;
        return p;
    }
    std::abort();
}
void operator delete(void* p) noexcept {
    NoteFree(p);
    std::free(p);
}
// The sized form does the same as the unsized one, so a free is noted whichever of the two a
// delete expression selects, and memory taken with malloc goes back through free in both cases.
void operator delete(void* p, std::size_t) noexcept {
    NoteFree(p);
    std::free(p);
}

namespace {

// ---- pixels ----

// An RGB value as colours are written here: red in the low byte.
uint32_t Rgb(COLORREF c) { return c & 0xFFFFFF; }

// What the screen shows of a window's client area now.
class Shot {
public:
    // The client rectangle starts at 0,0, so its right and bottom are the width and height. They
    // have to be read before MapWindowPoints turns the two corners into screen coordinates in
    // place.
    explicit Shot(HWND w) {
        RECT r;
        GetClientRect(w, &r);
        width = r.right;
        height = r.bottom;
        MapWindowPoints(w, nullptr, reinterpret_cast<POINT*>(&r), 2);
        // Swaps the red and blue bytes, so that a pixel read as 0x0000FF is stored as 0xFF0000 and
        // compares directly with COLORREF values. The last term relies on the top byte being zero.
        for (uint32_t p : ScreenRect(r)) pixels_.push_back(((p & 0xFF) << 16) | (p & 0xFF00) | (p >> 16));
    }
    // Pixels are stored row by row without a range check: an x equal to the width would read the
    // first pixel of the next row.
    uint32_t At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width + x]; }
    int width = 0, height = 0;

private:
    std::vector<uint32_t> pixels_;
};

// The mask clears the lowest bit of each byte before the shift, so that no bit slides into the
// neighbouring channel. 0x808080 becomes 0x404040.
uint32_t Dark(uint32_t c) { return ((c & 0xFEFEFE) >> 1); }
// Half the colour plus half of white. 0x808080 gives 0x404040 + 0x7F7F7F = 0xBFBFBF. A channel is
// at most 0x7F after halving, so the sum is at most 0xFE and does not carry into the next channel.
uint32_t Light(uint32_t c) { return ((c & 0xFEFEFE) >> 1) + 0x7F7F7F; }

// What the window's background erase leaves on a bitmap of another colour.
uint32_t ErasedColour(HWND w) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, 8, 8);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bmp);
    RECT r{0, 0, 8, 8};
    // The bitmap is first filled with green, so a window that erases nothing returns green instead
    // of whatever the bitmap happened to contain.
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    FillRect(dc, &r, green);
    DeleteObject(green);
    // The window paints into this memory DC because WM_ERASEBKGND carries the target DC in its
    // first parameter. What is on the screen plays no part in the result.
    SendMessageA(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    const uint32_t got = Rgb(GetPixel(dc, 1, 1));
    // The old bitmap goes back into the DC first, since GDI does not delete a bitmap that is still
    // selected.
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
    return got;
}

void Repaint(HWND w) {
    // RDW_UPDATENOW paints before the call returns, children included; the short pump afterwards
    // lets messages that the painting caused run before a caller reads the screen.
    RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpFor(50);
}

// ---- inputs that count what reaches them ----

struct Received {
    int count = 0;
    // Only the kind of the last value is kept; it stays 0xFF until the first call. A test that
    // cares about it should check the count as well.
    uint8_t kind = 0xFF;
    void Take(TData& v, uint16_t) {
        ++count;
        kind = v.kind;
    }
};

std::string Pos(POINT p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

POINT ScreenPoint(HWND w, int x, int y) {
    POINT p{x, y};
    ClientToScreen(w, &p);
    return p;
}

// Moves the pointer through the X server and waits until the window system has it.
bool MoveTo(POINT p) {
    // A move can be overtaken by an earlier one still on its way, so arrival is checked twice,
    // with a pause between. If the pointer has drifted off by the second check the move is sent
    // again, five times at most, after which the caller gets false.
    for (int attempt = 0; attempt < 5; ++attempt) {
        Xdotool("mousemove " + Pos(p));
        if (PumpUntil([&] { return CursorAt(p); }, 1000)) {
            PumpFor(30);  // late echoes of earlier moves
            if (CursorAt(p)) return true;
        }
    }
    return false;
}

// ---- a main form element to put things on ----

class OnForm : public ::testing::Test {
protected:
    // The form is shown and brought to the foreground before events are enabled and the queue is
    // pumped, so a test body starts with a form that is already on the screen.
    void SetUp() override {
        MakeForm();
        form->Control->SetVisible(true);
        SetForegroundWindow(form->Control->Handle());
        EnableEvents();
        PumpFor(50);
    }
    void TearDown() override {
        // The panel's control is a child of the form's control, so the panel goes first. The
        // shared state is reset only when no element is left that might use it.
        panel.reset();
        form.reset();
        ResetShare();
        Drain();
    }

    // The form element, 500 x 320 at (60, 60), built but not shown.
    void MakeForm() {
        // Kept apart from SetUp so that ChildPanel can have the same form without showing it. The
        // settings have to be in place before Init, which builds the control from them.
        ResetShare();
        form = std::make_unique<TZKMainForm>(nullptr);
        StandardSettings(*form);
        form->Left = 60;
        form->Top = 60;
        form->Width = 500;
        form->Height = 320;
        form->Init();
    }

    // The child panel's look, on the form at (20, 20), then whatever the case changes.
    TZKPanel& MakePanel(const std::function<void(TZKPanel&)>& set = nullptr) {
        // A second call builds the new panel and then frees the old one by the assignment, so a
        // reference returned by an earlier call is no longer valid. Loops over cases rely on this
        // to start each round with a fresh panel.
        panel = std::make_unique<TZKPanel>(form->GetControl());
        TZKPanel& p = *panel;
        StandardSettings(p);
        p.Left = 20;
        p.Top = 20;
        p.Width = 100;
        p.Height = 60;
        p.Color = 0x808080;
        p.FrameStyle = TPanel::fsNoFrame;
        p.BorderWidth = 1;
        p.BevelInner = bvRaised;
        p.BevelOuter = bvNone;
        p.BevelWidth = 1;
        // The case's changes come after the defaults, so they win, and before Init, so they take
        // part in building the control.
        if (set) set(p);
        p.Init();
        PumpFor(50);
        return p;
    }
    HWND PanelWnd() const { return panel->Control->Handle(); }

    // Declared ahead of form and panel because members are destroyed in reverse order; a panel
    // linked to these counters is gone before they are.
    Received clicks, downs;  // outlive the panel linked to them
    std::unique_ptr<TZKMainForm> form;
    std::unique_ptr<TZKPanel> panel;
};

// Looks of nested frames: F the panel's colour, L its light shade, D its dark
// one; each ring is its top-left colour, then its bottom-right colour.
struct LookCase {
    uint8_t outer, inner;
    int bevel, border;
    // Two letters and a space per ring, so ring i starts at character 3 * i. In "FF LD" the
    // outermost ring is flat and the second is light at the top and left, dark at the bottom and
    // right.
    const char* rings;
};

// Letters other than L and D give the face colour itself, which is how F works.
uint32_t Shade(char k, uint32_t face) { return k == 'L' ? Light(face) : k == 'D' ? Dark(face) : face; }

// The colour ring `ring` (0 outermost) should have at (x, y).
uint32_t RingPixel(const char* rings, int ring, int x, int y, int w, int h, uint32_t face) {
    const char topLeft = rings[ring * 3], bottomRight = rings[ring * 3 + 1];
    // The two corners where the colours meet belong to the bottom-right colour. For ring 1 of a
    // 100 x 60 panel the top edge is row 1 and its last column is 98: (97, 1) has the top-left
    // colour and (98, 1) the other. Likewise (1, 57) is still top-left and (1, 58) is not.
    const bool onTopLeft = (y == ring && x < w - 1 - ring) || (x == ring && y < h - 1 - ring);
    return Shade(onTopLeft ? topLeft : bottomRight, face);
}

void ExpectLook(const Shot& s, const char* rings, uint32_t face) {
    // Adding one makes up for the last ring having no space after it: "FF LD" gives (5 + 1) / 3 =
    // 2, "LD" gives 1, and the empty string gives 1 / 3 = 0, meaning background everywhere.
    const int n = static_cast<int>((std::strlen(rings) + 1) / 3);
    int wrong = 0;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            // The ring of a pixel is its distance to the nearest edge. At (3, 10) on 100 x 60 that
            // is min(3, 10, 96, 49) = 3, which lies inside a two-ring frame and has to be the face
            // colour.
            const int ring = std::min(std::min(x, y), std::min(s.width - 1 - x, s.height - 1 - y));
            const uint32_t want = ring < n ? RingPixel(rings, ring, x, y, s.width, s.height, face) : face;
            // The counter rises only on a mismatch, thanks to the short circuit. Every wrong pixel
            // is counted but just the first five are described, so a panel that is wrong all over
            // does not flood the report.
            if (s.At(x, y) != want && ++wrong <= 5)
                ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << s.At(x, y) << " not " << want;
        }
    EXPECT_EQ(wrong, 0);
}

TEST_F(OnForm, PanelPaintsItsBevelsAndBorderFromTheEdgeInwardsThenItsBackground) {
    // The ring strings follow from the numbers: outer bevel, then border, then inner bevel.
    // Lowered outside and raised inside at width 2 with a border of 1 makes 2 + 1 + 2 = 5 rings. A
    // bevel of bvNone adds no ring, whatever the bevel width.
    const LookCase cases[] = {
        {bvNone, bvRaised, 1, 1, "FF LD"},  // the child panel's: a raised frame inside one of its colour
        {bvLowered, bvRaised, 2, 1, "DL DL FF LD LD"},
        {bvRaised, bvNone, 1, 0, "LD"},
        {bvNone, bvLowered, 1, 2, "FF FF DL"},
        {bvNone, bvNone, 1, 0, ""},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.rings);
        MakePanel([&](TZKPanel& p) {
            p.BevelOuter = c.outer;
            p.BevelInner = c.inner;
            p.BevelWidth = c.bevel;
            p.BorderWidth = c.border;
        });
        Repaint(PanelWnd());
        ExpectLook(Shot(PanelWnd()), c.rings, 0x808080);
    }
}

TEST_F(OnForm, PanelShadesFollowASystemColour) {
    MakePanel([](TZKPanel& p) { p.Color = clBtnFace; });
    Repaint(PanelWnd());
    // clBtnFace stands for a system colour, so the expected shades are computed from the RGB value
    // it resolves to; halving the constant itself would give a meaningless colour.
    ExpectLook(Shot(PanelWnd()), "FF LD", Rgb(GetSysColor(COLOR_BTNFACE)));
}

TEST_F(OnForm, PanelKeepsItsElementsSpacingAndChildrenAlignedToTheTopCoverTheFrames) {
    // Made alone, the panel keeps its bevels and border clear of aligned children.
    TPanel::CreateArgs args;
    args.bevelOuter = bvRaised;
    args.bevelInner = bvLowered;
    args.bevelWidth = 2;
    args.borderWidth = 3;
    args.bounds = {0, 0, 50, 50};
    {
        TPanel bare(form->GetControl(), args);
        // Two bevels of width 2 and a border of 3: 2 + 2 + 3 = 7.
        EXPECT_EQ(bare.spacing, 7);
        EXPECT_FALSE(bare.Visible()) << "built hidden";
    }
    TZKPanel& p = MakePanel([](TZKPanel& e) { e.Spacing = 0; });
    EXPECT_EQ(p.Control->spacing, 0) << "the element's Spacing replaces it";
    TControl::CreateArgs child;
    child.bounds = {10, 10, 30, 30};
    // A local control on the panel: it is destroyed when the test body ends, before TearDown frees
    // its parent.
    TControl top(p.GetControl(), child);
    top.SetColor(0x00FF00);
    top.SetAlign(alTop);
    // Aligned to the top, the child keeps its height of 30 - 10 = 20 and takes the panel's full
    // width of 100 from the corner. With the spacing at 0 it covers both frame rings there.
    EXPECT_EQ(top.Bounds(), (TRect{0, 0, 100, 20}));
    Repaint(PanelWnd());
    const Shot s(PanelWnd());
    EXPECT_EQ(s.At(0, 0), 0x00FF00u);
    EXPECT_EQ(s.At(1, 1), 0x00FF00u);
    EXPECT_EQ(s.At(99, 19), 0x00FF00u);
    // Column 1 lies on the second ring, whose left side is light, and row 30 is beyond the child's
    // 20 rows.
    EXPECT_EQ(s.At(1, 30), Light(0x808080)) << "below the child the frames show";
}

TEST_F(OnForm, PanelRepaintsWhollyWhenResizedOrEnabled) {
    struct Case {
        const char* what;
        std::function<void(TZKPanel&)> change;
    } cases[] = {
        {"grown", [](TZKPanel& p) { p.Control->SetSize(130, 80); }},
        {"shrunk", [](TZKPanel& p) { p.Control->SetSize(70, 40); }},
        {"disabled", [](TZKPanel& p) { p.Control->SetEnabled(false); }},
        {"enabled again", [](TZKPanel& p) {
             // The panel is disabled and given time to repaint before it is scribbled over.
             // Otherwise the repaint for disabling could clear the red, and the case would pass
             // without enabling having repainted anything.
             p.Control->SetEnabled(false);
             PumpFor(30);
             Scribble(p.Control->Handle(), RGB(255, 0, 0));
             p.Control->SetEnabled(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TZKPanel& p = MakePanel();
        Repaint(PanelWnd());
        // Red is painted straight onto the window after its last repaint. The test does not ask
        // for another one, so red left anywhere shows that the change repainted only part of the
        // panel, or nothing.
        Scribble(PanelWnd(), RGB(255, 0, 0));
        c.change(p);
        PumpFor(80);
        ExpectLook(Shot(PanelWnd()), "FF LD", 0x808080);
    }
}

TEST_F(OnForm, PanelCaptionDrawnByItsAlignmentAndNoneWhenEmpty) {
    struct Case {
        const char* caption;
        uint8_t alignment;
        int third;  // where the text lies: 0 left, 1 middle, 2 right; -1 nowhere
    } cases[] = {
        {"", TPanel::taLeft, -1},
        {"", TPanel::taCentre, -1},
        {"Caption", TPanel::taLeft, 0},
        {"Caption", TPanel::taCentre, 1},
        {"Caption", TPanel::taRight, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.caption + "\" " + std::to_string(c.alignment));
        MakePanel([&](TZKPanel& p) {
            p.Width = 240;
            p.Caption = c.caption;
            p.Alignment = c.alignment;
        });
        EXPECT_EQ(panel->Control->Text(), c.caption);
        Repaint(PanelWnd());
        const Shot s(PanelWnd());
        int ink = 0, minX = s.width, maxX = -1, minY = s.height, maxY = -1;
        // The two outermost pixels on each side are the frame, one ring of border and one of
        // bevel, and would otherwise count as ink.
        for (int y = 2; y < s.height - 2; ++y)
            for (int x = 2; x < s.width - 2; ++x)
                if (s.At(x, y) != 0x808080) {
                    ++ink;
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                }
        if (c.third < 0) {
            EXPECT_EQ(ink, 0) << "no text, no background of one";
            continue;
        }
        ASSERT_GT(ink, 20);
        // The panel is 240 wide, so dividing by 80 gives the third a column is in: 0 to 79 is 0,
        // 80 to 159 is 1, the rest 2. The first and the last inked column have to be in the same
        // third, so the text may not spill over into the next one.
        EXPECT_EQ(minX / 80, c.third) << minX;
        EXPECT_EQ(maxX / 80, c.third) << maxX;
        // Centred vertically, on a single line.
        EXPECT_LT(std::abs((minY + maxY) / 2 - s.height / 2), 4) << minY << ".." << maxY;
    }
}

TEST_F(OnForm, PanelCaptionChangesRepaintIt) {
    MakePanel();
    Repaint(PanelWnd());
    // No repaint is requested after the change, so ink can appear only if setting the text
    // invalidates the panel by itself.
    panel->Control->SetText("Later");
    PumpFor(80);
    const Shot s(PanelWnd());
    int ink = 0;
    for (int y = 2; y < s.height - 2; ++y)
        for (int x = 2; x < s.width - 2; ++x) ink += s.At(x, y) != 0x808080;
    EXPECT_GT(ink, 20);
}

TEST_F(OnForm, PanelClickFromRealInputFiresOnClickWithAnEmptyValue) {
    TZKPanel& p = MakePanel();
    BindPoint<&Received::Take>(0, p.onClick, &clicks);
    BindPoint<&Received::Take>(0, p.onMouseDown, &downs);
    Repaint(form->Control->Handle());

    // Pressed on it, released off it: no click.
    ASSERT_TRUE(MoveTo(ScreenPoint(PanelWnd(), 50, 30)));
    ASSERT_TRUE(Xdotool("mousedown 1"));
    // Waits for the press to arrive before the pointer moves on. Without this the move might be
    // handled first and the press would not start on the panel.
    ASSERT_TRUE(PumpUntil([&] { return downs.count == 1; }));
    // The panel is 100 wide, so x = 200 is off it but still over the 500 wide form.
    ASSERT_TRUE(MoveTo(ScreenPoint(PanelWnd(), 200, 30)));
    ASSERT_TRUE(Xdotool("mouseup 1"));
    PumpFor(150);
    EXPECT_EQ(clicks.count, 0);
    EXPECT_EQ(GetCapture(), nullptr) << "the release ends the press";

    // Pressed and released on it: one click, of an empty value.
    ASSERT_TRUE(MoveTo(ScreenPoint(PanelWnd(), 40, 25)));
    Sleep(GetDoubleClickTime() + 50);  // two presses in a row would be a double click
    ASSERT_TRUE(Xdotool("click 1"));
    ASSERT_TRUE(PumpUntil([&] { return clicks.count == 1; }));
    // The wait above ends at the first click; pumping a little longer gives a duplicate the chance
    // to arrive before the count is checked for exactly one.
    PumpFor(100);
    EXPECT_EQ(clicks.count, 1);
    EXPECT_EQ(clicks.kind, dtEmpty);
    EXPECT_EQ(downs.count, 2);
}

// A read method that allows a fixed change of size, whatever was asked.
struct SizeFilter {
    // The change in size that Read grants, not the resulting size. With 10 allowed, a panel of
    // height 60 asked to become 200 ends at 60 + 10 = 70, and one of width 100 asked to become 300
    // ends at 110.
    int32_t allowed = 0;
    int asked = 0;
    void Read(TData& v, uint16_t) {
        ++asked;
        SetInt(v, allowed);
    }
};

// The panel's own message handling repaints on two messages; every message
// still reaches what the base does with it.
TEST_F(OnForm, PanelPassesEveryMessageOnToTheBase) {
    struct Case {
        const char* what;
        // Each case is three steps: link ties an input or event of the panel to a counter, act
        // provokes the message, check reads the result. They are separate so that the loop can
        // drain the queue between act and check.
        std::function<void(TZKPanel&, SizeFilter&, Received&)> link;
        std::function<void(TZKPanel&)> act;
        std::function<void(TZKPanel&, const SizeFilter&, const Received&)> check;
    } cases[] = {
        {"a linked HeightFilter",
         [](TZKPanel& p, SizeFilter& f, Received&) { BindPoint<&SizeFilter::Read>(0, p.HeightFilter, &f); },
         [](TZKPanel& p) { p.Control->SetSize(100, 200); },
         [](TZKPanel& p, const SizeFilter& f, const Received&) {
             EXPECT_GE(f.asked, 1);
             EXPECT_EQ(p.Control->Height(), 70);
             EXPECT_EQ(p.Control->Width(), 100);
         }},
        {"a linked WidthFilter",
         [](TZKPanel& p, SizeFilter& f, Received&) { BindPoint<&SizeFilter::Read>(0, p.WidthFilter, &f); },
         [](TZKPanel& p) { p.Control->SetSize(300, 60); },
         [](TZKPanel& p, const SizeFilter& f, const Received&) {
             EXPECT_GE(f.asked, 1);
             EXPECT_EQ(p.Control->Width(), 110);
         }},
        {"onMove",
         [](TZKPanel& p, SizeFilter&, Received& r) { BindPoint<&Received::Take>(0, p.onMove, &r); },
         [](TZKPanel& p) { p.Control->SetBounds(40, 50, 100, 60); },
         [](TZKPanel&, const SizeFilter&, const Received& r) { EXPECT_GE(r.count, 1); }},
        {"onSetFocus",
         [](TZKPanel& p, SizeFilter&, Received& r) { BindPoint<&Received::Take>(0, p.onSetFocus, &r); },
         [](TZKPanel& p) { SetFocus(p.Control->Handle()); },
         [](TZKPanel& p, const SizeFilter&, const Received& r) {
             EXPECT_EQ(GetFocus(), p.Control->Handle());
             EXPECT_EQ(r.count, 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, so counts do not carry over. Both live in the loop body, hence
        // the explicit panel.reset() at its end, while they still exist.
        SizeFilter filter;
        filter.allowed = 10;
        Received got;
        TZKPanel& p = MakePanel();
        c.link(p, filter, got);
        c.act(p);
        Drain();
        c.check(p, filter, got);
        panel.reset();  // before what is linked to it
    }
}

TEST_F(OnForm, PanelFrameStyleOneGivesTheThinBorderAndTheSunkenEdgeWhateverCtl3D) {
    // Each frame style is paired with the same two Ctl3D values, and the expected result changes
    // with the frame style alone.
    struct Case {
        uint8_t frameStyle, ctl3D;
        bool framed;
    } cases[] = {
        {TPanel::fsSingleFrame, TZKWin::ctl3DAsCreated, true},
        {TPanel::fsSingleFrame, TZKWin::ctl3DFlat, true},  // the schemas' Ctl3D
        {TPanel::fsNoFrame, TZKWin::ctl3DFlat, false},
        {TPanel::fsNoFrame, TZKWin::ctl3DAsCreated, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "FrameStyle " << int(c.frameStyle) << ", Ctl3D " << int(c.ctl3D));
        MakePanel([&](TZKPanel& p) {
            p.FrameStyle = c.frameStyle;
            p.Ctl3D = c.ctl3D;
        });
        const LONG style = GetWindowLongA(PanelWnd(), GWL_STYLE), ex = GetWindowLongA(PanelWnd(), GWL_EXSTYLE);
        EXPECT_EQ((style & WS_BORDER) != 0, c.framed);
        EXPECT_EQ((ex & WS_EX_CLIENTEDGE) != 0, c.framed);
        // The platform's frame takes its room from the client area.
        const TRect client = panel->Control->ClientRect();
        EXPECT_EQ(client.Width() < 100, c.framed) << client.Width();
    }
}

TEST_F(OnForm, PanelRepaintedTwoHundredTimesKeepsItsGdiObjectCount) {
    MakePanel([](TZKPanel& p) {
        p.BevelOuter = bvRaised;
        p.BevelInner = bvLowered;
        p.BevelWidth = 2;
        p.BorderWidth = 2;
        p.Caption = "Caption";
        p.Alignment = TPanel::taCentre;
    });
    auto repaint = [&] {
        // Paints at once and without pumping messages, so each call of the lambda is one complete
        // repaint of the panel.
        RedrawWindow(PanelWnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    };
    // What the first paints make once (the font among them) is not a leak.
    for (int i = 0; i < 5; ++i) repaint();
    Drain();
    ASSERT_TRUE(panel->Control->Painted());
    // Counted only after the warm-up paints. An object left behind by each paint would then show
    // as a difference of 200, and even a single one fails the equality.
    const int before = GdiObjects();
    for (int i = 0; i < 200; ++i) repaint();
    Drain();
    EXPECT_EQ(GdiObjects(), before);
    // It did paint: the caption shows.
    const Shot s(PanelWnd());
    int ink = 0;
    for (int y = 5; y < s.height - 5; ++y)
        for (int x = 5; x < s.width - 5; ++x) ink += s.At(x, y) != 0x808080;
    EXPECT_GT(ink, 20);
}

// The bars beside an element go before its control: whatever reaches a bar
// while the element is torn down (a realign when the control hides, a drag
// under way, a message) finds the pane it resizes still there.
TEST_F(OnForm, ElementFreesItsSplitterBarsBeforeTheControlTheyResize) {
    struct Case {
        const char* what;
        // With both set there are two bars beside the element, and each of them is expected to
        // name the element's control as its pane.
        bool companion, gdip;  // which bars the element has
        bool windowGone;       // the platform destroyed the control's window first
        bool dragging;         // a press on the last bar, not released
    } cases[] = {
        {"companion splitter", true, false, false, false},
        {"companion splitter, window destroyed first", true, false, true, false},
        {"companion splitter, dragged", true, false, false, true},
        {"GDI+ splitter", false, true, false, false},
        {"GDI+ splitter, window destroyed first", false, true, true, false},
        {"GDI+ splitter, dragged", false, true, false, true},
        {"both", true, true, false, false},
        {"both, dragged", true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TZKPanel& p = MakePanel([&](TZKPanel& e) {
            // Aligned to the right, the panel has its bars on its left side, so dragging a bar to
            // the left widens it.
            e.Align = alRight;
            if (c.companion) {
                e.SplitterMaker = StdSplitterMaker;
                e.SplitterSize = 4;
            }
            if (c.gdip) {
                e.GdipSplitter = 1;
                e.GdipSplitterSize = 7;
            }
        });
        std::vector<TSplitter*> bars;
        if (c.companion) bars.push_back(static_cast<TSplitter*>(p.Splitter.get()));
        // A missing GDI+ splitter is stored as null, so the assertion in the loop below reports it
        // instead of the case quietly running with fewer bars.
        if (c.gdip) bars.push_back(p.GdipSplitterObj ? p.GdipSplitterObj->SplitControl.get() : nullptr);
        std::vector<HWND> barWnds;
        g_barCount = 0;
        for (TSplitter* bar : bars) {
            ASSERT_NE(bar, nullptr);
            EXPECT_EQ(bar->Prev(), p.Control.get()) << "each bar resizes the element";
            barWnds.push_back(bar->Handle());
        }
        if (c.dragging) {
            const HWND w = barWnds.back();
            const TRect b = bars.back()->ClientRect();
            const int width = p.Control->Width();
            SendMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(b.Width() / 2, b.Height() / 2));
            // Five pixels to the left of where the press was, which makes the right-aligned panel
            // five wider. The button is not released, so the bar still holds the mouse capture
            // when the element is destroyed.
            SendMessageA(w, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(b.Width() / 2 - 5, b.Height() / 2));
            ASSERT_EQ(GetCapture(), w);
            EXPECT_EQ(p.Control->Width(), width + 5) << "the drag under way resizes the element";
        }
        if (c.windowGone) {
            // Destroys the window behind the element's back; the element notices and sets
            // ControlGone. Its control object still exists, so the order in which bars and control
            // are freed matters here too.
            DestroyWindow(PanelWnd());
            ASSERT_TRUE(p.ControlGone);
        }
        // The table is filled last, right before the teardown. While the element was being built
        // g_barCount was 0, so blocks freed then could not be mistaken for a bar or a pane.
        for (TSplitter* bar : bars) g_bars[g_barCount++] = {bar, bar->Prev(), false};
        g_panesFreedUnderABar = 0;
        panel.reset();
        for (int i = 0; i < g_barCount; ++i) EXPECT_TRUE(g_bars[i].gone) << "bar " << i << " goes with its element";
        // Turns the bar check off at once, since the addresses in the table may now be given to
        // other objects.
        g_barCount = 0;
        EXPECT_EQ(g_panesFreedUnderABar, 0) << "a pane went while its bar named it";
        for (HWND w : barWnds) EXPECT_FALSE(IsWindow(w));
        EXPECT_EQ(GetCapture(), nullptr);
        EXPECT_TRUE(form->GetControl()->Children().empty());
        PumpFor(30);
    }
}

// ---- the container ----

// A child schema that notes what happens to it; a start handler of its own
// stands for those its elements add.
struct FakeChild : TSchemaObject {
    // Static, because a factory is a plain function without state and the object is gone by the
    // time a test asks whether it was destroyed.
    static inline int made = 0, destroyed = 0, started = 0;
    static inline TZKMultiElement* gotContainer = nullptr;
    static inline TControl* gotParent = nullptr;
    static inline void* gotOwner = nullptr;
    // Starts as true so that false can only come from a constructor that saw Started false.
    static inline bool startedWhileBuilt = true;
    // A member by value, so it cannot be freed on its own. The container has to delete the schema
    // named in edit.Schema, and this goes with it.
    TZKEditMulti edit;

    FakeChild(TZKMultiElement* container, TControl* parent, void* owner) {
        ++made;
        startedWhileBuilt = Started;
        gotContainer = container;
        gotParent = parent;
        gotOwner = owner;
        edit.Container = container;
        edit.Schema = this;
        // Queued during construction. Whether it runs at once or waits depends on whether the
        // program had been started before the child was built, which the tests below tell apart
        // through the started counter.
        AddStartHandler(TStartHandler::Of<&FakeChild::Start>(this));
    }
    ~FakeChild() override { ++destroyed; }
    void Start() { ++started; }

    static TZKEditMulti* Factory(TZKMultiElement* c, TControl* parent, void* owner) {
        // Returns the address of a member of a new heap object. The caller gets no pointer to the
        // object itself; the link back is edit.Schema, through which the container destroys it.
        return &(new FakeChild(c, parent, owner))->edit;
    }
    static void Reset() {
        made = destroyed = started = 0;
        startedWhileBuilt = true;
    }
};

// Factories that do what a child schema should not, counting their calls.
struct OddFactory {
    static inline int calls = 0;
    // Builds nothing and says so.
    static TZKEditMulti* None(TZKMultiElement*, TControl*, void*) {
        ++calls;
        return nullptr;
    }
    // Asks the container for the child again while building it.
    static TZKEditMulti* Reentering(TZKMultiElement* c, TControl* parent, void* owner) {
        // Only the first call asks again. If the container did run the factory a second time, that
        // call would build a child normally and end, leaving calls at 2 for the test to find,
        // instead of recursing without end.
        if (++calls == 1) c->CreateChild();
        return FakeChild::Factory(c, parent, owner);
    }
    // Builds a fine child, counted.
    static TZKEditMulti* Plain(TZKMultiElement* c, TControl* parent, void* owner) {
        ++calls;
        return FakeChild::Factory(c, parent, owner);
    }
    // Hands back an object no schema owns.
    static inline TZKEditMulti* lastOrphan = nullptr;
    static TZKEditMulti* Orphan(TZKMultiElement* c, TControl*, void*) {
        ++calls;
        // Its Schema is left unset, so the container has to delete the edit multi itself.
        // lastOrphan only keeps the address for watching and owns nothing.
        lastOrphan = new TZKEditMulti;
        lastOrphan->Container = c;
        return lastOrphan;
    }
};

class Container : public ::testing::Test {
protected:
    void SetUp() override {
        ResetShare();
        FakeChild::Reset();
        TControl::CreateArgs a;
        // A popup style because the control has no parent window to be a child of.
        a.style = WS_POPUP;
        parent = std::make_unique<TControl>(nullptr, a);
    }
    void TearDown() override {
        // The container and the child it built refer to the parent control, so they go first.
        container.reset();
        parent.reset();
        ResetShare();
    }
    TZKMultiElement& Make(uint8_t mode) {
        // Replacing the container destroys the previous one together with its child, so counters
        // that were not reset in between include that child's destruction.
        container = std::make_unique<TZKMultiElement>(parent.get());
        container->CreateMode = mode;
        container->Init();
        // Has to be set before SetFactory: in mode cmAtFactory that call builds the child straight
        // away and passes the owner on to it.
        container->Owner = &owner;
        return *container;
    }

    // Only its address matters, as a recognisable owner pointer; the value is not read.
    int owner = 0;
    std::unique_ptr<TControl> parent;
    std::unique_ptr<TZKMultiElement> container;
};

TEST_F(Container, StartsEmptyWithItsParentControl) {
    TZKMultiElement c(parent.get());
    EXPECT_EQ(c.ParentControl, parent.get());
    EXPECT_EQ(c.Child, nullptr);
    EXPECT_EQ(c.Factory, nullptr);
    EXPECT_EQ(c.CreateMode, 0);
    EXPECT_EQ(c.Owner, nullptr);
    EXPECT_TRUE(c.EventPoints.empty());
    EXPECT_TRUE(c.DataPoints.empty());
}

TEST_F(Container, CreateModeZeroBuildsTheChildExactlyOnceWhenTheFactoryIsSet) {
    TZKMultiElement& c = Make(TZKMultiElement::cmAtFactory);
    c.SetFactory(FakeChild::Factory);
    EXPECT_EQ(FakeChild::made, 1);
    ASSERT_NE(c.Child, nullptr);
    EXPECT_EQ(c.Child->Container, &c);
    EXPECT_EQ(FakeChild::gotContainer, &c);
    EXPECT_EQ(FakeChild::gotParent, parent.get());
    EXPECT_EQ(FakeChild::gotOwner, &owner);
    TZKEditMulti* first = c.Child;
    // Both ways of asking are tried again, the direct request and setting the factory. Neither may
    // build a second child or replace the first.
    c.CreateChild();
    c.SetFactory(FakeChild::Factory);
    EXPECT_EQ(FakeChild::made, 1);
    EXPECT_EQ(c.Child, first);
}

TEST_F(Container, OtherCreateModesBuildNothingUntilAsked) {
    // 1, 2 and the largest value a byte holds stand for every mode other than 0: the factory is
    // stored, but the child is built only on CreateChild.
    for (uint8_t mode : {uint8_t(1), uint8_t(2), uint8_t(255)}) {
        SCOPED_TRACE(int(mode));
        FakeChild::Reset();
        TZKMultiElement& c = Make(mode);
        c.SetFactory(FakeChild::Factory);
        EXPECT_EQ(FakeChild::made, 0);
        EXPECT_EQ(c.Child, nullptr);
        EXPECT_EQ(c.Factory, &FakeChild::Factory);
        c.CreateChild();
        EXPECT_EQ(FakeChild::made, 1);
        EXPECT_NE(c.Child, nullptr);
    }
}

TEST_F(Container, BuiltAfterTheStartTheChildsStartHandlersRunAtOnce) {
    // Puts the program in the started state with no handler queued. A child built from here on
    // finds no later start to wait for, so its handlers have to run as part of building it.
    RunStartHandlers();
    ASSERT_TRUE(Started);
    Make(TZKMultiElement::cmAtFactory).SetFactory(FakeChild::Factory);
    EXPECT_FALSE(FakeChild::startedWhileBuilt) << "not started while the child is built";
    EXPECT_EQ(FakeChild::started, 1);
    EXPECT_TRUE(Started);
    // A second run would call the child's handler again if it were still queued, and the counter
    // would become 2.
    RunStartHandlers();
    EXPECT_EQ(FakeChild::started, 1) << "the list was emptied";
}

TEST_F(Container, BuiltBeforeTheStartTheChildsStartHandlersWaitForIt) {
    ASSERT_FALSE(Started);
    Make(TZKMultiElement::cmAtFactory).SetFactory(FakeChild::Factory);
    EXPECT_EQ(FakeChild::made, 1);
    EXPECT_EQ(FakeChild::started, 0);
    EXPECT_FALSE(Started);
    RunStartHandlers();
    EXPECT_EQ(FakeChild::started, 1);
    EXPECT_TRUE(Started);
}

TEST_F(Container, BuildsAtMostOneChildWhateverTheFactoryDoesAndStartedIsFalseOnlyMeanwhile) {
    struct Case {
        const char* what;
        TMultiFactory factory;
        // Counted separately from child, since the two can differ: the orphan case has a child but
        // no FakeChild, so 0 is paired with true.
        int made;  // FakeChild schemas built
        bool child;
    } cases[] = {
        {"a plain child", OddFactory::Plain, 1, true},
        {"none answered", OddFactory::None, 0, false},
        {"asked again while building", OddFactory::Reentering, 1, true},
        {"no schema", OddFactory::Orphan, 0, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        for (const bool startedBefore : {false, true}) {
            SCOPED_TRACE(startedBefore ? "after the start" : "before the start");
            ResetShare();
            if (startedBefore) RunStartHandlers();
            FakeChild::Reset();
            OddFactory::calls = 0;
            TZKMultiElement& c = Make(TZKMultiElement::cmAtFactory);
            c.SetFactory(k.factory);
            TZKEditMulti* first = c.Child;
            // Three more requests after the first. The factory may still have been called only
            // once, even where it answered null: the container goes by having asked, not by having
            // a child.
            c.CreateChild();
            c.SetFactory(k.factory);
            c.CreateChild();
            EXPECT_EQ(OddFactory::calls, 1);
            EXPECT_EQ(FakeChild::made, k.made);
            EXPECT_EQ(c.Child != nullptr, k.child);
            EXPECT_EQ(c.Child, first);
            if (k.made) {
                EXPECT_FALSE(FakeChild::startedWhileBuilt);
            }
            // Started is lowered while the child is built and then put back, rather than set to
            // true, so a build before the start leaves it false.
            EXPECT_EQ(Started, startedBefore) << "as it was, once the child is built";
            container.reset();
            EXPECT_EQ(FakeChild::destroyed, k.made);
        }
    }
}

TEST_F(Container, OwnsAChildThatNoSchemaOwns) {
    TZKMultiElement& c = Make(TZKMultiElement::cmAtFactory);
    c.SetFactory(OddFactory::Orphan);
    ASSERT_NE(c.Child, nullptr);
    ASSERT_EQ(c.Child->Schema, nullptr);
    g_watched[0] = {OddFactory::lastOrphan, "orphan"};
    g_watchedCount = 1;
    g_freedCount = 0;
    // Recording covers just the destruction of the container. The orphan has to be freed within it
    // exactly once.
    g_recording = true;
    container.reset();
    g_recording = false;
    g_watchedCount = 0;
    ASSERT_EQ(g_freedCount, 1) << "freed with the container";
    EXPECT_STREQ(g_freed[0], "orphan");
}

TEST_F(Container, DestroyedItDestroysItsChildSchemaAndNothingElseWhenThereIsNone) {
    // Taken before the container exists, so equality afterwards shows that a container without a
    // child leaves no window behind and takes none of the others with it.
    const int windows = LiveHandles(HandleKind::Window);
    Make(TZKMultiElement::cmOnRequest).SetFactory(FakeChild::Factory);
    container.reset();
    EXPECT_EQ(FakeChild::destroyed, 0);
    EXPECT_EQ(FakeChild::made, 0);
    EXPECT_TRUE(IsWindow(parent->Handle()));
    EXPECT_EQ(LiveHandles(HandleKind::Window), windows);

    Make(TZKMultiElement::cmAtFactory).SetFactory(FakeChild::Factory);
    container.reset();
    EXPECT_EQ(FakeChild::destroyed, 1);
    EXPECT_TRUE(IsWindow(parent->Handle()));
}

// ---- the child panel schema ----

// The windows whose destruction starts, in order.
std::vector<HWND>* g_destroyed = nullptr;

// A CBT hook is told of a destruction before it happens, while the handle is still valid. It
// passes the next hook's answer on, because a nonzero result would stop the window from being
// destroyed. With g_destroyed null it records nothing.
LRESULT CALLBACK NoteDestroyed(int code, WPARAM wp, LPARAM lp) {
    if (code == HCBT_DESTROYWND && g_destroyed) g_destroyed->push_back(reinterpret_cast<HWND>(wp));
    return CallNextHookEx(nullptr, code, wp, lp);
}

class ChildPanel : public OnForm {
protected:
    void SetUp() override { MakeForm(); }  // hidden, as the bench builds it
    void TearDown() override {
        // The child panel's controls sit on the form, so the container that owns them goes before
        // the base fixture frees the form.
        container.reset();
        OnForm::TearDown();
    }
    TClassChildPanel_5CBD610& Build() {
        container = std::make_unique<TZKMultiElement>(form->GetControl());
        // CreateMode is left at 0, so SetFactory builds the child on the spot, and the owner has
        // to be in place by then.
        container->Owner = &owner;
        container->SetFactory(ChildPanel_5CBD610Factory);
        // The cast holds because the factory given above builds exactly this schema type.
        return *static_cast<TClassChildPanel_5CBD610*>(container->Child->Schema);
    }
    void Show() {
        form->Control->SetVisible(true);
        SetForegroundWindow(form->Control->Handle());
        PumpFor(80);
    }

    int owner = 0;
    std::unique_ptr<TZKMultiElement> container;
};

TEST_F(ChildPanel, FactoryBuildsThePanelAndItsTwoButtonsAndHandsBackTheEditMulti) {
    TClassChildPanel_5CBD610& c = Build();
    EXPECT_EQ(c.Inner, c.EditMulti.get());
    EXPECT_EQ(container->Child, c.EditMulti.get());
    EXPECT_EQ(c.EditMulti->Schema, &c);
    EXPECT_EQ(c.EditMulti->Container, container.get());
    EXPECT_TRUE(c.EditMulti->EventPoints.empty());
    EXPECT_TRUE(c.EditMulti->DataPoints.empty());
    EXPECT_EQ(c.Owner, &owner);
    EXPECT_EQ(c.MainElement, c.Panel.get());
    EXPECT_TRUE(form->FormControl()->keyNavigation);

    TZKPanel& p = *c.Panel;
    EXPECT_EQ(p.Control->Parent(), form->GetControl());
    EXPECT_EQ(p.Control->align, alRight);
    EXPECT_EQ(p.Control->spacing, 0);
    EXPECT_EQ(p.Control->Text(), "");
    EXPECT_EQ(p.PanelControl()->Look().bevelInner, bvRaised);
    EXPECT_EQ(p.PanelControl()->Look().bevelOuter, bvNone);
    EXPECT_EQ(p.PanelControl()->Look().borderWidth, 1);
    // Masking with both bits and comparing with one checks two things at once: the tab stop is
    // there and the border is not.
    EXPECT_EQ(p.Control->Style() & (WS_BORDER | WS_TABSTOP), DWORD(WS_TABSTOP));
    EXPECT_EQ(p.Control->ExStyle() & WS_EX_CLIENTEDGE, 0u);
    ASSERT_NE(p.Splitter, nullptr);
    EXPECT_EQ(p.Splitter->Color(), 0x808080u);
    EXPECT_EQ(p.Splitter->Width(), 4);

    struct Row {
        TZKToolBtn* b;
        const char* caption;
        const char* source;
    } rows[] = {{c.ToolBtn1.get(), "File setings", "shell32.dll=69"},
                {c.ToolBtn2.get(), "Screen clear", "shell32.dll=141"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.caption);
        EXPECT_EQ(r.b->Control->Parent(), p.GetControl());
        EXPECT_EQ(r.b->Caption, r.caption);
        EXPECT_EQ(r.b->IconSource, r.source);
        EXPECT_EQ(r.b->Control->align, alTop);
        EXPECT_FALSE(r.b->Control->TabStop());
        EXPECT_EQ(r.b->Splitter, nullptr);
        EXPECT_EQ(r.b->CheckMode, 0);
        EXPECT_EQ(r.b->IconSize, 32);
    }
}

TEST_F(ChildPanel, MakesNoLinks) {
    using C = TClassChildPanel_5CBD610;
    C& c = Build();
    TNamedPoints points;
    for (const TSchemaElement<C>& e : C::Elements())
        EXPECT_TRUE(ElementPoints(e, c, points))
            << e.name << ": the points of class " << e.className << " are not known to the tests";
    // Guards against a list that came back short, for which the loop below would pass without
    // looking at much. The panel and the two buttons each contribute at least the points common to
    // window elements.
    EXPECT_GE(points.size(), 3 * WinPoints(*c.Panel).size());
    for (auto& [name, point] : points) EXPECT_FALSE(point->IsLinked()) << name;
}

TEST_F(ChildPanel, TakesTheRightEdgeAtFullHeightWhateverItsLeftWithItsSplitterBeside) {
    TClassChildPanel_5CBD610& c = Build();
    Show();
    const TRect client = form->Control->ClientRect();
    ASSERT_LT(client.right, 702) << "a form narrower than the panel's Left";
    const TRect panelAt = c.Panel->Control->Bounds(), splitAt = c.Panel->Splitter->Bounds();
    // The right edge wins over the panel's Left of 702. With a client area 490 wide, the panel
    // would run from 364 to 490 and its 4 pixel splitter from 360 to 364.
    EXPECT_EQ(panelAt, (TRect{client.right - 126, 0, client.right, client.bottom}));
    EXPECT_EQ(splitAt, (TRect{client.right - 130, 0, client.right - 126, client.bottom}));
    EXPECT_TRUE(c.Panel->Control->Showing());
    EXPECT_TRUE(c.Panel->Splitter->Showing());

    // Stacked at the top, across the panel.
    const TRect one = c.ToolBtn1->Control->Bounds(), two = c.ToolBtn2->Control->Bounds();
    EXPECT_EQ(one.top, 0);
    EXPECT_EQ(two.top, one.bottom);
    for (const TRect& r : {one, two}) {
        EXPECT_EQ(r.left, 0);
        EXPECT_EQ(r.right, 126);
    }

    // Its frames show below the buttons.
    Repaint(form->Control->Handle());
    const Shot s(c.Panel->Control->Handle());
    const uint32_t face = Rgb(GetSysColor(COLOR_BTNFACE));
    // The outer ring is the border in the panel's own colour; the raised bevel is the second ring,
    // read at column 1, at the last column but one and at the last row but one. Twenty rows above
    // the bottom lies below the stacked buttons.
    EXPECT_EQ(s.At(0, s.height - 1), face);
    EXPECT_EQ(s.At(1, s.height - 20), Light(face));
    EXPECT_EQ(s.At(s.width - 2, s.height - 20), Dark(face));
    EXPECT_EQ(s.At(s.width / 2, s.height - 2), Dark(face));
    // The splitter shows its own colour inside a one-line raised frame.
    EXPECT_EQ(ErasedColour(c.Panel->Splitter->Handle()), 0x808080u);
    Repaint(c.Panel->Splitter->Handle());
    const Shot bar(c.Panel->Splitter->Handle());
    ASSERT_EQ(bar.width, 4);
    const int mid = bar.height / 2;
    EXPECT_EQ(bar.At(0, mid), Rgb(GetSysColor(COLOR_BTNHIGHLIGHT)));
    EXPECT_EQ(bar.At(1, mid), 0x808080u);
    EXPECT_EQ(bar.At(2, mid), 0x808080u);
    EXPECT_EQ(bar.At(3, mid), Rgb(GetSysColor(COLOR_BTNSHADOW)));
}

// What the two buttons show, read back from their windows and the screen.
TEST_F(ChildPanel, ButtonsAreWhiteWithTheCaptionBesideTheImageOnATransparentBarWithoutADropDownPart) {
    TClassChildPanel_5CBD610& c = Build();
    MouseTo({1000, 740});  // no hot button
    Show();
    for (TZKToolBtn* b : {c.ToolBtn1.get(), c.ToolBtn2.get()}) {
        SCOPED_TRACE(b->Caption);
        const HWND bar = b->ToolBar->Handle();
        // Clears a hot item the bar may still hold, so that its highlight does not change the
        // pixels read later.
        SendMessageA(bar, TB_SETHOTITEM, WPARAM(-1), 0);
        // Caption beside the image: a list bar.
        EXPECT_TRUE(GetWindowLongA(bar, GWL_STYLE) & TBSTYLE_LIST);
        // The bar lets the button's own painting through.
        EXPECT_TRUE(b->ToolBar->transparent);
        EXPECT_TRUE(b->Control->ExStyle() & WS_EX_COMPOSITED);
        // One plain button, no drop-down part.
        ASSERT_EQ(SendMessageA(bar, TB_BUTTONCOUNT, 0, 0), 1);
        TBBUTTON tb{};
        ASSERT_TRUE(SendMessageA(bar, TB_GETBUTTON, 0, reinterpret_cast<LPARAM>(&tb)));
        EXPECT_EQ(tb.fsStyle & (BTNS_DROPDOWN | BTNS_WHOLEDROPDOWN | BTNS_CHECK), 0);
        EXPECT_EQ(b->ToolBar->ButtonText(0), b->Caption);
        const TRect item = b->ToolBar->ItemRect(0);
        EXPECT_GT(item.Width(), item.Height()) << "the caption beside the image, not below it";
    }
    Repaint(form->Control->Handle());
    for (TZKToolBtn* b : {c.ToolBtn1.get(), c.ToolBtn2.get()}) {
        SCOPED_TRACE(b->Caption);
        // The button paints itself: a grey frame around white, where neither
        // image nor text lie. (On the button face the platform's own button
        // shows, which under Wine's theme is whitish inside a lighter frame.)
        const Shot s(b->Control->Handle());
        ASSERT_GT(s.width, 10);
        ASSERT_GT(s.height, 10);
        for (int ring = 0; ring < 3; ++ring) {
            // The outermost ring is the grey frame and the next two are white. Each ring is walked
            // along its two rows and then its two columns, so corners are checked twice, which
            // does no harm to an expected count of zero.
            const uint32_t want = ring == 0 ? 0x808080 : 0xFFFFFF;
            int wrong = 0;
            for (int x = ring; x < s.width - ring; ++x)
                for (int y : {ring, s.height - 1 - ring}) wrong += s.At(x, y) != want;
            for (int y = ring; y < s.height - ring; ++y)
                for (int x : {ring, s.width - 1 - ring}) wrong += s.At(x, y) != want;
            EXPECT_EQ(wrong, 0) << "ring " << ring << ": " << std::hex << s.At(ring, s.height / 2)
                                << " not " << want;
        }
        // The image is drawn on white too.
        EXPECT_EQ(ImageList_GetBkColor(b->Images), RGB(255, 255, 255));
    }
}

TEST_F(ChildPanel, BuiltBeforeTheStartShowsNothingUntilTheFormDoes) {
    TClassChildPanel_5CBD610& c = Build();
    EXPECT_FALSE(Started);
    EXPECT_FALSE(c.Panel->Control->Showing());
    // Visible is the control's own setting, while Showing also depends on what it sits on. On a
    // hidden form the first is true and the second false.
    EXPECT_TRUE(c.Panel->Control->Visible());
    EXPECT_TRUE(c.ToolBtn1->Control->Visible());
}

// The window elements of a schema, named, in the order of its list.
using TNamedWindows = std::vector<std::pair<TZKWin*, std::string>>;
template <class Schema>
void AddWindowElements(Schema& s, const std::string& prefix, TNamedWindows& to) {
    // Elements without a window give null and are left out, so the result can be shorter than the
    // schema's list but keeps its order.
    for (const TSchemaElement<Schema>& e : Schema::Elements())
        if (TZKWin* w = e.Window(s)) to.push_back({w, prefix + e.name});
}

// Their windows by name, and the order in which a teardown in the exact
// reverse of the list destroys them: each element's splitter goes before
// the control it resizes.
std::vector<std::string> ReverseWindows(const TNamedWindows& made, std::map<HWND, std::string>& names) {
    // Reads handles from live controls, so it has to be called before the teardown. A list of a
    // panel with a splitter followed by a plain button gives the button, then Panel.Splitter, then
    // Panel; names is filled along the way to translate handles back.
    std::vector<std::string> order;
    for (auto e = made.rbegin(); e != made.rend(); ++e) {
        if (e->first->Splitter) {
            names[e->first->Splitter->Handle()] = e->second + ".Splitter";
            order.push_back(e->second + ".Splitter");
        }
        names[e->first->Control->Handle()] = e->second;
        order.push_back(e->second);
    }
    return order;
}

TEST_F(ChildPanel, IsDestroyedButtonsFirstThenThePanelWithItsSplitter) {
    TClassChildPanel_5CBD610& c = Build();
    Show();
    TNamedWindows made;
    AddWindowElements(c, "", made);
    std::map<HWND, std::string> names;
    const std::vector<std::string> reverse = ReverseWindows(made, names);
    const int windows = LiveHandles(HandleKind::Window);
    std::vector<std::string> order;
    std::vector<HWND> destroyed;
    g_destroyed = &destroyed;
    // Hooks this thread only, and just for the teardown, so windows destroyed while building are
    // not in the list.
    HHOOK hook = SetWindowsHookExA(WH_CBT, NoteDestroyed, nullptr, GetCurrentThreadId());
    container.reset();
    UnhookWindowsHookEx(hook);
    g_destroyed = nullptr;
    // Inner windows, such as the bar inside a tool button, are destroyed as well but have no entry
    // in names. Only the windows of elements and splitters are compared.
    for (HWND h : destroyed)
        if (names.count(h)) order.push_back(names.at(h));
    EXPECT_EQ(order, reverse);
    EXPECT_EQ(order.back(), "Panel");
    EXPECT_LT(LiveHandles(HandleKind::Window), windows);
    EXPECT_TRUE(IsWindow(form->Control->Handle()));
    EXPECT_TRUE(form->GetControl()->Children().empty());
}

// ---- the whole bench ----

class WholeBench : public ::testing::Test {
protected:
    void SetUp() override {
        ResetShare();
        MouseTo({2, 2});
    }
    void TearDown() override {
        g_recording = false;
        schema.reset();
        ResetShare();
        Drain();
    }
    TClassChildPanel_5CBD610& Child() {
        // Valid only once the schema is built and its container has a child; neither pointer is
        // checked here.
        return *static_cast<TClassChildPanel_5CBD610*>(schema->MultiElement->Child->Schema);
    }
    std::unique_ptr<TClassMainForm_5CA0380> schema;
};

TEST_F(WholeBench, BuildsItsChildPanelWhileBeingBuiltAndKeepsItsStartHandlersForTheStart) {
    schema = std::make_unique<TClassMainForm_5CA0380>();
    TClassMainForm_5CA0380& s = *schema;
    ASSERT_NE(s.MultiElement, nullptr);
    EXPECT_EQ(s.MultiElement->CreateMode, 0);
    EXPECT_EQ(s.MultiElement->Owner, &s);
    EXPECT_EQ(s.MultiElement->ParentControl, s.MainForm->GetControl());
    EXPECT_EQ(s.MultiElement->Factory, &ChildPanel_5CBD610Factory);
    EXPECT_TRUE(s.MultiElement->EventPoints.empty());
    EXPECT_TRUE(s.MultiElement->DataPoints.empty());
    ASSERT_NE(s.MultiElement->Child, nullptr);
    EXPECT_EQ(Child().Owner, &s);
    EXPECT_EQ(Child().Panel->Control->Parent(), s.MainForm->GetControl());
    EXPECT_FALSE(Started) << "built before the start";
    EXPECT_FALSE(IsWindowVisible(s.MainForm->Control->Handle()));

    s.MainForm->Run();
    // Waits for the window to be seen as visible rather than trusting that Run has shown it by the
    // time it returns.
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(s.MainForm->Control->Handle()) != FALSE; }));
    EXPECT_TRUE(Started);
    EXPECT_TRUE(Child().Panel->Control->Showing());
}

TEST_F(WholeBench, TheChildsScreenClearIsNotTheOneGetCheckedReads) {
    schema = std::make_unique<TClassMainForm_5CA0380>();
    TClassMainForm_5CA0380& s = *schema;
    s.MainForm->Run();
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(s.MainForm->Control->Handle()) != FALSE; }));
    TZKToolBtn& childClear = *Child().ToolBtn2;
    ASSERT_EQ(childClear.Caption, "Screen clear");
    const TRect r = childClear.ToolBar->ItemRect(0);
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    // Press and release go to the middle of the bar's only item as sent messages, so they are
    // handled before the next line and need no pointer.
    SendMessageA(childClear.ToolBar->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(childClear.ToolBar->Handle(), WM_LBUTTONUP, 0, at);
    Drain();
    SendMessageA(s.Button->Control->Handle(), BM_CLICK, 0, 0);
    Drain();
    // The child's button has the same caption as one on the main form. Pressing it must not change
    // what the main form's button reports.
    EXPECT_EQ(s.Label->Control->Text(), "0");
}

TEST_F(WholeBench, IsTornDownInTheExactReverseOfItsBuildingTheChildSchemaFirst) {
    g_allocatedCount = 0;
    g_recordingAllocations = true;
    schema = std::make_unique<TClassMainForm_5CA0380>();
    g_recordingAllocations = false;
    // Reaching the size would mean that some blocks may not have been stored, and an element
    // missing from the table could not be placed in time.
    ASSERT_LT(g_allocatedCount, int(std::size(g_allocated))) << "every block made while building";
    TClassMainForm_5CA0380& s = *schema;
    s.MainForm->Run();
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(s.MainForm->Control->Handle()) != FALSE; }));
    TClassChildPanel_5CBD610& c = Child();

    // Every element, in the order of the lists: the child schema, which the
    // container builds, with its elements after the container.
    using M = TClassMainForm_5CA0380;
    using C = TClassChildPanel_5CBD610;
    // A deque, because adding at its end does not move the strings already there, and made keeps
    // pointers to their characters. In a vector a growth would move short strings, whose text
    // lives inside the object, and leave those pointers dangling.
    std::deque<std::string> names;  // what made's names point at
    std::vector<Watched> made;
    TNamedWindows windowElements;
    auto add = [&](const void* object, const std::string& name) {
        names.push_back(name);
        made.push_back({object, names.back().c_str()});
    };
    for (const TSchemaElement<M>& e : M::Elements()) {
        add(e.Object(s), e.name);
        if (TZKWin* w = e.Window(s)) windowElements.push_back({w, e.name});
        // The child schema is entered right after its container, followed by its own elements,
        // since setting the factory builds it before the main schema goes on to its next element.
        if (e.As<TZKMultiElement>(s)) {
            add(&c, "ChildPanel");
            for (const TSchemaElement<C>& k : C::Elements()) add(k.Object(c), std::string("ChildPanel.") + k.name);
            AddWindowElements(c, "ChildPanel.", windowElements);
        }
    }
    // Checked before the copy into g_watched, which has no bound of its own.
    ASSERT_LE(made.size(), std::size(g_watched));
    std::vector<std::string> listed;
    for (const Watched& w : made) listed.push_back(w.name);

    // Built in that order: the last block handed out at each element's
    // address while building is the element's own.
    std::vector<std::pair<int, std::string>> at;
    for (const Watched& w : made) {
        int last = -1;
        // The search runs to the end and keeps the last match, because an address can be handed
        // out several times during the build. If it appears at 120 for a temporary and at 900 for
        // the element, 900 is the one that counts. An address not found leaves -1.
        for (int i = 0; i < g_allocatedCount; ++i)
            if (g_allocated[i] == w.object) last = i;
        EXPECT_GE(last, 0) << w.name << " was not made while the schema was built";
        at.push_back({last, w.name});
    }
    // Pairs sort by their first part, the allocation index, so the names come out in the order the
    // objects were made.
    std::sort(at.begin(), at.end());
    std::vector<std::string> built;
    for (auto& [i, name] : at) built.push_back(name);
    EXPECT_EQ(built, listed) << "built in the order of the lists";

    g_watchedCount = 0;
    for (const Watched& w : made) g_watched[g_watchedCount++] = w;

    // The windows too, whose destruction starts before their element is freed.
    std::vector<HWND> destroyed;
    g_destroyed = &destroyed;
    std::map<HWND, std::string> windows;
    const std::vector<std::string> wantWindows = ReverseWindows(windowElements, windows);
    HHOOK hook = SetWindowsHookExA(WH_CBT, NoteDestroyed, nullptr, GetCurrentThreadId());
    g_freedCount = 0;
    g_recording = true;
    // Both records run during this one call: the hook notes windows as their destruction starts,
    // and NoteFree notes the element objects as their memory is released.
    schema.reset();
    g_recording = false;
    UnhookWindowsHookEx(hook);
    g_destroyed = nullptr;

    const std::vector<std::string> freed(g_freed, g_freed + g_freedCount);
    // Reversed, the child's elements come first, then the child schema, then the container. That
    // fits how delete works: an object's destructor, which frees what it owns, finishes before the
    // object's own memory is released.
    const std::vector<std::string> wantFreed(listed.rbegin(), listed.rend());
    EXPECT_EQ(freed, wantFreed);
    std::vector<std::string> windowOrder;
    for (HWND h : destroyed)
        if (windows.count(h)) windowOrder.push_back(windows[h]);
    EXPECT_EQ(windowOrder, wantWindows);
    EXPECT_EQ(windowOrder.back(), "MainForm");

    // Kept in the test report, and told on the error stream.
    auto join = [](const std::vector<std::string>& v) {
        std::string line;
        // The separator goes in front of each name except the first, so an empty list gives an
        // empty line.
        for (const std::string& n : v) line += (line.empty() ? "" : ", ") + n;
        return line;
    };
    RecordProperty("freed", join(freed));
    RecordProperty("windows_destroyed", join(windowOrder));
    std::fprintf(stderr, "elements freed, in order: %s\nelement windows destroyed, in order: %s\n",
                 join(freed).c_str(), join(windowOrder).c_str());
}

}  // namespace

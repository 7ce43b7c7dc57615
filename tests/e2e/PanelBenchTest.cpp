// The child panel on the running bench, seen from outside and driven with
// real input: where it lies, its splitter, a drag of that splitter, its two
// buttons and their shell icons, Tab, and clicks that change nothing else.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/Launch.h"
#include "tests/e2e/Probe.h"
#include "tests/win/Pixels.h"

namespace {

// FindForm compares window titles with this exactly, so a change to the form's caption makes SetUp
// poll for its whole 20 seconds and fail.
const wchar_t kCaption[] = L"ToolBtn v1.0 test";

// The probe writes handles as bare hex digits, hence base 16 here and not ProbeLine::Int, which
// would take digits without 0x for decimal or octal. An absent field gives a null handle. Windows
// handles carry 32 significant bits, so unsigned long is wide enough.
HWND HandleOf(const ProbeLine& l) {
    return reinterpret_cast<HWND>(std::strtoul(l.Get("hwnd").c_str(), nullptr, 16));
}

// A line without a rect field gives 0,0,0,0, because ProbeLine::Rect clears its outputs before it
// parses.
RECT RectOf(const ProbeLine& l) {
    RECT r;
    int a, b, c, d;
    l.Rect(a, b, c, d);
    r = {a, b, c, d};
    return r;
}

int Width(const RECT& r) { return r.right - r.left; }

std::string Pos(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }

// The child panel's windows as the probe lists them (screen rectangles).
struct SeenPanel {
    // Both stay 0,0,0,0 until SeePanel finds the windows. A panel without a matching splitter
    // therefore shows as a splitter of width 0.
    RECT panel{}, splitter{};
    HWND panelWnd = nullptr;
    struct Button {
        HWND control = nullptr, bar = nullptr;
        RECT window{}, item{};  // the item in toolbar client coordinates
        std::string text;
        int state = 0;
    };
    std::vector<Button> buttons;  // in the probe's order
    // Tells only that the panel itself was listed; buttons may still be empty then, which is why
    // SetUp waits for two of them.
    bool found = false;
};

// Works from a single listing, so all its rectangles belong to one look at the program. Callers
// ask again after every change, as a SeenPanel is a copy that does not follow the windows.
SeenPanel SeePanel() {
    SeenPanel s;
    const std::vector<ProbeLine> lines = ProbeHere();
    // lines.size() stands for "not found". The loop does not stop at a match, so the last ZKPanel
    // listed is the one used.
    size_t at = lines.size();
    for (size_t i = 0; i < lines.size(); ++i)
        if (!lines[i].button && lines[i].Get("class") == "ZKPanel") at = i;
    if (at == lines.size()) return s;
    s.found = true;
    s.panel = RectOf(lines[at]);
    s.panelWnd = HandleOf(lines[at]);
    // Position tells the splitter from other ZKControl windows directly under the form: its right
    // edge must touch the panel's left edge. With the panel starting at x 374, only a control
    // ending at 374 counts.
    for (const ProbeLine& l : lines) {
        const RECT r = RectOf(l);
        if (!l.button && l.depth == 1 && l.Get("class") == "ZKControl" && r.right == s.panel.left)
            s.splitter = r;
    }
    // Its children: a push-button window, its toolbar and the toolbar's button.
    for (size_t i = at + 1; i + 2 < lines.size() && lines[i].depth > lines[at].depth; ++i) {
        // The loop's bound i + 2 keeps the two reads ahead inside the list, and its depth test
        // ends the walk at the first line that is no longer below the panel. The toolbar and its
        // item are taken by position, as the two lines right after the push button, so another
        // window listed between them would shift both.
        if (lines[i].button || lines[i].Get("class") != "Button") continue;
        SeenPanel::Button b;
        b.control = HandleOf(lines[i]);
        b.window = RectOf(lines[i]);
        b.bar = HandleOf(lines[i + 1]);
        b.item = RectOf(lines[i + 2]);
        b.text = lines[i + 2].Get("text");
        b.state = lines[i + 2].Int("state");
        s.buttons.push_back(b);
    }
    // After this, buttons[0] is the upper one, whatever order the listing had; the icon test
    // relies on it.
    std::sort(s.buttons.begin(), s.buttons.end(),
              [](const SeenPanel::Button& a, const SeenPanel::Button& b) { return a.window.top < b.window.top; });
    return s;
}

// The screen's pixels in a rectangle, red in the low byte.
std::vector<uint32_t> Grab(const RECT& r) {
    // Swaps the first and third bytes, 0x00112233 becoming 0x00332211, so that pixels compare
    // directly with GetSysColor and RGB values. The last shift is not masked, so the top byte has
    // to be zero on entry.
    std::vector<uint32_t> out = ScreenRect(r);
    for (uint32_t& p : out) p = ((p & 0xFF) << 16) | (p & 0xFF00) | (p >> 16);
    return out;
}

// A shell icon drawn 32 pixels square: its colours where it is opaque
// (the same on white and on black), and which pixels those are.
struct IconPicture {
    std::vector<uint32_t> colour;
    std::vector<bool> opaque;
};

// Draws the icon on white (k = 0) and on black (k = 1) and compares the two. An opaque red pixel
// reads 0x0000FF both times; a clear one reads 0xFFFFFF and then 0, and a half clear one differs
// too. If the icon cannot be loaded, no pixel counts as opaque and BestMatch gives 0.
IconPicture ShellIcon(int index) {
    IconPicture pic;
    HICON icon = ExtractIconA(GetModuleHandleA(nullptr), "shell32.dll", index);
    std::vector<uint32_t> on[2];
    for (int k = 0; k < 2; ++k) {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = 32;
        // A negative height makes the rows run from the top down, the order in which BestMatch
        // walks the icon.
        bi.bmiHeader.biHeight = -32;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        HDC mem = CreateCompatibleDC(nullptr);
        void* bits = nullptr;
        HBITMAP bmp = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = SelectObject(mem, bmp);
        RECT r{0, 0, 32, 32};
        HBRUSH b = CreateSolidBrush(k ? RGB(0, 0, 0) : RGB(255, 255, 255));
        FillRect(mem, &r, b);
        DeleteObject(b);
        if (icon) DrawIconEx(mem, 0, 0, icon, 32, 32, 0, nullptr, DI_NORMAL);
        // GDI may still hold drawing calls in a batch; they must be carried out before the
        // bitmap's memory is read directly.
        GdiFlush();
        const uint32_t* px = static_cast<const uint32_t*>(bits);
        for (int i = 0; i < 32 * 32; ++i)
            on[k].push_back(((px[i] & 0xFF) << 16) | (px[i] & 0xFF00) | ((px[i] >> 16) & 0xFF));
        // A bitmap cannot be deleted while it is selected into a device context, so the old one
        // goes back first.
        SelectObject(mem, old);
        DeleteObject(bmp);
        DeleteDC(mem);
    }
    if (icon) DestroyIcon(icon);
    for (int i = 0; i < 32 * 32; ++i) {
        pic.opaque.push_back(on[0][i] == on[1][i]);
        pic.colour.push_back(on[0][i]);
    }
    return pic;
}

// Each of the three colour bytes may differ by up to 8: 0x10 and 0x18 are near, 0x10 and 0x19 are
// not. The top byte is ignored.
bool Near(uint32_t a, uint32_t b) {
    for (int s = 0; s < 24; s += 8)
        if (std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)) > 8) return false;
    return true;
}

// The best share of the icon's opaque pixels found in place anywhere in the
// picture (w pixels wide).
double BestMatch(const std::vector<uint32_t>& shot, int w, int h, const IconPicture& icon) {
    // Tries every place where a 32 pixel square fits, so an area 60 wide gives 29 columns to try.
    // A picture narrower or lower than 32 gives 0. The shot must hold w * h pixels, row by row.
    double best = 0;
    for (int oy = 0; oy + 32 <= h; ++oy)
        for (int ox = 0; ox + 32 <= w; ++ox) {
            int opaque = 0, same = 0;
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x) {
                    const int i = y * 32 + x;
                    // Pixels the icon does not fully cover depend on what lies behind them, so
                    // they count neither for nor against a match.
                    if (!icon.opaque[i]) continue;
                    ++opaque;
                    same += Near(shot[(oy + y) * w + ox + x], icon.colour[i]);
                }
            // The test avoids a division by zero for an icon without opaque pixels. With 600
            // opaque pixels of which 588 agree, the share is 0.98.
            if (opaque) best = std::max(best, double(same) / opaque);
        }
    return best;
}

// Googletest builds a new fixture for each test, so each starts its own copy of the program and no
// drag or click carries over to the next. Input goes to the real pointer and keyboard, so these
// tests cannot share a desktop with other input.
class PanelBench : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(app_.Started());
        // FindForm answers null until the form is visible, so this asks again every 20 ms. The
        // unsigned tick difference stays right even if the counter wraps.
        for (DWORD start = GetTickCount(); !form_ && GetTickCount() - start < 20000; Sleep(20))
            form_ = FindForm();
        ASSERT_NE(form_, nullptr);
        // The form can be visible before its panel is filled, and the tests index both buttons.
        ASSERT_TRUE(Eventually([&] { return SeePanel().buttons.size() == 2; }));
        // Parks the pointer near the screen's corner, so that every test starts with it in the
        // same place.
        ASSERT_TRUE(Xdotool("mousemove 2 2"));
        Sleep(150);
    }

    HWND FindForm() {
        for (const TopWindow& w : app_.Windows()) {
            wchar_t cls[64] = {};
            GetClassNameW(w.hwnd, cls, 64);
            if (w.visible && w.title == kCaption && !lstrcmpW(cls, L"ZKForm")) return w.hwnd;
        }
        return nullptr;
    }
    // The probe gives screen rectangles, so the client area is moved to the same coordinates.
    // MapWindowPoints treats the RECT as two points, its top left and its bottom right.
    RECT Client() {
        RECT c;
        GetClientRect(form_, &c);
        MapWindowPoints(form_, nullptr, reinterpret_cast<POINT*>(&c), 2);
        return c;
    }
    // The probe's whole listing but the lines of one window and what it
    // holds, and hidden tooltip windows.
    std::vector<std::string> ListingWithout(HWND skip) {
        const std::string out = RunProbe("--exe ToolBtn.exe");
        std::vector<std::string> lines;
        size_t from = 0;
        // -1 while no window is being left out, otherwise the depth of the one that is.
        int skipDepth = -1;
        while (from < out.size()) {
            size_t to = out.find('\n', from);
            if (to == std::string::npos) to = out.size();
            const std::string line = out.substr(from, to - from);
            from = to + 1;
            const int depth = std::atoi(line.c_str());
            // Drops what lies below the skipped window. If that stands at depth 2, lines of depth
            // 3 and more go until one of depth 2 or less ends the skipping; that line is then
            // judged as usual.
            if (skipDepth >= 0 && depth > skipDepth) continue;
            skipDepth = -1;
            char key[32];
            // Must be written just as the probe writes handles, eight lower-case hex digits with
            // leading zeros. Otherwise nothing would be skipped and the clicked button's own
            // changes would fail the comparison.
            std::snprintf(key, sizeof key, "hwnd=%08lx", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(skip)));
            // A toolbar makes its hidden tooltip window the first time the
            // pointer rests on it: the toolbar's own, nothing the click did.
            if (line.find("class=\"tooltips_class32\"") != std::string::npos &&
                line.find("visible=0") != std::string::npos)
                continue;
            if (line.find(key) != std::string::npos) {
                skipDepth = depth;
                continue;
            }
            lines.push_back(line);
        }
        return lines;
    }

    // Starts the program when the fixture is built, before SetUp runs, and its destructor ends it
    // even when an assertion cut the test short.
    Launched app_{""};
    HWND form_ = nullptr;
};

TEST_F(PanelBench, PanelAndSplitterTakeTheRightHand130PixelsAtFullHeight) {
    const SeenPanel s = SeePanel();
    ASSERT_TRUE(s.found);
    const RECT c = Client();
    // 130 wide as the schema says, of which the splitter takes its 4.
    EXPECT_EQ(s.panel.right, c.right);
    EXPECT_EQ(s.panel.top, c.top);
    EXPECT_EQ(s.panel.bottom, c.bottom);
    // With the client area ending at x 500, the splitter runs from 370 to 374 and the panel from
    // 374 to 500, so the panel alone is 126 wide.
    EXPECT_EQ(s.splitter.left, c.right - 130);
    EXPECT_EQ(Width(s.splitter), 4);
    EXPECT_EQ(s.splitter.top, c.top);
    EXPECT_EQ(s.splitter.bottom, c.bottom);
    EXPECT_EQ(s.splitter.right, s.panel.left);
}

TEST_F(PanelBench, SplitterShowsItsColourInARaisedFrameAndThePanelItsFrames) {
    const SeenPanel s = SeePanel();
    ASSERT_TRUE(s.found);
    const int mid = (s.panel.top + s.panel.bottom) / 2 + 60;  // below the buttons
    // One row of pixels right across the splitter: frame, two pixels of its own colour, frame.
    const std::vector<uint32_t> split = Grab({s.splitter.left, mid, s.splitter.right, mid + 1});
    const uint32_t face = GetSysColor(COLOR_BTNFACE) & 0xFFFFFF;
    ASSERT_EQ(split.size(), 4u);
    EXPECT_EQ(split[0], GetSysColor(COLOR_BTNHIGHLIGHT) & 0xFFFFFF);
    EXPECT_EQ(split[1], 0x808080u);
    EXPECT_EQ(split[2], 0x808080u);
    EXPECT_EQ(split[3], GetSysColor(COLOR_BTNSHADOW) & 0xFFFFFF);
    const std::vector<uint32_t> row = Grab({s.panel.left, mid, s.panel.right, mid + 1});
    // Light is halfway from the face colour to white, dark is half the face colour. 0xFEFEFE
    // clears each byte's lowest bit so the shift cannot leak into the next byte. A face of
    // 0xC0C0C0 gives a dark of 0x606060 and a light of 0xDFDFDF.
    const uint32_t light = ((face & 0xFEFEFE) >> 1) + 0x7F7F7F, dark = (face & 0xFEFEFE) >> 1;
    // The outermost pixel on either side keeps the face colour; the light and dark lines lie one
    // pixel further in.
    EXPECT_EQ(row[0], face);
    EXPECT_EQ(row[1], light);
    EXPECT_EQ(row[row.size() - 2], dark);
    EXPECT_EQ(row[row.size() - 1], face);
}

TEST_F(PanelBench, DraggingTheSplitterResizesThePanelByTheDistanceDragged) {
    const SeenPanel before = SeePanel();
    ASSERT_TRUE(before.found);
    const int y = (before.splitter.top + before.splitter.bottom) / 2;
    // Grabs the splitter in the middle of its 4 pixels.
    int x = before.splitter.left + 2;
    int width = Width(before.panel);
    // The panel hangs on the right edge, so a drag to the left widens it. From 126 the widths go
    // to 166, 106 and back to 126, as the three distances add up to 0.
    for (int by : {-40, 60, -20}) {
        SCOPED_TRACE(by);
        ASSERT_TRUE(Xdotool("mousemove " + Pos(x, y)));
        Sleep(100);
        ASSERT_TRUE(Xdotool("mousedown 1"));
        Sleep(100);
        // In steps, as a hand moves.
        for (int step = 1; step <= 4; ++step) {
            // Multiplying before dividing makes the last step land exactly on the target: -40
            // gives -10, -20, -30 and -40.
            ASSERT_TRUE(Xdotool("mousemove " + Pos(x + by * step / 4, y)));
            Sleep(30);
        }
        ASSERT_TRUE(Xdotool("mouseup 1"));
        // The program handles the mouse input in its own time, so the width is polled for, not
        // read once.
        ASSERT_TRUE(Eventually([&] { return Width(SeePanel().panel) == width - by; }))
            << Width(SeePanel().panel) << " wide, " << width << " before";
        const SeenPanel now = SeePanel();
        EXPECT_EQ(now.panel.right, before.panel.right);
        EXPECT_EQ(now.splitter.right, now.panel.left);
        ASSERT_EQ(now.buttons.size(), 2u);
        for (const SeenPanel::Button& b : now.buttons) {
            EXPECT_EQ(b.window.left, now.panel.left) << b.text;
            EXPECT_EQ(b.window.right, now.panel.right) << b.text;
            EXPECT_EQ(Width(b.item), Width(now.panel)) << b.text;
        }
        // Follows the splitter to its new place, or the next round would press the button beside
        // it.
        x += by;
        width -= by;
    }
}

TEST_F(PanelBench, TwoButtonsStackedAtTheTopAcrossThePanelWithShellIcons69And141) {
    const SeenPanel s = SeePanel();
    ASSERT_EQ(s.buttons.size(), 2u);
    const SeenPanel::Button &first = s.buttons[0], &second = s.buttons[1];
    EXPECT_EQ(first.text, "File setings");
    EXPECT_EQ(second.text, "Screen clear");
    EXPECT_EQ(first.window.top, s.panel.top);
    EXPECT_EQ(second.window.top, first.window.bottom);
    for (const SeenPanel::Button& b : s.buttons) {
        EXPECT_EQ(b.window.left, s.panel.left) << b.text;
        EXPECT_EQ(b.window.right, s.panel.right) << b.text;
    }

    const IconPicture icon69 = ShellIcon(69), icon141 = ShellIcon(141);
    for (int i = 0; i < 2; ++i) {
        const SeenPanel::Button& b = s.buttons[i];
        SCOPED_TRACE(b.text);
        POINT o{0, 0};
        ClientToScreen(b.bar, &o);
        // The item is given in the toolbar's client coordinates, so the toolbar's screen origin is
        // added. Cutting the area at 60 pixels keeps the search to the left part of the button.
        const RECT area{o.x + b.item.left, o.y + b.item.top, o.x + std::min<LONG>(b.item.right, 60),
                        o.y + b.item.bottom};
        const std::vector<uint32_t> shot = Grab(area);
        const double m69 = BestMatch(shot, Width(area), area.bottom - area.top, icon69);
        const double m141 = BestMatch(shot, Width(area), area.bottom - area.top, icon141);
        const double own = i == 0 ? m69 : m141, other = i == 0 ? m141 : m69;
        // The right icon must be found almost whole and also beat the other one clearly; the
        // second check rejects an area that would match both pictures about equally.
        EXPECT_GT(own, 0.95) << m69 << " " << m141;
        EXPECT_GT(own, other + 0.1) << m69 << " " << m141;
    }
}

TEST_F(PanelBench, TabReachesNeitherButton) {
    const SeenPanel s = SeePanel();
    ASSERT_EQ(s.buttons.size(), 2u);
    RECT r;
    GetWindowRect(form_, &r);
    // Clicks near the form's top edge to make it the active window, as the Tab keys go to
    // whichever window has the focus.
    ASSERT_TRUE(Xdotool("mousemove " + Pos(r.left + 300, r.top + 8) + " click 1"));
    for (int i = 0; i < 16; ++i) {
        ASSERT_TRUE(Xdotool("key Tab"));
        Sleep(60);
        GUITHREADINFO gi{};
        gi.cbSize = sizeof gi;
        // GetFocus would only tell of this thread's own windows, so the form's thread is asked
        // instead. The call fails unless cbSize is set first.
        ASSERT_TRUE(GetGUIThreadInfo(GetWindowThreadProcessId(form_, nullptr), &gi));
        // The focus could sit on the push-button window or on the toolbar inside it, so both are
        // ruled out.
        for (const SeenPanel::Button& b : s.buttons) {
            EXPECT_NE(gi.hwndFocus, b.control) << b.text;
            EXPECT_NE(gi.hwndFocus, b.bar) << b.text;
        }
    }
}

TEST_F(PanelBench, ClickingEitherButtonChangesNothingElse) {
    const SeenPanel s = SeePanel();
    ASSERT_EQ(s.buttons.size(), 2u);
    for (const SeenPanel::Button& b : s.buttons) {
        SCOPED_TRACE(b.text);
        // The clicked button's own lines are left out, since only changes elsewhere count as a
        // failure.
        const std::vector<std::string> before = ListingWithout(b.control);
        POINT o{0, 0};
        ClientToScreen(b.bar, &o);
        ASSERT_TRUE(Xdotool("mousemove " + Pos(o.x + (b.item.left + b.item.right) / 2,
                                                 o.y + (b.item.top + b.item.bottom) / 2) +
                            " click 1"));
        Sleep(200);
        // Moves the pointer off the button and waits again, so the second listing is taken with it
        // parked as at the start.
        ASSERT_TRUE(Xdotool("mousemove 2 2"));
        Sleep(200);
        EXPECT_EQ(ListingWithout(b.control), before);
        const SeenPanel after = SeePanel();
        for (const SeenPanel::Button& a : after.buttons)
            EXPECT_FALSE(a.state & TBSTATE_CHECKED) << a.text << ": a plain button";
    }

    // "Get checked" still reads the form's "Screen clear", which nobody pressed.
    HWND label = nullptr, getChecked = nullptr;
    for (const ProbeLine& l : ProbeHere()) {
        if (l.Get("class") == "Static") label = HandleOf(l);
        if (l.Get("class") == "Button" && l.Get("text") == "Get checked") getChecked = HandleOf(l);
    }
    ASSERT_NE(label, nullptr);
    ASSERT_NE(getChecked, nullptr);
    // The label may read "0" already, and then the last check would pass without the click having
    // done anything.
    SetWindowTextA(label, "?");  // blanked, so that the answer shows as a change
    char blank[16] = {};
    GetWindowTextA(label, blank, sizeof blank);
    // Confirms that the blanking took effect before the click relies on it.
    ASSERT_STREQ(blank, "?");
    RECT g;
    GetWindowRect(getChecked, &g);
    ASSERT_TRUE(Xdotool("mousemove " + Pos((g.left + g.right) / 2, (g.top + g.bottom) / 2) + " click 1"));
    EXPECT_TRUE(Eventually([&] {
        char text[16] = {};
        GetWindowTextA(label, text, sizeof text);
        return std::string(text) == "0";
    }));
}

}  // namespace

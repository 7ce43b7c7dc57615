// The real ToolBtn.exe at the DPI of the prefix it runs in (LogPixels): every
// window at its 96-DPI place and size scaled, every caption uncut and grown
// with the DPI, every image at its scaled size, the drop-down menus at their
// buttons and the splitter's drag.
// One start of the program serves the whole suite; the tests that move
// things run last and put them back.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/Launch.h"
#include "tests/e2e/Probe.h"
#include "tests/win/Pixels.h"

namespace {

int SystemDpiNow() {
    using Fn = UINT(WINAPI*)();
    if (auto f = reinterpret_cast<Fn>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "GetDpiForSystem"))))
        return static_cast<int>(f());
    HDC dc = GetDC(nullptr);
    const int d = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    return d;
}

const int kDpi = SystemDpiNow();

// 96-DPI pixels at the DPI we run at.
int S(int v) { return MulDiv(v, kDpi, 96); }

HWND HandleOf(const ProbeLine& l) {
    return reinterpret_cast<HWND>(std::strtoul(l.Get("hwnd").c_str(), nullptr, 16));
}

RECT RectOf(const ProbeLine& l) {
    int a, b, c, d;
    l.Rect(a, b, c, d);
    return RECT{a, b, c, d};
}

int W(const RECT& r) { return r.right - r.left; }
int H(const RECT& r) { return r.bottom - r.top; }

std::string Str(const RECT& r) {
    char s[64];
    std::snprintf(s, sizeof s, "(%ld,%ld %ldx%ld)", r.left, r.top, r.right - r.left, r.bottom - r.top);
    return s;
}

std::string Pos(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }

// The tool buttons as the main schema's tables set them, in 96-DPI pixels.
// Several captions repeat: a row is told apart by its caption, its layout
// and whether it is a check button, which the toolbar shows.
struct ToolRow {
    int left, top, width;
    int height;  // at 96 DPI, the toolbar's for its content (the table's never survives)
    const char* caption;
    bool below;     // caption below the image
    bool check;     // a check button
    bool dropDown;
    bool bold;
    int iconSize;
    const char* icon;  // a resource of ToolBtn.exe, or "shell32.dll=N"
};

// The heights are the bench's at 96 DPI under Wine (tools/probe, and the run
// of this suite at 96 DPI): Wine's toolbar puts 7 pixels around an image and
// a caption 13 high one above the other, 6 around them side by side.
const ToolRow kFormButtons[] = {
    {25, 35, 105, 68, "Print image", true, false, true, false, 48, "shell32.dll=143"},
    {320, 125, 55, 44, "Push", true, true, false, false, 24, "ICON9"},  // image 1 of the icon set
    {160, 25, 135, 38, "Screen clear", false, true, false, false, 32, "shell32.dll=141"},
    {30, 155, 125, 30, "Setings folder", false, true, true, false, 24, "ICON3"},
    {330, 25, 145, 54, "Seting", false, false, true, false, 48, "ICON4"},
    {30, 195, 125, 30, "All setings", false, false, false, false, 24, "ICON8"},  // image 0 of the set
    {515, 120, 90, 54, "Push", false, false, false, true, 48, "ICON5"},
    {375, 125, 50, 44, "No", true, true, false, false, 24, "ICON6"},
    {515, 40, 50, 44, "Push", true, false, false, false, 24, "ICON7"},
};

// The child panel's two buttons, stacked at its top.
const ToolRow kPanelButtons[] = {
    {0, 0, 0, 38, "File setings", false, false, false, false, 32, "shell32.dll=69"},
    {0, 0, 0, 38, "Screen clear", false, false, false, false, 32, "shell32.dll=141"},
};

struct PlainRow {
    int left, top, width, height;
};
const PlainRow kGetChecked{165, 110, 105, 20};
const PlainRow kCheckBox{515, 185, 110, 20};
const PlainRow kLabel{250, 160, 9, 16};  // sized to its text "0" at 96 DPI, as the bench shows it
const int kFormWidth = 838, kFormHeight = 273;
const int kPanelWidth = 130, kSplitterSize = 4;  // the splitter's share lies inside the width

// A tool button as the probe sees it.
struct SeenTool {
    HWND control = nullptr, bar = nullptr;
    RECT window{};  // screen
    RECT item{};    // the toolbar button, toolbar client coordinates
    std::string text;
    bool below = false, check = false;
    int state = 0;
    DWORD padding = 0;  // the toolbar's, as TB_GETPADDING answers
    RECT ItemOnScreen() const {
        POINT o{0, 0};
        ClientToScreen(bar, &o);
        return {o.x + item.left, o.y + item.top, o.x + item.right, o.y + item.bottom};
    }
};

struct Seen {
    HWND form = nullptr;
    std::vector<SeenTool> formTools, panelTools;  // panel's sorted top down
    HWND getChecked = nullptr, checkBox = nullptr, label = nullptr, panel = nullptr, splitter = nullptr;
};

Seen Look() {
    Seen s;
    const std::vector<ProbeLine> lines = ProbeHere();
    int panelDepth = -1;
    for (size_t i = 0; i < lines.size(); ++i) {
        const ProbeLine& l = lines[i];
        if (l.button) continue;
        const std::string cls = l.Get("class");
        if (panelDepth >= 0 && l.depth <= panelDepth) panelDepth = -1;
        if (l.depth == 0 && cls == "ZKForm") s.form = HandleOf(l);
        if (l.depth == 1 && cls == "ZKPanel") {
            s.panel = HandleOf(l);
            panelDepth = l.depth;
        }
        if (l.depth == 1 && cls == "Static") s.label = HandleOf(l);
        if (l.depth == 1 && cls == "Button" && l.Get("text") == "Get checked") s.getChecked = HandleOf(l);
        if (l.depth == 1 && cls == "Button" && l.Get("text") == "Enabled/Disabled") s.checkBox = HandleOf(l);
        if (cls == "Button" && i + 2 < lines.size() && lines[i + 1].Get("class") == "ToolbarWindow32" &&
            lines[i + 2].button) {
            SeenTool t;
            t.control = HandleOf(l);
            t.window = RectOf(l);
            t.bar = HandleOf(lines[i + 1]);
            t.below = !(static_cast<unsigned>(lines[i + 1].Int("style")) & TBSTYLE_LIST);
            t.item = RectOf(lines[i + 2]);
            t.text = lines[i + 2].Get("text");
            t.check = lines[i + 2].Int("style") & BTNS_CHECK;
            t.state = lines[i + 2].Int("state");
            t.padding = static_cast<DWORD>(SendMessageA(t.bar, TB_GETPADDING, 0, 0));
            (panelDepth >= 0 ? s.panelTools : s.formTools).push_back(t);
        }
    }
    // The splitter: the form's other child that touches the panel's left edge.
    RECT p{};
    if (s.panel) GetWindowRect(s.panel, &p);
    for (const ProbeLine& l : lines)
        if (!l.button && l.depth == 1 && l.Get("class") == "ZKControl" && RectOf(l).right == p.left)
            s.splitter = HandleOf(l);
    std::sort(s.panelTools.begin(), s.panelTools.end(),
              [](const SeenTool& a, const SeenTool& b) { return a.window.top < b.window.top; });
    return s;
}

const SeenTool* Find(const std::vector<SeenTool>& tools, const ToolRow& row) {
    for (const SeenTool& t : tools)
        if (t.text == row.caption && t.below == row.below && t.check == row.check) return &t;
    return nullptr;
}

RECT WindowRect(HWND h) {
    RECT r{};
    GetWindowRect(h, &r);
    return r;
}

RECT ClientOnScreen(HWND h) {
    RECT c{};
    GetClientRect(h, &c);
    MapWindowPoints(h, nullptr, reinterpret_cast<POINT*>(&c), 2);
    return c;
}

// The table's font, 8-point "MS Sans Serif", made here at our DPI in a face.
struct Font {
    Font(bool bold, const char* face)
        : h(CreateFontA(-MulDiv(8, kDpi, 72), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0,
                        ANTIALIASED_QUALITY, 0, face)) {}
    ~Font() { DeleteObject(h); }
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    HFONT h;
};

int CellHeight(const char* face) {
    Font f(false, face);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, f.h);
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return tm.tmHeight;
}

// 8-point "MS Sans Serif" at 96 DPI is 13 pixels high (Wine's sserife.fon,
// which a prefix of another DPI does not offer).
const int kCaption96 = 13;

// The face the program draws its captions in: the table's, unless its
// bitmap sizes stop more than a tenth short of the 96-DPI height scaled
// (above 144 DPI: its largest is 20 high), then "MS Shell Dlg 2", which scales.
const char* ProgramFace() {
    static const char* face = CellHeight("MS Sans Serif") * 10 < S(kCaption96) * 9 ? "MS Shell Dlg 2" : "MS Sans Serif";
    return face;
}

SIZE Extent(const std::string& text, bool bold, std::string* face = nullptr, const char* asked = ProgramFace()) {
    Font f(bold, asked);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, f.h);
    SIZE sz{};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &sz);
    if (face) {
        char name[64] = {};
        GetTextFaceA(dc, sizeof name, name);
        *face = name;
    }
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return sz;
}

// The room the platform's toolbar asks for to show a caption and an image
// uncut: one auto-sized button of the same kind, made here in our font with
// the program's toolbar's padding.
SIZE ToolbarNeeds(const ToolRow& row, int imageSize, DWORD padding) {
    HWND host = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 800, 400, nullptr, nullptr, nullptr, nullptr);
    const DWORD style = WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NOPARENTALIGN |
                        CCS_NORESIZE | CCS_NODIVIDER | (row.below ? 0 : TBSTYLE_LIST);
    HWND bar = CreateWindowExA(0, TOOLBARCLASSNAMEA, "", style, 0, 0, 700, 300, host, nullptr, nullptr, nullptr);
    SendMessageA(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SendMessageA(bar, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
    SendMessageA(bar, TB_SETPADDING, 0, padding);
    Font font(row.bold, ProgramFace());
    SendMessageA(bar, WM_SETFONT, reinterpret_cast<WPARAM>(font.h), FALSE);
    HIMAGELIST list = ImageList_Create(imageSize, imageSize, ILC_COLOR32 | ILC_MASK, 1, 1);
    HICON icon = static_cast<HICON>(LoadImageA(nullptr, MAKEINTRESOURCEA(32512), IMAGE_ICON, imageSize, imageSize,
                                               LR_SHARED));
    ImageList_AddIcon(list, icon);
    SendMessageA(bar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list));
    std::string text = row.caption;
    text.push_back('\0');
    const INT_PTR str = SendMessageA(bar, TB_ADDSTRINGA, 0, reinterpret_cast<LPARAM>(text.c_str()));
    TBBUTTON b{};
    b.iBitmap = 0;
    b.idCommand = 1;
    b.fsState = TBSTATE_ENABLED;
    b.fsStyle = BTNS_AUTOSIZE | (row.dropDown ? BTNS_DROPDOWN : 0) | (row.check ? BTNS_CHECK : 0);
    b.iString = str;
    SendMessageA(bar, TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&b));
    RECT r{};
    SendMessageA(bar, TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
    DestroyWindow(host);
    ImageList_Destroy(list);
    return {r.right - r.left, r.bottom - r.top};
}

// The box of a caption's ink: its dark pixels (every caption is black).
struct Ink {
    int width = 0, height = 0;
};

Ink InkIn(const std::vector<uint32_t>& px, int w, int h) {
    auto dark = [](uint32_t p) { return ((p >> 16) & 0xFF) < 110 && ((p >> 8) & 0xFF) < 110 && (p & 0xFF) < 110; };
    int left = w, right = -1, top = h, bottom = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (dark(px[y * w + x])) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return right < 0 ? Ink{} : Ink{right - left + 1, bottom - top + 1};
}

// The ink of a text drawn here in the program's face, on the button face.
Ink InkOf(const std::string& text, bool bold) {
    const SIZE e = Extent(text, bold);
    MemDc m(e.cx + 8, e.cy + 8, GetSysColor(COLOR_BTNFACE));
    Font f(bold, ProgramFace());
    HGDIOBJ old = SelectObject(m.dc(), f.h);
    SetBkMode(m.dc(), TRANSPARENT);
    SetTextColor(m.dc(), RGB(0, 0, 0));
    TextOutA(m.dc(), 4, 4, text.c_str(), static_cast<int>(text.size()));
    SelectObject(m.dc(), old);
    return InkIn(m.Pixels(), e.cx + 8, e.cy + 8);
}

Ink InkOnScreen(const RECT& r) { return InkIn(ScreenRect(r), W(r), H(r)); }

// An icon drawn at a size: its colours where it is opaque (the same on white
// and on black), and which pixels those are.
struct Picture {
    int size = 0;
    std::vector<uint32_t> colour;
    std::vector<bool> opaque;
    int Opaque() const { return static_cast<int>(std::count(opaque.begin(), opaque.end(), true)); }
};

Picture Draw(HICON icon, int size) {
    Picture p;
    p.size = size;
    if (!icon) return p;
    std::vector<uint32_t> on[2];
    for (int k = 0; k < 2; ++k) {
        MemDc m(size, size, k ? RGB(0, 0, 0) : RGB(255, 255, 255));
        DrawIconEx(m.dc(), 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
        on[k] = m.Pixels();
    }
    for (int i = 0; i < size * size; ++i) {
        p.opaque.push_back(on[0][i] == on[1][i]);
        p.colour.push_back(on[0][i]);
    }
    return p;
}

HMODULE ProgramFile() {
    static HMODULE m = LoadLibraryExA((ExeDir() + "ToolBtn.exe").c_str(), nullptr,
                                      LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    return m;
}

// The icon a row names: its own image at `size`, or its standard-size
// image as a plain load gives it (which a list of `size` stretches).
HICON LoadRowIcon(const char* name, int size, bool own) {
    const std::string n = name;
    const size_t eq = n.find('=');
    if (eq != std::string::npos) {
        const std::string file = n.substr(0, eq);
        const int index = std::atoi(n.c_str() + eq + 1);
        if (!own) return ExtractIconA(GetModuleHandleA(nullptr), file.c_str(), index);
        HICON icon = nullptr;
        UINT id = 0;
        return PrivateExtractIconsA(file.c_str(), index, size, size, &icon, &id, 1, 0) == 1 ? icon : nullptr;
    }
    return static_cast<HICON>(LoadImageA(ProgramFile(), name, IMAGE_ICON, own ? size : 0, own ? size : 0,
                                         own ? 0 : LR_DEFAULTSIZE));
}

Picture RowPicture(const ToolRow& row, int size, bool own) {
    HICON icon = LoadRowIcon(row.icon, size, own);
    Picture p = Draw(icon, size);
    if (icon) DestroyIcon(icon);
    return p;
}

bool Near(uint32_t a, uint32_t b) {
    for (int s = 0; s < 24; s += 8)
        if (std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)) > 12) return false;
    return true;
}

// The best share of the picture's opaque pixels found in place anywhere in
// the shot (w x h).
double BestMatch(const std::vector<uint32_t>& shot, int w, int h, const Picture& pic) {
    const int n = pic.Opaque();
    if (!n) return 0;
    int best = 0;
    for (int oy = 0; oy + pic.size <= h; ++oy)
        for (int ox = 0; ox + pic.size <= w; ++ox) {
            int same = 0, missed = 0;
            for (int y = 0; y < pic.size && missed <= n - best; ++y)
                for (int x = 0; x < pic.size; ++x) {
                    const int i = y * pic.size + x;
                    if (!pic.opaque[i]) continue;
                    if (Near(shot[(oy + y) * w + ox + x], pic.colour[i])) {
                        ++same;
                    } else {
                        ++missed;
                    }
                }
            best = std::max(best, same);
        }
    return double(best) / n;
}

}  // namespace

// The program, started once for the whole suite.
class AtDpi : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        app_ = std::make_unique<Launched>("");
        if (app_->Started()) form_ = app_->WaitForForm(30000);
        // Both schemas built: the panel's two buttons are there.
        if (form_) Eventually([] { return Look().panelTools.size() == 2; }, 10000);
    }
    static void TearDownTestSuite() {
        app_.reset();  // ends the program
        form_ = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(app_, nullptr);
        ASSERT_TRUE(app_->Started()) << "ToolBtn.exe did not start";
        ASSERT_NE(form_, nullptr) << "no form showed";
        ASSERT_TRUE(IsWindow(form_)) << "the program ended";
        seen_ = Look();
        ASSERT_EQ(seen_.formTools.size(), 9u);
        ASSERT_EQ(seen_.panelTools.size(), 2u);
    }
    // The pointer away from every button, so that none is drawn hot.
    static void ParkPointer() {
        Xdotool("mousemove 2 2");
        Eventually([] {
            POINT p;
            return GetCursorPos(&p) && p.x == 2 && p.y == 2;
        });
        Sleep(200);
    }
    static std::unique_ptr<Launched> app_;
    static HWND form_;
    Seen seen_;
};
std::unique_ptr<Launched> AtDpi::app_;
HWND AtDpi::form_ = nullptr;

TEST_F(AtDpi, RunsAtTheDpiItsEntryAskedForWithTheRealFont) {
    const char* asked = std::getenv("TOOLBTN_DPI");
    if (asked) {
        EXPECT_EQ(kDpi, std::atoi(asked)) << "the prefix's LogPixels did not take";
    }
    std::string face;
    Extent("x", false, &face, "MS Sans Serif");
    EXPECT_EQ(face, "MS Sans Serif") << "the prefix lacks Wine's own fonts";
    Extent("x", false, &face, "MS Shell Dlg 2");
    EXPECT_EQ(face, "MS Shell Dlg 2") << "the prefix lacks Wine's own fonts";
    std::printf("running at %d DPI\n", kDpi);
}

// The captions grow with the DPI: their face is within a tenth of the
// 96-DPI height scaled, and the program draws them in it, each as this
// face draws the same text here (its ink's box within a pixel): the tool
// button's caption below its image, the push button's, the check box's
// and the label's.
TEST_F(AtDpi, CaptionsGrowWithTheDpi) {
    const int cell = CellHeight(ProgramFace()), want = S(kCaption96);
    std::printf("captions in \"%s\", %d high; 96 DPI scaled: %d\n", ProgramFace(), cell, want);
    EXPECT_LE(std::abs(cell - want) * 10, want) << "\"" << ProgramFace() << "\" is " << cell << " high";
    ParkPointer();
    const ToolRow& print = kFormButtons[0];
    const SeenTool* t = Find(seen_.formTools, print);
    ASSERT_NE(t, nullptr);
    ASSERT_NE(seen_.getChecked, nullptr);
    ASSERT_NE(seen_.checkBox, nullptr);
    ASSERT_NE(seen_.label, nullptr);
    // Inside the frames and edges, where only the caption is dark; the tool
    // button's caption below its image (the toolbar's padding is 3 above it).
    RECT below = t->ItemOnScreen();
    below.top += 3 + S(print.iconSize);
    InflateRect(&below, -2, 0);
    below.bottom -= 1;
    RECT button = ClientOnScreen(seen_.getChecked), box = ClientOnScreen(seen_.checkBox);
    InflateRect(&button, -std::max(4, S(3)), -std::max(4, S(3)));
    box.left += GetSystemMetrics(SM_CXMENUCHECK) + S(2);
    InflateRect(&box, 0, -2);
    const RECT label = ClientOnScreen(seen_.label);
    const struct {
        const char* text;
        RECT area;
    } captions[] = {{print.caption, below}, {"Get checked", button}, {"Enabled/Disabled", box}, {"0", label}};
    for (const auto& c : captions) {
        const Ink drawn = InkOnScreen(c.area), here = InkOf(c.text, false);
        const std::string name = std::string("\"") + c.text + "\": " + std::to_string(drawn.width) + "x" +
                                 std::to_string(drawn.height) + " of ink in " + Str(c.area) + ", \"" + ProgramFace() +
                                 "\" draws " + std::to_string(here.width) + "x" + std::to_string(here.height);
        std::printf("%s\n", name.c_str());
        EXPECT_NEAR(drawn.width, here.width, 1) << name;
        EXPECT_NEAR(drawn.height, here.height, 1) << name;
    }
}

TEST_F(AtDpi, FormHasTheScaledSizeCentredOnTheScreen) {
    const RECT f = WindowRect(form_);
    EXPECT_NEAR(W(f), S(kFormWidth), 1) << "form " << Str(f);
    EXPECT_NEAR(H(f), S(kFormHeight), 1) << "form " << Str(f);
    EXPECT_NEAR(f.left, (GetSystemMetrics(SM_CXSCREEN) - W(f)) / 2, 1) << "form " << Str(f);
    EXPECT_NEAR(f.top, (GetSystemMetrics(SM_CYSCREEN) - H(f)) / 2, 1) << "form " << Str(f);
}

// A window fitted to its content (a tool button to its toolbar button, the
// label to its text): its 96-DPI size scaled, or what its caption needs in
// the face at this DPI where the scaled size cannot hold it: the caption
// wins, and the run says so with the measurement.
int Fitted(const std::string& name, int base, int needs) {
    std::printf("%s: %d at 96 DPI scales to %d; its caption needs %d%s\n", name.c_str(), base, S(base), needs,
                needs > S(base) + 1 ? ": the caption wins" : "");
    return std::max(S(base), needs);
}

// Left, top and width scaled from the table. A tool button's height is its
// toolbar button's (the table's height never survives, at 96 DPI neither):
// exactly that, the 96-DPI one scaled, and never less than the toolbar needs
// for the scaled image and the caption in the font at this DPI. The label:
// its 96-DPI size scaled, or what its text needs.
TEST_F(AtDpi, FormControlsStandAtTheirScaledPlaces) {
    const RECT c = ClientOnScreen(form_);
    // One failure per window: its place in the client and its size, against
    // the table scaled; a size given as 0 is not the table's to say.
    auto placed = [&](const std::string& name, const RECT& r, const PlainRow& row) {
        const int got[] = {r.left - c.left, r.top - c.top, W(r), H(r)};
        const int table[] = {row.left, row.top, row.width, row.height};
        bool ok = true;
        std::string is, want, was;
        for (int i = 0; i < 4; ++i) {
            if (!table[i]) continue;
            ok = ok && std::abs(got[i] - S(table[i])) <= 1;
            const char* sep = i == 0 ? "" : i == 1 ? "," : i == 2 ? " " : "x";
            is += sep + std::to_string(got[i]);
            want += sep + std::to_string(S(table[i]));
            was += sep + std::to_string(table[i]);
        }
        EXPECT_TRUE(ok) << name << " at " << is << " in the client, expected " << want << " (" << was
                        << " at 96 DPI)";
    };
    for (const ToolRow& row : kFormButtons) {
        const SeenTool* t = Find(seen_.formTools, row);
        ASSERT_NE(t, nullptr) << row.caption;
        const std::string name = std::string("tool button \"") + row.caption + "\"";
        placed(name, t->window, {row.left, row.top, row.width, 0});
        EXPECT_EQ(H(t->window), H(t->item)) << name << ": not as high as its toolbar button";
        const SIZE needs = ToolbarNeeds(row, S(row.iconSize), t->padding);
        EXPECT_GE(H(t->item), needs.cy) << name << ": its toolbar button is " << H(t->item)
                                        << " high, a " << S(row.iconSize) << " px image and the caption need "
                                        << needs.cy;
        const int height = Fitted(name, row.height, needs.cy);
        EXPECT_NEAR(H(t->window), height, 1) << name << " is " << H(t->window) << " high, expected " << height
                                             << " (" << row.height << " at 96 DPI; the toolbar needs "
                                             << needs.cy << ")";
    }
    ASSERT_NE(seen_.getChecked, nullptr);
    ASSERT_NE(seen_.checkBox, nullptr);
    ASSERT_NE(seen_.label, nullptr);
    placed("push button \"Get checked\"", WindowRect(seen_.getChecked), kGetChecked);
    placed("check box \"Enabled/Disabled\"", WindowRect(seen_.checkBox), kCheckBox);
    // The label sizes itself to its text: its 96-DPI size scaled, unless the
    // text needs more (its extent and a pixel, inside a 1-pixel border).
    const RECT l = WindowRect(seen_.label);
    placed("label", l, {kLabel.left, kLabel.top, 0, 0});
    const SIZE text = Extent("0", false);
    const int frame = W(l) - [&] {
        RECT c;
        GetClientRect(seen_.label, &c);
        return c.right;
    }();
    const int width = Fitted("label \"0\" (width)", kLabel.width, text.cx + 1 + frame),
              height = Fitted("label \"0\" (height)", kLabel.height, text.cy + 1 + frame);
    EXPECT_NEAR(W(l), width, 1) << "label " << Str(l) << ", expected " << width << "x" << height << " ("
                                << kLabel.width << "x" << kLabel.height << " at 96 DPI)";
    EXPECT_NEAR(H(l), height, 1) << "label " << Str(l) << ", expected " << width << "x" << height << " ("
                                 << kLabel.width << "x" << kLabel.height << " at 96 DPI)";
}

// The panel aligned right: its splitter's left edge the scaled width in from
// the client's right edge, both at full client height, the splitter its
// scaled size; the two buttons aligned to the top across the panel.
TEST_F(AtDpi, PanelSplitterAndPanelButtonsFollowTheScaledClient) {
    ASSERT_NE(seen_.panel, nullptr);
    ASSERT_NE(seen_.splitter, nullptr) << "no splitter beside the panel";
    const RECT c = ClientOnScreen(form_), p = WindowRect(seen_.panel), s = WindowRect(seen_.splitter);
    const std::string at = " panel " + Str(p) + ", splitter " + Str(s) + ", client " + Str(c);
    EXPECT_EQ(p.right, c.right) << at;
    EXPECT_EQ(p.top, c.top) << at;
    EXPECT_EQ(p.bottom, c.bottom) << at;
    EXPECT_NEAR(c.right - s.left, S(kPanelWidth), 1)
        << at << ": panel and splitter " << c.right - s.left << " wide, expected " << S(kPanelWidth);
    EXPECT_NEAR(W(s), S(kSplitterSize), 1) << at << ": splitter " << W(s) << " wide, expected "
                                                 << S(kSplitterSize);
    EXPECT_EQ(s.right, p.left) << at;
    EXPECT_EQ(s.top, c.top) << at;
    EXPECT_EQ(s.bottom, c.bottom) << at;

    int top = p.top;
    for (size_t i = 0; i < 2; ++i) {
        const SeenTool& t = seen_.panelTools[i];
        const ToolRow& row = kPanelButtons[i];
        const std::string name = std::string("panel button \"") + t.text + "\" at " + Str(t.window) + ",";
        EXPECT_EQ(t.text, row.caption);
        EXPECT_EQ(t.window.left, p.left) << name << at;
        EXPECT_EQ(t.window.right, p.right) << name << at;
        EXPECT_EQ(t.window.top, top) << name << at;
        EXPECT_EQ(W(t.item), W(p)) << name << " its toolbar button is not across the panel";
        EXPECT_EQ(H(t.window), H(t.item)) << name << " not as high as its toolbar button";
        const SIZE needs = ToolbarNeeds(row, S(row.iconSize), t.padding);
        EXPECT_GE(H(t.item), needs.cy) << name << " its toolbar button is " << H(t.item) << " high, a "
                                       << S(row.iconSize) << " px image and the caption need " << needs.cy;
        const int height = Fitted("panel button \"" + t.text + "\"", row.height, needs.cy);
        EXPECT_NEAR(H(t.window), height, 1) << name << " " << height << " high expected (" << row.height
                                            << " at 96 DPI; the toolbar needs " << needs.cy << ")";
        top = t.window.bottom;
    }
}

// Each caption's extent in the font at this DPI within its control: a tool
// button's beside or below its scaled image, within the width its toolbar
// asks for; the push button's inside its edges; the check box's right of
// its box; the label's inside the label.
TEST_F(AtDpi, EveryCaptionFitsItsControl) {
    auto tool = [](const SeenTool& t, const ToolRow& row, const std::string& where) {
        const SIZE text = Extent(row.caption, row.bold);
        const int image = S(row.iconSize);
        const SIZE needs = ToolbarNeeds(row, image, t.padding);
        const std::string name = where + " \"" + row.caption + "\" (" + std::to_string(text.cx) + "x" +
                                 std::to_string(text.cy) + " text, " + std::to_string(image) + " px image) in " +
                                 std::to_string(W(t.item)) + "x" + std::to_string(H(t.item));
        const int buttonWidth = W(t.item), buttonHeight = H(t.item);
        const int textAndImageWidth = row.below ? text.cx : image + text.cx;
        const int textAndImageHeight = row.below ? image + text.cy : std::max<int>(image, text.cy);
        EXPECT_GE(buttonWidth, textAndImageWidth) << name << ": too narrow for the caption and the scaled image";
        EXPECT_GE(buttonHeight, textAndImageHeight) << name << ": too low for the caption and the scaled image";
        // The auto size keeps a pixel of padding that a fixed width may give up.
        EXPECT_GE(buttonWidth, needs.cx - 1) << name << ": the toolbar needs " << needs.cx
                                             << " wide to show it uncut";
    };
    for (const ToolRow& row : kFormButtons) {
        const SeenTool* t = Find(seen_.formTools, row);
        ASSERT_NE(t, nullptr) << row.caption;
        tool(*t, row, "tool button");
    }
    for (size_t i = 0; i < 2; ++i) tool(seen_.panelTools[i], kPanelButtons[i], "panel button");

    const int edge = GetSystemMetrics(SM_CXEDGE), box = GetSystemMetrics(SM_CXMENUCHECK);
    const struct {
        const char* text;
        HWND h;
        int sideRoom, endsRoom;  // what edges or the box take from the width, the height
    } plain[] = {{"Get checked", seen_.getChecked, 2 * edge, 2 * edge},  // inside both edges
                 {"Enabled/Disabled", seen_.checkBox, box + S(3), 0},  // the box and a gap
                 {"0", seen_.label, 0, 0}};
    for (const auto& p : plain) {
        ASSERT_NE(p.h, nullptr) << p.text;
        RECT r;
        GetClientRect(p.h, &r);
        const SIZE text = Extent(p.text, false);
        const std::string name = std::string("\"") + p.text + "\" (" + std::to_string(text.cx) + "x" +
                                 std::to_string(text.cy) + ") in " + std::to_string(r.right) + "x" +
                                 std::to_string(r.bottom);
        const int textWidth = text.cx + p.sideRoom, textHeight = text.cy + p.endsRoom;
        EXPECT_LE(textWidth, r.right) << name << ": cut at the side";
        EXPECT_LE(textHeight, r.bottom) << name << ": cut at the top or bottom";
    }
}

// Each button's image is on the screen at the scaled size: the icon drawn at
// that size is found in place in the button. The program's lists may
// stretch an icon's standard image with a sampling of their own, which no
// drawing here repeats pixel for pixel: the better of the icon's own image
// at the size and its standard image stretched here must match half its
// opaque pixels. Measured at 96 DPI: 71 to 100% at the right size; a
// picture half as large again as the one shown, at most 24%.
TEST_F(AtDpi, EveryImageShowsAtTheScaledSize) {
    ParkPointer();
    auto check = [](const SeenTool& t, const ToolRow& row, const std::string& where) {
        const RECT area = t.ItemOnScreen();
        const std::vector<uint32_t> shot = ScreenRect(area);
        auto alike = [&](int size) {
            return std::max(BestMatch(shot, W(area), H(area), RowPicture(row, size, true)),
                            BestMatch(shot, W(area), H(area), RowPicture(row, size, false)));
        };
        const int size = S(row.iconSize);
        const double scaled = alike(size), unscaled = kDpi == 96 ? 0 : alike(row.iconSize);
        const std::string name = where + " \"" + row.caption + "\" (" + row.icon + ") " + Str(area) + ": " +
                                 std::to_string(int(scaled * 100)) + "% alike at " + std::to_string(size) +
                                 " px, " + std::to_string(int(unscaled * 100)) + "% at " +
                                 std::to_string(row.iconSize) + " px";
        EXPECT_GE(scaled, 0.5) << name;
    };
    for (const ToolRow& row : kFormButtons) {
        const SeenTool* t = Find(seen_.formTools, row);
        ASSERT_NE(t, nullptr) << row.caption;
        check(*t, row, "tool button");
    }
    for (size_t i = 0; i < 2; ++i) check(seen_.panelTools[i], kPanelButtons[i], "panel button");
}

namespace {
HWND OpenMenu(DWORD pid) {
    HWND found = nullptr;
    Eventually([&] {
        for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT)) {
            wchar_t cls[16] = {};
            GetClassNameW(h, cls, 16);
            DWORD p = 0;
            GetWindowThreadProcessId(h, &p);
            if (p == pid && !lstrcmpW(cls, L"#32768") && IsWindowVisible(h)) {
                found = h;
                return true;
            }
        }
        return false;
    });
    return found;
}
}  // namespace

// A click on the arrow part opens the menu at the button's bottom-left;
// Escape closes it again.
TEST_F(AtDpi, DropDownMenusOpenAtTheButtonsBottomLeft) {
    for (const ToolRow& row : kFormButtons) {
        if (!row.dropDown) continue;
        const SeenTool* t = Find(seen_.formTools, row);
        ASSERT_NE(t, nullptr) << row.caption;
        const RECT item = t->ItemOnScreen();
        ASSERT_TRUE(Xdotool("mousemove " + Pos(item.right - S(5), (item.top + item.bottom) / 2) + " click 1"));
        const HWND menu = OpenMenu(app_->Pid());
        ASSERT_NE(menu, nullptr) << "\"" << row.caption << "\": no menu after a click on the arrow at "
                                 << item.right - S(5) << "," << (item.top + item.bottom) / 2;
        const RECT m = WindowRect(menu), b = ClientOnScreen(t->control);
        EXPECT_EQ(m.left, b.left) << "\"" << row.caption << "\" " << Str(t->window) << ": menu at " << Str(m);
        EXPECT_EQ(m.top, b.top + H(t->window)) << "\"" << row.caption << "\" " << Str(t->window) << ": menu at "
                                               << Str(m);
        ASSERT_TRUE(Xdotool("key Escape"));
        ASSERT_TRUE(Eventually([&] { return !IsWindowVisible(menu); })) << row.caption << ": the menu stays";
    }
}

// Drags of the splitter, in steps as a hand moves, each resize the panel by
// the distance dragged; the last puts it back.
TEST_F(AtDpi, DraggingTheSplitterResizesThePanelByTheDistanceDragged) {
    ASSERT_NE(seen_.splitter, nullptr);
    const RECT s0 = WindowRect(seen_.splitter);
    const int y = (s0.top + s0.bottom) / 2;
    int x = (s0.left + s0.right) / 2;
    int width = W(WindowRect(seen_.panel));
    const int right = WindowRect(seen_.panel).right;
    for (int by : {-S(40), S(60), -S(20)}) {
        SCOPED_TRACE(by);
        ASSERT_TRUE(Xdotool("mousemove " + Pos(x, y)));
        Sleep(100);
        ASSERT_TRUE(Xdotool("mousedown 1"));
        Sleep(100);
        for (int step = 1; step <= 4; ++step) {
            ASSERT_TRUE(Xdotool("mousemove " + Pos(x + by * step / 4, y)));
            Sleep(30);
        }
        ASSERT_TRUE(Xdotool("mouseup 1"));
        EXPECT_TRUE(Eventually([&] { return W(WindowRect(seen_.panel)) == width - by; }))
            << "dragged " << by << ": the panel is " << W(WindowRect(seen_.panel)) << " wide, " << width
            << " before";
        const RECT p = WindowRect(seen_.panel), s = WindowRect(seen_.splitter);
        EXPECT_EQ(p.right, right);
        EXPECT_EQ(s.right, p.left) << "splitter " << Str(s) << ", panel " << Str(p);
        x += by;
        width -= by;
    }
    ParkPointer();
}

int main(int argc, char** argv) {
    InitCommonControls();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

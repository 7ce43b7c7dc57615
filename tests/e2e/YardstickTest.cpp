// ByHand.exe (bench/ByHand.c) is the bench's windows made by hand, the
// yardstick the start-up tables hold the program to. It is a fair one only
// while it makes the windows the program makes: the two window trees are
// compared as they stand once each program is up, before anyone uses it.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/Launch.h"
#include "tests/e2e/Probe.h"

namespace {

const char kYard[] = "ByHand.exe", kBench[] = "ToolBtn.exe";

// A window as the probe sees it, its handle stripped.
struct Window {
    std::string cls, text;
    unsigned style = 0, ex = 0;
    RECT rect{};                     // in the parent's client area; the screen's at the top
    std::vector<ProbeLine> buttons;  // a toolbar's buttons
    std::vector<Window> children;    // in z-order, the top one first
};

// What neither program has until someone uses it: ByHand.exe leaves out all
// the bench does once it is up. Set aside at the top of both trees.
struct LeftOut {
    const char* name;
    const char* cls;
    const char* why;
};
const LeftOut kLeftOut[] = {
    {"a tool button's tooltip", "tooltips_class32",
     "the button's bar makes it when the pointer first rests on it; the bench's shows the "
     "button's hint, which the yardstick leaves out"},
    {"a drop-down menu", "#32768", "it is there while a button's menu is open"},
};

const LeftOut* LeftOutAs(const Window& w) {
    for (const LeftOut& l : kLeftOut)
        if (w.cls == l.cls) return &l;
    return nullptr;
}

// The root stands for the desktop: its children are the program's top-level
// windows. originOf gives a parent's client origin on the screen.
Window TreeOf(const std::vector<ProbeLine>& lines,
              const std::function<POINT(const ProbeLine& parent)>& originOf) {
    Window root;
    std::vector<Window*> open{&root};     // the last window at each depth
    std::vector<POINT> origins{{0, 0}};   // their client origins
    for (const ProbeLine& l : lines) {
        const size_t depth = static_cast<size_t>(l.depth);
        if (l.button) {
            if (depth >= 1 && depth < open.size()) open[depth]->buttons.push_back(l);
            continue;
        }
        if (depth + 1 > open.size()) continue;  // a line without its parent
        open.resize(depth + 1);
        origins.resize(depth + 1);
        Window w;
        w.cls = l.Get("class");
        w.text = l.Get("text");
        w.style = static_cast<unsigned>(l.Int("style"));
        w.ex = static_cast<unsigned>(l.Int("ex"));
        int left, top, right, bottom;
        l.Rect(left, top, right, bottom);
        SetRect(&w.rect, left, top, right, bottom);
        OffsetRect(&w.rect, -origins[depth].x, -origins[depth].y);
        open[depth]->children.push_back(w);
        open.push_back(&open[depth]->children.back());
        origins.push_back(originOf(l));
    }
    std::vector<Window>& top = root.children;
    for (size_t i = top.size(); i-- > 0;)
        if (LeftOutAs(top[i])) top.erase(top.begin() + static_cast<std::ptrdiff_t>(i));
    return root;
}

// A tool button's window and its bar have no text: they go by the caption
// of the bar's one button.
std::string Name(const Window& w) {
    std::string name = w.cls + " \"" + w.text + "\"";
    const Window* bar = w.buttons.empty() && w.children.size() == 1 ? &w.children[0] : &w;
    if (w.text.empty() && !bar->buttons.empty())
        name += " (tool button \"" + bar->buttons[0].Get("text") + "\")";
    return name;
}

std::string Hex(unsigned v) {
    char s[16];
    std::snprintf(s, sizeof s, "0x%08x", v);
    return s;
}

std::string RectText(const RECT& r) {
    char s[96];
    std::snprintf(s, sizeof s, "%ld,%ld,%ld,%ld (%ldx%ld)", r.left, r.top, r.right, r.bottom,
                  r.right - r.left, r.bottom - r.top);
    return s;
}

std::string Described(const Window& w) {
    return "style " + Hex(w.style) + ", extended style " + Hex(w.ex) + ", rectangle " +
           RectText(w.rect) + ", " + std::to_string(w.children.size()) + " children";
}

using Differences = std::vector<std::string>;

void CompareChildren(const Window& yard, const Window& bench, const std::string& path,
                     Differences& out);

// path names the window, its place among its siblings in each tree with it.
void CompareWindow(const Window& yard, const Window& bench, const std::string& path,
                   Differences& out) {
    auto field = [&](const std::string& name, const std::string& y, const std::string& b) {
        if (y != b) out.push_back(path + ": " + name + ": " + kYard + " " + y + ", " + kBench + " " + b);
    };
    field("class", yard.cls, bench.cls);
    field("text", "\"" + yard.text + "\"", "\"" + bench.text + "\"");
    if (yard.style != bench.style)
        field("style", Hex(yard.style), Hex(bench.style) + " (bits " + Hex(yard.style ^ bench.style) + ")");
    if (yard.ex != bench.ex)
        field("extended style", Hex(yard.ex), Hex(bench.ex) + " (bits " + Hex(yard.ex ^ bench.ex) + ")");
    field("rectangle", RectText(yard.rect), RectText(bench.rect));
    field("toolbar buttons", std::to_string(yard.buttons.size()), std::to_string(bench.buttons.size()));
    for (size_t i = 0; i < yard.buttons.size() && i < bench.buttons.size(); ++i)
        for (const char* key : {"id", "state", "style", "text", "rect"})
            field("toolbar button " + std::to_string(i) + " " + key, yard.buttons[i].Get(key),
                  bench.buttons[i].Get(key));
    CompareChildren(yard, bench, path, out);
}

// Children pair up in three steps: the longest run in the same order (by
// class, text and tool button caption); then those of the same name that
// stand elsewhere in the z-order; then those of the same class, whose text
// differs. What is left is in one tree only.
void CompareChildren(const Window& yard, const Window& bench, const std::string& path,
                     Differences& out) {
    const std::vector<Window>& a = yard.children;
    const std::vector<Window>& b = bench.children;
    const size_t n = a.size(), m = b.size();
    std::vector<std::vector<int>> run(n + 1, std::vector<int>(m + 1, 0));
    for (size_t i = n; i-- > 0;)
        for (size_t j = m; j-- > 0;)
            run[i][j] = Name(a[i]) == Name(b[j]) ? run[i + 1][j + 1] + 1
                                               : std::max(run[i + 1][j], run[i][j + 1]);
    std::vector<int> pairOfA(n, -1), pairOfB(m, -1);
    for (size_t i = 0, j = 0; i < n && j < m;) {
        if (Name(a[i]) == Name(b[j])) {
            pairOfA[i] = static_cast<int>(j);
            pairOfB[j++] = static_cast<int>(i++);
        } else if (run[i + 1][j] >= run[i][j + 1]) {
            ++i;
        } else {
            ++j;
        }
    }
    std::vector<bool> moved(n, false);
    for (int step = 0; step < 2; ++step)
        for (size_t i = 0; i < n; ++i)
            for (size_t j = 0; j < m && pairOfA[i] < 0; ++j)
                if (pairOfB[j] < 0 && (step == 0 ? Name(a[i]) == Name(b[j]) : a[i].cls == b[j].cls)) {
                    pairOfA[i] = static_cast<int>(j);
                    pairOfB[j] = static_cast<int>(i);
                    moved[i] = step == 0;
                }
    const std::string under = path.empty() ? "" : path + " > ";
    for (size_t j = 0; j < m; ++j) {
        const std::string here = under + Name(b[j]) + " #" + std::to_string(j);
        if (pairOfB[j] < 0) {
            out.push_back(here + ": " + kBench + " has this window (" + Described(b[j]) + "), " +
                          kYard + " does not");
            continue;
        }
        const size_t i = static_cast<size_t>(pairOfB[j]);
        if (moved[i])
            out.push_back(here + ": z-order: " + kYard + " has it at place " + std::to_string(i) +
                          ", " + kBench + " at place " + std::to_string(j));
        CompareWindow(a[i], b[j], here, out);
    }
    for (size_t i = 0; i < n; ++i)
        if (pairOfA[i] < 0)
            out.push_back(under + Name(a[i]) + " #" + std::to_string(i) + ": " + kYard +
                          " has this window (" + Described(a[i]) + "), " + kBench + " does not");
}

Differences Compare(const Window& yard, const Window& bench) {
    Differences out;
    CompareChildren(yard, bench, "", out);
    return out;
}

std::string Listed(const Differences& d) {
    std::string s;
    for (const std::string& line : d) s += "  " + line + "\n";
    return s;
}

// ---- the comparison itself, on probe lines ----

const char kFixture[] =
    "0 hwnd=1 class=\"ZKForm\" text=\"Form\" rect=100,100,300,200 style=0x16c80000 ex=0x00000100\n"
    "1 hwnd=2 class=\"Static\" text=\"0\" rect=110,110,120,126 style=0x50810180 ex=0x00000000\n"
    "1 hwnd=3 class=\"Button\" text=\"\" rect=130,110,180,154 style=0x50011000 ex=0x02000000\n"
    "2 hwnd=4 class=\"ToolbarWindow32\" text=\"\" rect=130,110,180,160 style=0x50000921 ex=0x00000004\n"
    "3 button index=0 id=100 state=0x04 style=0x00 text=\"Push\" rect=0,0,50,44\n"
    "1 hwnd=5 class=\"Button\" text=\"Get checked\" rect=190,110,250,130 style=0x50813002 ex=0x00000000\n"
    "0 hwnd=6 class=\"ZKControl\" text=\"Form\" rect=100,100,300,100 style=0x940a0000 ex=0x00000000\n";

std::string Replaced(std::string s, const std::string& from, const std::string& to) {
    const size_t at = s.find(from);
    return at == std::string::npos ? "(no " + from + ")" : s.replace(at, from.size(), to);
}

// The fixture's client origins are its windows' corners.
POINT FixtureOrigin(const ProbeLine& parent) {
    int l, t, r, b;
    parent.Rect(l, t, r, b);
    return POINT{l, t};
}

Window FixtureTree(const std::string& text) { return TreeOf(ParseProbe(text), FixtureOrigin); }

struct Case {
    const char* what;
    std::string bench;  // the fixture as the bench shows it; the yardstick's is kFixture
    const char* said;   // what the first difference says
};

TEST(YardstickComparison, NamesTheWindowAndTheFieldThatDiffer) {
    const std::string f = kFixture;
    const std::string getChecked =
        "1 hwnd=5 class=\"Button\" text=\"Get checked\" rect=190,110,250,130 style=0x50813002 ex=0x00000000\n";
    const std::string label =
        "1 hwnd=2 class=\"Static\" text=\"0\" rect=110,110,120,126 style=0x50810180 ex=0x00000000\n";
    const Case cases[] = {
        {"a style bit", Replaced(f, "style=0x50813002", "style=0x50813003"),
         "ZKForm \"Form\" #0 > Button \"Get checked\" #2: style: ByHand.exe 0x50813002, ToolBtn.exe "
         "0x50813003 (bits 0x00000001)"},
        {"an extended style bit", Replaced(f, "ex=0x02000000", "ex=0x00000000"),
         "ZKForm \"Form\" #0 > Button \"\" (tool button \"Push\") #1: extended style"},
        {"a window more", Replaced(f, getChecked, getChecked + Replaced(getChecked, "Get checked", "More")),
         "ZKForm \"Form\" #0 > Button \"More\" #3: ToolBtn.exe has this window (style 0x50813002"},
        {"a window less", Replaced(f, label, ""),
         "ZKForm \"Form\" #0 > Static \"0\" #0: ByHand.exe has this window"},
        {"another text", Replaced(f, "text=\"0\"", "text=\"1\""),
         "ZKForm \"Form\" #0 > Static \"1\" #0: text: ByHand.exe \"0\", ToolBtn.exe \"1\""},
        {"a move in the parent's client area", Replaced(f, "rect=190,110,250,130", "rect=191,110,251,130"),
         "Button \"Get checked\" #2: rectangle: ByHand.exe 90,10,150,30 (60x20), ToolBtn.exe 91,10,151,30"},
        {"another z-order", Replaced(Replaced(f, label, ""), getChecked, getChecked + label),
         "ZKForm \"Form\" #0 > Static \"0\" #2: z-order: ByHand.exe has it at place 0, ToolBtn.exe "
         "at place 2"},
        {"a toolbar button's state", Replaced(f, "state=0x04", "state=0x05"),
         "ZKForm \"Form\" #0 > Button \"\" (tool button \"Push\") #1 > ToolbarWindow32 \"\" (tool "
         "button \"Push\") #0: toolbar button 0 state: ByHand.exe 0x04, ToolBtn.exe 0x05"},
        {"a top-level window of its own", f + "0 hwnd=7 class=\"ZKForm\" text=\"\" rect=-100,-100,0,0 "
                                             "style=0x86000000 ex=0x00000080\n",
         "ZKForm \"\" #2: ToolBtn.exe has this window (style 0x86000000, extended style 0x00000080"},
    };
    EXPECT_TRUE(Compare(FixtureTree(f), FixtureTree(f)).empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Differences d = Compare(FixtureTree(f), FixtureTree(c.bench));
        ASSERT_FALSE(d.empty());
        EXPECT_NE(d[0].find(c.said), std::string::npos) << Listed(d);
    }
}

// Rectangles are the parent's client coordinates: a form placed elsewhere
// with all it holds is one difference, the form's; and a window that appears
// once the program is used is no difference at all.
TEST(YardstickComparison, ComparesPlacesWithinTheParentAndSetsAsideWhatAppearsOnUse) {
    std::vector<ProbeLine> moved = ParseProbe(kFixture);
    for (ProbeLine& l : moved) {
        if (l.button || l.Get("class") == "ZKControl") continue;
        int left, top, right, bottom;
        l.Rect(left, top, right, bottom);
        l.field["rect"] = std::to_string(left + 7) + "," + std::to_string(top + 3) + "," +
                          std::to_string(right + 7) + "," + std::to_string(bottom + 3);
    }
    const Differences d = Compare(FixtureTree(kFixture), TreeOf(moved, FixtureOrigin));
    ASSERT_EQ(d.size(), 1u) << Listed(d);
    EXPECT_EQ(d[0], "ZKForm \"Form\" #0: rectangle: ByHand.exe 100,100,300,200 (200x100), ToolBtn.exe "
                    "107,103,307,203 (200x100)");

    const std::string used = std::string(kFixture) +
        "0 hwnd=7 class=\"tooltips_class32\" text=\"Test hint\" rect=0,0,0,0 style=0x84800000 ex=0x00000088\n"
        "0 hwnd=8 class=\"#32768\" text=\"\" rect=10,10,70,60 style=0x94000000 ex=0x00000008\n";
    EXPECT_TRUE(Compare(FixtureTree(kFixture), FixtureTree(used)).empty());
    EXPECT_TRUE(Compare(FixtureTree(used), FixtureTree(kFixture)).empty());
}

// ---- the two programs ----

POINT ClientOrigin(const ProbeLine& window) {
    POINT p{0, 0};
    ClientToScreen(reinterpret_cast<HWND>(std::strtoul(window.Get("hwnd").c_str(), nullptr, 16)), &p);
    return p;
}

// The program's tree once it is up and holds still: the same twice, a
// moment apart. The program ends when its Launched goes.
void SettledTree(const char* exe, Window& tree) {
    Launched program("", exe);
    ASSERT_TRUE(program.Started()) << exe;
    ASSERT_NE(program.WaitForForm(20000), nullptr) << exe << " shows no form";
    auto take = [exe] { return TreeOf(ProbeHere(exe), ClientOrigin); };
    Window last = take();
    bool settled = false;
    for (const DWORD start = GetTickCount(); !settled && GetTickCount() - start < 10000;) {
        Sleep(50);
        Window now = take();
        settled = Compare(last, now).empty();
        last = std::move(now);
    }
    ASSERT_TRUE(settled) << exe << "'s windows kept changing for 10 s";
    tree = std::move(last);
}

std::string LeftOutList() {
    std::string s;
    for (const LeftOut& l : kLeftOut) s += "  " + std::string(l.name) + " (" + l.cls + "): " + l.why + "\n";
    return s;
}

TEST(Yardstick, MakesTheWindowsTheBenchShowsAtStart) {
    // The pointer off both forms, so that nothing shows a tooltip or lights
    // up. A warp from here needs no xdotool answer file, and the move Wine
    // reports for it later lands off the forms as well.
    ASSERT_TRUE(SetCursorPos(0, 0));
    Window yard, bench;
    ASSERT_NO_FATAL_FAILURE(SettledTree(kYard, yard));
    ASSERT_NO_FATAL_FAILURE(SettledTree(kBench, bench));
    ASSERT_FALSE(bench.children.empty());
    const Differences d = Compare(yard, bench);
    EXPECT_TRUE(d.empty())
        << kYard << " (bench/ByHand.c) no longer makes the windows " << kBench
        << " shows at start. Each window goes by class, text and its path; #n is its place in its "
           "parent's z-order, 0 the top (in the tree that has it, the bench's when both do); "
           "rectangles are in the parent's client area:\n"
        << Listed(d) << "Set aside in both, as the yardstick leaves them out:\n" << LeftOutList();
}

}  // namespace

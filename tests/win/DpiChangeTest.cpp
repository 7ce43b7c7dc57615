// The whole bench told that its form moved to a screen of another DPI, as
// WM_DPICHANGED tells it: every window and font follows, in one batch, and
// coming back gives the same windows again.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "runtime/Share.h"
#include "schemas/zkChildPanel_5CBD610.h"
#include "schemas/zkMainForm_5CA0380.h"
#include "tests/win/Support.h"
#include "ui/Dpi.h"

namespace {

// One window of the bench: where it is in the form's client area, its text
// and the height of its font.
struct Window {
    HWND hwnd;
    std::string cls, text;
    RECT rect;  // client coordinates of the form
    LONG fontHeight;
};

struct Look {
    RECT form;
    std::vector<Window> windows;  // in the window tree's order
};

Look LookAt(HWND form) {
    Look l{};
    GetWindowRect(form, &l.form);
    const std::vector<HWND> all = WindowsUnder(form);
    for (HWND h : all) {
        Window w{h, {}, {}, {}, 0};
        char buf[256];
        GetClassNameA(h, buf, sizeof buf);
        w.cls = buf;
        GetWindowTextA(h, buf, sizeof buf);
        w.text = buf;
        GetWindowRect(h, &w.rect);
        MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&w.rect), 2);
        LOGFONTA lf{};
        if (HFONT f = reinterpret_cast<HFONT>(SendMessageA(h, WM_GETFONT, 0, 0)))
            if (GetObjectA(f, sizeof lf, &lf)) w.fontHeight = lf.lfHeight;
        l.windows.push_back(w);
    }
    return l;
}

std::string Name(const Window& w) { return w.cls + " \"" + w.text + "\""; }

std::string Text(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) +
           "x" + std::to_string(r.bottom - r.top);
}

RECT Scaled(const RECT& r, int dpi) {
    // Where the table's place goes: the corner and the size scale each.
    const int w = ScaleToDpi(r.right - r.left, dpi), h = ScaleToDpi(r.bottom - r.top, dpi);
    const int x = ScaleToDpi(r.left, dpi), y = ScaleToDpi(r.top, dpi);
    return {x, y, x + w, y + h};
}

class DpiChange : public ::testing::Test {
protected:
    void SetUp() override {
        ResetShare();
        ASSERT_EQ(Applet, nullptr);
        schema = std::make_unique<TClassMainForm_5CA0380>();
        schema->MainForm->Run();
        ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(Form()) != FALSE; }));
        Drain();
        ASSERT_EQ(FormControl().FormDpi(), 96) << "the test prefix runs at 96 DPI";
        // The test's screen is smaller than the form at 200%: the platform
        // would hold it at the screen's size.
        FormControl().AttachHook(TMessageSlot::Raw(
            [](void*, TMsg& m, LRESULT&) {
                if (m.message == WM_GETMINMAXINFO)
                    reinterpret_cast<MINMAXINFO*>(m.lParam)->ptMaxTrackSize = {8000, 8000};
                return false;
            },
            nullptr));
    }
    void TearDown() override {
        schema.reset();
        ResetShare();
        Drain();
    }
    HWND Form() const { return schema->MainForm->Control->Handle(); }
    TForm& FormControl() const { return *schema->MainForm->FormControl(); }
    // What Windows sends when the form reaches a screen of another DPI:
    // the new DPI and the rectangle it suggests, the old one scaled.
    void MoveTo(int dpi, const RECT& suggested) {
        SendMessageA(Form(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
        Drain();
    }

    std::unique_ptr<TClassMainForm_5CA0380> schema;
};

TEST_F(DpiChange, ToAnotherDpiAndBackGivesEveryWindowAndFontAgain) {
    const Look before = LookAt(Form());
    ASSERT_GE(before.windows.size(), 25u);
    RECT big = before.form;
    big.right = big.left + ScaleToDpi(before.form.right - before.form.left, 144);
    big.bottom = big.top + ScaleToDpi(before.form.bottom - before.form.top, 144);
    MoveTo(144, big);
    EXPECT_EQ(FormControl().FormDpi(), 144);
    const Look at144 = LookAt(Form());
    EXPECT_EQ(Text(at144.form), Text(big)) << "the form takes the suggested rectangle";
    MoveTo(96, before.form);
    const Look after = LookAt(Form());
    EXPECT_EQ(Text(after.form), Text(before.form));
    ASSERT_EQ(after.windows.size(), before.windows.size());
    for (size_t i = 0; i < before.windows.size(); ++i) {
        const Window &b = before.windows[i], &a = after.windows[i];
        EXPECT_EQ(a.hwnd, b.hwnd) << "the same windows, in the same order";
        EXPECT_EQ(Text(a.rect), Text(b.rect)) << Name(b);
        EXPECT_EQ(a.text, b.text) << Name(b);
        EXPECT_EQ(a.fontHeight, b.fontHeight) << Name(b);
    }
}

TEST_F(DpiChange, AtTheNewDpiEveryPlacedWindowIsItsTablesPlaceScaled) {
    const Look before = LookAt(Form());
    RECT client96{};
    GetClientRect(Form(), &client96);
    RECT big = before.form;
    big.right = big.left + ScaleToDpi(before.form.right - before.form.left, 144);
    big.bottom = big.top + ScaleToDpi(before.form.bottom - before.form.top, 144);
    MoveTo(144, big);
    const Look at = LookAt(Form());
    RECT client{};
    GetClientRect(Form(), &client);
    ASSERT_EQ(at.windows.size(), before.windows.size());
    int placed = 0;
    for (size_t i = 0; i < before.windows.size(); ++i) {
        const Window &b = before.windows[i], &a = at.windows[i];
        if (GetParent(b.hwnd) != Form()) continue;  // toolbars fill their buttons; the panel places its own
        RECT want = Scaled(b.rect, 144);
        // Aligned to the right edge, the whole height (the panel and its
        // bar): their distances to the client area's right edge scale. This
        // process's frame keeps its size, so the client area grows by more.
        if (b.rect.top == 0 && b.rect.bottom == client96.bottom) {
            const int w = want.right - want.left;
            want.left = client.right - ScaleToDpi(client96.right - b.rect.left, 144);
            want.right = want.left + w;
            want.bottom = client.bottom;
        }
        EXPECT_NEAR(a.rect.left, want.left, 1) << Name(b) << " at " << Text(a.rect);
        EXPECT_NEAR(a.rect.top, want.top, 1) << Name(b) << " at " << Text(a.rect);
        ++placed;
        if (b.fontHeight) {
            EXPECT_EQ(a.fontHeight, FontSizeToHeightAt(8, 144)) << Name(b);
        }
        if (b.cls == "Static") continue;  // the label fits its text in the font of the new DPI
        EXPECT_NEAR(a.rect.right - a.rect.left, want.right - want.left, 1) << Name(b) << " at " << Text(a.rect);
        // Tool buttons (buttons without a text) fit their toolbar's height,
        // which follows the font and the images.
        if (b.cls != "Button" || !b.text.empty()) {
            EXPECT_NEAR(a.rect.bottom - a.rect.top, want.bottom - want.top, 1) << Name(b) << " at " << Text(a.rect);
        }
    }
    EXPECT_GE(placed, 14);
    // What the program reads back keeps the unit the schema set it in.
    EXPECT_EQ(schema->ToolBtn1->Left, 25);
    EXPECT_EQ(schema->ToolBtn1->Width, 105);
    EXPECT_EQ(schema->Label->Top, 160);
    EXPECT_EQ(schema->MainForm->Width, 838);
}

TEST_F(DpiChange, AnUnreadableDpiCountsAsTheBase) {
    const Look before = LookAt(Form());
    for (int dpi : {0, 10, 20000}) {
        MoveTo(dpi, before.form);
        EXPECT_EQ(FormControl().FormDpi(), 96) << dpi;
        const Look after = LookAt(Form());
        for (size_t i = 0; i < before.windows.size() && i < after.windows.size(); ++i)
            EXPECT_EQ(Text(after.windows[i].rect), Text(before.windows[i].rect)) << Name(before.windows[i]);
    }
}

// A change that changes nothing holds nothing, so it leaves nothing held:
// the form still realigns its children when it is resized afterwards.
TEST_F(DpiChange, ToTheSameDpiTheFormStillAlignsWhenResized) {
    auto& child = *static_cast<TClassChildPanel_5CBD610*>(schema->MultiElement->Child->Schema);
    const HWND panel = child.Panel->Control->Handle();
    auto rightGap = [&] {
        RECT client{}, p{};
        GetClientRect(Form(), &client);
        GetWindowRect(panel, &p);
        MapWindowPoints(nullptr, Form(), reinterpret_cast<POINT*>(&p), 2);
        return client.right - p.right;
    };
    const int gap = rightGap();
    RECT at{};
    GetWindowRect(Form(), &at);
    MoveTo(FormControl().FormDpi(), at);
    ASSERT_EQ(FormControl().FormDpi(), 96);
    for (int grow : {120, -60}) {
        SCOPED_TRACE(grow);
        GetWindowRect(Form(), &at);
        SetWindowPos(Form(), nullptr, 0, 0, at.right - at.left + grow, at.bottom - at.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        Drain();
        EXPECT_EQ(rightGap(), gap) << "the right-aligned panel stays at the form's right edge";
    }
}

// Nothing is painted or erased while the controls change one by one: the
// form's windows paint once, after all of them have their new places.
TEST_F(DpiChange, NoWindowPaintsBeforeEveryOneHasItsNewPlace) {
    const Look before = LookAt(Form());
    struct Watch {
        std::vector<TControl*> painted;
        bool Hook(TMsg& m, LRESULT&) {
            if (m.message == WM_PAINT || m.message == WM_NCPAINT || m.message == WM_ERASEBKGND)
                painted.push_back(TControl::FromHandle(m.hwnd));
            return false;
        }
    } watch;
    FormControl().AttachHook(TMessageSlot::Of<&Watch::Hook>(&watch));
    for (const Window& w : before.windows)
        if (TControl* c = TControl::FromHandle(w.hwnd)) c->AttachHook(TMessageSlot::Of<&Watch::Hook>(&watch));
    RECT big = before.form;
    big.right = big.left + ScaleToDpi(before.form.right - before.form.left, 192);
    big.bottom = big.top + ScaleToDpi(before.form.bottom - before.form.top, 192);
    SendMessageA(Form(), WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&big));
    EXPECT_TRUE(watch.painted.empty()) << watch.painted.size() << " paints inside the change";
    schema.reset();  // the hooks' target goes before the controls could call it
}

}  // namespace

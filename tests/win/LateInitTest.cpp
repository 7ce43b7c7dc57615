// Elements initialised while events are on, as a container's child built on
// request after the start is: what Init does to the window reaches the
// elements linked to its hide, show, move and resize.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "elements/zkButton.h"
#include "elements/zkCheckBox.h"
#include "elements/zkLabel.h"
#include "elements/zkPanel.h"
#include "elements/zkToolBtn.h"
#include "schemas/zkMainForm_5CA0380.h"
#include "tests/win/Support.h"
#include "ui/Form.h"

namespace {

const char* const kPoints[] = {"hide", "show", "move", "resize"};

struct Recorder {
    std::vector<std::string> log;
    void Take(TData&, uint16_t point) { log.push_back(kPoints[point]); }
    void Link(TZKWin& e) {
        BindPoint<&Recorder::Take>(0, e.onHide, this);
        BindPoint<&Recorder::Take>(1, e.onShow, this);
        BindPoint<&Recorder::Take>(2, e.onMove, this);
        BindPoint<&Recorder::Take>(3, e.onResize, this);
    }
};

using Make = std::function<std::unique_ptr<TZKWin>(TControl* parent)>;

// Configured as the bench configures each, not yet initialised.
template <class E, class Configure>
Make Element(int left, int top, int width, int height, Configure configure) {
    return [=](TControl* parent) {
        auto e = std::make_unique<E>(parent);
        StandardSettings(*e);
        Place(*e, left, top, width, height);
        configure(*e);
        return std::unique_ptr<TZKWin>(std::move(e));
    };
}

struct Row {
    const char* element;
    Make make;
    std::vector<std::string> events;
};

TEST(LateInit, EachElementFiresWhatInitsStepsDoToItsWindow) {
    ResetShare();
    auto form = ShownForm("late", 60, 60, 500, 360);
    Drain();
    // Events on, Started false: a container building its child after the start.
    EnableEvents();
    // Each row: what Init fires, in order, and the step each comes from.
    const Row rows[] = {
        // Made shown, as the platform makes it: Init's hide before Visible is
        // applied fires onHide, applying Visible onShow.
        {"push button", Element<TZKButton>(20, 20, 120, 26, [](TZKButton& b) {
             b.Caption = "Get checked";
             b.SetIcon(nullptr);
             b.ShellIconIndex = TZKButton::NoShellIcon;
         }),
         {"hide", "show"}},
        // Likewise: the hide, then Visible.
        {"check box", Element<TZKCheckBox>(20, 60, 120, 20, [](TZKCheckBox& c) {
             c.SetCaption("Enabled/Disabled");
             c.SetChecked(0);
         }),
         {"hide", "show"}},
        // The hide, then Visible; then its own step after the base's puts
        // its caption on it, and the fit to the text resizes it.
        {"label", Element<TZKLabel>(20, 100, 10, 13, [](TZKLabel& l) {
             l.SetAutoSize(1);
             l.Caption = "0";
         }),
         {"hide", "show", "resize"}},
        // As the child panel schema has it: at the right edge, with a
        // splitter. Made hidden: the alignment and the hide find nothing
        // shown. Visible shows it and the parent aligns it at its edge (move,
        // resize); the splitter's step takes the bar's room and the spacing
        // from its width (resize) and shows the bar beside it, which aligns
        // it back at the edge (move).
        {"panel", Element<TZKPanel>(200, 20, 100, 60, [](TZKPanel& p) {
             p.Align = alRight;
             p.SplitterMaker = StdSplitterMaker;
             p.SplitterSize = 4;
             p.SplitterColor = 0x808080;
             p.BorderWidth = 1;
             p.BevelInner = bvRaised;
             p.BevelWidth = 1;
         }),
         {"show", "move", "resize", "resize", "move"}},
        // As the child panel's: aligned to the top. Made hidden: nothing to
        // hide. Visible shows it and the parent aligns it at its top (move,
        // resize); its own steps after the base's give it its toolbar
        // button's height (resize).
        {"tool button", Element<TZKToolBtn>(20, 140, 135, 65, [](TZKToolBtn& b) {
             NoSplitterSettings(b);
             b.Align = alTop;
             b.TransparentBar = 1;
             b.Caption = "Push";
             b.IconSize = 24;
             b.ImageIndex = -1;
             b.CheckedImageIndex = -1;
         }),
         {"show", "move", "resize", "resize"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.element);
        Recorder seen;
        std::unique_ptr<TZKWin> e = r.make(form.get());
        seen.Link(*e);
        e->Init();
        EXPECT_EQ(seen.log, r.events);
        e.reset();
        Drain();
    }
    ResetShare();
}

}  // namespace

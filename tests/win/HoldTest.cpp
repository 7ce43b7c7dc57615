// The holds on a control: what a hold defers happens once, when the last one
// of its kind ends; a hold is released once, whatever calls it; and a
// control that goes while held, or in a handler its release runs, takes
// nothing of its holds with it.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <new>

#include "tests/win/Support.h"
#include "ui/Control.h"
#include "ui/Form.h"
#include "ui/Hold.h"

namespace {

TRect R(int x, int y, int w, int h) { return {x, y, x + w, y + h}; }

TRect OnScreen(const TControl& c, const TControl& parent) {
    RECT r{};
    GetWindowRect(c.Handle(), &r);
    MapWindowPoints(nullptr, parent.Handle(), reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right, r.bottom};
}

class Holds : public ::testing::Test {
protected:
    void SetUp() override {
        form = ShownForm("holds", 40, 40, 400, 300);
        PumpFor(10);
    }
    void TearDown() override { PumpFor(5); }
    std::unique_ptr<TForm> form;
};

TEST_F(Holds, BothKindsDeferUntilTheLastHoldOfTheirKindEnds) {
    TControl parent(form.get(), {});
    parent.SetBounds(0, 0, 200, 100);
    TControl child(&parent, {});
    child.SetAlign(alClient);
    MessageCount count;
    {
        THold outer(parent, THold::placement | THold::alignment);
        {
            TAlignHold inner(parent);
            parent.SetBounds(10, 10, 300, 150);
            parent.SetMargins({1, 1, 1, 1});
        }
        EXPECT_EQ(count.Of(parent.Handle(), WM_WINDOWPOSCHANGING), 0) << "placed before the outer hold ended";
        EXPECT_EQ(count.Of(child.Handle(), WM_WINDOWPOSCHANGING), 0) << "aligned before the outer hold ended";
        EXPECT_EQ(parent.Bounds(), R(10, 10, 300, 150));
    }
    EXPECT_EQ(count.Of(parent.Handle(), WM_WINDOWPOSCHANGING), 1);
    EXPECT_EQ(count.Of(child.Handle(), WM_WINDOWPOSCHANGING), 1) << "aligned more than once";
    EXPECT_EQ(OnScreen(parent, *form), R(10, 10, 300, 150));
    EXPECT_EQ(child.Bounds(), R(3, 3, 294, 144));
}

TEST_F(Holds, AHoldIsReleasedOnceWhateverCallsItAndAnUntakenOneReleasesNothing) {
    TControl c(form.get(), {});
    c.SetBounds(0, 0, 50, 50);
    THold untaken;
    untaken.Release();
    EXPECT_EQ(untaken.Held(), nullptr);
    TPlacementHold keeps(c);
    {
        TPlacementHold twice(c);
        twice.Release();
        twice.Release();  // and once more by its destructor
        c.SetSize(80, 80);
    }
    untaken.Release();
    EXPECT_EQ(c.Bounds(), R(0, 0, 80, 80));
    EXPECT_EQ(OnScreen(c, *form), R(0, 0, 50, 50)) << "placed while a hold is still out";
    keeps.Release();
    EXPECT_EQ(OnScreen(c, *form), R(0, 0, 80, 80));
}

TEST_F(Holds, TakingAgainReleasesWhatTheHoldHeldBefore) {
    TControl a(form.get(), {}), b(form.get(), {});
    THold h(a, THold::placement);
    a.SetBounds(5, 5, 40, 40);
    h.Take(b, THold::placement);
    EXPECT_EQ(OnScreen(a, *form), R(5, 5, 40, 40)) << "the first control is still held";
    EXPECT_EQ(h.Held(), &b);
}

// The control lives in storage of the test's, so that a hold writing into it
// after it went is seen: the storage is filled once the control is gone.
struct InPlace {
    alignas(TControl) unsigned char store[sizeof(TControl)];
    TControl* c = nullptr;
    explicit InPlace(TControl* parent) { c = new (store) TControl(parent, {}); }
    void Destroy() {
        if (!c) return;
        c->~TControl();
        c = nullptr;
        std::memset(store, 0xDD, sizeof store);
    }
    bool Untouched() const {
        for (unsigned char b : store)
            if (b != 0xDD) return false;
        return true;
    }
    ~InPlace() { Destroy(); }
};

TEST_F(Holds, AControlThatGoesWhileHeldTakesNothingOfItsHoldsWithIt) {
    InPlace p(form.get());
    THold both(*p.c, THold::placement | THold::alignment);
    TPlacementHold placement(*p.c);
    p.c->SetBounds(1, 2, 30, 40);
    p.Destroy();
    EXPECT_EQ(both.Held(), nullptr);
    EXPECT_EQ(placement.Held(), nullptr);
    both.Release();
    placement.Release();
    EXPECT_TRUE(p.Untouched()) << "a hold wrote into the control after it went";
}

// A handler that the release runs (the placement's resize, the realign's
// placement of a child) deletes the control that the hold is on, or takes
// and ends a hold of its own.
struct ReleaseHandler {
    enum What { DeleteTheControl, HoldAndEndAgain } what;
    InPlace* p = nullptr;
    int ran = 0;
    void Resized(TControl* c) {
        ++ran;
        if (what == DeleteTheControl) {
            p->Destroy();
            return;
        }
        TPlacementHold inner(*c);
        c->SetPosition(70, 70);
    }
};

struct ReleaseCase {
    const char* name;
    ReleaseHandler::What what;
    uint8_t kinds;
};

const ReleaseCase kReleases[] = {
    {"DeletedByThePlacementsResize", ReleaseHandler::DeleteTheControl, THold::placement},
    {"DeletedByItsRealign", ReleaseHandler::DeleteTheControl, THold::alignment},
    {"DeletedByThePlacementOfBoth", ReleaseHandler::DeleteTheControl, THold::placement | THold::alignment},
    {"HeldAgainInThePlacementsResize", ReleaseHandler::HoldAndEndAgain, THold::placement},
};

class HoldRelease : public Holds, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(HoldRelease, RunsHandlersThatMayDeleteOrHoldTheControl) {
    InPlace p(form.get());
    TControl& c = *p.c;
    c.SetBounds(0, 0, 50, 50);
    // Aligned children of its own, so that a realign places one.
    TControl child(&c, {});
    child.SetAlign(alClient);
    ReleaseHandler handler{GetParam().what, &p};
    const bool aligning = GetParam().kinds == THold::alignment;
    // The realign resizes the child, whose resize deletes the parent.
    (aligning ? child : c).onResize = TNotifySlot::Of<&ReleaseHandler::Resized>(&handler);
    {
        THold h(c, GetParam().kinds);
        THold other(c, THold::alignment);
        other.Release();
        if (aligning)
            c.SetMargins({3, 3, 3, 3});
        else
            c.SetSize(90, 90);
        // Released in its destructor: the control may go on the way.
    }
    EXPECT_EQ(handler.ran, 1);
    if (GetParam().what == ReleaseHandler::DeleteTheControl) {
        EXPECT_EQ(p.c, nullptr);
        EXPECT_TRUE(p.Untouched()) << "the release went on into the control it deleted";
    } else {
        EXPECT_EQ(OnScreen(c, *form), R(70, 70, 90, 90)) << "the handler's own hold or the outer end lost a place";
        EXPECT_EQ(c.Bounds(), R(70, 70, 90, 90));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HoldRelease, ::testing::ValuesIn(kReleases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

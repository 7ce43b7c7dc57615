// Holds on a control: while one is out, what must not happen one step at a
// time is gathered, and done once when the last hold of its kind ends:
//   placement: the control's placements and frame changes; Bounds answers
//              the gathered place, and the window is placed once (or when
//              it is shown);
//   alignment: the alignment of its children, done once.
// A form's DPI change holds the alignment of every control on it this way.
//
// A hold is an object, so it cannot be released without having been taken,
// nor twice. Every hold out on a control is known to it: when the control
// goes while held, its holds let go of it and release nothing. A handler run
// by a release may add, delete or hold controls, this one included.
#pragma once

#include <cstdint>

#include "ui/Layout.h"

class TControl;

class THold {
public:
    enum Kind : uint8_t { placement = 1, alignment = 2 };

    THold() = default;
    THold(TControl& c, uint8_t kinds) { Take(c, kinds); }
    ~THold() { Release(); }
    THold(const THold&) = delete;
    THold& operator=(const THold&) = delete;

    // Takes the kinds of hold on c; a hold already out is released first.
    void Take(TControl& c, uint8_t kinds);
    // Ends what this hold took; nothing once done, or when the control went.
    void Release();
    // The control held; null when nothing is, or once it went.
    TControl* Held() const { return c_; }

private:
    friend class THoldState;
    TControl* c_ = nullptr;
    uint8_t kinds_ = 0;
    THold* next_ = nullptr;  // the control's next hold out
};

// What the holds out on one control gather. The control owns it; only holds
// change the counts, which therefore never go below 0.
class THoldState {
public:
    THoldState() = default;
    ~THoldState();  // the holds still out let go of the control
    THoldState(const THoldState&) = delete;
    THoldState& operator=(const THoldState&) = delete;

    bool Placing() const { return placements_ > 0; }  // placements are gathered
    bool Aligning() const { return alignments_ > 0; }  // alignment is deferred

    TRect bounds;               // while Placing: where the window goes
    bool frame = false;         // while Placing: a frame change waits
    bool alignPending = false;  // while Aligning: a realign waits

private:
    friend class THold;
    int placements_ = 0, alignments_ = 0;
    THold* first_ = nullptr;  // the holds out, last taken first
    void Unlink(THold* h);
};

// The kinds one at a time, for the common cases.
struct TPlacementHold : THold {
    explicit TPlacementHold(TControl& c) : THold(c, placement) {}
};
struct TAlignHold : THold {
    explicit TAlignHold(TControl& c) : THold(c, alignment) {}
};

// A splitter bar: aligned like the control created just before it, it resizes
// that control when dragged, within the smallest sizes of both neighbours.
#pragma once

#include "ui/Control.h"

class TSplitter : public TControl {
public:
    TSplitter(TControl* parent, int minPrev, int minNext);

    int minPrev, minNext;
    TControl* Prev() const { return prev_; }

protected:
    bool HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

private:
    TControl* Next() const;
    bool Horizontal() const { return align == alLeft || align == alRight; }
    TControl* prev_ = nullptr;
    bool dragging_ = false;
    int dragStart_ = 0;      // screen coordinate along the axis at the press
    int prevStart_ = 0;      // the previous control's size then
    int nextStart_ = 0;
};

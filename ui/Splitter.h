// A splitter bar: aligned like the control created just before it (bars
// made before it aside), it resizes that control when dragged, within the
// smallest sizes of both neighbours.
#pragma once

#include "ui/Control.h"

class TSplitter : public TControl {
public:
    TSplitter(TControl* parent, int minPrev, int minNext);
    // An element may carry two bars (its companion and a GDI+ one): both
    // resize the element, not one the other.
    bool IsSplitter() const override { return true; }

    int minPrev, minNext;
    TControl* Prev() const { return prev_; }

protected:
    bool HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

private:
    TControl* Next() const;
    bool Horizontal() const { return align == alLeft || align == alRight; }
    int Extent(const TControl& c) const;
    int RoomAfter() const;
    void OnLButtonDown(LPARAM lp);
    void OnMouseMove(LPARAM lp);
    void OnDragEnd(bool released);
    bool OnPaint();

    TControl* prev_ = nullptr;  // the pane it resizes: the sibling made just before it
    bool dragging_ = false;     // between the press and the release or the capture's loss
    int dragStart_ = 0;         // screen coordinate along the axis at the press
    int prevStart_ = 0;         // the previous control's size then
    int nextStart_ = 0;         // the next pane's size then, or the room after us
};

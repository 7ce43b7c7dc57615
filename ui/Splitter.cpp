#include "ui/Splitter.h"

namespace {
// Where the message says the mouse was, in screen coordinates: the cursor may
// be elsewhere by the time the message is handled, and a sent message has no
// cursor of its own. Mapped now, since the splitter moves while it is dragged.
POINT MessagePoint(HWND hwnd, LPARAM lp) {
    POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    ClientToScreen(hwnd, &p);
    return p;
}
}  // namespace

TSplitter::TSplitter(TControl* parent, int minPrev_, int minNext_)
    : TControl(parent, CreateArgs{}), minPrev(minPrev_), minNext(minNext_) {
    // We are the last one; the pane is the last before us that is no bar.
    const auto& sib = parent->Children();
    for (size_t i = sib.size() - 1; i-- > 0 && !prev_;)
        if (!sib[i]->IsSplitter()) prev_ = sib[i];
    align = prev_ ? prev_->align : alNone;
    SetCursor(LoadCursor(nullptr, Horizontal() ? IDC_SIZEWE : IDC_SIZENS));
    if (align != alNone) parent->Realign();
}

TControl* TSplitter::Next() const {
    const auto& sib = Parent()->Children();
    bool after = false;
    for (TControl* c : sib) {
        if (after && c->align != alNone && c->Visible()) return c;
        if (c == this) after = true;
    }
    return nullptr;
}

// The size along the axis the splitter moves on.
int TSplitter::Extent(const TControl& c) const { return Horizontal() ? c.Width() : c.Height(); }

int TSplitter::RoomAfter() const {
    // No pane after us: the room left up to the parent's far edge.
    const TRect pc = Parent()->ClientRect(), me = Bounds();
    switch (align) {
    case alLeft: return pc.right - me.right;
    case alRight: return me.left - pc.left;
    case alTop: return pc.bottom - me.bottom;
    default: return me.top - pc.top;
    }
}

bool TSplitter::HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    switch (msg) {
    case WM_LBUTTONDOWN: OnLButtonDown(lp); break;
    case WM_MOUSEMOVE: OnMouseMove(lp); break;
    case WM_LBUTTONUP: OnDragEnd(true); break;
    case WM_CAPTURECHANGED: OnDragEnd(false); break;
    case WM_PAINT: return OnPaint() || TControl::HandleMessage(msg, wp, lp, result);
    default: break;
    }
    // The slots see every mouse message too.
    return TControl::HandleMessage(msg, wp, lp, result);
}

void TSplitter::OnLButtonDown(LPARAM lp) {
    if (!prev_ || !Parent()) return;
    const POINT p = MessagePoint(Handle(), lp);
    dragging_ = true;
    dragStart_ = Horizontal() ? p.x : p.y;
    prevStart_ = Extent(*prev_);
    const TControl* next = Next();
    nextStart_ = next ? Extent(*next) : RoomAfter();
    Capture();
}

void TSplitter::OnMouseMove(LPARAM lp) {
    if (!dragging_) return;
    const POINT p = MessagePoint(Handle(), lp);
    int delta = (Horizontal() ? p.x : p.y) - dragStart_;
    if (align == alRight || align == alBottom) delta = -delta;
    const int size = SplitterDrag(prevStart_, nextStart_, delta, minPrev, minNext);
    if (Horizontal())
        prev_->SetWidth(size);
    else
        prev_->SetHeight(size);
    Parent()->Realign();
}

void TSplitter::OnDragEnd(bool released) {
    if (!dragging_) return;
    dragging_ = false;
    // A lost capture needs no release.
    if (released) ReleaseMouse();
}

bool TSplitter::OnPaint() {
    if (onPaint) return false;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(Handle(), &ps);
    RECT r;
    GetClientRect(Handle(), &r);
    // A one-line raised frame: a bar a few pixels thick still shows its colour.
    DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT);
    EndPaint(Handle(), &ps);
    return true;
}

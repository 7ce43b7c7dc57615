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
    const auto& sib = parent->Children();
    if (sib.size() >= 2) prev_ = sib[sib.size() - 2];  // we are the last one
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

bool TSplitter::HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    switch (msg) {
    case WM_LBUTTONDOWN:
        if (prev_ && Parent()) {
            const POINT p = MessagePoint(Handle(), lp);
            dragging_ = true;
            dragStart_ = Horizontal() ? p.x : p.y;
            prevStart_ = Horizontal() ? prev_->Width() : prev_->Height();
            TControl* next = Next();
            if (next) {
                nextStart_ = Horizontal() ? next->Width() : next->Height();
            } else {
                // No pane after us: the room left up to the parent's far edge.
                TRect pc = Parent()->ClientRect(), me = Bounds();
                nextStart_ = align == alLeft ? pc.right - me.right
                           : align == alRight ? me.left - pc.left
                           : align == alTop ? pc.bottom - me.bottom
                                            : me.top - pc.top;
            }
            Capture();
        }
        break;
    case WM_MOUSEMOVE:
        if (dragging_) {
            const POINT p = MessagePoint(Handle(), lp);
            int delta = (Horizontal() ? p.x : p.y) - dragStart_;
            if (align == alRight || align == alBottom) delta = -delta;
            int size = SplitterDrag(prevStart_, nextStart_, delta, minPrev, minNext);
            if (Horizontal())
                prev_->SetWidth(size);
            else
                prev_->SetHeight(size);
            Parent()->Realign();
        }
        break;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
        if (dragging_) {
            dragging_ = false;
            if (msg == WM_LBUTTONUP) ReleaseMouse();
        }
        break;
    case WM_PAINT: {
        if (onPaint) break;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(Handle(), &ps);
        RECT r;
        GetClientRect(Handle(), &r);
        DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
        EndPaint(Handle(), &ps);
        return true;
    }
    }
    return TControl::HandleMessage(msg, wp, lp, result);
}

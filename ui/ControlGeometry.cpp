// A control's place: its bounds, the placements a hold gathers, its
// children's alignment and its size limits.
#include "ui/Control.h"

#include <algorithm>

#include "ui/Form.h"

// ---- geometry ----

TRect TControl::Bounds() const {
    if (Gathering()) return holds_.bounds;
    RECT r{};
    GetWindowRect(Handle(), &r);
    if (parent_ && !IsForm()) MapWindowPoints(nullptr, parent_->Handle(), reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right, r.bottom};
}

TRect TControl::ClientRect() const {
    RECT r{};
    GetClientRect(Handle(), &r);
    return {r.left, r.top, r.right, r.bottom};
}

// A placement that changes nothing is not made: under Wine even that costs
// round trips, and the messages it sends report no change.
//
// A child's placements leave erasing to its next paint (SWP_DEFERERASE):
// erased at once, under Wine each one draws the background synchronously,
// a dozen round trips on a shown form, for what the paint does anyway.
UINT TControl::PlaceFlags() const {
    return SWP_NOZORDER | SWP_NOACTIVATE | (parent_ && !IsForm() ? SWP_DEFERERASE : 0);
}

void TControl::SetBounds(int x, int y, int w, int h) {
    w = std::max(w, 0);
    h = std::max(h, 0);
    const TRect b = Bounds();
    const bool move = b.left != x || b.top != y, size = b.Width() != w || b.Height() != h;
    if (!move && !size) return;
    Place({x, y, x + w, y + h}, (move ? 0 : SWP_NOMOVE) | (size ? 0 : SWP_NOSIZE));
}

void TControl::SetPosition(int x, int y) {
    const TRect b = Bounds();
    if (b.left == x && b.top == y) return;
    Place({x, y, x + b.Width(), y + b.Height()}, SWP_NOSIZE);
}

void TControl::SetSize(int w, int h) {
    w = std::max(w, 0);
    h = std::max(h, 0);
    const TRect b = Bounds();
    if (b.Width() == w && b.Height() == h) return;
    Place({b.left, b.top, b.left + w, b.top + h}, SWP_NOMOVE);
}

void TControl::Place(const TRect& b, UINT flags) {
    if (Gathering()) {
        holds_.bounds = b;
        return;
    }
    SetWindowPos(Handle(), nullptr, b.left, b.top, b.Width(), b.Height(), PlaceFlags() | flags);
}

void TControl::PlaceHeld() {
    if (Gathering()) PlaceHeldWith(nullptr, PlaceFlags(), false);
}

void TControl::PlaceHeldWith(HWND after, UINT flags, bool always) {
    HWND h = Handle();
    if (!h) return;
    const bool held = Gathering();
    const TRect want = held ? holds_.bounds : Bounds();
    if (held && holds_.frame) flags |= SWP_FRAMECHANGED;
    if (held) holds_.frame = false;
    const bool wasPlacing = placingHeld_;
    placingHeld_ = true;  // Bounds is the window's again, and placements are made
    const TRect b = Bounds();
    if (b.left == want.left && b.top == want.top) flags |= SWP_NOMOVE;
    if (b.Width() == want.Width() && b.Height() == want.Height()) flags |= SWP_NOSIZE;
    const bool changes = !(flags & SWP_NOMOVE) || !(flags & SWP_NOSIZE) || (flags & SWP_FRAMECHANGED);
    // A handler of the placement's messages may delete this control.
    const THold alive(*this, 0);
    if (always || changes) SetWindowPos(h, after, want.left, want.top, want.Width(), want.Height(), flags);
    if (!alive.Held()) return;
    // Where the platform put it, or a handler moved it while it was placed.
    if (held) holds_.bounds = Bounds();
    placingHeld_ = wasPlacing;
}

// ---- alignment ----

// Alignment runs only when something it depends on changed, and only for a
// parent with aligned children: the rest of the time it would only read
// every child's place to move none of them.
void TControl::SetAlign(TAlign a) {
    if (a == align) return;
    align = a;
    if (parent_) parent_->Realign();
}

void TControl::SetMargins(const TRect& m) {
    if (m == margins) return;
    margins = m;
    Realign();
}

void TControl::SetSpacing(int s) {
    if (s == spacing) return;
    spacing = s;
    Realign();
}

bool TControl::HasAlignedChildren() const {
    for (const TControl* c : children_)
        if (c->align != alNone) return true;
    return false;
}

void TControl::Realign() {
    if (aligning_ || !Handle() || !HasAlignedChildren()) return;
    if (holds_.Aligning()) {
        holds_.alignPending = true;
        return;
    }
    std::vector<TAlignItem> items;
    items.reserve(children_.size());
    for (TControl* c : children_) items.push_back({c->align, c->Visible() || c->alignedAsShown_, c->Bounds()});
    AlignChildren(ClientRect(), margins, spacing, items);
    // A child's handler may delete us, or add or remove children: the rest
    // is then aligned anew, or not at all.
    const std::vector<TControl*> order = children_;
    const THold alive(*this, 0);
    aligning_ = true;  // moving children must not realign us again
    for (size_t i = 0; i < order.size(); ++i) {
        TControl* c = order[i];
        if (c->align == alNone || !items[i].visible) continue;
        const TRect& r = items[i].rect;
        if (r == c->Bounds()) continue;
        c->SetBounds(r.left, r.top, r.Width(), r.Height());
        if (!alive.Held()) return;
        if (children_ != order) {
            aligning_ = false;
            Realign();
            return;
        }
    }
    aligning_ = false;
}

void TControl::SetVisible(bool on) {
    if (on == Visible()) return;
    if (on) PlaceHeld();  // shown where it is to be
    ShowWindow(Handle(), on ? (IsForm() ? SW_SHOW : SW_SHOWNA) : SW_HIDE);
    if (parent_ && align != alNone) parent_->Realign();
}

void TControl::RaiseAndShow(bool show) {
    PlaceHeldWith(HWND_TOP, SWP_NOACTIVATE | SWP_NOOWNERZORDER | (show ? SWP_SHOWWINDOW | SWP_DEFERERASE : SWP_HIDEWINDOW),
                  true);
}

bool TControl::OnGetMinMaxInfo(MINMAXINFO& mm) const {
    if (maxWidth > 0) mm.ptMaxSize.x = mm.ptMaxTrackSize.x = maxWidth;
    if (maxHeight > 0) mm.ptMaxSize.y = mm.ptMaxTrackSize.y = maxHeight;
    if (minWidth > 0) mm.ptMinTrackSize.x = minWidth;
    if (minHeight > 0) mm.ptMinTrackSize.y = minHeight;
    return false;
}


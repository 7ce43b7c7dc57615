// The mouse and keys as a control's slots see them: events with the
// modifiers, the mouse's entry and leave (emulated where the platform tracks
// nothing), capture.
#include "ui/Control.h"

namespace {
uint32_t AltBit() { return GetKeyState(VK_MENU) < 0 ? TMouseEvent::kAltDown : 0; }
}  // namespace

// ---- mouse capture ----

void TControl::Capture() { SetCapture(Handle()); }
void TControl::ReleaseMouse() { ReleaseCapture(); }

// ---- mouse and keys ----

TMouseEvent TControl::MouseEventAt(uint8_t button, WPARAM wp, LPARAM lp) const {
    TMouseEvent e;
    e.button = button;
    e.keys = static_cast<uint32_t>(LOWORD(wp)) | AltBit();
    e.x = static_cast<int16_t>(GET_X_LPARAM(lp));
    e.y = static_cast<int16_t>(GET_Y_LPARAM(lp));
    return e;
}

// Answers whether the slot stopped the event.
bool TControl::FireMouse(const TMouseSlot& slot, TMouseEvent e) {
    if (!slot) return false;
    slot(this, e);
    return e.stop != 0;
}

bool TControl::OnMouseButton(const TMouseSlot& slot, uint8_t button, WPARAM wp, LPARAM lp) {
    return FireMouse(slot, MouseEventAt(button, wp, lp));
}

bool TControl::OnMouseMove(WPARAM wp, LPARAM lp) {
    const TMouseEvent e = MouseEventAt(TMouseEvent::mbNone, wp, lp);
    // Without a test of its own, the first move over us is the entry.
    if (!mouseInside_ && !onMouseOverTest) NoteMouseEntry();
    return FireMouse(onMouseMove, e);
}

void TControl::NoteMouseEntry() {
    mouseInside_ = true;
    if (++entries_ == 0) entries_ = 1;  // 0 marks the platform's own leaves
    TrackLeave();
    if (onMouseEnter) onMouseEnter(this);
}

bool TControl::LeaveTracked() const {
    TRACKMOUSEEVENT t{sizeof t, TME_QUERY, nullptr, 0};
    return TrackMouseEvent(&t) && t.hwndTrack == Handle() && (t.dwFlags & TME_LEAVE);
}

// The platform tells us when the mouse leaves. When it is no longer over us
// at the call, Windows posts the leave at once and tracks nothing; Wine
// tracks nothing and posts nothing, so the leave is posted here. A second
// leave finds the mouse outside already and is dropped, as is one of ours
// that was meant for an earlier entry.
void TControl::TrackLeave() {
    TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, Handle(), 0};
    TrackMouseEvent(&t);
    if (!LeaveTracked()) PostMessageA(Handle(), WM_MOUSELEAVE, 0, static_cast<LPARAM>(entries_));
}

void TControl::TestMouseOver() {
    const bool over = onMouseOverTest(this);
    if (over == mouseInside_) return;
    if (over)
        NoteMouseEntry();
    else
        mouseInside_ = false;  // the next true answer is an entry again
}

bool TControl::OnMouseWheel(WPARAM wp, LPARAM lp) {
    TMouseEvent e = MouseEventAt(TMouseEvent::mbNone, wp, lp);
    POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};  // the wheel reports screen points
    ScreenToClient(Handle(), &p);
    e.x = static_cast<int16_t>(p.x);
    e.y = static_cast<int16_t>(p.y);
    e.keys = (static_cast<uint32_t>(HIWORD(wp)) << 16) | LOWORD(wp) | AltBit();
    return FireMouse(onMouseWheel, e);
}

bool TControl::OnMouseLeave(LPARAM lp) {
    // Stale: the mouse is not inside for us; the window's own handling still runs.
    if (!mouseInside_ || (lp != 0 && static_cast<uint32_t>(lp) != entries_)) return false;
    mouseInside_ = false;
    if (onMouseLeave) onMouseLeave(this);
    return false;
}

bool TControl::OnKey(const TKeySlot& slot, WPARAM key) {
    if (!slot) return false;
    TKeyEvent e;
    e.key = static_cast<uint32_t>(key);
    slot(this, e);
    return e.stop != 0;
}


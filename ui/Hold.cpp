#include "ui/Hold.h"

#include "ui/Control.h"

void THold::Take(TControl& c, uint8_t kinds) {
    Release();
    THoldState& s = c.holds_;
    if (kinds & placement) {
        if (s.placements_ == 0) {
            s.bounds = c.Bounds();  // the window's own: this hold does not count yet
            s.frame = false;
        }
        ++s.placements_;
    }
    if (kinds & alignment) ++s.alignments_;
    c_ = &c;
    kinds_ = kinds;
    next_ = s.first_;
    s.first_ = this;
}

void THold::Release() {
    TControl* c = c_;
    if (!c) return;
    const uint8_t kinds = kinds_;
    kinds_ = 0;
    // The hold stays linked while its release runs handlers: if the control
    // goes in one of them, c_ is cleared and nothing more is touched.
    if (kinds & placement) {
        // Still counted while the gathered placement is made, so that a hold
        // taken and ended inside it places nothing of its own.
        if (c->holds_.placements_ == 1) c->PlaceHeld();
        if (!c_) return;
        --c->holds_.placements_;
    }
    if (kinds & alignment) {
        THoldState& s = c->holds_;
        if (--s.alignments_ == 0 && s.alignPending) {
            s.alignPending = false;
            c->Realign();
            if (!c_) return;
        }
    }
    c->holds_.Unlink(this);
    c_ = nullptr;
}

void THoldState::Unlink(THold* h) {
    for (THold** p = &first_; *p; p = &(*p)->next_)
        if (*p == h) {
            *p = h->next_;
            h->next_ = nullptr;
            return;
        }
}

THoldState::~THoldState() {
    for (THold* h = first_; h;) {
        THold* next = h->next_;
        h->c_ = nullptr;
        h->next_ = nullptr;
        h = next;
    }
    first_ = nullptr;
}

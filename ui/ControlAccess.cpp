// What a control tells a screen reader: its description, its default
// action, and the win events for a client holding its object.
#include "ui/Control.h"

// ---- accessibility ----

void TControl::DescribeAccess(TAccessInfo& info) {
    if (onAccessInfo) onAccessInfo(this, info);
}

HRESULT TControl::DoAccessAction() { return onAccessAction ? onAccessAction(this) : DISP_E_MEMBERNOTFOUND; }

void TControl::NotifyAccess(DWORD event) const {
    // Nobody listens to an object nobody asked for.
    if (access_.Made()) NotifyAccessible(Handle(), event);
}

bool TControl::OnGetObject(WPARAM wp, LPARAM lp, LRESULT& result) {
    if (static_cast<LONG>(lp) != OBJID_CLIENT || !Describes()) return false;
    auto describe = [](void* c, TAccessInfo& info) { static_cast<TControl*>(c)->DescribeAccess(info); };
    auto act = [](void* c) { return static_cast<TControl*>(c)->DoAccessAction(); };
    result = access_.Answer(Handle(), wp, describe, act, this);
    return result != 0;
}


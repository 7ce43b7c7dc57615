// What a screen reader learns of a control, through Active Accessibility.
// A control that describes itself answers WM_GETOBJECT for its client area
// with an object of ours, made on the first request; the system's own
// object for the window answers the rest (place, focus, navigation). Once
// the control goes, every call on the object answers "disconnected".
#pragma once

#include <string>

#include "ui/Win32.h"

// Asked anew at every call, so that it never goes stale.
struct TAccessInfo {
    std::string name;           // with ownName: the name (empty: none)
    bool ownName = false;       // else the system's, the window text
    std::string description;    // empty: none
    std::string defaultAction;  // empty: none
    long role = 0;              // a ROLE_SYSTEM_ value; 0: the system's
    long addState = 0;          // STATE_SYSTEM_ bits added to the system's
    long dropState = 0;         // and taken from them
    // The value read out: a slider's or a progress bar's position, an edit's
    // text. With ownValue, value (empty: none); else a ranged control's
    // position; else the system's. A control raises
    // EVENT_OBJECT_VALUECHANGE (TControl::NotifyValueChange) when it changes.
    std::string value;
    bool ownValue = false;
    bool ranged = false;        // minimum, maximum and position say where it stands
    long minimum = 0, maximum = 0, position = 0;
};

class TAccessible;

// The control's end of its object: empty until a client asks.
class TAccessibleLink {
public:
    TAccessibleLink() = default;
    ~TAccessibleLink() { Disconnect(); }
    TAccessibleLink(const TAccessibleLink&) = delete;
    TAccessibleLink& operator=(const TAccessibleLink&) = delete;

    // The answer to WM_GETOBJECT (OBJID_CLIENT) for the window of whatever
    // describe and act answer for: the object, made now if there is none.
    // 0 when the platform cannot make it (the system's object then answers).
    using Describe = void (*)(void* owner, TAccessInfo& info);
    using Act = HRESULT (*)(void* owner);
    LRESULT Answer(HWND window, WPARAM wp, Describe describe, Act act, void* owner);
    // From here the object, which a client may keep, answers "disconnected".
    void Disconnect();
    bool Made() const { return object_ != nullptr; }

private:
    TAccessible* object_ = nullptr;
};

// Tells clients listening for win events that the client object of window
// h changed (EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_STATECHANGE, ...).
void NotifyAccessible(HWND h, DWORD event);

// Objects of ours alive in the process, disconnected ones included.
int LiveAccessibleObjects();

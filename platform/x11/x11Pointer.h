// platform/x11/x11Pointer.h - where the pointer is over the X11 window, from
// the events X sends it.
// Platform layer, game backend, internal to platform/x11: a plain function
// over the events, no X calls, so tests drive it with events of their own.
//
// The pointer is over the window from the EnterNotify on, at the place it
// names, until a LeaveNotify of any mode (a grab by another program ends
// the window's pointer events too). Xwayland is the exception: it knows the
// pointer only while it is over one of its windows, and before that puts
// it at the screen's centre, so a window mapped there gets an EnterNotify
// although the pointer is over another program's window, and the pointer
// coming in names the place where Xwayland saw it last. There the place
// comes from the first move or button press inside, a press right after
// the entry included.
#pragma once

#include <xcb/xcb.h>

// What readPointerEvent keeps from one event to the next.
struct X11PointerReading {
    bool xwayland = false;  // the server is Xwayland
    bool entered = false;   // an EnterNotify came and no LeaveNotify since
    bool placed = false;    // and the place the pointer is at is known
};

enum class PointerNews {
    none,  // the event says nothing new of the pointer
    at,    // the pointer is at (x, y) of the window
    gone,  // the pointer left the window
};

struct PointerNote {
    PointerNews news = PointerNews::none;
    int x = 0;
    int y = 0;

    bool operator==(const PointerNote&) const = default;
};

// Takes one event as X sends it, in order; events that are no pointer's
// change nothing.
PointerNote readPointerEvent(X11PointerReading& reading, const xcb_generic_event_t& event);

// The place a query of the pointer found it at, over the window (after the
// window moved under it, or at the start); on Xwayland only once the place
// is known.
PointerNote readPointerPlace(X11PointerReading& reading, int x, int y);

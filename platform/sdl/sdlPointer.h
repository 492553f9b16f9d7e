// platform/sdl/sdlPointer.h - where the pointer is over the X11 window, from
// what X tells the window, as SDL hands it over.
// Platform layer, game backend (the window through SDL on X11), internal.
//
// The pointer is outside until X says it entered (an EnterNotify, which SDL
// hands over as SDL_SYSWMEVENT) and outside again once X says it left (a
// LeaveNotify, of any mode: a grab by another program ends the window's
// pointer events too). SDL's own SDL_WINDOWEVENT_ENTER and _LEAVE are not
// used: SDL makes them from the pointer's place, and it ignores a
// LeaveNotify that a grab causes.
//
// Nor does the EnterNotify give the place. Xwayland knows the pointer only
// while it is over one of its windows: before that it reports it at the
// screen's centre, and a window mapped there gets an EnterNotify although
// the pointer is over another program's window; when the pointer comes in,
// the EnterNotify names the place where Xwayland last saw it. SDL hands the
// EnterNotify's place over as an SDL_MOUSEMOTION right behind it. So the
// place comes from the first move to another place or a button press
// inside: until then the pointer is over no column.
#pragma once

#include <SDL.h>

// What readPointerEvent keeps from one event to the next.
struct SdlPointerReading {
    bool entered = false;  // an EnterNotify came and no LeaveNotify since
    bool placed = false;   // and a move or press since then named the place
    int enteredX = 0;      // the place the EnterNotify named (window pixels)
    int enteredY = 0;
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

// Takes one event as SDL hands it over, in order.
PointerNote readPointerEvent(SdlPointerReading& reading, const SDL_Event& event);

// True while the pointer is over the window at a place X has named: a query
// of its place now (after the window moved under it) can be believed.
bool isPointerPlaced(const SdlPointerReading& reading);

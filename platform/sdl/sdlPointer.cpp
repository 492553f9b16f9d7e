// platform/sdl/sdlPointer.cpp - the pointer's way in and out of the window,
// from X's crossing events and SDL's moves and presses.

#include "platform/sdl/sdlPointer.h"

#include <SDL_syswm.h>

namespace {

const XCrossingEvent* crossingOf(const SDL_Event& event) {
    if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr) return nullptr;
    if (event.syswm.msg->subsystem != SDL_SYSWM_X11) return nullptr;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    if (x.type != EnterNotify && x.type != LeaveNotify) return nullptr;
    // Into or out of a window inside this one: the pointer stays in it.
    if (x.xcrossing.detail == NotifyInferior) return nullptr;
    return &x.xcrossing;
}

PointerNote placedAt(SdlPointerReading& reading, int x, int y) {
    reading.placed = true;
    return PointerNote{PointerNews::at, x, y};
}

}  // namespace

PointerNote readPointerEvent(SdlPointerReading& reading, const SDL_Event& event) {
    if (const XCrossingEvent* crossing = crossingOf(event)) {
        if (crossing->type == EnterNotify) {
            reading = SdlPointerReading{true, false, crossing->x, crossing->y};
            return PointerNote{};
        }
        reading = SdlPointerReading{};
        return PointerNote{PointerNews::gone};
    }
    if (!reading.entered) return PointerNote{};
    switch (event.type) {
    case SDL_MOUSEMOTION:
        // SDL's copy of the EnterNotify's place.
        if (!reading.placed && event.motion.x == reading.enteredX && event.motion.y == reading.enteredY) {
            return PointerNote{};
        }
        return placedAt(reading, event.motion.x, event.motion.y);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return placedAt(reading, event.button.x, event.button.y);
    default: return PointerNote{};
    }
}

bool isPointerPlaced(const SdlPointerReading& reading) { return reading.placed; }

// platform/x11/x11Pointer.cpp - the pointer's way in and out of the window.

#include "platform/x11/x11Pointer.h"

namespace {

// Turns X events and pointer queries into notes of where the pointer is, with the caller's reading
// as the only state between calls; a known place goes out through placedAt, which marks it so.
PointerNote placedAt(X11PointerReading& reading, int x, int y) {
    reading.placed = true;
    return {PointerNews::at, x, y};
}

}  // namespace

PointerNote readPointerEvent(X11PointerReading& reading, const xcb_generic_event_t& event) {
    // The top bit only marks an event sent by another client, so it is masked off.
    switch (event.response_type & 0x7F) {
    case XCB_ENTER_NOTIFY: {
        const auto& enter = reinterpret_cast<const xcb_enter_notify_event_t&>(event);
        reading.entered = true;
        // An entry forgets the old place, so on Xwayland a query gives nothing until the next move
        // or press.
        reading.placed = false;
        return reading.xwayland ? PointerNote{} : placedAt(reading, enter.event_x, enter.event_y);
    }
    case XCB_LEAVE_NOTIFY:
        reading.entered = false;
        reading.placed = false;
        return {PointerNews::gone};
    case XCB_MOTION_NOTIFY: {
        const auto& motion = reinterpret_cast<const xcb_motion_notify_event_t&>(event);
        return reading.entered ? placedAt(reading, motion.event_x, motion.event_y) : PointerNote{};
    }
    case XCB_BUTTON_PRESS: {
        const auto& press = reinterpret_cast<const xcb_button_press_event_t&>(event);
        return reading.entered ? placedAt(reading, press.event_x, press.event_y) : PointerNote{};
    }
    default: return {};
    }
}

PointerNote readPointerPlace(X11PointerReading& reading, int x, int y) {
    if (reading.xwayland && !reading.placed) return {};
    reading.entered = true;
    return placedAt(reading, x, y);
}

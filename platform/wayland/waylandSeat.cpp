// platform/wayland/waylandSeat.cpp - the seat's capabilities.

#include "platform/wayland/waylandSeat.h"

#include <wayland-client.h>

#include <algorithm>

#include "platform/inputState.h"
#include "platform/wayland/waylandKeyboard.h"
#include "platform/wayland/waylandPointer.h"

namespace {

// Version 5 brings the wheel's steps (axis_discrete) and the pointer's
// frames; from 8 on the steps come in another event this code does not read.
constexpr std::uint32_t seatVersion = 7;

struct Seat {
    wl_seat* seat = nullptr;
    std::uint32_t name = 0;
    bool hasKeyboard = false;
};

Seat seat;

// Where no keyboard can take the focus away, the window has it: the mouse
// plays on a seat that has only a pointer, as on X11 without a keyboard.
void followKeyboard(bool hasKeyboard) {
    if (hasKeyboard == seat.hasKeyboard) return;
    seat.hasKeyboard = hasKeyboard;
    if (hasKeyboard) {
        startKeyboard(seat.seat);
        noteFocus(false);  // until the keyboard enters the window
    } else {
        stopKeyboard();
        noteFocus(true);
    }
}

void handleCapabilities(void*, wl_seat* changed, std::uint32_t capabilities) {
    if (changed != seat.seat) return;
    if ((capabilities & WL_SEAT_CAPABILITY_POINTER) != 0) {
        startPointer(seat.seat);
    } else {
        stopPointer();
    }
    followKeyboard((capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0);
}

void handleName(void*, wl_seat*, const char*) {}

const wl_seat_listener seatListener = {handleCapabilities, handleName};

}  // namespace

void bindWaylandSeat(wl_registry* registry, std::uint32_t name, std::uint32_t version) {
    if (seat.seat != nullptr || version < 5) return;
    seat.seat = static_cast<wl_seat*>(
        wl_registry_bind(registry, name, &wl_seat_interface, std::min(version, seatVersion)));
    seat.name = name;
    noteFocus(true);  // until a keyboard comes
    wl_seat_add_listener(seat.seat, &seatListener, nullptr);
}

void forgetWaylandSeat(std::uint32_t name) {
    if (seat.seat == nullptr || name != seat.name) return;
    releaseWaylandSeat();
}

void releaseWaylandSeat() {
    if (seat.seat == nullptr) return;
    stopPointer();
    stopKeyboard();
    notePointerInside(false);
    if (wl_seat_get_version(seat.seat) >= WL_SEAT_RELEASE_SINCE_VERSION) {
        wl_seat_release(seat.seat);
    } else {
        wl_seat_destroy(seat.seat);
    }
    seat = Seat{};
}

// platform/wayland/waylandPointer.cpp - pointer events as the X11 window
// gives them: the position on the picture from the moment the pointer
// enters (so the first frame's poll sees where it is), outside once it
// leaves or is over the black border or the title bar, buttons as the
// poll's bits, the wheel in steps (up positive).

#include "platform/wayland/waylandPointer.h"

#include <linux/input-event-codes.h>
#include <wayland-client.h>
#include <wayland-cursor.h>

#include <cmath>
#include <cstdlib>

#include "platform/inputState.h"
#include "platform/mouse.h"
#include "platform/wayland/waylandConnection.h"
#include "platform/wayland/waylandWindow.h"

namespace {

constexpr int defaultCursorSize = 24;
constexpr const char* cursorName = "left_ptr";
// Motion that comes without wheel steps (a touch pad): so much is one step.
constexpr double axisUnitsPerStep = 10.0;

struct Pointer {
    wl_pointer* pointer = nullptr;
    bool overPicture = false;  // over the game's surface, not its title bar
    bool stepsInThisFrame = false;
    double unstepped = 0.0;
    wl_cursor_theme* cursorTheme = nullptr;
    wl_cursor_image* cursorImage = nullptr;
    wl_surface* cursorSurface = nullptr;
};

Pointer pointer;

int cursorSize() {
    const char* size = std::getenv("XCURSOR_SIZE");
    const int parsed = size != nullptr ? std::atoi(size) : 0;
    return parsed > 0 ? parsed : defaultCursorSize;
}

// The theme's arrow on a surface of its own; nothing when the theme has none
// (the compositor then shows what it likes).
void loadCursor() {
    if (pointer.cursorSurface != nullptr) return;
    pointer.cursorTheme = wl_cursor_theme_load(std::getenv("XCURSOR_THEME"), cursorSize(), waylandShm());
    if (pointer.cursorTheme == nullptr) return;
    wl_cursor* cursor = wl_cursor_theme_get_cursor(pointer.cursorTheme, cursorName);
    if (cursor == nullptr || cursor->image_count == 0) return;
    pointer.cursorImage = cursor->images[0];
    wl_buffer* buffer = wl_cursor_image_get_buffer(pointer.cursorImage);
    if (buffer == nullptr) return;
    pointer.cursorSurface = wl_compositor_create_surface(waylandCompositor());
    wl_surface_attach(pointer.cursorSurface, buffer, 0, 0);
    wl_surface_damage_buffer(pointer.cursorSurface, 0, 0, static_cast<std::int32_t>(pointer.cursorImage->width),
                             static_cast<std::int32_t>(pointer.cursorImage->height));
    wl_surface_commit(pointer.cursorSurface);
}

void notePosition(wl_fixed_t surfaceX, wl_fixed_t surfaceY) {
    const PointOnPicture point = pointOnWindowPicture(static_cast<int>(std::floor(wl_fixed_to_double(surfaceX))),
                                                      static_cast<int>(std::floor(wl_fixed_to_double(surfaceY))));
    if (point.onPicture) {
        notePointerMoved(point.x, point.y);
    } else {
        notePointerInside(false);
    }
}

void handleEnter(void*, wl_pointer* entered, std::uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
    pointer.overPicture = surface == waylandContentSurface();
    if (!pointer.overPicture) {
        notePointerInside(false);  // on the title bar libdecor draws
        return;
    }
    loadCursor();
    if (pointer.cursorSurface != nullptr) {
        wl_pointer_set_cursor(entered, serial, pointer.cursorSurface,
                              static_cast<std::int32_t>(pointer.cursorImage->hotspot_x),
                              static_cast<std::int32_t>(pointer.cursorImage->hotspot_y));
    }
    notePosition(x, y);
}

void handleLeave(void*, wl_pointer*, std::uint32_t, wl_surface* surface) {
    if (surface != waylandContentSurface()) return;
    pointer.overPicture = false;
    notePointerInside(false);
}

void handleMotion(void*, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
    if (pointer.overPicture) notePosition(x, y);
}

std::int32_t buttonBit(std::uint32_t button) {
    switch (button) {
    case BTN_LEFT: return leftButton;
    case BTN_RIGHT: return rightButton;
    case BTN_MIDDLE: return middleButton;
    default: return 0;
    }
}

// A press on the title bar is not the game's; a release always is, so that
// no button stays held.
void handleButton(void*, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t button, std::uint32_t state) {
    const bool down = state == WL_POINTER_BUTTON_STATE_PRESSED;
    if (down && !pointer.overPicture) return;
    const std::int32_t bit = buttonBit(button);
    if (bit != 0) noteButton(bit, down);
}

// Wayland counts the wheel down, X11 up: the steps change their sign.
void handleAxis(void*, wl_pointer*, std::uint32_t, std::uint32_t axis, wl_fixed_t value) {
    if (axis != WL_POINTER_AXIS_VERTICAL_SCROLL || !pointer.overPicture || pointer.stepsInThisFrame) return;
    pointer.unstepped += wl_fixed_to_double(value);
    const int steps = static_cast<int>(pointer.unstepped / axisUnitsPerStep);
    if (steps == 0) return;
    pointer.unstepped -= steps * axisUnitsPerStep;
    noteWheel(-steps);
}

void handleFrame(void*, wl_pointer*) { pointer.stepsInThisFrame = false; }

void handleAxisSource(void*, wl_pointer*, std::uint32_t) {}
void handleAxisStop(void*, wl_pointer*, std::uint32_t, std::uint32_t) {}

// A wheel's steps come before the axis event of the same frame, which then
// adds nothing.
void handleAxisDiscrete(void*, wl_pointer*, std::uint32_t axis, std::int32_t steps) {
    if (axis != WL_POINTER_AXIS_VERTICAL_SCROLL || !pointer.overPicture) return;
    pointer.stepsInThisFrame = true;
    noteWheel(-steps);
}

// Sent from seat version 8 on only; the seat is bound at 7.
void handleAxisValue120(void*, wl_pointer*, std::uint32_t, std::int32_t) {}

const wl_pointer_listener pointerListener = {handleEnter,        handleLeave,     handleMotion,
                                             handleButton,       handleAxis,      handleFrame,
                                             handleAxisSource,   handleAxisStop,  handleAxisDiscrete,
                                             handleAxisValue120};

}  // namespace

void startPointer(wl_seat* seat) {
    if (pointer.pointer != nullptr) return;
    pointer.pointer = wl_seat_get_pointer(seat);
    wl_pointer_add_listener(pointer.pointer, &pointerListener, nullptr);
}

void stopPointer() {
    if (pointer.pointer == nullptr) return;
    if (wl_pointer_get_version(pointer.pointer) >= WL_POINTER_RELEASE_SINCE_VERSION) {
        wl_pointer_release(pointer.pointer);
    } else {
        wl_pointer_destroy(pointer.pointer);
    }
    if (pointer.cursorSurface != nullptr) wl_surface_destroy(pointer.cursorSurface);
    if (pointer.cursorTheme != nullptr) wl_cursor_theme_destroy(pointer.cursorTheme);
    pointer = Pointer{};
    notePointerInside(false);
}

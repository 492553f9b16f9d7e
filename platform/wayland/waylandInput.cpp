// platform/wayland/waylandInput.cpp - the seat, its pointer and keyboard,
// and their events noted into the input state as the X11 window notes its
// own: the position from the moment the pointer enters (so the first
// frame's poll sees where it is), the focus from the keyboard entering and
// leaving the window.
//
// The seat is bound through a registry of its own, so that its coming and
// going is handled here, beside the state it changes.
//
// The compositor's key repeat is not done here: Wayland leaves repeating to
// the client, and the game repeats nothing, so a held key is one press (the
// repeat rate the compositor sends is ignored).

#include "platform/wayland/waylandInput.h"

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <wayland-cursor.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/desktop/xkbKeyStrings.h"
#include "platform/inputState.h"
#include "platform/mouse.h"
#include "platform/wayland/waylandConnection.h"
#include "platform/wayland/waylandSurface.h"

namespace {

// Version 5 brings the wheel's steps (axis_discrete) and the pointer's
// frames; from 8 on the steps come in another event this code does not read.
constexpr std::uint32_t leastSeatVersion = 5;
constexpr std::uint32_t seatVersion = 7;
constexpr int defaultCursorSize = 24;
constexpr const char* cursorName = "left_ptr";
// Motion that comes without wheel steps (a touch pad): so much is one step.
constexpr double axisUnitsPerStep = 10.0;

struct Keyboard {
    wl_keyboard* keyboard = nullptr;
    xkb_context* context = nullptr;
    xkb_keymap* keymap = nullptr;
    xkb_state* state = nullptr;
};

struct Pointer {
    wl_pointer* pointer = nullptr;
    bool overPicture = false;  // over the game's surface, not its title bar
    bool stepsInThisFrame = false;
    double unstepped = 0.0;
    wl_cursor_theme* cursorTheme = nullptr;
    wl_cursor_image* cursorImage = nullptr;
    wl_surface* cursorSurface = nullptr;
};

struct Seat {
    wl_seat* seat = nullptr;
    std::uint32_t name = 0;  // the registry's
    bool hasKeyboard = false;
};

wl_registry* seatRegistry = nullptr;
Seat seat;
Pointer pointer;
Keyboard keyboard;

// The keyboard

void forgetKeymap() {
    if (keyboard.state != nullptr) xkb_state_unref(keyboard.state);
    if (keyboard.keymap != nullptr) xkb_keymap_unref(keyboard.keymap);
    keyboard.state = nullptr;
    keyboard.keymap = nullptr;
}

xkb_keymap* readKeymap(int descriptor, std::uint32_t size) {
    if (keyboard.context == nullptr) keyboard.context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (keyboard.context == nullptr || size == 0) return nullptr;
    void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, descriptor, 0);
    if (text == MAP_FAILED) return nullptr;
    // The text ends with a 0 byte within `size`.
    xkb_keymap* keymap = xkb_keymap_new_from_string(keyboard.context, static_cast<const char*>(text),
                                                    XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    munmap(text, size);
    return keymap;
}

// Without a keymap (the compositor sends none, or one xkbcommon cannot read)
// keys give nothing; the focus still follows the keyboard.
void handleKeymap(void*, wl_keyboard*, std::uint32_t format, int descriptor, std::uint32_t size) {
    forgetKeymap();
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) {
        keyboard.keymap = readKeymap(descriptor, size);
        if (keyboard.keymap != nullptr) keyboard.state = xkb_state_new(keyboard.keymap);
    }
    close(descriptor);
}

void handleKeyboardEnter(void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) { noteFocus(true); }
void handleKeyboardLeave(void*, wl_keyboard*, std::uint32_t, wl_surface*) { noteFocus(false); }

// Releases give nothing, and neither would the repeats a compositor might
// send as presses of their own kind.
void handleKey(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key, std::uint32_t state) {
    if (state != WL_KEYBOARD_KEY_STATE_PRESSED || keyboard.state == nullptr) return;
    queueKeyString(keyStringOfXkbPress(keyboard.state, key));
}

void handleModifiers(void*, wl_keyboard*, std::uint32_t, std::uint32_t depressed, std::uint32_t latched,
                     std::uint32_t locked, std::uint32_t group) {
    if (keyboard.state != nullptr) xkb_state_update_mask(keyboard.state, depressed, latched, locked, 0, 0, group);
}

void handleRepeatInfo(void*, wl_keyboard*, std::int32_t, std::int32_t) {}

const wl_keyboard_listener keyboardListener = {handleKeymap, handleKeyboardEnter, handleKeyboardLeave,
                                               handleKey,    handleModifiers,     handleRepeatInfo};

void startKeyboard() {
    if (keyboard.keyboard != nullptr) return;
    keyboard.keyboard = wl_seat_get_keyboard(seat.seat);
    wl_keyboard_add_listener(keyboard.keyboard, &keyboardListener, nullptr);
}

void stopKeyboard() {
    if (keyboard.keyboard == nullptr) return;
    if (wl_keyboard_get_version(keyboard.keyboard) >= WL_KEYBOARD_RELEASE_SINCE_VERSION) {
        wl_keyboard_release(keyboard.keyboard);
    } else {
        wl_keyboard_destroy(keyboard.keyboard);
    }
    forgetKeymap();
    if (keyboard.context != nullptr) xkb_context_unref(keyboard.context);
    keyboard = Keyboard{};
}

// The pointer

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

// The pointer over the black border around the picture is outside the
// game's window: no hover arrow, and a click there makes no move.
void notePosition(wl_fixed_t surfaceX, wl_fixed_t surfaceY) {
    const PointOnPicture point = pointOnPictureSurface(static_cast<int>(std::floor(wl_fixed_to_double(surfaceX))),
                                                       static_cast<int>(std::floor(wl_fixed_to_double(surfaceY))));
    if (point.onPicture) {
        notePointerMoved(point.x, point.y);
    } else {
        notePointerInside(false);
    }
}

void handlePointerEnter(void*, wl_pointer* entered, std::uint32_t serial, wl_surface* surface, wl_fixed_t x,
                        wl_fixed_t y) {
    pointer.overPicture = isPictureSurface(surface);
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

void handlePointerLeave(void*, wl_pointer*, std::uint32_t, wl_surface* surface) {
    if (!isPictureSurface(surface)) return;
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

const wl_pointer_listener pointerListener = {handlePointerEnter, handlePointerLeave, handleMotion,     handleButton,
                                             handleAxis,         handleFrame,        handleAxisSource, handleAxisStop,
                                             handleAxisDiscrete, handleAxisValue120};

void startPointer() {
    if (pointer.pointer != nullptr) return;
    pointer.pointer = wl_seat_get_pointer(seat.seat);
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

// The seat

// Where no keyboard can take the focus away, the window has it: the mouse
// plays on a seat that has only a pointer, as on X11 without a keyboard.
void followKeyboard(bool hasKeyboard) {
    if (hasKeyboard == seat.hasKeyboard) return;
    seat.hasKeyboard = hasKeyboard;
    if (hasKeyboard) {
        startKeyboard();
        noteFocus(false);  // until the keyboard enters the window
    } else {
        stopKeyboard();
        noteFocus(true);
    }
}

void handleCapabilities(void*, wl_seat* changed, std::uint32_t capabilities) {
    if (changed != seat.seat) return;
    if ((capabilities & WL_SEAT_CAPABILITY_POINTER) != 0) {
        startPointer();
    } else {
        stopPointer();
    }
    followKeyboard((capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0);
}

void handleSeatName(void*, wl_seat*, const char*) {}

const wl_seat_listener seatListener = {handleCapabilities, handleSeatName};

void releaseSeat() {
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

void handleSeatGlobal(void*, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version) {
    if (std::strcmp(interface, wl_seat_interface.name) != 0) return;
    if (seat.seat != nullptr || version < leastSeatVersion) return;
    seat.seat =
        static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, std::min(version, seatVersion)));
    seat.name = name;
    noteFocus(true);  // until a keyboard comes
    wl_seat_add_listener(seat.seat, &seatListener, nullptr);
}

// When the compositor takes the game's seat away, its pointer and keyboard
// go too.
void handleSeatGlobalRemove(void*, wl_registry*, std::uint32_t name) {
    if (seat.seat != nullptr && name == seat.name) releaseSeat();
}

const wl_registry_listener seatGlobalListener = {handleSeatGlobal, handleSeatGlobalRemove};

}  // namespace

// The seat is bound in the first round; its capabilities, and with them the
// pointer and keyboard, come in the second; the keymap follows.
void startInput() {
    if (seatRegistry != nullptr) return;
    seatRegistry = wl_display_get_registry(waylandDisplay());
    wl_registry_add_listener(seatRegistry, &seatGlobalListener, nullptr);
    roundtripWayland();
    roundtripWayland();
}

void stopInput() {
    releaseSeat();
    if (seatRegistry != nullptr) wl_registry_destroy(seatRegistry);
    seatRegistry = nullptr;
}

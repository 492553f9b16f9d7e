// platform/wayland/waylandKeyboard.cpp - keyboard events: the focus from the
// keyboard entering and leaving the window, a key string for each press.
//
// The compositor's key repeat is not done here: Wayland leaves repeating to
// the client, and the game repeats nothing, so a held key is one press (the
// repeat rate the compositor sends is ignored).

#include "platform/wayland/waylandKeyboard.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include "platform/inputState.h"
#include "platform/wayland/waylandKeyStrings.h"

namespace {

struct Keyboard {
    wl_keyboard* keyboard = nullptr;
    xkb_context* context = nullptr;
    xkb_keymap* keymap = nullptr;
    xkb_state* state = nullptr;
};

Keyboard keyboard;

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

void handleKeymap(void*, wl_keyboard*, std::uint32_t format, int descriptor, std::uint32_t size) {
    forgetKeymap();
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) {
        keyboard.keymap = readKeymap(descriptor, size);
        if (keyboard.keymap != nullptr) keyboard.state = xkb_state_new(keyboard.keymap);
    }
    close(descriptor);
}

void handleEnter(void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) { noteFocus(true); }
void handleLeave(void*, wl_keyboard*, std::uint32_t, wl_surface*) { noteFocus(false); }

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

const wl_keyboard_listener keyboardListener = {handleKeymap, handleEnter,     handleLeave,
                                               handleKey,    handleModifiers, handleRepeatInfo};

}  // namespace

void startKeyboard(wl_seat* seat) {
    if (keyboard.keyboard != nullptr) return;
    keyboard.keyboard = wl_seat_get_keyboard(seat);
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

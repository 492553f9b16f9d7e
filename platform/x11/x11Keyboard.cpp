// platform/x11/x11Keyboard.cpp - the keymap and state through
// xkbcommon-x11, XKB's events, and the presses into key strings.

#include "platform/x11/x11Keyboard.h"

// xcb's XKB header, written for C, names a field "explicit", a word of
// C++'s: the field is renamed while the header is read.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wkeyword-macro"
#endif
#define explicit explicitComponents
#include <xcb/xkb.h>
#undef explicit
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <bitset>
#include <cstdint>

#include "platform/desktop/xkbKeyStrings.h"
#include "platform/inputState.h"
#include "platform/x11/x11Connection.h"

namespace {

// xkb numbers keys 8 above evdev, as the X server does.
constexpr std::uint32_t xkbCodeOffset = 8;

struct Keyboard {
    xkb_context* context = nullptr;
    xkb_keymap* keymap = nullptr;
    xkb_state* state = nullptr;
    std::int32_t device = -1;
    std::uint8_t firstEvent = 0;  // XKB's event code
    std::bitset<256> down;        // the keys held
};

Keyboard keyboard;

// The keymap and state the server has now, for the core keyboard.
void readKeymap() {
    xkb_keymap* keymap =
        xkb_x11_keymap_new_from_device(keyboard.context, x11Connection(), keyboard.device, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (keymap == nullptr) return;
    xkb_state* state = xkb_x11_state_new_from_device(keymap, x11Connection(), keyboard.device);
    if (state == nullptr) {
        xkb_keymap_unref(keymap);
        return;
    }
    if (keyboard.state != nullptr) xkb_state_unref(keyboard.state);
    if (keyboard.keymap != nullptr) xkb_keymap_unref(keyboard.keymap);
    keyboard.keymap = keymap;
    keyboard.state = state;
}

// The events that change the keymap or the state: a new keyboard, a new
// map, and the modifiers and group.
void selectKeyboardEvents() {
    constexpr std::uint16_t events =
        XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY | XCB_XKB_EVENT_TYPE_STATE_NOTIFY;
    constexpr std::uint16_t mapParts = XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS |
                                       XCB_XKB_MAP_PART_MODIFIER_MAP | XCB_XKB_MAP_PART_EXPLICIT_COMPONENTS |
                                       XCB_XKB_MAP_PART_KEY_ACTIONS | XCB_XKB_MAP_PART_VIRTUAL_MODS |
                                       XCB_XKB_MAP_PART_VIRTUAL_MOD_MAP;
    xcb_xkb_select_events(x11Connection(), static_cast<xcb_xkb_device_spec_t>(keyboard.device), events, 0, events,
                          mapParts, mapParts, nullptr);
}

void enableDetectableRepeat() {
    constexpr std::uint32_t flag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    const xcb_xkb_per_client_flags_cookie_t cookie =
        xcb_xkb_per_client_flags(x11Connection(), XCB_XKB_ID_USE_CORE_KBD, flag, flag, 0, 0, 0);
    awaitX11Reply<xcb_xkb_per_client_flags_reply_t>(cookie.sequence);
}

// XKB's events share one event code; their own kind is the second byte.
struct XkbEventHead {
    std::uint8_t responseType;
    std::uint8_t xkbType;
    std::uint16_t sequence;
    xcb_timestamp_t time;
    std::uint8_t deviceId;
};

}  // namespace

void startKeyboard() {
    std::uint16_t major = 0;
    std::uint16_t minor = 0;
    std::uint8_t firstError = 0;
    if (!xkb_x11_setup_xkb_extension(x11Connection(), XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, &major, &minor, &keyboard.firstEvent,
                                     &firstError)) {
        return;
    }
    keyboard.device = xkb_x11_get_core_keyboard_device_id(x11Connection());
    keyboard.context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (keyboard.device < 0 || keyboard.context == nullptr) return;
    readKeymap();
    selectKeyboardEvents();
    enableDetectableRepeat();
}

bool takeKeyboardEvent(const xcb_generic_event_t& event) {
    if (keyboard.firstEvent == 0 || (event.response_type & 0x7F) != keyboard.firstEvent) return false;
    const auto& head = reinterpret_cast<const XkbEventHead&>(event);
    if (head.deviceId != keyboard.device) return true;
    switch (head.xkbType) {
    case XCB_XKB_NEW_KEYBOARD_NOTIFY: {
        const auto& notify = reinterpret_cast<const xcb_xkb_new_keyboard_notify_event_t&>(event);
        if ((notify.changed & XCB_XKB_NKN_DETAIL_KEYCODES) != 0) readKeymap();
        break;
    }
    case XCB_XKB_MAP_NOTIFY: readKeymap(); break;
    case XCB_XKB_STATE_NOTIFY: {
        const auto& notify = reinterpret_cast<const xcb_xkb_state_notify_event_t&>(event);
        if (keyboard.state != nullptr) {
            xkb_state_update_mask(keyboard.state, notify.baseMods, notify.latchedMods, notify.lockedMods,
                                  static_cast<xkb_layout_index_t>(notify.baseGroup),
                                  static_cast<xkb_layout_index_t>(notify.latchedGroup),
                                  static_cast<xkb_layout_index_t>(notify.lockedGroup));
        }
        break;
    }
    default: break;
    }
    return true;
}

void noteKeyPress(xcb_keycode_t key) {
    const bool repeated = keyboard.down.test(key);
    keyboard.down.set(key);
    if (repeated || keyboard.state == nullptr || key < xkbCodeOffset) return;
    queueKeyString(keyStringOfXkbPress(keyboard.state, key - xkbCodeOffset));
}

void noteKeyRelease(xcb_keycode_t key) { keyboard.down.reset(key); }

void forgetKeysHeld() { keyboard.down.reset(); }

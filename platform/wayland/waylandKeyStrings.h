// platform/wayland/waylandKeyStrings.h - the key string one key press gives
// on the Wayland window: what xkbcommon makes of the key with the layout and
// the modifiers held, put through the rule both windows follow
// (platform/desktop/keyRule.h), so that X11 and Wayland give the same strings
// for the same keys. The code byte is the key's USB HID usage id
// (platform/wayland/waylandKeyUsage.h).
// Platform layer, game backend, internal: a pure function over xkbcommon's
// state, no Wayland calls, so tests drive it with keymaps compiled by name.
#pragma once

#include <cstdint>

#include "platform/keys.h"

struct xkb_state;

// The key string of a press of the key with evdev code `evdevCode` while
// `state` holds the layout and modifiers; empty for a modifier key alone.
// `state` is that before the press is fed into it.
KeyString keyStringOfXkbPress(xkb_state* state, std::uint32_t evdevCode);

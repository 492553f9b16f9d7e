// platform/desktop/xkbKeyStrings.h - the key string one key press gives on
// every native window: what xkbcommon makes of the key with the layout and
// the modifiers held (the compositor's keymap on Wayland, the X server's
// through xkbcommon-x11 on X11), put through the key rule
// (platform/desktop/keyRule.h), so that the same keys give the same strings
// everywhere. The code byte is the key's USB HID usage id
// (platform/desktop/keyUsage.h).
// Platform layer, internal: a pure function over xkbcommon's state, no
// display's calls, so tests drive it with keymaps compiled by name.
#pragma once

#include <cstdint>

#include "platform/keys.h"

struct xkb_state;

// The key string of a press of the key with evdev code `evdevCode` (xkb's
// key code, as X11 and Wayland's keymaps number keys, less 8) while
// `state` holds the layout and modifiers; empty for a modifier key alone.
// `state` is that before the press is fed into it.
KeyString keyStringOfXkbPress(xkb_state* state, std::uint32_t evdevCode);

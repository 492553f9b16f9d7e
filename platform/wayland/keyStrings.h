// platform/wayland/keyStrings.h - the key string one key press gives, from
// the keyboard's layout and the modifiers held: the rule both windows follow,
// so that X11 and Wayland give the same strings for the same keys.
// Platform layer, game backend, internal: a pure function over xkbcommon's
// state, no Wayland calls, so tests drive it with keymaps compiled by name.
//
//   modifier key alone (Shift, Ctrl, Alt, AltGr, Super, Caps/Num Lock)  none
//   with Ctrl, Alt or Super held                 0xFF and the code byte
//   a printable Latin-1 character (layout, Shift, AltGr, Caps Lock and
//   Num Lock applied: "j", "J", "@", "ä", a keypad digit)   that one byte
//   every other key (Enter, Escape, F1, a keypad key without Num Lock, a
//   character beyond Latin-1)                    0xFF and the code byte
//
// The code byte is the key's USB HID usage id (platform/wayland/keyUsage.h),
// 0xFE for keys numbered 256 or more and in place of 0x6B ("k"): no key
// gives the close key string.
#pragma once

#include <cstdint>

#include "platform/keys.h"

struct xkb_state;

// The key string of a press of the key with evdev code `evdevCode` while
// `state` holds the layout and modifiers; empty for a modifier key alone.
// `state` is that before the press is fed into it.
KeyString keyStringOfPress(xkb_state* state, std::uint32_t evdevCode);

// platform/desktop/keyUsage.h - which physical key an evdev key code names,
// as the number the USB HID usage tables give it (keyboard page 0x07).
// Platform layer, internal: no state, no display's calls.
//
// Every native window gives that number as the key's code byte: a key of the keyboard page gets its usage
// id (Escape 0x29, Enter 0x28, F1 0x3A, KP_1 0x59), a media or system key
// that has a number of 256 or more there gets unnumberedKeyUsage, and a key
// with no number at all gets 0.
#pragma once

#include <cstdint>

constexpr int unnumberedKeyUsage = 256;

// The usage id of the key with evdev code `evdevCode`, 0 when it has none, unnumberedKeyUsage for media keys.
int keyUsageOfEvdevCode(std::uint32_t evdevCode);

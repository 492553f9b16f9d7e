// platform/desktop/keyRule.h - the key string one key press gives: the rule every
// window backend follows, so that the same keys give the same key strings
// on X11 and on Wayland.
// Platform layer, internal: for the window backends; the game's own code
// never includes this.
//
//   what was pressed                                        key string
//   a modifier key alone (Shift, Ctrl, Alt, AltGr, Super,   none
//     Caps Lock, Num Lock)
//   a repeat of the keyboard's auto-repeat                  none
//   any key while Ctrl, Alt or Super is held                0xFF, code
//   a key whose character is printable Latin-1              that one byte
//     (0x20..0x7E, 0xA0..0xFF)
//   every other key                                         0xFF, code
//
// The character is what the layout makes of the key with Shift, AltGr, Caps
// Lock and Num Lock applied: "J", "@" from AltGr+q on a German layout, "ä"
// (0xE4), "1" from a keypad key with Num Lock on. AltGr is no Alt: what it
// makes is a character. The code is the key's USB HID usage id (keyboard
// page; SDL's scancode), so Escape gives 0xFF 0x29, Enter 0xFF 0x28, F1
// 0xFF 0x3A, a keypad 1 without Num Lock 0xFF 0x59; it is 0xFE for ids of 256
// and more, and 0xFE in place of 0x6B ("k"), so that no key poses as the close
// key string, which only the close button and SIGINT/SIGTERM give.
#pragma once

#include "platform/keys.h"

struct PressedKey {
    int usage = 0;             // USB HID usage id of the key
    bool repeated = false;     // made by the keyboard's auto-repeat
    bool commandHeld = false;  // Ctrl, Alt or Super held; AltGr is none of them
    char32_t character = 0;    // the one character the key makes, 0 for none
};

// Shift, Ctrl, Alt, AltGr (right Alt), Super, Caps Lock, Num Lock.
bool isModifierKey(int usage);

KeyString keyStringOfPress(const PressedKey& press);

// The one byte of a printable Latin-1 character, or the empty string: for
// text that comes without a key press (an input method's).
KeyString keyStringOfCharacter(char32_t character);

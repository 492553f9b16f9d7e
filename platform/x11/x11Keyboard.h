// platform/x11/x11Keyboard.h - the X server's keyboard through
// xkbcommon-x11: its keymap and the modifiers and group held, kept up to
// date from the XKB extension's events, and the key string of each press
// (platform/desktop/xkbKeyStrings.h, the rule of every native window).
// Platform layer, game backend, internal to platform/x11.
//
// The keyboard's auto-repeat gives no key strings: with XKB's detectable
// auto-repeat the server sends a held key's repeats as presses without a
// release between them, and a press of a key already down is a repeat.
#pragma once

#include <xcb/xcb.h>

// Sets up XKB on the connection and reads the core keyboard's keymap; where
// the server has no XKB, keys give nothing (the mouse still plays).
void startKeyboard();

// Whether `event` is one of XKB's (its first event code); then takes it in.
bool takeKeyboardEvent(const xcb_generic_event_t& event);

void noteKeyPress(xcb_keycode_t key);
void noteKeyRelease(xcb_keycode_t key);

// The window lost the keyboard: the keys held may be let go elsewhere.
void forgetKeysHeld();

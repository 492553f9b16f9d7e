// platform/wayland/waylandKeyboard.h - the seat's keyboard: the input focus
// and key strings through its keymap.
// Platform layer, game backend, internal to platform/wayland.
//
// Without a keymap (the compositor sends none, or one xkbcommon cannot read)
// keys give nothing; the focus still follows the keyboard.
#pragma once

struct wl_seat;

// Makes the keyboard of `seat` unless there is one; stopKeyboard gives it back.
void startKeyboard(wl_seat* seat);
void stopKeyboard();

// platform/wayland/waylandInput.h - the input from the compositor: the seat,
// its pointer and keyboard, noted into the input state
// (platform/inputState.h) as their events are read.
// Platform layer, game backend, internal to platform/wayland.
//
// Only the first seat the compositor offers is the game's; its pointer and
// keyboard are made and given back as the compositor says they come and go.
// Without a seat (a compositor with no input at all) the window shows and
// waits for a signal. The pointer gives the position on the picture, outside
// once it leaves or is over the black border or the title bar, buttons as
// the poll's bits and the wheel in steps (up positive); the keyboard gives
// the focus and a key string for each press
// (platform/desktop/xkbKeyStrings.h).
#pragma once

// Watches the compositor's seats and takes the first, and waits until its
// pointer and keyboard are made. The picture's surface need not exist yet.
void startInput();

// Gives back the seat, its pointer and keyboard, and stops watching.
void stopInput();

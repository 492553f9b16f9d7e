// platform/x11/x11Input.h - the window's events into the input state as
// the Wayland window notes its own, and the waits: the pointer's place,
// the buttons and the wheel, the focus, the keys (platform/x11/x11Keyboard.h),
// the close button and the window manager's ping; the picture uncovered or
// resized; the window destroyed or the connection lost.
// Platform layer, game backend, internal to platform/x11.
// The pointer's place follows platform/x11/x11Pointer.h.
// backendTakeArrivedEvents, backendWaitForEvents and backendPause
// (platform/backend.h) are defined here.
#pragma once

// Sleeps in the one wait (platform/x11/x11Connection.h) for
// `timeoutMilliseconds` at most (-1: until events come), then takes every
// event that arrived; events already there are taken without sleeping.
void waitForX11Events(int timeoutMilliseconds);

// Once connected: the pointer's rule for the server, the keyboard.
void startInput();

// Once the window is mapped: where the pointer rests (over the window, it
// is there on a real X server), and whether the keyboard comes to the
// window (it has the focus, or the focus follows the pointer).
void takeStartingInput();

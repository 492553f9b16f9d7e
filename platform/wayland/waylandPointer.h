// platform/wayland/waylandPointer.h - the seat's pointer: where it is over
// the picture, its buttons and wheel, and its image over the window.
// Platform layer, game backend, internal to platform/wayland.
#pragma once

struct wl_seat;

// Makes the pointer of `seat` unless there is one; stopPointer gives it back.
void startPointer(wl_seat* seat);
void stopPointer();

// platform/x11/x11Window.h - what the window's events ask of the window:
// its id, a new size, its first map and the sizes of its frame.
// Platform layer, game backend, internal to platform/x11.
#pragma once

#include <xcb/xcb.h>

xcb_window_t x11WindowId();

// The window's size in its pixels, as the server said it last.
int x11WindowWidth();
int x11WindowHeight();

// The server says the window has this size (it may be another than the one
// asked for: a tiling window manager, fullscreen).
void noteX11WindowSize(int width, int height);

// The window manager has mapped the window, or set the sizes of its frame.
void noteX11WindowMapped();
void noteX11FrameExtents();

// platform/wayland/waylandWindow.h - the window: its surface, the frame
// libdecor gives it, and the size the compositor asks for.
// Platform layer, game backend, internal to platform/wayland.
#pragma once

#include "platform/desktop/pictureInWindow.h"

struct wl_surface;

// The surface that shows the picture (the title bar's are libdecor's).
wl_surface* waylandContentSurface();

// A point of the surface, in surface pixels, on the picture.
PointOnPicture pointOnWindowPicture(int x, int y);

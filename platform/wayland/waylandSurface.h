// platform/wayland/waylandSurface.h - the surface that shows the picture:
// its two shared-memory buffers, the picture in them, and where a point of
// the surface lies on the picture.
// Platform layer, game backend, internal to platform/wayland.
//
// Both buffers come from one memfd pool and are as large as the window at
// the surface's scale (platform/wayland/waylandOutputs.h):
//
//   pool  [ buffer 0: height x scale rows of width x scale pixels | buffer 1: the same ]
//
// The picture sits in their middle (platform/desktop/pictureInWindow.h),
// black all around; at scale 2 each of its pixels is an exact block of 2 x 2
// buffer pixels, so the compositor shows it sharp at its size in surface
// pixels, which the window, its place and the pointer keep at every scale.
// A buffer is written only after the compositor has released it. Only the
// parts of a picture that differ from what the compositor shows are
// damaged; each buffer remembers the parts it lacks and gets them the next
// time it is written, so only what changed is copied.
// backendPresentPicture (platform/backend.h) is defined here.
#pragma once

#include "platform/desktop/pictureInWindow.h"

struct wl_surface;

// Makes the surface for a picture of `pictureWidth` x `pictureHeight`; it
// has no buffers until sizePictureSurface gives it some.
wl_surface* makePictureSurface(int pictureWidth, int pictureHeight);

// Gives the surface buffers for a window of `windowWidth` x `windowHeight`
// and shows the last picture handed over (black before the first) in them at
// once. Nothing happens when the buffers have that size already.
void sizePictureSurface(int windowWidth, int windowHeight);

// Gives the surface buffers of `scale` buffer pixels to a surface pixel
// across and down, and shows the last picture in them at once; before the
// first size only keeps the scale for it. Nothing happens when the buffers
// have that scale already.
void scalePictureSurface(int scale);

// Commits what was asked of the surface: libdecor's title bar is
// synchronised with it.
void commitPictureSurface();

// Takes the picture off the screen, as a surface that is to become another
// window must be (no buffer on it), and gives back its buffers: pictures
// handed over meanwhile wait for the next size given, which makes buffers
// anew and shows the last picture in them.
void unmapPictureSurface();

// Whether `surface` is the one that shows the picture, and not one of the
// title bar's libdecor draws.
bool isPictureSurface(const wl_surface* surface);

// A point of the surface, in surface pixels, on the picture.
PointOnPicture pointOnPictureSurface(int x, int y);

// Gives back the buffers and the surface.
void destroyPictureSurface();

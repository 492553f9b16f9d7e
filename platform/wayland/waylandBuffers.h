// platform/wayland/waylandBuffers.h - the window's two shared-memory buffers
// and the picture in them.
// Platform layer, game backend, internal to platform/wayland.
//
// Both buffers come from one memfd pool and are as large as the window:
//
//   pool  [ buffer 0: height rows of width pixels | buffer 1: the same ]
//
// The picture sits in their middle (platform/desktop/pictureInWindow.h), black all
// around. A buffer is written only after the compositor has released it;
// each remembers the rows of the picture it lacks, which it gets the next
// time it is written, so only rows that changed are copied and damaged.
#pragma once

#include "platform/desktop/pictureInWindow.h"

struct wl_surface;

// Makes the buffers for a window of `windowWidth` x `windowHeight` with a
// picture of `pictureWidth` x `pictureHeight`, and shows the last picture
// handed over (black before the first) in it at once. Nothing happens when
// the buffers have that size already.
void sizeWindowBuffers(wl_surface* surface, int windowWidth, int windowHeight, int pictureWidth, int pictureHeight);

// Where the picture sits in the window.
PicturePlace windowPicturePlace();

void releaseWindowBuffers();

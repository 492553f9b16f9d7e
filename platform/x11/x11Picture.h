// platform/x11/x11Picture.h - the picture in the X11 window: one image of
// the window's size that holds what the window shows, in shared memory
// (MIT-SHM) where the server is on this machine and offers it, in the
// game's own memory sent by PutImage otherwise; only the parts of a picture
// that differ from it are copied into it and sent.
// Platform layer, game backend, internal to platform/x11.
//
// The picture sits in the window's middle (platform/desktop/pictureInWindow.h),
// black all around; at scale 2 each of its pixels is an exact block of 2 x 2
// window pixels (platform/desktop/windowPixels.h). The server reads a
// shared image when it handles the request: the image is not written again
// until it says it has (its completion event).
// backendPresentPicture (platform/backend.h) is defined here.
#pragma once

#include <xcb/xcb.h>

#include "platform/desktop/pictureInWindow.h"

// Readies the picture of `pictureWidth` x `pictureHeight` for `window`, at
// `scale` window pixels to a picture pixel; the image comes with the first
// size.
void startPicture(xcb_window_t window, int pictureWidth, int pictureHeight, int scale);

// Gives the window an image of `windowWidth` x `windowHeight` (its pixels)
// and shows the last picture handed over in it at once. Nothing happens
// when the image has that size already.
void sizePicture(int windowWidth, int windowHeight);

// Sends the part of the image the server asks for again (an Expose).
void repaintPictureArea(int x, int y, int width, int height);

// Whether `event` says the server has read the shared image; takes it in.
bool takePictureEvent(const xcb_generic_event_t& event);

// A point of the window, in its pixels, on the picture.
PointOnPicture pointOnX11Picture(int windowX, int windowY);

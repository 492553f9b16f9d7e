// platform/sdl/sdlWindow.h - what the window's events ask of the window: the
// picture shown again after the window was uncovered or got another size,
// and where a point of the window lies on the picture.
// Platform layer, game backend (the window through SDL), internal.
#pragma once

#include "platform/desktop/pictureInWindow.h"

// Shows again the last picture handed to the window, after it was
// uncovered; sdlWindowResized after it got another size.
void sdlRepaintWindow();
void sdlWindowResized();

// A point of the window (pixels from its top-left corner) on the picture,
// which sits in the window's middle whatever its size.
PointOnPicture sdlPointOnPicture(int windowX, int windowY);

// Where X's pointer is now, in pixels from the window's top-left corner
// (outside the window too), after the window moved or got another size.
void sdlPointerInWindow(int& windowX, int& windowY);

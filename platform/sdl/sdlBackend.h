// platform/sdl/sdlBackend.h - the game's window on X11, through SDL: what
// viererreihe-x11's backend (platform/sdl/sdlProgram.cpp) calls.
// Platform layer, game backend, internal.
#pragma once

#include <cstdint>

#include "platform/desktop/pictureInWindow.h"

// Opens the window with `title`, or says why it cannot and ends the process
// with status 1.
void sdlOpenWindow(int width, int height, const char* title);

// As backendPresentPicture (platform/backend.h).
void sdlPresentPicture(const std::uint32_t* pixels, int width, int firstLine, int lastLine);

// Shows again the last picture handed to the window, after it was
// uncovered; sdlWindowResized after it got another size.
void sdlRepaintWindow();
void sdlWindowResized();

// A point of the window (pixels from its top-left corner) on the picture,
// which sits in the window's middle whatever its size.
PointOnPicture sdlPointOnPicture(int windowX, int windowY);

// Where the pointer is in the window now, after the window moved or got
// another size under it; false when it is not over the window.
bool sdlRestingPointer(int& windowX, int& windowY);

// As backendTakeArrivedEvents, backendWaitForEvents and backendPause.
void sdlTakeArrivedEvents();
void sdlWaitForEvents();
void sdlPause(int milliseconds);

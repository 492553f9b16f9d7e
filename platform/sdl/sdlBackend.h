// platform/sdl/sdlBackend.h - the game's window on X11, through SDL: what
// viererreihe-x11's backend (platform/sdl/sdlProgram.cpp) calls.
// Platform layer, game backend, internal.
#pragma once

#include <cstdint>

// Opens the window with `title`, or says why it cannot and ends the process
// with status 1.
void sdlOpenWindow(int width, int height, const char* title);

// As backendPresentPicture (platform/backend.h).
void sdlPresentPicture(const std::uint32_t* pixels, int width, int firstLine, int lastLine);

// Shows again the last picture handed to the window (after it was uncovered).
void sdlRepaintWindow();

bool sdlIsInsideWindow(int x, int y);

// As backendTakeArrivedEvents, backendWaitForEvents and backendPause.
void sdlTakeArrivedEvents();
void sdlWaitForEvents();
void sdlPause(int milliseconds);

// Lets SDL give back what it holds before the process ends.
void sdlClose();

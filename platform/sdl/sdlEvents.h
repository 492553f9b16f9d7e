// platform/sdl/sdlEvents.h - turning SDL's events into the game's input and
// keeping the window painted.
// Platform layer, game backend, internal.
#pragma once

#include <SDL.h>

// Lets the waits below sleep on `window`'s connection to its window system
// where they can; called once the window is open.
void watchWindowSystem(SDL_Window* window);

// Says that the window sent the X server requests (a picture, a repaint).
void noteRequestsSent();

// Handles every event waiting now, without waiting. Does nothing when the
// queue was looked at within the last millisecond, or is known to hold
// nothing a look would find (see sdlEvents.cpp).
void pumpEvents();

// Waits up to `milliseconds` for one event and handles it with all that
// follow it at once. Returns false when the time ran out first.
bool waitForEvents(int milliseconds);

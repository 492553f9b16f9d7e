// platform/sdl/sdlEvents.h - turning SDL's events into the game's input and
// keeping the window painted.
// Platform layer, game backend, internal.
#pragma once

#include <SDL.h>

// Handles every event waiting now, without waiting.
void pumpEvents();

// Waits up to `milliseconds` for one event and handles it with all that
// follow it at once. Returns false when the time ran out first.
bool waitForEvents(int milliseconds);

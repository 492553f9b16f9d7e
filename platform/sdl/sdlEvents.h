// platform/sdl/sdlEvents.h - turning SDL's events into the game's input and
// keeping the window painted.
// Platform layer, game backend, internal.
#pragma once

// Handles every event waiting now, without waiting.
void pumpEvents();

// Sleeps until at least one event comes, then handles it and every event
// waiting behind it.
void waitForEvents();

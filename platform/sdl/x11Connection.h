// platform/sdl/x11Connection.h - the end of the X connection in the game's
// own words: the X server gone, the connection broken, the game's window
// destroyed by another program.
// Platform layer, game backend (the window through SDL on X11), internal.
//
// SDL loads the X library itself (libX11.so.6); the game links the same
// library, so the handlers set here are the ones that library calls. SDL
// sets its own error handler when its video starts, and hands on to the
// one before it, whose English text ("X connection to :2 broken", "X Error
// of failed request: BadWindow") and status 1 end the process. Set after
// SDL's, these say in German what happened, name the display as
// DISPLAY=:N, and end the process with status 1, as the game does when no
// window can be opened.
#pragma once

#include <SDL.h>

// Takes over X's error handlers, once the window is open on X11.
void watchX11Connection(SDL_Window* window);

// Looks at an X event SDL hands over (SDL_SYSWMEVENT): the game's window
// destroyed by another program ends the game at once, also while it sleeps,
// when no request of its own would fail.
void noteX11Event(const SDL_SysWMmsg* message);

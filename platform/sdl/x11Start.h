// platform/sdl/x11Start.h - the start of viererreihe-x11 around SDL's own:
// the signals that ask the game to end, and the X display's first answer,
// awaited for a bounded time.
// Platform layer, game backend (the window through SDL on X11), internal.
//
// SIGINT, SIGTERM and SIGHUP (the terminal the game was started from
// closed) ask the game to end with status 0, as its close button does.
// Once the window is open, SDL turns SIGINT and SIGTERM into its quit
// event, which ends every wait of SDL's; SIGHUP takes SIGTERM's way there,
// since SDL's handler knows only those two. Until then the game is in waits
// no quit event ends (Xlib reads the display's answer to its connection
// until it comes): there each of the three ends the process at once. A
// signal the game was started with ignored (nohup, a job started in the
// background) stays ignored.
//
// Xlib waits for the display's answer for ever. The game connects once of
// its own first, as Xlib does and with its rules for DISPLAY, and gives the
// display x11AnswerSeconds for it; that connection stays open until SDL's
// are, so that the server, which starts afresh when its last client leaves,
// does not do so between them.
#pragma once

#include <string>

// How long the display has to answer: as long as the Wayland window gives
// its compositor for each request of its start. A running server answers
// within milliseconds, a busy one at login within a second or so.
constexpr int x11AnswerSeconds = 3;

// Starts SDL's events (which sets SDL's signal handlers), lets the signals
// above end the process from now on, and opens the game's own connection to
// DISPLAY's display. Returns false when there is none to be had there;
// when the display has not answered within x11AnswerSeconds, writes
// `noAnswerLine` on standard error and ends the process with status 1.
bool awaitX11Display(const std::string& noAnswerLine);

// Once SDL's window is open: the game's own connection closes, and the
// signals go to SDL's handlers.
void finishX11Start();

// platform/wayland/waylandBackend.h - the game's own window on a Wayland
// compositor: what viererreihe-wayland's backend
// (platform/wayland/waylandProgram.cpp) calls.
// Platform layer, game backend, internal.
//
// One thread, no OpenGL: the picture goes into shared-memory buffers, libdecor
// gives the window its frame (a title bar with a close button where the
// compositor draws none), xkbcommon reads the keys, libwayland-cursor gives
// the pointer its image. Every wait sleeps in poll() on the compositor's
// connection and on SIGINT and SIGTERM.
#pragma once

#include <cstdint>

// Opens the window with `title`. Returns false, having changed nothing, when
// no compositor answers at WAYLAND_DISPLAY; any other failure is reported and
// ends the process with status 1.
bool waylandOpenWindow(int width, int height, const char* title);

// Says that no compositor answered at WAYLAND_DISPLAY, and ends the process
// with status 1.
[[noreturn]] void waylandFailToConnect();

// As backendPresentPicture, backendTakeArrivedEvents, backendWaitForEvents
// and backendPause (platform/backend.h).
void waylandPresentPicture(const std::uint32_t* pixels, int width, int firstLine, int lastLine);
void waylandTakeArrivedEvents();
void waylandWaitForEvents();
void waylandPause(int milliseconds);

// Gives back the window and the connection before the process ends.
void waylandClose();

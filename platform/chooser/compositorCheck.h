// platform/chooser/compositorCheck.h - whether a Wayland compositor answers
// where libwayland would connect, looked at without libwayland.
// Platform layer, the desktop's start: links no window library.
//
// Where libwayland connects:
//   WAYLAND_SOCKET set        that descriptor, already connected (and nothing
//                             else, even when it is no open descriptor)
//   WAYLAND_DISPLAY absolute  that socket's path
//   otherwise                 XDG_RUNTIME_DIR/WAYLAND_DISPLAY ("wayland-0" when
//                             unset); nowhere when XDG_RUNTIME_DIR is unset
#pragma once

#include <chrono>

// How long the compositor has for its answer, the connection included. One
// that runs answers within milliseconds, and a busy one at login within a
// second or so; a socket whose compositor hangs sends the game to X11 after
// this long.
inline constexpr std::chrono::milliseconds compositorAnswerTimeout{3000};

// True when the compositor answers there: it accepts a connection, and to a
// wl_display.sync it sends that callback's done within `timeout`, with no
// more than wl_display events before it (the connection is closed again
// afterwards). Anything else a compositor would not send, the connection's
// end and the timeout are no answer. For WAYLAND_SOCKET, which the window
// program is to take over as it is, nothing is sent: true when it names an
// open descriptor.
bool isCompositorAnswering(std::chrono::milliseconds timeout = compositorAnswerTimeout);

// platform/chooser/compositorCheck.h - whether a Wayland compositor answers
// where the Wayland window would connect, looked at without libwayland.
// Platform layer, the desktop's start: links no window library.
//
// Where the Wayland window connects:
//   WAYLAND_SOCKET set        that descriptor, already connected, which
//                             libwayland takes (and nothing else, even when
//                             it is no open descriptor)
//   otherwise                 the socket platform/desktop/compositorSocket.h
//                             finds; nowhere where it finds none
//                             (XDG_RUNTIME_DIR unset, empty or relative, a
//                             path too long)
#pragma once

#include <chrono>

#include "platform/chooser/choiceWait.h"

// True when the compositor answers there: it accepts a connection, and to a
// wl_display.sync it sends that callback's done within `timeout`, with no
// more than wl_display events before it (the connection is closed again
// afterwards). Anything else a compositor would not send, the connection's
// end and the timeout are no answer. For WAYLAND_SOCKET, which the window
// program is to take over as it is, nothing is sent: true when it names an
// open descriptor.
bool isCompositorAnswering(std::chrono::milliseconds timeout = choiceTimeout);

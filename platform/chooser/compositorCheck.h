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

// True when the compositor accepts a connection there (the connection is
// closed again at once) or WAYLAND_SOCKET names an open descriptor.
bool isCompositorAnswering();

// platform/chooser/xServerCheck.h - whether an X server answers where Xlib
// would connect for DISPLAY, looked at without Xlib.
// Platform layer, the desktop's start: links no window library.
//
// DISPLAY is [protocol/][host]:number[.screen]. Xlib connects:
//   host empty or "unix", or protocol "unix"   the local socket of that
//       number: the abstract socket "/tmp/.X11-unix/X<number>", then the
//       file of that name; with neither host nor protocol, TCP to
//       localhost last
//   otherwise                                  TCP to host, port 6000 +
//       number (protocol, when given, "tcp", "inet" or "inet6")
// DISPLAY unset, empty or not of that form: nowhere.
#pragma once

// True when the X server accepts a connection there (closed again at once,
// before any request; whether the server would let the game in is not
// asked).
bool isXServerAnswering();

// platform/chooser/xServerCheck.h - whether an X server answers where Xlib
// would connect for DISPLAY, looked at without Xlib.
// Platform layer, the desktop's start: links no window library.
//
// Where Xlib connects for DISPLAY: platform/desktop/xDisplayName.h.
#pragma once

// True when the X server accepts a connection there (closed again at once,
// before any request; whether the server would let the game in is not
// asked).
bool isXServerAnswering();

// platform/chooser/xServerCheck.h - whether an X server answers where Xlib
// would connect for DISPLAY, looked at without Xlib.
// Platform layer, the desktop's start: links no window library.
//
// Where Xlib connects for DISPLAY: platform/desktop/xDisplayName.h.
#pragma once

#include <chrono>

#include "platform/chooser/choiceWait.h"

// True when the X server accepts a connection there within `timeout`
// (closed again at once, before any request; whether the server would let
// the game in is not asked). A close signal meanwhile ends the process
// (platform/chooser/choiceWait.h).
bool isXServerAnswering(std::chrono::milliseconds timeout = choiceTimeout);

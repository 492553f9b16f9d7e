// platform/desktop/desktopFailure.h - the German line that says why no
// window can open, the same from every native window:
//
//   Viererreihe: Das Fenster konnte nicht geöffnet werden: REASON (versucht: TRIED)
//
// TRIED names the display tried, such as "DISPLAY=:0" or
// "WAYLAND_DISPLAY=wayland-0".
// Platform layer, internal: for the window backends.
#pragma once

#include <string>

// Writes the line on standard error and ends the process with
// noWindowStatus (platform/desktop/desktopWait.h).
[[noreturn]] void failToOpenWindow(const std::string& reason, const std::string& tried);

// The same line without the window's own words, where neither display is
// named: "keine Anzeige gefunden (DISPLAY oder WAYLAND_DISPLAY fehlt)".
[[noreturn]] void failWithoutAnyDisplay();

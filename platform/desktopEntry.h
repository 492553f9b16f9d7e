// platform/desktopEntry.h - the id of the game's desktop entry (packaging/),
// which every window gives itself (X11's window class, Wayland's app id), so
// docks and task bars find the entry and its icon for the window.
// Platform layer, internal: the game's own code never includes this.
#pragma once

inline constexpr const char* desktopEntryId = "org.example.viererreihe";

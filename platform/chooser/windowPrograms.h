// platform/chooser/windowPrograms.h - the file names of the game's two window
// programs, which the viererreihe program chooses between and starts from its
// own folder. The build (CMakeLists.txt) reads them from here and names the
// programs it makes by them.
// Platform layer, the desktop's start.
#pragma once

// The game's window on X11, through SDL.
inline constexpr const char* x11ProgramFileName = "viererreihe-x11";
// The game's own Wayland window; links no SDL.
inline constexpr const char* waylandProgramFileName = "viererreihe-wayland";

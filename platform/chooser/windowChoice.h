// platform/chooser/windowChoice.h - which window the game opens on this
// desktop, from the environment alone, as users who set SDL_VIDEODRIVER
// expect.
// Platform layer, the desktop's start: links no window library.
//
//   SDL_VIDEODRIVER=wayland         the game's own Wayland window
//   SDL_VIDEODRIVER set otherwise   X11 through SDL (or the driver it names)
//   WAYLAND_DISPLAY set             Wayland, when a compositor answers there
//                                   or DISPLAY is not set (the Wayland window
//                                   then says that none answers); X11 when
//                                   no compositor answers and DISPLAY is set
//   neither                         X11 through SDL, which says so when there
//                                   is no display at all
// A variable set to the empty string counts as not set.
#pragma once

enum class WindowProgram { x11, wayland };

WindowProgram chooseWindowProgram();

// The file name of `program`'s executable (platform/chooser/windowPrograms.h).
const char* windowProgramFileName(WindowProgram program);

// platform/chooser/windowChoice.h - which window the game opens on this
// desktop, from the environment alone, as users who set SDL_VIDEODRIVER
// expect.
// Platform layer, the desktop's start: links no window library.
//
//   SDL_VIDEODRIVER names x11 or     the first of them in it that can open:
//     wayland                        X11 when an X server answers at DISPLAY,
//                                    Wayland when a compositor answers
//                                    (platform/chooser/xServerCheck.h,
//                                    compositorCheck.h); when neither named
//                                    can, the first named, which says why
//   WAYLAND_DISPLAY set              Wayland, when a compositor answers there
//                                    or DISPLAY is not set (the Wayland window
//                                    then says that none answers); X11 when
//                                    no compositor answers and DISPLAY is set
//   neither                          X11 through SDL, which says so when there
//                                    is no display at all
// SDL_VIDEODRIVER is read as SDL 2 reads it: a list of driver names separated
// by commas, case ignored, each name whole ("Wayland", "x11,wayland"). Names
// of SDL's other drivers (dummy, offscreen, KMSDRM) name no window of the
// game and are passed over: a list of those alone counts as not set, and so
// does a variable set to the empty string. The X11 program asks SDL for its
// X11 driver whatever the variable says.
#pragma once

enum class WindowProgram { x11, wayland };

WindowProgram chooseWindowProgram();

// The file name of `program`'s executable (platform/chooser/windowPrograms.h).
const char* windowProgramFileName(WindowProgram program);

// platform/backend.h - the whole contract of a backend: what each of
// platform/sdl (viererreihe-x11), platform/wayland (viererreihe-wayland) and
// platform/headless (the tests) implements, and what the shared platform
// code gives it. A new backend is a folder that defines every function below.
// Platform layer: the game's own code never includes this.
//
// The shared code (screen, images, text, input, files) is the same for every
// backend: it draws the page, keeps the input state and asks the backend
// only for what follows. The input the backend receives goes into the input
// state (platform/inputState.h) whenever the backend reads it from the
// display; the shared code calls backendTakeArrivedEvents before it looks at
// the state, so a poll sees everything that has arrived by then.
#pragma once

#include <cstdint>
#include <string>

// readLocalDateAndTime, each backend's own: the system's clock for the
// windows (platform/desktop), a clock the test sets for the test backend.
#include "platform/clock.h"

// Given by the shared code (platform/process.cpp, which implements
// platform/process.h): the title startPlatform found for the window, the
// executable's file name without directory and extension, as well-formed
// UTF-8 of at most 768 bytes.
const std::string& programTitle();

// Opens the window for a screen of `width` x `height` pixels with the title
// programTitle(); on failure the backend reports why and ends the process.
void backendOpenWindow(int width, int height);

// Hands the finished picture to the window. `pixels` is the whole page,
// `width` pixels to a line; only lines `firstLine`..`lastLine` differ from
// the picture handed before (none when firstLine > lastLine), and only those
// are to be taken. The page holds that picture whenever the backend is
// called, until the next picture is handed: a backend may read it again to
// fill a window the desktop resized (platform/screenPage.h, shownPicture).
void backendPresentPicture(const std::uint32_t* pixels, int width, int firstLine, int lastLine);

// Notes into the input state every input event that has arrived, and
// answers what else the window asks for (a repaint). Never waits.
void backendTakeArrivedEvents();

// What the game waits for: a key alone (the round-end prompt), or any input
// at all (the frame loop after a frame that changed nothing).
enum class Awaited { key, anyInput };

// Sleeps until events arrive, then does what backendTakeArrivedEvents does.
// A wake-up may bring no input at all (a repaint, a change of size); the
// caller looks at the input state and waits again. Returns false when the
// backend does not sleep for `awaited`, and the caller then waits no more:
// the window backends always sleep, the test backend can run the frame loop
// at its own pace instead.
bool backendWaitForEvents(Awaited awaited);

// Gives back the window and the connection to the display: endProcess calls
// it, then ends the process with `status`. The test backend ends the test's
// run of the game here instead (it throws, platform/headless/headless.h).
void backendCloseWindow(int status);

// Sleeps `milliseconds`, never less, unless the game is asked to close (a
// close signal ends a window's pause at once). Input that arrives meanwhile
// is kept for later, not lost.
void backendPause(int milliseconds);

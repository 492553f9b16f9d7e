// platform/internal/backend.h - what the shared platform code asks of the backend
// linked with it (platform/sdl in viererreihe-x11, platform/wayland in
// viererreihe-wayland, platform/headless for tests).
// Platform layer, internal: the game's own code never includes this.
//
// The input the backend receives goes into the input state
// (platform/internal/inputState.h) only inside backendTakeArrivedEvents and
// backendWaitForEvents: the shared code calls one of them before it looks at
// the state, so a poll sees what has arrived by then and nothing changes the
// state behind its back.
#pragma once

#include <cstdint>

// Opens the window for a screen of `width` x `height` pixels; on failure the
// backend reports why and ends the process.
void backendOpenWindow(int width, int height);

// Hands the finished picture to the window. `pixels` is the whole page,
// `width` pixels to a line; only lines `firstLine`..`lastLine` may differ from
// the picture handed before (none when firstLine > lastLine). The page holds
// that picture whenever the backend is called, until the next picture is
// handed: a backend may read it again to fill a window the desktop resized.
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

// Sleeps `milliseconds`, never less. Input that arrives meanwhile is kept
// for later, not lost.
void backendPause(int milliseconds);

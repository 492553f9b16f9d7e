// platform/backend.h - what the shared platform code asks of the backend
// linked with it (platform/sdl for the game, platform/headless for tests).
// Platform layer, internal: the game's own code never includes this.
#pragma once

#include <cstdint>

// Opens the window for a screen of `width` x `height` pixels; on failure the
// backend reports why and ends the process.
void backendOpenWindow(int width, int height);

// Hands the finished picture to the window. `pixels` is the whole page,
// `width` pixels to a line; only lines `firstLine`..`lastLine` may differ from
// the picture handed before (none when firstLine > lastLine).
void backendPresentPicture(const std::uint32_t* pixels, int width, int firstLine, int lastLine);

// platform/screenPage.h - what other platform files ask of the screen,
// and the page itself for text and for the tests, benchmarks and fuzzer that
// look at it.
// Platform layer, internal: the game's own code never includes this.
#pragma once

#include <cstdint>

// Page 0, screenWidth() * screenHeight() pixels; nullptr before openScreen.
// The drawing still waiting is done first, and the caller may then read and
// change the page through the pointer: the page counts as changed.
std::uint32_t* screenPixels();

// How deep the screen lock is held now; 0 when it is free.
int screenLockCount();

// How many times the screen was opened or cleared: the text cursor goes
// home when this changes.
int screenClearCount();

// Does the drawing that waits now, as the outermost unlock would, without
// handing the picture to the window and, unlike screenPixels, without
// counting as a change of the page. The frame benchmarks time a frame that
// repeats the one before with it.
void finishWaitingDrawing();

// The picture last handed to the window (screenWidth() pixels to a line),
// for a backend that must paint it again (a window of a new size): the page,
// while it still holds that picture. nullptr before the first picture and
// while a frame drawn since is not yet handed over; that frame's unlock
// hands the window the whole page then.
const std::uint32_t* shownPicture();

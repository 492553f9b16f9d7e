// platform/screen.h - the software screen: two pages of 32-bit pixels, the lock
// that keeps half-drawn frames out of the window, clearing, and the two copies
// that put images onto it.
// Platform layer: calls nothing above it.
//
// Pixels are 0xAARRGGBB, stored row after row from the top row. The game
// always draws on page 0, which is also the page shown; page 1 exists and is
// never drawn on or shown, so it holds no memory.
//
// Clearing and copying wait in a list until the page is needed: by the
// outermost unlock, or by text and tests that write or read the page itself
// (platform/screenPage.h). Then they are done in order, with two shortcuts that
// change no pixel: drawing wholly painted over later is left out, and a list
// that starts by covering the page and repeats the list that drew the page
// as it is now is not done again. A waiting copy keeps the pixels its image
// had when it was called.
#pragma once

#include <cstdint>

#include "platform/image.h"

constexpr std::uint32_t screenBackgroundColour = 0xFF000000;
constexpr std::uint32_t screenForegroundColour = 0xFFFFFFFF;

// Opens the window with a screen of `width` x `height` pixels (32 bits per
// pixel, `pages` pages, windowed, default refresh rate). The game does not
// look at the result; when no window can be had the backend says why on
// standard error and ends the process with status 1.
void openScreen(int width, int height, int bitsPerPixel, int pages);

bool isScreenOpen();
int screenWidth();
int screenHeight();

// Locks nest by a count: only the outermost unlock hands the picture to the
// window, when a holder names lines it changed. `firstLine`..`lastLine`
// (inclusive) name lines this holder changed; out-of-range values are cut to
// the screen.
void lockScreen();
void unlockScreen(int firstLine, int lastLine);

// Fills all of page 0 with screenBackgroundColour and puts the text cursor
// into the top-left character cell.
void clearScreen();

// Every pixel replaces the screen pixel; cut at the screen's edges.
void copyImageOpaque(int x, int y, Image image);

// Pixels whose low 24 bits are transparentColour leave the screen pixel as it
// is; every other pixel writes its red, green and blue with alpha 0. Cut at
// the screen's edges.
void copyImageTransparent(int x, int y, Image image);

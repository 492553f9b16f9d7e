// platform/screen.h - the software screen: two pages of 32-bit pixels, the lock
// that keeps half-drawn frames out of the window, and clearing.
// Platform layer: calls nothing above it.
//
// Pixels are 0xAARRGGBB, stored row after row from the top row. The game
// always draws on page 0, which is also the page shown; page 1 exists and is
// never drawn on or shown.
#pragma once

#include <cstdint>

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

// Page 0, screenWidth() * screenHeight() pixels; nullptr before openScreen.
std::uint32_t* screenPixels();

// Locks nest by a count: only the outermost unlock hands the lines changed
// since the last picture to the window. `firstLine`..`lastLine` (inclusive)
// name lines this holder changed; out-of-range values are cut to the screen.
void lockScreen();
void unlockScreen(int firstLine, int lastLine);
int screenLockCount();

// Fills all of page 0 with screenBackgroundColour and puts the text cursor
// into the top-left character cell.
void clearScreen();

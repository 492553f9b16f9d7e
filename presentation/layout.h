// presentation/layout.h - where things go on the 800 x 700 screen.
// Presentation layer: reads the rules' board shape, changes nothing.
//
//   y 0    arrows: column c's arrow at x 55 + 100c
//   y 110  top row of tokens: cell (c, r) at x 60 + 100c, y 110 + 100r
#pragma once

#include "rules/board.h"

constexpr int screenWidthPixels = 800;
constexpr int screenHeightPixels = 700;
constexpr int screenBitsPerPixel = 32;
constexpr int screenPages = 2;

constexpr int cellPixels = 100;
constexpr int firstTokenLeftPixel = 60;
constexpr int firstTokenTopPixel = 110;
constexpr int firstArrowLeftPixel = 55;
constexpr int arrowTopPixel = 0;

constexpr int tokenLeftPixel(int column) { return firstTokenLeftPixel + cellPixels * column; }
constexpr int tokenTopPixel(int row) { return firstTokenTopPixel + cellPixels * row; }
constexpr int arrowLeftPixel(int column) { return firstArrowLeftPixel + cellPixels * column; }

static_assert(tokenLeftPixel(boardColumns - 1) < screenWidthPixels);
static_assert(tokenTopPixel(bottomRow) < screenHeightPixels);

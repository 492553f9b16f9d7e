// presentation/layout.h - where things go on the 800 x 700 screen.
// Presentation layer: reads the rules' board shape, changes nothing.
//
//   y 0    arrows: column c's arrow at x 55 + 100c
//   y 110  top row of tokens: cell (c, r) at x 60 + 100c, y 110 + 100r
// A cell is as wide as its column's click range, and the grid of cells ends
// at the bottom of the screen. Token and arrow are centred on the middle of
// the click range (x 100 + 100c), the token also on the middle of its cell.
#pragma once

#include "rules/board.h"

constexpr int screenWidthPixels = 800;
constexpr int screenHeightPixels = 700;
constexpr int screenBitsPerPixel = 32;
constexpr int screenPages = 2;

constexpr int cellPixels = columnPixels;
constexpr int gridTopPixel = screenHeightPixels - boardRows * cellPixels;

// The artwork the positions centre: a token 80 pixels square, an arrow 90
// pixels wide, lying on the top edge of the screen.
constexpr int centredTokenPixels = 80;
constexpr int centredArrowWidthPixels = 90;
constexpr int arrowTopPixel = 0;

constexpr int columnMiddlePixel(int column) { return columnEndPixel(column) - columnPixels / 2; }
constexpr int rowMiddlePixel(int row) { return gridTopPixel + cellPixels * row + cellPixels / 2; }

constexpr int tokenLeftPixel(int column) { return columnMiddlePixel(column) - centredTokenPixels / 2; }
constexpr int tokenTopPixel(int row) { return rowMiddlePixel(row) - centredTokenPixels / 2; }
constexpr int arrowLeftPixel(int column) { return columnMiddlePixel(column) - centredArrowWidthPixels / 2; }

// True when the positions derived above are the game's fixed ones.
constexpr bool derivedPositionsMatchTheFixedOnes() {
    for (int column = 0; column < boardColumns; ++column) {
        if (tokenLeftPixel(column) != 60 + 100 * column || arrowLeftPixel(column) != 55 + 100 * column) return false;
    }
    for (int row = 0; row < boardRows; ++row) {
        if (tokenTopPixel(row) != 110 + 100 * row) return false;
    }
    return true;
}
static_assert(derivedPositionsMatchTheFixedOnes(), "tokens at (60 + 100c, 110 + 100r), arrows at x 55 + 100c");
static_assert(tokenLeftPixel(boardColumns - 1) < screenWidthPixels);
static_assert(tokenTopPixel(bottomRow) < screenHeightPixels);

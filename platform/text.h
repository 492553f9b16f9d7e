// platform/text.h - white-on-black text in the built-in 8 x 8 font, printed
// at the text cursor that clearScreen puts into the top-left cell.
// Platform layer: calls nothing above it.
//
// The screen is a grid of 8 x 8 pixel cells (100 x 87 on 800 x 700); the
// bottom lines that make no whole cell belong to no text row.
#pragma once

#include <string_view>

constexpr int textCellPixels = 8;

// Prints `text` from the cursor on, every cell painted whole (glyph pixels
// screenForegroundColour, the rest screenBackgroundColour), then moves the
// cursor to the first cell of the next row. Text past the last column goes
// on at the start of the next row; rows past the last are not drawn.
void printLine(std::string_view text);

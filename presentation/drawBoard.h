// presentation/drawBoard.h - painting one frame from the board.
// Presentation layer: reads the rules, changes nothing but the screen.
#pragma once

#include "rules/board.h"

// Copies, in this order: the background opaque at (0, 0); each cell's token
// (columns left to right, rows top to bottom); the neutral arrow over every
// column with room; and the hover arrow of `currentPlayer` (red for 1,
// yellow otherwise) over the column under the pointer, which it polls
// itself. Called by the frame loop inside its lock, right after the clear.
void drawBoard(PlayerId currentPlayer);

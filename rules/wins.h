// rules/wins.h - finding four tokens of one player in a line.
// Rules layer: no drawing, no files, no clock.
//
// Four scans run in a fixed order - horizontal, vertical, falling diagonal
// (down to the right), rising diagonal (up to the right) - and the first
// group of four that one player fills ends the search.
#pragma once

#include "rules/board.h"

constexpr int lineLength = 4;
static_assert(lineLength <= boardColumns && lineLength <= boardRows);

constexpr PlayerId noWinner = 0;

// The player whose line is found first on the board, or noWinner.
// Reads gameState.board only. Called at the end of every frame.
PlayerId findWinner();

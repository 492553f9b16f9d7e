// rules/gameState.h - the program's one mutable state and the moves that
// change it.
// Rules layer: no drawing, no files, no clock.
#pragma once

#include <optional>

#include "platform/keys.h"
#include "platform/mouse.h"
#include "rules/board.h"

struct GameState {
    Board board;
    PlayerId currentPlayer = redPlayer;
    KeyString lastKey;
    std::int32_t quitRequested = 0;  // 0 or 1, never cleared once set
    MouseState mouse;
};

extern GameState gameState;

// Puts `player`'s token into the lowest empty cell of `column` (0..6)
// and returns its row, or nothing when the column is full.
std::optional<int> dropToken(int column, PlayerId player);

// One click at window x by the player to move: drops a token into the column
// under x and passes the turn, or changes nothing (no column, full column).
// Called by the frame loop after the frame's picture is drawn.
void makeMove(std::int32_t x);

// Empties all cells and gives the move to player 1, for a new round.
void resetBoard();

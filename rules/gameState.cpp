// rules/gameState.cpp - the program's state, and the moves and the new round
// that change it.

#include "rules/gameState.h"

// A click's x passes through columnAt to dropToken, which scans up from row 5, and makeMove passes
// the turn after a token has landed. All of them share this one object.
GameState gameState;

std::optional<int> dropToken(int column, PlayerId player) {
    for (int row = bottomRow; row >= 0; --row) {
        Cell& cell = gameState.board.cells[cellIndex(column, row)];
        if (cell == emptyCell) {
            cell = static_cast<Cell>(player);
            return row;
        }
    }
    return std::nullopt;
}

void makeMove(std::int32_t x) {
    const std::optional<int> column = columnAt(x);
    if (!column) return;
    if (!dropToken(*column, gameState.currentPlayer)) return;
    gameState.currentPlayer = gameState.currentPlayer == yellowPlayer ? redPlayer : yellowPlayer;
}

void resetBoard() {
    // The last key, quit request and mouse state stay as they are.
    gameState.board = Board{};
    gameState.currentPlayer = redPlayer;
}

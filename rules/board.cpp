// rules/board.cpp - columns, drops, moves and the new round.

#include "rules/board.h"

#include "rules/gameState.h"

GameState gameState;

std::optional<int> columnAt(std::int32_t x) {
    for (int column = 0; column < boardColumns; ++column) {
        if (x >= columnLeftPixel(column) && x < columnEndPixel(column)) return column;
    }
    return std::nullopt;
}

bool isColumnFull(const Board& board, int column) {
    for (int row = 0; row < boardRows; ++row) {
        if (board.cells[cellIndex(column, row)] == emptyCell) return false;
    }
    return true;
}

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
    gameState.board = Board{};
    gameState.currentPlayer = redPlayer;
}

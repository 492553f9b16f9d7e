// rules/board.cpp - columns and full columns.

#include "rules/board.h"

// Both functions lean on the grid constants: columnAt tests half-open ranges, so x 149 gives
// column 0, 150 column 1, and -1 or 750 nothing.
std::optional<int> columnAt(std::int32_t x) {
    for (int column = 0; column < boardColumns; ++column) {
        if (x >= columnStartPixel(column) && x < columnEndPixel(column)) return column;
    }
    return std::nullopt;
}

bool isColumnFull(const Board& board, int column) {
    for (int row = 0; row < boardRows; ++row) {
        if (board.cells[cellIndex(column, row)] == emptyCell) return false;
    }
    return true;
}

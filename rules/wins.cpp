// rules/wins.cpp - the four scans for a line of four.

#include "rules/wins.h"

#include "rules/gameState.h"

namespace {

constexpr int lastStartColumn = boardColumns - lineLength;  // 3
constexpr int lastStartRow = boardRows - lineLength;        // 2
constexpr int firstRisingRow = lineLength - 1;              // 3: the rising line ends on row 0

// The player who fills the group of four cells that starts at (column, row)
// and goes on by (columnStep, rowStep), or noWinner. Player 1 is tested first.
PlayerId groupOwner(int column, int row, int columnStep, int rowStep) {
    for (const PlayerId player : {redPlayer, yellowPlayer}) {
        bool filled = true;
        for (int step = 0; step < lineLength && filled; ++step) {
            filled = gameState.board.cells[cellIndex(column + step * columnStep, row + step * rowStep)] == player;
        }
        if (filled) return player;
    }
    return noWinner;
}

}  // namespace

PlayerId findWinner() {
    for (int row = 0; row < boardRows; ++row) {  // horizontal
        for (int column = 0; column <= lastStartColumn; ++column) {
            if (const PlayerId owner = groupOwner(column, row, 1, 0)) return owner;
        }
    }
    for (int column = 0; column < boardColumns; ++column) {  // vertical
        for (int row = 0; row <= lastStartRow; ++row) {
            if (const PlayerId owner = groupOwner(column, row, 0, 1)) return owner;
        }
    }
    for (int column = 0; column <= lastStartColumn; ++column) {  // falling to the right
        for (int row = 0; row <= lastStartRow; ++row) {
            if (const PlayerId owner = groupOwner(column, row, 1, 1)) return owner;
        }
    }
    for (int column = 0; column <= lastStartColumn; ++column) {  // rising to the right
        for (int row = bottomRow; row >= firstRisingRow; --row) {
            if (const PlayerId owner = groupOwner(column, row, 1, -1)) return owner;
        }
    }
    return noWinner;
}

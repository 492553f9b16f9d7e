// rules/board.h - the grid of cells, the players whose tokens fill it, and
// the columns' click ranges.
// Rules layer: no drawing, no files, no clock.
//
// Cells are stored column by column (index = column * 6 + row).
// Rows count from the top, so tokens fall toward row 5:
//   row 4   .  1  .
//   row 5   2  1  2
//          c0 c1 c2
// Column 0 takes window x 0..149 (the left margin too), column c of 1..6
// takes x 50 + 100c .. 149 + 100c; x 750 and beyond belongs to no column.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

constexpr int boardColumns = 7;
constexpr int boardRows = 6;
constexpr int boardCells = boardColumns * boardRows;
constexpr int bottomRow = boardRows - 1;

using PlayerId = std::int32_t;
constexpr PlayerId redPlayer = 1;  // moves first
constexpr PlayerId yellowPlayer = 2;

using Cell = std::int8_t;
constexpr Cell emptyCell = 0;  // otherwise the PlayerId of the token

struct Board {
    std::array<Cell, boardCells> cells{};
};

constexpr int cellIndex(int column, int row) { return column * boardRows + row; }

// Window x where each column's click range ends (one past its last x), and
// where it starts: where the column before ends, or at the window's left
// edge for column 0.
constexpr int columnPixels = 100;
constexpr int firstColumnStartPixel = 0;
constexpr int firstColumnEndPixel = 150;
constexpr int columnEndPixel(int column) { return firstColumnEndPixel + columnPixels * column; }
constexpr int columnStartPixel(int column) { return column == 0 ? firstColumnStartPixel : columnEndPixel(column - 1); }

// The column 0..6 whose click range holds window x, or nothing.
std::optional<int> columnAt(std::int32_t x);

// True when all six cells of `column` hold a token.
bool isColumnFull(const Board& board, int column);

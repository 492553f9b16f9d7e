// Columns under the pointer, and when a column is full.

#include <gtest/gtest.h>

#include "rules/board.h"

namespace {

// Checks the two questions asked of a column, from tables of cases: which one the pointer's x
// selects, and whether it is full. Each case has a name that is printed when its expectation
// fails, so a failure points at the case and not just at the loop. The boards for the second
// question are built by writing cells directly, without making moves.
struct ColumnCase {
    const char* name;
    std::int32_t x;
    std::optional<int> column;
};

TEST(ColumnAt, EachRangeAndItsEdges) {
    const ColumnCase cases[] = {
        {"left edge", 0, 0},
        {"end of the wide first column", 149, 0},
        {"start of column 1", 150, 1},
        {"end of column 1", 249, 1},
        {"start of column 3", 350, 3},
        {"end of column 5", 649, 5},
        {"start of column 6", 650, 6},
        {"end of column 6", 749, 6},
        {"right strip start", 750, std::nullopt},
        {"right edge", 799, std::nullopt},
        {"poll reported nothing", -1, std::nullopt},
        {"far left", INT32_MIN, std::nullopt},
        {"far right", INT32_MAX, std::nullopt},
    };
    for (const ColumnCase& c : cases) EXPECT_EQ(columnAt(c.x), c.column) << c.name;
}

struct FullColumnCase {
    const char* name;
    int tokens;  // dropped into column 2 from the bottom up
    bool full;
};

TEST(IsColumnFull, OnlyWhenAllSixCellsHoldAToken) {
    const FullColumnCase cases[] = {
        {"empty", 0, false},
        {"five tokens", 5, false},
        {"six tokens", 6, true},
    };
    for (const FullColumnCase& c : cases) {
        Board board;
        for (int token = 0; token < c.tokens; ++token) {
            // Rows are numbered downwards, so token 0 goes to bottomRow and token 5 to row 0.
            board.cells[cellIndex(2, bottomRow - token)] = token % 2 == 0 ? redPlayer : yellowPlayer;
        }
        EXPECT_EQ(isColumnFull(board, 2), c.full) << c.name;
        // Columns lie one after the other in the cells, so an index off by one would read a
        // neighbour's cell.
        EXPECT_FALSE(isColumnFull(board, 1)) << c.name << ": the column beside";
        EXPECT_FALSE(isColumnFull(board, 3)) << c.name << ": the column beside";
    }
}

}  // namespace

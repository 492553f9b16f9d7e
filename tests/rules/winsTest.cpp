// Finding four in a line: each direction at the grid's edges, lines that are
// not quite there, and which line counts when there are several.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "rules/gameState.h"
#include "rules/wins.h"

namespace {

// A board drawn as six rows of seven characters, top row first:
// '.' empty, 'R' player 1, 'Y' player 2.
Board boardFromRows(const std::vector<std::string>& rows) {
    // The drawing must have at least boardRows strings of boardColumns characters: the indexing
    // below does not check.
    Board board;
    for (int row = 0; row < boardRows; ++row) {
        for (int column = 0; column < boardColumns; ++column) {
            const char cell = rows[row][column];
            // The drawing is indexed row first, the board column first. Any character other than
            // 'R' and 'Y' gives an empty cell.
            board.cells[cellIndex(column, row)] = cell == 'R' ? redPlayer : cell == 'Y' ? yellowPlayer : emptyCell;
        }
    }
    return board;
}

// One drawn position and the player findWinner must name for it; 0 means that nobody has a line.
struct WinCase {
    const char* name;
    std::vector<std::string> rows;
    PlayerId winner;
};

TEST(FindWinner, TableOfPositions) {
    const WinCase cases[] = {
        {"empty board", {".......", ".......", ".......", ".......", ".......", "......."}, 0},
        {"horizontal at the bottom right", {".......", ".......", ".......", ".......", ".......", "...YYYY"}, 2},
        {"horizontal at the top left", {"RRRR...", ".......", ".......", ".......", ".......", "......."}, 1},
        {"vertical in the last column, rows 2-5",
         {".......", ".......", "......R", "......R", "......R", "......R"},
         1},
        {"vertical at the top of a full first column",
         {"R......", "R......", "R......", "R......", "Y......", "Y......"},
         1},
        {"falling diagonal from the top-left corner",
         {"Y......", ".Y.....", "..Y....", "...Y...", ".......", "......."},
         2},
        {"falling diagonal into the bottom-right corner",
         {".......", ".......", "...R...", "....R..", ".....R.", "......R"},
         1},
        {"rising diagonal from the bottom-left corner",
         {".......", ".......", "...Y...", "..Y....", ".Y.....", "Y......"},
         2},
        {"rising diagonal into the top-right corner",
         {"......R", ".....R.", "....R..", "...R...", ".......", "......."},
         1},
        {"three in a row", {".......", ".......", ".......", ".......", ".......", "RRR...."}, 0},
        {"three in a row, fourth cell the other player's",
         {".......", ".......", ".......", ".......", ".......", "RRRY..."},
         0},
        {"line broken by the other player", {".......", ".......", ".......", ".......", ".......", "RRYRR.."}, 0},
        {"three and a gap vertically", {".......", ".......", "Y......", "Y......", "R......", "Y......"}, 0},
        {"no wrap from the right edge to the next row",
         {".......", ".......", ".......", ".......", "RR.....", ".....RR"},
         0},
        {"full board without a line", {"RRYYRRY", "YYRRYYR", "RRYYRRY", "YYRRYYR", "RRYYRRY", "YYRRYYR"}, 0},
        {"horizontal of 2 before vertical of 1", {".......", ".......", "R......", "R......", "R......", "RYYYY.."}, 2},
        {"vertical of 2 before falling diagonal of 1",
         {"R......", ".R.....", "..R...Y", "...R..Y", "......Y", "......Y"},
         2},
        {"falling of 1 before rising of 2", {"R......", ".R.....", "..RY...", "..YR...", ".Y.....", "Y......"}, 1},
    };
    for (const WinCase& c : cases) {
        // findWinner takes no argument and reads the global state, so the board goes there first.
        // The assignment replaces every cell, so nothing of the previous case is left.
        gameState.board = boardFromRows(c.rows);
        EXPECT_EQ(findWinner(), c.winner) << c.name;
    }
}

// A line finder written independently: every cell, every one of the four
// directions, the first line found in the order of the scans.
PlayerId simpleWinner(const Board& board) {
    // The way from one cell of a line to the next.
    struct Direction {
        int columnStep, rowStep;
    };
    // The order decides the winner when both players have a line: horizontal, vertical, falling,
    // rising. Rows are numbered downwards, so {1, 1} falls to the right and {1, -1} rises.
    const Direction directions[] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    auto cellAt = [&](int column, int row) -> int {
        // -1 equals no cell's content, so a line that runs off the grid fails by itself. Without
        // this check column 2, row 6 would give index 2 * 6 + 6 = 18, which is the top cell of
        // column 3.
        if (column < 0 || column >= boardColumns || row < 0 || row >= boardRows) return -1;
        return board.cells[column * boardRows + row];
    };
    for (const Direction& direction : directions) {
        // Start cells in the scans' order: rows outside for the horizontal
        // scan, columns outside for the others; the rising scan's rows go up.
        std::vector<std::pair<int, int>> starts;
        // Only the horizontal direction has a row step of 0.
        if (direction.rowStep == 0) {
            for (int row = 0; row < boardRows; ++row)
                for (int column = 0; column < boardColumns; ++column) starts.push_back({column, row});
        } else {
            for (int column = 0; column < boardColumns; ++column) {
                for (int i = 0; i < boardRows; ++i) {
                    // For the rising direction i = 0 gives the bottom row and i = 5 the top one;
                    // for the other two i is the row itself.
                    starts.push_back({column, direction.rowStep < 0 ? boardRows - 1 - i : i});
                }
            }
        }
        for (const auto& [column, row] : starts) {
            const int first = cellAt(column, row);
            // Every start lies on the grid, so this skips just the empty cells; otherwise four
            // empty cells would count as a line.
            if (first <= 0) continue;
            bool line = true;
            // Step 0 is the start cell itself. A horizontal line from column 3 ends at column 6;
            // one from column 4 would need column 7, where cellAt gives -1.
            for (int step = 1; step < 4; ++step) {
                line = line && cellAt(column + step * direction.columnStep, row + step * direction.rowStep) == first;
            }
            if (line) return first;
        }
    }
    return 0;
}

TEST(FindWinner, AgreesWithASimpleLineFinderOnRandomBoards) {
    // The seed is fixed and the standard lays down mt19937's sequence, so each run tests the same
    // boards and the round number is enough to find a failing one again. Taking remainders keeps
    // that so across libraries, which the standard distributions do not promise.
    std::mt19937 random(20261218);
    int boardsWithALine = 0;
    for (int round = 0; round < 20000; ++round) {
        Board board;
        // From 0 to boardCells inclusive, so an untouched board can occur too.
        const int fill = static_cast<int>(random() % (boardCells + 1));
        // A cell may be drawn twice, the later token replacing the earlier, so `fill` is an upper
        // limit on the tokens. They may float above empty cells and the players' counts may
        // differ: these boards need not be reachable in play, and they can hold several lines at
        // once.
        for (int i = 0; i < fill; ++i) board.cells[random() % boardCells] = static_cast<Cell>(1 + random() % 2);
        gameState.board = board;
        const PlayerId expected = simpleWinner(board);
        boardsWithALine += expected != 0;
        // ASSERT stops at the first mismatch, where EXPECT could report thousands of rounds.
        ASSERT_EQ(findWinner(), expected) << "round " << round;
    }
    EXPECT_GT(boardsWithALine, 1000);  // the sample must hold many boards with lines
}

TEST(FindWinner, OnlyReadsTheBoard) {
    gameState.board = boardFromRows({".......", ".......", ".......", ".......", ".......", "RRRR..."});
    const Board before = gameState.board;
    EXPECT_EQ(findWinner(), 1);
    // The second call would differ if the first had left something behind that the search depends
    // on.
    EXPECT_EQ(findWinner(), 1);
    EXPECT_EQ(before.cells, gameState.board.cells);
}

}  // namespace

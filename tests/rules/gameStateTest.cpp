// Where a dropped token settles, whose turn it is, and the new round.

#include <gtest/gtest.h>

#include "rules/gameState.h"

namespace {

class MoveTest : public ::testing::Test {
protected:
    void SetUp() override { gameState = GameState{}; }
};

TEST_F(MoveTest, TokensStackFromTheBottomRowUp) {
    for (int expectedRow = 5; expectedRow >= 0; --expectedRow) {
        EXPECT_EQ(dropToken(2, yellowPlayer), expectedRow);
        EXPECT_EQ(gameState.board.cells[2 * 6 + expectedRow], yellowPlayer);
    }
    const Board full = gameState.board;
    EXPECT_EQ(dropToken(2, redPlayer), std::nullopt);
    EXPECT_EQ(full.cells, gameState.board.cells);
}

TEST_F(MoveTest, TheTurnPassesOnlyWhenATokenWasPlaced) {
    makeMove(400);  // column 3
    EXPECT_EQ(gameState.board.cells[cellIndex(3, 5)], redPlayer);
    EXPECT_EQ(gameState.currentPlayer, yellowPlayer);
    makeMove(760);  // the strip right of the last column
    makeMove(-1);
    EXPECT_EQ(gameState.currentPlayer, yellowPlayer);
    for (int i = 0; i < 5; ++i) makeMove(0);  // column 0, five tokens
    EXPECT_EQ(gameState.currentPlayer, redPlayer);
    makeMove(0);
    EXPECT_EQ(gameState.board.cells[cellIndex(0, 0)], redPlayer);
    EXPECT_EQ(gameState.currentPlayer, yellowPlayer);
    const Board before = gameState.board;
    makeMove(100);  // full column: nothing, same player
    EXPECT_EQ(before.cells, gameState.board.cells);
    EXPECT_EQ(gameState.currentPlayer, yellowPlayer);
}

TEST_F(MoveTest, AFullBoardTakesNoMove) {
    for (int i = 0; i < boardCells; ++i) makeMove(columnStartPixel(i % boardColumns));
    const Board full = gameState.board;
    const PlayerId toMove = gameState.currentPlayer;
    for (int column = 0; column < boardColumns; ++column) makeMove(columnStartPixel(column));
    EXPECT_EQ(full.cells, gameState.board.cells);
    EXPECT_EQ(gameState.currentPlayer, toMove);
    for (const Cell cell : full.cells) EXPECT_NE(cell, emptyCell);
}

TEST_F(MoveTest, ResetEmptiesTheBoardAndRedMovesFirst) {
    makeMove(400);
    EXPECT_EQ(gameState.currentPlayer, yellowPlayer);
    // Built from a string, not assigned from a literal: GCC 12 at -O2 and above
    // reports a false -Wrestrict inside its own string header for the latter.
    gameState.lastKey = KeyString("x");
    resetBoard();
    EXPECT_EQ(gameState.currentPlayer, redPlayer);
    for (const Cell cell : gameState.board.cells) EXPECT_EQ(cell, emptyCell);
    EXPECT_EQ(gameState.lastKey, "x");  // nothing else of the state is touched
}

}  // namespace

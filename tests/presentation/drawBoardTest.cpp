// What one painted frame shows: background, tokens, neutral arrows and the
// hover arrow, drawn with the game's own known-colour images.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/screen.h"
#include "presentation/drawBoard.h"
#include "presentation/gameAssets.h"
#include "presentation/layout.h"
#include "rules/gameState.h"
#include "support/gameFixture.h"

namespace {

class DrawBoardTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        gameState = GameState{};
        openScreen(screenWidthPixels, screenHeightPixels, screenBitsPerPixel, screenPages);
        loadGameAssets();
    }
    void TearDown() override {
        destroyGameAssets();
        gameAssets = GameAssets{};
        GameTest::TearDown();
    }

    // Paints one frame with the pointer at x (or outside the window).
    const RecordedFrame& draw(std::optional<int> pointerX) {
        if (pointerX) {
            scriptPointerMove(virtualMilliseconds(), *pointerX, 300);
        } else {
            scriptPointerLeave(virtualMilliseconds());
        }
        lockScreen();
        clearScreen();
        drawBoard(gameState.currentPlayer);
        unlockScreen(0, screenHeightPixels - 1);
        return recordedFrames().back();
    }
};

TEST_F(DrawBoardTest, EmptyBoardWithThePointerOutside) {
    const RecordedFrame& frame = draw(std::nullopt);
    for (int column = 0; column < boardColumns; ++column) {
        EXPECT_EQ(arrowPixel(frame, column), shownNeutralArrow) << column;
        for (int row = 0; row < boardRows; ++row) EXPECT_EQ(tokenPixel(frame, column, row), shownBackground);
    }
    EXPECT_EQ(pixelAt(frame, 5, 5), magenta) << "the background is copied opaque, magenta included";
    EXPECT_EQ(pixelAt(frame, 799, 699), shownBackground);
    // The arrow's transparent top-left pixel shows the background beneath.
    EXPECT_EQ(pixelAt(frame, arrowLeftPixel(0), arrowTopPixel), shownBackground);
    EXPECT_EQ(pixelAt(frame, arrowLeftPixel(0) + 1, arrowTopPixel), shownNeutralArrow);
}

struct HoverCase {
    const char* name;
    int pointerX;
    int hoveredColumn;  // -1: none
};

TEST_F(DrawBoardTest, TheHoverArrowFollowsThePointersColumn) {
    const HoverCase cases[] = {
        {"left edge", 0, 0},         {"end of column 0", 149, 0}, {"start of column 1", 150, 1}, {"column 3", 400, 3},
        {"end of column 6", 749, 6}, {"right strip", 750, -1},    {"right edge", 799, -1},
    };
    for (const HoverCase& c : cases) {
        const RecordedFrame& frame = draw(c.pointerX);
        for (int column = 0; column < boardColumns; ++column) {
            EXPECT_EQ(arrowPixel(frame, column), column == c.hoveredColumn ? shownRedArrow : shownNeutralArrow)
                << c.name << ", column " << column;
        }
    }
}

TEST_F(DrawBoardTest, NoHoverArrowWithoutTheInputFocus) {
    scriptFocus(virtualMilliseconds(), false);
    const RecordedFrame& frame = draw(400);
    EXPECT_EQ(arrowPixel(frame, 3), shownNeutralArrow);
}

TEST_F(DrawBoardTest, TokensInTheirHolesAndTheYellowArrowForPlayerTwo) {
    makeMove(400);  // red into (3, 5)
    makeMove(400);  // yellow into (3, 4)
    makeMove(500);  // red into (4, 5); yellow to move
    const RecordedFrame& frame = draw(400);
    EXPECT_EQ(tokenPixel(frame, 3, 5), shownRedToken);
    EXPECT_EQ(tokenPixel(frame, 3, 4), shownYellowToken);
    EXPECT_EQ(tokenPixel(frame, 3, 3), shownBackground);
    // Exact corners: the token's top-left pixel is transparent, its neighbour is not.
    EXPECT_EQ(pixelAt(frame, tokenLeftPixel(3), tokenTopPixel(5)), shownBackground);
    EXPECT_EQ(pixelAt(frame, tokenLeftPixel(3) + 1, tokenTopPixel(5)), shownRedToken);
    EXPECT_EQ(pixelAt(frame, tokenLeftPixel(3) + 79, tokenTopPixel(5) + 79), shownRedToken);
    EXPECT_EQ(pixelAt(frame, tokenLeftPixel(3) + 80, tokenTopPixel(5) + 79), shownBackground);
    EXPECT_EQ(arrowPixel(frame, 3), shownYellowArrow);
}

TEST_F(DrawBoardTest, AFullColumnLosesItsNeutralArrowButKeepsTheHoverArrow) {
    for (int i = 0; i < boardRows; ++i) makeMove(0);
    EXPECT_EQ(arrowPixel(draw(std::nullopt), 0), shownBackground);
    EXPECT_EQ(arrowPixel(draw(500), 0), shownBackground);
    EXPECT_EQ(arrowPixel(draw(100), 0), shownRedArrow);
}

TEST_F(DrawBoardTest, AFullBoardShowsEveryTokenAndOnlyTheHoverArrow) {
    for (int i = 0; i < boardCells; ++i) makeMove(columnStartPixel(i % boardColumns));
    const RecordedFrame& frame = draw(650);
    for (int column = 0; column < boardColumns; ++column) {
        for (int row = 0; row < boardRows; ++row) {
            const Cell cell = gameState.board.cells[cellIndex(column, row)];
            EXPECT_EQ(tokenPixel(frame, column, row), cell == redPlayer ? shownRedToken : shownYellowToken);
        }
        EXPECT_EQ(arrowPixel(frame, column), column == 6 ? shownRedArrow : shownBackground);
    }
}

// The frame's clear leaves black what a background shorter than the screen
// does not cover, so nothing of an earlier frame stays there: not the hover
// arrow over a column the last token filled, once the pointer has left.
TEST_F(DrawBoardTest, BelowAShortBackgroundNothingOfAnEarlierFrameStays) {
    constexpr int backgroundHeightPixels = 50;  // the arrows reach below it
    constexpr int filledColumn = 1;
    destroyGameAssets();
    writeKnownImage(backgroundFileName, screenWidthPixels, backgroundHeightPixels, backgroundColour);
    loadGameAssets();

    const int pointerX = columnStartPixel(filledColumn) + 10;
    for (int token = 0; token < boardRows; ++token) {
        draw(pointerX);
        makeMove(pointerX);
    }
    const RecordedFrame& hovered = draw(pointerX);
    ASSERT_EQ(pixelAt(hovered, arrowLeftPixel(filledColumn) + 45, backgroundHeightPixels + 20), shownRedArrow)
        << "the hover arrow over the full column reaches below the background";

    const RecordedFrame& frame = draw(std::nullopt);
    EXPECT_EQ(pixelAt(frame, arrowLeftPixel(filledColumn) + 45, backgroundHeightPixels + 20), screenBackgroundColour)
        << "where the hover arrow was";
    auto isInside = [](int x, int y, int left, int top, int size) {
        return x >= left && x < left + size && y >= top && y < top + size;
    };
    int stalePixels = 0;
    std::string firstStale;
    for (int y = backgroundHeightPixels; y < screenHeightPixels; ++y) {
        for (int x = 0; x < screenWidthPixels; ++x) {
            bool drawn = false;
            for (int row = 0; row < boardRows; ++row) {
                drawn = drawn || isInside(x, y, tokenLeftPixel(filledColumn), tokenTopPixel(row), centredTokenPixels);
            }
            for (int column = 0; column < boardColumns; ++column) {
                drawn = drawn || (column != filledColumn &&
                                  isInside(x, y, arrowLeftPixel(column), arrowTopPixel, centredArrowWidthPixels));
            }
            if (drawn || pixelAt(frame, x, y) == screenBackgroundColour) continue;
            if (stalePixels++ == 0) firstStale = std::to_string(x) + ", " + std::to_string(y);
        }
    }
    EXPECT_EQ(stalePixels, 0) << "below the background, outside every token and arrow; the first at " << firstStale;
}

struct PlacedToken {
    int column;
    int row;
    PlayerId player;
};

struct OverlapCase {
    const char* name;
    PlacedToken under;
    PlacedToken over;  // drawn later, so it shows where the two overlap
};

// Players may put images of their own beside the game. Tokens larger than
// the cell pitch overlap their neighbours, and the overlap shows the drawing
// order: columns left to right, in each the rows top to bottom, whatever the
// colour; then the neutral arrows over the tokens.
TEST_F(DrawBoardTest, WhereLargerImagesOverlapTheLaterCopyLiesOnTop) {
    constexpr int tokenPixels = cellPixels + 20;
    constexpr int arrowHeightPixels = tokenTopPixel(0) + 20;  // reaches into the top row's tokens
    destroyGameAssets();
    writeKnownImage(redTokenFileName, tokenPixels, tokenPixels, redTokenColour);
    writeKnownImage(yellowTokenFileName, tokenPixels, tokenPixels, yellowTokenColour);
    writeKnownImage(neutralArrowFileName, centredArrowWidthPixels, arrowHeightPixels, neutralArrowColour);
    loadGameAssets();

    const OverlapCase cases[] = {
        {"the next column over the one before, red on yellow", {2, 5, yellowPlayer}, {3, 5, redPlayer}},
        {"the next column over the one before, yellow on red", {4, 5, redPlayer}, {5, 5, yellowPlayer}},
        {"the row below over the row above, yellow on red", {1, 4, redPlayer}, {1, 5, yellowPlayer}},
        {"the row below over the row above, red on yellow", {6, 4, yellowPlayer}, {6, 5, redPlayer}},
        {"a whole column before the next, red on yellow", {3, 5, yellowPlayer}, {4, 4, redPlayer}},
        {"a whole column before the next, yellow on red", {0, 5, redPlayer}, {1, 4, yellowPlayer}},
    };
    for (const OverlapCase& c : cases) {
        gameState.board = Board{};
        for (const PlacedToken& token : {c.under, c.over}) {
            gameState.board.cells[cellIndex(token.column, token.row)] = static_cast<Cell>(token.player);
        }
        const RecordedFrame& frame = draw(std::nullopt);
        // The middle of the part the two tokens share.
        const int sharedLeft = std::max(tokenLeftPixel(c.under.column), tokenLeftPixel(c.over.column));
        const int sharedRight = std::min(tokenLeftPixel(c.under.column), tokenLeftPixel(c.over.column)) + tokenPixels;
        const int sharedTop = std::max(tokenTopPixel(c.under.row), tokenTopPixel(c.over.row));
        const int sharedBottom = std::min(tokenTopPixel(c.under.row), tokenTopPixel(c.over.row)) + tokenPixels;
        ASSERT_LT(sharedLeft, sharedRight) << c.name;
        ASSERT_LT(sharedTop, sharedBottom) << c.name;
        EXPECT_EQ(pixelAt(frame, (sharedLeft + sharedRight) / 2, (sharedTop + sharedBottom) / 2),
                  c.over.player == redPlayer ? shownRedToken : shownYellowToken)
            << c.name;
    }

    gameState.board = Board{};
    gameState.board.cells[cellIndex(3, 0)] = redPlayer;  // the column has room: its neutral arrow is drawn
    const RecordedFrame& frame = draw(std::nullopt);
    EXPECT_EQ(pixelAt(frame, arrowLeftPixel(3) + centredArrowWidthPixels / 2, tokenTopPixel(0) + 10), shownNeutralArrow)
        << "the neutral arrow over the top row's token";
    EXPECT_EQ(pixelAt(frame, arrowLeftPixel(3) + centredArrowWidthPixels / 2, arrowHeightPixels + 10), shownRedToken);
}

}  // namespace

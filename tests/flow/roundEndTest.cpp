// The end of a round: the announcement on the screen, the answers to the
// question, and the whole game played to a win.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "flow/roundEnd.h"
#include "platform/font8x8.h"
#include "platform/screen.h"
#include "presentation/layout.h"
#include "rules/gameState.h"
#include "support/gameFixture.h"

namespace {

// Red on the bottom row of columns 0 to 3: four in a line.
void placeRedLine() {
    for (int column = 0; column < 4; ++column) gameState.board.cells[cellIndex(column, 5)] = redPlayer;
}

// The tests on this fixture call handleRoundEnd directly instead of running the whole game, so
// SetUp itself must put the shared gameState back to its defaults and open the screen the
// announcement is drawn on.
class RoundEndTest : public ScratchDirectoryTest {
protected:
    void SetUp() override {
        ScratchDirectoryTest::SetUp();
        gameState = GameState{};
        openScreen(screenWidthPixels, screenHeightPixels, screenBitsPerPixel, screenPages);
    }
};

// The screen as the announcement must leave it: two rows of text in the
// 8 x 8 font from the top-left corner, every other pixel black.
std::vector<std::uint32_t> announcementPicture(const std::string& first, const std::string& second) {
    std::vector<std::uint32_t> picture(static_cast<std::size_t>(screenWidthPixels) * screenHeightPixels, 0xFF000000);
    const std::string lines[] = {first, second};
    for (int line = 0; line < 2; ++line) {
        for (std::size_t cell = 0; cell < lines[line].size(); ++cell) {
            // The cast keeps a character code above 127 from turning negative where char is
            // signed; glyphRows gets the plain byte value.
            const GlyphRows& glyph = glyphRows(static_cast<unsigned char>(lines[line][cell]));
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 8; ++x) {
                    // The highest bit of a glyph row is its leftmost pixel: a row of 0x80 lights x
                    // 0 alone, and 0x01 lights x 7 alone.
                    const bool set = glyph[y] & (0x80 >> x);
                    picture[static_cast<std::size_t>(line * 8 + y) * screenWidthPixels + cell * 8 + x] =
                        set ? 0xFFFFFFFF : 0xFF000000;
                }
            }
        }
    }
    return picture;
}

// One token makes no line, so the call must return without a frame, without reading a key and
// without waiting. The lastKey "x" would be replaced if a key were read, and the virtual clock
// would move on if the call waited.
TEST_F(RoundEndTest, WithoutALineNothingIsDrawnOrChanged) {
    gameState.board.cells[cellIndex(0, 5)] = redPlayer;
    gameState.lastKey = "x";
    const GameState before = gameState;
    handleRoundEnd(gameState);
    EXPECT_TRUE(recordedFrames().empty());
    EXPECT_EQ(gameState.board.cells, before.board.cells);
    EXPECT_EQ(gameState.lastKey, "x");
    EXPECT_EQ(virtualMilliseconds(), 0);
}

TEST_F(RoundEndTest, TheAnnouncementPixelForPixel) {
    for (const PlayerId winner : {redPlayer, yellowPlayer}) {
        resetHeadless();
        gameState = GameState{};
        // Rows 2 to 5 of column 6 are the last group the vertical scan looks at, so this also
        // shows that the scan reaches the end of its range.
        for (int row = 2; row < 6; ++row) gameState.board.cells[cellIndex(6, row)] = static_cast<Cell>(winner);
        // The answer is queued beforehand because handleRoundEnd waits for one; "n" lets it return
        // after the single announcement frame.
        scriptKey(0, "n");
        handleRoundEnd(gameState);
        ASSERT_EQ(recordedFrames().size(), 1u);
        const std::string first = "Spieler " + std::to_string(winner) + " hat gewonnen";
        ASSERT_EQ(first.size(), 22u);
        EXPECT_TRUE(*recordedFrames()[0].pixels == announcementPicture(first, "Noch eine Runde? [j/n]"))
            << "player " << winner;
    }
}

// One row of the answer table: the keys are queued in order at time 0, and newRound tells which of
// the two endings must follow.
struct AnswerCase {
    const char* name;
    std::vector<KeyString> keys;  // queued before the round ends
    bool newRound;
};

TEST_F(RoundEndTest, OnlyJNAndTheCloseButtonAnswer) {
    // Enter and Escape are strings of two bytes here, 0xFF and a second character, so neither can
    // equal the one-byte answers "j" and "n".
    const KeyString enter{
        "\xFF"
        "("};
    const KeyString escape{
        "\xFF"
        ")"};
    const AnswerCase cases[] = {
        {"j", {"j"}, true},
        {"n", {"n"}, false},
        {"close button", {closeKeyString}, false},
        {"capitals, Enter, Escape and an arrow key, then j",
         {"J", "N", enter, escape,
          "\xFF"
          "R",
          "x", "j"},
         true},
        {"non-answers, then n", {"J", "\r", "N", "n"}, false},
        {"the first answer counts", {"j", "n"}, true},
    };
    for (const AnswerCase& c : cases) {
        resetHeadless();
        gameState = GameState{};
        placeRedLine();
        // Yellow is set to move so that the later check for red proves that the new round reset
        // the turn; red is also the default and would prove nothing.
        gameState.currentPlayer = yellowPlayer;
        for (const KeyString& key : c.keys) {
            // The close request is scripted as a window event, not typed as a key, though it
            // reaches the game as closeKeyString.
            if (key == closeKeyString) {
                scriptCloseButton(0);
            } else {
                scriptKey(0, key);
            }
        }
        // This copy is taken before the call, since handleRoundEnd may empty the board it is
        // given.
        const Board line = gameState.board;
        handleRoundEnd(gameState);
        EXPECT_EQ(virtualMilliseconds(), 0) << c.name << ": a waiting answer is taken at once";
        if (c.newRound) {
            // In the case "j", "n" this also shows that reading stopped at the first answer;
            // taking the second key would leave "n" here.
            EXPECT_EQ(gameState.lastKey, "j") << c.name;
            EXPECT_EQ(gameState.quitRequested, 0) << c.name;
            EXPECT_EQ(gameState.board.cells, Board{}.cells) << c.name;
            EXPECT_EQ(gameState.currentPlayer, redPlayer) << c.name;
        } else {
            EXPECT_EQ(gameState.quitRequested, 1) << c.name;
            EXPECT_EQ(gameState.board.cells, line.cells) << c.name << ": the board is left as it was";
        }
    }
}

TEST_F(RoundEndTest, NonAnswersAreDroppedAndTheWaitGoesOnUntilAnAnswerComes) {
    placeRedLine();
    scriptKey(0, "J");
    scriptKey(0, "y");
    scriptKey(5000, "j");
    scriptKey(5000, "z");  // typed after the answer: still waiting afterwards
    // "J" and "y" are taken and dropped at time 0, then the wait runs on to the "j" at 5000. The
    // "z" of the same moment must stay in the queue, which the readKey at the end confirms.
    handleRoundEnd(gameState);
    EXPECT_EQ(virtualMilliseconds(), 5000);
    EXPECT_EQ(gameState.lastKey, "j");
    EXPECT_EQ(recordedFrames().size(), 1u) << "no redraw while waiting";
    EXPECT_EQ(readKey(), "z");
}

// An old closeKeyString in lastKey must not count as the answer. If it did, the call would return
// at time 0 with quitRequested set, instead of waiting for the "j" at 100.
TEST_F(RoundEndTest, ACloseRequestReadBeforeTheRoundEndedIsNoAnswer) {
    placeRedLine();
    gameState.lastKey = closeKeyString;
    scriptKey(100, "j");
    handleRoundEnd(gameState);
    EXPECT_EQ(virtualMilliseconds(), 100);
    EXPECT_EQ(gameState.lastKey, "j");
    EXPECT_EQ(gameState.quitRequested, 0);
}

TEST_F(RoundEndTest, WithNoAnswerThePromptWaitsOn) {
    placeRedLine();
    // With no key scripted the wait has no end of its own, so the limit of one virtual minute
    // turns it into an exception the test can expect.
    setVirtualTimeLimit(60 * 1000);
    EXPECT_THROW(handleRoundEnd(gameState), VirtualTimeExceeded);
}

using RoundEndGameTest = GameTest;

// Red needs four tokens and yellow plays three in between, so the win is the seventh move. Frames
// 0 to 6 belong to those moves, frame 7 is the announcement, and frame 8 opens the new round.
TEST_F(RoundEndGameTest, AWinIsAnnouncedBeforeTheWinningTokenIsShownThenJStartsANewRound) {
    scriptRedWin(0);
    scriptKey(7 * clickFrameMilliseconds + 1000, "j");
    scriptCloseButton(7 * clickFrameMilliseconds + 1100);
    EXPECT_EQ(runHeadlessGame(), 0);

    const auto& frames = recordedFrames();
    ASSERT_GE(frames.size(), 9u);
    // A move is made after its frame's picture is drawn, so frame 6 shows the six earlier tokens.
    // The seventh wins at the end of that frame, and the announcement takes the place of the next
    // picture.
    const RecordedFrame& beforeWin = frames[6];
    EXPECT_EQ(tokenPixel(beforeWin, 2, 5), shownRedToken);
    EXPECT_EQ(tokenPixel(beforeWin, 3, 5), shownBackground) << "the fourth token is never shown";
    const RecordedFrame& announcement = frames[7];
    EXPECT_EQ(announcement.milliseconds, 7 * clickFrameMilliseconds);
    EXPECT_EQ(pixelAt(announcement, 400, 300), 0xFF000000);
    EXPECT_EQ(*announcement.pixels, announcementPicture("Spieler 1 hat gewonnen", "Noch eine Runde? [j/n]"));
    // After "j": the next frame draws an empty board, red to move.
    const RecordedFrame& newRound = frames[8];
    // Row 5 is enough to check, because tokens fall to the bottom: a column with an empty row 5
    // holds none.
    for (int column = 0; column < boardColumns; ++column) {
        EXPECT_EQ(tokenPixel(newRound, column, 5), shownBackground) << column;
    }
    EXPECT_EQ(gameState.currentPlayer, redPlayer);
    EXPECT_EQ(gameState.quitRequested, 0);
}

TEST_F(RoundEndGameTest, NEndsTheProgramWithTheBoardLeftAsItWas) {
    scriptRedWin(0);
    scriptKey(7 * clickFrameMilliseconds + 500, "n");
    EXPECT_EQ(runHeadlessGame(), 0);
    // Seven frames of play and the announcement; no further frame is drawn once "n" is read.
    EXPECT_EQ(recordedFrames().size(), 8u);
    EXPECT_EQ(gameState.quitRequested, 1);
    for (int column = 0; column < 4; ++column) EXPECT_EQ(gameState.board.cells[cellIndex(column, 5)], redPlayer);
    EXPECT_EQ(destroyedImages().size(), 6u);
}

TEST_F(RoundEndGameTest, TheCloseButtonAtThePromptEndsWithoutANewRound) {
    scriptRedWin(0);
    // The close request comes 100 ms before the "j", so it is the first answer and the "j" must
    // have no effect. The winning token still standing in column 3 shows that the board was not
    // reset.
    scriptCloseButton(7 * clickFrameMilliseconds + 500);
    scriptKey(7 * clickFrameMilliseconds + 600, "j");
    EXPECT_EQ(runHeadlessGame(), 0);
    EXPECT_EQ(recordedFrames().size(), 8u);
    EXPECT_EQ(gameState.board.cells[cellIndex(3, 5)], redPlayer);
}

TEST_F(RoundEndGameTest, AWinInTheFrameThatReadTheCloseRequestAsksAFreshAnswer) {
    scriptRedWin(0);
    // This request is used up before the announcement, so the prompt waits for the "j" instead.
    // The second close request below is what ends the game that goes on.
    scriptCloseButton(6 * clickFrameMilliseconds);  // read by the frame of the winning move
    scriptKey(7 * clickFrameMilliseconds + 500, "j");
    scriptCloseButton(7 * clickFrameMilliseconds + 600);
    EXPECT_EQ(runHeadlessGame(), 0);
    EXPECT_EQ(gameState.board.cells, Board{}.cells) << "the j started a new round and the game went on";
    EXPECT_GT(recordedFrames().size(), 8u);
}

struct PromptClickCase {
    const char* name;
    std::vector<std::pair<std::int64_t, bool>> presses;  // after the announcement: time, down
};

// Clicks on the announcement are no moves: after "j" the new round starts
// empty with red to move, and stays so until a click comes in play.
TEST_F(RoundEndGameTest, MouseInputAtThePromptNeverReachesTheNextRound) {
    const std::int64_t shown = 7 * clickFrameMilliseconds;
    const std::int64_t answer = shown + 2000;
    // Times count from the announcement, and the answer comes at 2000. The third case therefore
    // releases the button 400 ms into the new round, and the fourth has no release at all.
    const PromptClickCase cases[] = {
        {"a click", {{500, true}, {600, false}}},
        {"a double click", {{500, true}, {560, false}, {620, true}, {680, false}}},
        {"a button held over the answer", {{500, true}, {2000 + 400, false}}},
        {"a button still held", {{500, true}}},
    };
    for (const PromptClickCase& c : cases) {
        resetHeadless();
        scriptRedWin(0);
        // Column 2 starts at x 250, so the pointer rests at x 260, where a click let through would
        // drop a red token into row 5 of that column.
        scriptPointerMove(shown + 100, columnStartPixel(2) + 10, 400);
        for (const auto& [at, down] : c.presses) scriptButton(shown + at, leftButton, down);
        scriptKey(answer, "j");
        scriptCloseButton(answer + 1000);
        EXPECT_EQ(runHeadlessGame(), 0) << c.name;
        EXPECT_EQ(gameState.board.cells, Board{}.cells) << c.name;
        EXPECT_EQ(gameState.currentPlayer, redPlayer) << c.name;
        // More than eight frames means that at least one was drawn after the announcement, so the
        // last frame shows the new round.
        ASSERT_GT(recordedFrames().size(), 8u) << c.name;
        EXPECT_EQ(tokenPixel(recordedFrames().back(), 2, 5), shownBackground) << c.name;
    }
}

TEST_F(RoundEndGameTest, AClickInTheNewRoundIsAMoveAgain) {
    const std::int64_t shown = 7 * clickFrameMilliseconds;
    scriptRedWin(0);
    scriptPointerMove(shown + 100, columnStartPixel(2) + 10, 400);
    // This press must not count even after the "j"; the release at 1500 ends it, and the press at
    // 2000 is the one that drops red's token.
    scriptButton(shown + 500, leftButton, true);  // held through the answer
    scriptKey(shown + 1000, "j");
    scriptButton(shown + 1500, leftButton, false);
    scriptButton(shown + 2000, leftButton, true);
    scriptButton(shown + 2001, leftButton, false);
    scriptCloseButton(shown + 3000);
    EXPECT_EQ(runHeadlessGame(), 0);
    EXPECT_EQ(gameState.board.cells[cellIndex(2, 5)], redPlayer);
    EXPECT_EQ(gameState.currentPlayer, yellowPlayer);
}

// Held through the answer the button is left out of the polls; once it is
// released, the next press and hold is a held button like any other.
TEST_F(RoundEndGameTest, AButtonHeldThroughTheAnswerFillsAColumnWhenPressedAndHeldAgain) {
    const std::int64_t shown = 7 * clickFrameMilliseconds;
    const std::int64_t pressedAgain = shown + 2000;
    scriptRedWin(0);
    scriptPointerMove(shown + 100, columnStartPixel(2) + 10, 400);
    scriptButton(shown + 500, leftButton, true);
    scriptKey(shown + 1000, "j");
    scriptButton(shown + 1500, leftButton, false);
    scriptButton(pressedAgain, leftButton, true);  // and held to the end
    // Six drops fill the column, and the remaining time checks that holding on over a full column
    // changes neither the board nor the turn.
    scriptCloseButton(pressedAgain + 8 * clickFrameMilliseconds);
    EXPECT_EQ(runHeadlessGame(), 0);
    for (int row = 0; row < boardRows; ++row) {
        // Red opens the round on row 5 and yellow follows on row 4, so odd rows are red and even
        // rows yellow. After six tokens the turn is red's again.
        EXPECT_EQ(gameState.board.cells[cellIndex(2, row)], row % 2 == 1 ? redPlayer : yellowPlayer) << "row " << row;
    }
    EXPECT_EQ(gameState.currentPlayer, redPlayer);
}

}  // namespace

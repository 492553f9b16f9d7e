// The frame loop on the headless backend: what each frame shows, when a
// click becomes a move, and how the program ends.

#include <gtest/gtest.h>

#include "platform/inputState.h"
#include "presentation/gameAssets.h"
#include "rules/gameState.h"
#include "support/gameFixture.h"

namespace {

using MainLoopTest = GameTest;

TEST_F(MainLoopTest, FirstFrameAndTheCloseButton) {
    scriptPointerMove(0, 400, 300);
    scriptCloseButton(0);
    EXPECT_EQ(runHeadlessGame(), 0);

    EXPECT_TRUE(wasWindowOpened());
    EXPECT_EQ(windowWidth(), 800);
    EXPECT_EQ(windowHeight(), 700);
    EXPECT_EQ(windowTitle(), "viererreihe");
    // The frame that read the close request is still drawn and shown.
    ASSERT_EQ(recordedFrames().size(), 1u);
    const RecordedFrame& frame = recordedFrames()[0];
    for (int column = 0; column < boardColumns; ++column) {
        EXPECT_EQ(arrowPixel(frame, column), column == 3 ? shownRedArrow : shownNeutralArrow);
        for (int row = 0; row < boardRows; ++row) EXPECT_EQ(tokenPixel(frame, column, row), shownBackground);
    }
    // The images go in the shutdown order: the red arrow before the yellow.
    const std::vector<Image> shutdownOrder{gameAssets.background,   gameAssets.redToken, gameAssets.yellowToken,
                                           gameAssets.neutralArrow, gameAssets.redArrow, gameAssets.yellowArrow};
    EXPECT_EQ(destroyedImages(), shutdownOrder);
    const std::vector<std::string> loadOrder{"Spielfeld.bmp", "Spielfeld.bmp", "rot.bmp",      "rot.bmp",
                                             "gelb.bmp",      "gelb.bmp",      "Pfeil.bmp",    "Pfeil.bmp",
                                             "Pfeilgelb.bmp", "Pfeilgelb.bmp", "Pfeilrot.bmp", "Pfeilrot.bmp"};
    EXPECT_EQ(openedFiles(), loadOrder);
}

TEST_F(MainLoopTest, AClickShowsItsTokenFromTheNextFrameOn) {
    scriptPointerMove(0, 400, 300);
    scriptButton(0, leftButton, true);
    scriptButton(10, leftButton, false);
    scriptCloseButton(clickFrameMilliseconds);
    EXPECT_EQ(runHeadlessGame(), 0);

    ASSERT_EQ(recordedFrames().size(), 2u);
    EXPECT_EQ(recordedFrames()[0].milliseconds, 150) << "shown after the click pause";
    EXPECT_EQ(tokenPixel(recordedFrames()[0], 3, 5), shownBackground);
    EXPECT_EQ(recordedFrames()[1].milliseconds, clickFrameMilliseconds);
    EXPECT_EQ(tokenPixel(recordedFrames()[1], 3, 5), shownRedToken);
    EXPECT_EQ(gameState.currentPlayer, yellowPlayer);
}

TEST_F(MainLoopTest, AHeldButtonFillsTheColumnInAlternatingColours) {
    setSleepingUntilInput(false);    // the loop's own cadence, also on the full column
    scriptPointerMove(0, 200, 300);  // column 1
    scriptButton(0, leftButton, true);
    scriptCloseButton(8 * clickFrameMilliseconds);
    EXPECT_EQ(runHeadlessGame(), 0);

    const auto& frames = recordedFrames();
    ASSERT_EQ(frames.size(), 9u);  // one move per frame, and none on the full column
    for (std::size_t frame = 0; frame < frames.size(); ++frame) {
        // Every frame with the button down takes the click pause, the full column's too.
        EXPECT_EQ(frames[frame].milliseconds, static_cast<std::int64_t>(frame) * clickFrameMilliseconds + 150);
        for (int row = 0; row < boardRows; ++row) {
            const int tokensBelow = 5 - row;  // tokens dropped before this row's
            const bool placed = tokensBelow < static_cast<int>(frame);
            const std::uint32_t expected = !placed                ? shownBackground
                                           : tokensBelow % 2 == 0 ? shownRedToken
                                                                  : shownYellowToken;
            EXPECT_EQ(tokenPixel(frames[frame], 1, row), expected) << "frame " << frame << ", row " << row;
        }
    }
    EXPECT_EQ(arrowPixel(frames[5], 1), shownYellowArrow);
    EXPECT_EQ(arrowPixel(frames[6], 1), shownRedArrow) << "a full column keeps the hover arrow";
    EXPECT_EQ(gameState.currentPlayer, redPlayer);
}

struct NoClickCase {
    const char* name;
    std::int32_t buttons;  // held from the start
    bool pointerLeaves;
    bool focusLost;
};

TEST_F(MainLoopTest, OnlyTheLeftButtonAloneMakesAMove) {
    const NoClickCase cases[] = {
        {"left and right", leftButton | rightButton, false, false},
        {"right", rightButton, false, false},
        {"middle", middleButton, false, false},
        {"left with the pointer outside", leftButton, true, false},
        {"left without the input focus", leftButton, false, true},
    };
    for (const NoClickCase& c : cases) {
        resetHeadless();
        setSleepingUntilInput(false);  // the loop's own cadence
        scriptPointerMove(0, 400, 300);
        if (c.pointerLeaves) scriptPointerLeave(0);
        if (c.focusLost) scriptFocus(0, false);
        for (std::int32_t button : {leftButton, rightButton, middleButton}) {
            if (c.buttons & button) scriptButton(0, button, true);
        }
        scriptCloseButton(10 * frameMilliseconds);
        EXPECT_EQ(runHeadlessGame(), 0) << c.name;
        EXPECT_EQ(recordedFrames().size(), 11u) << c.name << ": no frame took the click pause";
        for (const Cell cell : gameState.board.cells) EXPECT_EQ(cell, emptyCell) << c.name;
        EXPECT_EQ(gameState.currentPlayer, redPlayer) << c.name;
    }
}

TEST_F(MainLoopTest, TheMoveTakesTheColumnPolledAtTheStartOfTheFrame) {
    scriptPointerMove(0, 400, 300);  // column 3
    scriptButton(0, leftButton, true);
    scriptPointerMove(50, 700, 300);  // column 6, during the click pause
    scriptButton(60, leftButton, false);
    scriptCloseButton(clickFrameMilliseconds);
    EXPECT_EQ(runHeadlessGame(), 0);
    EXPECT_EQ(gameState.board.cells[cellIndex(3, 5)], redPlayer);
    EXPECT_EQ(gameState.board.cells[cellIndex(6, 5)], emptyCell);
}

TEST_F(MainLoopTest, AClickMadeWhileTheGameStoodStillLandsWhereItWasMade) {
    // The game was stopped: the click on column 2 and the move on to column
    // 5 reach it together.
    scriptPointerMove(0, 250, 300);
    scriptButton(1000, leftButton, true);
    scriptButton(1000, leftButton, false);
    scriptPointerMove(1000, 550, 300);
    scriptCloseButton(2000);
    EXPECT_EQ(runHeadlessGame(), 0);
    EXPECT_EQ(gameState.board.cells[cellIndex(2, 5)], redPlayer);
    EXPECT_EQ(gameState.board.cells[cellIndex(5, 5)], emptyCell);
    // The frame after the move shows the token, and the arrow where the pointer rests.
    const RecordedFrame& after = recordedFrames().back();
    EXPECT_EQ(tokenPixel(after, 2, 5), shownRedToken);
    EXPECT_EQ(arrowPixel(after, 5), shownByTransparentCopy(yellowArrowColour));
}

TEST_F(MainLoopTest, ATapBetweenTwoPollsIsStillAClick) {
    scriptPointerMove(0, 400, 300);
    scriptButton(5, leftButton, true);  // pressed and released during the frame pause
    scriptButton(15, leftButton, false);
    scriptCloseButton(frameMilliseconds + clickFrameMilliseconds);
    EXPECT_EQ(runHeadlessGame(), 0);
    EXPECT_EQ(gameState.board.cells[cellIndex(3, 5)], redPlayer);
}

TEST_F(MainLoopTest, KeysDuringPlayChangeNothingAndAreTakenOnePerFrame) {
    scriptPointerMove(0, 400, 300);
    scriptButton(0, leftButton, true);
    scriptButton(10, leftButton, false);
    for (const char* key : {"j", "n", "J", "\r"}) scriptKey(clickFrameMilliseconds, key);
    scriptKey(clickFrameMilliseconds,
              "\xFF"
              "H");
    scriptCloseButton(clickFrameMilliseconds + 1000);
    EXPECT_EQ(runHeadlessGame(), 0);
    // One frame for the click, one per waiting key, one that finds nothing
    // changed and sleeps, and the close request's.
    ASSERT_EQ(recordedFrames().size(), 1u + 5u + 1u + 1u);
    for (std::size_t frame = 1; frame < 7; ++frame) {
        const std::int64_t expected = clickFrameMilliseconds + static_cast<std::int64_t>(frame - 1) * frameMilliseconds;
        EXPECT_EQ(recordedFrames()[frame].milliseconds, expected) << "frame " << frame;
    }
    EXPECT_EQ(recordedFrames().back().milliseconds, clickFrameMilliseconds + 1000);
    EXPECT_EQ(gameState.board.cells[cellIndex(3, 5)], redPlayer);
    EXPECT_EQ(gameState.currentPlayer, yellowPlayer);
    EXPECT_EQ(gameState.quitRequested, 0);
}

TEST_F(MainLoopTest, TheCloseButtonEndsTheGameAtTheNextFrameWhateverKeysWait) {
    // 2,000 keys in 4 s, far more than a frame a key can take, then the close button.
    constexpr std::int64_t floodStart = 100;
    constexpr std::int64_t closeTime = floodStart + 4000;
    scriptPointerMove(0, 400, 300);
    for (int number = 0; number < 2000; ++number) scriptKey(floodStart + 2 * number, number % 2 == 0 ? "j" : "n");
    scriptCloseButton(closeTime);
    EXPECT_EQ(runHeadlessGame(), 0);
    EXPECT_EQ(gameState.lastKey, closeKeyString);
    EXPECT_EQ(waitingKeyCount(), keyQueueCapacity) << "the keys the game never took, and no more";
    // The first frame that starts after the close request reads it and is the last.
    const std::int64_t lastFrame = recordedFrames().back().milliseconds;
    EXPECT_GE(lastFrame, closeTime);
    EXPECT_LT(lastFrame, closeTime + frameMilliseconds);
}

TEST_F(MainLoopTest, WithoutSleepingFramesComeEveryTwentyFiveMilliseconds) {
    setSleepingUntilInput(false);
    scriptCloseButton(3 * frameMilliseconds);
    EXPECT_EQ(runHeadlessGame(), 0);
    ASSERT_EQ(recordedFrames().size(), 4u);
    for (std::size_t frame = 0; frame < 4; ++frame) {
        EXPECT_EQ(recordedFrames()[frame].milliseconds, static_cast<std::int64_t>(frame) * frameMilliseconds);
    }
}

}  // namespace

// The frame loop sleeps after a frame that changed nothing, until input
// comes. Nobody can see it: the same script played with the sleep and by a
// loop that never sleeps shows the same pictures in the same order and ends
// in the same state.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "presentation/layout.h"
#include "rules/gameState.h"
#include "support/gameFixture.h"

namespace {

// A script queues input on the headless backend, and play runs the whole game on it with the sleep
// on or off, gathering the result in an Outcome. The first test plays each script both ways and
// compares the two outcomes, with the loop that does not sleep as the reference. Pictures are
// compared by order and content, not by time or number of frames, since a sleeping loop leaves out
// repeats. The other two tests look at the times of single frames. The runs share the backend and
// gameState, so each starts with a reset and its results are copied out before the next.
struct Outcome {
    int status = -1;
    std::vector<std::shared_ptr<const std::vector<std::uint32_t>>> pictures;  // each unlike the one before
    std::size_t frames = 0;
    Board board;
    PlayerId currentPlayer = 0;
    std::int32_t quitRequested = 0;
};

Outcome play(const std::function<void()>& script, bool sleeps) {
    // The reset and the choice of mode come before the script, so that input left from the
    // previous run is gone and the new input is queued on a fresh backend.
    resetHeadless();
    setSleepingUntilInput(sleeps);
    script();
    Outcome outcome;
    outcome.status = runHeadlessGame();
    for (const RecordedFrame& frame : recordedFrames()) {
        // Only neighbours are compared: frames A A B B A become A B A, so a picture that comes
        // back later still counts as a change.
        if (outcome.pictures.empty() || *outcome.pictures.back() != *frame.pixels) {
            // Keeping the shared pointer holds the pixels alive for the comparison after the next
            // run has begun.
            outcome.pictures.push_back(frame.pixels);
        }
    }
    outcome.frames = recordedFrames().size();
    outcome.board = gameState.board;
    outcome.currentPlayer = gameState.currentPlayer;
    outcome.quitRequested = gameState.quitRequested;
    return outcome;
}

// Thirty pixels in lies well inside a column's range: column 3 starts at x 350 and gives x 380.
int columnX(int column) { return columnStartPixel(column) + 30; }

// A click as a hand makes it: the press comes after the motion and is held
// across the next poll.
constexpr ClickTiming handClick{5, 35};

void click(std::int64_t at, int column) { scriptClick(at, column, handClick); }

// A red win with time between the moves for the loop to fall asleep.
void redWinsFrom(std::int64_t start) { scriptRedWin(start, 700, handClick); }

struct ScriptCase {
    const char* name;
    std::function<void()> script;
};

TEST_F(GameTest, SleepingUntilInputShowsWhatALoopThatNeverSleepsShows) {
    const ScriptCase cases[] = {
        {"clicks in turn, with pauses between them",
         [] {
             click(300, 3);
             click(2000, 3);
             click(2100, 4);  // during the frame after the last move
             click(9000, 0);
             scriptCloseButton(12000);
         }},
        {"a button held over a column until it is full, and on",
         [] {
             scriptPointerMove(100, columnX(2), 300);
             scriptButton(200, leftButton, true);
             scriptButton(4000, leftButton, false);
             click(5000, 2);  // the full column
             scriptCloseButton(6000);
         }},
        {"a button held outside the columns and then moved onto one",
         [] {
             // x 770 is past the last column, so the held button makes no move at first. Once the
             // pointer reaches column 5 at 3000, the same press counts there, without a new one.
             scriptPointerMove(100, 770, 300);
             scriptButton(200, leftButton, true);
             scriptPointerMove(3000, columnX(5), 300);
             scriptButton(3300, leftButton, false);
             scriptCloseButton(5000);
         }},
        {"the pointer leaving and coming back over another column",
         [] {
             scriptPointerMove(100, columnX(1), 300);
             scriptPointerLeave(1000);
             scriptPointerMove(2500, columnX(6), 300);
             scriptPointerMove(2600, columnX(4), 300);
             // This goes from x 480 to 500, both in column 4's range of 450 to 549, so input
             // arrives but the arrow has no reason to change.
             scriptPointerMove(2610, columnX(4) + 20, 320);  // within the same column
             scriptCloseButton(4000);
         }},
        {"the focus lost with the button held, and regained",
         [] {
             scriptPointerMove(100, columnX(3), 300);
             scriptFocus(500, false);
             scriptButton(600, leftButton, true);
             scriptFocus(2000, true);
             scriptButton(2500, leftButton, false);
             scriptWheel(3000, 2);
             scriptCloseButton(4000);
         }},
        {"keys during play and other buttons",
         [] {
             click(100, 3);
             for (const char* key : {"j", "n", "J"}) scriptKey(1000, key);
             scriptKey(3000,
                       "\xFF"
                       "H");
             scriptButton(3500, rightButton, true);
             scriptButton(3600, rightButton, false);
             scriptButton(3700, leftButton | rightButton, true);
             scriptButton(3800, leftButton | rightButton, false);
             scriptCloseButton(6000);
         }},
        {"a win, then j, a click on the announcement, a move and another win, then n",
         [] {
             redWinsFrom(100);
             // The moves are 700 ms apart from 100 on, so the seventh comes at 4300 and this click
             // at 5900 meets the prompt. The "j" follows at 6900 and the second win starts at
             // 7900.
             click(7 * 700 + 1000, 5);  // on the announcement: no move
             scriptKey(7 * 700 + 2000, "j");
             redWinsFrom(7 * 700 + 3000);
             scriptKey(2 * 7 * 700 + 5000, "n");
         }},
        {"a win answered by the close button",
         [] {
             redWinsFrom(100);
             // "x" is no answer, so the prompt must go on waiting until the close request a second
             // later.
             scriptKey(7 * 700 + 500, "x");
             scriptCloseButton(7 * 700 + 1500);
         }},
        {"minutes without input",
         [] {
             // At 25 ms a frame the loop without sleep draws about 12,000 frames in these five
             // minutes, while the sleeping one needs a handful.
             scriptPointerMove(0, columnX(3), 300);
             scriptCloseButton(5 * 60 * 1000);
         }},
    };
    for (const ScriptCase& c : cases) {
        const Outcome plain = play(c.script, false);
        const Outcome sleeping = play(c.script, true);
        EXPECT_EQ(sleeping.status, plain.status) << c.name;
        // The sizes must match before the loop below uses one index for both lists.
        ASSERT_EQ(sleeping.pictures.size(), plain.pictures.size()) << c.name;
        for (std::size_t picture = 0; picture < plain.pictures.size(); ++picture) {
            EXPECT_TRUE(*sleeping.pictures[picture] == *plain.pictures[picture]) << c.name << ", picture " << picture;
        }
        EXPECT_EQ(sleeping.board.cells, plain.board.cells) << c.name;
        EXPECT_EQ(sleeping.currentPlayer, plain.currentPlayer) << c.name;
        EXPECT_EQ(sleeping.quitRequested, plain.quitRequested) << c.name;
        // Without this check a sleep that did not happen would pass unnoticed, as both runs would
        // then be the same.
        EXPECT_LT(sleeping.frames, plain.frames) << c.name << ": the loop slept";
    }
}

TEST_F(GameTest, AfterAFrameThatChangedNothingTheLoopSleepsUntilInput) {
    scriptPointerMove(0, columnX(3), 300);
    scriptCloseButton(9 * 60 * 1000);
    EXPECT_EQ(runHeadlessGame(), 0);
    // The first frame, the one that found nothing changed, and the close request's.
    ASSERT_EQ(recordedFrames().size(), 3u);
    // The frame must start at the very millisecond of the close request, after nearly nine minutes
    // without one.
    EXPECT_EQ(recordedFrames()[2].milliseconds, 9 * 60 * 1000);
}

// The input is a function of its time, so the test can place each kind at the same wake moment.
struct WakeCase {
    const char* name;
    std::function<void(std::int64_t)> input;
};

TEST_F(GameTest, EveryKindOfInputWakesTheSleepingLoop) {
    constexpr std::int64_t wake = 10000;
    const WakeCase cases[] = {
        {"a motion", [](std::int64_t at) { scriptPointerMove(at, columnX(5), 300); }},
        {"a button", [](std::int64_t at) { scriptButton(at, rightButton, true); }},
        {"the wheel", [](std::int64_t at) { scriptWheel(at, 1); }},
        {"a key", [](std::int64_t at) { scriptKey(at, "x"); }},
        {"the focus", [](std::int64_t at) { scriptFocus(at, false); }},
        {"the pointer leaving", [](std::int64_t at) { scriptPointerLeave(at); }},
    };
    for (const WakeCase& c : cases) {
        resetHeadless();
        scriptPointerMove(0, columnX(3), 300);
        c.input(wake);
        // The close request ends the run, but a minute late on purpose: if the input failed to
        // wake the loop, frame 2 would come at 70000 instead of 10000.
        scriptCloseButton(wake + 60 * 1000);
        EXPECT_EQ(runHeadlessGame(), 0) << c.name;
        ASSERT_GE(recordedFrames().size(), 3u) << c.name;
        // Frame 0 draws the first picture and frame 1 finds nothing changed, so frame 2 is the
        // first after the sleep.
        EXPECT_EQ(recordedFrames()[2].milliseconds, wake) << c.name << ": a frame runs as the input comes";
    }
}

}  // namespace

// tests/platform/inputStateTest.cpp - the mouse and key state both backends
// feed, as the headless pollMouse and readKey report it: clicks between
// polls, the pointer outside or the window without focus, the wheel, and the
// key queue: its limit, and the close request ahead of the keys.
// Platform layer tests, on the headless backend.

#include "platform/inputState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/keys.h"
#include "platform/mouse.h"
#include "platform/screen.h"
#include "support/scratchDirectory.h"

namespace {

using MouseFields = std::array<std::int32_t, 5>;  // x, y, wheel, buttons, clip

constexpr MouseFields nothingReported = {-1, -1, -1, -1, -1};

MouseFields poll() {
    MouseState mouse;
    pollMouse(mouse);
    return {mouse.x, mouse.y, mouse.wheel, mouse.buttons, mouse.clip};
}

std::vector<KeyString> readAllKeys() {
    std::vector<KeyString> keys;
    for (KeyString key = readKey(); !key.empty(); key = readKey()) keys.push_back(key);
    return keys;
}

const KeyString arrowKey{
    "\xFF"
    "H",
    2};

using InputStateTest = ScratchDirectoryTest;

// 'd' presses a button, 'u' releases it, 'p' polls and expects those buttons,
// 'l' polls inside the screen lock (as the drawing does) and expects them.
struct ButtonCase {
    const char* name;
    std::vector<std::pair<char, std::int32_t>> steps;
};

TEST_F(InputStateTest, APressSinceTheLastPollIsReportedOnceAsHeld) {
    const ButtonCase cases[] = {
        {"click between polls", {{'d', leftButton}, {'u', leftButton}, {'p', leftButton}, {'p', 0}}},
        {"held across polls", {{'d', leftButton}, {'p', leftButton}, {'p', leftButton}, {'u', leftButton}, {'p', 0}}},
        {"two buttons clicked between polls",
         {{'d', leftButton},
          {'u', leftButton},
          {'d', rightButton},
          {'u', rightButton},
          {'p', leftButton | rightButton},
          {'p', 0}}},
        {"click while another button is held",
         {{'d', middleButton},
          {'d', leftButton},
          {'u', leftButton},
          {'p', middleButton | leftButton},
          {'p', middleButton}}},
        {"click, then pressed again",
         {{'d', leftButton}, {'u', leftButton}, {'d', leftButton}, {'p', leftButton}, {'p', leftButton}}},
        {"release of a button never pressed", {{'u', rightButton}, {'p', 0}}},
        {"click between the frame's poll and the drawing's poll",
         {{'p', 0}, {'d', leftButton}, {'u', leftButton}, {'l', leftButton}, {'p', leftButton}, {'p', 0}}},
    };
    for (const ButtonCase& c : cases) {
        resetHeadless();
        notePointerMoved(30, 40);
        int pollNumber = 0;
        for (const auto& [step, buttons] : c.steps) {
            if (step == 'p' || step == 'l') {
                if (step == 'l') lockScreen();
                EXPECT_EQ(poll(), (MouseFields{30, 40, 0, buttons, 0})) << c.name << ", poll " << ++pollNumber;
                if (step == 'l') unlockScreen(0, -1);
            } else {
                noteButton(buttons, step == 'd');
            }
        }
    }
}

// A stall: input comes while no poll runs. 'm' moves the pointer to x, y;
// 'o' takes it outside the window; 'd' and 'u' press and release the left
// button; 'p' polls (and 'l' polls inside the screen lock) and expects x, y
// and the buttons, or nothing at all with x = -1.
struct PlaceStep {
    char step;
    int x;
    int y;
    std::int32_t buttons;
};

struct PressPlaceCase {
    const char* name;
    std::vector<PlaceStep> steps;
};

TEST_F(InputStateTest, APressNoPollHasSeenIsReportedWhereItWasMade) {
    const PressPlaceCase cases[] = {
        {"click, then moved on",
         {{'d', 0, 0, 0}, {'u', 0, 0, 0}, {'m', 70, 80, 0}, {'p', 30, 40, 1}, {'p', 70, 80, 0}}},
        {"pressed, moved on, still held",
         {{'d', 0, 0, 0}, {'m', 70, 80, 0}, {'p', 30, 40, 1}, {'p', 70, 80, 1}, {'m', 90, 10, 0}, {'p', 90, 10, 1}}},
        {"two clicks between polls: the first's place",
         {{'d', 0, 0, 0}, {'u', 0, 0, 0}, {'m', 70, 80, 0}, {'d', 0, 0, 0}, {'u', 0, 0, 0}, {'p', 30, 40, 1}}},
        {"click, then out of the window",
         {{'d', 0, 0, 0}, {'u', 0, 0, 0}, {'o', 0, 0, 0}, {'p', 30, 40, 1}, {'p', -1, 0, 0}}},
        {"click outside the window, then in",
         {{'o', 0, 0, 0}, {'d', 0, 0, 0}, {'u', 0, 0, 0}, {'m', 70, 80, 0}, {'p', -1, 0, 0}, {'p', 70, 80, 0}}},
        {"the drawing's poll between: the press's place until the frame's poll",
         {{'d', 0, 0, 0}, {'u', 0, 0, 0}, {'m', 70, 80, 0}, {'l', 30, 40, 1}, {'p', 30, 40, 1}, {'l', 70, 80, 0}}},
    };
    for (const PressPlaceCase& c : cases) {
        resetHeadless();
        notePointerMoved(30, 40);
        int pollNumber = 0;
        for (const PlaceStep& s : c.steps) {
            switch (s.step) {
            case 'm': notePointerMoved(s.x, s.y); break;
            case 'o': notePointerInside(false); break;
            case 'd':
            case 'u': noteButton(leftButton, s.step == 'd'); break;
            default: {
                if (s.step == 'l') lockScreen();
                const MouseFields expected = s.x < 0 ? nothingReported : MouseFields{s.x, s.y, 0, s.buttons, 0};
                EXPECT_EQ(poll(), expected) << c.name << ", poll " << ++pollNumber;
                if (s.step == 'l') unlockScreen(0, -1);
            }
            }
        }
    }
}

TEST_F(InputStateTest, NothingIsReportedBeforeThePointerFirstEntersTheWindow) {
    noteButton(leftButton, true);
    noteWheel(3);
    EXPECT_EQ(poll(), nothingReported);
    notePointerMoved(5, 6);
    EXPECT_EQ(poll(), (MouseFields{5, 6, 3, leftButton, 0}));
}

TEST_F(InputStateTest, NothingIsReportedWhileThePointerIsOutsideOrTheWindowLacksFocus) {
    const struct {
        const char* name;
        bool leaves;
        bool losesFocus;
    } cases[] = {
        {"pointer outside", true, false},
        {"no focus", false, true},
        {"pointer outside and no focus", true, true},
    };
    for (const auto& c : cases) {
        resetHeadless();
        notePointerMoved(5, 6);
        noteWheel(-2);
        noteButton(rightButton, true);
        EXPECT_EQ(poll(), (MouseFields{5, 6, -2, rightButton, 0})) << c.name << ", before";
        if (c.leaves) notePointerInside(false);
        if (c.losesFocus) noteFocus(false);
        EXPECT_EQ(poll(), nothingReported) << c.name;
        EXPECT_EQ(poll(), nothingReported) << c.name << ", second poll";
        if (c.leaves) notePointerInside(true);
        if (c.losesFocus) noteFocus(true);
        EXPECT_EQ(poll(), (MouseFields{5, 6, -2, rightButton, 0})) << c.name << ", back";
    }
}

TEST_F(InputStateTest, TheWheelPositionAccumulatesAcrossPolls) {
    notePointerMoved(1, 2);
    noteWheel(2);
    noteWheel(-5);
    EXPECT_EQ(poll(), (MouseFields{1, 2, -3, 0, 0}));
    EXPECT_EQ(poll(), (MouseFields{1, 2, -3, 0, 0}));
    noteWheel(1);
    notePointerMoved(7, 8);
    EXPECT_EQ(poll(), (MouseFields{7, 8, -2, 0, 0}));
}

TEST_F(InputStateTest, ScriptedEventsReachThePoll) {
    scriptPointerMove(0, 10, 20);
    scriptButton(0, leftButton, true);
    scriptButton(0, leftButton, false);
    scriptWheel(0, 4);
    EXPECT_EQ(poll(), (MouseFields{10, 20, 4, leftButton, 0}));
    EXPECT_EQ(poll(), (MouseFields{10, 20, 4, 0, 0}));
    scriptPointerLeave(0);
    EXPECT_EQ(poll(), nothingReported);
    scriptPointerMove(0, 11, 21);
    scriptFocus(0, false);
    EXPECT_EQ(poll(), nothingReported);
}

TEST_F(InputStateTest, KeysComeOutOldestFirstAndTheCloseRequestAheadOfThem) {
    queueKeyString("a");
    queueKeyString(arrowKey);
    queueCloseRequest();
    queueKeyString("b");
    EXPECT_TRUE(isKeyWaiting());
    EXPECT_EQ(readAllKeys(), (std::vector<KeyString>{closeKeyString, "a", arrowKey, "b"}));
    EXPECT_FALSE(isKeyWaiting());

    // Through the script as well, and each close request counts.
    scriptKey(0, "x");
    scriptCloseButton(0);
    scriptKey(0, "y");
    scriptCloseButton(0);
    EXPECT_EQ(readAllKeys(), (std::vector<KeyString>{closeKeyString, closeKeyString, "x", "y"}));
}

// The backend asks whether the game is ending after the frame's key read has
// taken the request, while that frame still draws and shows its picture.
TEST_F(InputStateTest, TheGameStaysClosingOnceAKeyReadTookTheCloseRequest) {
    queueKeyString("a");
    EXPECT_FALSE(isCloseRequested());
    scriptCloseButton(0);
    EXPECT_EQ(readKey(), closeKeyString);
    EXPECT_TRUE(isCloseRequested());
    EXPECT_EQ(readKey(), "a");
    EXPECT_TRUE(isCloseRequested());
    resetHeadless();
    EXPECT_FALSE(isCloseRequested());
}

TEST_F(InputStateTest, TheQueueHoldsAtMostItsCapacityAndDropsTheKeysBeyond) {
    // A flood: the queue fills with the oldest keys and never holds more.
    auto keyNumber = [](int number) { return KeyString(1, static_cast<char>('!' + number % 90)); };
    for (int number = 0; number < 2000; ++number) {
        queueKeyString(keyNumber(number));
        ASSERT_EQ(waitingKeyCount(), std::min(number + 1, keyQueueCapacity)) << "key " << number;
    }
    // The close request still goes ahead, however full the queue.
    queueCloseRequest();
    EXPECT_EQ(readKey(), closeKeyString);
    // A read makes room for one more key, which goes to the back.
    EXPECT_EQ(readKey(), keyNumber(0));
    queueKeyString("@");
    queueKeyString("#");
    std::vector<KeyString> expected;
    for (int number = 1; number < keyQueueCapacity; ++number) expected.push_back(keyNumber(number));
    expected.push_back("@");
    EXPECT_EQ(readAllKeys(), expected);
    // Empty again, the ring takes a full queue once more, in order.
    for (int number = 0; number < keyQueueCapacity + 5; ++number) queueKeyString(keyNumber(number));
    expected.clear();
    for (int number = 0; number < keyQueueCapacity; ++number) expected.push_back(keyNumber(number));
    EXPECT_EQ(readAllKeys(), expected);
}

TEST_F(InputStateTest, NoKeyPosesAsTheCloseRequest) {
    queueKeyString(closeKeyString);
    scriptKey(0, closeKeyString);
    EXPECT_EQ(readKey(), "");
    EXPECT_FALSE(isKeyWaiting());
}

TEST_F(InputStateTest, ReadingAnEmptyQueueGivesTheEmptyStringAtOnce) {
    EXPECT_EQ(readKey(), "");
    EXPECT_EQ(virtualMilliseconds(), 0);
    queueKeyString("q");
    EXPECT_EQ(readKey(), "q");
    EXPECT_EQ(readKey(), "");
    EXPECT_EQ(virtualMilliseconds(), 0);
}

}  // namespace

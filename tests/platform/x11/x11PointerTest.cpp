// The pointer's place over the X11 window from the events X sends, on a
// real X server and on Xwayland.

#include "platform/x11/x11Pointer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// An event of `type` at (x, y) of the window: Enter and Leave, Motion and
// ButtonPress put the place where each keeps it.
xcb_generic_event_t eventAt(std::uint8_t type, int x, int y) {
    // Zeroed first, so every field the switch leaves alone, such as the crossing's mode and
    // detail, reads as 0.
    xcb_generic_event_t event{};
    event.response_type = type;
    switch (type) {
    case XCB_ENTER_NOTIFY:
    case XCB_LEAVE_NOTIFY: {
        // XCB gives enter and leave events one struct layout, so one cast serves both types.
        auto& crossing = reinterpret_cast<xcb_enter_notify_event_t&>(event);
        crossing.event_x = static_cast<std::int16_t>(x);
        crossing.event_y = static_cast<std::int16_t>(y);
        break;
    }
    case XCB_MOTION_NOTIFY: {
        auto& motion = reinterpret_cast<xcb_motion_notify_event_t&>(event);
        motion.event_x = static_cast<std::int16_t>(x);
        motion.event_y = static_cast<std::int16_t>(y);
        break;
    }
    // Any type not named above is laid out as a button press; a step with another kind of event
    // needs its own case if its layout differs.
    default: {
        auto& press = reinterpret_cast<xcb_button_press_event_t&>(event);
        press.event_x = static_cast<std::int16_t>(x);
        press.event_y = static_cast<std::int16_t>(y);
        break;
    }
    }
    return event;
}

// One event to feed in and the note that reading it must return.
struct Step {
    std::uint8_t type;
    int x;
    int y;
    PointerNote expected;
};

// The steps run in order on one reading, so an expected note depends on the steps before it: the
// same motion gives a place after an entry and none after a leave.
struct Case {
    const char* name;
    bool xwayland;
    std::vector<Step> steps;
};

constexpr PointerNote none{};
// The note carries no place: a leave at 900, 40 is still expected as gone with 0, 0.
constexpr PointerNote gone{PointerNews::gone, 0, 0};
constexpr PointerNote at(int x, int y) { return {PointerNews::at, x, y}; }

}  // namespace

TEST(X11PointerTest, EachEventSaysWhereThePointerIs) {
    const std::vector<Case> cases = {
        {"a real server: the entry's place at once, moves, the leave",
         false,
         {{XCB_ENTER_NOTIFY, 350, 40, at(350, 40)},
          {XCB_MOTION_NOTIFY, 360, 41, at(360, 41)},
          {XCB_BUTTON_PRESS, 360, 41, at(360, 41)},
          {XCB_LEAVE_NOTIFY, 900, 40, gone},
          {XCB_MOTION_NOTIFY, 10, 10, none}}},
        {"Xwayland: no place from the entry, the first move gives it",
         true,
         {{XCB_ENTER_NOTIFY, 400, 350, none}, {XCB_MOTION_NOTIFY, 120, 300, at(120, 300)}}},
        {"Xwayland: a press right after the entry, with no move, is at its place",
         true,
         {{XCB_ENTER_NOTIFY, 400, 350, none}, {XCB_BUTTON_PRESS, 450, 400, at(450, 400)}}},
        {"Xwayland: coming in again names no place until it moves",
         true,
         {{XCB_ENTER_NOTIFY, 400, 350, none},
          {XCB_MOTION_NOTIFY, 120, 300, at(120, 300)},
          {XCB_LEAVE_NOTIFY, 120, 300, gone},
          {XCB_ENTER_NOTIFY, 120, 300, none},
          {XCB_MOTION_NOTIFY, 650, 300, at(650, 300)}}},
        {"no entry yet: moves and presses are outside",
         false,
         {{XCB_MOTION_NOTIFY, 10, 10, none}, {XCB_BUTTON_PRESS, 10, 10, none}}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // A fresh reading for each case keeps one case's entry from counting in the next, while
        // the steps within a case share it.
        X11PointerReading reading;
        reading.xwayland = testCase.xwayland;
        for (const Step& step : testCase.steps) {
            const xcb_generic_event_t event = eventAt(step.type, step.x, step.y);
            // The type is widened to int because a std::uint8_t would be streamed as a character.
            EXPECT_EQ(readPointerEvent(reading, event), step.expected) << "event " << int{step.type};
        }
    }
}

TEST(X11PointerTest, AQueriedPlaceCountsOnXwaylandOnlyOnceKnown) {
    X11PointerReading real;
    EXPECT_EQ(readPointerPlace(real, 350, 300), at(350, 300));  // a pointer resting where the window opens

    X11PointerReading xwayland;
    xwayland.xwayland = true;
    EXPECT_EQ(readPointerPlace(xwayland, 400, 350), none);  // Xwayland's screen centre
    const xcb_generic_event_t enter = eventAt(XCB_ENTER_NOTIFY, 400, 350);
    const xcb_generic_event_t motion = eventAt(XCB_MOTION_NOTIFY, 100, 200);
    // Both notes are dropped; the calls matter for what they leave in the reading. The entry alone
    // gives no place on Xwayland, the move after it does.
    readPointerEvent(xwayland, enter);
    readPointerEvent(xwayland, motion);
    // The query names 150 while the last move named 100, so the note must take the queried place,
    // not the remembered one.
    EXPECT_EQ(readPointerPlace(xwayland, 150, 200), at(150, 200));  // after the window moved under it
}

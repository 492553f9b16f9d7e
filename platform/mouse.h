// platform/mouse.h - one poll of the mouse.
// Platform layer: calls nothing above it.
#pragma once

#include <cstdint>

constexpr std::int32_t leftButton = 1;
constexpr std::int32_t rightButton = 2;
constexpr std::int32_t middleButton = 4;

struct MouseState {
    std::int32_t x = 0;        // window pixels from the left edge
    std::int32_t y = 0;        // window pixels from the top edge
    std::int32_t wheel = 0;    // accumulated wheel position
    std::int32_t buttons = 0;  // bit set of leftButton, rightButton, middleButton
    std::int32_t clip = 0;     // 1 while the pointer is confined (never: always 0)
    bool operator==(const MouseState&) const = default;
};

// Fills all five fields; all are -1 while the pointer is outside the window
// or the window lacks the input focus. A button pressed and released again
// since the last poll is reported as held once, so no click is lost; a poll
// inside the screen lock reports it without forgetting it. A press no poll
// has reported yet comes with the pointer's place at the press, so a click
// made while the game stood still lands where it was made.
// Never waits.
void pollMouse(MouseState& mouse);

// Throws away the mouse buttons of the input that came so far: presses no
// poll has reported are forgotten, and buttons held now are left out of every
// poll until they are released. For times when the game takes no mouse
// input, so that a click then cannot become a move later.
void dropMouseInput();

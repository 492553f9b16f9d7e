// platform/sdl/sdlInput.cpp - mouse polls, key reads, pauses and waits over
// SDL's event queue. A pause sleeps in the event wait, so input that comes
// meanwhile is kept and an uncovered window is repainted.

#include <chrono>

#include "platform/inputState.h"
#include "platform/keys.h"
#include "platform/mouse.h"
#include "platform/pause.h"
#include "platform/screen.h"
#include "platform/sdl/sdlEvents.h"

namespace {

using Clock = std::chrono::steady_clock;

// Whole milliseconds left until `deadline`, rounded up; 0 once it is reached.
int millisecondsUntil(Clock::time_point deadline) {
    const auto left = deadline - Clock::now();
    if (left <= Clock::duration::zero()) return 0;
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

}  // namespace

void pollMouse(MouseState& mouse) {
    pumpEvents();
    takeMouseState(mouse, screenLockCount() == 0);
}

void dropMouseInput() {
    pumpEvents();
    dropMouseButtons();
}

KeyString readKey() {
    pumpEvents();
    return takeKey();
}

KeyString waitForKey(int timeoutMilliseconds) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
    pumpEvents();
    while (!isKeyWaiting()) {
        const int left = millisecondsUntil(deadline);
        if (left == 0) break;
        waitForEvents(left);
    }
    return takeKey();
}

void pauseMilliseconds(int milliseconds) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    for (int left = millisecondsUntil(deadline); left > 0; left = millisecondsUntil(deadline)) waitForEvents(left);
}

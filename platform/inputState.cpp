// platform/inputState.cpp - mouse and key state built from input events.

#include "platform/inputState.h"

#include <algorithm>
#include <array>

namespace {

// Why keyQueueCapacity is 64: like a keyboard buffer, the queue holds what a
// player types ahead while the game is busy, and no flood. During play the
// game takes one key a frame (up to 40 a second) and at the prompt all that
// wait, so only keys that come faster than anybody types fill it: a program
// sending keys, or keys typed while the game was stopped. 64 keys are six
// seconds of fast typing (10 keys a second) the game did not take; the
// ring below never grows, whatever comes.
static_assert(keyQueueCapacity > 0);

// Waiting keys, oldest at `first`; key strings are at most two bytes, so
// they live in the strings themselves and the ring holds no other memory.
struct KeyRing {
    std::array<KeyString, keyQueueCapacity> keys;
    int first = 0;
    int count = 0;
};

struct InputState {
    int pointerX = 0;
    int pointerY = 0;
    bool pointerInside = false;
    bool focused = false;
    std::int32_t buttonsHeld = 0;
    std::int32_t buttonsPressedSincePoll = 0;
    std::int32_t buttonsDropped = 0;  // held since dropMouseButtons, not reported
    // Where the pointer was at the first of buttonsPressedSincePoll's presses.
    int pressX = 0;
    int pressY = 0;
    bool pressInside = false;
    std::int32_t wheel = 0;
    KeyRing keys;
    int closeRequests = 0;  // waiting, ahead of the keys; at most keyQueueCapacity
    // Whether a close request came at all since the last reset.
    bool closeRequested = false;
    bool inputSincePoll = false;
};

InputState input;

}  // namespace

void resetInputState() { input = InputState{}; }

void notePointerMoved(int x, int y) {
    input.pointerX = x;
    input.pointerY = y;
    input.pointerInside = true;
    input.inputSincePoll = true;
}

void notePointerInside(bool inside) {
    input.pointerInside = inside;
    input.inputSincePoll = true;
}

void noteFocus(bool focused) {
    input.focused = focused;
    input.inputSincePoll = true;
}

void noteButton(std::int32_t button, bool down) {
    input.inputSincePoll = true;
    if (down) {
        if (input.buttonsPressedSincePoll == 0) {
            input.pressX = input.pointerX;
            input.pressY = input.pointerY;
            input.pressInside = input.pointerInside;
        }
        input.buttonsHeld |= button;
        input.buttonsPressedSincePoll |= button;
    } else {
        input.buttonsHeld &= ~button;
        input.buttonsDropped &= ~button;
    }
}

void noteWheel(int steps) {
    input.wheel += steps;
    input.inputSincePoll = true;
}

void queueKeyString(const KeyString& key) {
    // Keys never pose as the close button.
    if (key.empty() || key == closeKeyString) return;
    KeyRing& ring = input.keys;
    if (ring.count == keyQueueCapacity) return;  // full: the key is dropped
    ring.keys[(ring.first + ring.count) % keyQueueCapacity] = key;
    ++ring.count;
    input.inputSincePoll = true;
}

void queueCloseRequest() {
    input.closeRequests = std::min(input.closeRequests + 1, keyQueueCapacity);
    input.closeRequested = true;
    input.inputSincePoll = true;
}

bool isCloseRequested() { return input.closeRequested; }

void takeMouseState(MouseState& mouse, bool forgetPresses) {
    const std::int32_t buttons = (input.buttonsHeld & ~input.buttonsDropped) | input.buttonsPressedSincePoll;
    // A press no poll has reported is reported where it was made: after a
    // stall the pointer may have gone on long since.
    const bool pressUnseen = input.buttonsPressedSincePoll != 0;
    const int x = pressUnseen ? input.pressX : input.pointerX;
    const int y = pressUnseen ? input.pressY : input.pointerY;
    const bool inside = pressUnseen ? input.pressInside : input.pointerInside;
    if (forgetPresses) {
        input.buttonsPressedSincePoll = 0;
        input.inputSincePoll = false;
    }
    if (!inside || !input.focused) {
        mouse = MouseState{-1, -1, -1, -1, -1};
        return;
    }
    mouse = MouseState{x, y, input.wheel, buttons, 0};
}

void dropMouseButtons() {
    input.buttonsPressedSincePoll = 0;
    input.buttonsDropped = input.buttonsHeld;
}

bool hasInputSinceMousePoll() { return input.inputSincePoll; }

bool isKeyWaiting() { return waitingKeyCount() > 0; }

int waitingKeyCount() { return input.closeRequests + input.keys.count; }

KeyString takeKey() {
    if (input.closeRequests > 0) {
        --input.closeRequests;
        return closeKeyString;
    }
    KeyRing& ring = input.keys;
    if (ring.count == 0) return {};
    KeyString key = std::move(ring.keys[ring.first]);
    ring.first = (ring.first + 1) % keyQueueCapacity;
    --ring.count;
    return key;
}

// platform/inputState.cpp - mouse and key state built from input events.

#include "platform/inputState.h"

#include <deque>

namespace {

struct InputState {
    int pointerX = 0;
    int pointerY = 0;
    bool pointerInside = false;
    bool focused = false;
    std::int32_t buttonsHeld = 0;
    std::int32_t buttonsPressedSincePoll = 0;
    std::int32_t buttonsDropped = 0;  // held since dropMouseButtons, not reported
    std::int32_t wheel = 0;
    std::deque<KeyString> keys;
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
    input.keys.push_back(key);
    input.inputSincePoll = true;
}

void queueCloseRequest() {
    input.keys.push_back(closeKeyString);
    input.inputSincePoll = true;
}

void takeMouseState(MouseState& mouse, bool forgetPresses) {
    const std::int32_t buttons = (input.buttonsHeld & ~input.buttonsDropped) | input.buttonsPressedSincePoll;
    if (forgetPresses) {
        input.buttonsPressedSincePoll = 0;
        input.inputSincePoll = false;
    }
    if (!input.pointerInside || !input.focused) {
        mouse = MouseState{-1, -1, -1, -1, -1};
        return;
    }
    mouse = MouseState{input.pointerX, input.pointerY, input.wheel, buttons, 0};
}

void dropMouseButtons() {
    input.buttonsPressedSincePoll = 0;
    input.buttonsDropped = input.buttonsHeld;
}

bool hasInputSinceMousePoll() { return input.inputSincePoll; }

bool isKeyWaiting() { return !input.keys.empty(); }

KeyString takeKey() {
    if (input.keys.empty()) return {};
    KeyString key = std::move(input.keys.front());
    input.keys.pop_front();
    return key;
}

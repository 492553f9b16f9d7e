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
};

InputState input;

}  // namespace

void resetInputState() { input = InputState{}; }

void notePointerMoved(int x, int y) {
    input.pointerX = x;
    input.pointerY = y;
    input.pointerInside = true;
}

void notePointerInside(bool inside) { input.pointerInside = inside; }

void noteFocus(bool focused) { input.focused = focused; }

void noteButton(std::int32_t button, bool down) {
    if (down) {
        input.buttonsHeld |= button;
        input.buttonsPressedSincePoll |= button;
    } else {
        input.buttonsHeld &= ~button;
        input.buttonsDropped &= ~button;
    }
}

void noteWheel(int steps) { input.wheel += steps; }

void queueKeyString(const KeyString& key) {
    // Keys never pose as the close button.
    if (key.empty() || key == closeKeyString) return;
    input.keys.push_back(key);
}

void queueCloseRequest() { input.keys.push_back(closeKeyString); }

void takeMouseState(MouseState& mouse, bool forgetPresses) {
    const std::int32_t buttons = (input.buttonsHeld & ~input.buttonsDropped) | input.buttonsPressedSincePoll;
    if (forgetPresses) input.buttonsPressedSincePoll = 0;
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

bool isKeyWaiting() { return !input.keys.empty(); }

KeyString takeKey() {
    if (input.keys.empty()) return {};
    KeyString key = std::move(input.keys.front());
    input.keys.pop_front();
    return key;
}

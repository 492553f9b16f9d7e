// platform/input.cpp - mouse polls, key reads, pauses and waits: the input
// state, brought up to date by the backend before every look at it.

#include "platform/backend.h"
#include "platform/inputState.h"
#include "platform/keys.h"
#include "platform/mouse.h"
#include "platform/pause.h"
#include "platform/screenPage.h"

void pollMouse(MouseState& mouse) {
    backendTakeArrivedEvents();
    takeMouseState(mouse, screenLockCount() == 0);
}

void dropMouseInput() {
    backendTakeArrivedEvents();
    dropMouseButtons();
}

KeyString readKey() {
    backendTakeArrivedEvents();
    return takeKey();
}

KeyString waitForKey() {
    backendTakeArrivedEvents();
    while (!isKeyWaiting()) backendWaitForEvents(Awaited::key);
    return takeKey();
}

void pauseMilliseconds(int milliseconds) { backendPause(milliseconds); }

void waitForInput() {
    backendTakeArrivedEvents();
    while (!hasInputSinceMousePoll() && !isKeyWaiting()) {
        if (!backendWaitForEvents(Awaited::anyInput)) return;
    }
}

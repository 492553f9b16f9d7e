// platform/inputState.h - the mouse and key state both backends build from
// the input events they receive, and what polls and key reads take from it.
// Platform layer, internal: the game's own code never includes this.
#pragma once

#include <cstdint>

#include "platform/keys.h"
#include "platform/mouse.h"

void resetInputState();

void notePointerMoved(int x, int y);
void notePointerInside(bool inside);
void noteFocus(bool focused);
void noteButton(std::int32_t button, bool down);
void noteWheel(int steps);

// Queues a key string; the close key string comes only from queueCloseRequest.
void queueKeyString(const KeyString& key);
void queueCloseRequest();

// The poll: reports buttons held now or pressed since the last poll that
// forgot them. Only polls with `forgetPresses` forget: the game's drawing polls
// the mouse inside the screen lock for the pointer alone, and a quick tap
// between the two polls of a frame must still reach the frame's own poll.
void takeMouseState(MouseState& mouse, bool forgetPresses);

// Forgets the presses no poll has reported and leaves the buttons held now
// out of every poll until they are released.
void dropMouseButtons();

// True when any input was noted since the last takeMouseState that forgot
// presses.
bool hasInputSinceMousePoll();

bool isKeyWaiting();
KeyString takeKey();  // the empty string when none is waiting

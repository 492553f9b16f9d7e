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

// The most keys that wait: a key that comes while the queue is full is
// dropped (inputState.cpp says why this many).
constexpr int keyQueueCapacity = 64;

// Queues a key string behind the keys waiting, or drops it when
// keyQueueCapacity keys wait; the close key string comes only from
// queueCloseRequest.
void queueKeyString(const KeyString& key);

// The close button or a signal that asks the game to end: the close key
// string goes ahead of every waiting key, so that closing is never stuck
// behind them.
void queueCloseRequest();

// True from the first close request on, also once a key read has taken it:
// the game is ending, and a backend waits no more for what only the display
// can give (a buffer the compositor holds, an answer at the start).
bool isCloseRequested();

// The poll: reports buttons held now or pressed since the last poll that
// forgot them. Only polls with `forgetPresses` forget: the game's drawing polls
// the mouse inside the screen lock for the pointer alone, and a quick tap
// between the two polls of a frame must still reach the frame's own poll.
// While a press is not yet forgotten, the poll gives the pointer's place at
// that press (the first, when there were several), as the backend noted it
// before the press; afterwards the pointer's place now.
void takeMouseState(MouseState& mouse, bool forgetPresses);

// Forgets the presses no poll has reported and leaves the buttons held now
// out of every poll until they are released.
void dropMouseButtons();

// True when any input was noted since the last takeMouseState that forgot
// presses.
bool hasInputSinceMousePoll();

bool isKeyWaiting();
int waitingKeyCount();  // close requests included
KeyString takeKey();    // close requests first, then the oldest key; the empty string when none is waiting

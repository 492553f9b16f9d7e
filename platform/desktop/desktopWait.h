// platform/desktop/desktopWait.h - the one wait every native window sleeps
// in: over its connection's descriptor, the signals that ask the game to
// close, and a deadline; and the clock its deadlines are read on.
// Platform layer, internal: for the window backends; the game's own code
// never includes this.
//
// The close signals (platform/desktop/closeSignals.h) are read in the same
// poll() as the connection, each as the close button's request
// (platform/inputState.h, queueCloseRequest), so every wait ends on them.
#pragma once

#include <cstdint>

// How long the display has to answer each request of the start. A running
// server answers within milliseconds, a busy one at login within a second
// or so; one that has not answered by then is taken to give none.
constexpr int answerSeconds = 3;

// The statuses a window's end gives: the close button's, and no window (or
// the display lost) with a German line that says why.
constexpr int closedStatus = 0;
constexpr int noWindowStatus = 1;

// Blocks the close signals and opens their descriptor; once, before the
// window's first wait. Without a descriptor the signals end the game as
// they would anyway.
void startCloseSignals();

// The monotonic clock in nanoseconds, and a deadline that far ahead.
std::int64_t nowNanoseconds();
std::int64_t deadlineAfterMilliseconds(std::int64_t milliseconds);

// Whole milliseconds from now to `deadline`, rounded up; 0 once it is past.
int millisecondsUntil(std::int64_t deadline);

// What the descriptor became ready for (poll's revents; 0 for none).
using Readiness = short;

// Sleeps until `descriptor` (-1: none) is ready for `events`, a close signal
// comes, or `timeoutMilliseconds` have passed (-1: no end; 0: a look
// without sleeping); a signal is queued as a close request. Returns what
// the descriptor is ready for.
Readiness waitForDescriptor(int descriptor, short events, int timeoutMilliseconds);

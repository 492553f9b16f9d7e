// platform/chooser/choiceWait.h - the waits of the chooser's looks at the
// displays: one deadline for the whole choice, connects that do not wait
// beyond it, and the close signals honoured at once, as the windows honour
// them (platform/desktop/desktopWait.h).
// Platform layer, the desktop's start: links no window library.
//
// The close signals (platform/desktop/closeSignals.h) are read in every
// wait: one that comes while the chooser looks ends it with status 0, as
// the close button ends the game. They stay blocked across the exec into
// the window program, whose own wait then takes one that came after the
// looks.
#pragma once

#include <sys/socket.h>

#include <chrono>

#include "platform/desktop/desktopWait.h"

using ChoiceClock = std::chrono::steady_clock;

// How long the displays have to answer, the connection included: as long as
// the windows give them. A running one answers within milliseconds, a busy
// one at login within a second or so; a socket whose compositor hangs sends
// the game to X11 after this long. One deadline for the whole choice.
inline constexpr std::chrono::milliseconds choiceTimeout{answerSeconds * 1000};

// Blocks the close signals and opens their descriptor; without it (a test
// that looks, say) the waits watch no signals.
void watchCloseSignals();

// Sleeps until `descriptor` is ready for `events`, until `deadline` at
// most; false when it is not ready by then. A close signal ends the process
// with status 0.
bool awaitDescriptor(int descriptor, short events, ChoiceClock::time_point deadline);

// Connects a socket of `family` to `address` without waiting beyond
// `deadline`: a listener whose queue is full is tried again until then. The
// connected socket, or -1 with errno saying why (ETIMEDOUT at the deadline).
int connectBefore(int family, const sockaddr* address, socklen_t length, ChoiceClock::time_point deadline);

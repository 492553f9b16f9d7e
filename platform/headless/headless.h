// platform/headless/headless.h - what tests see of the headless backend.
// Platform layer, test backend: linked in place of a window's backend
// (platform/backend.h).
//
// Input is a script of events at virtual times; the virtual clock stands
// still except in pauses and waits, which move it on without sleeping: a
// wait for input or for a key moves it to the next scripted event. An event
// enters the input state as soon as the backend runs with the clock at or
// past its time: in the pause or the wait that moves the clock there, or when
// the arrived events are taken. The window keeps a picture of its own, black
// when it opens, and takes from each page handed to it only the lines named
// as changed, as a real window does; every picture handed to it is recorded
// as what the window then shows. Ending the process throws ProcessEnded, so
// a test can run the whole game and look at what it did.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/image.h"
#include "platform/keys.h"

struct ProcessEnded {
    int status;
};

// Thrown when the virtual clock passes the limit: the game waited for input
// the script never gives.
struct VirtualTimeExceeded {};

struct RecordedFrame {
    std::int64_t milliseconds;                                 // virtual time it was shown
    std::shared_ptr<const std::vector<std::uint32_t>> pixels;  // the whole window, windowWidth() to a line
};

// Forgets the script, frames, traces, input state and the local clock
// setting; the virtual clock is 0. The screen stays as openScreen last made
// it, and the window open with the picture it shows.
void resetHeadless();

// Input events, due when the virtual clock reaches `milliseconds`, entered
// in the order they were scripted. The pointer starts outside the window; the
// window starts with the input focus.
void scriptPointerMove(std::int64_t milliseconds, int x, int y);
void scriptPointerLeave(std::int64_t milliseconds);
void scriptButton(std::int64_t milliseconds, std::int32_t button, bool down);
void scriptWheel(std::int64_t milliseconds, int steps);
void scriptKey(std::int64_t milliseconds, const KeyString& key);
void scriptCloseButton(std::int64_t milliseconds);
void scriptFocus(std::int64_t milliseconds, bool focused);

std::int64_t virtualMilliseconds();
void setVirtualTimeLimit(std::int64_t milliseconds);  // default ten minutes

// With false, waitForInput returns at once, as a loop that never sleeps
// would run; true again after resetHeadless.
void setSleepingUntilInput(bool sleeps);

const std::vector<RecordedFrame>& recordedFrames();
bool wasWindowOpened();  // since the last reset
int windowWidth();
int windowHeight();
const std::string& windowTitle();

// Traces: names passed to openForReading and images destroyed, in order,
// and how often the local clock was read.
const std::vector<std::string>& openedFiles();
const std::vector<Image>& destroyedImages();
int clockReadings();

void setLocalClock(LocalDate date, LocalTimeOfDay time);

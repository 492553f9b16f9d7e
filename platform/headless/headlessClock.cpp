// platform/headless/headlessClock.cpp - a local clock the test sets.

#include "platform/clock.h"
#include "platform/headless/headless.h"
#include "platform/headless/headlessState.h"

namespace {

// These defaults are what a test reads until it sets its own clock.
struct HeadlessClock {
    LocalDate date{7, 21, 2024};
    LocalTimeOfDay time{18, 4, 9};
    int readings = 0;
};

HeadlessClock localClock;

}  // namespace

void resetHeadlessClock() { localClock = HeadlessClock{}; }

// Leaves the count of readings as it is.
void setLocalClock(LocalDate date, LocalTimeOfDay time) {
    localClock.date = date;
    localClock.time = time;
}

int clockReadings() { return localClock.readings; }

// Virtual time never moves this clock; repeated readings differ only in the count.
LocalDateAndTime readLocalDateAndTime() {
    ++localClock.readings;
    return {localClock.date, localClock.time};
}

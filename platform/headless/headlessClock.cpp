// platform/headless/headlessClock.cpp - a local clock the test sets.

#include "platform/clock.h"
#include "platform/headless/headless.h"
#include "platform/headless/headlessState.h"

namespace {

struct HeadlessClock {
    LocalDate date{7, 21, 2024};
    LocalTimeOfDay time{18, 4, 9};
    std::vector<std::string> readings;
};

HeadlessClock localClock;

}  // namespace

void resetHeadlessClock() { localClock = HeadlessClock{}; }

void setLocalClock(LocalDate date, LocalTimeOfDay time) {
    localClock.date = date;
    localClock.time = time;
}

const std::vector<std::string>& clockReadings() { return localClock.readings; }

LocalTimeOfDay readLocalTimeOfDay() {
    localClock.readings.emplace_back("time");
    return localClock.time;
}

LocalDate readLocalDate() {
    localClock.readings.emplace_back("date");
    return localClock.date;
}

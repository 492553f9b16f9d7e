// platform/sdl/localClock.cpp - the system's local date and time.

#include <ctime>

#include "platform/clock.h"

namespace {

std::tm readLocalCalendar() {
    const std::time_t now = std::time(nullptr);
    std::tm calendar{};
    // Writes into this call's own calendar, where std::localtime would hand back shared static
    // storage.
    localtime_r(&now, &calendar);
    return calendar;
}

}  // namespace

LocalTimeOfDay readLocalTimeOfDay() {
    const std::tm calendar = readLocalCalendar();
    return {calendar.tm_hour, calendar.tm_min, calendar.tm_sec};
}

LocalDate readLocalDate() {
    const std::tm calendar = readLocalCalendar();
    // tm_mon counts from 0 and tm_year from 1900: 11 and 124 become December 2024.
    return {calendar.tm_mon + 1, calendar.tm_mday, calendar.tm_year + 1900};
}

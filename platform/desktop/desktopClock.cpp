// platform/desktop/desktopClock.cpp - the system's local date and time.

#include <ctime>

#include "platform/clock.h"

// Breaks a single time() reading down with localtime_r, whose months count from 0 and years from
// 1900, hence the additions.
LocalDateAndTime readLocalDateAndTime() {
    const std::time_t now = std::time(nullptr);
    std::tm calendar{};
    localtime_r(&now, &calendar);
    return {{calendar.tm_mon + 1, calendar.tm_mday, calendar.tm_year + 1900},
            {calendar.tm_hour, calendar.tm_min, calendar.tm_sec}};
}

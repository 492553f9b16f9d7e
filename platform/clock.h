// platform/clock.h - the local date and time of day.
// Platform layer: calls nothing above it.
#pragma once

struct LocalTimeOfDay {
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
    int second = 0;  // 0..60
};

struct LocalDate {
    int month = 1;    // 1..12
    int day = 1;      // 1..31
    int year = 1970;  // four digits
};

struct LocalDateAndTime {
    LocalDate date;
    LocalTimeOfDay time;
};

// Date and time of day from one reading of the clock.
LocalDateAndTime readLocalDateAndTime();

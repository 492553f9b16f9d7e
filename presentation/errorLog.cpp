// presentation/errorLog.cpp - appending a dated line to the log.

#include "presentation/errorLog.h"

#include <cstdio>
#include <string>

#include "platform/clock.h"
#include "platform/files.h"

void writeLogEntry(std::string_view message) {
    FileHandle log = openForAppending(logFileName);
    const auto [date, time] = readLocalDateAndTime();
    char stamp[sizeof "MM-DD-YYYY HH:MM:SS " + 16];
    std::snprintf(stamp, sizeof stamp, "%02d-%02d-%04d %02d:%02d:%02d ", date.month, date.day, date.year, time.hour,
                  time.minute, time.second);
    std::string line{stamp};
    line.append(message);
    const bool written = writeLine(log, line);
    closeFile(log);
    // The log could not take it: the line goes to standard error, as the
    // game's own lines there begin.
    if (!written) writeErrorLine("Viererreihe: " + line);
}

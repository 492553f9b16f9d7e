// presentation/errorLog.h - the one report the game makes: a dated line in
// "Protokoll.txt" in the working directory.
// Presentation layer.
//
// A line reads "MM-DD-YYYY HH:MM:SS message" and ends with a single line
// feed; lines are only ever appended.
#pragma once

#include <string_view>

inline constexpr const char* logFileName = "Protokoll.txt";

// Appends one line with the local date and time and `message` (written as it
// is) and closes the file again. A log that cannot be written loses the line
// silently.
void writeLogEntry(std::string_view message);

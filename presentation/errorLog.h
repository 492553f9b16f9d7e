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
// is) and closes the file again. When the log does not take the whole line
// (it cannot be opened, is no regular file, the disk is full), the same line
// goes to standard error instead, so that the failure is never silent.
void writeLogEntry(std::string_view message);

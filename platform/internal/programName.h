// platform/internal/programName.h - the name a program is known by.
// Platform layer: calls nothing above it.
#pragma once

#include <string>

// The file name of `path` without its directory and without the part from
// its last "." on: "/usr/games/viererreihe.bin" gives "viererreihe".
std::string programName(const char* path);

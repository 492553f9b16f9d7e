// platform/process.cpp - the start and end of the process, the same for
// every backend: the window's title from the executable's name, and the
// window given back before the process ends.

#include <cstdlib>

#include "platform/backend.h"
#include "platform/process.h"

namespace {

std::string title;

}  // namespace

// The file name of the first argument without its directory and without the
// part from its last "." on: "/usr/games/viererreihe.bin" gives "viererreihe".
void startPlatform(int argumentCount, char** arguments) {
    title = argumentCount > 0 && arguments[0] != nullptr ? arguments[0] : "";
    title.erase(0, title.find_last_of('/') + 1);
    const std::size_t dot = title.find_last_of('.');
    if (dot != std::string::npos) title.erase(dot);
}

const std::string& programTitle() { return title; }

void endProcess(int status) {
    backendCloseWindow(status);
    std::exit(status);
}

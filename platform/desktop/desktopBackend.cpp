// platform/desktop/desktopBackend.cpp - the game's backend: the window on the
// desktop's display, chosen when it opens, and the start and end of the
// process.

#include <cstdlib>
#include <string>

#include "platform/backend.h"
#include "platform/process.h"
#include "platform/programName.h"
#include "platform/sdl/sdlBackend.h"

namespace {

struct Desktop {
    std::string windowTitle;
    bool windowOpened = false;
};

Desktop desktop;

}  // namespace

void startPlatform(int argumentCount, char** arguments) {
    desktop.windowTitle = programName(argumentCount > 0 ? arguments[0] : nullptr);
}

void endProcess(int status) {
    if (desktop.windowOpened) sdlClose();
    std::exit(status);
}

void backendOpenWindow(int width, int height) {
    sdlOpenWindow(width, height, desktop.windowTitle.c_str());
    desktop.windowOpened = true;
}

void backendPresentPicture(const std::uint32_t* pixels, int width, int firstLine, int lastLine) {
    sdlPresentPicture(pixels, width, firstLine, lastLine);
}

void backendTakeArrivedEvents() { sdlTakeArrivedEvents(); }

bool backendWaitForEvents(Awaited) {
    sdlWaitForEvents();
    return true;
}

void backendPause(int milliseconds) { sdlPause(milliseconds); }

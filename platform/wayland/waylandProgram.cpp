// platform/wayland/waylandProgram.cpp - the backend of viererreihe-wayland:
// the hooks the shared platform code asks for (platform/internal/backend.h) and the
// start and end of the process (platform/process.h), all on the game's own
// Wayland window.

#include <cstdlib>
#include <string>

#include "platform/internal/backend.h"
#include "platform/process.h"
#include "platform/internal/programName.h"
#include "platform/wayland/waylandBackend.h"

namespace {

std::string windowTitle;

}  // namespace

void startPlatform(int argumentCount, char** arguments) {
    windowTitle = programName(argumentCount > 0 ? arguments[0] : nullptr);
}

void endProcess(int status) {
    waylandClose();
    std::exit(status);
}

void backendOpenWindow(int width, int height) {
    if (!waylandOpenWindow(width, height, windowTitle.c_str())) waylandFailToConnect();
}

void backendPresentPicture(const std::uint32_t* pixels, int width, int firstLine, int lastLine) {
    waylandPresentPicture(pixels, width, firstLine, lastLine);
}

void backendTakeArrivedEvents() { waylandTakeArrivedEvents(); }

// The window always sleeps, whatever is awaited.
bool backendWaitForEvents(Awaited) {
    waylandWaitForEvents();
    return true;
}

void backendPause(int milliseconds) { waylandPause(milliseconds); }

// platform/wayland/waylandProgram.cpp - the backend of viererreihe-wayland:
// the hooks the shared platform code asks for (platform/backend.h) and the
// start and end of the process (platform/process.h), all on the game's own
// Wayland window.

#include "platform/backend.h"
#include "platform/wayland/waylandBackend.h"

void backendCloseWindow(int) { waylandClose(); }

void backendOpenWindow(int width, int height) {
    if (!waylandOpenWindow(width, height, programTitle().c_str())) waylandFailToConnect();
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

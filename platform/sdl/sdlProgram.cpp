// platform/sdl/sdlProgram.cpp - the backend of viererreihe-x11: the hooks the
// shared platform code asks for (platform/backend.h) and the start and end
// of the process (platform/process.h), all on the X11 window through SDL.

#include "platform/backend.h"
#include "platform/sdl/sdlBackend.h"

// SDL is not asked to close first: the window and SDL's X connections go
// with the process. Closed by SDL, the window could be gone before SDL's
// second connection is, and that connection's last request then fails with
// BadWindow, after SDL has put Xlib's own error handler back, which ends
// the process with status 1 and an English line.
void backendCloseWindow(int) {}

void backendOpenWindow(int width, int height) { sdlOpenWindow(width, height, programTitle().c_str()); }

void backendPresentPicture(const std::uint32_t* pixels, int width, int firstLine, int lastLine) {
    sdlPresentPicture(pixels, width, firstLine, lastLine);
}

void backendTakeArrivedEvents() { sdlTakeArrivedEvents(); }

// The window always sleeps, whatever is awaited.
bool backendWaitForEvents(Awaited) {
    sdlWaitForEvents();
    return true;
}

void backendPause(int milliseconds) { sdlPause(milliseconds); }

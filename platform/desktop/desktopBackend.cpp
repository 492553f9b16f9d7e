// platform/desktop/desktopBackend.cpp - the game's backend: the window on the
// desktop's display, chosen when it opens, and the start and end of the
// process.
//
// Which window:
//   SDL_VIDEODRIVER=wayland            the game's own Wayland window
//   SDL_VIDEODRIVER set otherwise      SDL with that driver (x11)
//   WAYLAND_DISPLAY set                the game's own Wayland window; when no
//                                      compositor answers and DISPLAY is set,
//                                      X11 through SDL
//   neither                            X11 through SDL

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/backend.h"
#include "platform/process.h"
#include "platform/programName.h"
#include "platform/sdl/sdlBackend.h"
#include "platform/wayland/waylandBackend.h"

namespace {

enum class Window { none, sdl, wayland };

struct Desktop {
    std::string windowTitle;
    Window window = Window::none;
};

Desktop desktop;

bool isSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

bool isDriverAskedFor(const char* driver) {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    return asked != nullptr && std::strcmp(asked, driver) == 0;
}

}  // namespace

void startPlatform(int argumentCount, char** arguments) {
    desktop.windowTitle = programName(argumentCount > 0 ? arguments[0] : nullptr);
}

void endProcess(int status) {
    if (desktop.window == Window::sdl) sdlClose();
    if (desktop.window == Window::wayland) waylandClose();
    std::exit(status);
}

void backendOpenWindow(int width, int height) {
    const bool waylandAskedFor = isDriverAskedFor("wayland");
    if (waylandAskedFor || (!isSet("SDL_VIDEODRIVER") && isSet("WAYLAND_DISPLAY"))) {
        if (waylandOpenWindow(width, height, desktop.windowTitle.c_str())) {
            desktop.window = Window::wayland;
            return;
        }
        if (waylandAskedFor || !isSet("DISPLAY")) waylandFailToConnect();
    }
    sdlOpenWindow(width, height, desktop.windowTitle.c_str());
    desktop.window = Window::sdl;
}

void backendPresentPicture(const std::uint32_t* pixels, int width, int firstLine, int lastLine) {
    if (desktop.window == Window::wayland) {
        waylandPresentPicture(pixels, width, firstLine, lastLine);
    } else {
        sdlPresentPicture(pixels, width, firstLine, lastLine);
    }
}

void backendTakeArrivedEvents() {
    if (desktop.window == Window::wayland) {
        waylandTakeArrivedEvents();
    } else {
        sdlTakeArrivedEvents();
    }
}

bool backendWaitForEvents(Awaited) {
    if (desktop.window == Window::wayland) {
        waylandWaitForEvents();
    } else {
        sdlWaitForEvents();
    }
    return true;
}

void backendPause(int milliseconds) {
    if (desktop.window == Window::wayland) {
        waylandPause(milliseconds);
    } else {
        sdlPause(milliseconds);
    }
}

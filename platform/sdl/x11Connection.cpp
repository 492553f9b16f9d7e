// platform/sdl/x11Connection.cpp - X's error handlers, and the game's window
// destroyed from outside.

#include "platform/sdl/x11Connection.h"

#include <SDL_syswm.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int lostDisplayStatus = 1;

struct X11Connection {
    Window window = 0;
    std::string displayName;  // as the connection was opened, such as ":2"
};

X11Connection connection;

[[noreturn]] void endWithoutDisplay(const char* what) {
    std::fprintf(stderr, "Viererreihe: %s (DISPLAY=%s).\n", what, connection.displayName.c_str());
    // Nothing can be given back through a connection that is gone, and what
    // the process holds goes with it.
    std::_Exit(lostDisplayStatus);
}

[[noreturn]] void endForClosedWindow() { endWithoutDisplay("Das Fenster wurde von außen geschlossen"); }

// Xlib calls this when the connection breaks: the server ended or killed
// it, or went away. Xlib would end the process after it returns.
int onConnectionLost(Display*) { endWithoutDisplay("Die Verbindung zur Anzeige ist abgebrochen"); }

// Xlib calls this for every request of the game (or of SDL) the server
// refused that SDL did not catch itself. Xlib's own handler ends the
// process for each; so does this one.
int onRequestRefused(Display*, XErrorEvent* error) {
    const bool windowGone = error->error_code == BadWindow || error->error_code == BadDrawable;
    if (windowGone && error->resourceid == connection.window) endForClosedWindow();
    char what[128];
    std::snprintf(what, sizeof what, "Die Anzeige hat eine Anfrage abgewiesen (X-Fehler %d, Anfrage %d.%d)",
                  error->error_code, error->request_code, error->minor_code);
    endWithoutDisplay(what);
}

}  // namespace

void watchX11Connection(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
    connection.window = info.info.x11.window;
    connection.displayName = DisplayString(info.info.x11.display);
    XSetErrorHandler(onRequestRefused);
    XSetIOErrorHandler(onConnectionLost);
}

void noteX11Event(const SDL_SysWMmsg* message) {
    if (message == nullptr || message->subsystem != SDL_SYSWM_X11 || connection.window == 0) return;
    const XEvent& event = message->msg.x11.event;
    if (event.type == DestroyNotify && event.xdestroywindow.window == connection.window) endForClosedWindow();
}

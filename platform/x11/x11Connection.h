// platform/x11/x11Connection.h - the connection to the X server: the start
// that waits for the server's first answer for a bounded time, the atoms
// the window uses, the replies awaited beside the close signals, and the
// German lines that say why there is no window or why it is gone.
// Platform layer, game backend, internal to platform/x11. It knows nothing
// of the window or the input above it.
//
// One thread, one wait: every sleep of the X11 window is a poll() over the
// connection's descriptor, the close signals and a deadline
// (platform/desktop/desktopWait.h), so a signal ends every wait.
#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string>

// Connects to the X server DISPLAY names, the screen it names too. The
// server has answerSeconds (platform/desktop/desktopWait.h) to accept the
// connection and answer it. When there is no server to be had there, or
// none answers in time, says why and ends the process with status 1; a
// close signal meanwhile ends it with status 0.
void connectToXServer();

xcb_connection_t* x11Connection();
const xcb_screen_t* x11Screen();

// Whether the server is Xwayland (its outputs are named XWAYLAND...).
bool isXwayland();

// The atoms the window uses, interned at the start.
enum class X11Atom {
    wmProtocols,
    wmDeleteWindow,
    netWmPing,
    netWmName,
    netWmIconName,
    netWmPid,
    netWmIcon,
    netFrameExtents,
    netWorkarea,
    netWmWindowType,
    netWmWindowTypeNormal,
    utf8String,
    resourceManager,
    count
};

xcb_atom_t x11Atom(X11Atom atom);

// The reply to the request of `sequence`, as libxcb gives it (nullptr when
// the server refused the request), awaited in the one wait: sends what is
// queued first. A close request meanwhile ends the process with status 0;
// with `bounded`, a server that has not answered within answerSeconds ends
// the start, saying so.
void* awaitX11ReplyMemory(unsigned int sequence, bool bounded);

template <typename Reply>
std::unique_ptr<Reply, void (*)(void*)> awaitX11Reply(unsigned int sequence, bool bounded = true) {
    return {static_cast<Reply*>(awaitX11ReplyMemory(sequence, bounded)), std::free};
}

// Whether the server accepted the request of `sequence`, one of those
// whose errors are checked (xcb_..._checked), awaited as a reply is.
bool awaitX11Acceptance(unsigned int sequence);

// Whether the server is on this machine's local socket, where it can share
// the game's memory.
bool isX11ServerLocal();

// Sends what is queued, then sleeps until the server sends something, a
// close signal comes or `timeoutMilliseconds` pass (-1: no end); a lost
// connection ends the process, saying so. Events already read are there
// without sleeping.
void sleepUntilX11Readable(int timeoutMilliseconds);

// The next event read (or there to be read without waiting); nullptr when
// none. The caller frees it. A lost connection ends the process.
xcb_generic_event_t* nextX11Event();

// Says why the window cannot open, with the display tried, and ends the
// process with status 1.
[[noreturn]] void failToOpenX11Window(const std::string& reason);

// Says that the display is gone or refused the game, such as "Die
// Verbindung zur Anzeige ist abgebrochen", with the display, and ends the
// process with status 1 at once.
[[noreturn]] void endWithoutX11Display(const char* what);

// An error the server sent for a request of the game's: the window `window`
// destroyed by another program, or a request refused.
[[noreturn]] void endOnX11Error(const xcb_generic_error_t& error, xcb_window_t window);

// platform/wayland/waylandConnection.h - the connection to the compositor:
// the objects bound from it, libdecor's context on it where the window
// needs one, the one wait every other Wayland file sleeps in, and the
// German lines that say why the window cannot open or is gone.
// Platform layer, game backend, internal to platform/wayland. It knows
// nothing of the window or the input above it.
//
// One thread, no OpenGL. The wait is the one every native window sleeps in
// (platform/desktop/desktopWait.h): a poll() over the compositor's
// connection, the close signals and a deadline, so a signal, the close
// button's request, ends every wait.
#pragma once

struct libdecor;
struct wl_compositor;
struct wl_display;
struct wl_shm;
struct xdg_wm_base;
struct zxdg_decoration_manager_v1;

// Connects to the compositor named by WAYLAND_DISPLAY
// (platform/desktop/compositorSocket.h says where it looks) and binds the
// compositor and shared memory; where the compositor offers to draw title
// bars (xdg-decoration), its xdg-shell and decoration manager as well. When
// there is no socket to try, no compositor answers, or one lacks what the
// window needs, says why and ends the process with status 1; libwayland's
// own lines are not shown. Its waits are awaitCompositor's.
void connectToCompositor();

// What connectToCompositor bound; nullptr before it and after
// disconnectFromCompositor. The shell and the decoration manager are
// nullptr, too, where the compositor draws no title bars. The shell's pings
// are answered here.
wl_display* waylandDisplay();
wl_compositor* waylandCompositor();
wl_shm* waylandShm();
xdg_wm_base* waylandShell();
zxdg_decoration_manager_v1* waylandDecorationManager();

// libdecor's context on the connection, started at the first call: libdecor
// loads its plugin, which draws title bars, as it starts. From then on the
// waits dispatch through it. Says why and ends the process with status 1
// when it cannot start.
libdecor* waylandDecorContext();

// Says why the window cannot open, with the Wayland display tried, and ends
// the process with status 1.
[[noreturn]] void failToOpenWaylandWindow(const char* reason);

// Sleeps until the compositor sends events or one of the signals comes, for
// `timeoutMilliseconds` at most (-1: for as long as it takes, 0: not at all),
// then dispatches what arrived (through libdecor, once it runs); a signal is
// queued as a close request. Events already read are dispatched without
// sleeping. A lost connection or a protocol error is reported and ends the
// process with status 1.
void waitForWayland(int timeoutMilliseconds);

// The start's wait for the compositor: sleeps in waitForWayland until
// `answered` is true. A close request (a signal, the close button) ends the
// process at once with status 0, as the close button ends the game later;
// a compositor that has not answered within a few seconds is taken to give
// no answer, and the process ends with status 1, saying so.
void awaitCompositor(const bool& answered);

// Sends what is queued and waits, as awaitCompositor waits, until the
// compositor has handled it.
void roundtripWayland();

// Gives back libdecor, the bound objects and the connection.
void disconnectFromCompositor();

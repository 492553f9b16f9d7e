// platform/wayland/waylandConnection.h - the connection to the compositor:
// the objects bound from it, the signals that ask the game to close, and the
// one wait every other Wayland file sleeps in.
// Platform layer, game backend, internal to platform/wayland.
#pragma once

struct wl_compositor;
struct wl_display;
struct wl_shm;

// Connects to the compositor named by WAYLAND_DISPLAY and binds the
// compositor, shared memory and the first seat. False when no compositor
// answers; a compositor without what the window needs is reported and ends
// the process with status 1.
bool connectToCompositor();

wl_display* waylandDisplay();
wl_compositor* waylandCompositor();
wl_shm* waylandShm();

// Says why the window cannot open, with the Wayland display tried, and ends
// the process with status 1.
[[noreturn]] void failToOpenWaylandWindow(const char* reason);

// Sleeps until the compositor sends events or SIGINT or SIGTERM comes, for
// `timeoutMilliseconds` at most (-1: for as long as it takes, 0: not at all),
// then dispatches what arrived. A lost connection or a protocol error is
// reported and ends the process with status 1.
void dispatchWaylandEvents(int timeoutMilliseconds);

// Sends what is queued and waits until the compositor has handled it.
void roundtripWayland();

void disconnectFromCompositor();

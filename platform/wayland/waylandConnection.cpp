// platform/wayland/waylandConnection.cpp - connecting, binding the globals,
// answering the shell's pings, libdecor's context, the wait in poll() with
// the signals beside it, the backend's waits and the end of a lost
// connection.

#include "platform/wayland/waylandConnection.h"

#include <fcntl.h>
#include <libdecor.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/backend.h"
#include "platform/desktop/compositorSocket.h"
#include "platform/desktop/desktopFailure.h"
#include "platform/desktop/desktopWait.h"
#include "platform/inputState.h"
#include "platform/process.h"
#include "platform/wayland/xdg-decoration-unstable-v1-client-protocol.h"
#include "platform/wayland/xdg-shell-client-protocol.h"

namespace {

// How often a connect to a listener whose queue is full is tried again.
constexpr int connectRetryMilliseconds = 10;

// The versions this code was written for: surface damage in buffer pixels
// needs wl_compositor 4; the first versions of the shell and the decoration
// manager have all the window uses.
constexpr std::uint32_t compositorVersion = 4;
constexpr std::uint32_t shmVersion = 1;
constexpr std::uint32_t shellVersion = 1;
constexpr std::uint32_t decorationManagerVersion = 1;
constexpr std::uint32_t noGlobal = 0;  // the registry names its globals from 1 on

struct Connection {
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    // The registry's names of the shell and the decoration manager, bound
    // only where both are there.
    std::uint32_t shellName = noGlobal;
    std::uint32_t decorationManagerName = noGlobal;
    xdg_wm_base* shell = nullptr;
    zxdg_decoration_manager_v1* decorationManager = nullptr;
    libdecor* decor = nullptr;
    wl_callback* sync = nullptr;  // a roundtrip's, until it is answered
};

Connection connection;
libdecor_interface decorInterface{};

// The display WAYLAND_DISPLAY names, or libwayland's default.
std::string displayName() {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    return name != nullptr && *name != '\0' ? name : "wayland-0";
}

// The seat is the input's, bound through a registry of its own
// (platform/wayland/waylandInput.cpp).
void handleGlobal(void*, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version) {
    if (std::strcmp(interface, wl_compositor_interface.name) == 0 && version >= compositorVersion &&
        connection.compositor == nullptr) {
        connection.compositor =
            static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, compositorVersion));
    } else if (std::strcmp(interface, wl_shm_interface.name) == 0 && connection.shm == nullptr) {
        connection.shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, shmVersion));
    } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
        connection.shellName = name;
    } else if (std::strcmp(interface, zxdg_decoration_manager_v1_interface.name) == 0) {
        connection.decorationManagerName = name;
    }
}

void handleGlobalRemove(void*, wl_registry*, std::uint32_t) {}

const wl_registry_listener registryListener = {handleGlobal, handleGlobalRemove};

// A compositor pings a window that seems stuck.
void handlePing(void*, xdg_wm_base* shell, std::uint32_t serial) { xdg_wm_base_pong(shell, serial); }

const xdg_wm_base_listener shellListener = {handlePing};

// The shell and the decoration manager, for a window whose title bar the
// compositor draws.
void bindServerDecorations() {
    connection.shell = static_cast<xdg_wm_base*>(
        wl_registry_bind(connection.registry, connection.shellName, &xdg_wm_base_interface, shellVersion));
    xdg_wm_base_add_listener(connection.shell, &shellListener, nullptr);
    connection.decorationManager = static_cast<zxdg_decoration_manager_v1*>(
        wl_registry_bind(connection.registry, connection.decorationManagerName, &zxdg_decoration_manager_v1_interface,
                         decorationManagerVersion));
}

void handleDecorError(libdecor*, libdecor_error error, const char* message) {
    if (error == LIBDECOR_ERROR_COMPOSITOR_INCOMPATIBLE) {
        failToOpenWaylandWindow("der Compositor bietet keine Fenster an (xdg-shell fehlt)");
    }
    (void)message;  // a frame libdecor cannot place is its own affair
}

// libwayland's own lines, in English and about its own workings, stay
// unsaid: the game says in German what went wrong.
void dropLibraryLine(const char*, va_list) {}

// The compositor's socket, or the reason there is none to try.
std::string socketPathOrFail() {
    const SocketPath socket = compositorSocketPath();
    switch (socket.place) {
    case SocketPlace::noRuntimeFolder: failToOpenWaylandWindow("XDG_RUNTIME_DIR ist nicht gesetzt");
    case SocketPlace::relativeRuntimeFolder: failToOpenWaylandWindow("XDG_RUNTIME_DIR ist kein absoluter Pfad");
    case SocketPlace::pathTooLong: {
        const std::string reason =
            "der Pfad des Sockets ist länger als " + std::to_string(longestSocketPath) + " Bytes";
        failToOpenWaylandWindow(reason.c_str());
    }
    case SocketPlace::found: break;
    }
    return socket.path;
}

[[noreturn]] void failOnLostConnection() {
    const std::string name = displayName();
    if (wl_display_get_error(connection.display) == EPROTO) {
        const wl_interface* interface = nullptr;
        std::uint32_t objectId = 0;
        const std::uint32_t code = wl_display_get_protocol_error(connection.display, &interface, &objectId);
        std::fprintf(stderr,
                     "Viererreihe: Der Wayland-Compositor hat die Verbindung wegen eines Protokollfehlers beendet"
                     " (Fehler %u an %s, WAYLAND_DISPLAY=%s)\n",
                     code, interface != nullptr ? interface->name : "unbekannt", name.c_str());
    } else {
        std::fprintf(stderr,
                     "Viererreihe: Die Verbindung zum Wayland-Compositor ist abgebrochen (WAYLAND_DISPLAY=%s)\n",
                     name.c_str());
    }
    std::exit(noWindowStatus);
}

// Without libdecor (before it starts, and where the window needs none), the
// events are read and dispatched as libdecor does it: what was read before,
// then what the connection holds now.
int dispatchDisplayEvents() {
    wl_display* display = connection.display;
    int dispatched = 0;
    while (wl_display_prepare_read(display) != 0) {
        const int pending = wl_display_dispatch_pending(display);
        if (pending < 0) return pending;
        dispatched += pending;
    }
    pollfd readable{wl_display_get_fd(display), POLLIN, 0};
    if (poll(&readable, 1, 0) <= 0 || (readable.revents & POLLIN) == 0) {
        wl_display_cancel_read(display);
        return dispatched;
    }
    if (wl_display_read_events(display) < 0) return -1;
    const int pending = wl_display_dispatch_pending(display);
    return pending < 0 ? pending : dispatched + pending;
}

// Dispatches, through libdecor once it runs, the events read before and
// those the connection holds now, without waiting; returns how many there
// were.
int dispatchEvents() {
    const int dispatched =
        connection.decor != nullptr ? libdecor_dispatch(connection.decor, 0) : dispatchDisplayEvents();
    if (dispatched < 0 || wl_display_get_error(connection.display) != 0) failOnLostConnection();
    return dispatched;
}

// The descriptor the waits poll: libdecor's once it runs, as libdecor asks.
int connectionDescriptor() {
    return connection.decor != nullptr ? libdecor_get_fd(connection.decor) : wl_display_get_fd(connection.display);
}

// Sends the queued requests; false when the socket is full and some wait.
bool flushRequests() {
    if (wl_display_flush(connection.display) >= 0) return true;
    if (errno != EAGAIN) failOnLostConnection();
    return false;
}

// A close request while the window opens ends the game at once; there is
// nothing of it yet to be ended otherwise.
void endIfCloseRequested() {
    if (isCloseRequested()) endProcess(closedStatus);
}

[[noreturn]] void failWithoutAnswer() {
    const std::string reason = "der Compositor hat in " + std::to_string(answerSeconds) + " Sekunden nicht geantwortet";
    failToOpenWaylandWindow(reason.c_str());
}

// Connects to the socket at `path`. A listener whose queue is full (one
// that takes no connections) keeps the connect waiting, for answerSeconds
// at most; a signal ends the wait.
int connectToSocket(const std::string& path) {
    const int descriptor = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (descriptor < 0) failToOpenWaylandWindow("kein Wayland-Compositor antwortet");
    const std::int64_t deadline = deadlineAfterMilliseconds(answerSeconds * 1000);
    for (ConnectAttempt attempt = tryToConnect(descriptor, path); attempt != ConnectAttempt::connected;
         attempt = tryToConnect(descriptor, path)) {
        if (attempt == ConnectAttempt::failed) failToOpenWaylandWindow("kein Wayland-Compositor antwortet");
        if (millisecondsUntil(deadline) == 0) failWithoutAnswer();
        waitForDescriptor(-1, 0, std::min(connectRetryMilliseconds, millisecondsUntil(deadline)));
        endIfCloseRequested();
    }
    // libwayland sends and reads without waiting either way; the
    // descriptor is handed over as its own connect leaves one.
    fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    return descriptor;
}

// Connects to the socket compositorSocketPath names; a connection handed
// over in WAYLAND_SOCKET is libwayland's to take.
wl_display* connectToDisplay() {
    if (std::getenv("WAYLAND_SOCKET") != nullptr) return wl_display_connect(nullptr);
    const int descriptor = connectToSocket(socketPathOrFail());
    wl_display* display = wl_display_connect_to_fd(descriptor);
    if (display == nullptr) close(descriptor);
    return display;
}

void handleSyncDone(void* data, wl_callback* callback, std::uint32_t) {
    *static_cast<bool*>(data) = true;
    wl_callback_destroy(callback);
    connection.sync = nullptr;
}

const wl_callback_listener syncListener = {handleSyncDone};

}  // namespace

// The signals are read from the start on: every wait of the start ends on
// them.
void connectToCompositor() {
    wl_log_set_handler_client(dropLibraryLine);
    startCloseSignals();
    connection.display = connectToDisplay();
    if (connection.display == nullptr) failToOpenWaylandWindow("kein Wayland-Compositor antwortet");
    connection.registry = wl_display_get_registry(connection.display);
    wl_registry_add_listener(connection.registry, &registryListener, nullptr);
    roundtripWayland();
    if (connection.compositor == nullptr) {
        failToOpenWaylandWindow("der Compositor bietet keine Flächen an (wl_compositor 4)");
    }
    if (connection.shm == nullptr) {
        failToOpenWaylandWindow("der Compositor bietet keinen gemeinsamen Speicher an (wl_shm)");
    }
    if (connection.shellName != noGlobal && connection.decorationManagerName != noGlobal) bindServerDecorations();
}

wl_display* waylandDisplay() { return connection.display; }
wl_compositor* waylandCompositor() { return connection.compositor; }
wl_shm* waylandShm() { return connection.shm; }
xdg_wm_base* waylandShell() { return connection.shell; }
zxdg_decoration_manager_v1* waylandDecorationManager() { return connection.decorationManager; }

libdecor* waylandDecorContext() {
    if (connection.decor != nullptr) return connection.decor;
    decorInterface.error = handleDecorError;
    connection.decor = libdecor_new(connection.display, &decorInterface);
    if (connection.decor == nullptr) failToOpenWaylandWindow("libdecor kann keinen Rahmen machen");
    return connection.decor;
}

void failToOpenWaylandWindow(const char* reason) { failToOpenWindow(reason, "WAYLAND_DISPLAY=" + displayName()); }

// libdecor asks a client with an event loop of its own to poll the
// descriptor libdecor_get_fd gives and to call libdecor_dispatch when it is
// readable. The wait does so beside the signals, and dispatches with a
// timeout of 0: only its own poll sleeps, so a signal always ends it.
void waitForWayland(int timeoutMilliseconds) {
    // Events read before, or there to be read, are dispatched first, and then
    // nothing is waited for.
    if (dispatchEvents() > 0) timeoutMilliseconds = 0;
    // The rest of what is queued goes when the socket has room.
    const short events = flushRequests() ? POLLIN : POLLIN | POLLOUT;
    const Readiness ready = waitForDescriptor(connectionDescriptor(), events, timeoutMilliseconds);
    if ((ready & POLLIN) != 0) {
        dispatchEvents();
    } else if ((ready & (POLLERR | POLLHUP)) != 0) {
        failOnLostConnection();
    }
    // What the listeners answered (a configure's acknowledgement, a pong)
    // goes out now, not at the next wait.
    flushRequests();
}

void awaitCompositor(const bool& answered) {
    const std::int64_t deadline = deadlineAfterMilliseconds(answerSeconds * 1000);
    for (;;) {
        endIfCloseRequested();
        if (answered) return;
        if (millisecondsUntil(deadline) == 0) failWithoutAnswer();
        waitForWayland(millisecondsUntil(deadline));
    }
}

void roundtripWayland() {
    bool answered = false;
    connection.sync = wl_display_sync(connection.display);
    wl_callback_add_listener(connection.sync, &syncListener, &answered);
    awaitCompositor(answered);
}

void disconnectFromCompositor() {
    if (connection.display == nullptr) return;
    if (connection.decor != nullptr) libdecor_unref(connection.decor);
    if (connection.decorationManager != nullptr) zxdg_decoration_manager_v1_destroy(connection.decorationManager);
    if (connection.shell != nullptr) xdg_wm_base_destroy(connection.shell);
    if (connection.sync != nullptr) wl_callback_destroy(connection.sync);
    if (connection.shm != nullptr) wl_shm_destroy(connection.shm);
    if (connection.compositor != nullptr) wl_compositor_destroy(connection.compositor);
    wl_registry_destroy(connection.registry);
    wl_display_disconnect(connection.display);
    connection = Connection{};
}

void backendTakeArrivedEvents() { waitForWayland(0); }

// The window always sleeps, whatever is awaited.
bool backendWaitForEvents(Awaited) {
    waitForWayland(-1);
    return true;
}

// A pause ends no earlier for input, so it does not wake for it: what the
// compositor sends meanwhile waits in the connection for the next poll (a
// ping too, which needs no quicker answer). Only a close signal ends the
// pause at once: the game is ending, and what it would show after the
// pause nobody sees.
void backendPause(int milliseconds) {
    flushRequests();  // what is left goes at the next wait
    // Rounded up to whole milliseconds, so the pause never ends early otherwise.
    const std::int64_t end = deadlineAfterMilliseconds(milliseconds);
    for (int left = millisecondsUntil(end); left > 0 && !isCloseRequested(); left = millisecondsUntil(end)) {
        waitForDescriptor(-1, 0, left);
    }
}

// platform/wayland/waylandConnection.cpp - connecting, binding the globals,
// the wait in poll() and the end of a lost connection.
//
// SIGINT and SIGTERM are blocked and read from a signalfd beside the
// display's descriptor: as on X11, a signal is the close button's request.

#include "platform/wayland/waylandConnection.h"

#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/inputState.h"
#include "platform/wayland/waylandBackend.h"
#include "platform/wayland/waylandSeat.h"

namespace {

constexpr int noWindowStatus = 1;
constexpr int lostConnectionStatus = 1;

// The versions this code was written for: surface damage in buffer pixels
// needs wl_compositor 4.
constexpr std::uint32_t compositorVersion = 4;
constexpr std::uint32_t shmVersion = 1;

struct Connection {
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    int signalDescriptor = -1;
};

Connection connection;

// The display WAYLAND_DISPLAY names, or libwayland's default.
std::string displayName() {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    return name != nullptr && *name != '\0' ? name : "wayland-0";
}

void handleGlobal(void*, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version) {
    if (std::strcmp(interface, wl_compositor_interface.name) == 0 && version >= compositorVersion &&
        connection.compositor == nullptr) {
        connection.compositor =
            static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, compositorVersion));
    } else if (std::strcmp(interface, wl_shm_interface.name) == 0 && connection.shm == nullptr) {
        connection.shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, shmVersion));
    } else if (std::strcmp(interface, wl_seat_interface.name) == 0) {
        bindWaylandSeat(registry, name, version);
    }
}

void handleGlobalRemove(void*, wl_registry*, std::uint32_t name) { forgetWaylandSeat(name); }

const wl_registry_listener registryListener = {handleGlobal, handleGlobalRemove};

// SIGINT and SIGTERM come through a descriptor, not a handler.
int openSignalDescriptor() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    if (sigprocmask(SIG_BLOCK, &signals, nullptr) != 0) return -1;
    return signalfd(-1, &signals, SFD_NONBLOCK | SFD_CLOEXEC);
}

void takeSignals() {
    signalfd_siginfo signal;
    while (read(connection.signalDescriptor, &signal, sizeof signal) == static_cast<ssize_t>(sizeof signal)) {
        queueCloseRequest();
    }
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
    std::exit(lostConnectionStatus);
}

}  // namespace

bool connectToCompositor() {
    connection.display = wl_display_connect(nullptr);
    if (connection.display == nullptr) return false;
    connection.signalDescriptor = openSignalDescriptor();
    connection.registry = wl_display_get_registry(connection.display);
    wl_registry_add_listener(connection.registry, &registryListener, nullptr);
    roundtripWayland();
    if (connection.compositor == nullptr) {
        failToOpenWaylandWindow("der Compositor bietet keine Flächen an (wl_compositor 4)");
    }
    if (connection.shm == nullptr) {
        failToOpenWaylandWindow("der Compositor bietet keinen gemeinsamen Speicher an (wl_shm)");
    }
    // The seat's pointer and keyboard, bound in the first round, tell what
    // they are (the keymap, too) in the second.
    roundtripWayland();
    return true;
}

wl_display* waylandDisplay() { return connection.display; }
wl_compositor* waylandCompositor() { return connection.compositor; }
wl_shm* waylandShm() { return connection.shm; }

void failToOpenWaylandWindow(const char* reason) {
    std::fprintf(stderr, "Viererreihe: Das Fenster konnte nicht geöffnet werden: %s (versucht: WAYLAND_DISPLAY=%s)\n",
                 reason, displayName().c_str());
    std::exit(noWindowStatus);
}

void waylandFailToConnect() { failToOpenWaylandWindow("kein Wayland-Compositor antwortet"); }

void dispatchWaylandEvents(int timeoutMilliseconds) {
    wl_display* display = connection.display;
    // Events read before are dispatched first, and then nothing is waited for.
    while (wl_display_prepare_read(display) != 0) {
        if (wl_display_dispatch_pending(display) < 0) failOnLostConnection();
        timeoutMilliseconds = 0;
    }
    pollfd descriptors[2] = {{wl_display_get_fd(display), POLLIN, 0}, {connection.signalDescriptor, POLLIN, 0}};
    if (wl_display_flush(display) < 0) {
        if (errno != EAGAIN) {
            wl_display_cancel_read(display);
            failOnLostConnection();
        }
        descriptors[0].events |= POLLOUT;  // the rest goes when the socket has room
    }
    const int ready = poll(descriptors, connection.signalDescriptor >= 0 ? 2 : 1, timeoutMilliseconds);
    if (ready > 0 && (descriptors[0].revents & (POLLIN | POLLERR | POLLHUP)) != 0) {
        if (wl_display_read_events(display) < 0) failOnLostConnection();
    } else {
        wl_display_cancel_read(display);
    }
    if (ready > 0 && (descriptors[1].revents & POLLIN) != 0) takeSignals();
    if (wl_display_dispatch_pending(display) < 0) failOnLostConnection();
    // What the listeners answered (a configure's acknowledgement, a pong)
    // goes out now, not at the next wait.
    if (wl_display_flush(display) < 0 && errno != EAGAIN) failOnLostConnection();
}

void roundtripWayland() {
    if (wl_display_roundtrip(connection.display) < 0) failOnLostConnection();
}

void disconnectFromCompositor() {
    if (connection.display == nullptr) return;
    releaseWaylandSeat();
    if (connection.shm != nullptr) wl_shm_destroy(connection.shm);
    if (connection.compositor != nullptr) wl_compositor_destroy(connection.compositor);
    wl_registry_destroy(connection.registry);
    wl_display_disconnect(connection.display);
    if (connection.signalDescriptor >= 0) close(connection.signalDescriptor);
    connection = Connection{};
}

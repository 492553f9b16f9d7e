// platform/desktop/compositorSocket.h - where the compositor's socket is, found
// as libwayland finds it, and a connect to it that does not wait:
//
//   WAYLAND_DISPLAY absolute   that path
//   otherwise                  XDG_RUNTIME_DIR/WAYLAND_DISPLAY ("wayland-0"
//                              when unset), XDG_RUNTIME_DIR being absolute
//
// a path of longestSocketPath bytes at most, which a socket address holds
// with its 0 byte. (WAYLAND_SOCKET, a connection handed over ready, is
// libwayland's own.) The Wayland window connects there, and the chooser
// looks there for a compositor that answers: one rule for both.
// Platform layer, internal: for the Wayland window and the chooser; links
// no window library.
#pragma once

#include <cstddef>
#include <string>

constexpr std::size_t longestSocketPath = 107;

enum class SocketPlace { found, noRuntimeFolder, relativeRuntimeFolder, pathTooLong };

struct SocketPath {
    SocketPlace place = SocketPlace::found;
    std::string path;  // when found
};

SocketPath compositorSocketPath();

enum class ConnectAttempt {
    connected,
    queueFull,  // the listener has not yet taken the connections before: try again
    failed,     // nobody listens there
};

// Tries once to connect `descriptor`, a non-blocking Unix stream socket, to
// `path`; the socket stays unconnected unless the attempt is `connected`.
ConnectAttempt tryToConnect(int descriptor, const std::string& path);

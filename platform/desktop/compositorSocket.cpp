// platform/desktop/compositorSocket.cpp - the compositor socket's path from the
// environment, and one connect to it that does not wait.

#include "platform/desktop/compositorSocket.h"

#include <sys/socket.h>
#include <sys/un.h>

#include <cerrno>
#include <cstdlib>

static_assert(longestSocketPath + 1 == sizeof(sockaddr_un::sun_path));

SocketPath compositorSocketPath() {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    if (name == nullptr) name = "wayland-0";
    std::string path = name;
    if (name[0] != '/') {
        const char* runtimeFolder = std::getenv("XDG_RUNTIME_DIR");
        if (runtimeFolder == nullptr || runtimeFolder[0] == '\0') return {SocketPlace::noRuntimeFolder, {}};
        if (runtimeFolder[0] != '/') return {SocketPlace::relativeRuntimeFolder, {}};
        path = std::string(runtimeFolder) + "/" + name;
    }
    if (path.size() > longestSocketPath) return {SocketPlace::pathTooLong, {}};
    return {SocketPlace::found, path};
}

// A listener whose queue is full makes a non-blocking connect fail with
// EAGAIN at once, where a blocking one would sleep until it has room.
ConnectAttempt tryToConnect(int descriptor, const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, longestSocketPath);
    if (connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        return ConnectAttempt::connected;
    }
    return errno == EAGAIN ? ConnectAttempt::queueFull : ConnectAttempt::failed;
}

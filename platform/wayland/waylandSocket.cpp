// platform/wayland/waylandSocket.cpp - the compositor socket's path from the
// environment.

#include "platform/wayland/waylandSocket.h"

#include <sys/un.h>

#include <cstdlib>

// The path is stored with its closing 0 byte, so the longest one is a byte shorter than the array.
static_assert(longestSocketPath + 1 == sizeof(sockaddr_un::sun_path));

SocketPath compositorSocketPath() {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    if (name == nullptr) name = "wayland-0";
    std::string path = name;
    // An absolute name is the whole path and needs no runtime folder; otherwise "wayland-0" with
    // "/run/user/1000" gives "/run/user/1000/wayland-0".
    if (name[0] != '/') {
        const char* runtimeFolder = std::getenv("XDG_RUNTIME_DIR");
        // Tested before the leading slash, since an empty value would otherwise count as relative.
        if (runtimeFolder == nullptr || runtimeFolder[0] == '\0') return {SocketPlace::noRuntimeFolder, {}};
        if (runtimeFolder[0] != '/') return {SocketPlace::relativeRuntimeFolder, {}};
        path = std::string(runtimeFolder) + "/" + name;
    }
    // Checked on the joined path; exactly longestSocketPath bytes still fit.
    if (path.size() > longestSocketPath) return {SocketPlace::pathTooLong, {}};
    return {SocketPlace::found, path};
}

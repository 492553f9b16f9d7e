// platform/chooser/compositorCheck.cpp - a connect() to the compositor's
// socket, closed again at once: the compositor sees a client come and go.

#include "platform/chooser/compositorCheck.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

namespace {

// libwayland takes the descriptor as it is, when it is one that is open.
bool isOpenDescriptor(const char* text) {
    errno = 0;
    char* end = nullptr;
    const long descriptor = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || descriptor < 0 || descriptor > INT_MAX) return false;
    return fcntl(static_cast<int>(descriptor), F_GETFD) != -1 || errno != EBADF;
}

// The socket's path, or "" when there is none to try.
std::string socketPath() {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    if (name == nullptr) name = "wayland-0";
    if (name[0] == '/') return name;
    const char* runtimeFolder = std::getenv("XDG_RUNTIME_DIR");
    if (runtimeFolder == nullptr) return "";
    return std::string(runtimeFolder) + "/" + name;
}

}  // namespace

bool isCompositorAnswering() {
    if (const char* descriptor = std::getenv("WAYLAND_SOCKET"); descriptor != nullptr) {
        return isOpenDescriptor(descriptor);
    }
    const std::string path = socketPath();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) return false;
    path.copy(address.sun_path, path.size());
    const int connection = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (connection < 0) return false;
    const bool answers = connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(connection);
    return answers;
}

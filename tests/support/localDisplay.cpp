// tests/support/localDisplay.cpp - a listening socket as a local X display.

#include "support/localDisplay.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <string>

// Tries 1000 numbers upward from `from` until both bind and listen succeed; a number whose name is
// already bound fails and is passed over.
int listenAsLocalDisplay(int from, int& number) {
    for (number = from; number < from + 1000; ++number) {
        const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Byte 0 stays zero, which makes the name abstract: no file appears.
        path.copy(address.sun_path + 1, path.size());
        const int descriptor = socket(AF_UNIX, SOCK_STREAM, 0);
        // Every byte counted here belongs to an abstract name, so trailing zeros stay out.
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
        if (bind(descriptor, reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
            listen(descriptor, SOMAXCONN) == 0) {
            return descriptor;
        }
        close(descriptor);
    }
    return -1;
}

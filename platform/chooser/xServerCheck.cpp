// platform/chooser/xServerCheck.cpp - a connect() to the X server's socket
// that waits no longer than the choice may, closed again at once: the
// server sees a client come and go.

#include "platform/chooser/xServerCheck.h"

#include <netdb.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/chooser/choiceWait.h"
#include "platform/desktop/xDisplayName.h"

namespace {

bool connects(int family, const sockaddr* address, socklen_t length, ChoiceClock::time_point deadline) {
    const int connection = connectBefore(family, address, length, deadline);
    if (connection < 0) return false;
    close(connection);
    return true;
}

// The local socket of display `number`: the abstract one first, as Xlib
// tries it, then the file; the file only while the abstract one is absent
// or refuses.
bool localSocketAnswers(int number, ChoiceClock::time_point deadline) {
    socklen_t length = 0;
    sockaddr_un address = localXSocketAddress(number, true, length);
    if (connects(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), length, deadline)) return true;
    if (errno != ENOENT && errno != ECONNREFUSED) return false;
    address = localXSocketAddress(number, false, length);
    return connects(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), length, deadline);
}

bool tcpAnswers(const std::string& host, int number, ChoiceClock::time_point deadline) {
    addrinfo* addresses = xServerTcpAddresses(host, number);
    bool answers = false;
    for (const addrinfo* address = addresses; address != nullptr && !answers; address = address->ai_next) {
        answers = connects(address->ai_family, address->ai_addr, address->ai_addrlen, deadline);
    }
    if (addresses != nullptr) freeaddrinfo(addresses);
    return answers;
}

}  // namespace

bool isXServerAnswering(std::chrono::milliseconds timeout) {
    const ChoiceClock::time_point deadline = ChoiceClock::now() + timeout;
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr) return false;
    const std::optional<XDisplayName> name = parseXDisplayName(display);
    if (!name) return false;
    switch (placeOfXServer(*name)) {
    case XServerPlace::tcp: return tcpAnswers(name->host, name->number, deadline);
    case XServerPlace::localSocket: return localSocketAnswers(name->number, deadline);
    case XServerPlace::localSocketThenTcp:
        return localSocketAnswers(name->number, deadline) || tcpAnswers("", name->number, deadline);
    case XServerPlace::nowhere: break;
    }
    return false;
}

// platform/chooser/xServerCheck.cpp - a connect() to the X server's socket,
// closed again at once: the server sees a client come and go.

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

namespace {

// Splits DISPLAY into its parts, then tries the addresses they lead to, one after another, until a
// connection is accepted. parseDisplay settles the form and the number's range before any socket
// is made. localSocketAnswers decides on its second try by the errno that connects leaves behind,
// so nothing may change errno between the two. No state outlasts a call.
constexpr int firstTcpPort = 6000;
constexpr int lastTcpPort = 65535;

struct DisplayName {
    std::optional<std::string> protocol;  // what stands before a '/'
    std::string host;
    int number = 0;
};

// DISPLAY's parts, or nothing when it is not of the form Xlib reads.
std::optional<DisplayName> parseDisplay(const std::string& text) {
    DisplayName name;
    std::string rest = text;
    if (const std::size_t slash = rest.rfind('/'); slash != std::string::npos) {
        name.protocol = rest.substr(0, slash);
        rest = rest.substr(slash + 1);
    }
    // The last colon splits host from number, so the colons of an IPv6 host stay in it: "[::1]:0"
    // gives host "[::1]" and number 0.
    const std::size_t colon = rest.rfind(':');
    if (colon == std::string::npos) return std::nullopt;
    name.host = rest.substr(0, colon);
    const std::string number = rest.substr(colon + 1);
    std::size_t digits = 0;
    while (digits < number.size() && number[digits] >= '0' && number[digits] <= '9') ++digits;
    // Nine digits at most keep the value within int, also after tcpAnswers adds firstTcpPort.
    if (digits == 0 || digits > 9) return std::nullopt;
    const std::string screen = number.substr(digits);
    if (!screen.empty()) {
        if (screen.size() < 2 || screen[0] != '.') return std::nullopt;
        if (screen.find_first_not_of("0123456789", 1) != std::string::npos) return std::nullopt;
    }
    name.number = std::atoi(number.substr(0, digits).c_str());
    return name;
}

bool connects(int family, const sockaddr* address, socklen_t length) {
    const int connection = socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (connection < 0) return false;
    const bool answers = connect(connection, address, length) == 0;
    // close may overwrite errno, and the caller needs connect's.
    const int error = errno;
    close(connection);
    errno = error;
    return answers;
}

// The local socket of display `number`: the abstract one first, as Xlib
// tries it, then the file; the file only while the abstract one is absent
// or refuses.
bool localSocketAnswers(int number) {
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Starting at index 1 leaves a zero byte in front, which marks the name as abstract on Linux.
    path.copy(address.sun_path + 1, path.size());
    // Every byte counted here belongs to an abstract name, trailing zeros too, so the length ends
    // with the path: for display 0 that is the zero byte and 17 characters after the family field.
    const auto abstractLength = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
    if (connects(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), abstractLength)) return true;
    if (errno != ENOENT && errno != ECONNREFUSED) return false;
    // The file's path starts one byte earlier; without the reset the abstract name's last
    // character would remain behind it, and X0 would become X00.
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, path.size());
    return connects(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), sizeof address);
}

bool tcpAnswers(std::string host, int number) {
    const int port = firstTcpPort + number;
    // 59535 is the highest display number that still has a port.
    if (port > lastTcpPort) return false;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    if (host.empty()) host = "localhost";
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);  // an IPv6 address in brackets
        hints.ai_family = AF_INET6;
        hints.ai_flags |= AI_NUMERICHOST;
    }
    addrinfo* addresses = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &addresses) != 0) return false;
    bool answers = false;
    for (const addrinfo* address = addresses; address != nullptr && !answers; address = address->ai_next) {
        answers = connects(address->ai_family, address->ai_addr, address->ai_addrlen);
    }
    freeaddrinfo(addresses);
    return answers;
}

bool isTcpProtocol(const std::string& protocol) {
    return protocol == "tcp" || protocol == "inet" || protocol == "inet6";
}

}  // namespace

bool isXServerAnswering() {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr) return false;
    const std::optional<DisplayName> name = parseDisplay(display);
    if (!name) return false;
    const bool local = name->protocol == "unix" || name->host.empty() || name->host == "unix";
    if (!local) return (!name->protocol || isTcpProtocol(*name->protocol)) && tcpAnswers(name->host, name->number);
    // A local host with a TCP protocol, such as "tcp/:0", ends here without a try.
    if (name->protocol && *name->protocol != "unix") return false;
    if (localSocketAnswers(name->number)) return true;
    // Only a bare ":0" gets this far; "unix:0" and "unix/:0" stop at the local socket.
    return !name->protocol && name->host.empty() && tcpAnswers("", name->number);
}

// platform/desktop/xDisplayName.cpp - DISPLAY's parts and the local socket's
// address.

#include "platform/desktop/xDisplayName.h"

#include <cstddef>
#include <cstdlib>

std::optional<XDisplayName> parseXDisplayName(const std::string& text) {
    XDisplayName name;
    std::string rest = text;
    // A leading slash gives an empty protocol, which differs from having none.
    if (const std::size_t slash = rest.rfind('/'); slash != std::string::npos) {
        name.protocol = rest.substr(0, slash);
        rest = rest.substr(slash + 1);
    }
    // The last colon splits, so an IPv6 host keeps its own: "[::1]:0" gives host "[::1]" and
    // number 0.
    const std::size_t colon = rest.rfind(':');
    if (colon == std::string::npos) return std::nullopt;
    name.host = rest.substr(0, colon);
    const std::string number = rest.substr(colon + 1);
    std::size_t digits = 0;
    while (digits < number.size() && number[digits] >= '0' && number[digits] <= '9') ++digits;
    // Nine digits fit an int, so neither std::atoi nor adding the first port can overflow.
    if (digits == 0 || digits > 9) return std::nullopt;
    const std::string screen = number.substr(digits);
    if (!screen.empty()) {
        // The screen is checked for its form and then dropped: ":0.1" gives number 0, while ":0."
        // is refused.
        if (screen.size() < 2 || screen[0] != '.') return std::nullopt;
        if (screen.find_first_not_of("0123456789", 1) != std::string::npos) return std::nullopt;
    }
    name.number = std::atoi(number.substr(0, digits).c_str());
    return name;
}

XServerPlace placeOfXServer(const XDisplayName& name) {
    const bool local = name.protocol == "unix" || name.host.empty() || name.host == "unix";
    if (!local) {
        const bool tcp =
            !name.protocol || *name.protocol == "tcp" || *name.protocol == "inet" || *name.protocol == "inet6";
        return tcp ? XServerPlace::tcp : XServerPlace::nowhere;
    }
    // An empty or "unix" host counts as local, so another protocol beside it, as in "tcp/:0",
    // leads nowhere.
    if (name.protocol && *name.protocol != "unix") return XServerPlace::nowhere;
    // ":0" may fall back to TCP; "unix:0" and "unix/:0" may not.
    return !name.protocol && name.host.empty() ? XServerPlace::localSocketThenTcp : XServerPlace::localSocket;
}

addrinfo* xServerTcpAddresses(std::string host, int number) {
    constexpr int lastTcpPort = 65535;
    const int port = firstXTcpPort + number;
    // Display 59535 is the last one with a port.
    if (port > lastTcpPort) return nullptr;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    if (host.empty()) host = "localhost";
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);  // an IPv6 address in brackets
        hints.ai_family = AF_INET6;
        // The bracketed text must be a literal address; no name lookup is made for it.
        hints.ai_flags |= AI_NUMERICHOST;
    }
    addrinfo* addresses = nullptr;
    return getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &addresses) == 0 ? addresses : nullptr;
}

sockaddr_un localXSocketAddress(int number, bool abstract, socklen_t& length) {
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (abstract) {
        path.copy(address.sun_path + 1, path.size());
        // An abstract name starts with a 0 byte and has no end mark: each byte within the length
        // belongs to it. The length therefore stops after the path, 18 bytes into sun_path for
        // display 0; counting the zeros behind it would name another socket.
        length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
    } else {
        // The zeroed address supplies the path's closing 0 byte.
        path.copy(address.sun_path, path.size());
        length = sizeof address;
    }
    return address;
}

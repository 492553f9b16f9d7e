// platform/desktop/xDisplayName.h - what DISPLAY names, read as Xlib and
// libxcb read it, and the local socket of a display number: for the
// chooser's look at the X server and the X11 window's start alike.
// Platform layer, internal: no X library.
//
// DISPLAY is [protocol/][host]:number[.screen]. The server is there:
//   host empty or "unix", or protocol "unix"   the local socket of that
//       number: the abstract socket "/tmp/.X11-unix/X<number>", then the
//       file of that name; with neither host nor protocol, TCP to
//       localhost last
//   otherwise                                  TCP to host, port 6000 +
//       number (protocol, when given, "tcp", "inet" or "inet6")
// DISPLAY unset, empty or not of that form: nowhere.
#pragma once

#include <netdb.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <optional>
#include <string>

constexpr int firstXTcpPort = 6000;

struct XDisplayName {
    std::optional<std::string> protocol;  // what stands before a '/'
    std::string host;
    int number = 0;
};

// DISPLAY's parts, or nothing when it is not of that form.
std::optional<XDisplayName> parseXDisplayName(const std::string& text);

// Whether the server is on this machine's local socket, and whether TCP to
// localhost is tried after it; a name of a protocol other than these is
// nowhere at all.
enum class XServerPlace { localSocket, localSocketThenTcp, tcp, nowhere };
XServerPlace placeOfXServer(const XDisplayName& name);

// The addresses of display `number` on `host` over TCP (localhost when
// empty; an IPv6 address may stand in brackets), in getaddrinfo's order,
// for freeaddrinfo; nullptr when there are none.
addrinfo* xServerTcpAddresses(std::string host, int number);

// The address of display `number`'s local socket: the abstract one or the
// file; `length` is the address's length to pass to connect().
sockaddr_un localXSocketAddress(int number, bool abstract, socklen_t& length);

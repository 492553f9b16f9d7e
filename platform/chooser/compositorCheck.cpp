// platform/chooser/compositorCheck.cpp - a wl_display.sync sent over the
// compositor's socket in Wayland's wire format, and a wait for its answer
// within the choice's deadline (platform/chooser/choiceWait.h).
//
// Each message is the object's id, then its size in bytes (the 8-byte header
// included) in the upper and its opcode in the lower 16 bits, then its
// arguments: 32-bit words in the machine's own byte order.

#include "platform/chooser/compositorCheck.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/desktop/compositorSocket.h"

namespace {

constexpr std::uint32_t displayObject = 1;   // wl_display, there from the start
constexpr std::uint32_t callbackObject = 2;  // the first id a client makes: the sync's wl_callback
constexpr std::uint32_t syncOpcode = 0;      // wl_display.sync(new_id wl_callback)
constexpr std::uint32_t errorOpcode = 0;     // wl_display.error, the compositor's refusal
constexpr std::uint32_t doneOpcode = 0;      // wl_callback.done(uint)
constexpr std::size_t headerBytes = 8;
constexpr std::size_t oneWordMessageBytes = headerBytes + 4;

// libwayland takes the descriptor as it is, when it is one that is open.
bool isOpenDescriptor(const char* text) {
    errno = 0;
    char* end = nullptr;
    const long descriptor = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || descriptor < 0 || descriptor > INT_MAX) return false;
    return fcntl(static_cast<int>(descriptor), F_GETFD) != -1 || errno != EBADF;
}

std::uint32_t wordAt(const std::vector<unsigned char>& bytes, std::size_t offset) {
    std::uint32_t word = 0;
    std::memcpy(&word, bytes.data() + offset, sizeof word);
    return word;
}

// Connects to `path`, one compositorSocketPath found; a listener whose
// queue is full may keep the connect waiting, until `deadline` at most. -1
// when there is no connection.
int connectBy(const std::string& path, ChoiceClock::time_point deadline) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, longestSocketPath);
    return connectBefore(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), sizeof address, deadline);
}

bool sendSync(int connection) {
    const std::uint32_t request[] = {displayObject, static_cast<std::uint32_t>(oneWordMessageBytes << 16) | syncOpcode,
                                     callbackObject};
    return send(connection, request, sizeof request, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof request);
}

enum class Answer { done, none, waiting };

// What the messages at the start of `received` say, each whole one passed
// over taken off: the callback's done; none, for what no compositor sends
// this client (it knows no object but wl_display and the callback, and
// wl_display.error is a refusal); or nothing yet. A message's header alone
// tells which it is, so a bad one need not be whole.
Answer takeMessages(std::vector<unsigned char>& received) {
    while (received.size() >= headerBytes) {
        const std::uint32_t object = wordAt(received, 0);
        const std::uint32_t sizeAndOpcode = wordAt(received, 4);
        const std::size_t size = sizeAndOpcode >> 16;
        const std::uint32_t opcode = sizeAndOpcode & 0xFFFF;
        if (size < headerBytes || size % 4 != 0) return Answer::none;
        const bool isDone = object == callbackObject && opcode == doneOpcode && size == oneWordMessageBytes;
        const bool isDisplayNews = object == displayObject && opcode != errorOpcode;
        if (!isDone && !isDisplayNews) return Answer::none;
        if (received.size() < size) return Answer::waiting;
        if (isDone) return Answer::done;
        received.erase(received.begin(), received.begin() + static_cast<std::ptrdiff_t>(size));
    }
    return Answer::waiting;
}

// Reads until the messages give an answer, the connection ends or `deadline`.
bool awaitDone(int connection, ChoiceClock::time_point deadline) {
    std::vector<unsigned char> received;
    for (;;) {
        if (!awaitDescriptor(connection, POLLIN, deadline)) return false;
        unsigned char bytes[512];
        const ssize_t got = recv(connection, bytes, sizeof bytes, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        received.insert(received.end(), bytes, bytes + got);
        const Answer answer = takeMessages(received);
        if (answer != Answer::waiting) return answer == Answer::done;
    }
}

}  // namespace

bool isCompositorAnswering(std::chrono::milliseconds timeout) {
    if (const char* descriptor = std::getenv("WAYLAND_SOCKET"); descriptor != nullptr) {
        return isOpenDescriptor(descriptor);
    }
    if (timeout.count() <= 0) return false;
    // Where the Wayland window finds no socket, it opens no window either.
    const SocketPath socket = compositorSocketPath();
    if (socket.place != SocketPlace::found) return false;
    const ChoiceClock::time_point deadline = ChoiceClock::now() + timeout;
    const int connection = connectBy(socket.path, deadline);
    if (connection < 0) return false;
    const bool answers = sendSync(connection) && awaitDone(connection, deadline);
    close(connection);
    return answers;
}

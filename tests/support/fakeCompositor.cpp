// tests/support/fakeCompositor.cpp - the socket, its thread, and the
// messages it sends.

#include "support/fakeCompositor.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <limits>

namespace {

// Plays the server's end of a local socket on a thread of its own, one connection after the other.
// The constructor binds and listens before it starts the thread, so a client can connect as soon
// as the object exists. For each connection the thread reads the sync, sends the scripted reply in
// pieces, waits for the client to close unless the script hangs up, and files a record under the
// lock. A byte in the stop pipe ends each wait for input, which lets the destructor join the
// thread.
constexpr std::size_t syncBytes = 12;
constexpr std::size_t bytesAtATime = 5;

}  // namespace

std::vector<unsigned char> wireWords(std::initializer_list<std::uint32_t> words) {
    std::vector<unsigned char> bytes(words.size() * 4);
    std::size_t offset = 0;
    for (const std::uint32_t word : words) {
        std::memcpy(bytes.data() + offset, &word, sizeof word);
        offset += sizeof word;
    }
    return bytes;
}

// The second word has the message's size in its upper half and the opcode in its lower: three
// words are 12 bytes, header included.
std::vector<unsigned char> doneEvent(std::uint32_t callback) { return wireWords({callback, 12u << 16 | 0, 4711}); }
std::vector<unsigned char> deleteIdEvent(std::uint32_t object) { return wireWords({1, 12u << 16 | 1, object}); }

CompositorScript answeringCompositor() {
    return {[](std::uint32_t callback) {
                std::vector<unsigned char> reply = doneEvent(callback);
                const std::vector<unsigned char> deleted = deleteIdEvent(callback);
                reply.insert(reply.end(), deleted.begin(), deleted.end());
                return reply;
            },
            false};
}

// serve() recognises silence by the empty function.
CompositorScript silentCompositor() { return {nullptr, false}; }

FakeCompositor::FakeCompositor(const std::string& socketPath, CompositorScript compositorScript)
    : path(socketPath), script(std::move(compositorScript)) {
    listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // copy() writes no terminator; the zeroed address and the byte held back supply it.
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    EXPECT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << path;
    EXPECT_EQ(listen(listener, 4), 0) << path;
    EXPECT_EQ(pipe2(stopPipe, O_CLOEXEC), 0);
    // Started last, because serve() uses the listener and the pipe at once.
    server = std::thread([this] { serve(); });
}

FakeCompositor::~FakeCompositor() {
    const char stop = 0;
    // Nobody reads this byte, so the pipe stays readable and both receive() and serve() see it,
    // whichever is waiting.
    EXPECT_EQ(write(stopPipe[1], &stop, 1), 1);
    // The thread must be gone before its descriptors are closed and before `held` is read, which
    // no lock guards.
    server.join();
    for (const int client : held) close(client);
    close(listener);
    close(stopPipe[0]);
    close(stopPipe[1]);
    unlink(path.c_str());
}

std::optional<CompositorConnection> FakeCompositor::firstConnection() {
    std::unique_lock<std::mutex> guard(lock);
    // The condition is tested before waiting, so a connection finished earlier is found at once.
    if (!connectionDone.wait_for(guard, std::chrono::seconds(5), [this] { return !connections.empty(); })) {
        return std::nullopt;
    }
    return connections.front();
}

bool FakeCompositor::receive(int client, std::vector<unsigned char>& bytes, std::size_t count,
                             CompositorConnection& record) {
    while (bytes.size() < count) {
        pollfd ready[2] = {{client, POLLIN, 0}, {stopPipe[0], POLLIN, 0}};
        if (poll(ready, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (ready[1].revents != 0) return false;
        unsigned char buffer[256];
        // Asks for no more than is still wanted, so reading the sync takes nothing of what follows
        // it.
        const ssize_t got = recv(client, buffer, std::min(sizeof buffer, count - bytes.size()), 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            // 0 is the client's orderly close; a negative result is an error and does not count as
            // one.
            record.closedByClient = got == 0;
            return false;
        }
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    return true;
}

void FakeCompositor::serve() {
    for (;;) {
        pollfd ready[2] = {{listener, POLLIN, 0}, {stopPipe[0], POLLIN, 0}};
        if (poll(ready, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (ready[1].revents != 0) return;
        const int client = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        if (!script.reply) {
            held.push_back(client);
            continue;
        }
        CompositorConnection record;
        std::uint32_t callback = 0;
        if (receive(client, record.received, syncBytes, record)) {
            // The sync's third word, bytes 8 to 11, is the id of the new callback.
            std::memcpy(&callback, record.received.data() + 8, sizeof callback);
            const std::vector<unsigned char> reply = script.reply(callback);
            // A reply of 24 bytes goes out as 5, 5, 5, 5 and 4, so both of its messages arrive
            // split.
            for (std::size_t sent = 0; sent < reply.size(); sent += bytesAtATime) {
                const std::size_t piece = std::min(bytesAtATime, reply.size() - sent);
                // Without MSG_NOSIGNAL a client that has already closed would raise SIGPIPE and
                // end the test process.
                if (send(client, reply.data() + sent, piece, MSG_NOSIGNAL) != static_cast<ssize_t>(piece)) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            if (!script.hangsUp) {
                // The count is out of reach, so this keeps adding to the same record until the
                // client closes, an error occurs or the stop byte arrives.
                receive(client, record.received, std::numeric_limits<std::size_t>::max(), record);
            }
        }
        close(client);
        // Filed even when the sync never came complete, so a test can see what did arrive.
        std::lock_guard<std::mutex> guard(lock);
        connections.push_back(record);
        connectionDone.notify_all();
    }
}

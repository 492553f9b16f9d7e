// tests/support/fakeCompositor.h - a Wayland compositor's socket of the
// test's own, for the chooser's look at it: it accepts one connection after
// the other, reads the 12-byte wl_display.sync a client sends first and
// answers as the test scripts it, a few bytes at a time, so that the client
// gets each message in parts. What each connection sent, and whether the
// client closed it, is kept.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Words in the wire format, in the machine's own byte order.
std::vector<unsigned char> wireWords(std::initializer_list<std::uint32_t> words);
// wl_callback.done on `callback`, and wl_display.delete_id of `object`.
std::vector<unsigned char> doneEvent(std::uint32_t callback);
std::vector<unsigned char> deleteIdEvent(std::uint32_t object);

struct CompositorScript {
    // What the compositor sends once it has read the sync, given the sync's
    // new callback id; nothing at all, nor any reading, without it (the
    // connection is then held open until the compositor goes).
    std::function<std::vector<unsigned char>(std::uint32_t callback)> reply;
    bool hangsUp = false;  // closes the connection once the reply is sent
};

// The answer of a compositor that works: the callback's done, then its id
// given back.
CompositorScript answeringCompositor();
// Accepts connections and never reads or sends a byte.
CompositorScript silentCompositor();

struct CompositorConnection {
    std::vector<unsigned char> received;  // everything the client sent
    bool closedByClient = false;
};

class FakeCompositor {
public:
    FakeCompositor(const std::string& path, CompositorScript script);
    FakeCompositor(const FakeCompositor&) = delete;
    FakeCompositor& operator=(const FakeCompositor&) = delete;
    ~FakeCompositor();

    // The first connection it is done with, once it is (within 5 seconds),
    // or nothing.
    std::optional<CompositorConnection> firstConnection();

private:
    void serve();
    // Reads into `bytes` until it holds `count` (false when the client
    // closes first, which is noted) or the compositor is to go.
    bool receive(int client, std::vector<unsigned char>& bytes, std::size_t count, CompositorConnection& record);

    std::string path;
    CompositorScript script;
    int listener = -1;
    int stopPipe[2] = {-1, -1};
    std::vector<int> held;
    std::mutex lock;
    std::condition_variable connectionDone;
    std::vector<CompositorConnection> connections;
    std::thread server;
};

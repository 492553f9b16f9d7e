// Where DISPLAY points, with X servers that are sockets of the test's own:
// the abstract local socket of a display number nobody else uses, and a TCP
// port on the loopback address.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/chooser/xServerCheck.h"
#include "support/localDisplay.h"

namespace {

// A listening TCP socket on 127.0.0.1 at a port the system picks, which is
// above X's first port, 6000; its display number is the port less 6000.
int listenAsTcpDisplay(int& number) {
    const int descriptor = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(descriptor, reinterpret_cast<const sockaddr*>(&address), length) != 0 ||
        listen(descriptor, SOMAXCONN) != 0 ||
        getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        ntohs(address.sin_port) < 6000) {
        close(descriptor);
        return -1;
    }
    number = ntohs(address.sin_port) - 6000;
    return descriptor;
}

class XServerCheckTest : public testing::Test {
protected:
    void SetUp() override {
        if (const char* display = std::getenv("DISPLAY")) saved = display;
        local = listenAsLocalDisplay(7300 + getpid() % 1000, localNumber);
        ASSERT_GE(local, 0);
        tcp = listenAsTcpDisplay(tcpNumber);
        ASSERT_GE(tcp, 0);
        // A local display nobody listens at: the number after ours is free
        // unless another X server took it since.
        const int silentProbe = listenAsLocalDisplay(localNumber + 1, silentNumber);
        ASSERT_GE(silentProbe, 0);
        close(silentProbe);
    }

    void TearDown() override {
        close(local);
        close(tcp);
        if (saved) {
            setenv("DISPLAY", saved->c_str(), 1);
        } else {
            unsetenv("DISPLAY");
        }
    }

    int local = -1;
    int localNumber = 0;
    int tcp = -1;
    int tcpNumber = 0;
    int silentNumber = 0;

private:
    std::optional<std::string> saved;
};

TEST_F(XServerCheckTest, AnswersWhereXlibConnectsForDisplay) {
    const std::string localDisplay = std::to_string(localNumber);
    const std::string tcpDisplay = std::to_string(tcpNumber);
    struct DisplayCase {
        std::string display;
        bool answers;
    };
    const DisplayCase cases[] = {
        {":" + localDisplay, true},
        {":" + localDisplay + ".0", true},
        {"unix:" + localDisplay, true},
        {"unix/:" + localDisplay, true},
        {"unix/otherhost:" + localDisplay, true},  // the protocol makes it local
        {"127.0.0.1:" + tcpDisplay, true},
        {"tcp/127.0.0.1:" + tcpDisplay + ".1", true},
        {"inet/127.0.0.1:" + tcpDisplay, true},
        {":" + std::to_string(silentNumber), false},
        {"127.0.0.1:" + localDisplay, false},       // TCP, where nobody listens at that number
        {"tcp/:" + localDisplay, false},            // local, but not over TCP's protocol
        {"decnet/127.0.0.1:" + tcpDisplay, false},  // a protocol Xlib has no more
        {":" + localDisplay + "x", false},
        {":" + localDisplay + ".", false},
        {":" + localDisplay + ".x", false},
        {localDisplay, false},
        {":", false},
        {"", false},
    };
    for (const DisplayCase& displayCase : cases) {
        setenv("DISPLAY", displayCase.display.c_str(), 1);
        EXPECT_EQ(isXServerAnswering(), displayCase.answers) << "DISPLAY=" << displayCase.display;
    }
    unsetenv("DISPLAY");
    EXPECT_FALSE(isXServerAnswering()) << "DISPLAY unset";
}

TEST_F(XServerCheckTest, TheLookIsAConnectionClosedAtOnce) {
    setenv("DISPLAY", (":" + std::to_string(localNumber)).c_str(), 1);
    ASSERT_TRUE(isXServerAnswering());
    const int client = accept(local, nullptr, nullptr);
    ASSERT_GE(client, 0);
    char byte = 0;
    EXPECT_EQ(read(client, &byte, 1), 0) << "the connection is still open, or something was sent";
    close(client);
}

// A server that takes no connections: its queue is full (a listen queue of
// none, one connection waiting in it). The look ends at its time, with no
// answer, instead of waiting in connect() for a place in the queue.
TEST_F(XServerCheckTest, AListenerWhoseQueueIsFullIsNoAnswerWhenTheTimeRunsOut) {
    int fullNumber = 0;
    const int full = listenAsLocalDisplay(localNumber + 2, fullNumber);
    ASSERT_GE(full, 0);
    ASSERT_EQ(listen(full, 0), 0);
    socklen_t length = 0;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(fullNumber);
    path.copy(address.sun_path + 1, path.size());
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
    std::vector<int> waiting;
    for (int attempt = 0; attempt < 4; ++attempt) {
        const int client = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        if (connect(client, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
            close(client);
            break;  // the queue is full
        }
        waiting.push_back(client);
    }
    ASSERT_FALSE(waiting.empty());
    setenv("DISPLAY", (":" + std::to_string(fullNumber)).c_str(), 1);
    EXPECT_FALSE(isXServerAnswering(std::chrono::milliseconds(200)));
    for (const int client : waiting) close(client);
    close(full);
}

}  // namespace

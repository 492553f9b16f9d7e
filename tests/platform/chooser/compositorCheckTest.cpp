// tests/platform/chooser/compositorCheckTest.cpp - the look at the
// compositor: a wl_display.sync over its socket and the wait for that
// callback's done, with compositors of the test's own that answer, that
// send what no compositor sends, that hang up and that never answer; and
// where it looks for them.
// Platform layer tests, the desktop's start.

#include "platform/chooser/compositorCheck.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/compositorSocket.h"
#include "support/fakeCompositor.h"

namespace {

using std::chrono::milliseconds;

// Runs the look at the compositor against compositors played by the test itself. The fixture
// points the Wayland variables at a socket path in a fresh folder, a FakeCompositor listens there
// with a script, and isCompositorAnswering has to find it through the environment alone. The
// scripts build their replies as raw protocol words, so broken messages can be sent as easily as
// good ones. The variables must be set and the compositor listening before the look starts.
std::vector<unsigned char> joined(std::initializer_list<std::vector<unsigned char>> parts) {
    std::vector<unsigned char> all;
    for (const std::vector<unsigned char>& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The working directory is the runtime folder's parent, where its bare name
// would lead as a relative XDG_RUNTIME_DIR.
class CompositorCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"WAYLAND_SOCKET", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"}) {
            const char* value = std::getenv(name);
            saved.push_back({name, value == nullptr ? std::nullopt : std::optional<std::string>(value)});
            unsetenv(name);
        }
        char pattern[] = "/tmp/compositorCheckXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        runtimeFolder = pattern;
        setenv("XDG_RUNTIME_DIR", runtimeFolder.c_str(), 1);
        setenv("WAYLAND_DISPLAY", "compositor", 1);
        previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(std::filesystem::path(runtimeFolder).parent_path());
    }

    void TearDown() override {
        std::filesystem::current_path(previousFolder);
        rmdir(runtimeFolder.c_str());
        for (const auto& [name, value] : saved) {
            if (value) {
                setenv(name, value->c_str(), 1);
            } else {
                unsetenv(name);
            }
        }
    }

    std::string socketPath() const { return runtimeFolder + "/compositor"; }

    std::string runtimeFolder;

private:
    std::filesystem::path previousFolder;
    std::vector<std::pair<const char*, std::optional<std::string>>> saved;
};

using Reply = std::function<std::vector<unsigned char>(std::uint32_t callback)>;

// A compositor that sends `reply` to the sync, and one that then hangs up.
CompositorScript sends(Reply reply) { return {std::move(reply), false}; }
CompositorScript sendsThenHangsUp(Reply reply) { return {std::move(reply), true}; }

std::vector<unsigned char> firstBytes(std::vector<unsigned char> bytes, std::size_t count) {
    bytes.resize(count);
    return bytes;
}

// A message is the object's id, a word with the size in bytes in the upper half and the opcode in
// the lower, then the arguments. A done is 12 bytes, so cutting it to 6 ends inside the second
// header word.
TEST_F(CompositorCheckTest, OnlyTheCallbacksDoneIsAnAnswer) {
    const std::string text = "HTTP/1.1 400 Bad Request\r\n\r\n";
    const struct {
        const char* name;
        CompositorScript script;
        bool answers;
    } cases[] = {
        {"done, then its id given back", answeringCompositor(), true},
        {"wl_display events before done", sends([](std::uint32_t callback) {
             return joined({deleteIdEvent(9), deleteIdEvent(8), doneEvent(callback)});
         }),
         true},
        {"done, then the end", sendsThenHangsUp(doneEvent), true},
        {"nothing, the connection kept open", silentCompositor(), false},
        {"the end at once", sendsThenHangsUp([](std::uint32_t) { return std::vector<unsigned char>{}; }), false},
        {"half of done, then the end",
         sendsThenHangsUp([](std::uint32_t callback) { return firstBytes(doneEvent(callback), 6); }), false},
        {"text", sends([&text](std::uint32_t) { return std::vector<unsigned char>(text.begin(), text.end()); }), false},
        {"wl_display.error", sends([](std::uint32_t) {
             // 24 bytes are six words: the header's two, the object, the code, the string's length
             // with its closing zero, and the string.
             return wireWords({1, 24u << 16 | 0, 1, 1, 4, 0x00646162 /* "bad" */});
         }),
         false},
        {"done of a callback it never made", sends([](std::uint32_t callback) { return doneEvent(callback + 1); }),
         false},
        {"another event of its callback", sends([](std::uint32_t callback) {
             return wireWords({callback, 12u << 16 | 1, 0});
         }),
         false},
        {"done with a word too many", sends([](std::uint32_t callback) {
             // The size agrees with the four words sent, but a done has only three.
             return wireWords({callback, 16u << 16 | 0, 1, 2});
         }),
         false},
        {"the head of a long message to no object", sends([](std::uint32_t) {
             // Only 12 of the 4000 bytes announced ever come.
             return wireWords({77, 4000u << 16 | 0, 0});
         }),
         false},
        {"a header shorter than itself", sends([](std::uint32_t) {
             // The header alone takes 8 bytes, so a size of 4 cannot be stepped over.
             return wireWords({1, 4u << 16 | 1, 0});
         }),
         false},
        {"a size off the words", sends([](std::uint32_t) {
             return wireWords({1, 13u << 16 | 1, 0, 0});
         }),
         false},
    };
    for (const auto& c : cases) {
        // Destroyed at the end of each round, since the next case listens at the same path.
        FakeCompositor compositor(socketPath(), c.script);
        EXPECT_EQ(isCompositorAnswering(milliseconds(500)), c.answers) << c.name;
    }
}

// The look is one request, wl_display.sync with the first id a client makes,
// and the connection is closed once the answer is in.
TEST_F(CompositorCheckTest, TheLookIsOneSyncAndTheConnectionClosedAfterTheAnswer) {
    FakeCompositor compositor(socketPath(), answeringCompositor());
    ASSERT_TRUE(isCompositorAnswering());
    const std::optional<CompositorConnection> connection = compositor.firstConnection();
    ASSERT_TRUE(connection);
    // Object 1 is wl_display and opcode 0 its sync; comparing all the bytes received also rules
    // out any further request.
    EXPECT_EQ(connection->received, wireWords({1, 12u << 16 | 0, 2}));
    EXPECT_TRUE(connection->closedByClient);
}

// The look goes where the Wayland window connects
// (platform/desktop/compositorSocket.h): a compositor where its rule finds
// no socket is none the window could open on, however well it answers.
TEST_F(CompositorCheckTest, LooksWhereTheWaylandWindowConnects) {
    const std::string relativeFolder = std::filesystem::path(runtimeFolder).filename();
    const std::string longestName(longestSocketPath - runtimeFolder.size() - 1, 'w');
    const struct {
        const char* name;
        std::optional<std::string> waylandDisplay;  // nothing: unset
        std::string xdgRuntimeDir;
        std::string listensAt;
        bool answers;
    } cases[] = {
        {"a name in a relative runtime folder", "compositor", relativeFolder, socketPath(), false},
        {"an absolute path, the runtime folder relative", socketPath(), relativeFolder, socketPath(), true},
        {"wayland-0 where WAYLAND_DISPLAY is unset", std::nullopt, runtimeFolder, runtimeFolder + "/wayland-0", true},
        {"the longest path a socket address holds", longestName, runtimeFolder, runtimeFolder + "/" + longestName,
         true},
    };
    for (const auto& c : cases) {
        if (c.waylandDisplay) {
            setenv("WAYLAND_DISPLAY", c.waylandDisplay->c_str(), 1);
        } else {
            unsetenv("WAYLAND_DISPLAY");
        }
        setenv("XDG_RUNTIME_DIR", c.xdgRuntimeDir.c_str(), 1);
        FakeCompositor compositor(c.listensAt, answeringCompositor());
        EXPECT_EQ(isCompositorAnswering(milliseconds(500)), c.answers) << c.name;
    }
}

}  // namespace

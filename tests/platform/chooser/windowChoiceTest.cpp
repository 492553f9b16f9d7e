// The choice of window by the environment, with compositors that are sockets
// of the test's own: one that answers, one that never does, one left behind
// by a compositor that is gone, and none at all; and an X server that is a
// socket of its own. (The look at the compositor itself is
// compositorCheckTest.cpp's.)

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/chooser/windowChoice.h"
#include "support/fakeCompositor.h"
#include "support/localDisplay.h"

namespace {

const std::vector<std::string> choosingVariables = {"SDL_VIDEODRIVER", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "DISPLAY",
                                                    "XDG_RUNTIME_DIR"};

// A Unix socket bound at `path` and closed again: what a killed compositor
// leaves.
void bindStaleSocket(const std::string& path) {
    const int descriptor = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    EXPECT_EQ(bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << path;
    close(descriptor);
}

// The working directory is the runtime folder's parent, where its bare name
// would lead as a relative XDG_RUNTIME_DIR.
class WindowChoiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const std::string& name : choosingVariables) {
            const char* value = std::getenv(name.c_str());
            saved.push_back(value == nullptr ? std::nullopt : std::optional<std::string>(value));
            unsetenv(name.c_str());
        }
        char pattern[] = "/tmp/windowChoiceXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        runtimeFolder = pattern;
        compositor.emplace(runtimeFolder + "/answering", answeringCompositor());
        silent.emplace(runtimeFolder + "/silent", silentCompositor());
        bindStaleSocket(runtimeFolder + "/stale");
        previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(std::filesystem::path(runtimeFolder).parent_path());
    }

    void TearDown() override {
        std::filesystem::current_path(previousFolder);
        compositor.reset();
        silent.reset();
        unlink((runtimeFolder + "/stale").c_str());
        rmdir(runtimeFolder.c_str());
        for (std::size_t i = 0; i < choosingVariables.size(); ++i) {
            if (saved[i]) {
                setenv(choosingVariables[i].c_str(), saved[i]->c_str(), 1);
            } else {
                unsetenv(choosingVariables[i].c_str());
            }
        }
    }

    // Sets `name` to `value`, or leaves it unset for null.
    static void setVariable(const char* name, const char* value) {
        if (value != nullptr) setenv(name, value, 1);
    }

    std::string runtimeFolder;
    std::optional<FakeCompositor> compositor;
    std::optional<FakeCompositor> silent;

private:
    std::filesystem::path previousFolder;
    std::vector<std::optional<std::string>> saved;
};

// XDG_RUNTIME_DIR: the runtime folder's path, its name alone, or unset.
enum class RuntimeFolder { absolute, relative, unset };

struct ChoiceCase {
    const char* name;
    const char* driver;          // SDL_VIDEODRIVER, null: unset
    const char* waylandDisplay;  // WAYLAND_DISPLAY, null: unset; "/..." is made a path in the runtime folder
    bool hasX11Display;          // DISPLAY=:0
    RuntimeFolder folder;
    WindowProgram expected;
};

const ChoiceCase choiceCases[] = {
    {"nothing set: X11, which says there is no display", nullptr, nullptr, false, RuntimeFolder::absolute,
     WindowProgram::x11},
    {"an X11 display alone", nullptr, nullptr, true, RuntimeFolder::absolute, WindowProgram::x11},
    {"a compositor answering, X11 there too", nullptr, "answering", true, RuntimeFolder::absolute,
     WindowProgram::wayland},
    {"a compositor answering, no X11", nullptr, "answering", false, RuntimeFolder::absolute, WindowProgram::wayland},
    {"no socket at WAYLAND_DISPLAY, X11 there", nullptr, "absent", true, RuntimeFolder::absolute, WindowProgram::x11},
    {"a socket nobody listens on, X11 there", nullptr, "stale", true, RuntimeFolder::absolute, WindowProgram::x11},
    {"a compositor that never answers, X11 there", nullptr, "silent", true, RuntimeFolder::absolute,
     WindowProgram::x11},
    {"no compositor and no X11: Wayland says so", nullptr, "absent", false, RuntimeFolder::absolute,
     WindowProgram::wayland},
    {"an absolute path needs no runtime folder", nullptr, "/answering", true, RuntimeFolder::unset,
     WindowProgram::wayland},
    {"a name without a runtime folder is nowhere", nullptr, "answering", true, RuntimeFolder::unset,
     WindowProgram::x11},
    {"a name in a relative runtime folder is nowhere", nullptr, "answering", true, RuntimeFolder::relative,
     WindowProgram::x11},
    {"driver wayland, nothing answering", "wayland", nullptr, true, RuntimeFolder::absolute, WindowProgram::wayland},
    {"driver x11 over an answering compositor", "x11", "answering", true, RuntimeFolder::absolute, WindowProgram::x11},
    {"a driver of no window of the game counts as unset", "dummy", "answering", false, RuntimeFolder::absolute,
     WindowProgram::wayland},
    {"an empty driver counts as unset", "", "answering", true, RuntimeFolder::absolute, WindowProgram::wayland},
    {"an empty WAYLAND_DISPLAY counts as unset", nullptr, "", false, RuntimeFolder::absolute, WindowProgram::x11},
};

TEST_F(WindowChoiceTest, ChoosesByTheEnvironmentAndTheCompositorsSocket) {
    for (const ChoiceCase& choice : choiceCases) {
        SCOPED_TRACE(choice.name);
        for (const std::string& name : choosingVariables) unsetenv(name.c_str());
        setVariable("SDL_VIDEODRIVER", choice.driver);
        std::string waylandDisplay;
        if (choice.waylandDisplay != nullptr) {
            waylandDisplay =
                choice.waylandDisplay[0] == '/' ? runtimeFolder + choice.waylandDisplay : choice.waylandDisplay;
            setenv("WAYLAND_DISPLAY", waylandDisplay.c_str(), 1);
        }
        if (choice.hasX11Display) setenv("DISPLAY", ":0", 1);
        if (choice.folder == RuntimeFolder::absolute) setenv("XDG_RUNTIME_DIR", runtimeFolder.c_str(), 1);
        if (choice.folder == RuntimeFolder::relative) {
            setenv("XDG_RUNTIME_DIR", std::filesystem::path(runtimeFolder).filename().c_str(), 1);
        }
        EXPECT_EQ(chooseWindowProgram(), choice.expected);
    }
}

// libwayland takes WAYLAND_SOCKET, a descriptor already connected, before
// WAYLAND_DISPLAY, and fails without trying WAYLAND_DISPLAY when it is none.
// Nothing is sent over it: it is the window program's to take over.
TEST_F(WindowChoiceTest, WaylandSocketWinsOverWaylandDisplayWhenItIsOpen) {
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, pair), 0);
    const int closed = dup(pair[1]);
    close(closed);
    setenv("XDG_RUNTIME_DIR", runtimeFolder.c_str(), 1);
    setenv("DISPLAY", ":0", 1);
    struct SocketCase {
        std::string waylandSocket;
        const char* waylandDisplay;
        WindowProgram expected;
    };
    const SocketCase cases[] = {{std::to_string(pair[0]), "absent", WindowProgram::wayland},
                                {std::to_string(closed), "answering", WindowProgram::x11},
                                {"3x", "answering", WindowProgram::x11},
                                {"", "answering", WindowProgram::x11}};
    for (const SocketCase& socketCase : cases) {
        SCOPED_TRACE("WAYLAND_SOCKET=" + socketCase.waylandSocket);
        setenv("WAYLAND_SOCKET", socketCase.waylandSocket.c_str(), 1);
        setenv("WAYLAND_DISPLAY", socketCase.waylandDisplay, 1);
        EXPECT_EQ(chooseWindowProgram(), socketCase.expected);
    }
    char byte = 0;
    EXPECT_EQ(recv(pair[1], &byte, 1, 0), -1) << "something was sent over WAYLAND_SOCKET";
    close(pair[0]);
    close(pair[1]);
}

// SDL_VIDEODRIVER as SDL 2 reads it: a list, case ignored, the first driver
// named that can run; names of drivers without a window of the game are
// passed over.
TEST_F(WindowChoiceTest, ReadsTheDriverListAsSdlDoes) {
    int xNumber = 0;
    const int xServer = listenAsLocalDisplay(8300 + getpid() % 1000, xNumber);
    ASSERT_GE(xServer, 0);
    int silentNumber = 0;
    const int silentProbe = listenAsLocalDisplay(xNumber + 1, silentNumber);
    ASSERT_GE(silentProbe, 0);
    close(silentProbe);
    const std::string answeringX = ":" + std::to_string(xNumber);
    const std::string silentX = ":" + std::to_string(silentNumber);
    struct ListCase {
        const char* drivers;
        bool compositorAnswers;
        bool xAnswers;
        WindowProgram expected;
    };
    const ListCase cases[] = {
        {"Wayland", false, true, WindowProgram::wayland},
        {"WAYLAND", true, true, WindowProgram::wayland},
        {"X11", true, true, WindowProgram::x11},
        {"wayland,x11", true, true, WindowProgram::wayland},
        {"wayland,x11", false, true, WindowProgram::x11},
        {"Wayland,X11", false, false, WindowProgram::wayland},  // neither runs: the first named says why
        {"x11,wayland", false, true, WindowProgram::x11},
        {"x11,wayland", true, false, WindowProgram::wayland},
        {"x11,wayland", false, false, WindowProgram::x11},
        {"dummy,wayland", true, true, WindowProgram::wayland},
        {"KMSDRM,offscreen,x11", true, true, WindowProgram::x11},
        {",x11", true, true, WindowProgram::x11},
        {"wayland,", false, true, WindowProgram::wayland},
        {"x11 ", true, true, WindowProgram::wayland},  // no driver's name: as if unset
        {"x1,waylandx", true, true, WindowProgram::wayland},
        {"offscreen", false, true, WindowProgram::x11},
    };
    setenv("XDG_RUNTIME_DIR", runtimeFolder.c_str(), 1);
    for (const ListCase& listCase : cases) {
        SCOPED_TRACE(std::string("SDL_VIDEODRIVER=") + listCase.drivers +
                     (listCase.compositorAnswers ? ", compositor" : "") + (listCase.xAnswers ? ", X server" : ""));
        setenv("SDL_VIDEODRIVER", listCase.drivers, 1);
        setenv("WAYLAND_DISPLAY", listCase.compositorAnswers ? "answering" : "stale", 1);
        setenv("DISPLAY", (listCase.xAnswers ? answeringX : silentX).c_str(), 1);
        EXPECT_EQ(chooseWindowProgram(), listCase.expected);
    }
    close(xServer);
}

}  // namespace

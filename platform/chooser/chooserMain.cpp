// platform/chooser/chooserMain.cpp - the viererreihe program: chooses the
// window for this desktop (platform/chooser/windowChoice.h) and becomes the
// program that opens it, viererreihe-x11 or viererreihe-wayland from its own
// folder, by exec: with the same arguments (the first one too, which gives
// the window its title), the same environment and the same process id, so
// signals and the exit status are the chosen program's own.
// Platform layer, the desktop's start: links no window library, so each
// window program maps only the libraries of its own window. A line it
// cannot write (standard error a pipe nobody reads) ends it by no signal,
// nor the window program after it: SIGPIPE stays ignored across the exec.

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <string>

#include "platform/chooser/choiceWait.h"
#include "platform/chooser/windowChoice.h"

namespace {

constexpr int noProgramStatus = 1;

// The folder this executable lies in, links followed; "" when /proc does
// not tell.
std::string ownFolder() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof path) return "";
    const std::string executable(path, static_cast<std::size_t>(length));
    return executable.substr(0, executable.find_last_of('/'));
}

const char* failureReason(int error) {
    switch (error) {
    case ENOENT: return "fehlt";
    case EACCES: return "darf nicht ausgeführt werden";
    default: return "lässt sich nicht starten";
    }
}

}  // namespace

int main(int, char** arguments) {
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    watchCloseSignals();
    const std::string folder = ownFolder();
    if (folder.empty()) {
        std::fprintf(stderr, "Viererreihe: Der Ordner des Spiels ist nicht zu finden (/proc/self/exe)\n");
        return noProgramStatus;
    }
    const std::string program = folder + "/" + windowProgramFileName(chooseWindowProgram());
    execv(program.c_str(), arguments);
    const int error = errno;
    std::fprintf(stderr, "Viererreihe: Das Fensterprogramm %s: %s\n", failureReason(error), program.c_str());
    return noProgramStatus;
}

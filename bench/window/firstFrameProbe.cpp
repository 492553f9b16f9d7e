// bench/window/firstFrameProbe.cpp - how long a program takes from exec to
// its first picture on the screen. It reads one pixel of the root window (the
// screen as shown, windows included) in a loop, starts the program, and
// reports the time from just before the exec to the first read that shows the
// expected colour, with the gap since the read before it: the picture came
// somewhere in that gap. Then it waits for the program and ends with its
// status.
// Usage: firstFrameProbe X Y RRGGBB PROGRAM [ARGUMENT...]  (on $DISPLAY)
// Prints: firstFrameMicroseconds=N pollGapMicroseconds=N pid=N

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

constexpr unsigned long rgbMask = 0xFFFFFF;
constexpr long pollPauseNanoseconds = 100'000;  // leaves the X server time for the program
constexpr double timeoutSeconds = 30;
constexpr int usageStatus = 2;
constexpr int failureStatus = 3;

long long nowMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000 + now.tv_nsec / 1'000;
}

unsigned long readPixel(Display* display, int x, int y) {
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return ~0UL;
    const unsigned long pixel = XGetPixel(image, 0, 0) & rgbMask;
    XDestroyImage(image);
    return pixel;
}

}  // namespace

int main(int argumentCount, char** arguments) {
    if (argumentCount < 5) {
        std::fprintf(stderr, "usage: firstFrameProbe X Y RRGGBB PROGRAM [ARGUMENT...]\n");
        return usageStatus;
    }
    const int x = std::atoi(arguments[1]);
    const int y = std::atoi(arguments[2]);
    const unsigned long expected = std::strtoul(arguments[3], nullptr, 16) & rgbMask;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "firstFrameProbe: no display\n");
        return failureStatus;
    }
    if (readPixel(display, x, y) == expected) {
        std::fprintf(stderr, "firstFrameProbe: the screen shows the colour before the program starts\n");
        return failureStatus;
    }

    const long long start = nowMicroseconds();
    const pid_t child = fork();
    if (child < 0) return failureStatus;
    if (child == 0) {
        close(ConnectionNumber(display));
        execvp(arguments[4], arguments + 4);
        std::perror("firstFrameProbe: exec");
        _exit(127);
    }

    long long previousRead = start;
    long long seen = -1;
    const timespec pause{0, pollPauseNanoseconds};
    while (seen < 0 && nowMicroseconds() - start < static_cast<long long>(timeoutSeconds * 1e6)) {
        if (waitpid(child, nullptr, WNOHANG) == child) break;
        const long long before = nowMicroseconds();
        if (readPixel(display, x, y) == expected) {
            seen = nowMicroseconds();
        } else {
            previousRead = before;
            nanosleep(&pause, nullptr);
        }
    }
    XCloseDisplay(display);
    if (seen < 0) {
        std::fprintf(stderr, "firstFrameProbe: the colour never appeared\n");
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        return failureStatus;
    }
    std::printf("firstFrameMicroseconds=%lld pollGapMicroseconds=%lld pid=%d\n", seen - start, seen - previousRead,
                static_cast<int>(child));
    std::fflush(stdout);

    int status = 0;
    if (waitpid(child, &status, 0) != child) return failureStatus;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

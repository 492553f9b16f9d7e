// platform/desktop/desktopWait.cpp - the close signals' descriptor and the
// poll() beside it.

#include "platform/desktop/desktopWait.h"

#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <time.h>
#include <unistd.h>

#include "platform/inputState.h"

namespace {

constexpr std::int64_t nanosecondsPerMillisecond = 1000000;

int signalDescriptor = -1;

void takeSignals() {
    signalfd_siginfo signal;
    while (read(signalDescriptor, &signal, sizeof signal) == static_cast<ssize_t>(sizeof signal)) {
        queueCloseRequest();
    }
}

}  // namespace

void startCloseSignals() {
    if (signalDescriptor >= 0) return;
    sigset_t signals;
    sigemptyset(&signals);
    for (const int number : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction action {};
        if (sigaction(number, nullptr, &action) == 0 && action.sa_handler != SIG_IGN) sigaddset(&signals, number);
    }
    if (sigprocmask(SIG_BLOCK, &signals, nullptr) != 0) return;
    signalDescriptor = signalfd(-1, &signals, SFD_NONBLOCK | SFD_CLOEXEC);
    if (signalDescriptor < 0) sigprocmask(SIG_UNBLOCK, &signals, nullptr);
}

std::int64_t nowNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 * nanosecondsPerMillisecond + now.tv_nsec;
}

std::int64_t deadlineAfterMilliseconds(std::int64_t milliseconds) {
    return nowNanoseconds() + milliseconds * nanosecondsPerMillisecond;
}

int millisecondsUntil(std::int64_t deadline) {
    const std::int64_t left = deadline - nowNanoseconds();
    return left > 0 ? static_cast<int>((left + nanosecondsPerMillisecond - 1) / nanosecondsPerMillisecond) : 0;
}

// A descriptor of -1 is passed over by poll().
Readiness waitForDescriptor(int descriptor, short events, int timeoutMilliseconds) {
    pollfd descriptors[2] = {{descriptor, events, 0}, {signalDescriptor, POLLIN, 0}};
    if (poll(descriptors, 2, timeoutMilliseconds) <= 0) return 0;
    if ((descriptors[1].revents & POLLIN) != 0) takeSignals();
    return descriptors[0].revents;
}

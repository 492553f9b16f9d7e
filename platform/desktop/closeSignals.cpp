// platform/desktop/closeSignals.cpp - the close signals blocked and read
// from a signalfd.

#include "platform/desktop/closeSignals.h"

#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <initializer_list>

// Turns close signals into something poll can wait for: they are blocked first, then queue in a
// signalfd, which is drained without waiting and counted. Ignored ones are left out of the set.
int openCloseSignalDescriptor() {
    sigset_t signals;
    sigemptyset(&signals);
    for (const int number : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction action {};
        if (sigaction(number, nullptr, &action) == 0 && action.sa_handler != SIG_IGN) sigaddset(&signals, number);
    }
    if (sigprocmask(SIG_BLOCK, &signals, nullptr) != 0) return -1;
    const int descriptor = signalfd(-1, &signals, SFD_NONBLOCK | SFD_CLOEXEC);
    // With no descriptor to read them from, blocked signals would never end the process.
    if (descriptor < 0) sigprocmask(SIG_UNBLOCK, &signals, nullptr);
    return descriptor;
}

int takeCloseSignals(int descriptor) {
    int taken = 0;
    signalfd_siginfo signal;
    while (read(descriptor, &signal, sizeof signal) == static_cast<ssize_t>(sizeof signal)) ++taken;
    return taken;
}

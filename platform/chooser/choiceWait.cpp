// platform/chooser/choiceWait.cpp - the close signals' descriptor, the wait
// beside it, and the non-blocking connect.

#include "platform/chooser/choiceWait.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/desktop/closeSignals.h"
#include "platform/desktop/desktopWait.h"

namespace {

// How often a connect to a listener whose queue is full is tried again.
constexpr std::chrono::milliseconds connectRetry{10};

// Stays -1 until watchCloseSignals runs, or when no descriptor could be opened; poll passes over a
// negative descriptor, so the waits then go on without signals.
int signalDescriptor = -1;

// Rounds up, so 0.3 ms left gives 1 and 0 means the deadline has come; a negative timeout would
// make poll wait without end.
int millisecondsUntil(ChoiceClock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - ChoiceClock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

}  // namespace

void watchCloseSignals() { signalDescriptor = openCloseSignalDescriptor(); }

bool awaitDescriptor(int descriptor, short events, ChoiceClock::time_point deadline) {
    for (;;) {
        const int left = millisecondsUntil(deadline);
        pollfd descriptors[2] = {{descriptor, events, 0}, {signalDescriptor, POLLIN, 0}};
        const int ready = poll(descriptors, 2, left);
        if (ready < 0 && errno == EINTR) continue;
        // Looked at before the caller's descriptor, so a close signal wins when both are ready.
        if ((descriptors[1].revents & POLLIN) != 0 && takeCloseSignals(signalDescriptor) > 0) std::exit(closedStatus);
        // Errors and hang-ups count as ready too, though not asked for; the caller's next call on
        // the descriptor learns which.
        if (ready > 0 && descriptors[0].revents != 0) return true;
        // `left` dates from before the poll, so even a passed deadline gets one look.
        if (left == 0 || ready < 0) return false;
    }
}

int connectBefore(int family, const sockaddr* address, socklen_t length, ChoiceClock::time_point deadline) {
    const int descriptor = socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (descriptor < 0) return -1;
    for (;;) {
        if (connect(descriptor, address, length) == 0) return descriptor;
        if (errno == EINPROGRESS) break;
        if (errno != EAGAIN || millisecondsUntil(deadline) == 0) {
            const int error = errno == EAGAIN ? ETIMEDOUT : errno;
            close(descriptor);
            errno = error;
            return -1;
        }
        // The queue is full: its listener takes the connections before first.
        awaitDescriptor(-1, 0, std::min(deadline, ChoiceClock::now() + connectRetry));
    }
    int error = ETIMEDOUT;
    socklen_t errorLength = sizeof error;
    // Writable only means the connect has ended; SO_ERROR tells how. When the wait runs out,
    // `error` keeps its ETIMEDOUT.
    if (awaitDescriptor(descriptor, POLLOUT, deadline) &&
        getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &error, &errorLength) == 0 && error == 0) {
        return descriptor;
    }
    close(descriptor);
    errno = error != 0 ? error : ETIMEDOUT;
    return -1;
}

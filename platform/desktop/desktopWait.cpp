// platform/desktop/desktopWait.cpp - the close signals' descriptor and the
// poll() beside it.

#include "platform/desktop/desktopWait.h"

#include <poll.h>
#include <time.h>

#include "platform/desktop/closeSignals.h"
#include "platform/inputState.h"

namespace {

constexpr std::int64_t nanosecondsPerMillisecond = 1000000;

int signalDescriptor = -1;

}  // namespace

void startCloseSignals() {
    // A descriptor already open is kept, so a repeated call opens no second one.
    if (signalDescriptor < 0) signalDescriptor = openCloseSignalDescriptor();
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
    // Rounding up keeps a wait from ending just short of the deadline: 1 ns left gives 1 ms,
    // 1,500,000 ns give 2 ms.
    return left > 0 ? static_cast<int>((left + nanosecondsPerMillisecond - 1) / nanosecondsPerMillisecond) : 0;
}

// A descriptor of -1 is passed over by poll().
Readiness waitForDescriptor(int descriptor, short events, int timeoutMilliseconds) {
    pollfd descriptors[2] = {{descriptor, events, 0}, {signalDescriptor, POLLIN, 0}};
    // A timeout (0) and an error such as an interrupted call (-1) both give 0, so 0 alone does not
    // mean that the deadline has passed.
    if (poll(descriptors, 2, timeoutMilliseconds) <= 0) return 0;
    if ((descriptors[1].revents & POLLIN) != 0) {
        for (int taken = takeCloseSignals(signalDescriptor); taken > 0; --taken) queueCloseRequest();
    }
    // This is 0 when only a signal woke the poll, and may hold POLLERR or POLLHUP, which poll()
    // reports unasked.
    return descriptors[0].revents;
}

// platform/wayland/waylandEvents.cpp - the backend's waits: taking what has
// arrived, sleeping until something does, and the pause.

#include <time.h>

#include <cstdint>

#include "platform/wayland/waylandBackend.h"
#include "platform/wayland/waylandConnection.h"

namespace {

constexpr std::int64_t nanosecondsPerMillisecond = 1000000;

std::int64_t nowNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 * nanosecondsPerMillisecond + now.tv_nsec;
}

}  // namespace

void waylandTakeArrivedEvents() { dispatchWaylandEvents(0); }

void waylandWaitForEvents() { dispatchWaylandEvents(-1); }

// The compositor is answered all the while (it pings a window that seems
// stuck); the input that comes meanwhile waits in the input state.
void waylandPause(int milliseconds) {
    const std::int64_t end = nowNanoseconds() + milliseconds * nanosecondsPerMillisecond;
    for (std::int64_t left = end - nowNanoseconds(); left > 0; left = end - nowNanoseconds()) {
        // Rounded up to whole milliseconds, so the pause never ends early.
        dispatchWaylandEvents(static_cast<int>((left + nanosecondsPerMillisecond - 1) / nanosecondsPerMillisecond));
    }
}

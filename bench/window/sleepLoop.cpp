// bench/window/sleepLoop.cpp - the floor for an idle frame loop: a process
// that does nothing but sleep 25 ms at a time, forever. The measuring script
// runs it beside the game and compares their processor time.

#include <ctime>

int main() {
    const timespec frame{0, 25'000'000};
    for (;;) nanosleep(&frame, nullptr);
}

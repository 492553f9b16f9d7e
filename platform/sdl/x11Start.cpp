// platform/sdl/x11Start.cpp - the close signals while the window opens and
// after, and the game's own first connection to the display under a timer.

#include "platform/sdl/x11Start.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstddef>
#include <iterator>

namespace {

constexpr int closedStatus = 0;  // as the close button's
constexpr int noWindowStatus = 1;
constexpr int closeSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr std::size_t signalCount = std::size(closeSignals);

struct Start {
    bool isIgnored[signalCount] = {};
    struct sigaction sdlAction[signalCount] = {};  // SDL's handler; none for SIGHUP
    Display* display = nullptr;                    // the game's own connection
    std::string noAnswerLine;                      // written by the timer's handler
};

Start start;

// The handlers make only async-signal-safe calls: the process ends from
// wherever it waits.
void endAtOnce(int) { _exit(closedStatus); }

void endWithoutAnswer(int) {
    const char* left = start.noAnswerLine.data();
    std::size_t count = start.noAnswerLine.size();
    while (count > 0) {
        const ssize_t written = write(STDERR_FILENO, left, count);
        if (written <= 0) break;
        left += written;
        count -= static_cast<std::size_t>(written);
    }
    _exit(noWindowStatus);
}

// SDL's handler knows only SIGINT and SIGTERM: SIGHUP asks it by SIGTERM.
void raiseTerminate(int) { raise(SIGTERM); }

struct sigaction actionOf(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    return action;
}

// SDL sets its handlers where nothing else handles or ignores the signal,
// so the game's own come after them. The signals are held meanwhile.
void endAtCloseSignals() {
    sigset_t held;
    sigemptyset(&held);
    for (std::size_t index = 0; index < signalCount; ++index) {
        struct sigaction action {};
        sigaction(closeSignals[index], nullptr, &action);
        start.isIgnored[index] = action.sa_handler == SIG_IGN;
        sigaddset(&held, closeSignals[index]);
    }
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &held, &before);
    SDL_Init(SDL_INIT_EVENTS);  // a failure shows in the start of SDL's video after it
    const struct sigaction ending = actionOf(endAtOnce);
    for (std::size_t index = 0; index < signalCount; ++index) {
        if (start.isIgnored[index]) continue;
        sigaction(closeSignals[index], &ending, &start.sdlAction[index]);
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

void setTimer(int seconds) {
    itimerval timer{};
    timer.it_value.tv_sec = seconds;
    setitimer(ITIMER_REAL, &timer, nullptr);
}

}  // namespace

bool awaitX11Display(const std::string& noAnswerLine) {
    endAtCloseSignals();
    start.noAnswerLine = noAnswerLine;
    const struct sigaction ending = actionOf(endWithoutAnswer);
    struct sigaction before {};
    sigaction(SIGALRM, &ending, &before);
    setTimer(x11AnswerSeconds);
    start.display = XOpenDisplay(nullptr);
    setTimer(0);
    sigaction(SIGALRM, &before, nullptr);
    return start.display != nullptr;
}

void finishX11Start() {
    if (start.display != nullptr) XCloseDisplay(start.display);
    start.display = nullptr;
    const struct sigaction raising = actionOf(raiseTerminate);
    for (std::size_t index = 0; index < signalCount; ++index) {
        if (start.isIgnored[index]) continue;
        sigaction(closeSignals[index], closeSignals[index] == SIGHUP ? &raising : &start.sdlAction[index], nullptr);
    }
}

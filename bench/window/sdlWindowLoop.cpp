// bench/window/sdlWindowLoop.cpp - the plainest SDL program with a window
// like the game's: it opens an 800 x 700 window with the game's hints, fills
// it with one colour, shows it, and then every 25 ms fills and uploads the
// whole window again until it is closed. With --wait it instead sleeps in
// SDL's event wait and draws again only when the window is uncovered: the
// floor for a window that sleeps until input. The measuring script compares
// the game's start-up, memory and processor time with both.
// Usage: sdlWindowLoop RRGGBB [--wait]  (the fill colour, hexadecimal).

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int windowWidth = 800;
constexpr int windowHeight = 700;
constexpr int framePauseMilliseconds = 25;

bool isCloseRequest(const SDL_Event& event) {
    return event.type == SDL_QUIT || (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE);
}

// Sleeps in the event wait until `milliseconds` have passed; true when the
// window was asked to close meanwhile.
bool waitOneFrame(int milliseconds) {
    const Uint64 deadline = SDL_GetTicks64() + static_cast<Uint64>(milliseconds);
    bool closing = false;
    for (Uint64 now = SDL_GetTicks64(); now < deadline; now = SDL_GetTicks64()) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, static_cast<int>(deadline - now)) == 0) continue;
        do {
            closing = closing || isCloseRequest(event);
        } while (SDL_PollEvent(&event) != 0);
    }
    return closing;
}

// Sleeps until events come and handles all that wait; true when the window
// was asked to close. `exposed` tells whether the window needs drawing again.
bool waitForInput(bool& exposed) {
    SDL_Event event;
    exposed = false;
    bool closing = false;
    if (SDL_WaitEvent(&event) == 0) return true;
    do {
        closing = closing || isCloseRequest(event);
        exposed = exposed || (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED);
    } while (SDL_PollEvent(&event) != 0);
    return closing;
}

}  // namespace

int main(int argumentCount, char** arguments) {
    const bool waits = argumentCount == 3 && std::strcmp(arguments[2], "--wait") == 0;
    if (argumentCount != 2 && !waits) {
        std::fprintf(stderr, "usage: sdlWindowLoop RRGGBB [--wait]\n");
        return 2;
    }
    const Uint32 colour = static_cast<Uint32>(std::strtoul(arguments[1], nullptr, 16));
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "sdlWindowLoop: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("sdlWindowLoop", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          windowWidth, windowHeight, SDL_WINDOW_SHOWN);
    SDL_Surface* surface = window == nullptr ? nullptr : SDL_GetWindowSurface(window);
    if (surface == nullptr) {
        std::fprintf(stderr, "sdlWindowLoop: %s\n", SDL_GetError());
        return 1;
    }
    const Uint32 fill = SDL_MapRGB(surface->format, colour >> 16 & 0xFF, colour >> 8 & 0xFF, colour & 0xFF);
    bool draw = true;
    bool closing = false;
    while (!closing) {
        if (draw) {
            SDL_FillRect(surface, nullptr, fill);
            SDL_UpdateWindowSurface(window);
        }
        if (waits) {
            closing = waitForInput(draw);
        } else {
            closing = waitOneFrame(framePauseMilliseconds);
        }
    }
    SDL_Quit();
    return 0;
}

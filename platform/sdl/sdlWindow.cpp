// platform/sdl/sdlWindow.cpp - opening the window and handing it pictures.
//
// The page is software, so the window needs no graphics acceleration: the
// lines of a picture that changed go into the window's own surface, which
// keeps what the window shows, and from there to the window.

#include "platform/sdl/sdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/backend.h"

namespace {

constexpr int noWindowStatus = 1;

struct SdlWindow {
    SDL_Window* window = nullptr;
    int width = 0;
    int height = 0;
    std::string title;
    // The surface that holds the last picture in full; until then, and after
    // SDL made a new one, the next picture goes to the window whole.
    SDL_Surface* shownSurface = nullptr;
};

SdlWindow sdl;

[[noreturn]] void failToOpen(const char* reason) {
    std::fprintf(stderr, "Viererreihe: Das Fenster konnte nicht geöffnet werden: %s\n", reason);
    std::exit(noWindowStatus);
}

// Without a display SDL may fall back to a driver that shows nothing; unless
// the user asked for such a driver, a window nobody can see is no window.
bool isInvisibleFallback() {
    const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
    if (chosen != nullptr && *chosen != '\0') return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

std::uint32_t* surfaceRow(SDL_Surface* surface, int line) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                            static_cast<std::size_t>(line) * surface->pitch);
}

}  // namespace

void setWindowTitle(const char* title) { sdl.title = title; }

void backendOpenWindow(int width, int height) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) failToOpen(SDL_GetError());
    if (isInvisibleFallback()) failToOpen("keine Anzeige gefunden (DISPLAY oder WAYLAND_DISPLAY fehlt)");
    sdl.window = SDL_CreateWindow(sdl.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                  SDL_WINDOW_SHOWN);
    if (sdl.window == nullptr || SDL_GetWindowSurface(sdl.window) == nullptr) failToOpen(SDL_GetError());
    sdl.width = width;
    sdl.height = height;
    sdl.shownSurface = nullptr;
    SDL_StartTextInput();
}

void backendPresentPicture(const std::uint32_t* pixels, int width, int firstLine, int lastLine) {
    SDL_Surface* surface = SDL_GetWindowSurface(sdl.window);
    if (surface == nullptr) return;
    if (surface != sdl.shownSurface) {
        firstLine = 0;
        lastLine = sdl.height - 1;
        sdl.shownSurface = surface;
    }
    firstLine = std::max(firstLine, 0);
    lastLine = std::min(lastLine, surface->h - 1);
    if (firstLine > lastLine) return;  // the window shows this picture already
    const int columns = std::min(width, surface->w);
    const int lines = lastLine - firstLine + 1;
    SDL_ConvertPixels(columns, lines, SDL_PIXELFORMAT_ARGB8888, pixels + static_cast<std::size_t>(firstLine) * width,
                      width * static_cast<int>(sizeof(std::uint32_t)), surface->format->format,
                      surfaceRow(surface, firstLine), surface->pitch);
    const SDL_Rect changed{0, firstLine, columns, lines};
    SDL_UpdateWindowSurfaceRects(sdl.window, &changed, 1);
}

void repaintWindow() {
    // Before the first picture the surface holds nothing to show again.
    if (sdl.shownSurface == nullptr) return;
    SDL_UpdateWindowSurface(sdl.window);
}

bool isInsideWindow(int x, int y) { return x >= 0 && y >= 0 && x < sdl.width && y < sdl.height; }

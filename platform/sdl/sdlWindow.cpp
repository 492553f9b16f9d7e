// platform/sdl/sdlWindow.cpp - opening the window and handing it pictures.
//
// The page is software: the lines of a picture that changed go into the
// window's surface, which keeps what the window shows, and from there to the
// window (on X11 straight, on Wayland through SDL's renderer).

#include "platform/sdl/sdlBackend.h"
#include "platform/sdl/x11Connection.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>


namespace {

constexpr int noWindowStatus = 1;

// The id of the game's desktop entry (packaging/): as the window's class,
// docks and task bars find the entry's icon for the window.
constexpr const char* desktopEntryId = "org.example.viererreihe";

// How long a window that is off the screen waits for the sizes of its frame.
constexpr int frameWaitMilliseconds = 250;
constexpr int framePollMilliseconds = 5;

struct SdlWindow {
    SDL_Window* window = nullptr;
    int width = 0;
    int height = 0;
    // The surface that holds the last picture in full; until then, and after
    // SDL made a new one, the next picture goes to the window whole.
    SDL_Surface* shownSurface = nullptr;
};

SdlWindow sdl;

bool isSet(const char* value) { return value != nullptr && *value != '\0'; }

// The display a driver named `driver` (null: not known) would open, such as
// DISPLAY=:0; both when the driver is not known.
std::string triedDisplays(const char* driver) {
    const bool isX11 = driver != nullptr && std::strcmp(driver, "x11") == 0;
    const bool isWayland = driver != nullptr && std::strcmp(driver, "wayland") == 0;
    std::string tried;
    const char* display = SDL_getenv("DISPLAY");
    const char* waylandDisplay = SDL_getenv("WAYLAND_DISPLAY");
    if (isX11 || (!isWayland && isSet(display))) {
        tried = isSet(display) ? std::string("DISPLAY=") + display : "DISPLAY nicht gesetzt";
    }
    if (isWayland || (!isX11 && isSet(waylandDisplay))) {
        if (!tried.empty()) tried += ", ";
        // Wayland's own default when the variable is not set.
        tried += std::string("WAYLAND_DISPLAY=") + (isSet(waylandDisplay) ? waylandDisplay : "wayland-0");
    }
    return tried;
}

// Says why there is no window and which display was tried, and ends the game.
[[noreturn]] void failToOpen(const char* sdlReason) {
    const std::string reason = isSet(sdlReason) ? sdlReason : "SDL nennt keinen Grund";  // SDL's next call may free it
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) driver = SDL_getenv("SDL_VIDEODRIVER");
    if (!isSet(SDL_getenv("DISPLAY")) && !isSet(SDL_getenv("WAYLAND_DISPLAY"))) {
        std::fprintf(stderr, "Viererreihe: Das Fenster konnte nicht geöffnet werden: %s\n",
                     "keine Anzeige gefunden (DISPLAY oder WAYLAND_DISPLAY fehlt)");
    } else {
        std::fprintf(stderr, "Viererreihe: Das Fenster konnte nicht geöffnet werden: %s (versucht: %s)\n",
                     reason.c_str(), triedDisplays(driver).c_str());
    }
    std::exit(noWindowStatus);
}

// Without a display SDL may fall back to a driver that shows nothing; unless
// the user asked for such a driver, a window nobody can see is no window.
bool isInvisibleFallback() {
    if (isSet(SDL_getenv("SDL_VIDEODRIVER"))) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

struct Edges {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
};

// The window manager gives the sizes of the window's frame a moment after
// the window is shown; all 0 when there is no frame (or none within the wait).
Edges waitForFrameSizes(SDL_Window* window) {
    Edges frame;
    for (int waited = 0; waited <= frameWaitMilliseconds; waited += framePollMilliseconds) {
        SDL_PumpEvents();
        SDL_GetWindowBordersSize(window, &frame.top, &frame.left, &frame.bottom, &frame.right);
        if (frame.top != 0 || frame.left != 0 || frame.bottom != 0 || frame.right != 0) break;
        SDL_Delay(framePollMilliseconds);
    }
    return frame;
}

// SDL centres the window on the screen. On a screen smaller than the window
// that puts its title bar, its close button and the row of arrows above the
// screen and its right edge beside it: the window is then moved so that its
// frame's top and right edges are on the usable part of the screen. The
// place is asked for as that of the window's inside; where SDL hands it to
// the window manager as the frame's corner, the window lands the frame's
// width further right and down, the close button and title bar still on it.
void keepTopRightOnScreen(SDL_Window* window) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window), &usable) != 0) return;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &width, &height);
    if (x >= usable.x && y >= usable.y && x + width <= usable.x + usable.w && y + height <= usable.y + usable.h) {
        return;  // on the screen: where SDL put it
    }
    const Edges frame = waitForFrameSizes(window);
    SDL_GetWindowPosition(window, &x, &y);
    // Where they conflict, the top edge wins over the bottom, the right over the left.
    const int placedX = std::min(std::max(x, usable.x + frame.left), usable.x + usable.w - frame.right - width);
    const int placedY = std::max(std::min(y, usable.y + usable.h - frame.bottom - height), usable.y + frame.top);
    if (placedX != x || placedY != y) SDL_SetWindowPosition(window, placedX, placedY);
}

std::uint32_t* surfaceRow(SDL_Surface* surface, int line) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                            static_cast<std::size_t>(line) * surface->pitch);
}

}  // namespace

void sdlOpenWindow(int width, int height, const char* title) {
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // X11's WM_CLASS and, read by SDL's Wayland driver too, Wayland's app_id.
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", desktopEntryId, 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) failToOpen(SDL_GetError());
    // On X11 SDL hands over every X event as well: a key press's own tells
    // which modifiers were held (platform/sdl/sdlKeys.h), and another
    // program may destroy the window (platform/sdl/x11Connection.h).
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    if (isInvisibleFallback()) failToOpen("keine Anzeige antwortet");
    // X11 takes the page into the window as it is; Wayland has no such
    // window surface, so there SDL shows it through a renderer.
    const bool onX11 = std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0;
    if (onX11) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    sdl.window = SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                  SDL_WINDOW_SHOWN);
    if (sdl.window == nullptr || SDL_GetWindowSurface(sdl.window) == nullptr) failToOpen(SDL_GetError());
    if (onX11) {
        watchX11Connection(sdl.window);
        keepTopRightOnScreen(sdl.window);
    }
    sdl.width = width;
    sdl.height = height;
    sdl.shownSurface = nullptr;
    SDL_StartTextInput();
}

void sdlPresentPicture(const std::uint32_t* pixels, int width, int firstLine, int lastLine) {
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

void sdlRepaintWindow() {
    // Before the first picture the surface holds nothing to show again.
    if (sdl.shownSurface == nullptr) return;
    SDL_UpdateWindowSurface(sdl.window);
}

bool sdlIsInsideWindow(int x, int y) { return x >= 0 && y >= 0 && x < sdl.width && y < sdl.height; }

void sdlClose() { SDL_Quit(); }

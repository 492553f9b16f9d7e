// platform/sdl/sdlWindow.cpp - the window of viererreihe-x11 (platform/backend.h):
// opening it, handing it pictures, and its end with the process.
//
// The page is software: of the lines a picture changed, only the bands that
// differ from what the window's surface holds (it keeps what the window
// shows; platform/desktop/changedRectangles.h) go into the surface, and only
// those to the X server. SDL opens X11 windows only, whatever
// SDL_VIDEODRIVER asks for (Wayland has a window of the game's own,
// platform/wayland). A window the desktop gives another size (a tiling
// window manager, fullscreen) gets a surface of that size from SDL: the
// picture goes into its middle, unscaled and cut evenly where the window is
// smaller, black all around (platform/desktop/pictureInWindow.h), and is
// painted there again at once from the page (platform/screenPage.h).

#include "platform/sdl/sdlWindow.h"

#include "platform/backend.h"
#include "platform/desktop/changedRectangles.h"
#include "platform/desktop/pictureInWindow.h"
#include "platform/screenPage.h"
#include "platform/sdl/x11Connection.h"
#include "platform/sdl/x11Start.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/desktop/desktopEntry.h"

namespace {

constexpr int noWindowStatus = 1;

// How long a window that is off the screen waits for the sizes of its frame.
constexpr int frameWaitMilliseconds = 250;
constexpr int framePollMilliseconds = 5;

struct SdlWindow {
    SDL_Window* window = nullptr;
    int width = 0;  // of the picture
    int height = 0;
    // The surface that holds the last picture in full; until then, and after
    // the window got another size (SDL then makes a new one, which may come
    // at the same address), the next picture goes to the window whole.
    SDL_Surface* shownSurface = nullptr;
    bool pictureHanded = false;  // a picture came to show
};

SdlWindow sdl;

bool isSet(const char* value) { return value != nullptr && *value != '\0'; }

// The displays the game tried, such as DISPLAY=:0: X11's, and Wayland's
// too where the game looked for a compositor there before it came to X11
// (WAYLAND_DISPLAY set, and no SDL_VIDEODRIVER that chose the window).
std::string triedDisplays() {
    const char* display = SDL_getenv("DISPLAY");
    const char* waylandDisplay = SDL_getenv("WAYLAND_DISPLAY");
    std::string tried = isSet(display) ? std::string("DISPLAY=") + display : "DISPLAY nicht gesetzt";
    if (isSet(waylandDisplay) && !isSet(SDL_getenv("SDL_VIDEODRIVER"))) {
        tried += std::string(", WAYLAND_DISPLAY=") + waylandDisplay;
    }
    return tried;
}

// The line that says why there is no window, in German, and which display
// was tried.
std::string failureLine(const std::string& reason) {
    const std::string prefix = "Viererreihe: Das Fenster konnte nicht geöffnet werden: ";
    if (!isSet(SDL_getenv("DISPLAY")) && !isSet(SDL_getenv("WAYLAND_DISPLAY"))) {
        return prefix + "keine Anzeige gefunden (DISPLAY oder WAYLAND_DISPLAY fehlt)\n";
    }
    return prefix + reason + " (versucht: " + triedDisplays() + ")\n";
}

// Says why there is no window and which display was tried, and ends the game.
[[noreturn]] void failToOpen(const std::string& reason) {
    std::fputs(failureLine(reason).c_str(), stderr);
    std::exit(noWindowStatus);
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

// The part of the picture a window of the surface's size shows, in picture
// pixels: all of it, or less where the window is smaller.
PixelRectangle shownPart(const SDL_Surface* surface) {
    return shownPartOfPicture(surface->w, surface->h, sdl.width, sdl.height);
}

// Copies `part` of `picture` (picture pixels, inside the shown part) into
// `surface`; returns the part of the surface written.
SDL_Rect paintPicturePart(SDL_Surface* surface, const std::uint32_t* picture, const PixelRectangle& part) {
    const PicturePlace place = placePicture(surface->w, surface->h, sdl.width, sdl.height);
    const SDL_Rect written{place.left + part.left, place.top + part.top, part.width, part.height};
    std::uint8_t* target = static_cast<std::uint8_t*>(surface->pixels) +
                           static_cast<std::size_t>(written.y) * surface->pitch +
                           static_cast<std::size_t>(written.x) * surface->format->BytesPerPixel;
    SDL_ConvertPixels(written.w, written.h, SDL_PIXELFORMAT_ARGB8888,
                      picture + static_cast<std::size_t>(part.top) * sdl.width + part.left,
                      sdl.width * static_cast<int>(sizeof(std::uint32_t)), surface->format->format, target,
                      surface->pitch);
    return written;
}

// Where lines firstLine..lastLine of `picture` differ from what `surface`
// shows, in picture pixels. A surface whose pixels are not 32-bit RGB, which
// the page cannot be compared with, gets those lines whole.
std::vector<PixelRectangle> changedParts(const SDL_Surface* surface, const std::uint32_t* picture, int firstLine,
                                         int lastLine) {
    const PixelRectangle lines = linesOfPart(shownPart(surface), firstLine, lastLine);
    if (lines.width == 0 || lines.height == 0) return {};
    const Uint32 format = surface->format->format;
    if (format != SDL_PIXELFORMAT_RGB888 && format != SDL_PIXELFORMAT_ARGB8888) return {lines};
    const PicturePlace place = placePicture(surface->w, surface->h, sdl.width, sdl.height);
    const std::size_t pitchPixels = static_cast<std::size_t>(surface->pitch) / sizeof(std::uint32_t);
    const ShownPixels shownPixels{static_cast<const std::uint32_t*>(surface->pixels) +
                                      static_cast<std::size_t>(place.top + lines.top) * pitchPixels +
                                      static_cast<std::size_t>(place.left + lines.left),
                                  pitchPixels};
    return findChangedRectangles(picture, static_cast<std::size_t>(sdl.width), shownPixels, lines);
}

// Paints the whole window: black, and the picture in its middle.
void paintWindow(SDL_Surface* surface, const std::uint32_t* picture) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    const PixelRectangle whole = shownPart(surface);
    if (whole.width > 0 && whole.height > 0) paintPicturePart(surface, picture, whole);
    sdl.shownSurface = surface;
    sdl.pictureHanded = true;
    SDL_UpdateWindowSurface(sdl.window);
}

}  // namespace

void backendOpenWindow(int width, int height) {
    // Over SDL_VIDEODRIVER too, which SDL reads as the same hint: SDL's own
    // Wayland window would load OpenGL and know no fixed size.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // X11's WM_CLASS.
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", desktopEntryId, 0);
    // The input method SDL opens composes nothing: with no compose table it
    // holds no key back, so a dead key is a press of its own and so is the
    // key after it, each with its own key string (platform/sdl/sdlKeys.h),
    // as on the Wayland window. Composed, "´" and "j" made one text "j́".
    SDL_setenv("XCOMPOSEFILE", "/dev/null", 1);
    // Xlib's own wait for the display's first answer has no end, and no quit
    // event ends it: the game connects first, under a timer
    // (platform/sdl/x11Start.h). SDL's reasons are English; the game's line
    // names the step that failed.
    const std::string noAnswer =
        "die X-Anzeige hat in " + std::to_string(x11AnswerSeconds) + " Sekunden nicht geantwortet";
    if (!awaitX11Display(failureLine(noAnswer))) failToOpen("keine Verbindung zur X-Anzeige möglich");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) failToOpen("SDL kann die X-Anzeige nicht nutzen");
    // SDL hands over every X event as well: a key press's own tells which
    // modifiers were held (platform/sdl/sdlKeys.h), and another program may
    // destroy the window (platform/sdl/x11Connection.h).
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    // X11 takes the page into the window as it is, without a renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    sdl.window = SDL_CreateWindow(programTitle().c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                                  height, SDL_WINDOW_SHOWN);
    if (sdl.window == nullptr || SDL_GetWindowSurface(sdl.window) == nullptr) {
        failToOpen("SDL kann kein Fenster anlegen");
    }
    watchX11Connection(sdl.window);
    keepTopRightOnScreen(sdl.window);
    sdl.width = width;
    sdl.height = height;
    sdl.shownSurface = nullptr;
    sdl.pictureHanded = false;
    SDL_StartTextInput();
    finishX11Start();
}

void backendPresentPicture(const std::uint32_t* pixels, int width, int firstLine, int lastLine) {
    (void)width;  // the screen's, as opened
    SDL_Surface* surface = SDL_GetWindowSurface(sdl.window);
    if (surface == nullptr) return;
    if (surface != sdl.shownSurface) {
        paintWindow(surface, pixels);
        return;
    }
    std::vector<SDL_Rect> changed;
    for (const PixelRectangle& part : changedParts(surface, pixels, firstLine, lastLine)) {
        changed.push_back(paintPicturePart(surface, pixels, part));
    }
    if (!changed.empty()) SDL_UpdateWindowSurfaceRects(sdl.window, changed.data(), static_cast<int>(changed.size()));
}

void sdlRepaintWindow() {
    // Before the first picture the window has nothing to show again.
    if (!sdl.pictureHanded) return;
    SDL_Surface* surface = SDL_GetWindowSurface(sdl.window);
    if (surface == nullptr) return;
    if (surface == sdl.shownSurface) {
        SDL_UpdateWindowSurface(sdl.window);  // it holds the picture
        return;
    }
    // A new size: the picture is painted again from the page, unless a frame
    // is half drawn there, whose unlock comes soon and paints the window whole.
    if (const std::uint32_t* picture = shownPicture()) paintWindow(surface, picture);
}

void sdlWindowResized() {
    sdl.shownSurface = nullptr;
    sdlRepaintWindow();
}

PointOnPicture sdlPointOnPicture(int windowX, int windowY) {
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(sdl.window, &windowWidth, &windowHeight);
    const PicturePlace place = placePicture(windowWidth, windowHeight, sdl.width, sdl.height);
    return pointOnPicture(windowX, windowY, place, sdl.width, sdl.height);
}

void sdlPointerInWindow(int& windowX, int& windowY) {
    int screenX = 0;
    int screenY = 0;
    int left = 0;
    int top = 0;
    SDL_GetGlobalMouseState(&screenX, &screenY);
    SDL_GetWindowPosition(sdl.window, &left, &top);
    windowX = screenX - left;
    windowY = screenY - top;
}

// SDL is not asked to close first: the window and SDL's X connections go
// with the process. Closed by SDL, the window could be gone before SDL's
// second connection is, and that connection's last request then fails with
// BadWindow, after SDL has put Xlib's own error handler back, which ends
// the process with status 1 and an English line.
void backendCloseWindow(int) {}

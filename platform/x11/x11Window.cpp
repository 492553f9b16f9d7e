// platform/x11/x11Window.cpp - the window of viererreihe-x11 (platform/backend.h):
// opening it with the properties a window manager reads, keeping its title
// bar and arrows on a small screen, its size, and its end with the process.
//
// The backend's files, each calling only those below it (and the events
// asking the window and the picture for what they show):
//
//   x11Window      the window; opening and closing it all
//   x11Input       events: pointer, focus, keys, close requests -> the input state; the waits
//   x11Pointer     the pointer's way in and out, from the events
//   x11Keyboard    XKB's keymap and state, presses -> key strings
//   x11Picture     the image that holds what the window shows; presenting
//   x11Connection  the start's bounded wait, atoms, replies, the ends
//
// and x11Scale, the scale of an X11 desktop from its Xft.dpi; beside them
// platform/desktop's wait, keys and failure words, which the Wayland window
// shares.
//
// The window asks for the picture's size (at the desktop's scale) as its
// least and largest; a size the window manager forces anyway (fullscreen, a
// tile) gets an image of that size with the picture in its middle.

#include "platform/x11/x11Window.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/desktop/desktopEntry.h"
#include "platform/desktop/desktopWait.h"
#include "platform/x11/x11Connection.h"
#include "platform/x11/x11Input.h"
#include "platform/x11/x11Picture.h"
#include "platform/x11/x11Scale.h"
#include "tools/tokenIcon.h"

namespace {

// How long a window that is off the screen waits for the sizes of its frame.
constexpr int frameWaitMilliseconds = 250;
constexpr int iconPixels = 48;
// WM_NORMAL_HINTS: the least and largest size, and the window's own place
// taken as it is (static gravity) when it moves.
constexpr std::uint32_t minimumSizeHint = 16;
constexpr std::uint32_t maximumSizeHint = 32;
constexpr std::uint32_t gravityHint = 512;
constexpr std::uint32_t staticGravity = 10;
constexpr std::size_t sizeHintsFields = 18;
// WM_HINTS: the window takes the keyboard when the window manager gives it,
// and opens as a normal window.
constexpr std::uint32_t inputHint = 1;
constexpr std::uint32_t stateHint = 2;
constexpr std::uint32_t normalState = 1;

struct X11Window {
    xcb_window_t window = 0;
    int width = 0;  // in the window's pixels, as the server said last
    int height = 0;
    bool mapped = false;
    bool frameExtentsSet = false;
};

X11Window x11;

void setProperty(xcb_atom_t property, xcb_atom_t type, std::uint8_t format, std::uint32_t count, const void* data) {
    xcb_change_property(x11Connection(), XCB_PROP_MODE_REPLACE, x11.window, property, type, format, count, data);
}

void setText(xcb_atom_t property, xcb_atom_t type, const std::string& text) {
    setProperty(property, type, 8, static_cast<std::uint32_t>(text.size()), text.data());
}

// WM_NAME is Latin-1: the title's other characters become "?".
std::string latin1Of(const std::string& utf8) {
    std::string latin1;
    for (std::size_t index = 0; index < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[index]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (length == 1) {
            latin1 += static_cast<char>(lead);
        } else if (length == 2 && lead <= 0xC3 && index + 1 < utf8.size()) {
            latin1 += static_cast<char>(((lead & 0x03) << 6) | (static_cast<unsigned char>(utf8[index + 1]) & 0x3F));
        } else {
            latin1 += '?';
        }
        index += length;
    }
    return latin1;
}

// The title, the class the desktop entry names, the fixed size, the close
// request and the ping, the process and machine, and the icon.
void setProperties(int width, int height) {
    const std::string& title = programTitle();
    setText(XCB_ATOM_WM_NAME, XCB_ATOM_STRING, latin1Of(title));
    setText(x11Atom(X11Atom::netWmName), x11Atom(X11Atom::utf8String), title);
    setText(XCB_ATOM_WM_ICON_NAME, XCB_ATOM_STRING, latin1Of(title));
    setText(x11Atom(X11Atom::netWmIconName), x11Atom(X11Atom::utf8String), title);
    const std::string className = std::string(desktopEntryId) + '\0' + desktopEntryId + '\0';
    setText(XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, className);

    std::array<std::uint32_t, sizeHintsFields> sizeHints{};
    sizeHints[0] = minimumSizeHint | maximumSizeHint | gravityHint;
    sizeHints[5] = sizeHints[7] = static_cast<std::uint32_t>(width);
    sizeHints[6] = sizeHints[8] = static_cast<std::uint32_t>(height);
    sizeHints[17] = staticGravity;
    setProperty(XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, sizeHintsFields, sizeHints.data());
    const std::array<std::uint32_t, 9> hints = {inputHint | stateHint, 1, normalState, 0, 0, 0, 0, 0, 0};
    setProperty(XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, hints.size(), hints.data());

    const std::array<xcb_atom_t, 2> protocols = {x11Atom(X11Atom::wmDeleteWindow), x11Atom(X11Atom::netWmPing)};
    setProperty(x11Atom(X11Atom::wmProtocols), XCB_ATOM_ATOM, 32, protocols.size(), protocols.data());
    const xcb_atom_t normalWindow = x11Atom(X11Atom::netWmWindowTypeNormal);
    setProperty(x11Atom(X11Atom::netWmWindowType), XCB_ATOM_ATOM, 32, 1, &normalWindow);
    const std::uint32_t pid = static_cast<std::uint32_t>(getpid());
    setProperty(x11Atom(X11Atom::netWmPid), XCB_ATOM_CARDINAL, 32, 1, &pid);
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0) setText(XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING, host);

    const std::vector<std::uint32_t> icon = drawTokenIcon(iconPixels);
    std::vector<std::uint32_t> iconProperty = {iconPixels, iconPixels};
    iconProperty.insert(iconProperty.end(), icon.begin(), icon.end());
    setProperty(x11Atom(X11Atom::netWmIcon), XCB_ATOM_CARDINAL, 32, static_cast<std::uint32_t>(iconProperty.size()),
                iconProperty.data());
}

// The desktop's scale: Xft.dpi in the root window's resources.
int desktopScale(int width, int height) {
    const xcb_screen_t* screen = x11Screen();
    const xcb_get_property_cookie_t cookie = xcb_get_property(
        x11Connection(), 0, screen->root, x11Atom(X11Atom::resourceManager), XCB_ATOM_STRING, 0, 1 << 16);
    const auto reply = awaitX11Reply<xcb_get_property_reply_t>(cookie.sequence);
    double dpi = 0.0;
    if (reply && reply->format == 8) {
        dpi = xftDpiOfResources({static_cast<const char*>(xcb_get_property_value(reply.get())),
                                 static_cast<std::size_t>(xcb_get_property_value_length(reply.get()))});
    }
    return scaleForDpi(dpi, width, height, screen->width_in_pixels, screen->height_in_pixels);
}

// A property of four cardinals, such as a frame's edges; false when unset.
bool readFourCardinals(xcb_window_t window, xcb_atom_t property, std::array<std::int32_t, 4>& values) {
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(x11Connection(), 0, window, property, XCB_ATOM_CARDINAL, 0, 4);
    const auto reply = awaitX11Reply<xcb_get_property_reply_t>(cookie.sequence);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 16) return false;
    std::memcpy(values.data(), xcb_get_property_value(reply.get()), 16);
    return true;
}

struct Edges {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

// The window manager gives the sizes of the window's frame a moment after
// the window is shown; all 0 when there is no frame (or none within the wait).
Edges frameEdges() {
    const std::int64_t deadline = deadlineAfterMilliseconds(frameWaitMilliseconds);
    while (!x11.frameExtentsSet && millisecondsUntil(deadline) > 0) waitForX11Events(millisecondsUntil(deadline));
    std::array<std::int32_t, 4> edges{};
    if (!readFourCardinals(x11.window, x11Atom(X11Atom::netFrameExtents), edges)) return {};
    return {edges[0], edges[1], edges[2], edges[3]};
}

// A window placed in the screen's middle on a screen smaller than it has
// its title bar, its close button and the row of arrows above the screen
// and its right edge beside it: it is then moved so that its frame's top and
// right edges are on the usable part of the screen.
void keepTopRightOnScreen() {
    const xcb_screen_t* screen = x11Screen();
    std::array<std::int32_t, 4> usable = {0, 0, screen->width_in_pixels, screen->height_in_pixels};
    readFourCardinals(screen->root, x11Atom(X11Atom::netWorkarea), usable);
    const xcb_translate_coordinates_cookie_t cookie =
        xcb_translate_coordinates(x11Connection(), x11.window, screen->root, 0, 0);
    const auto place = awaitX11Reply<xcb_translate_coordinates_reply_t>(cookie.sequence);
    if (!place) return;
    const int x = place->dst_x;
    const int y = place->dst_y;
    if (x >= usable[0] && y >= usable[1] && x + x11.width <= usable[0] + usable[2] &&
        y + x11.height <= usable[1] + usable[3]) {
        return;  // on the screen: where it was put
    }
    const Edges frame = frameEdges();
    // Where they conflict, the top edge wins over the bottom, the right over the left.
    const int placedX = std::min(std::max(x, usable[0] + frame.left), usable[0] + usable[2] - frame.right - x11.width);
    const int placedY = std::max(std::min(y, usable[1] + usable[3] - frame.bottom - x11.height), usable[1] + frame.top);
    if (placedX == x && placedY == y) return;
    const std::array<std::uint32_t, 2> position = {static_cast<std::uint32_t>(placedX),
                                                   static_cast<std::uint32_t>(placedY)};
    xcb_configure_window(x11Connection(), x11.window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, position.data());
}

// The window's events: its picture uncovered, its size and map, the
// pointer, the buttons, the keys, the focus and its frame's sizes.
constexpr std::uint32_t windowEvents =
    XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE |
    XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION |
    XCB_EVENT_MASK_ENTER_WINDOW | XCB_EVENT_MASK_LEAVE_WINDOW | XCB_EVENT_MASK_FOCUS_CHANGE |
    XCB_EVENT_MASK_PROPERTY_CHANGE;

// The picture's pixels are X's of depth 24 in 32 bits, red, green and blue
// from the top byte down, as the page holds them.
bool takesThePagesPixels(const xcb_screen_t* screen) {
    if (screen->root_depth != 24) return false;
    for (xcb_format_iterator_t format = xcb_setup_pixmap_formats_iterator(xcb_get_setup(x11Connection()));
         format.rem > 0; xcb_format_next(&format)) {
        if (format.data->depth == 24) return format.data->bits_per_pixel == 32;
    }
    return false;
}

}  // namespace

void backendOpenWindow(int width, int height) {
    connectToXServer();
    const xcb_screen_t* screen = x11Screen();
    if (!takesThePagesPixels(screen)) failToOpenX11Window("die X-Anzeige zeigt keine 24-Bit-Farben");
    startInput();
    const int scale = desktopScale(width, height);
    x11.width = width * scale;
    x11.height = height * scale;
    x11.window = xcb_generate_id(x11Connection());
    const std::array<std::uint32_t, 2> attributes = {screen->black_pixel, windowEvents};
    // In the screen's middle, where no window manager places it.
    const int x = (screen->width_in_pixels - x11.width) / 2;
    const int y = (screen->height_in_pixels - x11.height) / 2;
    xcb_create_window(x11Connection(), XCB_COPY_FROM_PARENT, x11.window, screen->root, static_cast<std::int16_t>(x),
                      static_cast<std::int16_t>(y), static_cast<std::uint16_t>(x11.width),
                      static_cast<std::uint16_t>(x11.height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, attributes.data());
    setProperties(x11.width, x11.height);
    startPicture(x11.window, width, height, scale);
    sizePicture(x11.width, x11.height);
    xcb_map_window(x11Connection(), x11.window);
    // The pointer's and keyboard's place come once the window is shown: the
    // first frame's poll sees where the pointer is.
    const std::int64_t deadline = deadlineAfterMilliseconds(answerSeconds * 1000);
    while (!x11.mapped && millisecondsUntil(deadline) > 0) waitForX11Events(millisecondsUntil(deadline));
    takeStartingInput();
    keepTopRightOnScreen();
    xcb_flush(x11Connection());
}

xcb_window_t x11WindowId() { return x11.window; }
int x11WindowWidth() { return x11.width; }
int x11WindowHeight() { return x11.height; }

void noteX11WindowSize(int width, int height) {
    x11.width = width;
    x11.height = height;
    sizePicture(width, height);
}

void noteX11WindowMapped() { x11.mapped = true; }
void noteX11FrameExtents() { x11.frameExtentsSet = true; }

// The window goes with the process and its connection.
void backendCloseWindow(int) {}

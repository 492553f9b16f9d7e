// platform/x11/x11Connection.cpp - the game's first connection and its
// bounded wait for the server's answer, libxcb's connection, the atoms,
// replies awaited in the one wait, and the ends in the game's own words.

#include "platform/x11/x11Connection.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <xcb/randr.h>
#include <xcb/xcbext.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>
#include <thread>

#include "platform/desktop/desktopFailure.h"
#include "platform/desktop/desktopWait.h"
#include "platform/desktop/xDisplayName.h"
#include "platform/inputState.h"
#include "platform/process.h"

namespace {

constexpr int answerMilliseconds = answerSeconds * 1000;
// X's error codes for a window or drawable that is not there.
constexpr std::uint8_t badWindow = 3;
constexpr std::uint8_t badDrawable = 9;

// In X11Atom's order, one for each.
constexpr const char* atomNames[] = {"WM_PROTOCOLS",        "WM_DELETE_WINDOW",           "_NET_WM_PING",
                                     "_NET_WM_NAME",        "_NET_WM_ICON_NAME",          "_NET_WM_PID",
                                     "_NET_WM_ICON",        "_NET_FRAME_EXTENTS",         "_NET_WORKAREA",
                                     "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "UTF8_STRING",
                                     "RESOURCE_MANAGER"};
static_assert(std::size(atomNames) == static_cast<std::size_t>(X11Atom::count));

struct Connection {
    xcb_connection_t* connection = nullptr;
    const xcb_screen_t* screen = nullptr;
    std::array<xcb_atom_t, static_cast<std::size_t>(X11Atom::count)> atoms{};
    bool xwayland = false;
    bool local = false;
    std::string displayName;  // DISPLAY, as the game was given it
};

Connection connection;

bool isSet(const char* value) { return value != nullptr && *value != '\0'; }

// The displays the game tried, such as "DISPLAY=:0": X11's, and Wayland's
// too where the game looked for a compositor there before it came to X11
// (WAYLAND_DISPLAY set, and no SDL_VIDEODRIVER that chose the window).
std::string triedDisplays() {
    const char* waylandDisplay = std::getenv("WAYLAND_DISPLAY");
    std::string tried = isSet(std::getenv("DISPLAY")) ? "DISPLAY=" + connection.displayName : "DISPLAY nicht gesetzt";
    if (isSet(waylandDisplay) && !isSet(std::getenv("SDL_VIDEODRIVER"))) {
        tried += std::string(", WAYLAND_DISPLAY=") + waylandDisplay;
    }
    return tried;
}

[[noreturn]] void failWithoutAnswer() {
    failToOpenX11Window("die X-Anzeige hat in " + std::to_string(answerSeconds) + " Sekunden nicht geantwortet");
}

[[noreturn]] void failWithoutConnection() { failToOpenX11Window("keine Verbindung zur X-Anzeige möglich"); }

// A close request while the window opens ends the game at once; there is
// nothing of it yet to be ended otherwise.
void endIfCloseRequested() {
    if (isCloseRequested()) endProcess(closedStatus);
}

// libxcb's connect waits for the server's first answer with no end: it
// runs on a thread of its own, while the game waits for it in the one wait
// until the deadline, and a close signal ends the wait. The thread is
// joined once it is done; where the process ends first, it ends with it.
xcb_connection_t* connectWithinDeadline(int& screenNumber) {
    const int done = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (done < 0) return xcb_connect(connection.displayName.c_str(), &screenNumber);
    xcb_connection_t* made = nullptr;
    // The thread reads nothing the process's end may take away meanwhile.
    std::thread connecting([&made, &screenNumber, done, name = connection.displayName] {
        made = xcb_connect(name.c_str(), &screenNumber);
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(done, &one, sizeof one);
    });
    const std::int64_t deadline = deadlineAfterMilliseconds(answerMilliseconds);
    for (;;) {
        endIfCloseRequested();
        const int left = millisecondsUntil(deadline);
        if (left == 0) failWithoutAnswer();
        if ((waitForDescriptor(done, POLLIN, left) & POLLIN) != 0) break;
    }
    connecting.join();
    close(done);
    return made;
}

void internAtoms() {
    std::array<xcb_intern_atom_cookie_t, std::size(atomNames)> cookies{};
    for (std::size_t index = 0; index < std::size(atomNames); ++index) {
        cookies[index] = xcb_intern_atom(connection.connection, 0,
                                         static_cast<std::uint16_t>(std::strlen(atomNames[index])), atomNames[index]);
    }
    for (std::size_t index = 0; index < std::size(atomNames); ++index) {
        const auto reply = awaitX11Reply<xcb_intern_atom_reply_t>(cookies[index].sequence);
        connection.atoms[index] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }
}

// Xwayland names its outputs XWAYLAND0, XWAYLAND1 and so on, whatever the
// compositor calls its own; its vendor and extensions are those of any X
// server. A server without RandR is no Xwayland.
bool serverIsXwayland() {
    xcb_connection_t* c = connection.connection;
    constexpr const char* randrName = "RANDR";
    const xcb_query_extension_cookie_t present =
        xcb_query_extension(c, static_cast<std::uint16_t>(std::strlen(randrName)), randrName);
    const auto extension = awaitX11Reply<xcb_query_extension_reply_t>(present.sequence);
    if (!extension || extension->present == 0) return false;
    xcb_prefetch_extension_data(c, &xcb_randr_id);
    const xcb_randr_query_version_cookie_t version = xcb_randr_query_version(c, 1, 3);
    const auto versionReply = awaitX11Reply<xcb_randr_query_version_reply_t>(version.sequence);
    if (!versionReply || (versionReply->major_version == 1 && versionReply->minor_version < 3)) return false;
    const xcb_randr_get_screen_resources_current_cookie_t resources =
        xcb_randr_get_screen_resources_current(c, connection.screen->root);
    const auto resourcesReply = awaitX11Reply<xcb_randr_get_screen_resources_current_reply_t>(resources.sequence);
    if (!resourcesReply || xcb_randr_get_screen_resources_current_outputs_length(resourcesReply.get()) == 0) {
        return false;
    }
    const xcb_randr_output_t output = xcb_randr_get_screen_resources_current_outputs(resourcesReply.get())[0];
    const xcb_randr_get_output_info_cookie_t info =
        xcb_randr_get_output_info(c, output, resourcesReply->config_timestamp);
    const auto infoReply = awaitX11Reply<xcb_randr_get_output_info_reply_t>(info.sequence);
    if (!infoReply) return false;
    constexpr std::string_view prefix = "XWAYLAND";
    const std::string_view name(reinterpret_cast<const char*>(xcb_randr_get_output_info_name(infoReply.get())),
                                static_cast<std::size_t>(xcb_randr_get_output_info_name_length(infoReply.get())));
    return name.substr(0, prefix.size()) == prefix;
}

void endOnLostConnection() {
    if (xcb_connection_has_error(connection.connection) != 0) {
        endWithoutX11Display("Die Verbindung zur Anzeige ist abgebrochen");
    }
}

}  // namespace

void connectToXServer() {
    startCloseSignals();
    const char* display = std::getenv("DISPLAY");
    if (!isSet(display) && !isSet(std::getenv("WAYLAND_DISPLAY"))) failWithoutAnyDisplay();
    connection.displayName = display != nullptr ? display : "";
    const std::optional<XDisplayName> name = parseXDisplayName(connection.displayName);
    connection.local = name && placeOfXServer(*name) != XServerPlace::tcp;
    int screenNumber = 0;
    connection.connection = connectWithinDeadline(screenNumber);
    if (xcb_connection_has_error(connection.connection) != 0) failWithoutConnection();
    const xcb_setup_t* setup = xcb_get_setup(connection.connection);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    for (int index = 0; index < screenNumber && screens.rem > 0; ++index) xcb_screen_next(&screens);
    if (screens.rem == 0) failWithoutConnection();
    connection.screen = screens.data;
    internAtoms();
    connection.xwayland = serverIsXwayland();
}

xcb_connection_t* x11Connection() { return connection.connection; }
const xcb_screen_t* x11Screen() { return connection.screen; }
bool isXwayland() { return connection.xwayland; }
xcb_atom_t x11Atom(X11Atom atom) { return connection.atoms[static_cast<std::size_t>(atom)]; }

bool isX11ServerLocal() { return connection.local; }

namespace {

// The reply of `sequence` or its error, in the one wait.
void* awaitReplyOrError(unsigned int sequence, bool bounded, bool& refused) {
    xcb_connection_t* c = connection.connection;
    const std::int64_t deadline = deadlineAfterMilliseconds(answerMilliseconds);
    for (;;) {
        void* reply = nullptr;
        xcb_generic_error_t* error = nullptr;
        if (xcb_poll_for_reply(c, sequence, &reply, &error) != 0) {
            endOnLostConnection();
            refused = error != nullptr;
            std::free(error);
            return reply;
        }
        endOnLostConnection();
        endIfCloseRequested();
        if (bounded && millisecondsUntil(deadline) == 0) failWithoutAnswer();
        xcb_flush(c);
        waitForDescriptor(xcb_get_file_descriptor(c), POLLIN, bounded ? millisecondsUntil(deadline) : -1);
    }
}

}  // namespace

void* awaitX11ReplyMemory(unsigned int sequence, bool bounded) {
    bool refused = false;
    return awaitReplyOrError(sequence, bounded, refused);
}

// A checked request without a reply is done once a later request's reply
// is in: the input focus's is the smallest.
bool awaitX11Acceptance(unsigned int sequence) {
    const xcb_get_input_focus_cookie_t later = xcb_get_input_focus(connection.connection);
    awaitX11Reply<xcb_get_input_focus_reply_t>(later.sequence);
    bool refused = false;
    std::free(awaitReplyOrError(sequence, true, refused));
    return !refused;
}

void sleepUntilX11Readable(int timeoutMilliseconds) {
    xcb_connection_t* c = connection.connection;
    if (xcb_flush(c) <= 0) endOnLostConnection();
    const Readiness ready = waitForDescriptor(xcb_get_file_descriptor(c), POLLIN, timeoutMilliseconds);
    if ((ready & (POLLERR | POLLHUP)) != 0 && (ready & POLLIN) == 0) {
        endWithoutX11Display("Die Verbindung zur Anzeige ist abgebrochen");
    }
}

xcb_generic_event_t* nextX11Event() {
    xcb_generic_event_t* event = xcb_poll_for_event(connection.connection);
    if (event == nullptr) endOnLostConnection();
    return event;
}

void failToOpenX11Window(const std::string& reason) { failToOpenWindow(reason, triedDisplays()); }

void endWithoutX11Display(const char* what) {
    std::fprintf(stderr, "Viererreihe: %s (DISPLAY=%s).\n", what, connection.displayName.c_str());
    // Nothing can be given back through a connection that is gone, and what
    // the process holds goes with it.
    std::_Exit(noWindowStatus);
}

void endOnX11Error(const xcb_generic_error_t& error, xcb_window_t window) {
    const bool windowGone = error.error_code == badWindow || error.error_code == badDrawable;
    if (windowGone && error.resource_id == window) endWithoutX11Display("Das Fenster wurde von außen geschlossen");
    char what[128];
    std::snprintf(what, sizeof what, "Die Anzeige hat eine Anfrage abgewiesen (X-Fehler %d, Anfrage %d.%d)",
                  error.error_code, error.major_code, error.minor_code);
    endWithoutX11Display(what);
}

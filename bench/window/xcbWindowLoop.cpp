// bench/window/xcbWindowLoop.cpp - the plainest XCB program with a window
// like the game's: it connects with xcb_connect, opens an 800 x 700 window
// that takes the game's input events, holds one picture of the window's size
// in a MIT-SHM segment and fills it with one colour, shows it once the window
// is exposed, and then every 25 ms fills and puts the whole picture again
// until it is closed (the close button, SIGTERM or SIGINT; status 0). With
// --wait it instead sleeps until events come and draws again only when the
// window is uncovered: the floor for a window that sleeps until input. Where
// the X server has no MIT-SHM, the picture goes in requests of its own, in
// bands. The measuring script compares the game's start-up, memory and
// processor time with both.
// Usage: xcbWindowLoop RRGGBB [--wait]  (the fill colour, hexadecimal).

#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int windowWidth = 800;
constexpr int windowHeight = 700;
constexpr std::size_t pictureBytes = std::size_t{windowWidth} * windowHeight * 4;
constexpr std::uint32_t rowBytes = windowWidth * 4;
// Without MIT-SHM the picture goes in bands of this many rows: 204,800 bytes a
// request, within the 262,140 every server takes without big requests.
constexpr int bandRows = 64;
constexpr auto framePause = std::chrono::milliseconds(25);
constexpr char windowName[] = "xcbWindowLoop";
constexpr char windowClass[] = "xcbWindowLoop\0xcbWindowLoop";  // instance and class, each ending in its zero
constexpr std::uint32_t inputEvents =
    XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE |
    XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION |
    XCB_EVENT_MASK_ENTER_WINDOW | XCB_EVENT_MASK_LEAVE_WINDOW | XCB_EVENT_MASK_FOCUS_CHANGE;

volatile std::sig_atomic_t terminated = 0;

void noteTermination(int) { terminated = 1; }

struct WindowLoop {
    xcb_connection_t* connection = nullptr;
    xcb_window_t window = 0;
    xcb_gcontext_t context = 0;
    std::uint8_t depth = 0;
    xcb_atom_t protocols = 0;
    xcb_atom_t deleteWindow = 0;
    sigset_t waitMask{};  // the signal mask while it sleeps: SIGTERM and SIGINT let through
    // The picture: a segment the server reads, or, without MIT-SHM, memory of
    // our own put in bands.
    std::uint32_t* pixels = nullptr;
    xcb_shm_seg_t segment = 0;
    std::vector<std::uint32_t> ownPixels;
    bool closing = false;
    bool exposed = false;
    bool failed = false;
};

// The loop writes 32-bit pixels 0x00RRGGBB in this process's byte order: true
// when the screen's root visual takes those.
bool takesPlainPixels(const xcb_setup_t* setup, const xcb_screen_t* screen) {
    const int nativeOrder =
        std::endian::native == std::endian::little ? XCB_IMAGE_ORDER_LSB_FIRST : XCB_IMAGE_ORDER_MSB_FIRST;
    if (screen->root_depth != 24 || setup->image_byte_order != nativeOrder) return false;
    bool fourBytes = false;
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem > 0; xcb_format_next(&formats)) {
        if (formats.data->depth == 24) fourBytes = formats.data->bits_per_pixel == 32;
    }
    for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem > 0; xcb_depth_next(&depths)) {
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem > 0; xcb_visualtype_next(&visuals)) {
            const xcb_visualtype_t& visual = *visuals.data;
            if (visual.visual_id != screen->root_visual) continue;
            return fourBytes && visual.red_mask == 0xFF0000 && visual.green_mask == 0xFF00 && visual.blue_mask == 0xFF;
        }
    }
    return false;
}

xcb_screen_t* screenNumbered(const xcb_setup_t* setup, int number) {
    auto screens = xcb_setup_roots_iterator(setup);
    for (; screens.rem > 0 && number > 0; --number) xcb_screen_next(&screens);
    return screens.rem > 0 ? screens.data : nullptr;
}

void setProperty(WindowLoop& loop, xcb_atom_t property, xcb_atom_t type, int format, std::uint32_t length,
                 const void* data) {
    xcb_change_property(loop.connection, XCB_PROP_MODE_REPLACE, loop.window, property, type,
                        static_cast<std::uint8_t>(format), length, data);
}

// The window, its name and class, its process id (by which the measuring
// script finds it) and the close button's message; mapped.
void openWindow(WindowLoop& loop, xcb_screen_t* screen) {
    xcb_connection_t* connection = loop.connection;
    const char* atomNames[] = {"WM_PROTOCOLS", "WM_DELETE_WINDOW", "_NET_WM_PID"};
    xcb_intern_atom_cookie_t cookies[3];
    for (int index = 0; index < 3; ++index) {
        cookies[index] =
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(atomNames[index])), atomNames[index]);
    }
    xcb_atom_t atoms[3] = {};
    for (int index = 0; index < 3; ++index) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookies[index], nullptr);
        if (reply != nullptr) atoms[index] = reply->atom;
        std::free(reply);
    }
    loop.protocols = atoms[0];
    loop.deleteWindow = atoms[1];

    loop.window = xcb_generate_id(connection);
    loop.depth = screen->root_depth;
    const std::uint32_t attributes[] = {XCB_BACK_PIXMAP_NONE, inputEvents};
    const auto x = static_cast<std::int16_t>(std::max(0, (screen->width_in_pixels - windowWidth) / 2));
    const auto y = static_cast<std::int16_t>(std::max(0, (screen->height_in_pixels - windowHeight) / 2));
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, loop.window, screen->root, x, y, windowWidth, windowHeight, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXMAP | XCB_CW_EVENT_MASK,
                      attributes);
    setProperty(loop, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, sizeof windowName - 1, windowName);
    setProperty(loop, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, sizeof windowClass, windowClass);
    const auto pid = static_cast<std::uint32_t>(getpid());
    if (atoms[2] != 0) setProperty(loop, atoms[2], XCB_ATOM_CARDINAL, 32, 1, &pid);
    if (loop.protocols != 0 && loop.deleteWindow != 0) {
        setProperty(loop, loop.protocols, XCB_ATOM_ATOM, 32, 1, &loop.deleteWindow);
    }
    loop.context = xcb_generate_id(connection);
    xcb_create_gc(connection, loop.context, loop.window, 0, nullptr);
    xcb_map_window(connection, loop.window);
}

// One segment of the picture's size, attached by the server and ours; false
// when the server has no MIT-SHM or cannot attach it (such as a server on
// another machine). The segment goes once both have detached it.
bool attachSegment(WindowLoop& loop) {
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(loop.connection, &xcb_shm_id);
    if (extension == nullptr || extension->present == 0) return false;
    const int id = shmget(IPC_PRIVATE, pictureBytes, IPC_CREAT | 0600);
    if (id < 0) return false;
    void* address = shmat(id, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        return false;
    }
    loop.segment = xcb_generate_id(loop.connection);
    xcb_generic_error_t* error =
        xcb_request_check(loop.connection, xcb_shm_attach_checked(loop.connection, loop.segment, id, 0));
    shmctl(id, IPC_RMID, nullptr);
    if (error != nullptr) {
        std::free(error);
        shmdt(address);
        loop.segment = 0;
        return false;
    }
    loop.pixels = static_cast<std::uint32_t*>(address);
    return true;
}

void makePicture(WindowLoop& loop) {
    if (attachSegment(loop)) return;
    loop.ownPixels.resize(pictureBytes / 4);
    loop.pixels = loop.ownPixels.data();
}

void showPicture(WindowLoop& loop, std::uint32_t colour) {
    std::fill_n(loop.pixels, pictureBytes / 4, colour);
    if (loop.segment != 0) {
        xcb_shm_put_image(loop.connection, loop.window, loop.context, windowWidth, windowHeight, 0, 0, windowWidth,
                          windowHeight, 0, 0, loop.depth, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, loop.segment, 0);
        // Waits until the server has read the segment, so that the next fill
        // does not write into it meanwhile.
        std::free(xcb_get_input_focus_reply(loop.connection, xcb_get_input_focus(loop.connection), nullptr));
        return;
    }
    for (int top = 0; top < windowHeight; top += bandRows) {
        const int rows = std::min(bandRows, windowHeight - top);
        xcb_put_image(loop.connection, XCB_IMAGE_FORMAT_Z_PIXMAP, loop.window, loop.context, windowWidth,
                      static_cast<std::uint16_t>(rows), 0, static_cast<std::int16_t>(top), 0, loop.depth,
                      static_cast<std::uint32_t>(rows) * rowBytes,
                      reinterpret_cast<const std::uint8_t*>(loop.pixels + std::size_t{windowWidth} * top));
    }
    xcb_flush(loop.connection);
}

// Handles every event that has come, without waiting for more.
void takeEvents(WindowLoop& loop) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(loop.connection)) {
        const int type = event->response_type & 0x7F;
        if (type == XCB_EXPOSE) loop.exposed = true;
        if (type == XCB_CLIENT_MESSAGE) {
            const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
            if (message->type == loop.protocols && message->data.data32[0] == loop.deleteWindow) loop.closing = true;
        }
        std::free(event);
    }
    if (xcb_connection_has_error(loop.connection) != 0) loop.closing = loop.failed = true;
    if (terminated != 0) loop.closing = true;
}

// Sleeps until the connection has something to read, SIGTERM or SIGINT comes,
// or `milliseconds` have passed (negative: no limit). The two signals are
// blocked outside the sleep, so one that comes before it ends it at once.
void sleepForEvents(const WindowLoop& loop, long long milliseconds) {
    xcb_flush(loop.connection);
    pollfd socket{xcb_get_file_descriptor(loop.connection), POLLIN, 0};
    const timespec pause{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1'000'000};
    ppoll(&socket, 1, milliseconds < 0 ? nullptr : &pause, &loop.waitMask);
}

// Whole milliseconds from now until `moment`; 0 when it has passed.
long long millisecondsUntil(Clock::time_point moment) {
    return std::max<long long>(0, std::chrono::ceil<std::chrono::milliseconds>(moment - Clock::now()).count());
}

// SIGTERM and SIGINT end the loop as the close button does.
void takeSignals(WindowLoop& loop) {
    sigset_t endSignals;
    sigemptyset(&endSignals);
    sigaddset(&endSignals, SIGTERM);
    sigaddset(&endSignals, SIGINT);
    sigprocmask(SIG_BLOCK, &endSignals, &loop.waitMask);
    sigdelset(&loop.waitMask, SIGTERM);
    sigdelset(&loop.waitMask, SIGINT);
    struct sigaction action = {};
    action.sa_handler = noteTermination;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

}  // namespace

int main(int argumentCount, char** arguments) {
    const bool waits = argumentCount == 3 && std::strcmp(arguments[2], "--wait") == 0;
    if (argumentCount != 2 && !waits) {
        std::fprintf(stderr, "usage: xcbWindowLoop RRGGBB [--wait]\n");
        return 2;
    }
    const auto colour = static_cast<std::uint32_t>(std::strtoul(arguments[1], nullptr, 16) & 0xFFFFFF);
    WindowLoop loop;
    takeSignals(loop);
    int screenIndex = 0;
    loop.connection = xcb_connect(nullptr, &screenIndex);
    if (xcb_connection_has_error(loop.connection) != 0) {
        std::fprintf(stderr, "xcbWindowLoop: cannot connect to the X server\n");
        xcb_disconnect(loop.connection);
        return 1;
    }
    const xcb_setup_t* setup = xcb_get_setup(loop.connection);
    xcb_screen_t* screen = screenNumbered(setup, screenIndex);
    if (screen == nullptr || !takesPlainPixels(setup, screen)) {
        std::fprintf(stderr, "xcbWindowLoop: the screen takes no 32-bit pixels of 8 bits a colour\n");
        xcb_disconnect(loop.connection);
        return 1;
    }
    openWindow(loop, screen);
    makePicture(loop);

    // The first picture waits for the window to be exposed: before, the
    // server would show nothing of it.
    bool shown = false;
    Clock::time_point nextFrame;
    for (;;) {
        takeEvents(loop);
        if (loop.closing) break;
        if (loop.exposed || (!waits && shown && Clock::now() >= nextFrame)) {
            loop.exposed = false;
            showPicture(loop, colour);
            shown = true;
            nextFrame = Clock::now() + framePause;
            continue;  // events may have come with the reply
        }
        long long milliseconds = -1;
        if (!waits && shown) {
            milliseconds = millisecondsUntil(nextFrame);
        }
        sleepForEvents(loop, milliseconds);
    }
    if (loop.segment != 0) {
        xcb_shm_detach(loop.connection, loop.segment);
        shmdt(loop.pixels);
    }
    xcb_disconnect(loop.connection);
    return loop.failed ? 1 : 0;
}

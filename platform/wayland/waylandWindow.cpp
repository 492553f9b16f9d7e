// platform/wayland/waylandWindow.cpp - the game's own window on a Wayland
// compositor, opened and closed for the shared platform code
// (platform/backend.h): the xdg-shell toplevel around the picture's surface,
// its title, app id and fixed size, its title bar, the configures and the
// close request.
//
// The backend's files, each calling only those listed under it:
//
//   waylandWindow      the toplevel; opening and closing it all
//   waylandInput       seat, pointer, keyboard -> the input state
//   waylandOutputs     the outputs' scales -> the surface's scale
//   waylandSurface     the picture's surface and buffers; presenting
//   waylandConnection  globals, libdecor's context, the waits
//
// and, shared with the X11 window, platform/desktop's wait, keys and
// failure words.
//
// Where the compositor offers to draw the title bar (xdg-decoration), the
// window makes its toplevel here and asks it to: libdecor, whose plugin
// brings a drawing and font library along, never starts. Elsewhere, and
// once the compositor says the window is to draw its title bar itself (at
// the start or later), libdecor's frame is the toplevel, and libdecor draws
// a title bar with the title and a close button where the compositor draws
// none. Either way the window asks for the picture's size as its least and
// largest; a size the compositor forces anyway (fullscreen, a tile, a resize
// of the floating window) gets buffers of that size with the picture in
// their middle.

#include <libdecor.h>

#include <cstdint>

#include "platform/backend.h"
#include "platform/desktop/desktopEntry.h"
#include "platform/inputState.h"
#include "platform/wayland/waylandConnection.h"
#include "platform/wayland/waylandInput.h"
#include "platform/wayland/waylandOutputs.h"
#include "platform/wayland/waylandSurface.h"
#include "platform/wayland/xdg-decoration-unstable-v1-client-protocol.h"
#include "platform/wayland/xdg-shell-client-protocol.h"

namespace {

constexpr std::uint32_t noMode = 0;  // the compositor has said no decoration mode yet

struct Window {
    wl_surface* surface = nullptr;
    int pictureWidth = 0;
    int pictureHeight = 0;
    bool configured = false;
    // The toplevel made here, while the compositor draws its title bar.
    xdg_surface* shellSurface = nullptr;
    xdg_toplevel* toplevel = nullptr;
    zxdg_toplevel_decoration_v1* decoration = nullptr;
    std::uint32_t decorationMode = noMode;  // as the compositor last said it
    int configuredWidth = 0;                // as the toplevel's last configure asked; 0: the window's choice
    int configuredHeight = 0;
    // libdecor's, once it is the toplevel.
    libdecor_frame* frame = nullptr;
    bool frameCommitted = false;
};

Window window;
libdecor_frame_interface frameInterface{};

// A configure's size, or the picture's when the configure leaves it to the
// window (a floating window), shown.
void showWindow(int width, int height) {
    if (width <= 0 || height <= 0) {
        width = window.pictureWidth;
        height = window.pictureHeight;
    }
    window.configured = true;
    sizePictureSurface(width, height);
    commitPictureSurface();
}

// libdecor fits the size a floating window is configured to into the least
// and largest size it was given, and for a window that cannot be resized
// makes the size committed both: a compositor that sizes a floating window
// anyway (sway's resize of a floating window) would get one that does not
// fill its place. So the size is read with no limits; the commit then asks
// for the size taken as the least and largest.
//
// libdecor works out those limits, in the frame's size with its title bar,
// before its plugin has made the title bar: the first commit asks for the
// picture's size without it, and a compositor that keeps a window within
// its limits (GNOME's) then sizes the frame so that the title bar takes 24
// lines off the picture. So the first size is committed twice, the second
// time with the title bar there, before the surface is.
void handleFrameConfigure(libdecor_frame* frame, libdecor_configuration* configuration, void*) {
    libdecor_frame_set_min_content_size(frame, 0, 0);
    libdecor_frame_set_max_content_size(frame, 0, 0);
    int width = 0;
    int height = 0;
    if (!libdecor_configuration_get_content_size(configuration, frame, &width, &height) || width <= 0 || height <= 0) {
        width = window.pictureWidth;
        height = window.pictureHeight;
    }
    libdecor_state* state = libdecor_state_new(width, height);
    libdecor_frame_commit(frame, state, configuration);
    if (!window.frameCommitted) libdecor_frame_commit(frame, state, nullptr);
    window.frameCommitted = true;
    libdecor_state_free(state);
    showWindow(width, height);
}

void handleFrameClose(libdecor_frame*, void*) { queueCloseRequest(); }

// The title bar's surfaces are synchronised with the picture's.
void handleFrameCommit(libdecor_frame*, void*) { commitPictureSurface(); }

void handleDismissPopup(libdecor_frame*, const char*, void*) {}

void openFrame() {
    frameInterface.configure = handleFrameConfigure;
    frameInterface.close = handleFrameClose;
    frameInterface.commit = handleFrameCommit;
    frameInterface.dismiss_popup = handleDismissPopup;
    window.frame = libdecor_decorate(waylandDecorContext(), window.surface, &frameInterface, nullptr);
    if (window.frame == nullptr) failToOpenWaylandWindow("libdecor kann keinen Rahmen machen");
    libdecor_frame_set_title(window.frame, programTitle().c_str());
    libdecor_frame_set_app_id(window.frame, desktopEntryId);
    libdecor_frame_set_min_content_size(window.frame, window.pictureWidth, window.pictureHeight);
    libdecor_frame_set_max_content_size(window.frame, window.pictureWidth, window.pictureHeight);
    // Without the capability to resize, no maximise button either.
    libdecor_frame_unset_capabilities(window.frame, LIBDECOR_ACTION_RESIZE);
    libdecor_frame_map(window.frame);
}

void destroyToplevel() {
    // The decoration goes before its toplevel, the toplevel before its surface.
    if (window.decoration != nullptr) zxdg_toplevel_decoration_v1_destroy(window.decoration);
    if (window.toplevel != nullptr) xdg_toplevel_destroy(window.toplevel);
    if (window.shellSurface != nullptr) xdg_surface_destroy(window.shellSurface);
    window.decoration = nullptr;
    window.toplevel = nullptr;
    window.shellSurface = nullptr;
}

void handleToplevelConfigure(void*, xdg_toplevel*, std::int32_t width, std::int32_t height, wl_array*) {
    window.configuredWidth = width;
    window.configuredHeight = height;
}

void handleToplevelClose(void*, xdg_toplevel*) { queueCloseRequest(); }

// The events of later versions than the shell's bound one never come.
const xdg_toplevel_listener toplevelListener = {handleToplevelConfigure, handleToplevelClose, nullptr, nullptr};

void handleDecorationConfigure(void*, zxdg_toplevel_decoration_v1*, std::uint32_t mode) {
    window.decorationMode = mode;
}

const zxdg_toplevel_decoration_v1_listener decorationListener = {handleDecorationConfigure};

// A configure ends with the shell surface's: the toplevel's size and the
// decoration's mode came before it. When the compositor wants the window to
// draw its title bar, libdecor's frame takes the surface over as a toplevel
// of its own, the surface taken off the screen first; as the least and
// largest size libdecor asks for the size taken (handleFrameConfigure), so
// does the window.
void handleShellSurfaceConfigure(void*, xdg_surface* shellSurface, std::uint32_t serial) {
    if (window.decorationMode != ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE) {
        unmapPictureSurface();
        destroyToplevel();
        openFrame();
        return;
    }
    xdg_surface_ack_configure(shellSurface, serial);
    const bool sizeGiven = window.configuredWidth > 0 && window.configuredHeight > 0;
    const int width = sizeGiven ? window.configuredWidth : window.pictureWidth;
    const int height = sizeGiven ? window.configuredHeight : window.pictureHeight;
    xdg_toplevel_set_min_size(window.toplevel, width, height);
    xdg_toplevel_set_max_size(window.toplevel, width, height);
    showWindow(width, height);
}

const xdg_surface_listener shellSurfaceListener = {handleShellSurfaceConfigure};

// The toplevel with the compositor's title bar; its first commit, with no
// buffer yet, asks for the first configure.
void openToplevel() {
    window.shellSurface = xdg_wm_base_get_xdg_surface(waylandShell(), window.surface);
    xdg_surface_add_listener(window.shellSurface, &shellSurfaceListener, nullptr);
    window.toplevel = xdg_surface_get_toplevel(window.shellSurface);
    xdg_toplevel_add_listener(window.toplevel, &toplevelListener, nullptr);
    window.decoration = zxdg_decoration_manager_v1_get_toplevel_decoration(waylandDecorationManager(), window.toplevel);
    zxdg_toplevel_decoration_v1_add_listener(window.decoration, &decorationListener, nullptr);
    zxdg_toplevel_decoration_v1_set_mode(window.decoration, ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
    xdg_toplevel_set_title(window.toplevel, programTitle().c_str());
    xdg_toplevel_set_app_id(window.toplevel, desktopEntryId);
    xdg_toplevel_set_min_size(window.toplevel, window.pictureWidth, window.pictureHeight);
    xdg_toplevel_set_max_size(window.toplevel, window.pictureWidth, window.pictureHeight);
    commitPictureSurface();
}

}  // namespace

void backendOpenWindow(int width, int height) {
    connectToCompositor();
    startInput();
    window.pictureWidth = width;
    window.pictureHeight = height;
    window.surface = makePictureSurface(width, height);
    startOutputs(window.surface);
    if (waylandDecorationManager() != nullptr) {
        openToplevel();
    } else {
        openFrame();
    }
    awaitCompositor(window.configured);
    // The pointer's and keyboard's enter come once the window is shown: the
    // first frame's poll sees where the pointer is.
    roundtripWayland();
}

// Also when the window never opened: each part gives back what it has.
void backendCloseWindow(int) {
    destroyToplevel();
    if (window.frame != nullptr) libdecor_frame_unref(window.frame);
    window = Window{};
    destroyPictureSurface();
    stopOutputs();
    stopInput();
    disconnectFromCompositor();
}

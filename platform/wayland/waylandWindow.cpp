// platform/wayland/waylandWindow.cpp - opening the window with libdecor: its
// title, app id and fixed size, the configures and the close button.
//
// libdecor makes the xdg-shell surface and toplevel itself, and draws a
// title bar with the title and a close button where the compositor draws
// none. The window asks for the picture's size as its least and largest; a
// size the compositor forces anyway (fullscreen, a tile) gets buffers of
// that size with the picture in their middle.

#include <libdecor.h>
#include <wayland-client.h>

#include "platform/desktop/desktopEntry.h"
#include "platform/inputState.h"
#include "platform/wayland/waylandBackend.h"
#include "platform/wayland/waylandBuffers.h"
#include "platform/wayland/waylandConnection.h"
#include "platform/wayland/waylandWindow.h"

namespace {

struct Window {
    wl_surface* surface = nullptr;
    libdecor* decor = nullptr;
    libdecor_frame* frame = nullptr;
    int pictureWidth = 0;
    int pictureHeight = 0;
    bool configured = false;
};

Window window;
libdecor_interface decorInterface{};
libdecor_frame_interface frameInterface{};

void handleDecorError(libdecor*, libdecor_error error, const char* message) {
    if (error == LIBDECOR_ERROR_COMPOSITOR_INCOMPATIBLE) {
        failToOpenWaylandWindow("der Compositor bietet keine Fenster an (xdg-shell fehlt)");
    }
    (void)message;  // a frame libdecor cannot place is its own affair
}

// The size a configure asks for, or the picture's when it leaves it to the
// window (a floating window).
void handleConfigure(libdecor_frame* frame, libdecor_configuration* configuration, void*) {
    int width = 0;
    int height = 0;
    if (!libdecor_configuration_get_content_size(configuration, frame, &width, &height) || width <= 0 ||
        height <= 0) {
        width = window.pictureWidth;
        height = window.pictureHeight;
    }
    libdecor_state* state = libdecor_state_new(width, height);
    libdecor_frame_commit(frame, state, configuration);
    libdecor_state_free(state);
    window.configured = true;
    sizeWindowBuffers(window.surface, width, height, window.pictureWidth, window.pictureHeight);
    wl_surface_commit(window.surface);
}

void handleClose(libdecor_frame*, void*) { queueCloseRequest(); }

// The title bar's surfaces are synchronised with the picture's.
void handleCommit(libdecor_frame*, void*) { wl_surface_commit(window.surface); }

void handleDismissPopup(libdecor_frame*, const char*, void*) {}

}  // namespace

bool waylandOpenWindow(int width, int height, const char* title) {
    if (!connectToCompositor()) return false;
    window.pictureWidth = width;
    window.pictureHeight = height;
    window.surface = wl_compositor_create_surface(waylandCompositor());
    decorInterface.error = handleDecorError;
    frameInterface.configure = handleConfigure;
    frameInterface.close = handleClose;
    frameInterface.commit = handleCommit;
    frameInterface.dismiss_popup = handleDismissPopup;
    window.decor = libdecor_new(waylandDisplay(), &decorInterface);
    if (window.decor == nullptr) failToOpenWaylandWindow("libdecor kann keinen Rahmen machen");
    window.frame = libdecor_decorate(window.decor, window.surface, &frameInterface, nullptr);
    if (window.frame == nullptr) failToOpenWaylandWindow("libdecor kann keinen Rahmen machen");
    libdecor_frame_set_title(window.frame, title);
    libdecor_frame_set_app_id(window.frame, desktopEntryId);
    libdecor_frame_set_min_content_size(window.frame, width, height);
    libdecor_frame_set_max_content_size(window.frame, width, height);
    // Without the capability to resize, no maximise button either.
    libdecor_frame_unset_capabilities(window.frame, LIBDECOR_ACTION_RESIZE);
    libdecor_frame_map(window.frame);
    while (!window.configured) dispatchWaylandEvents(-1);
    // The pointer's and keyboard's enter come once the window is shown: the
    // first frame's poll sees where the pointer is.
    roundtripWayland();
    return true;
}

wl_surface* waylandContentSurface() { return window.surface; }

PointOnPicture pointOnWindowPicture(int x, int y) {
    return pointOnPicture(x, y, windowPicturePlace(), window.pictureWidth, window.pictureHeight);
}

void waylandClose() {
    releaseWindowBuffers();
    if (window.frame != nullptr) libdecor_frame_unref(window.frame);
    if (window.decor != nullptr) libdecor_unref(window.decor);
    if (window.surface != nullptr) wl_surface_destroy(window.surface);
    window = Window{};
    disconnectFromCompositor();
}

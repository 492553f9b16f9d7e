// platform/wayland/waylandWindow.cpp - the game's own window on a Wayland
// compositor, opened and closed for the shared platform code
// (platform/backend.h): libdecor's frame around the picture's surface, its
// title, app id and fixed size, the configures and the close button.
//
// The backend's files, each calling only those listed under it:
//
//   waylandWindow      the frame; opening and closing it all
//   waylandInput       seat, pointer, keyboard -> the input state
//   waylandOutputs     the outputs' scales -> the surface's scale
//   waylandSurface     the picture's surface and buffers; presenting
//   waylandConnection  globals, libdecor's context, signals, the waits
//
// and waylandKeyStrings and waylandKeyUsage, the keys' own library.
//
// libdecor makes the xdg-shell surface and toplevel itself, and draws a
// title bar with the title and a close button where the compositor draws
// none. The window asks for the picture's size as its least and largest; a
// size the compositor forces anyway (fullscreen, a tile, a resize of the
// floating window) gets buffers of that size with the picture in their
// middle.

#include <libdecor.h>

#include "platform/backend.h"
#include "platform/desktop/desktopEntry.h"
#include "platform/inputState.h"
#include "platform/wayland/waylandConnection.h"
#include "platform/wayland/waylandInput.h"
#include "platform/wayland/waylandOutputs.h"
#include "platform/wayland/waylandSurface.h"

namespace {

struct Window {
    libdecor_frame* frame = nullptr;
    int pictureWidth = 0;
    int pictureHeight = 0;
    bool configured = false;
};

Window window;
libdecor_frame_interface frameInterface{};

// The size a configure asks for, or the picture's when it leaves it to the
// window (a floating window). libdecor fits the size a floating window is
// configured to into the least and largest size it was given, and for a
// window that cannot be resized makes the size committed both: a compositor
// that sizes a floating window anyway (sway's resize of a floating window)
// would get one that does not fill its place. So the size is read with no
// limits; the commit then asks for the size taken as the least and largest.
void handleConfigure(libdecor_frame* frame, libdecor_configuration* configuration, void*) {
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
    libdecor_state_free(state);
    window.configured = true;
    sizePictureSurface(width, height);
    commitPictureSurface();
}

void handleClose(libdecor_frame*, void*) { queueCloseRequest(); }

// The title bar's surfaces are synchronised with the picture's.
void handleCommit(libdecor_frame*, void*) { commitPictureSurface(); }

void handleDismissPopup(libdecor_frame*, const char*, void*) {}

}  // namespace

void backendOpenWindow(int width, int height) {
    connectToCompositor();
    startInput();
    window.pictureWidth = width;
    window.pictureHeight = height;
    wl_surface* surface = makePictureSurface(width, height);
    startOutputs(surface);
    frameInterface.configure = handleConfigure;
    frameInterface.close = handleClose;
    frameInterface.commit = handleCommit;
    frameInterface.dismiss_popup = handleDismissPopup;
    window.frame = libdecor_decorate(waylandDecorContext(), surface, &frameInterface, nullptr);
    if (window.frame == nullptr) failToOpenWaylandWindow("libdecor kann keinen Rahmen machen");
    libdecor_frame_set_title(window.frame, programTitle().c_str());
    libdecor_frame_set_app_id(window.frame, desktopEntryId);
    libdecor_frame_set_min_content_size(window.frame, width, height);
    libdecor_frame_set_max_content_size(window.frame, width, height);
    // Without the capability to resize, no maximise button either.
    libdecor_frame_unset_capabilities(window.frame, LIBDECOR_ACTION_RESIZE);
    libdecor_frame_map(window.frame);
    awaitCompositor(window.configured);
    // The pointer's and keyboard's enter come once the window is shown: the
    // first frame's poll sees where the pointer is.
    roundtripWayland();
}

// Also when the window never opened: each part gives back what it has.
void backendCloseWindow(int) {
    if (window.frame != nullptr) libdecor_frame_unref(window.frame);
    window = Window{};
    destroyPictureSurface();
    stopOutputs();
    stopInput();
    disconnectFromCompositor();
}

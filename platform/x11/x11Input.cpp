// platform/x11/x11Input.cpp - the X events of the window, the input they
// note, and the waits over them.

#include "platform/x11/x11Input.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>

#include "platform/backend.h"
#include "platform/desktop/desktopWait.h"
#include "platform/inputState.h"
#include "platform/mouse.h"
#include "platform/x11/x11Connection.h"
#include "platform/x11/x11Keyboard.h"
#include "platform/x11/x11Picture.h"
#include "platform/x11/x11Pointer.h"
#include "platform/x11/x11Window.h"

namespace {

// X's buttons 4 and 5 are the wheel's steps up and down.
constexpr xcb_button_t wheelUp = 4;
constexpr xcb_button_t wheelDown = 5;

X11PointerReading pointer;

// The pointer over the black border around the picture is outside the
// game's window: no hover arrow, and a click there makes no move.
void notePointer(const PointerNote& note) {
    if (note.news == PointerNews::none) return;
    const PointOnPicture point = pointOnX11Picture(note.x, note.y);
    if (note.news == PointerNews::at && point.onPicture) {
        notePointerMoved(point.x, point.y);
    } else {
        notePointerInside(false);
    }
}

// Where the pointer rests now, after the window moved or got another size
// under it; bounded at the start, as long as it takes later.
void takeRestingPointer(bool bounded) {
    const xcb_query_pointer_cookie_t cookie = xcb_query_pointer(x11Connection(), x11WindowId());
    const auto reply = awaitX11Reply<xcb_query_pointer_reply_t>(cookie.sequence, bounded);
    if (!reply || reply->same_screen == 0) return;
    const bool inside =
        reply->win_x >= 0 && reply->win_y >= 0 && reply->win_x < x11WindowWidth() && reply->win_y < x11WindowHeight();
    if (inside) notePointer(readPointerPlace(pointer, reply->win_x, reply->win_y));
}

std::int32_t buttonBit(xcb_button_t button) {
    switch (button) {
    case XCB_BUTTON_INDEX_1: return leftButton;
    case XCB_BUTTON_INDEX_2: return middleButton;
    case XCB_BUTTON_INDEX_3: return rightButton;
    default: return 0;
    }
}

// The wheel's steps, and the buttons; the place of a press is noted before
// it (handleEvent), so a poll after a stall reports it there.
void handleButton(const xcb_button_press_event_t& event, bool down) {
    if (down && (event.detail == wheelUp || event.detail == wheelDown)) {
        noteWheel(event.detail == wheelUp ? 1 : -1);
        return;
    }
    const std::int32_t bit = buttonBit(event.detail);
    if (bit != 0) noteButton(bit, down);
}

// Another program's grab of the keyboard (a window manager's shortcut)
// leaves the focus where it is.
void handleFocus(const xcb_focus_in_event_t& event, bool focused) {
    if (event.mode == XCB_NOTIFY_MODE_GRAB || event.mode == XCB_NOTIFY_MODE_UNGRAB) return;
    if (event.detail == XCB_NOTIFY_DETAIL_INFERIOR) return;
    noteFocus(focused);
    if (!focused) forgetKeysHeld();
}

// The window manager's close button asks by WM_DELETE_WINDOW; its ping
// goes back to the root window, as it asks.
void handleClientMessage(const xcb_client_message_event_t& event) {
    if (event.type != x11Atom(X11Atom::wmProtocols) || event.format != 32) return;
    const xcb_atom_t protocol = event.data.data32[0];
    if (protocol == x11Atom(X11Atom::wmDeleteWindow)) {
        queueCloseRequest();
    } else if (protocol == x11Atom(X11Atom::netWmPing)) {
        xcb_client_message_event_t pong = event;
        pong.window = x11Screen()->root;
        xcb_send_event(x11Connection(), 0, x11Screen()->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&pong));
    }
}

void handleConfigure(const xcb_configure_notify_event_t& event) {
    if (event.window != x11WindowId()) return;
    if (event.width != x11WindowWidth() || event.height != x11WindowHeight()) {
        noteX11WindowSize(event.width, event.height);
    }
    // The window may have moved under a resting pointer, or the picture in it.
    if (pointer.placed) takeRestingPointer(false);
}

void handleEvent(const xcb_generic_event_t& event) {
    const xcb_window_t window = x11WindowId();
    // A press notes where it was made first, before the button.
    notePointer(readPointerEvent(pointer, event));
    switch (event.response_type & 0x7F) {
    case 0: endOnX11Error(reinterpret_cast<const xcb_generic_error_t&>(event), window);
    case XCB_KEY_PRESS: noteKeyPress(reinterpret_cast<const xcb_key_press_event_t&>(event).detail); break;
    case XCB_KEY_RELEASE: noteKeyRelease(reinterpret_cast<const xcb_key_release_event_t&>(event).detail); break;
    case XCB_BUTTON_PRESS: handleButton(reinterpret_cast<const xcb_button_press_event_t&>(event), true); break;
    case XCB_BUTTON_RELEASE: handleButton(reinterpret_cast<const xcb_button_press_event_t&>(event), false); break;
    case XCB_MOTION_NOTIFY:
    case XCB_ENTER_NOTIFY:
    case XCB_LEAVE_NOTIFY: break;
    case XCB_FOCUS_IN: handleFocus(reinterpret_cast<const xcb_focus_in_event_t&>(event), true); break;
    case XCB_FOCUS_OUT: handleFocus(reinterpret_cast<const xcb_focus_in_event_t&>(event), false); break;
    case XCB_EXPOSE: {
        const auto& expose = reinterpret_cast<const xcb_expose_event_t&>(event);
        repaintPictureArea(expose.x, expose.y, expose.width, expose.height);
        break;
    }
    case XCB_CONFIGURE_NOTIFY: handleConfigure(reinterpret_cast<const xcb_configure_notify_event_t&>(event)); break;
    case XCB_MAP_NOTIFY: noteX11WindowMapped(); break;
    case XCB_DESTROY_NOTIFY:
        if (reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window == window) {
            endWithoutX11Display("Das Fenster wurde von außen geschlossen");
        }
        break;
    case XCB_CLIENT_MESSAGE: handleClientMessage(reinterpret_cast<const xcb_client_message_event_t&>(event)); break;
    case XCB_PROPERTY_NOTIFY:
        if (reinterpret_cast<const xcb_property_notify_event_t&>(event).atom == x11Atom(X11Atom::netFrameExtents)) {
            noteX11FrameExtents();
        }
        break;
    default:
        if (!takePictureEvent(event)) takeKeyboardEvent(event);
        break;
    }
}

// Takes every event there is without waiting; returns how many there were.
int takeEvents() {
    int taken = 0;
    while (xcb_generic_event_t* event = nextX11Event()) {
        handleEvent(*event);
        std::free(event);
        ++taken;
    }
    return taken;
}

}  // namespace

void waitForX11Events(int timeoutMilliseconds) {
    if (takeEvents() > 0) timeoutMilliseconds = 0;
    sleepUntilX11Readable(timeoutMilliseconds);
    takeEvents();
}

void startInput() {
    pointer.xwayland = isXwayland();
    startKeyboard();
}

void takeStartingInput() {
    const xcb_get_input_focus_cookie_t cookie = xcb_get_input_focus(x11Connection());
    const auto focus = awaitX11Reply<xcb_get_input_focus_reply_t>(cookie.sequence);
    if (focus && (focus->focus == x11WindowId() || focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT)) noteFocus(true);
    waitForX11Events(0);
    if (!pointer.placed) takeRestingPointer(true);
}

void backendTakeArrivedEvents() { waitForX11Events(0); }

// The window always sleeps, whatever is awaited.
bool backendWaitForEvents(Awaited) {
    waitForX11Events(-1);
    return true;
}

// A pause ends no earlier for input, so it does not wake for it: the
// events that come meanwhile wait in the connection for the next poll (a
// window manager's ping too, which needs no quicker answer). Only a close
// signal ends the pause at once: the game is ending, and what it would
// show after the pause nobody sees.
void backendPause(int milliseconds) {
    xcb_flush(x11Connection());
    const std::int64_t end = deadlineAfterMilliseconds(milliseconds);
    for (int left = millisecondsUntil(end); left > 0 && !isCloseRequested(); left = millisecondsUntil(end)) {
        waitForDescriptor(-1, 0, left);
    }
}

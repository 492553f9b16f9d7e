// The pointer's way in and out of the X11 window, from the events SDL hands
// over: X's crossing events as SDL_SYSWMEVENT, SDL's moves and presses. The
// sequences are those SDL 2 gave on sway's Xwayland and on Xvfb.

// Google Test first: X's headers, which SDL_syswm.h brings, define None.
#include <gtest/gtest.h>

#include "platform/sdl/sdlPointer.h"

#include <SDL_syswm.h>

#include <deque>
#include <ostream>
#include <vector>

// How Google Test shows a note.
std::ostream& operator<<(std::ostream& out, const PointerNote& note) {
    if (note.news == PointerNews::gone) return out << "gone";
    return out << "at " << note.x << ", " << note.y;
}

namespace {

PointerNote at(int x, int y) { return PointerNote{PointerNews::at, x, y}; }
const PointerNote gone{PointerNews::gone};

class SdlPointerTest : public testing::Test {
protected:
    std::deque<SDL_SysWMmsg> messages;  // the X events the SDL events point to

    SDL_Event xEvent(int type, int x, int y, int mode = NotifyNormal, int detail = NotifyAncestor) {
        SDL_SysWMmsg& message = messages.emplace_back();
        message.subsystem = SDL_SYSWM_X11;
        XEvent& event = message.msg.x11.event;
        event.type = type;
        if (type == EnterNotify || type == LeaveNotify) {
            event.xcrossing.x = x;
            event.xcrossing.y = y;
            event.xcrossing.mode = mode;
            event.xcrossing.detail = detail;
        }
        SDL_Event sdlEvent{};
        sdlEvent.syswm.type = SDL_SYSWMEVENT;
        sdlEvent.syswm.msg = &message;
        return sdlEvent;
    }

    // An EnterNotify as SDL hands it over: the X event, SDL's window event
    // and SDL's move to the place it names; X's KeymapNotify follows.
    std::vector<SDL_Event> enter(int x, int y, int mode = NotifyNormal) {
        return {xEvent(EnterNotify, x, y, mode), windowEvent(SDL_WINDOWEVENT_ENTER), motion(x, y),
                xEvent(KeymapNotify, 0, 0)};
    }

    // A LeaveNotify: the X event, SDL's move to its place, SDL's window event.
    std::vector<SDL_Event> leave(int x, int y, int mode = NotifyNormal, int detail = NotifyAncestor) {
        return {xEvent(LeaveNotify, x, y, mode, detail), motion(x, y), windowEvent(SDL_WINDOWEVENT_LEAVE)};
    }

    static SDL_Event motion(int x, int y) {
        SDL_Event event{};
        event.motion.type = SDL_MOUSEMOTION;
        event.motion.x = x;
        event.motion.y = y;
        return event;
    }

    static SDL_Event button(Uint32 type, int x, int y) {
        SDL_Event event{};
        event.button.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
        return event;
    }

    static SDL_Event windowEvent(Uint8 what) {
        SDL_Event event{};
        event.window.type = SDL_WINDOWEVENT;
        event.window.event = what;
        return event;
    }
};

std::vector<SDL_Event> operator+(std::vector<SDL_Event> first, const std::vector<SDL_Event>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The notes that say something, in order, and whether the pointer is
// placed at the end.
struct Reading {
    std::vector<PointerNote> notes;
    bool placed = false;
};

Reading readAll(const std::vector<SDL_Event>& events) {
    SdlPointerReading reading;
    Reading result;
    for (const SDL_Event& event : events) {
        const PointerNote note = readPointerEvent(reading, event);
        if (note.news != PointerNews::none) result.notes.push_back(note);
    }
    result.placed = isPointerPlaced(reading);
    return result;
}

TEST_F(SdlPointerTest, ThePointerIsWhereXSaysItMovedInsideTheWindow) {
    struct PointerCase {
        const char* name;
        std::vector<SDL_Event> events;
        std::vector<PointerNote> expected;
        bool placed;
    };
    const PointerCase cases[] = {
        {"Xwayland maps the window under its pointer at the screen's centre: no place",
         enter(400, 350) + leave(400, 350) + enter(400, 350),
         {gone},
         false},
        {"it comes in: the EnterNotify names where Xwayland last saw it, the move where it is",
         enter(408, 266) + std::vector<SDL_Event>{motion(108, 266), motion(120, 266)},
         {at(108, 266), at(120, 266)},
         true},
        {"it goes out and back: SDL's move to the LeaveNotify's place counts no more",
         enter(10, 10) + std::vector<SDL_Event>{motion(300, 200)} + leave(300, 200) + enter(300, 200) +
             std::vector<SDL_Event>{motion(310, 200)},
         {at(300, 200), gone, at(310, 200)},
         true},
        {"another program grabs the pointer: X's LeaveNotify of mode grab, nothing after",
         enter(10, 10) + std::vector<SDL_Event>{motion(300, 400)} + leave(300, 400, NotifyGrab),
         {at(300, 400), gone},
         false},
        {"its grab ends over the window: inside again, placed by the next move",
         leave(300, 400, NotifyGrab) + enter(500, 100, NotifyUngrab) + std::vector<SDL_Event>{motion(501, 100)},
         {gone, at(501, 100)},
         true},
        {"into and out of a window inside this one: the pointer stays",
         enter(10, 10) + std::vector<SDL_Event>{motion(50, 60)} + leave(50, 60, NotifyNormal, NotifyInferior) +
             std::vector<SDL_Event>{xEvent(EnterNotify, 55, 60, NotifyNormal, NotifyInferior), motion(55, 60)},
         {at(50, 60), at(50, 60), at(55, 60)},
         true},
        {"a press where the pointer came in, before any move: placed by the press",
         enter(250, 300) + std::vector<SDL_Event>{button(SDL_MOUSEBUTTONDOWN, 250, 300)},
         {at(250, 300)},
         true},
        {"a button held out of the window: moves and the release outside say nothing",
         enter(10, 10) +
             std::vector<SDL_Event>{motion(400, 400), button(SDL_MOUSEBUTTONDOWN, 400, 400), motion(700, 400)} +
             leave(799, 400) + std::vector<SDL_Event>{motion(900, 400), button(SDL_MOUSEBUTTONUP, 900, 400)},
         {at(400, 400), at(400, 400), at(700, 400), gone},
         false},
        {"SDL's moves and window events before X said it entered",
         {windowEvent(SDL_WINDOWEVENT_ENTER), motion(5, 5)},
         {},
         false},
    };
    for (const PointerCase& c : cases) {
        const Reading reading = readAll(c.events);
        EXPECT_EQ(reading.notes, c.expected) << c.name;
        EXPECT_EQ(reading.placed, c.placed) << c.name;
    }
}

}  // namespace

// platform/desktop/desktopFailure.cpp - the line that says why no window can
// open.

#include "platform/desktop/desktopFailure.h"

#include <cstdio>
#include <cstdlib>

#include "platform/desktop/desktopWait.h"

namespace {

constexpr const char* prefix = "Viererreihe: Das Fenster konnte nicht geöffnet werden: ";

[[noreturn]] void failWith(const std::string& line) {
    std::fputs(line.c_str(), stderr);
    // std::exit runs static destructors and exit handlers, but not the destructors of the callers'
    // local objects.
    std::exit(noWindowStatus);
}

}  // namespace

void failToOpenWindow(const std::string& reason, const std::string& tried) {
    failWith(prefix + reason + " (versucht: " + tried + ")\n");
}

void failWithoutAnyDisplay() {
    // `prefix` and the text are both character pointers, which + cannot join, so one becomes a
    // std::string first.
    failWith(std::string(prefix) + "keine Anzeige gefunden (DISPLAY oder WAYLAND_DISPLAY fehlt)\n");
}

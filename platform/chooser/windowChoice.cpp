// platform/chooser/windowChoice.cpp - the choice between the X11 and the
// Wayland window, by the environment and a look at the window systems'
// sockets.

#include "platform/chooser/windowChoice.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "platform/chooser/compositorCheck.h"
#include "platform/chooser/windowPrograms.h"
#include "platform/chooser/xServerCheck.h"

namespace {

bool isSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

bool isNamed(std::string_view entry, std::string_view driver) {
    if (entry.size() != driver.size()) return false;
    for (std::size_t i = 0; i < entry.size(); ++i) {
        const char letter = entry[i] >= 'A' && entry[i] <= 'Z' ? static_cast<char>(entry[i] - 'A' + 'a') : entry[i];
        if (letter != driver[i]) return false;
    }
    return true;
}

// The window of the game an entry of SDL_VIDEODRIVER names, if any.
std::optional<WindowProgram> windowNamed(std::string_view entry) {
    if (isNamed(entry, "x11")) return WindowProgram::x11;
    if (isNamed(entry, "wayland")) return WindowProgram::wayland;
    return std::nullopt;
}

// One deadline for the whole choice: the looks at both displays share it.
ChoiceClock::time_point choiceDeadline;

std::chrono::milliseconds timeLeft() {
    return std::max(std::chrono::ceil<std::chrono::milliseconds>(choiceDeadline - ChoiceClock::now()),
                    std::chrono::milliseconds{0});
}

bool canOpen(WindowProgram program) {
    return program == WindowProgram::wayland ? isCompositorAnswering(timeLeft()) : isXServerAnswering(timeLeft());
}

// What SDL_VIDEODRIVER asks for (windowChoice.h); nothing when it names
// neither of the game's windows.
std::optional<WindowProgram> windowAskedFor(std::string_view drivers) {
    std::optional<WindowProgram> firstNamed;
    while (true) {
        const std::size_t comma = drivers.find(',');
        if (const std::optional<WindowProgram> named = windowNamed(drivers.substr(0, comma))) {
            if (canOpen(*named)) return named;
            if (!firstNamed) firstNamed = named;
        }
        if (comma == std::string_view::npos) return firstNamed;
        drivers.remove_prefix(comma + 1);
    }
}

}  // namespace

WindowProgram chooseWindowProgram() {
    choiceDeadline = ChoiceClock::now() + choiceTimeout;
    if (isSet("SDL_VIDEODRIVER")) {
        if (const std::optional<WindowProgram> asked = windowAskedFor(std::getenv("SDL_VIDEODRIVER"))) return *asked;
    }
    if (isSet("WAYLAND_DISPLAY") && (!isSet("DISPLAY") || isCompositorAnswering(timeLeft()))) {
        return WindowProgram::wayland;
    }
    return WindowProgram::x11;
}

const char* windowProgramFileName(WindowProgram program) {
    return program == WindowProgram::wayland ? waylandProgramFileName : x11ProgramFileName;
}

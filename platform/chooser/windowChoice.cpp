// platform/chooser/windowChoice.cpp - the choice between the X11 and the
// Wayland window, by the environment and a look at the compositor's socket.

#include "platform/chooser/windowChoice.h"

#include <cstdlib>
#include <cstring>

#include "platform/chooser/compositorCheck.h"
#include "platform/chooser/windowPrograms.h"

namespace {

bool isSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

}  // namespace

WindowProgram chooseWindowProgram() {
    if (isSet("SDL_VIDEODRIVER")) {
        return std::strcmp(std::getenv("SDL_VIDEODRIVER"), "wayland") == 0 ? WindowProgram::wayland
                                                                           : WindowProgram::x11;
    }
    if (isSet("WAYLAND_DISPLAY") && (!isSet("DISPLAY") || isCompositorAnswering())) return WindowProgram::wayland;
    return WindowProgram::x11;
}

const char* windowProgramFileName(WindowProgram program) {
    return program == WindowProgram::wayland ? waylandProgramFileName : x11ProgramFileName;
}

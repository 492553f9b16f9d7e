// platform/sdl/sdlProcess.cpp - the start and end of the game's process.

#include <SDL.h>

#include <cstdlib>
#include "platform/process.h"
#include "platform/programName.h"
#include "platform/sdl/sdlWindow.h"

void startPlatform(int argumentCount, char** arguments) {
    setWindowTitle(programName(argumentCount > 0 ? arguments[0] : nullptr).c_str());
}

void endProcess(int status) {
    SDL_Quit();
    std::exit(status);
}

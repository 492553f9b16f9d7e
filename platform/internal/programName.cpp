// platform/internal/programName.cpp - the executable's name for the window title.

#include "platform/internal/programName.h"

std::string programName(const char* path) {
    std::string name{path == nullptr ? "" : path};
    name.erase(0, name.find_last_of('/') + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos) name.erase(dot);
    return name;
}

// platform/process.cpp - the start and end of the process, the same for
// every backend: the window's title from the executable's name, and the
// window given back before the process ends.

#include <csignal>
#include <cstdlib>
#include <string_view>

#include "platform/backend.h"
#include "platform/process.h"

namespace {

// A write the file-size limit refuses, or one into a pipe nobody reads,
// fails as any write may (the log's line then goes to standard error, and a
// line lost there changes no status): neither ends the game by a signal.
void ignoreWriteSignals() {
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
}

// The most bytes of title the window gets. A file name has at most 255
// bytes, and each of them becomes at most 3 bytes of U+FFFD, so the title of
// any executable's real name fits whole; only a first argument made up to be
// longer is cut. One Wayland message holds 4096 bytes, the title, its
// length and the header included, which leaves the request plenty of room.
constexpr std::size_t maxTitleBytes = 768;

constexpr std::string_view replacementCharacter = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

struct Character {
    std::size_t bytes;
    bool wellFormed;
};

// The character at the start of `text` (not empty), by Unicode's table of
// well-formed UTF-8: a whole one and its length, or else the longest start
// of one that `text` has (one byte at least), which stands for one
// ill-formed character. Overlong forms, surrogates and code points past
// U+10FFFF are ill-formed from their first or second byte on.
Character characterAt(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) return {1, true};
    std::size_t bytes = 0;
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        bytes = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        bytes = 3;
        if (lead == 0xE0) secondLow = 0xA0;
        if (lead == 0xED) secondHigh = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        bytes = 4;
        if (lead == 0xF0) secondLow = 0x90;
        if (lead == 0xF4) secondHigh = 0x8F;
    } else {
        return {1, false};
    }
    for (std::size_t i = 1; i < bytes; ++i) {
        if (i == text.size()) return {i, false};
        const auto next = static_cast<unsigned char>(text[i]);
        if (next < (i == 1 ? secondLow : 0x80) || next > (i == 1 ? secondHigh : 0xBF)) return {i, false};
    }
    return {bytes, true};
}

// `name` as well-formed UTF-8, each ill-formed sequence replaced by U+FFFD,
// and cut after the last whole character that fits maxTitleBytes.
std::string titleFrom(std::string_view name) {
    std::string title;
    while (!name.empty()) {
        const Character character = characterAt(name);
        const std::string_view shown = character.wellFormed ? name.substr(0, character.bytes) : replacementCharacter;
        if (title.size() + shown.size() > maxTitleBytes) break;
        title.append(shown);
        name.remove_prefix(character.bytes);
    }
    return title;
}

std::string title;

}  // namespace

// The file name of the first argument without its directory and without the
// part from its last "." on: "/usr/games/viererreihe.bin" gives "viererreihe".
// The window's title library wants well-formed UTF-8 of a length one Wayland
// message holds, so the name is made that (titleFrom).
void startPlatform(int argumentCount, char** arguments) {
    ignoreWriteSignals();
    std::string name = argumentCount > 0 && arguments[0] != nullptr ? arguments[0] : "";
    name.erase(0, name.find_last_of('/') + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos) name.erase(dot);
    title = titleFrom(name);
}

const std::string& programTitle() { return title; }

void endProcess(int status) {
    backendCloseWindow(status);
    std::exit(status);
}

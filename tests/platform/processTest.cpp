// tests/platform/processTest.cpp - the window's title from the first
// argument: its file name without directory and extension, made well-formed
// UTF-8 with U+FFFD for each ill-formed sequence, and cut at a whole
// character to what one message to the title bar takes.
// Platform layer tests.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/process.h"

namespace {

constexpr std::size_t maxTitleBytes = 768;
const std::string replaced = "\xEF\xBF\xBD";  // U+FFFD

std::string titleFor(std::string firstArgument) {
    std::vector<char*> arguments{firstArgument.data(), nullptr};
    startPlatform(1, arguments.data());
    return programTitle();
}

std::string repeated(const std::string& text, std::size_t times) {
    std::string all;
    for (std::size_t i = 0; i < times; ++i) all += text;
    return all;
}

TEST(ProcessTest, TheTitleIsTheFileNameAsWellFormedUtf8) {
    const struct {
        const char* name;
        std::string argument;
        std::string title;
    } cases[] = {
        {"directory and extension go", "/usr/games/viererreihe.bin", "viererreihe"},
        {"two, three and four bytes stay", "/opt/Vierer-\xC3\xA4\xE2\x82\xAC\xF0\x9D\x84\x9E",
         "Vierer-\xC3\xA4\xE2\x82\xAC\xF0\x9D\x84\x9E"},
        {"a byte that starts nothing", "vier\xFFreihe", "vier" + replaced + "reihe"},
        {"continuation bytes alone, one each", "\x80\xBF", replaced + replaced},
        {"a character cut short at the end, once", "reihe\xE2\x82", "reihe" + replaced},
        {"a character cut short by ASCII", "\xE2\x82x", replaced + "x"},
        {"a character cut short by its extension", "/bin/vier\xC3.bin", "vier" + replaced},
        {"an overlong slash, two", "\xC0\xAF", replaced + replaced},
        {"an overlong three-byte form, three", "\xE0\x80\xAF", replaced + replaced + replaced},
        {"a surrogate, three", "\xED\xA0\x80", replaced + replaced + replaced},
        {"past U+10FFFF, four", "\xF4\x90\x80\x80", replaced + replaced + replaced + replaced},
        {"a lead byte no character has", "\xF5\xBF", replaced + replaced},
    };
    for (const auto& c : cases) EXPECT_EQ(titleFor(c.argument), c.title) << c.name;
}

// A real file name (255 bytes at most) keeps all of it, every byte of it
// replaced or not; a made-up longer first argument is cut after the last
// whole character that fits.
TEST(ProcessTest, ALongTitleIsCutAtAWholeCharacter) {
    const std::string umlaut = "\xC3\xA4";
    const std::string clef = "\xF0\x9D\x84\x9E";
    const struct {
        const char* name;
        std::string argument;
        std::string title;
    } cases[] = {
        {"exactly the most", std::string(maxTitleBytes, 'a'), std::string(maxTitleBytes, 'a')},
        {"one byte more", std::string(maxTitleBytes + 1, 'a'), std::string(maxTitleBytes, 'a')},
        {"5000 bytes", "/usr/games/" + std::string(5000, 'a'), std::string(maxTitleBytes, 'a')},
        {"two-byte characters after one byte", "a" + repeated(umlaut, 500), "a" + repeated(umlaut, 383)},
        {"four-byte characters after two bytes", "aa" + repeated(clef, 200), "aa" + repeated(clef, 191)},
        {"a longest file name of bad bytes", std::string(255, '\xFF'), repeated(replaced, 255)},
        {"bad bytes past the most", "a" + std::string(300, '\xFF'), "a" + repeated(replaced, 255)},
    };
    for (const auto& c : cases) EXPECT_EQ(titleFor(c.argument), c.title) << c.name;
}

}  // namespace

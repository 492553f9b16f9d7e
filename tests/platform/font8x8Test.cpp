// tests/platform/font8x8Test.cpp - the 8 x 8 font: coverage, fallback glyph,
// where glyphs sit in their cell, and that look-alike characters stay apart.
// Platform layer tests: need only the font itself.

#include "platform/font8x8.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <string_view>

namespace {

constexpr unsigned char firstPrintable = 0x20;
constexpr unsigned char lastPrintable = 0x7E;
constexpr int descenderRow = glyphPixels - 1;
constexpr int baselineRow = descenderRow - 1;

// Smallest number of pixels in which two look-alike glyphs must differ to be
// told apart on screen; one stray pixel is easy to miss.
constexpr int lookAlikeMinimumPixels = 3;

std::string describe(unsigned char character) {
    if (character >= firstPrintable && character <= lastPrintable) return std::string("'") + char(character) + "'";
    return "0x" + std::to_string(character);
}

int pixelDifference(const GlyphRows& a, const GlyphRows& b) {
    int pixels = 0;
    for (int row = 0; row < glyphPixels; ++row) pixels += std::popcount(std::uint8_t(a[row] ^ b[row]));
    return pixels;
}

// True when the set pixels form exactly the outline of a rectangle at least
// three pixels wide and high, with nothing inside it and nothing around it.
bool isHollowBox(const GlyphRows& glyph) {
    int top = -1;
    int bottom = -1;
    for (int row = 0; row < glyphPixels; ++row) {
        if (glyph[row] == 0) continue;
        if (top < 0) top = row;
        bottom = row;
    }
    if (top < 0 || bottom - top < 2) return false;
    const std::uint8_t edge = glyph[top];
    if (std::popcount(edge) < 3) return false;
    const std::uint8_t leftBit = std::bit_floor(edge);
    const std::uint8_t rightBit = edge & -edge;
    if (edge != std::uint8_t(((leftBit << 1) - 1) & ~(rightBit - 1))) return false;  // edge is one run
    if (glyph[bottom] != edge) return false;
    for (int row = top + 1; row < bottom; ++row) {
        if (glyph[row] != (leftBit | rightBit)) return false;
    }
    return true;
}

TEST(Font8x8Test, SpaceIsBlankAndEveryOtherPrintableGlyphShowsSomething) {
    EXPECT_EQ(glyphRows(' '), GlyphRows{});
    for (unsigned char character = firstPrintable + 1; character <= lastPrintable; ++character) {
        EXPECT_NE(glyphRows(character), GlyphRows{}) << describe(character) << " is blank";
    }
}

TEST(Font8x8Test, PrintableGlyphsAndTheFallbackAreAllDifferent) {
    const GlyphRows& fallback = glyphRows(0x00);
    for (unsigned char first = firstPrintable; first <= lastPrintable; ++first) {
        EXPECT_NE(glyphRows(first), fallback) << describe(first) << " looks like the fallback box";
        for (unsigned char second = first + 1; second <= lastPrintable; ++second) {
            EXPECT_NE(glyphRows(first), glyphRows(second)) << describe(first) << " and " << describe(second);
        }
    }
}

TEST(Font8x8Test, CharactersOutsidePrintableAsciiGetTheHollowBox) {
    const unsigned char outside[] = {0x00, 0x1F, 0x7F, 0x80, 0xC3, 0xFF};
    EXPECT_TRUE(isHollowBox(glyphRows(outside[0])));
    for (const unsigned char character : outside) {
        EXPECT_EQ(glyphRows(character), glyphRows(outside[0])) << describe(character);
    }
    // A byte of UTF-8 text passed as a plain (possibly signed) char lands here too.
    const char umlautLeadByte = "\xC3\xA4"[0];
    EXPECT_EQ(glyphRows(umlautLeadByte), glyphRows(outside[0]));
}

TEST(Font8x8Test, RowsRunTopToBottomWithTheLeftmostPixelInBitSeven) {
    const GlyphRows letterL{0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0xFC, 0x00};
    EXPECT_EQ(glyphRows('L'), letterL);
}

struct RowUseCase {
    const char* name;
    std::string_view characters;
    int row;
    bool used;
};

TEST(Font8x8Test, GlyphsSitOnTheBaselineAndOnlyDescendersUseTheLastRow) {
    const std::string_view capitals = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const std::string_view digits = "0123456789";
    const std::string_view shortLowerCase = "acemnorsuvwxz";
    const std::string_view lowerCaseOnBaseline = "abcdefhiklmnorstuvwxz";
    const RowUseCase cases[] = {
        {"capitals reach the top row", capitals, 0, true},
        {"capitals stand on the baseline", capitals, baselineRow, true},
        {"capitals leave the descender row free", capitals, descenderRow, false},
        {"digits reach the top row", digits, 0, true},
        {"digits stand on the baseline", digits, baselineRow, true},
        {"digits leave the descender row free", digits, descenderRow, false},
        {"short lower case stays below the ascender rows", shortLowerCase, 0, false},
        {"short lower case stays below the ascender rows", shortLowerCase, 1, false},
        {"lower case stands on the baseline", lowerCaseOnBaseline, baselineRow, true},
        {"lower case leaves the descender row free", lowerCaseOnBaseline, descenderRow, false},
        {"descenders reach the last row", "gjpqy,;", descenderRow, true},
    };
    for (const RowUseCase& useCase : cases) {
        for (const char character : useCase.characters) {
            EXPECT_EQ(glyphRows(character)[useCase.row] != 0, useCase.used)
                << useCase.name << ": " << describe(character) << " row " << useCase.row;
        }
    }
}

TEST(Font8x8Test, LookAlikeCharactersDifferInSeveralPixels) {
    // Pairs of the same outline; pairs told apart by an extra stroke (n and
    // h, : and ;) are left out, as one added pixel there is plain to see.
    const char* lookAlikes[] = {"0O", "0D", "0Q", "Il", "I1", "l1", "I|", "l|", "1|", "1i", "il",
                                "5S", "2Z", "8B", "gq", "gy", "uv", "hb", "mn", "ec", "oa", "/l"};
    for (const char* pair : lookAlikes) {
        EXPECT_GE(pixelDifference(glyphRows(pair[0]), glyphRows(pair[1])), lookAlikeMinimumPixels)
            << describe(pair[0]) << " and " << describe(pair[1]);
    }
}

}  // namespace

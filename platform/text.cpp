// platform/text.cpp - printing lines of text in the 8 x 8 font.

#include "platform/text.h"

#include "platform/font8x8.h"
#include "platform/screen.h"
#include "platform/screenPage.h"

namespace {

// Clearing the screen puts the cursor home: a cursor set before the last
// clear counts as home.
struct TextCursor {
    int row = 0;
    int column = 0;
    int clearCount = 0;  // screenClearCount() when the cursor was last moved
};

TextCursor cursor;

void drawCell(int row, int column, unsigned char character) {
    const GlyphRows& glyph = glyphRows(character);
    std::uint32_t* pixels = screenPixels();
    const int width = screenWidth();
    for (int line = 0; line < textCellPixels; ++line) {
        std::uint32_t* target =
            pixels + static_cast<std::size_t>(row * textCellPixels + line) * width + column * textCellPixels;
        for (int bit = 0; bit < textCellPixels; ++bit) {
            const bool set = (glyph[line] >> (textCellPixels - 1 - bit)) & 1U;
            target[bit] = set ? screenForegroundColour : screenBackgroundColour;
        }
    }
}

}  // namespace

void printLine(std::string_view text) {
    if (!isScreenOpen()) return;
    if (cursor.clearCount != screenClearCount()) cursor = TextCursor{0, 0, screenClearCount()};
    const int columns = screenWidth() / textCellPixels;
    const int rows = screenHeight() / textCellPixels;
    const int firstRow = cursor.row;
    lockScreen();
    for (const char character : text) {
        if (cursor.column == columns) {
            cursor.column = 0;
            ++cursor.row;
        }
        if (cursor.row < rows) drawCell(cursor.row, cursor.column, static_cast<unsigned char>(character));
        ++cursor.column;
    }
    const int lastRow = cursor.row;
    cursor.column = 0;
    ++cursor.row;
    unlockScreen(firstRow * textCellPixels, lastRow * textCellPixels + textCellPixels - 1);
}

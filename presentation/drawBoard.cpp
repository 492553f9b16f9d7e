// presentation/drawBoard.cpp - background, tokens, arrows.

#include "presentation/drawBoard.h"

#include "platform/mouse.h"
#include "platform/screen.h"
#include "presentation/gameAssets.h"
#include "presentation/layout.h"
#include "rules/gameState.h"

// Paints back to front, since later copies cover earlier ones. The hover arrow shares its position
// with the column's neutral arrow, so it has to come last. Board and pictures come from the
// globals gameState and gameAssets, so the pictures must be loaded before the first call.
void drawBoard(PlayerId currentPlayer) {
    const Board& board = gameState.board;
    copyImageOpaque(0, 0, gameAssets.background);
    for (int column = 0; column < boardColumns; ++column) {
        for (int row = 0; row < boardRows; ++row) {
            const Cell cell = board.cells[cellIndex(column, row)];
            if (cell == redPlayer)
                copyImageTransparent(tokenLeftPixel(column), tokenTopPixel(row), gameAssets.redToken);
            if (cell == yellowPlayer) {
                copyImageTransparent(tokenLeftPixel(column), tokenTopPixel(row), gameAssets.yellowToken);
            }
        }
    }
    for (int column = 0; column < boardColumns; ++column) {
        if (!isColumnFull(board, column))
            copyImageTransparent(arrowLeftPixel(column), arrowTopPixel, gameAssets.neutralArrow);
    }
    MouseState pointer;
    pollMouse(pointer);
    // Only x is looked at, so the pointer's height on the screen makes no difference.
    const std::optional<int> hovered = columnAt(pointer.x);
    if (!hovered) return;
    // Drawn without asking whether the column is full, so a full column shows this arrow although
    // it has no neutral one.
    const Image arrow = currentPlayer == redPlayer ? gameAssets.redArrow : gameAssets.yellowArrow;
    copyImageTransparent(arrowLeftPixel(*hovered), arrowTopPixel, arrow);
}

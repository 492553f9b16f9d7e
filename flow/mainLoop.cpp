// flow/mainLoop.cpp - the entry point's work and the frame loop.

#include "flow/mainLoop.h"

#include "flow/roundEnd.h"
#include "platform/keys.h"
#include "platform/mouse.h"
#include "platform/pause.h"
#include "platform/process.h"
#include "platform/screen.h"
#include "presentation/drawBoard.h"
#include "presentation/gameAssets.h"
#include "presentation/layout.h"
#include "rules/gameState.h"

namespace {

constexpr int clickPauseMilliseconds = 150;
constexpr int framePauseMilliseconds = 25;
constexpr int normalEndStatus = 0;

// One frame: poll, draw, the click, show, pause, the round end.
void runFrame() {
    MouseState& mouse = gameState.mouse;
    pollMouse(mouse);  // fills all five fields: nothing of the frame before is left
    gameState.lastKey = readKey();

    lockScreen();
    clearScreen();
    drawBoard(gameState.currentPlayer);
    if (mouse.buttons == leftButton) {
        pauseMilliseconds(clickPauseMilliseconds);
        makeMove(mouse.x);
    }
    unlockScreen(0, screenHeightPixels - 1);

    pauseMilliseconds(framePauseMilliseconds);
    handleRoundEnd(gameState);
}

// True when the frame just run should be the last.
bool isGameOver() { return gameState.lastKey == closeKeyString || gameState.quitRequested == 1; }

// What a frame starts from besides the input: the board and the player to move.
struct Position {
    Board board;
    PlayerId currentPlayer;
};

Position currentPosition() { return {gameState.board, gameState.currentPlayer}; }

bool isSamePosition(const Position& a, const Position& b) {
    return a.board.cells == b.board.cells && a.currentPlayer == b.currentPlayer;
}

// Nothing in the game moves by itself. A frame that read no key, polled the
// mouse as the frame before did and left the position as it found it drew
// the picture the frame before drew; as long as no input arrives, every frame
// after it would do the same again, so the loop may sleep until input comes.
// (The drawing's own poll could only differ from the frame's after input.)
bool isSettled(const Position& before, const MouseState& mouseBefore) {
    return gameState.lastKey.empty() && gameState.mouse == mouseBefore && isSamePosition(before, currentPosition());
}

}  // namespace

void runGame(int argumentCount, char** arguments) {
    startPlatform(argumentCount, arguments);
    gameState = GameState{};
    gameAssets = GameAssets{};
    openScreen(screenWidthPixels, screenHeightPixels, screenBitsPerPixel, screenPages);
    loadGameAssets();
    MouseState mouseBefore{-2, -2, -2, -2, -2};  // no poll gives this: the first frame is never settled
    for (;;) {
        const Position before = currentPosition();
        runFrame();
        if (isGameOver()) break;
        if (isSettled(before, mouseBefore)) waitForInput();
        mouseBefore = gameState.mouse;
    }
    destroyGameAssets();
    endProcess(normalEndStatus);
}

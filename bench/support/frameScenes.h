// bench/support/frameScenes.h - one frame of the game composed three ways, so
// the benchmarks can time them side by side and check they agree pixel for
// pixel:
//   - by the game: clearScreen and drawBoard (or, for a scene drawBoard
//     never draws, clearScreen and the same copies one by one) into page 0;
//   - by a straightforward per-pixel loop over plain arrays;
//   - and the floor: one page-sized memset and one page-sized memcpy.
// Everything runs on the headless backend.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/image.h"
#include "rules/board.h"

struct FrameScene {
    std::string name;
    Board board;
    PlayerId currentPlayer = redPlayer;
    int hoveredColumn = -1;          // the pointer's column; -1: outside the window
    bool everyNeutralArrow = false;  // also over full columns: more than drawBoard ever draws
};

// The empty board, 21 tokens (columns 0-2 full, 3 tokens in column 3), the
// full board, and the busiest frame: 42 tokens and 8 arrows. The pointer is
// over column 3 in each.
std::vector<FrameScene> benchScenes();

// `tokens` tokens (0..42) filled column by column from the bottom.
FrameScene sceneWithTokens(int tokens);

// Opens the headless 800 x 700 screen, takes its lock for good (so no
// picture reaches the headless window, whose recording is not under test),
// loads the game's six images from the working directory with loadBitmap,
// and makes the plain arrays of the same pixels. False, with
// a message on standard error, when an image file is missing.
bool openBenchScreen();

// Sets the board, the player to move and the pointer for drawBoard.
void prepareScene(const FrameScene& scene);

// Composes the prepared scene into page 0 and returns the page: all the
// drawing is done, and the page counts as changed, so the next call
// composes again.
const std::uint32_t* composeWithGame(const FrameScene& scene);

// The game's frame when nothing changed since the frame before: clearScreen
// and drawBoard, then the waiting drawing is finished without handing out
// the page. The page holds the scene afterwards.
void composeUnchangedWithGame(const FrameScene& scene);

// The per-pixel loop into `page` (800 x 700).
void composeWithLoops(const FrameScene& scene, std::uint32_t* page);

// One page-sized memset and one page-sized memcpy of the background into `page`.
void composeFloor(std::uint32_t* page);

std::size_t pagePixels();

// Composes every scene each way and compares the pictures; reports the
// first difference of each on standard error. True when all agree.
bool checkFramePixels();

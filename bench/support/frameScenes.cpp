// bench/support/frameScenes.cpp - the scenes and the two other ways of
// composing them.

#include "support/frameScenes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/headless/headless.h"
#include "platform/screen.h"
#include "platform/screenPage.h"
#include "presentation/drawBoard.h"
#include "presentation/gameAssets.h"
#include "presentation/layout.h"
#include "presentation/loadBitmap.h"
#include "rules/gameState.h"

namespace {

// Drops the top byte, so composeWithLoops can test and write a transparent copy's pixels by red,
// green and blue alone.
constexpr std::uint32_t rgbMask = 0x00FFFFFF;
constexpr int pointerY = 300;

// A picture as the game holds it and as plain pixels.
struct BenchPicture {
    Image image = nullptr;
    int width = 0;
    int height = 0;
    // Packed rows, row 0 first: the pixel at (x, y) is pixels[y * width + x].
    std::vector<std::uint32_t> pixels;
};

struct BenchArtwork {
    BenchPicture background, redToken, yellowToken, neutralArrow, redArrow, yellowArrow;
};

// Filled once by openBenchScreen. Scene copies point into it and composeFloor reads its
// background, so neither the loops nor the floor can run before it is loaded.
BenchArtwork artwork;

// A copy as drawBoard makes it.
struct SceneCopy {
    // Points into artwork and owns nothing.
    const BenchPicture* picture;
    int x;
    int y;
    bool transparent;
};

// The order is the drawing order, and later copies cover earlier ones: the opaque background
// first, then the tokens, the neutral arrows and the hover arrow. composeWithLoops draws every
// scene from this list, so it has to name what drawBoard draws, or checkFramePixels reports a
// difference.
std::vector<SceneCopy> listSceneCopies(const FrameScene& scene) {
    std::vector<SceneCopy> copies{{&artwork.background, 0, 0, false}};
    for (int column = 0; column < boardColumns; ++column) {
        for (int row = 0; row < boardRows; ++row) {
            const Cell cell = scene.board.cells[cellIndex(column, row)];
            if (cell == redPlayer)
                copies.push_back({&artwork.redToken, tokenLeftPixel(column), tokenTopPixel(row), true});
            if (cell == yellowPlayer) {
                copies.push_back({&artwork.yellowToken, tokenLeftPixel(column), tokenTopPixel(row), true});
            }
        }
    }
    for (int column = 0; column < boardColumns; ++column) {
        // A full column has no neutral arrow unless the scene asks for all of them. The busiest
        // scene has 42 tokens, 7 neutral arrows and the hover arrow, which with the background
        // makes 51 copies.
        if (scene.everyNeutralArrow || !isColumnFull(scene.board, column)) {
            copies.push_back({&artwork.neutralArrow, arrowLeftPixel(column), arrowTopPixel, true});
        }
    }
    // Goes last because it lands on the same pixels as the neutral arrow of its column. It is
    // listed for a full column too.
    if (scene.hoveredColumn >= 0) {
        const BenchPicture* arrow = scene.currentPlayer == redPlayer ? &artwork.redArrow : &artwork.yellowArrow;
        copies.push_back({arrow, arrowLeftPixel(scene.hoveredColumn), arrowTopPixel, true});
    }
    return copies;
}

bool loadPicture(const char* fileName, BenchPicture& picture, Image& asset) {
    if (!std::filesystem::is_regular_file(fileName)) {
        std::fprintf(stderr, "bench: %s is missing in %s (the build draws it)\n", fileName,
                     std::filesystem::current_path().c_str());
        return false;
    }
    // The game's asset and the bench picture share one image, so destroying it through either
    // would leave the other dangling.
    asset = picture.image = loadBitmap(fileName);
    picture.width = imageWidth(picture.image);
    picture.height = imageHeight(picture.image);
    // A second load into the same picture must replace the pixels, not append to them.
    picture.pixels.clear();
    for (int y = 0; y < picture.height; ++y) {
        const std::uint32_t* row = imageRow(picture.image, y);
        picture.pixels.insert(picture.pixels.end(), row, row + picture.width);
    }
    return true;
}

void copyWithGame(const SceneCopy& copy) {
    if (copy.transparent) {
        copyImageTransparent(copy.x, copy.y, copy.picture->image);
    } else {
        copyImageOpaque(copy.x, copy.y, copy.picture->image);
    }
}

// drawBoard is handed only the player; the board and the pointer come from what prepareScene set,
// so that must have run for this same scene. The copy-by-copy path takes everything from the scene
// itself.
void drawWithGame(const FrameScene& scene) {
    clearScreen();
    if (!scene.everyNeutralArrow) {
        drawBoard(scene.currentPlayer);
        return;
    }
    for (const SceneCopy& copy : listSceneCopies(scene)) copyWithGame(copy);
}

// Reports the first pixel where `picture` differs from `expected`.
bool samePicture(const std::string& what, const std::uint32_t* expected, const std::uint32_t* picture) {
    const auto end = expected + pagePixels();
    const auto difference = std::mismatch(expected, end, picture);
    if (difference.first == end) return true;
    const std::size_t index = static_cast<std::size_t>(difference.first - expected);
    std::fprintf(stderr, "bench: %s differs at (%zu, %zu): %08X instead of %08X\n", what.c_str(),
                 index % screenWidthPixels, index / screenWidthPixels, *difference.second, *difference.first);
    return false;
}

}  // namespace

// The benchmarks pick a scene by its index here, 0 to 3, so a change of order changes what their
// ranges measure.
std::vector<FrameScene> benchScenes() {
    FrameScene empty{"empty board", {}, redPlayer, 3, false};
    FrameScene half = sceneWithTokens(21);
    half.name = "21 tokens";
    FrameScene full = sceneWithTokens(boardCells);
    full.name = "full board";
    FrameScene busiest = full;
    busiest.name = "42 tokens, 8 arrows";
    busiest.everyNeutralArrow = true;
    return {empty, half, full, busiest};
}

// With 6 rows, token 20, the last of 21, goes to column 20 / 6 = 3, 20 % 6 = 2 rows above the
// bottom. Counts beyond the board fill it and stop, while the name and the player to move still
// follow the number given.
FrameScene sceneWithTokens(int tokens) {
    FrameScene scene{std::to_string(tokens) + " tokens", {}, redPlayer, 3, false};
    for (int token = 0; token < std::min(tokens, boardCells); ++token) {
        const int column = token / boardRows;
        const int row = bottomRow - token % boardRows;
        // Alternating by cell, so no column is all one colour.
        scene.board.cells[cellIndex(column, row)] = (column + row) % 2 == 0 ? redPlayer : yellowPlayer;
    }
    // Red moves on an even count, so 21 tokens leave yellow to move.
    scene.currentPlayer = tokens % 2 == 0 ? redPlayer : yellowPlayer;
    return scene;
}

// The assets are cleared before loading, and the && chain stops at the first missing file, so only
// that one is reported and the later assets stay empty.
bool openBenchScreen() {
    resetHeadless();
    openScreen(screenWidthPixels, screenHeightPixels, screenBitsPerPixel, screenPages);
    lockScreen();
    gameAssets = GameAssets{};
    return loadPicture(backgroundFileName, artwork.background, gameAssets.background) &&
           loadPicture(redTokenFileName, artwork.redToken, gameAssets.redToken) &&
           loadPicture(yellowTokenFileName, artwork.yellowToken, gameAssets.yellowToken) &&
           loadPicture(neutralArrowFileName, artwork.neutralArrow, gameAssets.neutralArrow) &&
           loadPicture(yellowArrowFileName, artwork.yellowArrow, gameAssets.yellowArrow) &&
           loadPicture(redArrowFileName, artwork.redArrow, gameAssets.redArrow);
}

// Replaces the whole game state, so nothing of the scene before carries over. The pointer is
// scripted after the reset, at the current virtual time, so that the poll below can take it in at
// once.
void prepareScene(const FrameScene& scene) {
    gameState = GameState{};
    gameState.board = scene.board;
    gameState.currentPlayer = scene.currentPlayer;
    resetHeadless();
    if (scene.hoveredColumn >= 0) {
        scriptPointerMove(virtualMilliseconds(), arrowLeftPixel(scene.hoveredColumn) + 45, pointerY);
    } else {
        scriptPointerLeave(virtualMilliseconds());
    }
    // The polled state itself is not used; the call is there for the scripted pointer event.
    MouseState pointer;
    pollMouse(pointer);
}

const std::uint32_t* composeWithGame(const FrameScene& scene) {
    drawWithGame(scene);
    return screenPixels();
}

void composeUnchangedWithGame(const FrameScene& scene) {
    drawWithGame(scene);
    finishWaitingDrawing();
}

// Serves as the expected picture in checkFramePixels. There is no clipping, so a copy reaching
// past the page would write outside the buffer.
void composeWithLoops(const FrameScene& scene, std::uint32_t* page) {
    std::fill_n(page, pagePixels(), screenBackgroundColour);
    for (const SceneCopy& copy : listSceneCopies(scene)) {
        const BenchPicture& picture = *copy.picture;
        // Every copy of a scene lies wholly on the screen.
        for (int y = 0; y < picture.height; ++y) {
            const std::uint32_t* source = picture.pixels.data() + static_cast<std::size_t>(y) * picture.width;
            std::uint32_t* target = page + static_cast<std::size_t>(copy.y + y) * screenWidthPixels + copy.x;
            if (!copy.transparent) {
                // Opaque rows keep the top byte as loaded, whereas transparent copies below write
                // it as 0.
                std::copy(source, source + picture.width, target);
                continue;
            }
            for (int x = 0; x < picture.width; ++x) {
                const std::uint32_t colour = source[x] & rgbMask;
                if (colour != transparentColour) target[x] = colour;
            }
        }
    }
}

// Copies a full page out of the background, which must therefore hold at least pagePixels()
// pixels.
void composeFloor(std::uint32_t* page) {
    std::memset(page, 0, pagePixels() * sizeof(std::uint32_t));
    benchmark::ClobberMemory();  // the memcpy must not make the memset look useless
    std::memcpy(page, artwork.background.pixels.data(), pagePixels() * sizeof(std::uint32_t));
}

std::size_t pagePixels() { return static_cast<std::size_t>(screenWidthPixels) * screenHeightPixels; }

bool checkFramePixels() {
    bool same = true;
    std::vector<std::uint32_t> loops(pagePixels());
    std::vector<FrameScene> scenes = benchScenes();
    // Adds 0, 7, 14 and so on up to 42 tokens: 7 scenes on top of the 4 named ones.
    for (int tokens = 0; tokens <= boardCells; tokens += 7) scenes.push_back(sceneWithTokens(tokens));
    // Read without counting as a change, so that each scene's first frame
    // follows the frame of the scene before it.
    const std::uint32_t* page = screenPixels();
    for (const FrameScene& scene : scenes) {
        prepareScene(scene);
        composeWithLoops(scene, loops.data());
        composeUnchangedWithGame(scene);
        // samePicture stands before the && so that it still runs, and reports, after an earlier
        // mismatch. The page pointer was fetched once before the loop, because
        // composeUnchangedWithGame hands out none.
        same = samePicture(scene.name + ", the game after another frame", loops.data(), page) && same;
        composeUnchangedWithGame(scene);
        same = samePicture(scene.name + ", the game unchanged", loops.data(), page) && same;
        same = samePicture(scene.name + ", the game composing", loops.data(), composeWithGame(scene)) && same;
    }
    return same;
}

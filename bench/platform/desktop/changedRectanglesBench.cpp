// bench/platform/desktop/changedRectanglesBench.cpp - what finding the
// changed bands costs a window at a change of the hover arrow: the game's
// frame with the arrow over column 4 compared with the one over column 3
// as a window holds it, at scale 1 and at scale 2 (each pixel a block of
// 2 x 2), over the whole page and over the arrow's lines alone (what the
// screen hands over when a frame differs from the one before only in the
// hover arrow), against the copy of the whole page a window made at each
// such change before it compared (a page-sized memcpy).

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/desktop/changedRectangles.h"
#include "presentation/gameAssets.h"
#include "presentation/layout.h"
#include "support/frameScenes.h"

namespace {

// The page of the half-full board with the pointer over `column`.
std::vector<std::uint32_t> hoverFrame(int column) {
    FrameScene scene = sceneWithTokens(21);
    scene.hoveredColumn = column;
    prepareScene(scene);
    const std::uint32_t* page = composeWithGame(scene);
    return {page, page + pagePixels()};
}

// `picture` as a buffer of `scale` holds it.
std::vector<std::uint32_t> scaledBuffer(const std::vector<std::uint32_t>& picture, int scale) {
    const std::size_t width = static_cast<std::size_t>(screenWidthPixels) * scale;
    std::vector<std::uint32_t> buffer(width * screenHeightPixels * scale);
    for (std::size_t y = 0; y < buffer.size() / width; ++y) {
        for (std::size_t x = 0; x < width; ++x) {
            buffer[y * width + x] = picture[(y / scale) * screenWidthPixels + x / scale];
        }
    }
    return buffer;
}

// Arguments: the scale, and 1 to compare the arrow's lines alone, 0 for the
// whole page.
void hoverChange(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    const bool arrowLines = state.range(1) == 1;
    const std::vector<std::uint32_t> shownFrame = hoverFrame(3);
    const std::vector<std::uint32_t> newFrame = hoverFrame(4);
    const std::vector<std::uint32_t> buffer = scaledBuffer(shownFrame, scale);
    const std::size_t bufferWidth = static_cast<std::size_t>(screenWidthPixels) * scale;
    const ShownPixels shown{buffer.data(), bufferWidth * scale, static_cast<std::size_t>(scale)};
    const int lines = arrowLines ? arrowTopPixel + imageHeight(gameAssets.redArrow) : screenHeightPixels;
    std::size_t bands = 0;
    for (auto _ : state) {
        const std::vector<PixelRectangle> changed =
            findChangedRectangles(newFrame.data(), screenWidthPixels, shown, {0, 0, screenWidthPixels, lines});
        bands = changed.size();
        benchmark::DoNotOptimize(changed.data());
    }
    state.counters["bands"] = static_cast<double>(bands);
    state.counters["lines"] = lines;
    state.SetLabel(std::string(scale == 1 ? "scale 1" : "scale 2") + (arrowLines ? ", arrow lines" : ", whole page"));
}
BENCHMARK(hoverChange)->ArgsProduct({{1, 2}, {0, 1}})->Unit(benchmark::kMicrosecond);

// What a window copied at each change of the hover arrow before: the whole page.
void wholePageCopy(benchmark::State& state) {
    const std::vector<std::uint32_t> frame = hoverFrame(4);
    std::vector<std::uint32_t> buffer(frame.size());
    for (auto _ : state) {
        std::memcpy(buffer.data(), frame.data(), frame.size() * sizeof(std::uint32_t));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(wholePageCopy)->Unit(benchmark::kMicrosecond);

}  // namespace

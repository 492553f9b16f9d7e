// bench/presentation/drawBoardBench.cpp - the time to compose one frame, by
// the game and by a plain per-pixel loop, against the floor of one page-sized
// memset plus one page-sized memcpy. Each benchmark runs its variants in turn in every
// iteration, so all of them meet the same machine; its own time is the
// game's, and counters give each variant's time (microseconds) and the ratios.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "presentation/layout.h"
#include "support/frameScenes.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsBetween(Clock::time_point start, Clock::time_point end) {
    return std::chrono::duration<double>(end - start).count();
}

struct VariantTimes {
    double floor = 0;
    double game = 0;
    double loops = 0;
};

void reportTimes(benchmark::State& state, const VariantTimes& times) {
    const double perIteration = 1e6 / static_cast<double>(state.iterations());
    state.counters["floor_us"] = times.floor * perIteration;
    state.counters["game_us"] = times.game * perIteration;
    if (times.loops > 0) state.counters["loops_us"] = times.loops * perIteration;
    state.counters["game/floor"] = times.game / times.floor;
    if (times.loops > 0) state.counters["loops/game"] = times.loops / times.game;
}

// Times, in every iteration one after the other: the page floor, the game's
// own frame and, `withLoops`, the plain per-pixel loops.
void timeFrameVariants(benchmark::State& state, const FrameScene& scene, bool withLoops) {
    state.SetLabel(scene.name);
    std::vector<std::uint32_t> floorPage(pagePixels());
    std::vector<std::uint32_t> loopPage(withLoops ? pagePixels() : 0);
    prepareScene(scene);
    VariantTimes times;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        composeFloor(floorPage.data());
        benchmark::ClobberMemory();
        const Clock::time_point floorDone = Clock::now();
        benchmark::DoNotOptimize(composeWithGame(scene));
        benchmark::ClobberMemory();
        const Clock::time_point gameDone = Clock::now();
        if (withLoops) {
            composeWithLoops(scene, loopPage.data());
            benchmark::ClobberMemory();
            times.loops += secondsBetween(gameDone, Clock::now());
        }
        times.floor += secondsBetween(start, floorDone);
        times.game += secondsBetween(floorDone, gameDone);
        state.SetIterationTime(secondsBetween(floorDone, gameDone));
    }
    reportTimes(state, times);
}

// Range 0..3: the scenes of benchScenes().
void composeFrame(benchmark::State& state) {
    timeFrameVariants(state, benchScenes()[static_cast<std::size_t>(state.range(0))], true);
}
BENCHMARK(composeFrame)->DenseRange(0, 3)->UseManualTime()->Unit(benchmark::kMicrosecond);

// How a frame's cost grows with the tokens on the board: range = tokens.
void composeFrameByTokens(benchmark::State& state) {
    timeFrameVariants(state, sceneWithTokens(static_cast<int>(state.range(0))), false);
}
BENCHMARK(composeFrameByTokens)->DenseRange(0, 42, 7)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The frame loop's frame when the board, the player to move and the hovered
// column are as in the frame before: clearScreen and drawBoard, and the
// drawing left out. Range 0..3: the scenes of benchScenes().
void composeUnchangedFrame(benchmark::State& state) {
    const FrameScene scene = benchScenes()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(scene.name);
    prepareScene(scene);
    composeUnchangedWithGame(scene);
    for (auto _ : state) composeUnchangedWithGame(scene);
}
BENCHMARK(composeUnchangedFrame)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// The floor's two halves on their own.
void pageMemset(benchmark::State& state) {
    std::vector<std::uint32_t> page(pagePixels());
    for (auto _ : state) {
        std::memset(page.data(), 0, page.size() * sizeof(std::uint32_t));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size() * sizeof(std::uint32_t)));
}
BENCHMARK(pageMemset)->Unit(benchmark::kMicrosecond);

void pageMemcpy(benchmark::State& state) {
    std::vector<std::uint32_t> source(pagePixels(), 0xFF204080);
    std::vector<std::uint32_t> page(pagePixels());
    for (auto _ : state) {
        std::memcpy(page.data(), source.data(), page.size() * sizeof(std::uint32_t));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size() * sizeof(std::uint32_t)));
}
BENCHMARK(pageMemcpy)->Unit(benchmark::kMicrosecond);

}  // namespace

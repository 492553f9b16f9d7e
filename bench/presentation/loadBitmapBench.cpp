// bench/presentation/loadBitmapBench.cpp - the time to load image files with
// the game's loadBitmap; counters give it (microseconds) and the file size
// (kilobytes).

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/loadVariants.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsBetween(Clock::time_point start, Clock::time_point end) {
    return std::chrono::duration<double>(end - start).count();
}

void loadFiles(benchmark::State& state, const std::vector<std::string>& files) {
    double game = 0;
    std::uintmax_t bytes = 0;
    for (const std::string& file : files) bytes += std::filesystem::file_size(file);
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        for (const std::string& file : files) loadWithGame(file);
        const double seconds = secondsBetween(start, Clock::now());
        game += seconds;
        state.SetIterationTime(seconds);
    }
    const double perIteration = 1e6 / static_cast<double>(state.iterations());
    state.counters["game_us"] = game * perIteration;
    state.counters["file_kB"] = static_cast<double>(bytes) / 1000;
}

// Range: bits per pixel. The game's background in that format.
void loadFormat(benchmark::State& state) {
    const int bits = static_cast<int>(state.range(0));
    state.SetLabel(std::to_string(bits) + " bit");
    loadFiles(state, {formatFile(bits)});
}
BENCHMARK(loadFormat)
    ->Arg(1)
    ->Arg(4)
    ->Arg(8)
    ->Arg(16)
    ->Arg(24)
    ->Arg(32)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// How loading grows with the file: range = width of a 24-bit picture.
void loadBySize(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    state.SetLabel(std::to_string(width) + " x " + std::to_string(width * 7 / 8));
    loadFiles(state, {sizedFile(width)});
}
BENCHMARK(loadBySize)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Arg(800)
    ->Arg(1600)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The six files the game loads at start-up.
void loadGameImages(benchmark::State& state) {
    loadFiles(state, std::vector<std::string>(std::begin(gameImageFiles), std::end(gameImageFiles)));
}
BENCHMARK(loadGameImages)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

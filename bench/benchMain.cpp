// bench/benchMain.cpp - checks that every variant draws exactly the game's
// pixels, then runs the benchmarks Google Benchmark's flags select.
// Runs in the directory holding the game's six images (the build directory).
// Ends with status 1, before any timing, when a variant differs.

#include <benchmark/benchmark.h>

#include <cstdio>

#include "support/frameScenes.h"
#include "support/scratchFiles.h"

int main(int argumentCount, char** arguments) {
    benchmark::Initialize(&argumentCount, arguments);
    if (benchmark::ReportUnrecognizedArguments(argumentCount, arguments)) return 1;
    if (!openBenchScreen()) return 1;
    if (!checkFramePixels()) {
        std::fprintf(stderr, "bench: a variant's pixels differ from the game's own\n");
        removeScratchDirectory();
        return 1;
    }
    std::printf("Every variant's pixels are identical to the game's own.\n");
    std::fflush(stdout);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    removeScratchDirectory();
    return 0;
}

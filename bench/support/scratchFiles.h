// bench/support/scratchFiles.h - a directory for the files the benchmarks
// write, made on first use and removed at the end.
#pragma once

#include <string>

// The path of `fileName` in the scratch directory.
std::string scratchPath(const std::string& fileName);

void removeScratchDirectory();

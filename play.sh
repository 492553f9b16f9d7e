#!/usr/bin/env bash
# Installs what is missing, builds the game with its images and starts it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-dependencies.sh play
cmake -S . -B build -DVIERERREIHE_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)" --target viererreihe artworkFiles
cd build && exec ./viererreihe

#!/usr/bin/env bash
# Installs what is missing, builds the game with its images in build (the
# configure and build presets "game") and starts it there.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-dependencies.sh play
cmake --preset game >/dev/null
cmake --build --preset game -j"$(nproc)" --target viererreihe artworkFiles
cd build && exec ./viererreihe

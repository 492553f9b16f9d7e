#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc)

scripts/install-dependencies.sh

echo "== Build and tests =="
cmake -S . -B build -DVIERERREIHE_TESTS=ON >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

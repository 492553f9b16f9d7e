#!/usr/bin/env bash
# Installs what is missing, checks the layout of the C++ files
# (scripts/check-format.sh), builds everything and runs every test: the
# workflows of CMakePresets.json, one after the other, each in a build folder
# of its own (build-tests, build-sanitize, build-clang, build-fuzz). Here,
# unlike in a plain build, every compiler warning is an error; the game's own
# folder, build, is left as ./play.sh made it.
set -euo pipefail
cd "$(dirname "$0")"
# Every processor for the builds and the tests.
export CMAKE_BUILD_PARALLEL_LEVEL=$(nproc) CTEST_PARALLEL_LEVEL=$(nproc)

scripts/install-dependencies.sh test

echo "== Every C++ file laid out as .clang-format says =="
scripts/check-format.sh

echo "== Build and tests =="
cmake --workflow --preset tests

# The sanitizers' options and the tests left out are the test preset's
# (its description says why).
echo "== The tests again, built with AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer =="
cmake --workflow --preset sanitize

echo "== Everything built once more, with clang in Release: no warnings there either =="
cmake --workflow --preset clang

echo "== A minute of fuzzing the image path =="
cmake --workflow --preset fuzz

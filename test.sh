#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test. Here,
# unlike in a plain build, every compiler warning is an error.
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc)

scripts/install-dependencies.sh test

echo "== Build and tests =="
cmake -S . -B build -DVIERERREIHE_TESTS=ON -DVIERERREIHE_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

echo "== The tests again, built with AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer =="
cmake -S . -B build-sanitize -DVIERERREIHE_TESTS=ON -DVIERERREIHE_SANITIZE=ON -DVIERERREIHE_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build build-sanitize -j"$jobs"
# A header asking for more memory than there is must give an empty image, not
# an abort; faketime, preloaded by the start-up test, may come before the
# sanitizer runtime; leaks inside system libraries are not the game's (the
# quotes keep a path with spaces in one piece). The packaging tests check
# files and installs, which the sanitizers add nothing to.
ASAN_OPTIONS=allocator_may_return_null=1:verify_asan_link_order=0 \
LSAN_OPTIONS="suppressions='$PWD/tests/hardening/systemLibraryLeaks.supp':print_suppressions=0" \
  ctest --test-dir build-sanitize --output-on-failure -j"$jobs" -E '^packaging\.'

echo "== Everything built once more, with clang in Release: no warnings there either =="
cmake -S . -B build-clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release -DVIERERREIHE_TESTS=ON \
  -DVIERERREIHE_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build build-clang -j"$jobs"

echo "== A minute of fuzzing the image path =="
cmake -S fuzz -B build-fuzz -DVIERERREIHE_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build build-fuzz -j"$jobs"
fuzz/runFuzz.sh build-fuzz/loadBitmapFuzzer 60

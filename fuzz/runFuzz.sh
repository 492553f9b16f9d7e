#!/usr/bin/env bash
# A bounded fuzz run of the image path: SECONDS of libFuzzer with a fixed
# seed, from the committed corpus (fuzz/corpus), on a copy of it, so the tree
# stays as it is. Fails on any crash, hang, leak or sanitizer report; the
# input that caused it is kept in fuzz-findings/ next to the fuzzer. The
# preset fuzz's test runs it for a minute on build-fuzz/fuzz/loadBitmapFuzzer.
# Usage: fuzz/runFuzz.sh FUZZER SECONDS
set -euo pipefail

fuzzer=$(realpath "$1")
seconds=$2
corpus=$(dirname "$(realpath "$0")")/corpus
findings=$(dirname "$fuzzer")/fuzz-findings
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$corpus"/* "$work"/
mkdir -p "$findings"

# Allocations above 24 MB fail as if the machine had no memory for them: a
# huge header must then give the empty image, never an abort, and the run
# stays within the limits below. (libFuzzer's own tables take 20 MB in one.)
export ASAN_OPTIONS=allocator_may_return_null=1:max_allocation_size_mb=24:detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1
"$fuzzer" -seed=1 -max_total_time="$seconds" -max_len=8192 -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=128 \
  -artifact_prefix="$findings/" -print_final_stats=1 "$work" 2>&1 |
  grep -v -E '^#[0-9]+\s+(NEW|REDUCE|pulse)|WARNING: AddressSanitizer failed to allocate'

#!/usr/bin/env bash
# Fails, naming the files, when clang-format would change any of the tree's
# C++ files (the layout is .clang-format's, written for clang-format 14, the
# one Debian 12 has). With --fix it changes them instead.
# Usage: scripts/check-format.sh [--fix]
set -euo pipefail
cd "$(dirname "$0")/.."
format=clang-format
command -v clang-format-14 >/dev/null 2>&1 && format=clang-format-14

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
  # A tree without git, such as an unpacked archive: every C++ file outside
  # the build folders.
  mapfile -t files < <(find . -path './build*' -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print | sort)
fi

if [ "${1:-}" = --fix ]; then
  "$format" -i "${files[@]}"
  exit 0
fi
unformatted=()
for file in "${files[@]}"; do
  "$format" --dry-run --Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done
if [ ${#unformatted[@]} -gt 0 ]; then
  echo "$("$format" --version | head -n 1) would change these files; scripts/check-format.sh --fix changes them:" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  exit 1
fi
echo "All ${#files[@]} C++ files are laid out as .clang-format says."

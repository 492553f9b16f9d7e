#!/bin/sh
# The install script on a system without apt-get: for playing, the package
# and the tests alike it names every tool and library the build needs and
# the plain CMake commands, and fails; for the package and the tests it also
# says what more they need.
# Usage: installScriptTest.sh INSTALL_SCRIPT
set -u
tools=$(mktemp -d)
trap 'rm -rf "$tools"' EXIT
# A PATH holding only the shell and cat, so neither apt-get nor dpkg-query.
for tool in bash cat; do ln -s "$(command -v "$tool")" "$tools/$tool"; done
failures=0
for mode in play package test; do
  report=$(PATH=$tools "$tools/bash" "$1" "$mode" 2>&1)
  status=$?
  if [ "$status" -eq 0 ]; then echo "FAIL: $mode: status 0"; failures=1; fi
  case $mode in
    play) more= ;;
    package) more="dpkg-dev and file" ;;
    test) more="The tests need more" ;;
  esac
  for needed in "libxcb with its MIT-SHM, XKB and RandR parts" "xkbcommon's X11" "CMake 3.25 or newer" \
      "libwayland (client and cursor), libdecor 0.1 with its cairo plugin" "xkbcommon" \
      "wayland-scanner and wayland-protocols" "make (or Ninja" \
      "pkg-config" "a C++20 compiler" \
      "cmake -S . -B build -DVIERERREIHE_TESTS=OFF" "cmake --build build" ${more:+"$more"}; do
    case $report in
      *"$needed"*) ;;
      *) printf 'FAIL: %s: "%s" is not named in:\n%s\n' "$mode" "$needed" "$report"; failures=1 ;;
    esac
  done
done
[ "$failures" -eq 0 ] && echo "install script without apt-get: all cases passed"
exit "$failures"

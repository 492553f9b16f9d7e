#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and be tested,
# but only those that are missing. Uses sudo when not run as root.
set -euo pipefail

packages=(
  # building and running the game
  cmake g++ make pkg-config libsdl2-dev
  # the tests: unit tests, benchmarks, the fuzzer and sanitizers
  libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev llvm
  # the real window: a virtual display, input, screenshots, an X client library
  xvfb xdotool x11-utils x11-apps imagemagick libx11-dev
  # the real window on Wayland (a compositor in the virtual display, the title
  # bar's plugin, software OpenGL) and on a small screen (a window manager)
  weston libdecor-0-plugin-1-cairo libegl1 libgl1 libgl1-mesa-dri openbox
  # an independent BMP decoder and small helpers for the test scripts
  python3 python3-pil util-linux faketime
  # the desktop install and the Debian package, and their validators
  desktop-file-utils appstream lintian man-db groff-base dpkg-dev file
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
run() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
run env DEBIAN_FRONTEND=noninteractive apt-get update -q
run env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"

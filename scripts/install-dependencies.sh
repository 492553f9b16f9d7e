#!/usr/bin/env bash
# Installs the Debian packages that are missing: with "play" those that
# building and playing the game need, with "package" those and what making
# the Debian package needs (packaging/makeDebianPackage.sh), with "test" all
# of these and everything the tests need as well. Uses sudo when not run as
# root.
# Usage: scripts/install-dependencies.sh play|package|test
set -euo pipefail

playPackages=(
  # building and running the game: the libraries of its own X11 window
  # (libxcb with MIT-SHM, XKB and RandR, xkbcommon's X11 part) and of its
  # own Wayland window, the protocols' XML it makes code of, and libdecor's
  # plugin that draws the title bar where the compositor draws none
  cmake g++ make pkgconf libxcb1-dev libxcb-shm0-dev libxcb-xkb-dev libxcb-randr0-dev libxkbcommon-x11-dev
  libwayland-dev wayland-protocols libdecor-0-dev libxkbcommon-dev libdecor-0-plugin-1-cairo
)
debianPackagePackages=(
  # the Debian package: Debian's build flags, dpkg-parsechangelog and
  # dpkg-shlibdeps, and the file utility that CPack's DEB generator runs
  dpkg-dev file
)
testPackages=(
  # the unit tests, benchmarks, the fuzzer, sanitizers and the clang build
  libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev llvm
  # the layout of the C++ files (.clang-format)
  clang-format
  # the real window: a virtual display, input, keyboard layouts, screenshots,
  # an X client library, and a tiling window manager that resizes windows
  xvfb xdotool x11-xkb-utils x11-utils x11-apps imagemagick libx11-dev i3-wm
  # the real window on Wayland (two compositors in the virtual display, a
  # second client of weston's, the keyboard layouts the key tests compile;
  # util-linux below runs sway as another user), the X11 window on sway's
  # Xwayland, and on a small screen and a desktop's (stacking window managers)
  weston sway xwayland xkb-data openbox xfwm4
  # GNOME's compositor, nested in the virtual display, in a D-Bus session of its own
  mutter dbus-daemon
  # an independent BMP decoder and small helpers for the test scripts
  python3 python3-pil util-linux faketime
  # the desktop install and the Debian package, and their validators
  desktop-file-utils appstream lintian man-db groff-base
)

case ${1:-} in
  play) packages=("${playPackages[@]}") ;;
  package) packages=("${playPackages[@]}" "${debianPackagePackages[@]}") ;;
  test) packages=("${playPackages[@]}" "${debianPackagePackages[@]}" "${testPackages[@]}") ;;
  *) echo "usage: $0 play|package|test" >&2; exit 2 ;;
esac

if ! command -v apt-get >/dev/null 2>&1 || ! command -v dpkg-query >/dev/null 2>&1; then
  cat >&2 <<'EOF'
This system has no apt-get, so nothing was installed. Install these with
your system's package manager:
  - libxcb with its MIT-SHM, XKB and RandR parts, and xkbcommon's X11
    part, with their development headers
  - libwayland (client and cursor), libdecor 0.1 with its cairo plugin and
    xkbcommon, with their development headers
  - wayland-scanner and wayland-protocols (xdg-shell and xdg-decoration)
  - CMake 3.25 or newer, and the build tool it runs: make (or Ninja, with
    cmake -G Ninja)
  - pkg-config (or pkgconf), which finds libwayland, libdecor and xkbcommon
  - a C++20 compiler and a C compiler (GCC 12 and clang 14 are known to work)
Then build and start the game with
  cmake -S . -B build -DVIERERREIHE_TESTS=OFF
  cmake --build build -j"$(nproc)"
  cd build && ./viererreihe
EOF
  case $1 in
    package) echo "The Debian package needs Debian's dpkg-dev and file as well." >&2 ;;
    test) echo "The tests need more: their Debian names are listed in $0." >&2 ;;
  esac
  exit 1
fi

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

#!/bin/sh
# Builds the game with Debian's hardening flags (fortify, stack protector,
# relro and bindnow, as dpkg-buildflags gives them) in a build folder of its
# own, and makes the Debian package there. Further arguments go to cmake.
#
# The package is the same, byte for byte, wherever the source and the build
# folder lie and whenever it is built: the source folder and the build folder
# are both mapped to "." in what the compiler writes (the game's build ID
# hashes its debugging data, which names them), and every time in the
# archives is the changelog's date (SOURCE_DATE_EPOCH, unless already set).
# Installs the Debian packages that building the game and the package need
# when they are missing (scripts/install-dependencies.sh package).
# Usage: packaging/makeDebianPackage.sh BUILD_DIR [CMAKE_OPTION...]
set -eu
if [ $# -eq 0 ]; then
  echo "usage: $0 BUILD_DIR [CMAKE_OPTION...]" >&2
  exit 2
fi
build=$(realpath -m -- "$1")
shift
# From the source folder, so the flags map its paths to "." in the debugging data.
cd -- "$(dirname -- "$0")/.."
scripts/install-dependencies.sh package
flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
# The compile commands go through the shell, so a folder whose name holds a
# blank is quoted there; dpkg's own map of the source folder is written
# again that way.
quoted() { printf "'%s'" "$(printf '%s' "$1" | sed "s/'/'\\\\''/g")"; }
source=$(pwd -P)
dpkgMap="-ffile-prefix-map=$source=."
withoutDpkgMap() {
  case $1 in
    *"$dpkgMap"*) printf '%s' "${1%%"$dpkgMap"*}${1#*"$dpkgMap"}" ;;
    *) printf '%s' "$1" ;;
  esac
}
# The build folder's map comes last, so it wins for a build folder inside the source.
maps="-ffile-prefix-map=$(quoted "$source")=. -ffile-prefix-map=$(quoted "$build")=."
# The C flags are for the Wayland protocols' code, which wayland-scanner writes in C.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVIERERREIHE_TESTS=OFF \
  -DCMAKE_CXX_FLAGS="$(flags CPPFLAGS) $(withoutDpkgMap "$(flags CXXFLAGS)") $maps" \
  -DCMAKE_C_FLAGS="$(flags CPPFLAGS) $(withoutDpkgMap "$(flags CFLAGS)") $maps" \
  -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" "$@"
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(dpkg-parsechangelog -l "$build/packaging/changelog" -S Timestamp)}
export SOURCE_DATE_EPOCH
cmake --build "$build" -j"$(nproc)"
cd -- "$build"
rm -f ./*.deb  # the folder holds the package made now, and no other
cpack

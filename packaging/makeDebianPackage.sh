#!/bin/sh
# Builds the game with Debian's hardening flags (fortify, stack protector,
# relro and bindnow, as dpkg-buildflags gives them) in a build folder of its
# own, and makes the Debian package there. Further arguments go to cmake.
# Usage: packaging/makeDebianPackage.sh BUILD_DIR [CMAKE_OPTION...]
set -eu
build=$(realpath -m -- "$1")
shift
# From the source folder, so the flags map its paths to "." in the debugging data.
cd -- "$(dirname -- "$0")/.."
flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVIERERREIHE_TESTS=OFF \
  -DCMAKE_CXX_FLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" "$@"
cmake --build "$build" -j"$(nproc)"
cd -- "$build"
rm -f ./*.deb  # the folder holds the package made now, and no other
cpack

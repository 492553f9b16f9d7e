#!/bin/sh
# The Debian package made again, later, from a copy of the source tree in
# another folder, with its build folder outside that copy: it must be the
# same bytes as the one in PACKAGE_DIR. On a difference, says which members
# and which files differ.
# Usage: samePackageTest.sh SOURCE_DIR PACKAGE_DIR [CMAKE_OPTION...]
# (the options PACKAGE_DIR's package was made with)
set -eu
source=$(realpath -- "$1")
first=$(find "$(realpath -- "$2")" -maxdepth 1 -name '*.deb')
shift 2
if [ "$(printf '%s\n' "$first" | grep -c .)" -ne 1 ]; then
  echo "FAIL: expected one package, found: $first"
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The copy lies deeper than most checkouts, so its paths have another length
# as well. Build folders (those holding a CMake cache) are not copied.
copy=$work/another/checkout/of/viererreihe
mkdir -p "$copy"
for entry in "$source"/*; do
  [ -f "$entry/CMakeCache.txt" ] || cp -R -- "$entry" "$copy/"
done
build=$work/package-build
if ! "$copy/packaging/makeDebianPackage.sh" "$build" "$@" >"$work/build.log" 2>&1; then
  cat "$work/build.log"
  echo "FAIL: the second build failed"
  exit 1
fi
second=$build/${first##*/}
if [ ! -f "$second" ]; then
  echo "FAIL: the second build made no ${first##*/}: $(ls "$build"/*.deb 2>/dev/null)"
  exit 1
fi

if cmp -s -- "$first" "$second"; then
  echo "package: built twice, the same $(wc -c < "$first") bytes"
  exit 0
fi
echo "FAIL: $first and $second differ"
unpack() {  # package folder
  mkdir -p "$2/control" "$2/data"
  ar tv "$1" > "$2/members"
  dpkg-deb -c "$1" > "$2/listing"
  dpkg-deb -e "$1" "$2/control"
  dpkg-deb -x "$1" "$2/data"
}
unpack "$first" "$work/first"
unpack "$second" "$work/second"
cd -- "$work"
diff first/members second/members || :
diff first/listing second/listing || :
diff -r first/control second/control || :
diff -r first/data second/data || :
exit 1

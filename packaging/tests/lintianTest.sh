#!/bin/sh
# Runs lintian on the one Debian package in PACKAGE_DIR: any tag it shows,
# pedantic and experimental ones included, fails the test. Lintian checks the
# hardening flags fortify, relro and bindnow; the stack protector, which it
# does not check, is looked for here. Exits 77 (skipped) where lintian is not
# installed.
# Usage: lintianTest.sh PACKAGE_DIR
set -eu
if ! command -v lintian >/dev/null 2>&1; then
  echo "lintian is not installed: skipped"
  exit 77
fi
set -- "$1"/*.deb
if [ "$#" -ne 1 ] || [ ! -f "$1" ]; then
  echo "FAIL: expected one package, found: $*"
  exit 1
fi
status=0
report=$(lintian --fail-on error,warning,info,pedantic,experimental --display-info --pedantic \
  --display-experimental --tag-display-limit 0 "$1" 2>&1) || status=$?
# lintian warns when run as root; that line says nothing about the package.
report=$(printf '%s\n' "$report" | grep -v '^running with root privileges is not recommended!$' || true)
if [ "$status" -ne 0 ] || [ -n "$report" ]; then
  printf '%s\n' "$report"
  echo "FAIL: lintian reports tags (status $status)"
  exit 1
fi

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$1" "$unpacked"
for program in "$unpacked"/usr/libexec/viererreihe/*; do
  if ! readelf --dyn-syms -W "$program" | grep -q ' __stack_chk_fail'; then
    echo "FAIL: ${program##*/} was built without the stack protector"
    exit 1
  fi
done
echo "lintian: no tags; the game's programs have the stack protector"

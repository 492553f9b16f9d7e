#!/bin/sh
# Runs lintian on the one Debian package in PACKAGE_DIR. Errors and warnings
# fail the test; information, pedantic and experimental tags are shown but
# pass. Exits 77 (skipped) where lintian is not installed.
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
report=$(lintian --fail-on error,warning --display-info --pedantic --display-experimental \
  --tag-display-limit 0 "$1" 2>&1) || status=$?
# lintian warns when run as root; that line says nothing about the package.
printf '%s\n' "$report" | grep -v '^running with root privileges is not recommended!$' || true
if [ "$status" -ne 0 ]; then
  echo "FAIL: lintian reports errors or warnings (status $status)"
  exit 1
fi
echo "lintian: no errors or warnings"

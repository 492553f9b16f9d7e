#!/bin/sh
# Runs the validator each kind of installed text file has, and fails on any
# complaint it makes, not only on errors.
# Usage: validateFiles.sh desktop FILE | metainfo FILE | manual FILE...
set -u
kind=$1
shift
failures=0

case $kind in
  desktop)
    # Errors, warnings and hints all go to standard output.
    report=$(desktop-file-validate "$1" 2>&1)
    status=$?
    [ -n "$report" ] && printf '%s\n' "$report"
    { [ "$status" -eq 0 ] && [ -z "$report" ]; } || failures=1
    ;;
  metainfo)
    # --strict fails on information notes too, only pedantic ones pass.
    appstreamcli validate --no-net --strict --pedantic --explain "$1" || failures=1
    ;;
  manual)
    for page in "$@"; do
      # The page goes to /dev/null; what man and groff say about it to $warnings.
      warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
      status=$?
      if [ "$status" -ne 0 ] || [ -n "$warnings" ]; then
        printf 'FAIL: %s (status %s):\n%s\n' "$page" "$status" "$warnings"
        failures=$((failures + 1))
      fi
    done
    ;;
  *)
    echo "usage: validateFiles.sh desktop FILE | metainfo FILE | manual FILE..." >&2
    exit 2
    ;;
esac

[ "$failures" -eq 0 ] && echo "$kind: valid"
[ "$failures" -eq 0 ]

#!/usr/bin/env bash
# The real executable's start with bad image files: exit status 255 and one
# line in Protokoll.txt, or on standard error when the log cannot take it; a
# good start that leaves no log; and a start without any display; and a
# window program gone. The game opens its X11 window on an Xvfb of the
# test's own.
# Usage: badStartTest.sh GAME_EXECUTABLE X11_PROGRAM WAYLAND_PROGRAM
#                        IMAGE_DIRECTORY IMAGE_FILE...
# (the game, the two window programs it chooses between, and the game's six
# image files, in IMAGE_DIRECTORY)
set -uo pipefail

windowPrograms=("$2" "$3")
images=$(realpath "$4")
imageFiles=("${@:5}")
if [ ${#imageFiles[@]} -ne 6 ]; then
  echo "usage: $0 GAME_EXECUTABLE X11_PROGRAM WAYLAND_PROGRAM IMAGE_DIRECTORY IMAGE_FILE... (six)" >&2
  exit 2
fi
failures=0
# Root may read and write anything, so the cases about permissions run as
# nobody when root runs the tests, and as the user running them otherwise.
otherUser=
[ "$(id -u)" -eq 0 ] && otherUser=nobody
# Everything runs from a folder in /tmp, with a copy of the game, so that
# nobody reaches it wherever the checkout lies (a folder of mode 0700, say).
umask 022
scratch=$(mktemp -d /tmp/badStartTest.XXXXXX)
xvfb=
trap '[ -z "$xvfb" ] || kill "$xvfb"; chmod -R u+rwX "$scratch"; rm -rf "$scratch"' EXIT
chmod 755 "$scratch"
# The game finds its window programs beside itself.
game=$scratch/viererreihe
cp "$1" "$game"
cp "${windowPrograms[@]}" "$scratch"
# Xvfb picks a free display and writes its number once it answers.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 400); do [ -n "$(cat "$scratch/display")" ] && break; sleep 0.05; done
[ -n "$(cat "$scratch/display")" ] || { echo "FAIL: Xvfb did not start"; exit 1; }
export DISPLAY=":$(cat "$scratch/display")"
unset WAYLAND_DISPLAY SDL_VIDEODRIVER

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A fresh working directory with the six good images.
newDirectory() {
  local directory="$scratch/$1"
  mkdir -p "$directory"
  local file
  for file in "${imageFiles[@]}"; do cp "$images/$file" "$directory"; done
  echo "$directory"
}

# With fileSizeLimit set (in KiB), the game may make no file larger, as if
# the disk were full there: a write that reaches the limit takes what fits,
# the next one fails. SIGXFSZ is ignored, so that the write fails instead of
# ending the game.
# An expected log of "" is none at all, one of "-" is left to the caller.
expectStart() {  # name directory expected-status expected-log expected-stderr [user]
  local name=$1 directory=$2 status=$3 log=$4 errors=$5 user=${6:-}
  # LeakSanitizer's check at the end dies under faketime once the X11 window
  # has run (glibc: "The futex facility returned an unexpected error code"):
  # the bad start below without faketime has the leak check.
  local run=(env ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" faketime -f '2024-07-21 18:04:09' "$game")
  # The sanitizers' suppressions file may lie where the other user cannot read
  # it.
  [ -n "$user" ] && run=(setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups
    env -u LSAN_OPTIONS ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" "${run[@]}")
  (
    cd "$directory" || exit
    # The game itself takes the limit's refusal as a failed write (no SIGXFSZ).
    if [ -n "${fileSizeLimit:-}" ]; then ulimit -f "$fileSizeLimit" || exit; fi
    timeout 20 "${run[@]}" >/dev/null 2>"$scratch/stderr"
  )
  local got=$?
  [ "$got" -eq "$status" ] || fail "$name: exit status $got, expected $status ($(cat "$scratch/stderr"))"
  local written
  written=$(cat "$scratch/stderr"; echo x)
  [ "$written" = "$errors"x ] || fail "$name: standard error is '${written%x}', expected '$errors'"
  if [ -z "$log" ]; then
    [ ! -e "$directory/Protokoll.txt" ] || fail "$name: a log was written"
  elif [ "$log" != - ]; then
    local content
    content=$(cat "$directory/Protokoll.txt" 2>/dev/null; echo x)
    [ "$content" = "$log"$'\n'x ] || fail "$name: log is '${content%x}', expected '$log'"
  fi
}

# Each file missing in turn: only that one is named.
for file in "${imageFiles[@]}"; do
  directory=$(newDirectory "missing-$file")
  rm "$directory/$file"
  expectStart "missing $file" "$directory" 255 "07-21-2024 18:04:09 $file ist nicht vorhanden!" ""
done

directory=$(newDirectory not-a-bitmap)
printf 'bm' > "$directory/gelb.bmp"
expectStart "lower-case signature" "$directory" 255 "07-21-2024 18:04:09 gelb.bmp ist keine Bitmap!" ""

directory=$(newDirectory compressed)
printf '\x01' | dd of="$directory/Pfeil.bmp" bs=1 seek=30 conv=notrunc status=none
expectStart "compression 1" "$directory" 255 "07-21-2024 18:04:09 Pfeil.bmp ist eine komprimierte Datei!" ""

# A bad start without faketime, for the sanitizers' leak check: status 255
# and the log line.
directory=$(newDirectory leak-check)
rm "$directory/rot.bmp"
(cd "$directory" && timeout 20 "$game" >/dev/null 2>"$scratch/stderr")
status=$?
[ "$status" -eq 255 ] || fail "bad start without faketime: exit status $status, expected 255 ($(cat "$scratch/stderr"))"
grep -q " rot.bmp ist nicht vorhanden!$" "$directory/Protokoll.txt" 2>/dev/null ||
  fail "bad start without faketime: no log line"

# An image the game may not read.
directory=$(newDirectory unreadable)
chmod 777 "$directory"
chmod 000 "$directory/rot.bmp"
expectStart "unreadable rot.bmp" "$directory" 255 "07-21-2024 18:04:09 rot.bmp ist nicht vorhanden!" "" "$otherUser"

# A log that cannot be written: the line goes to standard error instead, as
# the game's own lines there begin, the status stays 255.
rotMissing="07-21-2024 18:04:09 rot.bmp ist nicht vorhanden!"
rotMissingOnStandardError="Viererreihe: $rotMissing"
directory=$(newDirectory unwritable)
rm "$directory/rot.bmp"
chmod 555 "$directory"
expectStart "unwritable directory" "$directory" 255 "" "$rotMissingOnStandardError"$'\n' "$otherUser"

directory=$(newDirectory log-is-a-directory)
rm "$directory/rot.bmp"
mkdir "$directory/Protokoll.txt"
expectStart "Protokoll.txt a directory" "$directory" 255 - "$rotMissingOnStandardError"$'\n'
[ -d "$directory/Protokoll.txt" ] && [ -z "$(ls -A "$directory/Protokoll.txt")" ] ||
  fail "Protokoll.txt a directory: the directory was changed"

# A full disk: a log of 1 KiB that may grow no more, and one with room for
# the line's first 10 bytes: the log keeps whole lines only, as it was.
for room in 0 10; do
  directory=$(newDirectory "full-disk-$room")
  rm "$directory/rot.bmp"
  head -c $((1024 - room)) /dev/zero | tr '\0' x >"$directory/Protokoll.txt"
  fileSizeLimit=1 expectStart "full disk, room for $room bytes" "$directory" 255 - "$rotMissingOnStandardError"$'\n'
  expected="$(head -c $((1024 - room)) /dev/zero | tr '\0' x)"
  cmp -s "$directory/Protokoll.txt" <(printf '%s' "$expected") ||
    fail "full disk, room for $room bytes: the log holds '$(cat "$directory/Protokoll.txt")'"
done

# No file may grow at all (ulimit -f 0): the log stays empty, the line goes
# to standard error, the status is the image's. Without faketime, whose own
# shared memory the limit refuses; standard error a pipe, which the limit
# does not touch.
directory=$(newDirectory no-file-size)
rm "$directory/rot.bmp"
status=$(cd "$directory" && timeout 20 bash -c 'ulimit -f 0 && exec "$0"' "$game" >/dev/null \
  2> >(cat >"$scratch/stderr"); echo $?)
sleep 0.1  # the pipe's reader writes what it read
[ "$status" = 255 ] || fail "ulimit -f 0: exit status $status, expected 255 ($(cat "$scratch/stderr"))"
grep -qx "Viererreihe: [0-9-]* [0-9:]* rot.bmp ist nicht vorhanden!" "$scratch/stderr" ||
  fail "ulimit -f 0: standard error is '$(cat "$scratch/stderr")'"
[ ! -s "$directory/Protokoll.txt" ] || fail "ulimit -f 0: the log holds '$(cat "$directory/Protokoll.txt")'"

# Standard error a pipe nobody reads, and no display: the status says no
# window, with no death by SIGPIPE.
status=$(/usr/bin/python3 -c '
import os, subprocess, sys
reading, writing = os.pipe()
os.close(reading)
environment = {name: value for name, value in os.environ.items() if name not in ("DISPLAY", "WAYLAND_DISPLAY")}
print(subprocess.run([sys.argv[1]], stderr=writing, stdout=subprocess.DEVNULL, env=environment, timeout=20).returncode)
' "$game")
[ "$status" = 1 ] || fail "standard error a pipe nobody reads: exit status $status, expected 1"

# A good start: runs until asked to stop (SIGTERM reaches the game as a close request).
directory=$(newDirectory good)
(cd "$directory" && exec "$game" >/dev/null 2>&1) &
pid=$!
sleep 1
kill -TERM "$pid"
wait "$pid"
status=$?
[ "$status" -eq 0 ] || fail "good start: exit status $status after the close request, expected 0"
[ ! -e "$directory/Protokoll.txt" ] || fail "good start: a log was written"

# No display at all: one German line on standard error and status 1, no crash.
directory=$(newDirectory no-display)
(cd "$directory" && env -u DISPLAY timeout 20 "$game" >/dev/null 2>"$scratch/stderr")
status=$?
[ "$status" -eq 1 ] || fail "no display: exit status $status, expected 1"
grep -q "^Viererreihe: Das Fenster konnte nicht geöffnet werden: " "$scratch/stderr" ||
  fail "no display: no German message on standard error: $(cat "$scratch/stderr")"

# The window program the game chose is gone: one German line naming it, status 1.
rm "$scratch/${windowPrograms[0]##*/}"
directory=$(newDirectory no-window-program)
(cd "$directory" && timeout 20 "$game" >/dev/null 2>"$scratch/stderr")
status=$?
[ "$status" -eq 1 ] || fail "no window program: exit status $status, expected 1"
[ "$(cat "$scratch/stderr")" = "Viererreihe: Das Fensterprogramm fehlt: $scratch/${windowPrograms[0]##*/}" ] ||
  fail "no window program: standard error is '$(cat "$scratch/stderr")'"

if [ "$failures" -eq 0 ]; then echo "bad starts: all cases passed"; fi
exit $((failures > 0))

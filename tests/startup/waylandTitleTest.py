#!/usr/bin/python3
"""The Wayland window's title from a first argument that is no usable title:
5,000 bytes long, not UTF-8, or long in characters of two bytes. Each time
the window opens and shows its picture, the title it sends is well-formed
UTF-8 and the start of the name, standard error holds nothing but libwayland's
protocol trace (no "Data too big", no Pango warning, no broken connection),
and a close request (SIGTERM) ends the game with 0. Runs on a headless
weston with a runtime folder and socket of its own, so no display is needed.

Usage: waylandTitleTest.py WAYLAND_PROGRAM IMAGE_DIRECTORY IMAGE_FILE...
(the game's Wayland window program and its six image files)
"""

import contextlib
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

timeoutSeconds = 20
# A line of libwayland's trace (WAYLAND_DEBUG=client): "[1234567.890]  -> ...".
traceLine = re.compile(rb"^\[ *\d+\.\d+\] ")
xdgSurface = re.compile(rb" -> xdg_wm_base@\d+\.get_xdg_surface\(new id xdg_surface@\d+, wl_surface@(\d+)\)")
setTitle = re.compile(rb" -> xdg_toplevel@\d+\.set_title\(\"(.*)\"\)$")


def waitFor(condition, what, process=None):
    deadline = time.monotonic() + timeoutSeconds
    while not condition():
        if process is not None and process.poll() is not None:
            raise AssertionError("%s: ended with %d first" % (what, process.returncode))
        if time.monotonic() > deadline:
            raise AssertionError("%s: not within %d s" % (what, timeoutSeconds))
        time.sleep(0.05)


def startWeston(runtimeDirectory, socket):
    environment = dict(os.environ, XDG_RUNTIME_DIR=runtimeDirectory)
    process = subprocess.Popen(
        ["weston", "--backend=headless-backend.so", "--use-pixman", "--no-config", "--idle-time=0",
         "--socket=" + socket], env=environment, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL, start_new_session=True)
    waitFor(lambda: os.path.exists(os.path.join(runtimeDirectory, socket)), "weston's socket", process)
    return process


def stopWeston(process):
    with contextlib.suppress(ProcessLookupError):
        os.killpg(process.pid, signal.SIGTERM)
    try:
        process.wait(5)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()


def showsPicture(trace):
    """Whether the trace has the window's own surface take a buffer and commit."""
    surface = xdgSurface.search(trace)
    if surface is None:
        return False
    name = surface.group(1)
    attached = trace.find(b" -> wl_surface@%s.attach(wl_buffer@" % name)
    return attached >= 0 and trace.find(b" -> wl_surface@%s.commit()" % name, attached) >= 0


def checkTitle(program, directory, environment, firstArgument, expected):
    """Starts `program` as `firstArgument` and checks what it did; `expected`
    is the title's text, or a check of it."""
    with tempfile.TemporaryFile() as errors:
        game = subprocess.Popen([firstArgument], executable=program, cwd=directory, env=environment,
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=errors)
        def trace():
            errors.seek(0)
            return errors.read()
        try:
            waitFor(lambda: showsPicture(trace()) or game.poll() is not None, "the window's picture")
            shown = showsPicture(trace())
            if game.poll() is None:
                game.send_signal(signal.SIGTERM)
            status = game.wait(timeoutSeconds)
        finally:
            if game.poll() is None:
                game.kill()
                game.wait()
        lines = trace().splitlines()
    other = [line for line in lines if not traceLine.match(line)]
    assert not other, "standard error beyond the protocol trace: %r" % b"\n".join(other)
    assert shown, "the window showed no picture, and the game ended with %d" % status
    assert status == 0, "exit status %d after the close request" % status
    titles = [found.group(1) for found in map(setTitle.search, lines) if found]
    assert titles, "no title was sent"
    for title in titles:
        text = title.decode("utf-8")  # libwayland's trace shows the string's bytes as they are
        assert expected(text) if callable(expected) else text == expected, "the title sent is %r" % text


def main(program, images, imageFiles):
    runtimeDirectory = tempfile.mkdtemp(prefix="viererreihe-title-")  # 0700, as Wayland wants
    directory = os.path.join(runtimeDirectory, "game")
    os.mkdir(directory)
    for name in imageFiles:
        shutil.copy(os.path.join(images, name), directory)
    socket = "wayland-title"
    weston = startWeston(runtimeDirectory, socket)
    environment = {name: value for name, value in os.environ.items()
                   if name not in ("DISPLAY", "SDL_VIDEODRIVER", "WAYLAND_SOCKET", "XCURSOR_THEME", "XCURSOR_SIZE")}
    environment.update(XDG_RUNTIME_DIR=runtimeDirectory, WAYLAND_DISPLAY=socket, WAYLAND_DEBUG="client",
                       XCURSOR_PATH="")
    long = "a" * 5000
    umlauts = "\u00e4" * 3000
    cases = (
        ("5,000 bytes", long.encode(), lambda title: 0 < len(title.encode()) < 4000 and long.startswith(title)),
        ("not UTF-8", b"vier\xffreihe\xc3", "vier\ufffdreihe\ufffd"),
        ("6,000 bytes of two-byte characters", umlauts.encode(),
         lambda title: 0 < len(title.encode()) < 4000 and umlauts.startswith(title)),
    )
    failures = 0
    try:
        for name, firstArgument, expected in cases:
            try:
                checkTitle(program, directory, environment, firstArgument, expected)
            except (AssertionError, UnicodeDecodeError) as failure:
                print("FAIL: %s: %s" % (name, failure))
                failures += 1
    finally:
        stopWeston(weston)
        shutil.rmtree(runtimeDirectory, True)
    if failures == 0:
        print("Wayland titles: all cases passed")
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) < 4:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3:]))

#!/usr/bin/python3
"""The installed launcher and the user's folder it starts the game in: made
on the first start under $XDG_DATA_HOME (or ~/.local/share) with links to the
installed images, links pointed anew after the installation moved, a user's
own image kept and used, a failed start's log line there and on standard
error, and TERM, INT and HUP passed to the game. The game opens its X11
window on an Xvfb of the test's own.

Usage: launcherTest.py CMAKE BUILD_DIR LAUNCHER_DIR IMAGE_FILE...
(IMAGE_FILE...: the game's six image files)
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

imageNames = []  # the game's six image files, from the command line
logLine = re.compile(r"^\d\d-\d\d-\d{4} \d\d:\d\d:\d\d (.*)$")
handledByGame = (1 << (signal.SIGTERM - 1)) | (1 << (signal.SIGINT - 1))


def childOf(parent):
    """The pid of the one child process of `parent`, or None."""
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/stat" % entry) as stat:
                    fields = stat.read().rsplit(")", 1)[1].split()
            except OSError:
                continue
            if int(fields[1]) == parent:
                return int(entry)
    return None


def caughtSignals(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("SigCgt:"):
                return int(line.split()[1], 16)
    return 0


def waitUntilGameListens(launcher):
    """Waits until the game under the launcher has its handlers for TERM and
    INT in place, that is, until it has started up."""
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        assert launcher.poll() is None, "the launcher ended early with %d: %s" % (
            launcher.returncode, launcher.communicate()[1])
        game = childOf(launcher.pid)
        try:
            if game and caughtSignals(game) & handledByGame == handledByGame:
                return
        except OSError:
            pass
        time.sleep(0.05)
    raise AssertionError("the game did not start up within 20 s")


def start(launcher, environment, stopWith=None):
    """Runs the launcher from an empty directory; with `stopWith`, sends it
    that signal once the game runs. Returns the exit status and standard error."""
    with tempfile.TemporaryDirectory() as elsewhere:
        process = subprocess.Popen([launcher], cwd=elsewhere, env=environment, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        try:
            if stopWith is not None:
                waitUntilGameListens(process)
                process.send_signal(stopWith)
            _, errors = process.communicate(timeout=20)
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()
        assert not os.listdir(elsewhere), "the game wrote into the directory it was started from"
    return process.returncode, errors


def startXvfb():
    """An Xvfb on a display number it picks itself: its DISPLAY and process."""
    readEnd, writeEnd = os.pipe()
    process = subprocess.Popen(["Xvfb", "-displayfd", str(writeEnd), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                               pass_fds=(writeEnd,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    os.close(writeEnd)
    with os.fdopen(readEnd) as numbers:
        number = numbers.readline().strip()  # once it answers; "" when it ended
    if not number.isdigit():
        process.kill()
        process.wait()
        raise AssertionError("Xvfb did not start")
    return ":" + number, process


def checkLinks(folder, images):
    for name in imageNames:
        path = os.path.join(folder, name)
        assert os.path.islink(path), "%s is not a link" % path
        assert os.readlink(path) == os.path.join(images, name), "%s points to %s" % (path, os.readlink(path))


def lastLine(path):
    with open(path, encoding="utf-8") as log:
        return log.read().splitlines()[-1]


def checkFailedStart(launcher, environment, folder, message):
    """A start that ends with 255: `message` is the log line's end in the
    user's folder, and the line and the log's path are on standard error."""
    status, errors = start(launcher, environment)
    assert status == 255, "exit status %d, expected 255: %s" % (status, errors)
    log = os.path.join(folder, "Protokoll.txt")
    line = lastLine(log)
    match = logLine.match(line)
    assert match and match.group(1) == message, "the log's last line is %r" % line
    expected = "Viererreihe: %s\n(Protokoll: %s)\n" % (line, log)
    assert errors == expected, "standard error is %r, expected %r" % (errors, expected)


def main(cmake, buildDirectory, launcherDirectory):
    display, xvfb = startXvfb()
    try:
        return checkLauncher(cmake, buildDirectory, launcherDirectory, display)
    finally:
        xvfb.terminate()
        xvfb.wait()


def checkLauncher(cmake, buildDirectory, launcherDirectory, display):
    with tempfile.TemporaryDirectory() as scratch:
        prefix = os.path.join(scratch, "prefix with space")
        subprocess.run([cmake, "--install", buildDirectory, "--prefix", prefix],
                       check=True, stdout=subprocess.DEVNULL)
        home = os.path.join(scratch, "home")
        os.mkdir(home)
        environment = {name: value for name, value in os.environ.items()
                       if name not in ("XDG_DATA_HOME", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
        environment.update(HOME=home, DISPLAY=display)
        launcher = os.path.join(prefix, launcherDirectory, "viererreihe")
        images = os.path.join(prefix, "share/games/viererreihe")

        # Without XDG_DATA_HOME the folder is made in ~/.local/share, private.
        folder = os.path.join(home, ".local/share/viererreihe")
        for stopWith, expected in ((signal.SIGTERM, 0), (signal.SIGINT, 0), (signal.SIGHUP, 128 + signal.SIGHUP)):
            status, errors = start(launcher, environment, stopWith)
            assert status == expected, "after %s: exit status %d, expected %d: %s" % (
                stopWith.name, status, expected, errors)
            if stopWith != signal.SIGHUP:  # the shell names the signal that ended the game
                assert errors == "", "standard error after %s: %r" % (stopWith.name, errors)
            checkLinks(folder, images)
        for path in (os.path.join(home, ".local"), os.path.join(home, ".local/share"), folder):
            mode = os.stat(path).st_mode & 0o777
            assert mode == 0o700, "%s has mode %o" % (path, mode)

        # XDG_DATA_HOME is honoured when it is an absolute path.
        data = os.path.join(scratch, "data home")
        userData = dict(environment, XDG_DATA_HOME=data)
        status, _ = start(launcher, userData, signal.SIGTERM)
        assert status == 0, "with XDG_DATA_HOME: exit status %d" % status
        checkLinks(os.path.join(data, "viererreihe"), images)

        # The installation moved: our links follow it.
        moved = os.path.join(scratch, "moved")
        os.rename(prefix, moved)
        launcher = os.path.join(moved, launcherDirectory, "viererreihe")
        images = os.path.join(moved, "share/games/viererreihe")
        status, _ = start(launcher, environment, signal.SIGTERM)
        assert status == 0, "after the move: exit status %d" % status
        checkLinks(folder, images)

        # A file of the user's own in place of a link is kept and used.
        own = os.path.join(folder, "gelb.bmp")
        os.remove(own)
        with open(own, "wb") as file:
            file.write(b"bm")
        checkFailedStart(launcher, environment, folder, "gelb.bmp ist keine Bitmap!")
        assert not os.path.islink(own), "the user's own gelb.bmp was replaced"
        with open(own, "rb") as file:
            assert file.read() == b"bm", "the user's own gelb.bmp was changed"
        os.remove(own)

        # An image missing from the installation.
        os.remove(os.path.join(images, "rot.bmp"))
        checkFailedStart(launcher, environment, folder, "rot.bmp ist nicht vorhanden!")
        checkLinks(folder, images)

        # A log that cannot be written: the launcher says so.
        os.remove(os.path.join(folder, "Protokoll.txt"))
        os.mkdir(os.path.join(folder, "Protokoll.txt"))
        status, errors = start(launcher, environment)
        expected = ("Viererreihe: Ein Bild fehlt oder ist unbrauchbar; das Protokoll konnte nicht "
                    "geschrieben werden.\n(Protokoll: %s/Protokoll.txt)\n" % folder)
        assert status == 255 and errors == expected, "unwritable log: status %d, standard error %r" % (
            status, errors)
    print("launcher: all checks passed")
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 10:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    imageNames[:] = sys.argv[4:]
    try:
        sys.exit(main(*sys.argv[1:4]))
    except AssertionError as failure:
        print("FAIL:", failure)
        sys.exit(1)

#!/usr/bin/python3
"""The installed launcher and the user's folder it starts the game in: made
on the first start under $XDG_DATA_HOME (or ~/.local/share) with links to the
installed images, links pointed anew after the installation moved, a user's
own image kept and used, a failed start's log line there and on standard
error, TERM, INT and HUP passed to the game, and a folder that cannot be
found, made, entered or filled told in one German line. The game opens its
X11 window on an Xvfb of the test's own.

Usage: launcherTest.py CMAKE BUILD_DIR LAUNCHER_DIR IMAGE_FILE...
(IMAGE_FILE...: the game's six image files)
"""

import os
import pwd
import re
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import time

imageNames = []  # the game's six image files, from the command line
logLine = re.compile(r"^\d\d-\d\d-\d{4} \d\d:\d\d:\d\d (.*)$")
# The log's line as the game writes it on standard error where the log cannot take it.
gameLogLine = re.compile(r"^Viererreihe: \d\d-\d\d-\d{4} \d\d:\d\d:\d\d (.*)$")
handledByGame = (1 << (signal.SIGTERM - 1)) | (1 << (signal.SIGINT - 1)) | (1 << (signal.SIGHUP - 1))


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


def takenSignals(pid):
    """The signals the process catches or blocks to read them itself (the
    windows read the close signals from a signalfd)."""
    taken = 0
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith(("SigCgt:", "SigBlk:")):
                taken |= int(line.split()[1], 16)
    return taken


def waitUntilGameListens(launcher):
    """Waits until the game under the launcher takes TERM, INT and HUP
    itself, that is, until it has started up."""
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        assert launcher.poll() is None, "the launcher ended early with %d: %s" % (
            launcher.returncode, launcher.communicate()[1])
        game = childOf(launcher.pid)
        try:
            if game and takenSignals(game) & handledByGame == handledByGame:
                return
        except OSError:
            pass
        time.sleep(0.05)
    raise AssertionError("the game did not start up within 20 s")


def otherUser():
    """Whom the cases about permissions run as: nobody when root runs the
    tests, since root may write anywhere; None, the user running them, else."""
    return pwd.getpwnam("nobody") if os.geteuid() == 0 else None


def limitFileSize(bytes):
    """What makes a disk full past `bytes` for a process: no file of it grows
    larger, and the write that would fails (SIGXFSZ ignored) instead of
    ending it."""
    def limit():
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (bytes, resource.getrlimit(resource.RLIMIT_FSIZE)[1]))
    return limit


def start(launcher, environment, stopWith=None, user=None, fileSizeLimit=None):
    """Runs the launcher from an empty directory, as `user` (a pwd entry) when
    given, with no file growing past `fileSizeLimit` bytes when given; with
    `stopWith`, sends it that signal once the game runs. Returns the exit
    status and standard error."""
    asUser = {} if user is None else dict(user=user.pw_uid, group=user.pw_gid, extra_groups=[])
    if fileSizeLimit is not None:
        asUser["preexec_fn"] = limitFileSize(fileSizeLimit)
    with tempfile.TemporaryDirectory() as elsewhere:
        process = subprocess.Popen([launcher], cwd=elsewhere, env=environment, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, **asUser)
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


def checkFolderFailures(scratch, launcher, environment):
    """The folder cannot be found, made, entered or filled: status 1 and one
    German line naming it, nothing from the shell or the tools."""
    withoutHome = {name: value for name, value in environment.items() if name != "HOME"}
    notAFolder = os.path.join(scratch, "not a folder")
    with open(notAFolder, "w"):
        pass
    cases = [
        ("HOME not set", withoutHome, None,
         "Der Ordner für die Spieldaten ist nicht zu finden, da HOME nicht gesetzt ist: ~/.local/share/viererreihe"),
        ("HOME empty", dict(withoutHome, HOME=""), None,
         "Der Ordner für die Spieldaten ist nicht zu finden, da HOME nicht gesetzt ist: ~/.local/share/viererreihe"),
        ("HOME relative", dict(withoutHome, HOME="spieler"), None,
         "Der Ordner für die Spieldaten ist nicht zu finden, da HOME kein absoluter Pfad ist: spieler"),
        ("HOME below a file", dict(environment, HOME=os.path.join(notAFolder, "home")), None,
         "Der Ordner für die Spieldaten lässt sich nicht anlegen: %s/home/.local/share/viererreihe" % notAFolder),
    ]
    # A data home the user may not write to, a folder they may not enter, and
    # a read-only folder: made here, used by the other user.
    user = otherUser()
    os.chmod(scratch, 0o755)  # the installation and the folders are reached from there
    for name, makeFolder, modes, message in (
            ("a data home that cannot be written", False, (0o555, None),
             "Der Ordner für die Spieldaten lässt sich nicht anlegen: %s/viererreihe"),
            ("a folder that cannot be entered", True, (0o755, 0o600),
             "Der Ordner für die Spieldaten lässt sich nicht öffnen: %s/viererreihe"),
            ("a read-only folder", True, (0o755, 0o555),
             "Im Ordner für die Spieldaten lassen sich keine Verknüpfungen zu den Bildern anlegen: %s/viererreihe")):
        data = os.path.join(scratch, name)
        os.mkdir(data)
        if makeFolder:
            os.mkdir(os.path.join(data, "viererreihe"), modes[1])
            os.chmod(os.path.join(data, "viererreihe"), modes[1])
        os.chmod(data, modes[0])
        cases.append((name, dict(environment, XDG_DATA_HOME=data), user, message % data))
    for name, caseEnvironment, caseUser, message in cases:
        status, errors = start(launcher, caseEnvironment, user=caseUser)
        assert (status, errors) == (1, "Viererreihe: %s\n" % message), \
            "%s: exit status %d, standard error %r; expected 1 and %r" % (name, status, errors, message)
    for folder, _, _ in os.walk(scratch):
        os.chmod(folder, 0o755)  # so that the scratch folder can be removed by whoever made it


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
        for stopWith in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            status, errors = start(launcher, environment, stopWith)
            assert (status, errors) == (0, ""), "after %s: exit status %d, standard error %r" % (
                stopWith.name, status, errors)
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

        # A full disk with room for the date alone: the log keeps no part of
        # the line, the game's line is on standard error instead.
        log = os.path.join(folder, "Protokoll.txt")
        logBefore = os.path.getsize(log)
        status, errors = start(launcher, environment, fileSizeLimit=logBefore + 10)
        lines = errors.split("\n")
        expected = ["Viererreihe: Ein Bild fehlt oder ist unbrauchbar; das Protokoll konnte nicht geschrieben werden.",
                    "(Protokoll: %s)" % log, ""]
        match = gameLogLine.match(lines[0])
        assert status == 255 and match and match.group(1) == "rot.bmp ist nicht vorhanden!" and \
            lines[1:] == expected, "full disk: status %d, standard error %r" % (status, errors)
        assert os.path.getsize(log) == logBefore, "full disk: the log has %d bytes" % os.path.getsize(log)

        # A log that cannot be written: the game's line is on standard error
        # instead, and the launcher says the log could not take it.
        os.remove(os.path.join(folder, "Protokoll.txt"))
        os.mkdir(os.path.join(folder, "Protokoll.txt"))
        status, errors = start(launcher, environment)
        lines = errors.split("\n")
        expected = ["Viererreihe: Ein Bild fehlt oder ist unbrauchbar; das Protokoll konnte nicht geschrieben werden.",
                    "(Protokoll: %s/Protokoll.txt)" % folder, ""]
        match = gameLogLine.match(lines[0])
        assert status == 255 and match and match.group(1) == "rot.bmp ist nicht vorhanden!" and \
            lines[1:] == expected, "unwritable log: status %d, standard error %r" % (status, errors)

        checkFolderFailures(scratch, launcher, environment)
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

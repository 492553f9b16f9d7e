#!/usr/bin/python3
"""The installed game as a user meets it: the files in place, and the game
started by its menu entry's command from an unrelated directory on a virtual
display, showing the board drawn from its installed images, and ending with
status 0 when its window is asked to close.

Usage:
  installedGameTest.py prefix CMAKE BUILD_DIR APP_ID LAUNCHER_DIR CLOSE_TOOL IMAGE_FILE...
      installs the build into a temporary prefix with `cmake --install`, and
      checks that the removal README.md gives leaves the prefix as it was
  installedGameTest.py package DEB_DIR APP_ID LAUNCHER_DIR CLOSE_TOOL IMAGE_FILE...
      unpacks the one .deb in DEB_DIR with dpkg-deb -x and checks its fields
      and its software-centre data as a whole
IMAGE_FILE...: the game's six image files.
"""

import glob
import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "window"))
import windowHarness as harness  # noqa: E402
from PIL import Image  # noqa: E402

imageNames = []  # the game's six image files, from the command line
# The game, which chooses the window, and its two window programs.
gamePrograms = ["libexec/viererreihe/viererreihe", "libexec/viererreihe/viererreihe-x11",
                "libexec/viererreihe/viererreihe-wayland"]
iconSizes = [16, 22, 24, 32, 48, 64, 128, 256]
boardColumns = 7
arrowLeft, arrowShaftX, arrowShaftY = 55, 45, 30  # column c's arrow at x 55 + 100c
cellPixels = 100
transparent = (255, 0, 255)


def expectedFiles(appId, launcherDirectory):
    """Every file an installation holds, relative to its prefix."""
    files = {
        launcherDirectory + "/viererreihe",
        *gamePrograms,
        "share/applications/%s.desktop" % appId,
        "share/metainfo/%s.metainfo.xml" % appId,
        "share/man/man6/viererreihe.6.gz",
        "share/man/de/man6/viererreihe.6.gz",
        "share/doc/viererreihe/copyright",
        "share/doc/viererreihe/changelog.gz",
    }
    files.update("share/games/viererreihe/" + name for name in imageNames)
    files.update("share/icons/hicolor/%dx%d/apps/viererreihe.png" % (size, size) for size in iconSizes)
    return files


def filesUnder(directory):
    found = set()
    for root, _, names in os.walk(directory):
        for name in names:
            found.add(os.path.relpath(os.path.join(root, name), directory))
    return found


def run(arguments):
    finished = subprocess.run(arguments, capture_output=True, text=True, timeout=300)
    assert finished.returncode == 0, "%s failed with status %d:\n%s%s" % (
        " ".join(arguments), finished.returncode, finished.stdout, finished.stderr)
    return finished.stdout


def checkFileList(prefix, appId, launcherDirectory):
    found = filesUnder(prefix)
    expected = expectedFiles(appId, launcherDirectory)
    assert found == expected, "installed files differ:\n  missing: %s\n  unexpected: %s" % (
        sorted(expected - found), sorted(found - expected))
    for program in (launcherDirectory + "/viererreihe", *gamePrograms):
        assert os.access(os.path.join(prefix, program), os.X_OK), program + " is not executable"


def desktopCommand(prefix, appId):
    """The Exec command of the installed desktop entry, split into words."""
    with open(os.path.join(prefix, "share/applications/%s.desktop" % appId), encoding="utf-8") as entry:
        lines = [line.strip() for line in entry]
    commands = [line[len("Exec="):] for line in lines if line.startswith("Exec=")]
    assert len(commands) == 1, "the desktop entry has %d Exec lines" % len(commands)
    return [word for word in shlex.split(commands[0]) if not word.startswith("%")]


def expectedProbes(prefix):
    """(x, y, colour) the first frame must show: board pixels where nothing
    lies on it, and a shaft pixel of the neutral arrow over every column."""
    images = os.path.join(prefix, "share/games/viererreihe")
    board = Image.open(os.path.join(images, "Spielfeld.bmp")).convert("RGB")
    arrow = Image.open(os.path.join(images, "Pfeil.bmp")).convert("RGB")
    shaft = arrow.getpixel((arrowShaftX, arrowShaftY))
    assert shaft != transparent, "the probe must hit the arrow itself"
    probes = []
    for column in range(boardColumns):
        probes.append((arrowLeft + cellPixels * column + arrowShaftX, arrowShaftY, shaft))
        holeX = 100 + cellPixels * column
        # The top and bottom hole's centre, and the board face between two columns.
        for x, y in ((holeX, 150), (holeX, 650), (holeX + cellPixels // 2, 400)):
            probes.append((x, y, board.getpixel((x, y))))
    probes.append((3, 3, board.getpixel((3, 3))))
    return probes


def movePointerOffWindow(game):
    """Puts the pointer in the screen's corner beside the game's window, so no
    column shows a player's arrow."""
    left, top, width, height = harness.windowGeometry(game)
    x, y = 1023, 767  # the corner of the virtual display's 1024 x 768 screen
    assert not (left <= x < left + width and top <= y < top + height), (
        "no room beside the window at %d,%d (%dx%d)" % (left, top, width, height))
    harness.movePointerOnScreen(game.display, x, y)


def findGameWindow(game):
    """Waits for the game's window. The launcher runs the game as its child,
    so the window is found by its title on this display of its own, not by
    the launcher's process id."""
    deadline = time.monotonic() + harness.defaultTimeoutSeconds
    while True:
        assert game.process.poll() is None, "the launcher ended with status %d before the window appeared: %s" % (
            game.process.returncode, harness.gameOutput(game).strip())
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^viererreihe$"],
                               env=harness.displayEnvironment(game.display), stdin=subprocess.DEVNULL,
                               capture_output=True, timeout=harness.defaultTimeoutSeconds)
        windows = found.stdout.split()
        if windows:
            game.window = int(windows[0])
            game.origin = harness.windowGeometry(game)[:2]
            return
        assert time.monotonic() < deadline, "no window of the game appeared"
        time.sleep(harness.pollIntervalSeconds)


def checkStartedGame(name, arguments, environment, prefix, display, closeTool):
    """Starts the game by `arguments` from an empty directory and checks its
    first frame, its title and its end."""
    probes = expectedProbes(prefix)
    with tempfile.TemporaryDirectory() as elsewhere:
        game = harness.startGame(arguments[0], elsewhere, display, environment, arguments[1:])
        try:
            findGameWindow(game)
            movePointerOffWindow(game)
            harness.waitForScreen(
                game, lambda picture: all(picture.getpixel((x, y)) == colour for x, y, colour in probes),
                "the board with a neutral arrow over every column (%s)" % name)
            title = harness.windowProperty(game, "WM_NAME")
            assert '"viererreihe"' in title, "%s: window title is %s" % (name, title.strip())
            harness.sendCloseRequest(game, closeTool)
            status = harness.waitForExit(game)
            assert status == 0, "%s: exit status %d after the close request: %s" % (
                name, status, harness.gameOutput(game))
        finally:
            harness.stopGame(game)
        left = os.listdir(elsewhere)
        assert not left, "%s: the game wrote %s into the directory it was started from" % (name, left)


def checkStarts(prefix, appId, launcherDirectory, closeTool):
    launcherFolder = os.path.join(prefix, launcherDirectory)
    command = desktopCommand(prefix, appId)
    with tempfile.TemporaryDirectory() as scratch, harness.virtualDisplay() as display:
        # A home of its own: the launcher makes the game's folder there.
        user = {name: value for name, value in os.environ.items() if name != "XDG_DATA_HOME"}
        user["HOME"] = os.path.join(scratch, "home")
        os.mkdir(user["HOME"])
        environment = dict(user, PATH=launcherFolder + os.pathsep + os.environ.get("PATH", ""))
        found = shutil.which(command[0], path=environment["PATH"])
        assert found and os.path.samefile(found, os.path.join(launcherFolder, "viererreihe")), (
            "the desktop entry's %s does not find the installed launcher (found %s)" % (command[0], found))

        link = os.path.join(scratch, "viererreihe")
        os.symlink(os.path.join(launcherFolder, "viererreihe"), link)
        for name, arguments, startEnvironment in (
                ("desktop entry command", command, environment),
                ("link to the launcher", [link], user)):
            checkStartedGame(name, arguments, startEnvironment, prefix, display, closeTool)


def treeUnder(directory):
    """Every folder and file under directory, relative to it."""
    found = set()
    for root, folders, names in os.walk(directory):
        found.update(os.path.relpath(os.path.join(root, name), directory) for name in folders + names)
    return found


def remove(buildDirectory):
    """The removal README.md gives: the files the install listed, then the
    folders it made, where they are empty."""
    for command in ("xargs -d '\\n' -r rm -f -- < \"$1/install_manifest.txt\"",
                    "xargs -d '\\n' -r rmdir --ignore-fail-on-non-empty -- < \"$1/install_folders.txt\""):
        run(["sh", "-c", command, "sh", buildDirectory])


def checkRemoval(cmake, buildDirectory, launcherDirectory):
    """After the removal nothing of the installation is left, and everything
    that was in the prefix before is: its folders, empty or not, and the
    files of others."""
    with tempfile.TemporaryDirectory() as scratch:
        # A prefix the install makes, installed into twice.
        fresh = os.path.join(scratch, "made by the install")
        for _ in range(2):
            run([cmake, "--install", buildDirectory, "--prefix", os.path.join(fresh, "prefix")])
        remove(buildDirectory)
        assert not os.path.exists(fresh), "left after the removal: %s" % sorted(treeUnder(fresh))

        # A prefix whose shared folders hold another program's file, or nothing.
        shared = os.path.join(scratch, "shared prefix")
        other = os.path.join(shared, "share/icons/hicolor/48x48/apps/other.png")
        os.makedirs(os.path.dirname(other))
        open(other, "wb").close()
        for folder in ("share/applications", launcherDirectory):
            os.makedirs(os.path.join(shared, folder))
        before = treeUnder(shared)
        run([cmake, "--install", buildDirectory, "--prefix", shared])
        remove(buildDirectory)
        after = treeUnder(shared)
        assert after == before, "the removal left %s and took %s" % (sorted(after - before), sorted(before - after))


def checkPrefixInstall(cmake, buildDirectory, appId, launcherDirectory, closeTool):
    with tempfile.TemporaryDirectory() as scratch:
        prefix = os.path.join(scratch, "prefix with space")
        run([cmake, "--install", buildDirectory, "--prefix", prefix])
        checkFileList(prefix, appId, launcherDirectory)
        checkStarts(prefix, appId, launcherDirectory, closeTool)
    checkRemoval(cmake, buildDirectory, launcherDirectory)


def checkPackage(packageDirectory, appId, launcherDirectory, closeTool):
    packages = glob.glob(os.path.join(packageDirectory, "*.deb"))
    assert len(packages) == 1, "expected one package in %s, found %s" % (packageDirectory, packages)
    package = packages[0]
    fields = {name: run(["dpkg-deb", "-f", package, name]).strip()
              for name in ("Package", "Section", "Depends", "Maintainer", "Description", "Homepage")}
    assert fields["Package"] == "viererreihe", fields
    assert fields["Section"] == "games", fields
    assert fields["Maintainer"] and fields["Description"], fields
    # Made without a home page, the default: no address that leads nowhere.
    assert not fields["Homepage"], fields
    # Computed from the libraries the game links, so the X11 and Wayland
    # windows' libraries and the C library are there; libdecor's plugin,
    # loaded at run time, is named by hand. No OpenGL, no SDL: neither window
    # uses them.
    dependencies = [part.split()[0] for part in fields["Depends"].split(",")]
    for needed in ("libxcb1", "libxcb-shm0", "libxcb-xkb1", "libxkbcommon-x11-0", "libwayland-client0", "libwayland-cursor0", "libdecor-0-0", "libxkbcommon0",
                   "libdecor-0-plugin-1-cairo", "libc6"):
        assert needed in dependencies, "Depends lacks %s: %s" % (needed, fields["Depends"])
    for unwanted in ("libegl1", "libgl1", "libgl1-mesa-dri", "libsdl2-2.0-0", "libx11-6"):
        assert unwanted not in fields["Depends"], "Depends names %s: %s" % (unwanted, fields["Depends"])

    with tempfile.TemporaryDirectory() as root:
        run(["dpkg-deb", "-x", package, root])
        outside = {path for path in filesUnder(root) if not path.startswith("usr/")}
        assert not outside, "the package installs outside /usr: %s" % sorted(outside)
        prefix = os.path.join(root, "usr")
        checkFileList(prefix, appId, launcherDirectory)
        # The metainfo read together with the desktop entry and icon it names.
        run(["appstreamcli", "validate-tree", "--no-net", "--strict", root])
        checkStarts(prefix, appId, launcherDirectory, closeTool)


def main(arguments):
    imageNames[:] = arguments[-6:]
    if len(arguments) == 12 and arguments[0] == "prefix":
        checkPrefixInstall(*arguments[1:6])
    elif len(arguments) == 11 and arguments[0] == "package":
        checkPackage(*arguments[1:5])
    else:
        print(__doc__, file=sys.stderr)
        return 2
    print("installed game (%s): all checks passed" % arguments[0])
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv[1:]))
    except AssertionError as failure:
        print("FAIL:", failure)
        sys.exit(1)

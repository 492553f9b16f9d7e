"""The game's window among the desktop's things: its class against the
desktop entry, its place on a screen smaller than itself (with a window
manager that gives it a title bar), and what it says when no window can
be opened.

Usage:
    /usr/bin/python3 desktopSuite.py --game build/viererreihe --images build \\
        --desktop-entries build/packaging
"""

import argparse
import configparser
import glob
import io
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from PIL import Image

import boardGeometry as geometry
import expectedFrames as frames
import windowHarness as harness

settings = argparse.Namespace()
smallScreen = (640, 480)


def gameDirectory(testCase):
    directory = tempfile.mkdtemp(prefix="viererreihe-desktop-")
    testCase.addCleanup(shutil.rmtree, directory, True)
    for fileName in frames.artworkFiles.values():
        shutil.copy(os.path.join(settings.images, fileName), directory)
    return directory


def frameExtents(game):
    """(left, right, top, bottom) of the frame the window manager drew."""
    values = re.findall(r"\d+", harness.windowProperty(game, "_NET_FRAME_EXTENTS").split("=", 1)[-1])
    if len(values) != 4:
        raise harness.HarnessError("the window has no frame")
    return tuple(int(value) for value in values)


def screenPicture(display):
    """What the whole screen shows, frames and all, as an RGB image."""
    return Image.open(io.BytesIO(harness.runTool(display, ["import", "-window", "root", "png:-"]))).convert("RGB")


class ClassTest(unittest.TestCase):

    def test_windowClassIsTheDesktopEntrysId(self):
        entries = glob.glob(os.path.join(settings.desktopEntries, "*.desktop"))
        self.assertEqual(len(entries), 1, "one desktop entry expected in %s" % settings.desktopEntries)
        entryId = os.path.basename(entries[0])[:-len(".desktop")]
        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str
        entry.read(entries[0], encoding="utf-8")
        self.assertEqual(entry["Desktop Entry"].get("StartupWMClass"), entryId)
        with harness.virtualDisplay() as display:
            with harness.runningGame(settings.game, gameDirectory(self), display, focus=False) as game:
                self.assertEqual(harness.windowProperty(game, "WM_CLASS").strip(),
                                 'WM_CLASS(STRING) = "%s", "%s"' % (entryId, entryId))


class SmallScreenTest(unittest.TestCase):

    def test_titleBarCloseButtonAndArrowsAreOnTheScreen(self):
        display = harness.startXvfb("%dx%dx24" % smallScreen)
        self.addCleanup(harness.stopXvfb, display)
        windowManager = subprocess.Popen(["openbox", "--sm-disable"], env=harness.displayEnvironment(display),
                                         stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                         stderr=subprocess.DEVNULL, preexec_fn=harness.dieWithParent)
        self.addCleanup(windowManager.wait)
        self.addCleanup(windowManager.kill)
        # The window manager owns the screen once it has set its work area.
        deadline = time.monotonic() + harness.defaultTimeoutSeconds
        while b"_NET_WORKAREA(CARDINAL)" not in harness.runTool(display, ["xprop", "-root", "_NET_WORKAREA"]):
            self.assertLess(time.monotonic(), deadline, "openbox did not start")
            time.sleep(harness.pollIntervalSeconds)

        with harness.runningGame(settings.game, gameDirectory(self), display) as game:
            left, right, top, bottom = frameExtents(game)
            x, y = harness.absoluteOrigin(display, game.window)
            width, height = geometry.screenSize
            self.assertGreaterEqual(y - top, 0, "the title bar is above the screen")
            self.assertLessEqual(y + geometry.arrowPixels, smallScreen[1], "the arrows are below the screen")
            self.assertLessEqual(x + width, smallScreen[0], "the window's right edge is beside the screen")

            # What is on the screen of the window is the game's picture.
            column = 5
            harness.movePointerOnScreen(display, x + geometry.columnCentre(column), y + 400)
            expected = frames.boardFrame(frames.loadArtwork(settings.images), {}, frames.red, column)
            visible = (max(-x, 0), max(-y, 0), min(width, smallScreen[0] - x), min(height, smallScreen[1] - y))
            harness.waitForScreen(
                game, lambda _: frames.isSamePicture(
                    screenPicture(display).crop((visible[0] + x, visible[1] + y, visible[2] + x, visible[3] + y)),
                    expected.crop(visible)),
                "the game's picture on the small screen")

            # The close button at the title bar's right end ends the game.
            harness.movePointerOnScreen(display, x + width - 12, y - top // 2)
            harness.runTool(display, ["xdotool", "click", "1"])
            self.assertEqual(harness.waitForExit(game), 0)


class NoWindowTest(unittest.TestCase):

    def test_theMessageGivesAReasonAndTheDisplayTried(self):
        runtimeDirectory = tempfile.mkdtemp(prefix="viererreihe-nowindow-")
        self.addCleanup(shutil.rmtree, runtimeDirectory, True)
        silent = ":%d" % next(n for n in range(9000, 9100) if not os.path.exists("/tmp/.X11-unix/X%d" % n)
                              and not os.path.exists("/tmp/.X%d-lock" % n))
        prefix = "Viererreihe: Das Fenster konnte nicht geöffnet werden: "
        cases = [
            ("neither display", {}, prefix + "keine Anzeige gefunden (DISPLAY oder WAYLAND_DISPLAY fehlt)"),
            ("an X display nobody answers", {"DISPLAY": silent}, "(versucht: DISPLAY=%s)" % silent),
            ("no compositor on the socket", {"WAYLAND_DISPLAY": "niemand", "SDL_VIDEODRIVER": "wayland"},
             "(versucht: WAYLAND_DISPLAY=niemand)"),
            ("both silent", {"DISPLAY": silent, "WAYLAND_DISPLAY": "niemand"},
             "(versucht: DISPLAY=%s, WAYLAND_DISPLAY=niemand)" % silent),
            ("X11 asked for, only Wayland set", {"WAYLAND_DISPLAY": "niemand", "SDL_VIDEODRIVER": "x11"},
             "(versucht: DISPLAY nicht gesetzt)"),
        ]
        directory = gameDirectory(self)
        for name, variables, tail in cases:
            with self.subTest(name):
                environment = {key: value for key, value in os.environ.items()
                               if key not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
                environment.update(XDG_RUNTIME_DIR=runtimeDirectory, **variables)
                finished = subprocess.run([settings.game], cwd=directory, env=environment, capture_output=True,
                                          stdin=subprocess.DEVNULL, timeout=harness.defaultTimeoutSeconds)
                message = finished.stderr.decode()
                self.assertEqual(finished.returncode, 1, message)
                # One line: the prefix, a reason, and what was tried.
                self.assertTrue(message.startswith(prefix) and message.endswith(tail + "\n"), message)
                if tail.startswith("(versucht"):
                    self.assertNotEqual(message[len(prefix):-len(tail) - 1].strip(), "", message)
                self.assertFalse(os.path.exists(os.path.join(directory, "Protokoll.txt")))


def main():
    parser = harness.suiteParser(__doc__, "SmallScreenTest")
    parser.add_argument("--desktop-entries", dest="desktopEntries", required=True,
                        help="the directory with the built desktop entry")
    arguments = harness.parseSuiteArguments(parser, settings)
    testClasses = [] if arguments.tests else [ClassTest, SmallScreenTest, NoWindowTest]
    return harness.runTests(sys.modules[__name__], arguments.tests, testClasses)


if __name__ == "__main__":
    sys.exit(main())

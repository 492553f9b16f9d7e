"""The game's window among the desktop's things: its class against the
desktop entry, its place on a screen smaller than itself (with a window
manager that gives it a title bar), which window SDL_VIDEODRIVER chooses,
and what it says when no window can be opened.

Usage:
    /usr/bin/python3 desktopSuite.py --game build/viererreihe --images build \\
        --desktop-entries build/packaging --x11-program build/viererreihe-x11 \\
        --wayland-program build/viererreihe-wayland
"""

import argparse
import configparser
import glob
import io
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import unittest

from PIL import Image

import boardGeometry as geometry
import expectedFrames as frames
import waylandHarness as wayland
import windowHarness as harness

settings = argparse.Namespace()
smallScreen = (640, 480)


def gameDirectory(test):
    return frames.artworkDirectory(test, settings.images, "viererreihe-desktop-")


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


class StackingWindowManagerTest(unittest.TestCase):
    """Under a stacking window manager of a desktop (xfwm4), which draws the
    title bar and gives the focus by what the window says of itself."""

    def test_theWindowTakesTheFocusAndTheTitleBarsCloseButtonEndsTheGame(self):
        display = harness.startXvfb("1024x900x24")
        self.addCleanup(harness.stopXvfb, display)
        windowManager = subprocess.Popen(["dbus-run-session", "--", "xfwm4", "--compositor=off", "--sm-client-disable"],
                                         env=harness.displayEnvironment(display), stdin=subprocess.DEVNULL,
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                         preexec_fn=harness.dieWithParent, start_new_session=True)
        self.addCleanup(lambda: os.killpg(windowManager.pid, signal.SIGKILL))
        deadline = time.monotonic() + harness.defaultTimeoutSeconds
        while b"window id" not in harness.runTool(display, ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]):
            self.assertLess(time.monotonic(), deadline, "xfwm4 did not start")
            time.sleep(harness.pollIntervalSeconds)

        game = harness.startGame(settings.game, gameDirectory(self), display)
        self.addCleanup(harness.stopGame, game)
        harness.findWindow(game)
        left, right, top, bottom = frameExtents(game)
        game.origin = harness.absoluteOrigin(display, game.window)
        # The focus from the window manager, as a player gives it: a click
        # on the title bar (a new window's focus depends on how far the
        # window manager's start has come).
        harness.movePointer(game, geometry.screenSize[0] // 2, -(top // 2))
        harness.runTool(display, ["xdotool", "click", "1"])
        harness.movePointer(game, geometry.columnCentre(2), 400)
        expected = frames.boardFrame(frames.loadArtwork(settings.images), {}, frames.red, 2)
        harness.waitForScreen(game, lambda picture: frames.isSamePicture(picture, expected),
                              "the hover arrow in the new window")
        harness.movePointer(game, geometry.screenSize[0] - 12, -(top // 2))
        harness.runTool(display, ["xdotool", "click", "1"])
        self.assertEqual(harness.waitForExit(game), 0, harness.gameOutput(game))


def runningProgram(process):
    """The executable `process` runs now, links followed; None once it has ended."""
    try:
        return os.path.realpath("/proc/%d/exe" % process.pid, strict=True)
    except OSError:
        return None


def mappedLibraries(process):
    """The file names of the libraries `process` has mapped."""
    with open("/proc/%d/maps" % process.pid) as maps:
        return {os.path.basename(line.split()[-1]) for line in maps if "/" in line}


class DriverChoiceTest(unittest.TestCase):
    """SDL_VIDEODRIVER read as SDL reads it, on a desktop with both an X
    display and a compositor that answers (weston, headless)."""

    def setUp(self):
        self.display = harness.startXvfb()
        self.addCleanup(harness.stopXvfb, self.display)
        self.compositor = wayland.startWeston(self.display, "headless-backend.so")
        self.addCleanup(wayland.stopCompositor, self.compositor)

    def start(self, program, drivers):
        game = wayland.startGameOn(self.compositor, program, gameDirectory(self),
                                   {"DISPLAY": self.display.name, "SDL_VIDEODRIVER": drivers})
        self.addCleanup(harness.stopGame, game)
        return game

    def test_theGameTakesTheFirstWindowNamedCaseIgnored(self):
        cases = [("Wayland", settings.waylandProgram), ("WAYLAND", settings.waylandProgram),
                 ("wayland,x11", settings.waylandProgram), ("KMSDRM,wayland", settings.waylandProgram),
                 ("X11,wayland", settings.x11Program)]
        for drivers, program in cases:
            with self.subTest(SDL_VIDEODRIVER=drivers):
                game = self.start(settings.game, drivers)
                # The game becomes the window program by exec, keeping its process.
                expected = os.path.realpath(program)
                deadline = time.monotonic() + harness.defaultTimeoutSeconds
                while harness.isRunning(game) and runningProgram(game.process) != expected:
                    self.assertLess(time.monotonic(), deadline, "the game did not become %s" % program)
                    time.sleep(harness.pollIntervalSeconds)
                self.assertTrue(harness.isRunning(game), harness.gameOutput(game))
                harness.stopGame(game)

    def test_theX11ProgramOpensAnXWindowWhateverTheVariableSays(self):
        for drivers in ("wayland", "Wayland,x11", "dummy"):
            with self.subTest(SDL_VIDEODRIVER=drivers):
                game = self.start(settings.x11Program, drivers)
                harness.findWindow(game)
                # SDL's own Wayland window would have loaded OpenGL and Mesa's drivers.
                foreign = sorted(library for library in mappedLibraries(game.process)
                                 if library.startswith(("libEGL", "libGL", "libLLVM")) or library.endswith("_dri.so"))
                self.assertEqual(foreign, [])
                game.process.send_signal(signal.SIGTERM)
                self.assertEqual(harness.waitForExit(game), 0, harness.gameOutput(game))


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


class ChoiceSignalTest(unittest.TestCase):
    """The close signals while the game looks at the displays before it
    chooses a window: it ends as the close button ends it."""

    def test_aSignalDuringTheLookAtASilentCompositorEndsTheGameWithStatusZero(self):
        runtimeDirectory = tempfile.mkdtemp(prefix="viererreihe-choice-")
        self.addCleanup(shutil.rmtree, runtimeDirectory, True)
        silent = socket.socket(socket.AF_UNIX)  # takes the connection and says nothing
        silent.bind(os.path.join(runtimeDirectory, "stumm"))
        silent.listen(4)
        self.addCleanup(silent.close)
        environment = {name: value for name, value in os.environ.items() if name not in ("DISPLAY", "SDL_VIDEODRIVER")}
        # With DISPLAY set too, the game looks whether the compositor answers
        # before it takes Wayland over X11.
        environment.update(XDG_RUNTIME_DIR=runtimeDirectory, WAYLAND_DISPLAY="stumm", DISPLAY=":%d" % (
            next(n for n in range(9100, 9200) if not os.path.exists("/tmp/.X11-unix/X%d" % n))))
        for number in harness.closingSignals:
            with self.subTest(signal=number.name):
                game = subprocess.Popen([settings.game], cwd=gameDirectory(self), env=environment,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                        preexec_fn=harness.signalsAsTheDesktopLeavesThem)
                self.addCleanup(game.wait)
                self.addCleanup(game.kill)
                connection, _ = silent.accept()  # the look has begun: it waits 3 s for an answer
                self.addCleanup(connection.close)
                game.send_signal(number)
                self.assertEqual(harness.finishProcess(game, 1.0), (0, ""))


def main():
    parser = harness.suiteParser(__doc__, "SmallScreenTest")
    parser.add_argument("--desktop-entries", dest="desktopEntries", required=True,
                        help="the directory with the built desktop entry")
    parser.add_argument("--x11-program", dest="x11Program", required=True, help="the viererreihe-x11 executable")
    parser.add_argument("--wayland-program", dest="waylandProgram", required=True,
                        help="the viererreihe-wayland executable")
    arguments = harness.parseSuiteArguments(parser, settings)
    testClasses = [] if arguments.tests else [ClassTest, SmallScreenTest, StackingWindowManagerTest, DriverChoiceTest,
                                              NoWindowTest, ChoiceSignalTest]
    return harness.runTests(sys.modules[__name__], arguments.tests, testClasses)


if __name__ == "__main__":
    sys.exit(main())

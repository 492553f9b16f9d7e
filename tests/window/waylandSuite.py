"""Plays the real game on a Wayland desktop: a weston compositor that shows
its output in a window on the test's own Xvfb. xdotool's input into that
window reaches weston's seat and so the game; pictures are read back from
it and cut to the game's window, wherever weston put it.

Usage:
    /usr/bin/python3 waylandSuite.py --game build/viererreihe --images build

Needs weston (with its X11 backend), libdecor's cairo plugin and what
windowHarness.py needs.
"""

import argparse
import contextlib
import dataclasses
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

import expectedFrames as frames
import windowHarness as harness

settings = argparse.Namespace()
outputSize = (1000, 860)  # weston's output: the window and its title bar fit, beside the panel
closeButtonFromTopRight = (14, 12)
pointerSize = 32  # the most weston's pointer covers right and down from its tip
outsideTheGame = (500, 16)  # a pixel of weston's output on its panel, where no window goes  # the close button in libdecor's title bar, from the window's top-right corner


@dataclasses.dataclass
class WaylandDesktop:
    display: harness.VirtualDisplay  # the Xvfb that shows weston's output
    process: subprocess.Popen
    runtimeDirectory: str
    socket: str
    window: int  # weston's X window


def _ownSessionDyingWithParent():
    os.setsid()
    harness._dieWithParent()


def startWeston(display, timeoutSeconds=harness.defaultTimeoutSeconds):
    """weston on `display` with a private runtime folder and socket; its
    helpers run in its own session, so stopWeston ends them with it."""
    runtimeDirectory = tempfile.mkdtemp(prefix="viererreihe-wayland-")  # 0700, as Wayland wants
    socket = "viererreihe-%d" % os.getpid()
    environment = harness.displayEnvironment(display)
    environment["XDG_RUNTIME_DIR"] = runtimeDirectory
    process = subprocess.Popen(
        ["weston", "--backend=x11-backend.so", "--use-pixman", "--no-config", "--idle-time=0",
         "--socket=" + socket, "--width=%d" % outputSize[0], "--height=%d" % outputSize[1]],
        env=environment, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
        preexec_fn=_ownSessionDyingWithParent)
    desktop = WaylandDesktop(display, process, runtimeDirectory, socket, 0)
    try:
        deadline = time.monotonic() + timeoutSeconds
        while not desktop.window:
            if process.poll() is not None:
                raise harness.HarnessError("weston ended with status %d" % process.returncode)
            if time.monotonic() > deadline:
                raise harness.HarnessError("weston showed no window within %.0f s" % timeoutSeconds)
            if os.path.exists(os.path.join(runtimeDirectory, socket)):
                found = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "Weston Compositor"],
                                       env=harness.displayEnvironment(display), capture_output=True)
                desktop.window = int(found.stdout.split()[0]) if found.stdout.split() else 0
            time.sleep(harness.pollIntervalSeconds)
        syncPointer(desktop)
    except BaseException:
        stopWeston(desktop)
        raise
    return desktop


def syncPointer(desktop):
    """weston follows the X pointer by its moves, stopping at the output's
    edges: driven into the bottom-right corner and then the top-left, it
    is where the X pointer is from then on."""
    westonX, westonY = westonOrigin(desktop)
    harness.movePointerOnScreen(desktop.display, westonX + outputSize[0] - 1, westonY + outputSize[1] - 1)
    harness.movePointerOnScreen(desktop.display, westonX, westonY)


def stopWeston(desktop):
    if desktop.process.poll() is None:
        with contextlib.suppress(ProcessLookupError):
            os.killpg(desktop.process.pid, signal.SIGTERM)
        try:
            desktop.process.wait(5)
        except subprocess.TimeoutExpired:
            os.killpg(desktop.process.pid, signal.SIGKILL)
            desktop.process.wait()
    with contextlib.suppress(ProcessLookupError):
        os.killpg(desktop.process.pid, signal.SIGKILL)  # helpers left behind
    shutil.rmtree(desktop.runtimeDirectory, True)


def startGameOnWayland(desktop, directory, extraEnvironment=None):
    """The game on weston's socket alone: no DISPLAY, so no Xwayland or X11."""
    environment = dict(os.environ)
    environment.pop("DISPLAY", None)
    environment.update(WAYLAND_DISPLAY=desktop.socket, XDG_RUNTIME_DIR=desktop.runtimeDirectory,
                       SDL_VIDEODRIVER="wayland", **(extraEnvironment or {}))
    # In a sanitizer build: what the OpenGL stack, the fonts of the title bar
    # and SDL's Wayland driver keep until the exit is theirs; the game's own
    # memory is the same as on X11, where leaks are looked for.
    environment["ASAN_OPTIONS"] = environment.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
    output = tempfile.TemporaryFile()
    process = subprocess.Popen([settings.game], cwd=directory, env=environment, stdin=subprocess.DEVNULL,
                               stdout=output, stderr=subprocess.STDOUT, preexec_fn=harness._dieWithParent)
    # Tools go to weston's X window; origin is set once the game's picture is found in it.
    return harness.RunningGame(process, desktop.display, window=desktop.window, output=output)


def westonOrigin(desktop):
    """The screen pixel of the top-left corner of weston's X window."""
    return harness.absoluteOrigin(desktop.display, desktop.window)


def findPicture(picture, expected, fromRow):
    """(x, y) where `picture` shows the rows of `expected` from `fromRow`
    down, or None."""
    width, height = expected.size
    rowBytes = expected.crop((0, fromRow, width, fromRow + 1)).tobytes()
    for y in range(fromRow, picture.size[1] - (height - fromRow) + 1):
        line = picture.crop((0, y, picture.size[0], y + 1)).tobytes()
        start = line.find(rowBytes)
        while start >= 0:
            x = start // 3
            top = y - fromRow
            if start % 3 == 0 and frames.isSamePicture(picture.crop((x, y, x + width, top + height)),
                                                       expected.crop((0, fromRow, width, height))):
                return x, top
            start = line.find(rowBytes, start + 1)
    return None


def inGameWindow(game, picture):
    """The game's window cut from a picture of weston's output, with weston's
    pointer (drawn into the output) covered by the pixels of `expected`."""
    westonX, westonY = westonOrigin(game.desktop)
    x, y = game.origin[0] - westonX, game.origin[1] - westonY
    return picture.crop((x, y, x + frames.screenSize[0], y + frames.screenSize[1]))


def withoutPointer(game, picture, expected):
    """`picture` of the game's window with the box that weston's pointer may
    cover replaced by those pixels of `expected`."""
    pointerX, pointerY = harness.pointerPosition(game.display)
    x, y = pointerX - game.origin[0], pointerY - game.origin[1]
    box = (max(x - 2, 0), max(y - 2, 0), max(x + pointerSize, 0), max(y + pointerSize, 0))
    result = picture.copy()
    result.paste(expected.crop(box), box[:2])
    return result


def waitForFrame(game, expected, description):
    harness.waitForScreen(
        game, lambda picture: frames.isSamePicture(withoutPointer(game, inGameWindow(game, picture), expected),
                                                   expected),
        description)


class WaylandTest(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.display = harness.startXvfb("%dx%dx24" % (outputSize[0] + 24, outputSize[1] + 24))
        cls.addClassCleanup(harness.stopXvfb, cls.display)
        cls.desktop = startWeston(cls.display)
        cls.addClassCleanup(stopWeston, cls.desktop)
        cls.artwork = frames.loadArtwork(settings.images)

    def setUp(self):
        self.directory = tempfile.mkdtemp(prefix="viererreihe-wayland-game-")
        self.addCleanup(shutil.rmtree, self.directory, True)
        for fileName in frames.artworkFiles.values():
            shutil.copy(os.path.join(settings.images, fileName), self.directory)

    def startGame(self, extraEnvironment=None):
        # The pointer waits outside the game: the first frame has no hover arrow.
        westonX, westonY = westonOrigin(self.desktop)
        harness.movePointerOnScreen(self.display, westonX + outsideTheGame[0], westonY + outsideTheGame[1])
        game = startGameOnWayland(self.desktop, self.directory, extraEnvironment)
        game.desktop = self.desktop
        self.addCleanup(harness.stopGame, game)
        return game

    def findGame(self, game):
        """Waits for the first frame anywhere on weston's output and returns
        it: the empty board without a hover arrow, the pointer being outside;
        sets the game's origin to where it is."""
        empty = frames.boardFrame(self.artwork, {}, frames.red, None)
        found = []

        def showsFirstFrame(picture):
            place = findPicture(picture, empty, fromRow=120)  # below the arrows
            if place is None:
                return False
            shown = picture.crop(place + (place[0] + 800, place[1] + 700))
            self.assertTrue(frames.isSamePicture(shown, empty),
                            "the first frame is not the empty board: %s" % frames.differences(shown, empty))
            found.append(place)
            return True

        harness.waitForScreen(game, showsFirstFrame, "the first frame on weston's output")
        origin = westonOrigin(self.desktop)
        game.origin = (origin[0] + found[0][0], origin[1] + found[0][1])

    def test_playsWithTitleBarAndEndsByItsCloseButton(self):
        game = self.startGame()
        self.findGame(game)
        harness.movePointer(game, frames.columnCentre(3), 400)
        waitForFrame(game, frames.boardFrame(self.artwork, {}, frames.red, 3), "the red arrow over column 3")
        harness.click(game, frames.columnCentre(3), 400)
        cells, player = frames.settleTokens("3")
        waitForFrame(game, frames.boardFrame(self.artwork, cells, player, 3), "a red token after a click on column 3")
        # libdecor draws the title bar; without it there is no close button to press.
        harness.movePointer(game, 800 - closeButtonFromTopRight[0], -closeButtonFromTopRight[1])
        harness.click(game, 800 - closeButtonFromTopRight[0], -closeButtonFromTopRight[1])
        self.assertEqual(harness.waitForExit(game), 0, harness.gameOutput(game))

    def test_titleAndAppIdThenSigtermEndsWithStatusZero(self):
        game = self.startGame({"WAYLAND_DEBUG": "client"})
        self.findGame(game)
        game.process.send_signal(signal.SIGTERM)
        self.assertEqual(harness.waitForExit(game), 0)
        requests = harness.gameOutput(game)
        self.assertIn('set_app_id("org.example.viererreihe")', requests)
        self.assertIn('set_title("viererreihe")', requests)

    def test_aWindowSdlCannotOpenIsReportedWithAReasonAndTheDisplay(self):
        # Asking SDL for a framebuffer without a renderer, which it has not on
        # Wayland, fails without an error text of SDL's.
        game = self.startGame({"SDL_FRAMEBUFFER_ACCELERATION": "0"})
        self.assertEqual(harness.waitForExit(game), 1)
        self.assertEqual(harness.gameOutput(game),
                         "Viererreihe: Das Fenster konnte nicht geöffnet werden: SDL nennt keinen Grund"
                         " (versucht: WAYLAND_DISPLAY=%s)\n" % self.desktop.socket)


def main():
    parser = harness.suiteParser(__doc__, "WaylandTest.test_playsWithTitleBar...")
    arguments = harness.parseSuiteArguments(parser, settings)
    testClasses = [] if arguments.tests else [WaylandTest]
    return harness.runTests(sys.modules[__name__], arguments.tests, testClasses)


if __name__ == "__main__":
    sys.exit(main())

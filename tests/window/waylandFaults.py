"""The real game's Wayland window where its compositor lets it down: a
compositor stopped while the game waits for a free buffer; and the signals
that close the game, SIGHUP among them. The game runs on
weston (its X11 backend) on an Xvfb of the test's own, started through
waylandHarness.py; the group's own start and stop every server it needs.

Usage:
    /usr/bin/python3 waylandFaults.py --game build/viererreihe-wayland --images build [--group NAME ...]

Needs what waylandHarness.py needs.
"""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

import boardGeometry as geometry
import expectedFrames as frames
import waylandHarness as wayland
import windowHarness as harness

settings = argparse.Namespace()
settleSeconds = 0.5
# How long an end may take before the test calls it a hang: far longer than
# any end takes, far shorter than the compositor or the test would wait.
endBoundSeconds = 5.0
closingSignals = (signal.SIGINT, signal.SIGTERM, signal.SIGHUP)


def signalsAsTheDesktopLeavesThem(ignored=()):
    """For preexec_fn: the closing signals at their default, whatever the
    test runner ignores, but for `ignored`; and the parent-death signal."""
    for number in closingSignals:
        signal.signal(number, signal.SIG_IGN if number in ignored else signal.SIG_DFL)
    harness.dieWithParent()


def gameDirectory(test):
    """A working directory with the game's six images, removed after `test`."""
    directory = tempfile.mkdtemp(prefix="viererreihe-faults-")
    test.addCleanup(shutil.rmtree, directory, True)
    for fileName in frames.artworkFiles.values():
        shutil.copy(os.path.join(settings.images, fileName), directory)
    return directory


def startGameOn(compositor, directory, ignoredSignals=(), name=None):
    """The game on `compositor`'s socket, started as `name` (its first
    argument, bytes or text; the executable's path by default)."""
    output = tempfile.TemporaryFile()
    process = subprocess.Popen([name or settings.game], executable=settings.game, cwd=directory,
                               env=wayland.gameEnvironment(compositor), stdin=subprocess.DEVNULL, stdout=output,
                               stderr=subprocess.STDOUT, preexec_fn=lambda: signalsAsTheDesktopLeavesThem(ignoredSignals))
    game = harness.RunningGame(process, compositor.display, window=compositor.window, output=output)
    game.compositor = compositor
    return game


def endAfterSignal(game, number):
    """Sends `number` to the game and returns its exit status."""
    game.process.send_signal(number)
    return harness.waitForExit(game, endBoundSeconds)


class WestonTestCase(unittest.TestCase):
    """Tests of a running window, with a weston of their class's own."""

    @classmethod
    def setUpClass(cls):
        cls.display = harness.startXvfb("%dx%dx24" % (wayland.outputSize[0] + 24, wayland.outputSize[1] + 24))
        cls.addClassCleanup(harness.stopXvfb, cls.display)
        cls.compositor = wayland.startWeston(cls.display)
        cls.addClassCleanup(wayland.stopCompositor, cls.compositor)
        cls.artwork = frames.loadArtwork(settings.images)

    def startGame(self, **options):
        """The game with the pointer outside its window, found on the output."""
        originX, originY = wayland.compositorOrigin(self.compositor)
        harness.movePointerOnScreen(self.display, originX + wayland.outsideTheGame[0],
                                    originY + wayland.outsideTheGame[1])
        game = startGameOn(self.compositor, gameDirectory(self), **options)
        self.addCleanup(harness.stopGame, game)
        wayland.findGameOnOutput(game, self.artwork)
        return game


class StoppedCompositorTest(WestonTestCase):

    def test_sigtermEndsTheWaitForABufferTheStoppedCompositorHolds(self):
        # A held button drops a token every frame, and every frame hands the
        # compositor a picture; stopped after the first token, it gives no
        # buffer back, and the game soon waits for one.
        game = self.startGame()
        column = 5
        harness.movePointer(game, geometry.columnCentre(column), 400)
        harness.pressButton(game)
        self.addCleanup(harness.releaseButton, game)
        wayland.waitForFrame(game, frames.boardFrame(self.artwork, *frames.settleTokens([column]), column),
                             "the first token of the held button")
        os.kill(self.compositor.process.pid, signal.SIGSTOP)
        self.addCleanup(os.kill, self.compositor.process.pid, signal.SIGCONT)
        time.sleep(settleSeconds)
        # The column is not full on the output: the game has more pictures to
        # hand over than the two buffers hold.
        shown = harness.takeScreenshot(game)
        self.assertTrue(any(wayland.showsFrame(game, shown, frames.boardFrame(
            self.artwork, *frames.settleTokens([column] * tokens), column)) for tokens in (1, 2, 3)),
                        "the compositor stopped too late to hold both buffers")
        self.assertTrue(harness.isRunning(game), harness.gameOutput(game))
        self.assertEqual(endAfterSignal(game, signal.SIGTERM), 0, harness.gameOutput(game))
        self.assertEqual(harness.gameOutput(game), "")


class SignalTest(WestonTestCase):

    def test_sighupClosesTheGameAsSigtermDoesUnlessItWasStartedToIgnoreIt(self):
        # SIGHUP comes when the terminal that started the game closes; nohup
        # (or a shell starting a job in the background, for SIGINT) has the
        # game ignore the signal, and then it goes on.
        cases = [("SIGHUP", signal.SIGHUP, ()), ("SIGHUP under nohup", signal.SIGHUP, (signal.SIGHUP,)),
                 ("SIGINT ignored", signal.SIGINT, (signal.SIGINT,))]
        for name, number, ignored in cases:
            with self.subTest(name):
                game = self.startGame(ignoredSignals=ignored)
                if ignored:
                    game.process.send_signal(number)
                    time.sleep(settleSeconds)
                    self.assertTrue(harness.isRunning(game), harness.gameOutput(game))
                    number = signal.SIGTERM
                self.assertEqual(endAfterSignal(game, number), 0, harness.gameOutput(game))
                self.assertEqual(harness.gameOutput(game), "")


groups = {"running": [StoppedCompositorTest, SignalTest]}


def main():
    parser = harness.suiteParser(__doc__, "StoppedCompositorTest")
    parser.add_argument("--group", action="append", choices=sorted(groups), help="run only these groups")
    arguments = harness.parseSuiteArguments(parser, settings)
    testClasses = [testClass for group in arguments.group or ([] if arguments.tests else sorted(groups))
                   for testClass in groups[group]]
    return harness.runTests(sys.modules[__name__], arguments.tests, testClasses)


if __name__ == "__main__":
    sys.exit(main())

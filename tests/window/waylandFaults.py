"""The real game's Wayland window where its compositor lets it down: a
compositor stopped while the game waits for a free buffer; and the signals
that close the game, SIGHUP among them. A socket that gives no answer (a
listener that reads nothing, sends garbage or takes no connection) ends the
start after three seconds, and a signal ends it at once. Where there is no
socket to try, the game says so in German, and libwayland's own lines are
not shown. A first argument of 5,000 characters, or one that is not UTF-8,
still opens the window without a word (group "title"). The
running game is on weston (its X11 backend) on an Xvfb of the test's own,
started through waylandHarness.py; the groups start and stop every server
they need themselves.

Usage:
    /usr/bin/python3 waylandFaults.py --game build/viererreihe-wayland --images build [--group NAME ...]

Needs what waylandHarness.py needs.
"""

import argparse
import os
import select
import shutil
import signal
import socket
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


def gameDirectory(test):
    return frames.artworkDirectory(test, settings.images, "viererreihe-faults-")


def startGameOn(compositor, directory, ignoredSignals=(), name=None):
    """The game on `compositor`'s socket, started as `name` (its first
    argument, bytes or text; the executable's path by default)."""
    output = tempfile.TemporaryFile()
    process = subprocess.Popen([name or settings.game], executable=settings.game, cwd=directory,
                               env=wayland.gameEnvironment(compositor), stdin=subprocess.DEVNULL, stdout=output,
                               stderr=subprocess.STDOUT, preexec_fn=lambda: harness.signalsAsTheDesktopLeavesThem(ignoredSignals))
    game = harness.RunningGame(process, compositor.display, window=compositor.window, output=output)
    game.compositor = compositor
    return game


def endAfterSignal(game, number):
    """Sends `number` to the game and returns its exit status."""
    game.process.send_signal(number)
    return harness.waitForExit(game, endBoundSeconds)


noWindow = "Viererreihe: Das Fenster konnte nicht geöffnet werden: %s (versucht: WAYLAND_DISPLAY=%s)\n"


def startEnvironment(runtimeFolder, display):
    """This process's environment with no X display, XDG_RUNTIME_DIR
    `runtimeFolder` and WAYLAND_DISPLAY `display` (None: not set)."""
    environment = {name: value for name, value in os.environ.items()
                   if name not in ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "XDG_RUNTIME_DIR",
                                   "SDL_VIDEODRIVER")}
    for name, value in (("XDG_RUNTIME_DIR", runtimeFolder), ("WAYLAND_DISPLAY", display)):
        if value is not None:
            environment[name] = value
    return environment


def startWithoutCompositor(test, environment):
    """The game started with `environment`, its standard error kept apart."""
    process = subprocess.Popen([settings.game], cwd=gameDirectory(test), env=environment, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                               preexec_fn=harness.signalsAsTheDesktopLeavesThem)
    test.addCleanup(process.wait)
    test.addCleanup(process.kill)
    return process


def finish(process, timeoutSeconds=endBoundSeconds):
    return harness.finishProcess(process, timeoutSeconds)


class Listener:
    """A Unix socket where a compositor's would be, which answers nothing:
    "silent" takes the game's connection and reads nothing, "garbage" sends
    text once the game's first request is there, and "full" takes no
    connection, its queue filled by connections of its own."""

    kinds = ("silent", "garbage", "full")

    def __init__(self, test, kind):
        self.test, self.kind = test, kind
        self.folder = tempfile.mkdtemp(prefix="viererreihe-faults-run-")
        test.addCleanup(shutil.rmtree, self.folder, True)
        self.name = "kein-compositor-" + kind
        path = os.path.join(self.folder, self.name)
        self.socket = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        test.addCleanup(self.socket.close)
        self.socket.bind(path)
        self.socket.listen(0 if kind == "full" else 1)
        while kind == "full":
            filler = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            test.addCleanup(filler.close)
            filler.setblocking(False)
            try:
                filler.connect(path)
            except BlockingIOError:
                break

    def environment(self):
        return startEnvironment(self.folder, self.name)

    def awaitGame(self):
        """Returns once the game waits for an answer: its first request is
        there (for "full", a while has passed)."""
        if self.kind == "full":
            time.sleep(settleSeconds)
            return
        self.socket.settimeout(endBoundSeconds)
        connection, _ = self.socket.accept()
        self.test.addCleanup(connection.close)
        if not select.select([connection], [], [], endBoundSeconds)[0]:
            raise AssertionError("the game sent no request to the %s listener" % self.kind)
        if self.kind == "garbage":
            connection.sendall(b"Guten Tag, hier spricht kein Compositor.\n")


class StartTest(unittest.TestCase):
    """Starts that find no compositor to talk to; no server runs."""

    def test_theGamesGermanLineStandsInForLibwaylandsOwn(self):
        runtimeFolder = tempfile.mkdtemp(prefix="viererreihe-faults-run-")
        self.addCleanup(shutil.rmtree, runtimeFolder, True)
        # Socket names that make the path runtimeFolder/name of 107 and of 108 bytes.
        fits, tooLong = ("s" * (length - len(runtimeFolder) - 1) for length in (107, 108))
        nobody = "kein Wayland-Compositor antwortet"
        cases = [("no runtime folder", None, "wayland-0", "XDG_RUNTIME_DIR ist nicht gesetzt"),
                 ("no runtime folder, WAYLAND_DISPLAY unset", None, None, "XDG_RUNTIME_DIR ist nicht gesetzt"),
                 ("a relative runtime folder", "run/user", "wayland-0", "XDG_RUNTIME_DIR ist kein absoluter Pfad"),
                 ("a socket path of 108 bytes", runtimeFolder, tooLong,
                  "der Pfad des Sockets ist länger als 107 Bytes"),
                 ("a socket path of 107 bytes, nobody there", runtimeFolder, fits, nobody),
                 ("an absolute WAYLAND_DISPLAY needs no runtime folder", None,
                  os.path.join(runtimeFolder, "niemand"), nobody)]
        for name, folder, display, reason in cases:
            with self.subTest(name):
                status, errors = finish(startWithoutCompositor(self, startEnvironment(folder, display)))
                self.assertEqual((status, errors), (1, noWindow % (reason, display or "wayland-0")))


    def test_aSignalEndsTheWaitForTheFirstAnswerWithStatusZero(self):
        cases = [("silent", signal.SIGTERM), ("garbage", signal.SIGINT), ("full", signal.SIGTERM),
                 ("silent", signal.SIGHUP)]
        for kind, number in cases:
            with self.subTest(kind=kind, signal=number.name):
                listener = Listener(self, kind)
                game = startWithoutCompositor(self, listener.environment())
                listener.awaitGame()
                game.send_signal(number)
                self.assertEqual(finish(game), (0, ""))

    def test_noAnswerWithinThreeSecondsEndsTheStartWithStatusOne(self):
        # The listeners side by side: each start waits its three seconds.
        listeners = [Listener(self, kind) for kind in Listener.kinds]
        games = [startWithoutCompositor(self, listener.environment()) for listener in listeners]
        for listener in listeners:
            listener.awaitGame()
        for listener, game in zip(listeners, games):
            with self.subTest(listener.kind):
                self.assertEqual(finish(game, 3 + endBoundSeconds),
                                 (1, noWindow % ("der Compositor hat in 3 Sekunden nicht geantwortet", listener.name)))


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


class FileSizeLimitTest(WestonTestCase):

    def test_aLimitTooSmallForTheBuffersIsAGermanLineAndStatusOne(self):
        # The buffers' memory and those of libdecor's title bar are files:
        # under ulimit -f 0 none of them can be made (libdecor's plugin then
        # ended the game by SIGXFSZ, or by a crash once that was ignored).
        # Standard error a pipe: no file could take the line either.
        process = subprocess.Popen(["bash", "-c", 'ulimit -f 0 && exec "$0"', settings.game], cwd=gameDirectory(self),
                                   env=wayland.gameEnvironment(self.compositor), stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                   preexec_fn=harness.signalsAsTheDesktopLeavesThem)
        self.addCleanup(process.wait)
        self.addCleanup(process.kill)
        self.assertEqual(harness.finishProcess(process, endBoundSeconds), (1, noWindow % (
            "die Größe von Dateien ist für das Bild zu knapp begrenzt (ulimit -f)", self.compositor.socket)))


class TitleTest(WestonTestCase):

    def test_aLongOrIllFormedNameOpensTheWindowWithoutAWord(self):
        # The title is the executable's name as the first argument gives it:
        # one made up of 5,000 characters is more than a Wayland message
        # holds, and one that is not UTF-8 is no text to the title bar's font.
        cases = [("5,000 characters", "v" * 5000), ("not UTF-8", b"Vier\xe4rreihe\xff\xc3(")]
        for name, firstArgument in cases:
            with self.subTest(name):
                game = self.startGame(name=firstArgument)
                self.assertEqual(endAfterSignal(game, signal.SIGTERM), 0, harness.gameOutput(game))
                self.assertEqual(harness.gameOutput(game), "")


groups = {"start": [StartTest], "running": [StoppedCompositorTest, SignalTest, FileSizeLimitTest], "title": [TitleTest]}


def main():
    parser = harness.suiteParser(__doc__, "StoppedCompositorTest")
    parser.add_argument("--group", action="append", choices=sorted(groups), help="run only these groups")
    arguments = harness.parseSuiteArguments(parser, settings)
    testClasses = [testClass for group in arguments.group or ([] if arguments.tests else sorted(groups))
                   for testClass in groups[group]]
    return harness.runTests(sys.modules[__name__], arguments.tests, testClasses)


if __name__ == "__main__":
    sys.exit(main())

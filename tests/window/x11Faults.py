"""The real game's X11 window where its display lets it down, and the
signals that close the game, SIGHUP among them. A display that accepts the
connection and never answers (over its local socket or over TCP) ends the
start after three seconds, and a signal ends that wait at once; where no
display takes the connection, the game says so in German and SDL's English
reason is not shown. The window opens where the game is the X server's only
client (which starts afresh when its last client leaves). The running game
is on an Xvfb of the test's own; the displays that fail are sockets of this
script's own.

Usage:
    /usr/bin/python3 x11Faults.py --game build/viererreihe-x11 --images build [--group NAME ...]
"""

import argparse
import os
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import unittest

import boardGeometry as geometry
import expectedFrames as frames
import windowHarness as harness

settings = argparse.Namespace()
settleSeconds = 0.5
# How long an end may take before the test calls it a hang: far longer than
# any end takes, far shorter than the test would wait.
endBoundSeconds = 5.0
answerSeconds = 3  # what the game gives the display for its first answer
noWindow = "Viererreihe: Das Fenster konnte nicht geöffnet werden: %s (versucht: DISPLAY=%s)"


def gameDirectory(test):
    return frames.artworkDirectory(test, settings.images, "viererreihe-x11faults-")


def freeDisplayNumber(first=9200):
    """A display number nothing uses: no socket file, no lock, no abstract
    socket, no TCP port 6000 + number."""
    for number in range(first, first + 200):
        if os.path.exists("/tmp/.X11-unix/X%d" % number) or os.path.exists("/tmp/.X%d-lock" % number):
            continue
        try:
            for family, address in ((socket.AF_UNIX, "\0/tmp/.X11-unix/X%d" % number),
                                    (socket.AF_INET, ("127.0.0.1", 6000 + number))):
                with socket.socket(family) as probe:
                    probe.bind(address)
        except OSError:
            continue
        return number
    raise harness.HarnessError("no free display number from %d on" % first)


def acceptedSetup():
    """The answer of an X server that lets the client in: one screen of
    1024 x 768, depth 24 in 32 bits, one TrueColor visual (least significant
    byte first, as the game's setup request asks)."""
    vendor = b"Stumm"
    vendor += b"\0" * (-len(vendor) % 4)
    formats = struct.pack("<BBBxxxxx", 24, 32, 32)
    visual = struct.pack("<IBBHIIIxxxx", 0x21, 4, 8, 256, 0xFF0000, 0xFF00, 0xFF)
    depth = struct.pack("<BxHxxxx", 24, 1) + visual
    screen = struct.pack("<IIIIIHHHHHHIBBBB", 0x100, 0x20, 0xFFFFFF, 0, 0, 1024, 768, 270, 203, 1, 1, 0x21, 0, 0, 24,
                         1) + depth
    body = struct.pack("<IIIIHHBBBBBBBBxxxx", 1, 0x200000, 0x1FFFFF, 0, len(b"Stumm"), 65535, 1, 1, 0, 0, 32, 32, 8,
                       255) + vendor + formats + screen
    return struct.pack("<BxHHH", 1, 11, 0, len(body) // 4) + body


class FakeDisplay:
    """A display's socket of the test's own that does one thing with every
    connection: "silent" keeps it without a word, "closing" closes it at
    once, "refusing" answers the setup request that it refuses the
    connection, as a server that wants authorisation does, "stalling"
    accepts it and then answers no request, as a server that hangs once a
    client is in. `name` is its
    DISPLAY: the abstract local socket of a free number, or TCP on the
    loopback address."""

    def __init__(self, test, behaviour, tcp=False):
        self.behaviour = behaviour
        self.listening = socket.socket(socket.AF_INET if tcp else socket.AF_UNIX)
        if tcp:
            self.listening.bind(("127.0.0.1", 0))
            port = self.listening.getsockname()[1]
            if port <= 6000:
                raise harness.HarnessError("the system gave port %d, below the X ports" % port)
            self.name = "127.0.0.1:%d" % (port - 6000)
        else:
            number = freeDisplayNumber()
            self.listening.bind("\0/tmp/.X11-unix/X%d" % number)
            self.name = ":%d" % number
        self.listening.listen(8)
        self.requested = threading.Event()  # the game's setup request is there
        self.kept = []
        self.thread = threading.Thread(target=self.serve, daemon=True)
        self.thread.start()
        test.addCleanup(self.close)

    def serve(self):
        while True:
            try:
                connection, _ = self.listening.accept()
            except OSError:
                return  # closed
            connection.settimeout(endBoundSeconds)
            try:
                if self.behaviour != "closing":
                    connection.recv(12)
                    self.requested.set()
                if self.behaviour == "refusing":
                    reason = b"No protocol specified"
                    padded = reason + b"\0" * (-len(reason) % 4)
                    connection.sendall(struct.pack("<BBHHH", 0, len(reason), 11, 0, len(padded) // 4) + padded)
                elif self.behaviour == "stalling":
                    connection.sendall(acceptedSetup())
            except OSError:
                pass
            if self.behaviour in ("silent", "stalling"):
                self.kept.append(connection)
            else:
                connection.close()

    def awaitGame(self):
        if not self.requested.wait(endBoundSeconds):
            raise AssertionError("the game sent no setup request to %s" % self.name)

    def close(self):
        self.listening.shutdown(socket.SHUT_RDWR)
        self.listening.close()
        self.thread.join()
        for connection in self.kept:
            connection.close()


def startOn(test, displayName, ignoredSignals=()):
    """The game on DISPLAY `displayName`, its standard error kept apart."""
    environment = {name: value for name, value in os.environ.items() if name != "WAYLAND_DISPLAY"}
    environment["DISPLAY"] = displayName
    process = subprocess.Popen([settings.game], cwd=gameDirectory(test), env=environment, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                               preexec_fn=lambda: harness.signalsAsTheDesktopLeavesThem(ignoredSignals))
    test.addCleanup(process.wait)
    test.addCleanup(process.kill)
    return process


def finish(process, timeoutSeconds=endBoundSeconds):
    return harness.finishProcess(process, timeoutSeconds)


class StartTest(unittest.TestCase):
    """Starts on displays that let the game down; no X server runs."""

    def test_aSignalEndsTheWaitForTheFirstAnswerWithStatusZero(self):
        for tcp in (False, True):
            for number in harness.closingSignals:
                with self.subTest(over="TCP" if tcp else "the local socket", signal=number.name):
                    display = FakeDisplay(self, "silent", tcp)
                    game = startOn(self, display.name)
                    display.awaitGame()
                    game.send_signal(number)
                    self.assertEqual(finish(game), (0, ""))

    def test_noAnswerWithinThreeSecondsEndsTheStartWithStatusOne(self):
        # The displays side by side: each start waits its three seconds, and
        # so does one that let the game in and answers nothing after.
        displays = [FakeDisplay(self, "silent", tcp) for tcp in (False, True)] + [FakeDisplay(self, "stalling")]
        started = time.monotonic()
        games = [startOn(self, display.name) for display in displays]
        for display, game in zip(displays, games):
            with self.subTest(display.name):
                self.assertEqual(finish(game, answerSeconds + endBoundSeconds),
                                 (1, noWindow % ("die X-Anzeige hat in 3 Sekunden nicht geantwortet", display.name)
                                  + "\n"))
                self.assertGreaterEqual(time.monotonic() - started, answerSeconds)

    def test_noConnectionIsSaidInGermanWords(self):
        for behaviour in (None, "closing", "refusing"):
            with self.subTest(behaviour or "nobody there"):
                name = FakeDisplay(self, behaviour).name if behaviour else ":%d" % freeDisplayNumber()
                status, errors = finish(startOn(self, name))
                # Before it, Xlib may give what a refusing display says, in its words.
                self.assertEqual((status, errors.splitlines()[-1:]),
                                 (1, [noWindow % ("keine Verbindung zur X-Anzeige möglich", name)]), errors)
                self.assertNotIn("not available", errors)


def startBareXvfb(test, folder):
    """An Xvfb as X servers are unless told otherwise: it starts afresh
    whenever its last client leaves. Its screen, black but for windows, is
    the file folder/Xvfb_screen0, for the test to look at without being a
    client itself. Returns its DISPLAY."""
    readEnd, writeEnd = os.pipe()
    process = subprocess.Popen(["Xvfb", "-displayfd", str(writeEnd), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                                "-br", "-fbdir", folder], pass_fds=(writeEnd,), stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=harness.dieWithParent)
    os.close(writeEnd)
    test.addCleanup(process.wait)
    test.addCleanup(process.kill)
    with os.fdopen(readEnd) as numbers:
        number = numbers.readline().strip()  # once it answers; "" when it ended
    if not number.isdigit():
        raise harness.HarnessError("Xvfb did not start")
    return ":" + number


def showsAWindow(screenFile):
    """Whether more than half of an 800 × 700 window's pixels on the screen
    in `screenFile` are not black."""
    with open(screenFile, "rb") as screen:
        headerSize = struct.unpack(">I", screen.read(4))[0]
        screen.seek(0)
        header = screen.read(headerSize)
        colourCount = struct.unpack(">I", header[76:80])[0]
        screen.seek(headerSize + 12 * colourCount)
        pixels = screen.read()
    black = pixels.count(b"\0\0\0\0")
    return len(pixels) // 4 - black > 800 * 700 // 2


class OnlyClientTest(unittest.TestCase):

    def test_theWindowOpensWhereTheGameIsTheServersOnlyClient(self):
        # An X server starts afresh when its last client leaves, and turns
        # away a client that connects meanwhile: the game's first connection
        # must still be open when SDL's comes. Closed before, one start in
        # twenty failed; twenty starts catch that most times.
        for start in range(20):
            with self.subTest(start=start):
                folder = tempfile.mkdtemp(prefix="viererreihe-x11faults-screen-")
                self.addCleanup(shutil.rmtree, folder, True)
                game = startOn(self, startBareXvfb(self, folder))
                deadline = time.monotonic() + harness.defaultTimeoutSeconds
                while game.poll() is None and not showsAWindow(os.path.join(folder, "Xvfb_screen0")):
                    self.assertLess(time.monotonic(), deadline, "no window within the time")
                    time.sleep(0.02)
                game.send_signal(signal.SIGTERM)
                self.assertEqual(finish(game), (0, ""))


class SignalTest(unittest.TestCase):
    """A game in play, on an Xvfb of the class's own."""

    @classmethod
    def setUpClass(cls):
        cls.display = harness.startXvfb()
        cls.addClassCleanup(harness.stopXvfb, cls.display)
        cls.artwork = frames.loadArtwork(settings.images)

    def startGame(self, ignoredSignals=()):
        """The game, its window found and its empty board shown."""
        output = tempfile.TemporaryFile()
        environment = harness.displayEnvironment(self.display)
        process = subprocess.Popen([settings.game], cwd=gameDirectory(self), env=environment,
                                   stdin=subprocess.DEVNULL, stdout=output, stderr=subprocess.STDOUT,
                                   preexec_fn=lambda: harness.signalsAsTheDesktopLeavesThem(ignoredSignals))
        game = harness.RunningGame(process, self.display, output=output)
        self.addCleanup(harness.stopGame, game)
        harness.findWindow(game)
        harness.focusWindow(game)
        column = 3
        # By way of the pixel beside it: a window opened under a resting
        # pointer is told of no move.
        harness.movePointer(game, geometry.columnCentre(column) + 1, 400)
        harness.movePointer(game, geometry.columnCentre(column), 400)
        empty = frames.boardFrame(self.artwork, {}, frames.red, column)
        harness.waitForScreen(game, lambda picture: frames.isSamePicture(picture, empty), "the empty board")
        return game

    def test_sighupClosesTheGameAsSigtermDoesUnlessItWasStartedToIgnoreIt(self):
        # SIGHUP comes when the terminal that started the game closes; nohup
        # (or a shell starting a job in the background, for SIGINT) has the
        # game ignore the signal, and then it goes on.
        cases = [("SIGHUP", signal.SIGHUP, ()), ("SIGINT", signal.SIGINT, ()), ("SIGTERM", signal.SIGTERM, ()),
                 ("SIGHUP under nohup", signal.SIGHUP, (signal.SIGHUP,)),
                 ("SIGINT ignored", signal.SIGINT, (signal.SIGINT,)),
                 ("SIGHUP with SIGTERM ignored", signal.SIGHUP, (signal.SIGTERM,))]
        for name, number, ignored in cases:
            with self.subTest(name):
                game = self.startGame(ignored)
                if number in ignored:
                    game.process.send_signal(number)
                    time.sleep(settleSeconds)
                    self.assertTrue(harness.isRunning(game), harness.gameOutput(game))
                    number = next(other for other in harness.closingSignals if other not in ignored)
                game.process.send_signal(number)
                self.assertEqual(harness.waitForExit(game, endBoundSeconds), 0, harness.gameOutput(game))
                self.assertEqual(harness.gameOutput(game), "")


class FrozenServerTest(unittest.TestCase):
    """An X server that stops answering while the game plays (stopped, as a
    server stuck on a busy machine): the close signals still end the game."""

    def test_aSignalEndsTheGameWhileTheServerIsFrozenUnderAHeldButton(self):
        for number in harness.closingSignals:
            with self.subTest(signal=number.name):
                display = harness.startXvfb()
                self.addCleanup(harness.stopXvfb, display)
                output = tempfile.TemporaryFile()
                game = harness.RunningGame(subprocess.Popen(
                    [settings.game], cwd=gameDirectory(self), env=harness.displayEnvironment(display),
                    stdin=subprocess.DEVNULL, stdout=output, stderr=subprocess.STDOUT,
                    preexec_fn=harness.signalsAsTheDesktopLeavesThem), display, output=output)
                self.addCleanup(harness.stopGame, game)
                harness.findWindow(game)
                harness.focusWindow(game)
                harness.movePointer(game, geometry.columnCentre(3), 400)
                harness.pressButton(game)  # a token every frame, each after the click's pause
                time.sleep(settleSeconds)
                display.process.send_signal(signal.SIGSTOP)
                self.addCleanup(display.process.send_signal, signal.SIGCONT)
                time.sleep(0.2)
                game.process.send_signal(number)
                self.assertEqual(harness.waitForExit(game, endBoundSeconds), 0, harness.gameOutput(game))
                display.process.send_signal(signal.SIGCONT)


groups = {"start": [StartTest], "running": [OnlyClientTest, SignalTest, FrozenServerTest]}


def main():
    parser = harness.suiteParser(__doc__, "StartTest")
    parser.add_argument("--group", action="append", choices=sorted(groups), help="run only these groups")
    arguments = harness.parseSuiteArguments(parser, settings)
    testClasses = [testClass for group in arguments.group or ([] if arguments.tests else sorted(groups))
                   for testClass in groups[group]]
    return harness.runTests(sys.modules[__name__], arguments.tests, testClasses)


if __name__ == "__main__":
    sys.exit(main())

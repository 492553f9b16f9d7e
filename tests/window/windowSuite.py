"""Plays the real game in a real X window on a virtual display and checks
what the players see, pixel for pixel.

Usage:
    /usr/bin/python3 windowSuite.py --game build/viererreihe --images build \\
        --close-tool build/tests/window/sendCloseRequest \\
        --font platform/font8x8.cpp [--group NAME ...] [--screenshot FILE]

Each group runs on its own Xvfb, so groups can run at once (ctest runs one
entry per group). --screenshot names the file that gets the picture of a
game in progress with the game's own artwork (group "images"); to renew
the README's picture, docs/screenshot.png, run only that with:
    /usr/bin/python3 tests/window/windowSuite.py --game ... --images ... \\
        --close-tool ... --font ... --docs-screenshot
"""

import argparse
import contextlib
import ctypes
import datetime
import glob
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

from PIL import Image

import bmpFiles
import boardGeometry as geometry
import expectedFrames as frames
import testPictures
import waylandHarness as wayland
import windowHarness as harness
from expectedFrames import red, yellow

settleSeconds = 0.5  # how long a screen must stay unchanged to count as "nothing happened"
settings = argparse.Namespace()


# --- steps shared by the tests ---------------------------------------------


def waitForFrame(game, expected, description, allowed=(), timeoutSeconds=harness.defaultTimeoutSeconds):
    """Waits until the window shows `expected`. With `allowed`, each pixel of
    every picture seen before must be the pixel of `expected` or of one of
    the `allowed` pictures (the window may be caught between the parts of
    one update, but shows nothing else)."""
    seen = []

    def isExpected(picture):
        if frames.isSamePicture(picture, expected):
            return True
        if allowed and not frames.isMixOf(picture, [expected, *allowed]):
            seen.append(picture)
            raise AssertionError("while waiting for %s the screen showed something else: %s"
                                 % (description, frames.differences(picture, expected)))
        seen.append(picture)
        return False

    try:
        return harness.waitForScreen(game, isExpected, description, timeoutSeconds)
    except AssertionError as failure:
        if seen and harness.isRunning(game):
            harness.saveFailurePicture(seen[-1], description + " seen")
            harness.saveFailurePicture(expected, description + " expected")
            raise AssertionError("%s (%s)" % (failure, frames.differences(seen[-1], expected))) from None
        raise


def expectFrameStays(game, expected, description, seconds=settleSeconds):
    """The window shows `expected` now and for `seconds`, and the game runs on."""
    waitForFrame(game, expected, description)
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            picture = harness.takeScreenshot(game)
        except harness.HarnessError:
            if harness.isRunning(game):
                raise
            break
        if not frames.isSamePicture(picture, expected):
            harness.saveFailurePicture(picture, description + " changed")
            raise AssertionError("%s: the screen changed: %s" % (description, frames.differences(picture, expected)))
        time.sleep(harness.pollIntervalSeconds)
    if not harness.isRunning(game):
        raise AssertionError("%s: the game ended with status %d" % (description, game.process.returncode))


def expectExitShowing(game, expected, description):
    """Until the game ends, the window keeps showing `expected`; the game
    ends with status 0."""
    deadline = time.monotonic() + harness.defaultTimeoutSeconds
    while harness.isRunning(game) and time.monotonic() < deadline:
        try:
            picture = harness.takeScreenshot(game)
        except harness.HarnessError:
            if harness.isRunning(game):
                time.sleep(harness.pollIntervalSeconds)
                continue
            break  # the window went with the process
        if not frames.isSamePicture(picture, expected):
            harness.saveFailurePicture(picture, description)
            raise AssertionError("%s: before the end the screen showed something else: %s"
                                 % (description, frames.differences(picture, expected)))
    status = harness.waitForExit(game)
    if status != 0:
        raise AssertionError("%s: exit status %d, expected 0: %s" % (description, status, harness.gameOutput(game)))


class Board:
    """The position a test expects, with the artwork it is drawn in."""

    def __init__(self, sprites):
        self.sprites = sprites
        self.cells = {}
        self.playerToMove = red

    def frame(self, hoverColumn):
        return frames.boardFrame(self.sprites, self.cells, self.playerToMove, hoverColumn)

    def play(self, moves):
        self.cells, self.playerToMove = frames.settleTokens(moves, self.cells, self.playerToMove)

    def reset(self):
        self.cells, self.playerToMove = {}, red


def playMoves(game, board, moves):
    """Clicks each column of `moves` in turn, waiting for the token each time."""
    for move in moves:
        column = int(move)
        harness.click(game, geometry.columnCentre(column), 400)
        board.play([column])
        waitForFrame(game, board.frame(column), "the token after a click on column %d" % column)


def gameDirectory(testCase, pictures=None):
    """A working directory holding the game's own artwork, or the BMP bytes
    of `pictures` {file name: bytes}."""
    directory = tempfile.mkdtemp(prefix="viererreihe-window-")
    testCase.addCleanup(shutil.rmtree, directory, True)
    if pictures is None:
        for fileName in frames.artworkFiles.values():
            shutil.copy(os.path.join(settings.images, fileName), directory)
    else:
        for fileName, data in pictures.items():
            with open(os.path.join(directory, fileName), "wb") as file:
                file.write(data)
    return directory


def moveOnto(game, x, y):
    """Moves the pointer over the game's window to window pixel (x, y), by
    way of the pixel beside it: the game takes the pointer's place from a
    move, and a window that opens under a resting pointer gets none."""
    harness.movePointer(game, x + 1, y)
    harness.movePointer(game, x, y)


@contextlib.contextmanager
def pointerGrabbedByAnotherProgram(display):
    """The pointer grabbed by another X client, as a window manager's menu or
    a screenshot tool grabs it, until the block is left."""
    xlib = ctypes.CDLL("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XGrabPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_uint, ctypes.c_int,
                                  ctypes.c_int, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong]
    xlib.XUngrabPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    connection = xlib.XOpenDisplay(display.name.encode())
    if not connection:
        raise harness.HarnessError("no connection to %s" % display.name)
    try:
        buttonPressMask, grabModeAsync, grabSuccess = 1 << 2, 1, 0
        status = xlib.XGrabPointer(connection, xlib.XDefaultRootWindow(connection), 0, buttonPressMask,
                                   grabModeAsync, grabModeAsync, 0, 0, 0)
        xlib.XSync(connection, 0)
        if status != grabSuccess:
            raise harness.HarnessError("the pointer could not be grabbed: status %d" % status)
        yield
        xlib.XUngrabPointer(connection, 0)
        xlib.XSync(connection, 0)
    finally:
        xlib.XCloseDisplay(connection)


@contextlib.contextmanager
def playing(testCase, directory=None, hover=(250, 300)):
    """The game running with the focus and the pointer moved onto window
    pixel `hover`; killed when the block is left."""
    with harness.runningGame(settings.game, directory or gameDirectory(testCase), testCase.display) as game:
        moveOnto(game, *hover)
        yield game


class DisplayTestCase(unittest.TestCase):
    """A test class with a virtual display of its own."""

    screen = "1024x768x24"  # Xvfb's screen: width x height x depth

    @classmethod
    def setUpClass(cls):
        cls.display = harness.startXvfb(cls.screen)
        cls.addClassCleanup(harness.stopXvfb, cls.display)
        cls.artwork = frames.loadArtwork(settings.images)
        cls.font = frames.loadFont(settings.font)


# --- the window --------------------------------------------------------------


class WindowTest(DisplayTestCase):

    def test_sizeFixedAndTitleFromExecutableName(self):
        linkDirectory = tempfile.mkdtemp(prefix="viererreihe-name-")
        self.addCleanup(shutil.rmtree, linkDirectory, True)
        renamed = os.path.join(linkDirectory, "Probelauf.bin")
        os.symlink(os.path.abspath(settings.game), renamed)
        for executable, title in ((settings.game, "viererreihe"), (renamed, "Probelauf")):
            with self.subTest(title=title):
                game = harness.startGame(executable, gameDirectory(self), self.display)
                try:
                    harness.findWindow(game)
                    self.assertEqual(harness.windowGeometry(game)[2:], geometry.screenSize)
                    hints = harness.windowProperty(game, "WM_NORMAL_HINTS")
                    self.assertIn("minimum size: %d by %d" % geometry.screenSize, hints)
                    self.assertIn("maximum size: %d by %d" % geometry.screenSize, hints)
                    self.assertEqual(harness.windowProperty(game, "WM_NAME").strip(),
                                     'WM_NAME(STRING) = "%s"' % title)
                    harness.sendCloseRequest(game, settings.closeTool)
                    self.assertEqual(harness.waitForExit(game), 0)
                finally:
                    harness.stopGame(game)


class DrawingTest(DisplayTestCase):

    def test_firstFrame(self):
        # Nothing but black may come before the first frame. The window opens
        # under the pointer X starts at the screen's centre, over column 3:
        # on a real X server the pointer is there, and the first frame shows
        # the red arrow over its column without a move.
        game = harness.startGame(settings.game, gameDirectory(self), self.display)
        self.addCleanup(harness.stopGame, game)
        harness.findWindow(game)
        x, y = (p - o for p, o in zip(harness.pointerPosition(self.display), game.origin))
        column = geometry.columnAt(x)
        self.assertEqual(column, 3, "the pointer should start over column 3")
        board = Board(self.artwork)
        black = frames.textFrame(self.font, [])
        waitForFrame(game, board.frame(column), "the first frame", allowed=[black])
        expectFrameStays(game, board.frame(column), "the first frame under the resting pointer")
        harness.movePointer(game, geometry.columnCentre(5), y)
        waitForFrame(game, board.frame(5), "the hover arrow once the pointer moves")

    def test_hoverArrowFollowsPointer(self):
        # Each step lands in another column than the one before.
        steps = [(150, 1), (149, 0), (250, 2), (249, 1), (350, 3), (349, 2), (450, 4), (449, 3), (550, 5),
                 (549, 4), (650, 6), (649, 5), (749, 6), (750, None), (0, 0), (799, None), (50, 0), (700, 6)]
        board = Board(self.artwork)
        with playing(self) as game:
            for x, column in steps:
                with self.subTest(x=x):
                    harness.movePointer(game, x, 350)
                    waitForFrame(game, board.frame(column), "the hover arrow with the pointer at x %d" % x)

    def test_noHoverArrowOnceThePointerLeftDuringAnotherProgramsGrab(self):
        # X's LeaveNotify of mode grab is the last the window hears of the
        # pointer: it goes onto the desktop while grabbed.
        board = Board(self.artwork)
        with playing(self, hover=(geometry.columnCentre(2), 400)) as game:
            waitForFrame(game, board.frame(2), "the hover arrow over column 2")
            with pointerGrabbedByAnotherProgram(self.display):
                harness.movePointerOnScreen(self.display, 5, 5)
            waitForFrame(game, board.frame(None), "no hover arrow once the pointer left")
            moveOnto(game, geometry.columnCentre(4), 400)
            waitForFrame(game, board.frame(4), "the hover arrow once the pointer is back")

    def test_noHoverArrowWhileAnotherWindowHasTheFocus(self):
        board = Board(self.artwork)
        with playing(self) as game:
            playMoves(game, board, "2")
            other = harness.startOtherWindow(self.display)
            self.addCleanup(harness.stopOtherWindow, other)
            harness.focusWindow(game, other.window)
            waitForFrame(game, board.frame(None), "the board without a hover arrow")
            # A click without the focus makes no move.
            harness.click(game, geometry.columnCentre(4), 400)
            expectFrameStays(game, board.frame(None), "a click while another window has the focus")
            harness.focusWindow(game)
            waitForFrame(game, board.frame(4), "the yellow hover arrow once the focus is back")
            expectFrameStays(game, board.frame(4), "the board once the focus is back")


# --- moves -----------------------------------------------------------------


class MovesTest(DisplayTestCase):

    def test_clickShowsOneTokenFromTheNextFrame(self):
        # Every picture is either the frame before the click or the one after:
        # the token and the yellow arrow come together, and only once.
        board = Board(self.artwork)
        with playing(self, hover=(geometry.columnCentre(2), 400)) as game:
            before = board.frame(2)
            waitForFrame(game, before, "the empty board")
            harness.click(game, geometry.columnCentre(2), 400)
            board.play("2")
            after = board.frame(2)
            waitForFrame(game, after, "a red token in column 2, row 5", allowed=[before])
            expectFrameStays(game, after, "one token for one click")

    def test_playersAlternateAndTokensStack(self):
        board = Board(self.artwork)
        with playing(self) as game:
            playMoves(game, board, "06603352")

    def test_clicksThatMakeNoMove(self):
        cases = [
            ("left click at x 750", 750, 1, None),
            ("left click at x 799", 799, 1, None),
            ("right click", geometry.columnCentre(3), 3, None),
            ("middle click", geometry.columnCentre(3), 2, None),
            ("left click while the right button is held", geometry.columnCentre(3), 1, 3),
        ]
        # One game for all cases: a case that makes a move ends the test.
        board = Board(self.artwork)
        with playing(self) as game:
            playMoves(game, board, "34")
            for name, x, button, heldButton in cases:
                harness.movePointer(game, x, 400)
                expected = board.frame(geometry.columnAt(x))
                waitForFrame(game, expected, "the pointer at x %d" % x)
                if heldButton:
                    harness.pressButton(game, heldButton)
                harness.click(game, x, 400, button)
                if heldButton:
                    harness.releaseButton(game, heldButton)
                expectFrameStays(game, expected, name)
            playMoves(game, board, "3")  # still red's turn

    def test_heldButtonFillsColumnInTurnUntilFull(self):
        board = Board(self.artwork)
        with playing(self, hover=(geometry.columnCentre(2), 400)) as game:
            # states[k]: k tokens in column 2, the hover arrow over it.
            states = []
            for count in range(7):
                states.append(board.frame(2))
                if count < 6:
                    board.play("2")
            full = states[-1]
            waitForFrame(game, states[0], "the empty board")

            # The column fills one token at a time, never going back: each
            # picture is the last state seen, a later one, or a mix of them.
            harness.pressButton(game)
            try:
                reached = 0
                deadline = time.monotonic() + harness.defaultTimeoutSeconds
                while reached < 6:
                    picture = harness.takeScreenshot(game)
                    if not frames.isMixOf(picture, states[reached:]):
                        harness.saveFailurePicture(picture, "filling column 2")
                        self.fail("with %d tokens in column 2 the screen showed something else" % reached)
                    shown = [index for index in range(reached, 7) if frames.isSamePicture(picture, states[index])]
                    reached = shown[0] if shown else reached
                    self.assertLess(time.monotonic(), deadline, "column 2 did not fill while the button was held")
                # Held over the full column: nothing more happens, and the
                # column keeps the hover arrow but loses its neutral arrow.
                expectFrameStays(game, full, "the button held over the full column")
            finally:
                harness.releaseButton(game)

            harness.click(game, geometry.columnCentre(2), 400)
            expectFrameStays(game, full, "a click on the full column")
            harness.movePointer(game, geometry.columnCentre(4), 400)
            waitForFrame(game, board.frame(4), "no arrow at all over the full column")
            playMoves(game, board, "4")  # still red's turn

    def test_keysDuringPlayChangeNothing(self):
        board = Board(self.artwork)
        with playing(self) as game:
            playMoves(game, board, "33")
            harness.pressKey(game, "j", "n", "J", "N", "Return", "Escape", "space", "k", "q", "1")
            expectFrameStays(game, board.frame(3), "keys typed during play")
            playMoves(game, board, "3")  # still red's turn

    def test_closeButtonDuringPlayEndsWithStatusZero(self):
        board = Board(self.artwork)
        with playing(self) as game:
            playMoves(game, board, "12")
            harness.sendCloseRequest(game, settings.closeTool)
            self.assertEqual(harness.waitForExit(game), 0)


# --- the end of a round ----------------------------------------------------

winningGames = [
    # name, columns played in turn (red first), winner
    ("red across the bottom row", "0011223", red),
    ("yellow across to the right edge", "03041516", yellow),
    ("red up to the top row", "06166061626", red),
    ("yellow up column 1", "01012121", yellow),
    ("red on a rising diagonal", "01122336233", red),
    ("yellow on a rising diagonal", "601122336233", yellow),
    ("red on a falling diagonal", "65544330433", red),
    ("yellow on a falling diagonal", "065544330433", yellow),
]


def winRound(game, board, font, moves, winner):
    """Plays `moves`, the last of which wins, and waits for the
    announcement; the winning token itself is never drawn on the board."""
    playMoves(game, board, moves[:-1])
    harness.click(game, geometry.columnCentre(int(moves[-1])), 400)
    announcement = frames.announcementFrame(font, winner)
    waitForFrame(game, announcement, "the announcement that player %d won" % winner,
                 allowed=[board.frame(int(moves[-2])), board.frame(int(moves[-1]))])
    return announcement


class RoundEndTest(DisplayTestCase):

    def winRound(self, game, board, moves, winner):
        return winRound(game, board, self.font, moves, winner)

    def test_winsInEveryDirectionThenAnotherRoundOrStop(self):
        # One game for all rounds; the first failure ends the test, since
        # the rounds after it would start from an unknown position.
        board = Board(self.artwork)
        with playing(self) as game:
            for index, (name, moves, winner) in enumerate(winningGames):
                try:
                    announcement = self.winRound(game, board, moves, winner)
                    if index == 0:
                        harness.pressKey(game, "J", "N", "Return", "Escape")
                        expectFrameStays(game, announcement, "keys other than j and n at the question")
                    if index < len(winningGames) - 1:
                        harness.pressKey(game, "j")
                        board.reset()
                        waitForFrame(game, board.frame(int(moves[-1])), "an empty board, red to move")
                    else:
                        harness.pressKey(game, "n")
                        expectExitShowing(game, announcement, "the answer n")
                except AssertionError as failure:
                    raise AssertionError("%s: %s" % (name, failure)) from None

    def test_closeButtonAtTheQuestionEndsWithoutANewRound(self):
        board = Board(self.artwork)
        with playing(self) as game:
            announcement = self.winRound(game, board, "0101010", red)
            harness.sendCloseRequest(game, settings.closeTool)
            expectExitShowing(game, announcement, "the close button at the question")


    def test_clicksOnTheAnnouncementAreNoMoves(self):
        # Players click on the announcement to dismiss it; the prompt takes
        # no mouse input, so after "j" the board stays empty, red to move.
        board = Board(self.artwork)
        x = geometry.columnCentre(2)

        def clickTwice(game):
            harness.click(game, x, 400, holdSeconds=0.03)
            harness.click(game, x, 400, holdSeconds=0.03)

        actions = [("a click", lambda game: harness.click(game, x, 400)), ("a double click", clickTwice),
                   ("a held button", lambda game: harness.pressButton(game))]
        with playing(self) as game:
            for name, act in actions:
                announcement = self.winRound(game, board, "0101010", red)
                harness.movePointer(game, x, 400)
                act(game)
                expectFrameStays(game, announcement, "%s on the announcement" % name)
                harness.pressKey(game, "j")
                board.reset()
                expectFrameStays(game, board.frame(2), "the new round after %s on the announcement" % name, 1.0)
                harness.releaseButton(game)
                expectFrameStays(game, board.frame(2), "the button released after %s" % name)
            playMoves(game, board, "2")  # red's token: red was still to move


class KeysTypedAheadTest(DisplayTestCase):

    def test_anAnswerTypedBeforeTheQuestionAnswersIt(self):
        # The game reads one key a frame, so keys typed quickly are still
        # waiting when the round ends: the question drops the ones that are
        # no answer and takes the "n" behind them at once.
        board = Board(self.artwork)
        with playing(self) as game:
            playMoves(game, board, "010101")
            harness.movePointer(game, geometry.columnCentre(0), 400)
            harness.pressKey(game, *["x"] * 30, "n")
            harness.click(game, geometry.columnCentre(0), 400)
            self.assertEqual(harness.waitForExit(game), 0, "the waiting n ends the game")


# --- keys at the prompt -------------------------------------------------------


def setLayout(display, *layout):
    """The keyboard layout of `display`, such as ("de",) or ("us", "dvorak")."""
    arguments = ["setxkbmap", "-layout", layout[0]] + (["-variant", layout[1]] if len(layout) > 1 else [])
    harness.runTool(display, arguments)


class KeysTest(DisplayTestCase):
    """Shortcuts are no answers, and one key press gives one key string."""

    def tearDown(self):
        setLayout(self.display, "us")

    def test_shortcutsAreNoAnswersOnEveryLayout(self):
        shortcuts = ["alt+j", "super+j", "ctrl+j", "alt+n", "super+n", "ctrl+n"]
        for layout in [("us",), ("de",), ("us", "dvorak")]:
            with self.subTest(layout="/".join(layout)):
                setLayout(self.display, *layout)
                board = Board(self.artwork)
                with playing(self) as game:
                    announcement = winRound(game, board, self.font, "0101010", red)
                    harness.pressKey(game, *shortcuts)
                    expectFrameStays(game, announcement, "Alt, Super and Ctrl with j and n at the question")
                    harness.pressKey(game, "j")
                    board.reset()
                    waitForFrame(game, board.frame(0), "an empty board after j")

    def test_theJAfterADeadKeyAnswers(self):
        # ´, ^ and AltGr+j (a dot below) are dead keys on a German layout:
        # keys of their own, and the j right behind one is a press of its
        # own, which starts the new round.
        setLayout(self.display, "de")
        board = Board(self.artwork)
        with playing(self) as game:
            for name, deadKey in [("´", "dead_acute"), ("^", "dead_circumflex"), ("AltGr+j", "ISO_Level3_Shift+j")]:
                with self.subTest(name):
                    announcement = winRound(game, board, self.font, "0101010", red)
                    harness.pressKey(game, deadKey, "j")
                    board.reset()
                    waitForFrame(game, board.frame(0), "an empty board after %s and j" % name, allowed=[announcement])

    def test_altGrAndKeypadKeysGiveOneKeyStringEach(self):
        # The queue holds 64 keys, so 40 presses typed while the game stands
        # still and a "j" behind them all fit in it only when each press gives
        # one key string; with two each, the "j" finds the queue full.
        presses = 40
        setLayout(self.display, "de")
        board = Board(self.artwork)
        with playing(self) as game:
            for name, key in [("AltGr+q, the @ sign", "ISO_Level3_Shift+q"), ("keypad 1", "KP_1")]:
                with self.subTest(name):
                    announcement = winRound(game, board, self.font, "0101010", red)
                    game.process.send_signal(signal.SIGSTOP)
                    try:
                        harness.runTool(self.display, ["xdotool", "key", *[key] * presses, "j"])
                    finally:
                        game.process.send_signal(signal.SIGCONT)
                    board.reset()
                    waitForFrame(game, board.frame(0), "an empty board after %d times %s and j" % (presses, name),
                                 allowed=[announcement])


# --- stalls and floods ------------------------------------------------------


class StallsTest(DisplayTestCase):

    def test_aClickWhileTheGameStandsStillLandsWhereItWasMade(self):
        # A stall (SIGSTOP here, or a machine under load): the click on
        # column 2 and the move on to column 5 reach the game together.
        board = Board(self.artwork)
        with playing(self, hover=(geometry.columnCentre(2), 400)) as game:
            waitForFrame(game, board.frame(2), "the empty board")
            game.process.send_signal(signal.SIGSTOP)
            try:
                harness.click(game, geometry.columnCentre(2), 400)
                harness.movePointer(game, geometry.columnCentre(5), 400)
            finally:
                game.process.send_signal(signal.SIGCONT)
            board.play("2")
            waitForFrame(game, board.frame(5), "the token in column 2, the arrow over column 5")
            expectFrameStays(game, board.frame(5), "one token for the click")

    def test_theCloseButtonAndSigtermEndTheGameAtOnceAfterAFloodOfKeys(self):
        # 2,000 keys in about 4 s: a frame takes one key, so were the close
        # request queued behind them, the game would end some 46 s later.
        atOnceSeconds = 10
        ways = [("the close button", lambda game: harness.sendCloseRequest(game, settings.closeTool)),
                ("SIGTERM", lambda game: game.process.send_signal(signal.SIGTERM))]
        for name, askToEnd in ways:
            with self.subTest(name):
                board = Board(self.artwork)
                with playing(self) as game:
                    playMoves(game, board, "3")
                    harness.runTool(self.display, ["xdotool", "key", "--delay", "2", *["x"] * 2000], 60)
                    self.assertTrue(harness.isRunning(game))
                    started = time.monotonic()
                    askToEnd(game)
                    self.assertEqual(harness.waitForExit(game, 60), 0)
                    self.assertLess(time.monotonic() - started, atOnceSeconds, "the game did not end at once")


# --- a window of another size -------------------------------------------------


def framePointerSees(board, windowSize, pointer):
    """The whole window as the game shows `board` in a window of
    `windowSize`, the pointer resting at window pixel `pointer`."""
    place = frames.picturePlace(windowSize)
    x, y = pointer[0] - place[0], pointer[1] - place[1]
    onPicture = 0 <= x < geometry.screenSize[0] and 0 <= y < geometry.screenSize[1]
    return frames.inWindow(board.frame(geometry.columnAt(x) if onPicture else None), windowSize)


class ResizedWindowTest(DisplayTestCase):
    """Another client gives the window another size, as a window manager
    would: the picture stays in its middle, repainted at once."""

    screen = "1600x1200x24"  # room for the largest window

    def test_theWholeWindowShowsThePictureInItsMiddleAtOnce(self):
        pointer = (geometry.columnCentre(2), 400)
        board = Board(self.artwork)
        with playing(self, hover=pointer) as game:
            playMoves(game, board, "32")
            for size in [(1200, 900), (700, 600), geometry.screenSize]:
                with self.subTest(size=size):
                    # The pointer rests at the same window pixel: over
                    # another column of the picture once it has moved.
                    harness.resizeWindow(game, *size)
                    expected = framePointerSees(board, size, pointer)
                    waitForFrame(game, expected, "the picture in a window of %d x %d" % size)
                    expectFrameStays(game, expected, "the picture in a window of %d x %d" % size)

    def test_atTheQuestionTheWindowIsRepaintedWithoutAFrame(self):
        # The question waits for a key and draws nothing: the window alone
        # paints the announcement again, in its new size.
        board = Board(self.artwork)
        with playing(self) as game:
            announcement = winRound(game, board, self.font, "0101010", red)
            for size in [(1200, 900), (700, 600)]:
                with self.subTest(size=size):
                    harness.resizeWindow(game, *size)
                    expectFrameStays(game, frames.inWindow(announcement, size),
                                     "the announcement in a window of %d x %d" % size)
            harness.pressKey(game, "n")
            self.assertEqual(harness.waitForExit(game), 0, harness.gameOutput(game))

    def test_anUncoveredLargerWindowIsRepaintedAtOnce(self):
        pointer = (geometry.columnCentre(2), 400)
        board = Board(self.artwork)
        with playing(self, hover=pointer) as game:
            harness.resizeWindow(game, 1200, 900)
            expected = framePointerSees(board, (1200, 900), pointer)
            waitForFrame(game, expected, "the picture in a larger window")
            other = harness.startOtherWindow(self.display, game.origin[0] + 150, game.origin[1] + 60)
            harness.stopOtherWindow(other)
            expectFrameStays(game, expected, "the larger window, uncovered")

    def test_clicksInALargerWindowLandUnderThePointer(self):
        size = (1200, 900)
        left, top = frames.picturePlace(size)
        board = Board(self.artwork)
        with playing(self) as game:
            harness.resizeWindow(game, *size)
            harness.click(game, left + geometry.columnCentre(4), top + 400)
            board.play("4")
            waitForFrame(game, frames.inWindow(board.frame(4), size), "a red token in column 4")
            # Over the black border the pointer is outside the game's
            # window: no hover arrow, and a click makes no move.
            for name, x, y in [("left of the picture", left - 60, top + 400),
                               ("above column 4", left + geometry.columnCentre(4), top - 30),
                               ("right of the picture", left + 830, top + 400)]:
                with self.subTest(name):
                    harness.click(game, x, y)
                    expectFrameStays(game, frames.inWindow(board.frame(None), size), "a click " + name)
            harness.click(game, left + geometry.columnCentre(5), top + 400)
            board.play("5")
            waitForFrame(game, frames.inWindow(board.frame(5), size), "yellow's token in column 5")


class WindowManagerTest(DisplayTestCase):
    """Under a tiling window manager (i3), which floats the game's window of
    fixed size: fullscreen on and off, tiled, and fullscreen from tiled."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        configDirectory = tempfile.mkdtemp(prefix="viererreihe-i3-")
        cls.addClassCleanup(shutil.rmtree, configDirectory, True)
        config = os.path.join(configDirectory, "config")
        with open(config, "w", encoding="utf-8") as file:
            file.write("# i3 config file (v4)\nfont pango:monospace 8\n")  # no bar, no key bindings
        # Its sockets and logs go into the folder too, and with it afterwards.
        environment = harness.displayEnvironment(cls.display)
        environment["XDG_RUNTIME_DIR"] = configDirectory
        cls.windowManager = subprocess.Popen(["i3", "-c", config, "--shmlog-size", "0"], env=environment,
                                             stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                             stderr=subprocess.DEVNULL, preexec_fn=harness.dieWithParent)
        cls.addClassCleanup(cls.stopWindowManager)
        deadline = time.monotonic() + harness.defaultTimeoutSeconds
        while subprocess.run(["i3-msg", "-t", "get_version"], env=harness.displayEnvironment(cls.display),
                             capture_output=True).returncode != 0:
            if time.monotonic() > deadline or cls.windowManager.poll() is not None:
                raise harness.HarnessError("i3 did not start")
            time.sleep(harness.pollIntervalSeconds)

    @classmethod
    def stopWindowManager(cls):
        cls.windowManager.kill()
        cls.windowManager.wait()

    def command(self, game, command):
        harness.runTool(self.display, ["i3-msg", "[id=%d] %s" % (game.window, command)])

    def test_fullscreenOnAndOffAndTiled(self):
        board = Board(self.artwork)
        screenSize = tuple(int(value) for value in self.screen.split("x")[:2])
        with playing(self, hover=(geometry.columnCentre(3), 400)) as game:
            playMoves(game, board, "3")
            # The pointer in the screen's top-left corner, off the picture
            # however the window is placed.
            harness.movePointerOnScreen(self.display, 20, 20)
            waitForFrame(game, board.frame(None), "the floating window of its own size")
            steps = [("fullscreen enable", screenSize), ("fullscreen disable", geometry.screenSize),
                     ("floating disable", None), ("fullscreen enable", screenSize), ("fullscreen disable", None)]
            for command, size in steps:
                with self.subTest(command):
                    self.command(game, command)
                    if size is None:  # tiled: the window manager's choice
                        deadline = time.monotonic() + harness.defaultTimeoutSeconds
                        while tuple(harness.windowGeometry(game)[2:]) in (screenSize, geometry.screenSize):
                            self.assertLess(time.monotonic(), deadline, "the window was not tiled")
                            time.sleep(harness.pollIntervalSeconds)
                        size = tuple(harness.windowGeometry(game)[2:])
                    harness.waitForWindowSize(game, size)
                    expected = frames.inWindow(board.frame(None), size)
                    waitForFrame(game, expected, "the picture after %s, %d x %d" % ((command,) + tuple(size)))
                    expectFrameStays(game, expected, "the window after %s" % command)


# --- a scaled desktop --------------------------------------------------------


class ScaledDesktopTest(DisplayTestCase):
    """An X11 desktop at scale 2, as GNOME and KDE set it on a HiDPI screen:
    Xft.dpi 192 in the root window's resources."""

    screen = "2000x1600x24"

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        harness.runTool(cls.display, ["xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set", "RESOURCE_MANAGER",
                                      "Xft.antialias:\t1\nXft.dpi:\t192\n"])

    def test_everyPicturePixelIsABlockOfTwoByTwoAndThePointerMapsBack(self):
        board = Board(self.artwork)
        doubled = lambda frame: frame.resize((frame.size[0] * 2, frame.size[1] * 2), Image.NEAREST)
        with harness.runningGame(settings.game, gameDirectory(self), self.display) as game:
            self.assertEqual(harness.windowGeometry(game)[2:], (1600, 1400))
            hints = harness.windowProperty(game, "WM_NORMAL_HINTS")
            self.assertIn("minimum size: 1600 by 1400", hints)
            self.assertIn("maximum size: 1600 by 1400", hints)
            # Window pixels 299 and 300 are picture pixels 149 and 150: columns 0 and 1.
            for x, column in [(299, 0), (300, 1), (1499, 6), (1500, None)]:
                harness.movePointer(game, x, 700)
                waitForFrame(game, doubled(board.frame(column)), "at scale 2, the pointer at window x %d" % x)
            harness.click(game, 2 * geometry.columnCentre(3), 800)
            board.play("3")
            waitForFrame(game, doubled(board.frame(3)), "at scale 2, the token in column 3")


# --- on Xwayland ------------------------------------------------------------


class XwaylandTest(unittest.TestCase):
    """The X11 window on sway's Xwayland, which knows the pointer only while
    it is over one of its windows, and until then puts it at the screen's
    centre. Pictures come from sway's window on the Xvfb (waylandHarness)."""

    @classmethod
    def setUpClass(cls):
        cls.display = harness.startXvfb()
        cls.addClassCleanup(harness.stopXvfb, cls.display)
        cls.compositor = wayland.startSway(cls.display)
        cls.addClassCleanup(wayland.stopCompositor, cls.compositor)
        cls.artwork = frames.loadArtwork(settings.images)
        # The game runs as sway's user, who may not reach a checkout in a
        # private folder: the programs are copied to a folder in /tmp (the
        # game finds its window programs beside itself).
        cls.programs = tempfile.mkdtemp(prefix="xwaylandGame.")
        cls.addClassCleanup(shutil.rmtree, cls.programs)
        os.chmod(cls.programs, 0o755)
        game = os.path.abspath(settings.game)
        for program in [game] + glob.glob(glob.escape(game) + "-*"):  # viererreihe and its window programs
            shutil.copy2(program, cls.programs)
        # sway starts Xwayland for the first X client, on the display it names
        # in the environment of what it runs.
        answer = os.path.join(cls.compositor.runtimeDirectory, "xwaylandDisplay")
        wayland.swayMessage(cls.compositor, "exec", "echo $DISPLAY > %s" % answer)
        deadline = time.monotonic() + harness.defaultTimeoutSeconds
        while not (os.path.exists(answer) and open(answer).read().strip()):
            if time.monotonic() > deadline:
                raise harness.HarnessError("sway named no X display")
            time.sleep(harness.pollIntervalSeconds)
        with open(answer) as file:
            cls.xwaylandDisplay = file.read().strip()

    def startGame(self):
        """The game on Xwayland, as the user sway runs as (Xwayland lets no
        other user in)."""
        directory = gameDirectory(self)
        os.chmod(directory, 0o777)
        environment = wayland.cursorEnvironment(os.environ)
        for name in ("WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR"):
            environment.pop(name, None)
        environment["DISPLAY"] = self.xwaylandDisplay
        command = [os.path.join(self.programs, os.path.basename(settings.game))]
        user = wayland.swayUser()
        if user is not None:
            command = ["setpriv", "--reuid=%d" % user.pw_uid, "--regid=%d" % user.pw_gid, "--clear-groups"] + command
        output = tempfile.TemporaryFile()
        process = subprocess.Popen(command, cwd=directory, env=environment, stdin=subprocess.DEVNULL, stdout=output,
                                   stderr=subprocess.STDOUT, preexec_fn=harness.dieWithParent)
        game = harness.RunningGame(process, self.display, window=self.compositor.window, output=output)
        game.compositor = self.compositor
        self.addCleanup(harness.stopGame, game)
        return game

    def expectFrameStays(self, game, expected, description):
        deadline = time.monotonic() + settleSeconds
        while time.monotonic() < deadline:
            picture = harness.takeScreenshot(game)
            if not wayland.showsFrame(game, picture, expected):
                harness.saveFailurePicture(wayland.windowPicture(game, picture), description)
                self.fail("%s: the screen changed" % description)
            time.sleep(harness.pollIntervalSeconds)

    def test_noHoverArrowUntilThePointerComesIn(self):
        # The pointer rests on sway's output left of where the window opens,
        # while Xwayland puts it over column 3 of the window.
        origin = wayland.compositorOrigin(self.compositor)
        away = (origin[0] + 20, origin[1] + 400)
        harness.movePointerOnScreen(self.display, *away)
        board = Board(self.artwork)
        game = self.startGame()
        wayland.findGameOnOutput(game, self.artwork)  # the empty board, no hover arrow
        self.expectFrameStays(game, board.frame(None), "the first frame, the pointer outside")
        harness.movePointer(game, geometry.columnCentre(5), 400)
        wayland.waitForFrame(game, board.frame(5), "the hover arrow once the pointer is over column 5")
        harness.movePointerOnScreen(self.display, *away)
        wayland.waitForFrame(game, board.frame(None), "no hover arrow once the pointer left")


# --- a lost display ----------------------------------------------------------


class LostDisplayTest(DisplayTestCase):
    """The game ends at once with status 1 and a German line of its own."""

    def expectOwnWordsAndStatusOne(self, game, display, description, timeoutSeconds=10):
        started = time.monotonic()
        status = harness.waitForExit(game, timeoutSeconds)
        output = harness.gameOutput(game)
        self.assertEqual(status, 1, "%s: %s" % (description, output))
        self.assertLess(time.monotonic() - started, timeoutSeconds)
        self.assertRegex(output, r"^Viererreihe: [^\n]*\(DISPLAY=%s\)\.\n$" % re.escape(display.name), description)
        for englishText in ("X connection", "X Error", "BadWindow", "broken"):
            self.assertNotIn(englishText, output, description)

    def playingOn(self, display, hover=(250, 300)):
        game = harness.startGame(settings.game, gameDirectory(self), display)
        self.addCleanup(harness.stopGame, game)
        harness.findWindow(game)
        harness.focusWindow(game)
        moveOnto(game, *hover)
        return game

    def test_theXServerGoingAway(self):
        # While the game sleeps, and while it draws a frame after another
        # (a button held over a column fills it).
        for busy in (False, True):
            with self.subTest("drawing" if busy else "asleep"):
                display = harness.startXvfb()
                self.addCleanup(harness.stopXvfb, display)
                game = self.playingOn(display, (geometry.columnCentre(3), 400))
                board = Board(self.artwork)
                waitForFrame(game, board.frame(3), "the first frame")
                if busy:
                    harness.pressButton(game)
                    board.play("3")
                    waitForFrame(game, board.frame(3), "the first token of the held button")
                display.process.kill()
                display.process.wait()
                self.expectOwnWordsAndStatusOne(game, display, "the X server killed")

    def test_theConnectionBroken(self):
        game = self.playingOn(self.display)
        waitForFrame(game, Board(self.artwork).frame(2), "the first frame")
        harness.runTool(self.display, ["xkill", "-id", str(game.window)])
        self.expectOwnWordsAndStatusOne(game, self.display, "the connection closed by the server")

    def test_theWindowDestroyedByAnotherProgram(self):
        # Asleep during play, and asleep at the question.
        for atTheQuestion in (False, True):
            with self.subTest("at the question" if atTheQuestion else "in play"):
                game = self.playingOn(self.display)
                board = Board(self.artwork)
                waitForFrame(game, board.frame(2), "the first frame")
                if atTheQuestion:
                    winRound(game, board, self.font, "0101010", red)
                harness.runTool(self.display, ["xdotool", "windowclose", str(game.window)])
                self.expectOwnWordsAndStatusOne(game, self.display, "the window destroyed")


# --- bad start ---------------------------------------------------------------


class BadStartTest(DisplayTestCase):

    def test_eachMissingImageIsLoggedAndNothingIsDrawn(self):
        # The window opens before the first check and goes with the process;
        # whatever screenshot catches it in between must be black.
        linePattern = re.compile(r"(\d\d-\d\d-\d{4} \d\d:\d\d:\d\d) (.*)\n")
        for fileName in frames.artworkFiles.values():
            with self.subTest(fileName):
                directory = gameDirectory(self)
                os.remove(os.path.join(directory, fileName))
                logPath = os.path.join(directory, "Protokoll.txt")
                startTime = datetime.datetime.now().replace(microsecond=0)
                game = harness.startGame(settings.game, directory, self.display)
                try:
                    while harness.isRunning(game):
                        try:
                            picture = harness.takeScreenshot(game, harness.findWindow(game, 0.5))
                        except harness.HarnessError:
                            continue  # no window yet, or gone with the process
                        width, height = geometry.screenSize
                        self.assertEqual(picture.getcolors(2), [(width * height, (0, 0, 0))], "something was drawn")
                    self.assertEqual(harness.waitForExit(game), 255)
                finally:
                    harness.stopGame(game)
                with open(logPath, encoding="utf-8") as log:
                    written = log.read()
                match = linePattern.fullmatch(written)
                self.assertIsNotNone(match, "the log should be one dated line, not %r" % written)
                self.assertEqual(match.group(2), fileName + " ist nicht vorhanden!")
                stamp = datetime.datetime.strptime(match.group(1), "%m-%d-%Y %H:%M:%S")
                self.assertLessEqual(startTime, stamp)
                self.assertLessEqual(stamp, datetime.datetime.now())

    def test_aPipeNamedLikeTheLogDoesNotHoldTheFailingStart(self):
        # Nobody reads the pipe: the log takes no line, so the line goes to
        # standard error, and the game still ends at once with 255 instead
        # of hanging with its window open.
        directory = gameDirectory(self)
        os.remove(os.path.join(directory, "rot.bmp"))
        os.mkfifo(os.path.join(directory, "Protokoll.txt"))
        game = harness.startGame(settings.game, directory, self.display)
        try:
            self.assertEqual(harness.waitForExit(game, 10), 255)
            self.assertIn(" rot.bmp ist nicht vorhanden!", harness.gameOutput(game))
        finally:
            harness.stopGame(game)


# --- images ------------------------------------------------------------------


class ImagesTest(DisplayTestCase):

    def checkGameShows(self, sprites, directory):
        """Start, a red token and a yellow one in column 3, each frame exact."""
        board = Board(sprites)
        with playing(self, directory, hover=(geometry.columnCentre(3), 400)) as game:
            waitForFrame(game, board.frame(3), "the first frame")
            playMoves(game, board, "33")
            harness.movePointer(game, geometry.columnCentre(6), 400)
            waitForFrame(game, board.frame(6), "the red arrow over column 6")

    def test_eachPixelFormat(self):
        for bits in testPictures.pixelFormats:
            with self.subTest(bitsPerPixel=bits):
                grids = testPictures.testGrids(bits)
                pictures = {frames.artworkFiles[name]: bmpFiles.encodeBmp(grid) for name, grid in grids.items()}
                sprites = frames.spritesFromPictures({name: bmpFiles.expectedPicture(grid)
                                                      for name, grid in grids.items()})
                self.checkGameShows(sprites, gameDirectory(self, pictures))

    def test_gamesOwnArtwork(self):
        self.checkGameShows(self.artwork, gameDirectory(self))

    def test_screenshotOfAGameInProgress(self):
        board = Board(self.artwork)
        with playing(self) as game:
            playMoves(game, board, "334224554231")
            harness.movePointer(game, geometry.columnCentre(4), 400)
            picture = waitForFrame(game, board.frame(4), "a game in progress")
        os.makedirs(os.path.dirname(os.path.abspath(settings.screenshot)), exist_ok=True)
        picture.save(settings.screenshot)


groups = {
    "basics": [WindowTest, DrawingTest],
    "moves": [MovesTest],
    "roundEnd": [RoundEndTest],
    "typedAhead": [KeysTypedAheadTest],
    "keys": [KeysTest],
    "stalls": [StallsTest],
    "lostDisplay": [LostDisplayTest],
    "resized": [ResizedWindowTest],
    "windowManager": [WindowManagerTest],
    "xwayland": [XwaylandTest],
    "scaled": [ScaledDesktopTest],
    "badStart": [BadStartTest],
    "images": [ImagesTest],
}


def main():
    parser = harness.suiteParser(__doc__, "MovesTest.test_clicksThatMakeNoMove")
    parser.add_argument("--close-tool", dest="closeTool", required=True, help="the sendCloseRequest executable")
    parser.add_argument("--font", required=True, help="platform/font8x8.cpp")
    parser.add_argument("--group", action="append", choices=sorted(groups), help="run only these groups")
    parser.add_argument("--screenshot", default="window-screenshot.png",
                        help="where the picture of a game in progress goes")
    parser.add_argument("--docs-screenshot", dest="docsScreenshot", action="store_true",
                        help="only take the picture of a game in progress, into the README's docs/screenshot.png")
    arguments = harness.parseSuiteArguments(parser, settings)
    if arguments.docsScreenshot:
        settings.screenshot = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "docs",
                                           "screenshot.png")
        arguments.tests = ["ImagesTest.test_screenshotOfAGameInProgress"]
        arguments.group = []
    testClasses = [testClass for group in arguments.group or ([] if arguments.tests else sorted(groups))
                   for testClass in groups[group]]
    return harness.runTests(sys.modules[__name__], arguments.tests, testClasses)


if __name__ == "__main__":
    sys.exit(main())

"""Plays the real game in its own Wayland window, on two compositors that
show their output in a window on the test's own Xvfb: weston (its X11
backend) and sway (wlroots' X11 backend, its pixman renderer). xdotool's
input into that window reaches the compositor's seat and so the game;
pictures are read back from it and cut to the game's window, wherever the
compositor put it. Besides: weston without any seat (its headless backend),
and a compositor killed under the running game.

Usage:
    /usr/bin/python3 waylandSuite.py --game build/viererreihe --images build \\
        --x11-program build/viererreihe-x11 --wayland-program build/viererreihe-wayland \\
        --font platform/font8x8.cpp [--group NAME ...]

Both compositors and the game get an empty XCURSOR_PATH: libwayland-cursor
(and wlroots) then draw their built-in arrow, whose size the suite knows,
whatever cursor theme the machine has. sway refuses to run as root; the
suite then runs it as the user `nobody`, with a runtime folder of its own.

Needs weston, sway, weston-simple-shm, libdecor's cairo plugin, setpriv and
what windowHarness.py needs.
"""

import argparse
import contextlib
import dataclasses
import json
import os
import pwd
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

from PIL import Image, ImageChops

import expectedFrames as frames
import windowHarness as harness

settings = argparse.Namespace()
outputSize = (1000, 860)  # weston's output: the window and its title bar fit, beside the panel
swayOutputSize = (1024, 768)  # what wlroots' X11 backend opens
closeButtonFromTopRight = (14, 12)  # the close button in libdecor's title bar, from the window's top-right corner
outsideTheGame = (500, 16)  # a pixel of weston's output on its panel, where no window goes
# What the built-in arrow of libwayland-cursor covers around its tip, in
# pixels left, up, right and down (measured: 1, 1, 9 and 15), drawn by
# weston from the game's cursor surface; wlroots' X11 backend shows it as the
# X server's cursor, which is not in the pictures read back.
pointerReach = (2, 2, 12, 18)
settleSeconds = 0.5


@dataclasses.dataclass
class Compositor:
    display: harness.VirtualDisplay  # the Xvfb that shows its output
    process: subprocess.Popen
    runtimeDirectory: str
    socket: str  # WAYLAND_DISPLAY for the game: a name in runtimeDirectory
    window: int = 0  # the compositor's X window, 0 for a headless one
    ipcSocket: str = ""  # sway's, for swaymsg
    # Whether the pictures read back show the pointer: weston draws it on its
    # output, wlroots' X11 backend leaves it to the X server's cursor.
    drawsPointer: bool = True


def _ownSessionDyingWithParent():
    os.setsid()
    harness.dieWithParent()


def cursorEnvironment(environment):
    """`environment` with no cursor theme: the built-in arrow everywhere."""
    environment = dict(environment)
    environment["XCURSOR_PATH"] = ""
    environment.pop("XCURSOR_THEME", None)
    environment.pop("XCURSOR_SIZE", None)
    return environment


def waitForCompositor(compositor, windowSearch, timeoutSeconds=harness.defaultTimeoutSeconds):
    """Waits for the socket and, for a compositor on the X display, its
    window, found by xdotool's `windowSearch` (such as ["--name", "wlroots"])."""
    deadline = time.monotonic() + timeoutSeconds
    socketPath = os.path.join(compositor.runtimeDirectory, compositor.socket)
    while True:
        if compositor.process.poll() is not None:
            raise harness.HarnessError("the compositor ended with status %d" % compositor.process.returncode)
        if time.monotonic() > deadline:
            raise harness.HarnessError("the compositor did not start within %.0f s" % timeoutSeconds)
        if os.path.exists(socketPath):
            if windowSearch is None:
                return
            found = subprocess.run(["xdotool", "search", "--onlyvisible", *windowSearch],
                                   env=harness.displayEnvironment(compositor.display), capture_output=True)
            if found.stdout.split():
                compositor.window = int(found.stdout.split()[0])
                return
        time.sleep(harness.pollIntervalSeconds)


def startWeston(display, backend="x11-backend.so", size=outputSize):
    """weston on `display` (or headless) with an output of `size`, a private
    runtime folder and socket; its helpers run in its own session, so
    stopCompositor ends them with it."""
    runtimeDirectory = tempfile.mkdtemp(prefix="viererreihe-wayland-")  # 0700, as Wayland wants
    socket = "viererreihe-%d" % os.getpid()
    environment = cursorEnvironment(harness.displayEnvironment(display))
    environment["XDG_RUNTIME_DIR"] = runtimeDirectory
    process = subprocess.Popen(
        ["weston", "--backend=" + backend, "--use-pixman", "--no-config", "--idle-time=0",
         "--socket=" + socket, "--width=%d" % size[0], "--height=%d" % size[1]],
        env=environment, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
        preexec_fn=_ownSessionDyingWithParent)
    compositor = Compositor(display, process, runtimeDirectory, socket)
    try:
        waitForCompositor(compositor, ["--class", "Weston Compositor"] if backend == "x11-backend.so" else None)
        if compositor.window:
            syncPointer(compositor, size)
    except BaseException:
        stopCompositor(compositor)
        raise
    return compositor


def swayUser():
    """The user sway runs as: this one, or `nobody` for root, which sway refuses."""
    return pwd.getpwnam("nobody") if os.geteuid() == 0 else None


def startSway(display):
    """sway on `display` through wlroots' X11 backend and pixman renderer,
    with an empty configuration (no bar, no key bindings) beside it."""
    user = swayUser()
    runtimeDirectory = tempfile.mkdtemp(prefix="viererreihe-sway-")
    configuration = os.path.join(runtimeDirectory, "config")
    with open(configuration, "w") as file:
        file.write("default_border normal\n")
    if user is not None:
        os.chown(runtimeDirectory, user.pw_uid, user.pw_gid)
        os.chown(configuration, user.pw_uid, user.pw_gid)
    environment = cursorEnvironment(harness.displayEnvironment(display))
    environment.update(XDG_RUNTIME_DIR=runtimeDirectory, WLR_BACKENDS="x11", WLR_RENDERER="pixman",
                       HOME=runtimeDirectory)
    for name in ("SWAYSOCK", "I3SOCK", "XDG_CONFIG_HOME"):
        environment.pop(name, None)
    command = ["sway", "--config", configuration]
    if user is not None:
        command = ["setpriv", "--reuid=%d" % user.pw_uid, "--regid=%d" % user.pw_gid, "--clear-groups"] + command
    process = subprocess.Popen(command, env=environment, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, preexec_fn=_ownSessionDyingWithParent)
    compositor = Compositor(display, process, runtimeDirectory, "wayland-1", drawsPointer=False)
    try:
        deadline = time.monotonic() + harness.defaultTimeoutSeconds
        while not [name for name in os.listdir(runtimeDirectory) if name.startswith("wayland-")]:
            if process.poll() is not None or time.monotonic() > deadline:
                raise harness.HarnessError("sway did not start")
            time.sleep(harness.pollIntervalSeconds)
        compositor.socket = sorted(name for name in os.listdir(runtimeDirectory)
                                   if name.startswith("wayland-") and not name.endswith(".lock"))[0]
        waitForCompositor(compositor, ["--name", ""])  # its window has no name, and is the only one
        compositor.ipcSocket = next(os.path.join(runtimeDirectory, name) for name in os.listdir(runtimeDirectory)
                                    if name.startswith("sway-ipc."))
        syncPointer(compositor, swayOutputSize)
    except BaseException:
        stopCompositor(compositor)
        raise
    return compositor


def syncPointer(compositor, size):
    """A compositor on X follows the X pointer by its moves, stopping at the
    output's edges: driven into the bottom-right corner and then the
    top-left, it is where the X pointer is from then on."""
    x, y = compositorOrigin(compositor)
    harness.movePointerOnScreen(compositor.display, x + size[0] - 1, y + size[1] - 1)
    harness.movePointerOnScreen(compositor.display, x, y)


def stopCompositor(compositor):
    if compositor.process.poll() is None:
        with contextlib.suppress(ProcessLookupError):
            os.killpg(compositor.process.pid, signal.SIGTERM)
        try:
            compositor.process.wait(5)
        except subprocess.TimeoutExpired:
            os.killpg(compositor.process.pid, signal.SIGKILL)
            compositor.process.wait()
    with contextlib.suppress(ProcessLookupError):
        os.killpg(compositor.process.pid, signal.SIGKILL)  # helpers left behind
    shutil.rmtree(compositor.runtimeDirectory, True)


def swayMessage(compositor, *arguments):
    """swaymsg's answer, as JSON."""
    finished = subprocess.run(["swaymsg", "--socket", compositor.ipcSocket, "--raw", *arguments],
                              stdin=subprocess.DEVNULL, capture_output=True, timeout=harness.defaultTimeoutSeconds)
    if finished.returncode != 0:
        raise harness.HarnessError("swaymsg %s: %s" % (" ".join(arguments), finished.stdout + finished.stderr))
    return json.loads(finished.stdout)


def gameEnvironment(compositor, extraEnvironment=None):
    """The game on the compositor's socket alone: no DISPLAY, so no X11."""
    environment = cursorEnvironment(os.environ)
    environment.pop("DISPLAY", None)
    environment.pop("SDL_VIDEODRIVER", None)
    environment.update(WAYLAND_DISPLAY=compositor.socket, XDG_RUNTIME_DIR=compositor.runtimeDirectory,
                       **(extraEnvironment or {}))
    return environment


def pictureCommits(requests):
    """How often the game committed the surface its picture is on, in its
    WAYLAND_DEBUG=client output: the surface its window was made of."""
    window = re.search(r"get_xdg_surface\(new id xdg_surface@\d+, (wl_surface@\d+)\)", requests)
    return requests.count(window.group(1) + ".commit()") if window else 0


def startGameOn(compositor, directory, extraEnvironment=None, arguments=(), program=None):
    """The game (or another `program`) on the compositor's socket."""
    output = tempfile.TemporaryFile()
    process = subprocess.Popen([program or settings.game, *arguments], cwd=directory,
                               env=gameEnvironment(compositor, extraEnvironment), stdin=subprocess.DEVNULL,
                               stdout=output, stderr=subprocess.STDOUT, preexec_fn=harness.dieWithParent)
    # Tools and pictures go to the compositor's X window; the origin is set
    # once the game's picture is found in it.
    game = harness.RunningGame(process, compositor.display, window=compositor.window, output=output)
    game.compositor = compositor
    return game


def compositorOrigin(compositor):
    """The screen pixel of the top-left corner of the compositor's X window."""
    return harness.absoluteOrigin(compositor.display, compositor.window)


def pointerBox(game, size):
    """The box of window pixels that the pointer may cover, cut to `size`."""
    pointerX, pointerY = harness.pointerPosition(game.display)
    x, y = pointerX - game.origin[0], pointerY - game.origin[1]
    left, up, right, down = pointerReach
    return (min(max(x - left, 0), size[0]), min(max(y - up, 0), size[1]),
            min(max(x + right, 0), size[0]), min(max(y + down, 0), size[1]))


def withoutPointer(game, picture, expected):
    """`picture` of the game's window with the box that the compositor's
    pointer may cover replaced by those pixels of `expected`."""
    if not game.compositor.drawsPointer:
        return picture
    box = pointerBox(game, picture.size)
    result = picture.copy()
    if box[0] < box[2] and box[1] < box[3]:
        result.paste(expected.crop(box), box[:2])
    return result


def windowPicture(game, picture, size=frames.screenSize):
    """The game's window, `size` pixels from its origin, cut from a picture
    of the compositor's output."""
    originX, originY = compositorOrigin(game.compositor)
    x, y = game.origin[0] - originX, game.origin[1] - originY
    return picture.crop((x, y, x + size[0], y + size[1]))


def showsFrame(game, picture, expected):
    shown = windowPicture(game, picture, expected.size)
    return frames.isSamePicture(withoutPointer(game, shown, expected), expected)


def waitForFrame(game, expected, description):
    harness.waitForScreen(game, lambda picture: showsFrame(game, picture, expected), description)


def expectFrameStays(game, expected, description, seconds=settleSeconds):
    waitForFrame(game, expected, description)
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        picture = harness.takeScreenshot(game)
        if not showsFrame(game, picture, expected):
            harness.saveFailurePicture(windowPicture(game, picture, expected.size), description + " changed")
            raise AssertionError("%s: the screen changed: %s"
                                 % (description, frames.differences(windowPicture(game, picture), expected)))
        time.sleep(harness.pollIntervalSeconds)
    if not harness.isRunning(game):
        raise AssertionError("%s: the game ended with status %d" % (description, game.process.returncode))


def findPicture(picture, expected, fromRow, pointer=None):
    """(x, y) where `picture` shows `expected` (its rows from `fromRow` down;
    with `pointer`, a function giving the box the pointer covers for a
    place, those pixels are taken from `expected`), or None."""
    width, height = expected.size
    rowBytes = expected.crop((0, fromRow, width, fromRow + 1)).tobytes()
    for y in range(fromRow, picture.size[1] - (height - fromRow) + 1):
        line = picture.crop((0, y, picture.size[0], y + 1)).tobytes()
        start = line.find(rowBytes)
        while start >= 0:
            x = start // 3
            top = y - fromRow
            if start % 3 == 0:
                shown = picture.crop((x, top, x + width, top + height))
                if pointer is not None:
                    box = pointer((x, top))
                    if box[0] < box[2] and box[1] < box[3]:
                        shown.paste(expected.crop(box), box[:2])
                if frames.isSamePicture(shown.crop((0, fromRow, width, height)),
                                        expected.crop((0, fromRow, width, height))):
                    return x, top
            start = line.find(rowBytes, start + 1)
    return None


def findGameOnOutput(game, artwork, hoverColumn=None):
    """Waits for the first frame anywhere on the compositor's output, the
    empty board with the hover arrow over `hoverColumn`, and sets the game's
    origin to where it is."""
    compositor = game.compositor
    expected = frames.boardFrame(artwork, {}, frames.red, hoverColumn)
    found = []

    def pointerOver(place):
        game.origin = tuple(o + p for o, p in zip(compositorOrigin(compositor), place))
        return pointerBox(game, frames.screenSize) if compositor.drawsPointer else (0, 0, 0, 0)

    def showsFirstFrame(picture):
        place = findPicture(picture, expected, 120, pointerOver)  # rows below the arrows
        if place is not None:
            found.append(place)
        return place is not None

    harness.waitForScreen(game, showsFirstFrame, "the first frame on the compositor's output")
    origin = compositorOrigin(compositor)
    game.origin = (origin[0] + found[0][0], origin[1] + found[0][1])
    waitForFrame(game, expected, "the first frame, its arrows too")


class CompositorTestCase(unittest.TestCase):
    """Tests with a compositor of their own class on an Xvfb of its own."""

    screen = (outputSize[0] + 24, outputSize[1] + 24)

    @classmethod
    def setUpClass(cls):
        cls.display = harness.startXvfb("%dx%dx24" % cls.screen)
        cls.addClassCleanup(harness.stopXvfb, cls.display)
        cls.compositor = cls.startCompositor(cls.display)
        cls.addClassCleanup(stopCompositor, cls.compositor)
        cls.artwork = frames.loadArtwork(settings.images)
        cls.font = frames.loadFont(settings.font)

    def setUp(self):
        self.directory = tempfile.mkdtemp(prefix="viererreihe-wayland-game-")
        self.addCleanup(shutil.rmtree, self.directory, True)
        for fileName in frames.artworkFiles.values():
            shutil.copy(os.path.join(settings.images, fileName), self.directory)

    def moveOnOutput(self, x, y):
        originX, originY = compositorOrigin(self.compositor)
        harness.movePointerOnScreen(self.display, originX + x, originY + y)

    def startGame(self, extraEnvironment=None, pointerAt=outsideTheGame, program=None):
        """The game (or another `program`), with the pointer at output pixel
        `pointerAt` (by default outside the game: the first frame has no
        hover arrow)."""
        self.moveOnOutput(*pointerAt)
        game = startGameOn(self.compositor, self.directory, extraEnvironment, program=program)
        self.addCleanup(harness.stopGame, game)
        return game

    def findGame(self, game, hoverColumn=None):
        findGameOnOutput(game, self.artwork, hoverColumn)

    def playMoves(self, game, cells, player, moves):
        for move in moves:
            column = int(move)
            harness.click(game, frames.columnCentre(column), 400)
            cells, player = frames.settleTokens([column], cells, player)
            waitForFrame(game, frames.boardFrame(self.artwork, cells, player, column),
                         "the token after a click on column %d" % column)
        return cells, player


# --- weston ------------------------------------------------------------------


class WestonTest(CompositorTestCase):

    @classmethod
    def startCompositor(cls, display):
        return startWeston(display)

    def test_firstFrameShowsTheArrowWhereThePointerIs(self):
        # The window opens somewhere around the output's middle, under the
        # pointer: the first frame's poll already knows where it is.
        game = self.startGame(pointerAt=(500, 500))
        pointerX = 500 + compositorOrigin(self.compositor)[0]
        for column in range(frames.boardColumns):
            with contextlib.suppress(harness.HarnessError):
                self.findGame(game, column)
                break
        else:
            self.fail("no first frame with a hover arrow")
        self.assertEqual(column, (pointerX - game.origin[0] - 50) // 100, "the arrow is not under the pointer")
        expectFrameStays(game, frames.boardFrame(self.artwork, {}, frames.red, column), "the first frame")

    def test_hoverArrowFollowsThePointerAndGoesWhenItLeaves(self):
        game = self.startGame()
        self.findGame(game)
        board = lambda column: frames.boardFrame(self.artwork, {}, frames.red, column)
        steps = [(150, 350, 1), (149, 350, 0), (450, 350, 4), (449, 350, 3), (749, 350, 6), (750, 350, None),
                 (350, 699, 3), (550, 350, 5)]
        for x, y, column in steps:
            with self.subTest(x=x, y=y):
                harness.movePointer(game, x, y)
                waitForFrame(game, board(column), "the hover arrow with the pointer at %d, %d" % (x, y))
        harness.movePointer(game, 400, -closeButtonFromTopRight[1])
        waitForFrame(game, board(None), "no arrow with the pointer over the title bar")
        harness.movePointer(game, 250, 300)
        waitForFrame(game, board(2), "the arrow back over column 2")
        self.moveOnOutput(*outsideTheGame)
        waitForFrame(game, board(None), "no arrow once the pointer has left the window")

    def test_tokensAndAHeldButtonThatFillsAColumn(self):
        game = self.startGame()
        self.findGame(game)
        cells, player = self.playMoves(game, {}, frames.red, "31")
        harness.movePointer(game, frames.columnCentre(5), 400)
        harness.pressButton(game)
        try:
            for _ in range(6):
                cells, player = frames.settleTokens([5], cells, player)
            waitForFrame(game, frames.boardFrame(self.artwork, cells, player, 5), "column 5 full while held")
            expectFrameStays(game, frames.boardFrame(self.artwork, cells, player, 5), "the full column, held")
        finally:
            harness.releaseButton(game)
        self.playMoves(game, cells, player, "0")

    def test_noArrowWhileAnotherWindowHasTheFocus(self):
        game = self.startGame()
        self.findGame(game)
        before = harness.takeScreenshot(game)
        other = subprocess.Popen(["weston-simple-shm"], env=gameEnvironment(self.compositor),
                                 stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                 preexec_fn=harness.dieWithParent)
        self.addCleanup(other.wait)
        self.addCleanup(other.kill)
        # Where the other window is: what changed on the output, but for the
        # game's title bar, which libdecor draws anew for a window without focus.
        originX, originY = compositorOrigin(self.compositor)
        left, top = game.origin[0] - originX, game.origin[1] - originY
        titleBar = (0, top - 40, outputSize[0], top)

        def changedBox():
            changed = ImageChops.difference(harness.takeScreenshot(game), before)
            changed.paste((0, 0, 0), titleBar)
            return changed.getbbox()

        deadline = time.monotonic() + harness.defaultTimeoutSeconds
        while changedBox() is None:
            self.assertLess(time.monotonic(), deadline, "the other window did not appear")
            time.sleep(harness.pollIntervalSeconds)
        time.sleep(settleSeconds)
        changed = changedBox()
        covered = (changed[0] - left - 4, changed[1] - top - 4, changed[2] - left + 4, changed[3] - top + 4)

        def isCovered(box):
            return box[0] < covered[2] and covered[0] < box[2] and box[1] < covered[3] and covered[1] < box[3]

        # A column whose arrow and a point below it the other window leaves free.
        spots = [(column, y) for y in (650, 450, 250) for column in range(frames.boardColumns)
                 if not isCovered((55 + 100 * column, 0, 145 + 100 * column, 90))
                 and not isCovered((frames.columnCentre(column) - 20, y - 20, frames.columnCentre(column) + 20,
                                    y + 20))]
        if not spots:
            self.skipTest("the other window covers every arrow")
        column, y = spots[0]
        harness.movePointer(game, frames.columnCentre(column), y)
        expected = frames.boardFrame(self.artwork, {}, frames.red, None)

        def withoutOtherWindow(picture):
            picture = picture.copy()
            box = tuple(max(0, min(value, limit)) for value, limit in zip(covered, frames.screenSize * 2))
            if box[0] < box[2] and box[1] < box[3]:
                picture.paste(expected.crop(box), box[:2])
            return picture

        deadline = time.monotonic() + settleSeconds
        while time.monotonic() < deadline:
            shown = withoutPointer(game, windowPicture(game, harness.takeScreenshot(game)), expected)
            self.assertTrue(frames.isSamePicture(withoutOtherWindow(shown), expected),
                            "an arrow while the other window has the focus: %s"
                            % frames.differences(withoutOtherWindow(shown), expected))
            time.sleep(harness.pollIntervalSeconds)
        other.kill()
        other.wait()
        waitForFrame(game, frames.boardFrame(self.artwork, {}, frames.red, column), "the arrow once the focus is back")

    def test_keysAtTheQuestionAndItsAnswers(self):
        game = self.startGame()
        self.findGame(game)
        harness.focusWindow(game)  # weston's X window takes the X keyboard
        announcement = frames.announcementFrame(self.font, frames.red)
        self.playMoves(game, {}, frames.red, "010101")
        harness.click(game, frames.columnCentre(0), 400)
        waitForFrame(game, announcement, "the announcement that red won")
        harness.pressKey(game, "J", "N", "Return", "Escape", "k")
        expectFrameStays(game, announcement, "keys other than j and n at the question")
        harness.pressKey(game, "j")
        waitForFrame(game, frames.boardFrame(self.artwork, {}, frames.red, 0), "a new round after j")
        self.playMoves(game, {}, frames.red, "010101")
        harness.click(game, frames.columnCentre(0), 400)
        waitForFrame(game, announcement, "the second announcement")
        harness.pressKey(game, "n")
        self.assertEqual(harness.waitForExit(game), 0, harness.gameOutput(game))

    def test_theTitleBarsCloseButtonEndsTheGame(self):
        game = self.startGame()
        self.findGame(game)
        self.playMoves(game, {}, frames.red, "3")
        # libdecor draws the title bar; without it there is no close button to press.
        harness.click(game, 800 - closeButtonFromTopRight[0], -closeButtonFromTopRight[1])
        self.assertEqual(harness.waitForExit(game), 0, harness.gameOutput(game))
        self.assertEqual(harness.gameOutput(game), "")

    def test_titleAndAppIdThenSigtermEndsWithStatusZero(self):
        linkDirectory = tempfile.mkdtemp(prefix="viererreihe-name-")
        self.addCleanup(shutil.rmtree, linkDirectory, True)
        os.symlink(settings.game, os.path.join(linkDirectory, "Probelauf.bin"))
        game = self.startGame({"WAYLAND_DEBUG": "client"})
        self.findGame(game)
        game.process.send_signal(signal.SIGTERM)
        self.assertEqual(harness.waitForExit(game), 0)
        requests = harness.gameOutput(game)
        self.assertIn('set_app_id("%s")' % settings.appId, requests)
        self.assertIn('set_title("viererreihe")', requests)
        self.assertIn("set_min_size(", requests)
        # Nothing of OpenGL's: the picture goes through shared memory.
        self.assertNotIn("egl", requests.lower())
        self.assertIn("wl_shm_pool", requests)

    def test_eachWindowProgramOpensItsOwnWindowTheGameChoosesWayland(self):
        # The compositor answers and the X display is there too, as on most
        # Wayland desktops.
        x11Display = {"DISPLAY": self.display.name}
        cases = [("the game", settings.game, x11Display, "wayland"),
                 ("the Wayland program, SDL_VIDEODRIVER=x11", settings.waylandProgram,
                  dict(x11Display, SDL_VIDEODRIVER="x11"), "wayland"),
                 ("the X11 program", settings.x11Program, x11Display, "x11")]
        for name, program, environment, window in cases:
            with self.subTest(name):
                game = self.startGame(environment, program=program)
                try:
                    if window == "wayland":
                        self.findGame(game)
                        # Nothing of SDL's, OpenGL's or Mesa's in the process.
                        with open("/proc/%d/maps" % game.process.pid) as maps:
                            mapped = {os.path.basename(line.split()[-1]) for line in maps if "/" in line}
                        foreign = sorted(library for library in mapped if library.endswith("_dri.so") or
                                         library.startswith(("libSDL2", "libGL", "libEGL", "libgbm", "libwayland-egl",
                                                             "libLLVM", "libdrm")))
                        self.assertEqual(foreign, [])
                    else:
                        harness.findWindow(game)  # an X window of the game's process on the X display
                    game.process.send_signal(signal.SIGTERM)
                    self.assertEqual(harness.waitForExit(game), 0, harness.gameOutput(game))
                finally:
                    harness.stopGame(game)  # the next case finds its window alone

    def test_aKilledCompositorEndsTheGameWithStatusOneAndSaysWhy(self):
        compositor = startWeston(self.display)
        self.addCleanup(stopCompositor, compositor)
        game = startGameOn(compositor, self.directory)
        self.addCleanup(harness.stopGame, game)
        time.sleep(1.0)  # the game sleeps, waiting for input
        self.assertTrue(harness.isRunning(game), harness.gameOutput(game))
        os.killpg(compositor.process.pid, signal.SIGKILL)
        self.assertEqual(harness.waitForExit(game, 5), 1)
        self.assertEqual(harness.gameOutput(game),
                         "Viererreihe: Die Verbindung zum Wayland-Compositor ist abgebrochen"
                         " (WAYLAND_DISPLAY=%s)\n" % compositor.socket)


class NoSeatTest(unittest.TestCase):

    def test_withoutASeatTheWindowWaitsAndSigtermEndsIt(self):
        display = harness.startXvfb()
        self.addCleanup(harness.stopXvfb, display)
        compositor = startWeston(display, "headless-backend.so")
        self.addCleanup(stopCompositor, compositor)
        directory = tempfile.mkdtemp(prefix="viererreihe-wayland-game-")
        self.addCleanup(shutil.rmtree, directory, True)
        for fileName in frames.artworkFiles.values():
            shutil.copy(os.path.join(settings.images, fileName), directory)
        game = startGameOn(compositor, directory, {"WAYLAND_DEBUG": "client"})
        self.addCleanup(harness.stopGame, game)
        # The window is there: its first picture went to the compositor.
        deadline = time.monotonic() + harness.defaultTimeoutSeconds
        while pictureCommits(harness.gameOutput(game)) < 2:
            self.assertTrue(harness.isRunning(game), harness.gameOutput(game)[-2000:])
            self.assertLess(time.monotonic(), deadline, "no picture reached the compositor")
            time.sleep(harness.pollIntervalSeconds)
        self.assertNotIn("wl_pointer", harness.gameOutput(game))
        time.sleep(settleSeconds)
        self.assertTrue(harness.isRunning(game))
        game.process.send_signal(signal.SIGTERM)
        self.assertEqual(harness.waitForExit(game), 0)


# --- sway --------------------------------------------------------------------


class SwayTest(CompositorTestCase):

    screen = swayOutputSize

    @classmethod
    def startCompositor(cls, display):
        return startSway(display)

    def gameNode(self):
        """sway's node of the game's window."""
        def nodes(node):
            yield node
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                yield from nodes(child)
        tree = swayMessage(self.compositor, "-t", "get_tree")
        return next(node for node in nodes(tree) if node.get("app_id") == settings.appId)

    def test_floatsWithItsOwnSizeShowsTheExactPictureAndPlays(self):
        game = self.startGame(pointerAt=(5, 5))
        self.findGame(game)
        node = self.gameNode()
        self.assertEqual(node["type"], "floating_con")
        self.assertEqual((node["window_rect"]["width"], node["window_rect"]["height"]), frames.screenSize)
        self.assertEqual(node["name"], "viererreihe")
        cells, player = self.playMoves(game, {}, frames.red, "32")
        harness.movePointer(game, frames.columnCentre(6), 400)
        waitForFrame(game, frames.boardFrame(self.artwork, cells, player, 6), "the arrow over column 6")

    def test_fullscreenShowsThePictureInTheMiddleAndBackAgain(self):
        game = self.startGame(pointerAt=(5, 5))
        self.findGame(game)
        windowOrigin = game.origin
        swayMessage(self.compositor, '[app_id="%s"] fullscreen enable' % settings.appId)
        # The whole output: the picture unscaled in its middle, black around it.
        originX, originY = compositorOrigin(self.compositor)
        left, top = (swayOutputSize[0] - 800) // 2, (swayOutputSize[1] - 700) // 2
        game.origin = (originX, originY)
        expected = Image.new("RGB", swayOutputSize)
        expected.paste(frames.boardFrame(self.artwork, {}, frames.red, None), (left, top))
        waitForFrame(game, expected, "the picture in the middle of the fullscreen window")
        # Over the black border the pointer is outside the game: no arrow, no move.
        harness.click(game, left + 400, top - 10)
        expectFrameStays(game, expected, "a click on the black border")
        game.origin = (originX + left, originY + top)
        cells, player = self.playMoves(game, {}, frames.red, "4")
        swayMessage(self.compositor, '[app_id="%s"] fullscreen disable' % settings.appId)
        game.origin = windowOrigin
        harness.movePointer(game, frames.columnCentre(1), 400)
        waitForFrame(game, frames.boardFrame(self.artwork, cells, player, 1), "the window in its own size again")
        content = self.gameNode()["window_rect"]
        self.assertEqual((content["width"], content["height"]), frames.screenSize)


groups = {"weston": [WestonTest, NoSeatTest], "sway": [SwayTest]}


def main():
    parser = harness.suiteParser(__doc__, "WestonTest.test_theTitleBarsCloseButtonEndsTheGame")
    parser.add_argument("--font", required=True, help="platform/font8x8.cpp")
    parser.add_argument("--app-id", dest="appId", required=True, help="the desktop entry's id the window gives itself")
    parser.add_argument("--x11-program", dest="x11Program", required=True, help="viererreihe-x11, beside the game")
    parser.add_argument("--wayland-program", dest="waylandProgram", required=True,
                        help="viererreihe-wayland, beside the game")
    parser.add_argument("--group", action="append", choices=sorted(groups), help="run only these groups")
    arguments = harness.parseSuiteArguments(parser, settings)
    settings.x11Program, settings.waylandProgram = map(os.path.abspath, (settings.x11Program,
                                                                         settings.waylandProgram))
    testClasses = [testClass for group in arguments.group or ([] if arguments.tests else sorted(groups))
                   for testClass in groups[group]]
    return harness.runTests(sys.modules[__name__], arguments.tests, testClasses)


if __name__ == "__main__":
    sys.exit(main())

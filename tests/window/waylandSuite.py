"""Plays the real game in its own Wayland window, on three compositors that
show their output in a window on the test's own Xvfb: weston (its X11
backend), sway (wlroots' X11 backend, its pixman renderer) and GNOME's
mutter (nested), started and read back through waylandHarness.py. Besides: weston without any seat (its
headless backend), and a compositor killed under the running game.

Usage:
    /usr/bin/python3 waylandSuite.py --game build/viererreihe --images build \\
        --x11-program build/viererreihe-x11 --wayland-program build/viererreihe-wayland \\
        --font platform/font8x8.cpp [--group NAME ...]

Needs weston-simple-shm, libdecor's cairo plugin and what waylandHarness.py
needs.
"""

import argparse
import contextlib
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

from PIL import Image, ImageChops

import boardGeometry as geometry
import expectedFrames as frames
import waylandHarness as wayland
import windowHarness as harness

settings = argparse.Namespace()
closeButtonFromTopRight = (14, 12)  # the close button in libdecor's title bar, from the window's top-right corner
settleSeconds = 0.5
# What libdecor's plugin brings along to draw a title bar.
titleBarLibraries = ("libdecor-cairo", "libcairo", "libpango", "libharfbuzz", "libfreetype", "libfontconfig")


def mappedLibraries(process):
    """The file names of the shared libraries `process` maps."""
    with open("/proc/%d/maps" % process.pid) as maps:
        return {os.path.basename(line.split()[-1]) for line in maps if ".so" in line}


def titleBarLibrariesOf(process):
    return sorted(library for library in mappedLibraries(process) if library.startswith(titleBarLibraries))


def pictureSurface(requests):
    """The surface the picture is on, the one the game's window was made
    of, as its WAYLAND_DEBUG=client output names it ("wl_surface@N"), or
    None before there is one."""
    window = re.search(r"get_xdg_surface\(new id xdg_surface@\d+, (wl_surface@\d+)\)", requests)
    return window.group(1) if window else None


def bufferScales(requests):
    """The buffer scales the game gave the surface its picture is on, in order."""
    surface = pictureSurface(requests)
    return re.findall(re.escape(surface) + r"\.set_buffer_scale\((\d+)\)", requests) if surface else []


def pictureCommits(requests):
    """How often the game committed the surface its picture is on."""
    surface = pictureSurface(requests)
    return requests.count(surface + ".commit()") if surface else 0


def committedSizes(requests):
    """The least size, largest size and window geometry's size in force at
    each commit of the surface the picture is on, as (width, height) pairs."""
    surface = pictureSurface(requests)
    sizes = {}
    committed = []
    for line in requests.splitlines():
        found = re.search(r"\.set_(min_size|max_size|window_geometry)\((?:-?\d+, -?\d+, )?(\d+), (\d+)\)", line)
        if found:
            sizes[found.group(1)] = (int(found.group(2)), int(found.group(3)))
        elif surface and line.endswith(surface + ".commit()") and len(sizes) == 3:
            committed.append((sizes["min_size"], sizes["max_size"], sizes["window_geometry"]))
    return committed


def attachedBufferSizes(requests):
    """The sizes of the buffers attached to the surface the picture is on, in order."""
    surface = pictureSurface(requests)
    sizes = {}
    attached = []
    for line in requests.splitlines():
        made = re.search(r"create_buffer\(new id (wl_buffer@\d+), \d+, (\d+), (\d+),", line)
        if made:
            sizes[made.group(1)] = (int(made.group(2)), int(made.group(3)))
        elif surface and (surface + ".attach(") in line:
            attached.append(sizes[re.search(r"attach\((wl_buffer@\d+)", line).group(1)])
    return attached


def expectFrameStays(game, expected, description, seconds=settleSeconds):
    wayland.waitForFrame(game, expected, description)
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        picture = harness.takeScreenshot(game)
        if not wayland.showsFrame(game, picture, expected):
            harness.saveFailurePicture(wayland.windowPicture(game, picture, expected.size), description + " changed")
            raise AssertionError("%s: the screen changed: %s"
                                 % (description, frames.differences(wayland.windowPicture(game, picture), expected)))
        time.sleep(harness.pollIntervalSeconds)
    if not harness.isRunning(game):
        raise AssertionError("%s: the game ended with status %d" % (description, game.process.returncode))


class CompositorTestCase(unittest.TestCase):
    """Tests with a compositor of their own class on an Xvfb of its own."""

    screen = (wayland.outputSize[0] + 24, wayland.outputSize[1] + 24)

    @classmethod
    def setUpClass(cls):
        cls.display = harness.startXvfb("%dx%dx24" % cls.screen)
        cls.addClassCleanup(harness.stopXvfb, cls.display)
        cls.compositor = cls.startCompositor(cls.display)
        cls.addClassCleanup(wayland.stopCompositor, cls.compositor)
        cls.artwork = frames.loadArtwork(settings.images)
        cls.font = frames.loadFont(settings.font)

    def setUp(self):
        self.directory = tempfile.mkdtemp(prefix="viererreihe-wayland-game-")
        self.addCleanup(shutil.rmtree, self.directory, True)
        for fileName in frames.artworkFiles.values():
            shutil.copy(os.path.join(settings.images, fileName), self.directory)

    def moveOnOutput(self, x, y):
        originX, originY = wayland.compositorOrigin(self.compositor)
        harness.movePointerOnScreen(self.display, originX + x, originY + y)

    def startGame(self, extraEnvironment=None, pointerAt=wayland.outsideTheGame, program=None):
        """The game (or another `program`), with the pointer at output pixel
        `pointerAt` (by default outside the game: the first frame has no
        hover arrow)."""
        self.moveOnOutput(*pointerAt)
        game = wayland.startGameOn(self.compositor, program or settings.game, self.directory, extraEnvironment)
        self.addCleanup(harness.stopGame, game)
        return game

    def findGame(self, game, hoverColumn=None):
        wayland.findGameOnOutput(game, self.artwork, hoverColumn)

    def playMoves(self, game, cells, player, moves):
        for move in moves:
            column = int(move)
            wayland.click(game, geometry.columnCentre(column), 400)
            cells, player = frames.settleTokens([column], cells, player)
            wayland.waitForFrame(game, frames.boardFrame(self.artwork, cells, player, column),
                         "the token after a click on column %d" % column)
        return cells, player


# --- weston ------------------------------------------------------------------


class WestonTest(CompositorTestCase):

    @classmethod
    def startCompositor(cls, display):
        return wayland.startWeston(display)

    def test_firstFrameShowsTheArrowWhereThePointerIs(self):
        # The window opens somewhere around the output's middle, under the
        # pointer: the first frame's poll already knows where it is.
        game = self.startGame(pointerAt=(500, 500))
        pointerX = 500 + wayland.compositorOrigin(self.compositor)[0]
        for column in range(geometry.boardColumns):
            with contextlib.suppress(harness.HarnessError):
                self.findGame(game, column)
                break
        else:
            self.fail("no first frame with a hover arrow")
        self.assertEqual(column, geometry.columnAt(pointerX - game.origin[0]), "the arrow is not under the pointer")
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
                wayland.waitForFrame(game, board(column), "the hover arrow with the pointer at %d, %d" % (x, y))
        harness.movePointer(game, 400, -closeButtonFromTopRight[1])
        wayland.waitForFrame(game, board(None), "no arrow with the pointer over the title bar")
        harness.movePointer(game, 250, 300)
        wayland.waitForFrame(game, board(2), "the arrow back over column 2")
        self.moveOnOutput(*wayland.outsideTheGame)
        wayland.waitForFrame(game, board(None), "no arrow once the pointer has left the window")

    def test_tokensAndAHeldButtonThatFillsAColumn(self):
        game = self.startGame()
        self.findGame(game)
        cells, player = self.playMoves(game, {}, frames.red, "31")
        harness.movePointer(game, geometry.columnCentre(5), 400)
        harness.pressButton(game)
        try:
            for _ in range(6):
                cells, player = frames.settleTokens([5], cells, player)
            wayland.waitForFrame(game, frames.boardFrame(self.artwork, cells, player, 5), "column 5 full while held")
            expectFrameStays(game, frames.boardFrame(self.artwork, cells, player, 5), "the full column, held")
        finally:
            harness.releaseButton(game)
        self.playMoves(game, cells, player, "0")

    def test_noArrowWhileAnotherWindowHasTheFocus(self):
        game = self.startGame()
        self.findGame(game)
        before = harness.takeScreenshot(game)
        other = subprocess.Popen(["weston-simple-shm"], env=wayland.gameEnvironment(self.compositor),
                                 stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                 preexec_fn=harness.dieWithParent)
        self.addCleanup(other.wait)
        self.addCleanup(other.kill)
        # Where the other window is: what changed on the output, but for the
        # game's title bar, which libdecor draws anew for a window without focus.
        originX, originY = wayland.compositorOrigin(self.compositor)
        left, top = game.origin[0] - originX, game.origin[1] - originY
        titleBar = (0, top - 40, wayland.outputSize[0], top)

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
        spots = [(column, y) for y in (650, 450, 250) for column in range(geometry.boardColumns)
                 if not isCovered(geometry.arrowBox(column))
                 and not isCovered((geometry.columnCentre(column) - 20, y - 20, geometry.columnCentre(column) + 20,
                                    y + 20))]
        if not spots:
            self.skipTest("the other window covers every arrow")
        column, y = spots[0]
        harness.movePointer(game, geometry.columnCentre(column), y)
        expected = frames.boardFrame(self.artwork, {}, frames.red, None)

        def withoutOtherWindow(picture):
            picture = picture.copy()
            box = tuple(max(0, min(value, limit)) for value, limit in zip(covered, geometry.screenSize * 2))
            if box[0] < box[2] and box[1] < box[3]:
                picture.paste(expected.crop(box), box[:2])
            return picture

        deadline = time.monotonic() + settleSeconds
        while time.monotonic() < deadline:
            shown = wayland.withoutPointer(game, wayland.windowPicture(game, harness.takeScreenshot(game)), expected)
            self.assertTrue(frames.isSamePicture(withoutOtherWindow(shown), expected),
                            "an arrow while the other window has the focus: %s"
                            % frames.differences(withoutOtherWindow(shown), expected))
            time.sleep(harness.pollIntervalSeconds)
        other.kill()
        other.wait()
        wayland.waitForFrame(game, frames.boardFrame(self.artwork, {}, frames.red, column),
                             "the arrow once the focus is back")

    def test_keysAtTheQuestionAndItsAnswers(self):
        game = self.startGame()
        self.findGame(game)
        harness.focusWindow(game)  # weston's X window takes the X keyboard
        announcement = frames.announcementFrame(self.font, frames.red)
        self.playMoves(game, {}, frames.red, "010101")
        harness.click(game, geometry.columnCentre(0), 400)
        wayland.waitForFrame(game, announcement, "the announcement that red won")
        harness.pressKey(game, "J", "N", "Return", "Escape", "k")
        expectFrameStays(game, announcement, "keys other than j and n at the question")
        harness.pressKey(game, "j")
        wayland.waitForFrame(game, frames.boardFrame(self.artwork, {}, frames.red, 0), "a new round after j")
        self.playMoves(game, {}, frames.red, "010101")
        harness.click(game, geometry.columnCentre(0), 400)
        wayland.waitForFrame(game, announcement, "the second announcement")
        harness.pressKey(game, "n")
        self.assertEqual(harness.waitForExit(game), 0, harness.gameOutput(game))

    def test_theTitleBarsCloseButtonEndsTheGame(self):
        game = self.startGame()
        self.findGame(game)
        self.playMoves(game, {}, frames.red, "3")
        # libdecor draws the title bar; without it there is no close button to press.
        harness.click(game, geometry.screenSize[0] - closeButtonFromTopRight[0], -closeButtonFromTopRight[1])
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
                        foreign = sorted(library for library in mappedLibraries(game.process)
                                         if library.endswith("_dri.so") or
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
        compositor = wayland.startWeston(self.display)
        self.addCleanup(wayland.stopCompositor, compositor)
        game = wayland.startGameOn(compositor, settings.game, self.directory)
        self.addCleanup(harness.stopGame, game)
        time.sleep(1.0)  # the game sleeps, waiting for input
        self.assertTrue(harness.isRunning(game), harness.gameOutput(game))
        os.killpg(compositor.process.pid, signal.SIGKILL)
        self.assertEqual(harness.waitForExit(game, 5), 1)
        self.assertEqual(harness.gameOutput(game),
                         "Viererreihe: Die Verbindung zum Wayland-Compositor ist abgebrochen"
                         " (WAYLAND_DISPLAY=%s)\n" % compositor.socket)


def superDrag(display, start, end, steps=8):
    """Drags with the super key held from screen pixel `start` to `end`:
    weston moves the window under the pointer. Weston's X window keeps the
    pointer inside itself while a button is held, so a drag stays on one
    output."""
    harness.movePointerOnScreen(display, *start)
    harness.runTool(display, ["xdotool", "keydown", "super", "mousedown", "1"])
    try:
        for step in range(1, steps + 1):
            harness.runTool(display, ["xdotool", "mousemove", *(str(a + (b - a) * step // steps)
                                                                 for a, b in zip(start, end))])
    finally:
        harness.runTool(display, ["xdotool", "mouseup", "1", "keyup", "super"])


class ScaledOutputsTest(CompositorTestCase):
    """weston with an output of scale 2 and one of scale 1 to its right."""

    outputs = [(1000, 760, 2), (1000, 760, 1)]
    screen = (3000, 1520)
    # Output pixels the game's window never covers, wherever weston puts it
    # (its left within 0..199, its top within 0..59): the bottom-right corner.
    outsideOnEither = [(1998, 1518), (999, 759)]

    @classmethod
    def startCompositor(cls, display):
        return wayland.startWestonOutputs(display, cls.outputs)

    def test_eachOutputShowsThePictureSharpAtItsScale(self):
        wayland.watchOutput(self.compositor, 0)
        game = self.startGame(pointerAt=self.outsideOnEither[0])
        # On the output of scale 2: every pixel of the picture a block of 2 x 2.
        self.findGame(game)
        board = lambda cells, column: frames.boardFrame(self.artwork, cells, frames.red if not cells else
                                                        frames.yellow, column)
        for x, column in [(149, 0), (150, 1), (749, 6), (750, None), (449, 3)]:
            wayland.movePointer(game, x, 350)
            wayland.waitForFrame(game, board({}, column), "at scale 2, the arrow with the pointer at x %d" % x)
        # Onto the output of scale 1, in two drags: the first ends at the
        # edge of the first output, the second moves it on into the other.
        originX, originY = game.origin
        superDrag(self.display, (originX + 200, originY + 800), (self.outputs[0][0] * 2 - 1, originY + 800))
        wayland.watchOutput(self.compositor, 1, game)
        secondX, _ = wayland.compositorOrigin(self.compositor)
        superDrag(self.display, (secondX + 100, 400), (secondX + 250, 400))
        self.moveOnOutput(*self.outsideOnEither[1])
        # weston 10 sends no leave for the first output here, so the surface
        # keeps scale 2, which weston halves exactly on this output.
        self.findGame(game)
        wayland.click(game, geometry.columnCentre(3), 400)
        cells, _ = frames.settleTokens([3])
        wayland.waitForFrame(game, board(cells, 3), "at scale 1, the token in column 3")


class NoSeatTest(unittest.TestCase):

    def test_withoutASeatTheWindowWaitsAndSigtermEndsIt(self):
        display = harness.startXvfb()
        self.addCleanup(harness.stopXvfb, display)
        compositor = wayland.startWeston(display, "headless-backend.so")
        self.addCleanup(wayland.stopCompositor, compositor)
        directory = tempfile.mkdtemp(prefix="viererreihe-wayland-game-")
        self.addCleanup(shutil.rmtree, directory, True)
        for fileName in frames.artworkFiles.values():
            shutil.copy(os.path.join(settings.images, fileName), directory)
        game = wayland.startGameOn(compositor, settings.game, directory, {"WAYLAND_DEBUG": "client"})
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


class SwayTestCase(CompositorTestCase):
    """sway's node of the game's window, and what a size sway gives it shows,
    at the output's scale."""

    def gameNode(self):
        """sway's node of the game's window."""
        def nodes(node):
            yield node
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                yield from nodes(child)
        tree = wayland.swayMessage(self.compositor, "-t", "get_tree")
        return next(node for node in nodes(tree) if node.get("app_id") == settings.appId)

    def resizeGame(self, game, width, height):
        """Has sway resize the floating window and points the game's origin
        at its inside; returns the size sway gave it, in surface pixels (the
        output limits it)."""
        wayland.swayMessage(self.compositor, '[app_id="%s"] resize set %d %d' % (settings.appId, width, height))
        node = self.gameNode()
        origin, scale = wayland.compositorOrigin(self.compositor), self.compositor.scale
        game.origin = tuple(o + scale * (node["rect"][axis] + node["window_rect"][axis])
                            for o, axis in zip(origin, "xy"))
        return node["window_rect"]["width"], node["window_rect"]["height"]

    def test_aFloatingWindowResizedBySwayIsFilledAroundThePicture(self):
        game = self.startGame(pointerAt=(5, 5))
        self.findGame(game)
        empty = lambda column: frames.boardFrame(self.artwork, {}, frames.red, column)
        # Larger than the picture: black all around it, the pointer mapped
        # through its place, and outside the game over the black.
        size = self.resizeGame(game, 1000, 900)
        self.assertTrue(size[0] > geometry.screenSize[0] and size[1] > geometry.screenSize[1], size)
        left, top = frames.picturePlace(size)
        wayland.waitForFrame(game, frames.inWindow(empty(None), size), "the picture in a %d x %d window" % size)
        wayland.movePointer(game, left + geometry.columnCentre(2), top + 400)
        wayland.waitForFrame(game, frames.inWindow(empty(2), size), "the arrow over column 2, resized")
        wayland.click(game, left + geometry.columnCentre(2), top // 2)
        expectFrameStays(game, frames.inWindow(empty(None), size), "a click on the black above the picture")
        wayland.click(game, left + geometry.columnCentre(4), top + 400)
        cells, player = frames.settleTokens([4])
        board = lambda column: frames.boardFrame(self.artwork, cells, player, column)
        wayland.waitForFrame(game, frames.inWindow(board(4), size), "the token in column 4, resized")
        # Smaller: the picture cut evenly on each side.
        asked = (600, 500)
        size = self.resizeGame(game, *asked)
        self.assertTrue(size[0] < geometry.screenSize[0] and size[1] < geometry.screenSize[1], size)
        wayland.waitForFrame(game, frames.inWindow(board(None), size), "the picture cut to %d x %d" % size)
        # Its own size again (sway's size holds its border and title): the picture alone.
        frame = [a - s for a, s in zip(asked, size)]
        self.assertEqual(self.resizeGame(game, *(p + f for p, f in zip(geometry.screenSize, frame))),
                         geometry.screenSize)
        wayland.movePointer(game, geometry.columnCentre(5), 400)
        wayland.waitForFrame(game, board(5), "the picture alone in its own size again")


class SwayTest(SwayTestCase):

    screen = wayland.swayOutputSize

    @classmethod
    def startCompositor(cls, display):
        return wayland.startSway(display)

    def test_floatsWithItsOwnSizeShowsTheExactPictureAndPlays(self):
        game = self.startGame(pointerAt=(5, 5))
        self.findGame(game)
        node = self.gameNode()
        self.assertEqual(node["type"], "floating_con")
        self.assertEqual((node["window_rect"]["width"], node["window_rect"]["height"]), geometry.screenSize)
        self.assertEqual(node["name"], "viererreihe")
        cells, player = self.playMoves(game, {}, frames.red, "32")
        harness.movePointer(game, geometry.columnCentre(6), 400)
        wayland.waitForFrame(game, frames.boardFrame(self.artwork, cells, player, 6), "the arrow over column 6")

    def test_swayDrawsTheTitleBarNoTitleBarLibraryLoadsAndItsCloseEndsTheGame(self):
        game = self.startGame({"WAYLAND_DEBUG": "client"}, pointerAt=(5, 5))
        self.findGame(game)
        self.assertEqual(titleBarLibrariesOf(game.process), [])
        self.assertEqual(self.gameNode()["border"], "normal")  # sway's title bar
        requests = harness.gameOutput(game)
        self.assertRegex(requests, r"zxdg_toplevel_decoration_v1@\d+\.set_mode\(2\)")
        self.assertRegex(requests, r"zxdg_toplevel_decoration_v1@\d+\.configure\(2\)")
        self.assertEqual(re.findall(r"xdg_wm_base@\d+\.ping\((\d+)\)", requests),
                         re.findall(r"xdg_wm_base@\d+\.pong\((\d+)\)", requests))
        # sway's kill is the title bar's close button: the toplevel's close.
        wayland.swayMessage(self.compositor, '[app_id="%s"] kill' % settings.appId)
        self.assertEqual(harness.waitForExit(game), 0)

    def test_askedToDrawItsOwnTitleBarTheWindowBecomesLibdecorsAndPlaysOn(self):
        # sway's border csd tells the window to draw its title bar itself:
        # libdecor's frame takes the picture's surface over as a new window,
        # which sway, as it is asked for no mode, gives its own title bar.
        game = self.startGame(pointerAt=(5, 5))
        self.findGame(game)
        wayland.swayMessage(self.compositor, '[app_id="%s"] border csd' % settings.appId)
        deadline = time.monotonic() + harness.defaultTimeoutSeconds
        while "libdecor-cairo.so" not in titleBarLibrariesOf(game.process):
            self.assertTrue(harness.isRunning(game), harness.gameOutput(game))
            self.assertLess(time.monotonic(), deadline, "libdecor's plugin did not load")
            time.sleep(harness.pollIntervalSeconds)
        self.findGame(game)
        node = self.gameNode()
        self.assertEqual((node["name"], node["border"]), ("viererreihe", "normal"))
        self.assertEqual((node["window_rect"]["width"], node["window_rect"]["height"]), geometry.screenSize)
        self.playMoves(game, {}, frames.red, "3")
        wayland.swayMessage(self.compositor, '[app_id="%s"] kill' % settings.appId)
        self.assertEqual(harness.waitForExit(game), 0, harness.gameOutput(game))
        self.assertEqual(harness.gameOutput(game), "")

    def test_fullscreenShowsThePictureInTheMiddleAndBackAgain(self):
        game = self.startGame(pointerAt=(5, 5))
        self.findGame(game)
        windowOrigin = game.origin
        wayland.swayMessage(self.compositor, '[app_id="%s"] fullscreen enable' % settings.appId)
        # The whole output: the picture unscaled in its middle, black around it.
        originX, originY = wayland.compositorOrigin(self.compositor)
        left, top = ((output - picture) // 2 for output, picture in zip(wayland.swayOutputSize, geometry.screenSize))
        game.origin = (originX, originY)
        expected = Image.new("RGB", wayland.swayOutputSize)
        expected.paste(frames.boardFrame(self.artwork, {}, frames.red, None), (left, top))
        wayland.waitForFrame(game, expected, "the picture in the middle of the fullscreen window")
        # Over the black border the pointer is outside the game: no arrow, no move.
        harness.click(game, left + 400, top - 10)
        expectFrameStays(game, expected, "a click on the black border")
        game.origin = (originX + left, originY + top)
        cells, player = self.playMoves(game, {}, frames.red, "4")
        wayland.swayMessage(self.compositor, '[app_id="%s"] fullscreen disable' % settings.appId)
        game.origin = windowOrigin
        harness.movePointer(game, geometry.columnCentre(1), 400)
        wayland.waitForFrame(game, frames.boardFrame(self.artwork, cells, player, 1),
                             "the window in its own size again")
        content = self.gameNode()["window_rect"]
        self.assertEqual((content["width"], content["height"]), geometry.screenSize)



class SwayScaledTest(SwayTestCase):
    """sway with its output at scale 2, and a second output at scale 1 made
    beside it."""

    outputSize = (1800, 1600)  # its pixels: 900 x 800 surface pixels
    screen = (2000, 1700)

    @classmethod
    def startCompositor(cls, display):
        compositor = wayland.startSway(display, "output X11-1 mode %dx%d scale 2\n" % cls.outputSize, cls.outputSize)
        compositor.scale = 2
        return compositor

    def test_theOutputsScaleGivesASharpPictureAndAnotherOutputItsOwn(self):
        game = self.startGame({"WAYLAND_DEBUG": "client"}, pointerAt=(5, 5))
        self.findGame(game)
        # sway would double a buffer of scale 1 by itself: the buffer has the output's pixels.
        self.assertEqual(bufferScales(harness.gameOutput(game))[-1:], ["2"])
        board = lambda column: frames.boardFrame(self.artwork, {}, frames.red, column)
        for x, column in [(149, 0), (150, 1), (749, 6), (750, None)]:
            wayland.movePointer(game, x, 350)
            wayland.waitForFrame(game, board(column), "at scale 2, the arrow with the pointer at x %d" % x)
        # Onto an output of scale 1: the surface leaves the first and takes
        # the second's scale.
        wayland.swayMessage(self.compositor, "create_output")
        deadline = time.monotonic() + harness.defaultTimeoutSeconds
        secondWindow = wayland.xWindowOfSize(self.display, wayland.swayOutputSize, deadline)
        firstWindow = self.compositor.window
        self.addCleanup(wayland.swayMessage, self.compositor, "output X11-2 disable")
        self.addCleanup(setattr, self.compositor, "window", firstWindow)
        self.addCleanup(setattr, self.compositor, "scale", 2)
        wayland.swayMessage(self.compositor, "output X11-2 scale 1")
        wayland.swayMessage(self.compositor, '[app_id="%s"] move container to output X11-2' % settings.appId)
        self.compositor.window, self.compositor.scale = secondWindow, 1
        game.window = secondWindow
        self.findGame(game)
        self.assertEqual(bufferScales(harness.gameOutput(game))[-1:], ["1"])
        self.playMoves(game, {}, frames.red, "2")


# --- mutter ------------------------------------------------------------------


class MutterTest(CompositorTestCase):
    """GNOME's compositor, which draws no title bar and keeps a window within
    the least and largest size it asks for: libdecor's title bar above the
    whole picture."""

    outputSize = (1200, 900)
    scale = 1

    @classmethod
    def setUpClass(cls):
        cls.screen = (cls.outputSize[0] + 24, cls.outputSize[1] + 24)
        super().setUpClass()

    @classmethod
    def startCompositor(cls, display):
        return wayland.startMutter(display, cls.outputSize, cls.scale)

    def test_theWholePictureTheArrowATokenThenTheCloseButton(self):
        game = self.startGame({"WAYLAND_DEBUG": "client"}, pointerAt=(5, 5))
        self.findGame(game)
        wayland.movePointer(game, geometry.columnCentre(2), 60)
        wayland.waitForFrame(game, frames.boardFrame(self.artwork, {}, frames.red, 2), "the arrow over column 2")
        self.playMoves(game, {}, frames.red, "6")
        # The window's limits and its geometry are one size, the picture's
        # and the title bar's, and the buffers hold the whole picture.
        requests = harness.gameOutput(game)
        committed = committedSizes(requests)
        self.assertTrue(committed, requests[-2000:])
        frameSize = (geometry.screenSize[0], committed[0][2][1])
        self.assertGreater(frameSize[1], geometry.screenSize[1])
        self.assertEqual(set(committed), {(frameSize, frameSize, frameSize)}, "least, largest and geometry")
        self.assertEqual(set(attachedBufferSizes(requests)), {tuple(self.scale * side for side in geometry.screenSize)})
        wayland.click(game, geometry.screenSize[0] - closeButtonFromTopRight[0], -closeButtonFromTopRight[1])
        self.assertEqual(harness.waitForExit(game), 0, harness.gameOutput(game)[-2000:])

    def test_theAnnouncementAndThePromptAreSeenWhole(self):
        game = self.startGame(pointerAt=(5, 5))
        self.findGame(game)
        harness.focusWindow(game)  # mutter's X window takes the X keyboard
        self.playMoves(game, {}, frames.red, "343434")
        wayland.click(game, geometry.columnCentre(3), 400)
        announcement = frames.announcementFrame(self.font, frames.red)
        expectFrameStays(game, announcement, "the announcement that red won, with its question")
        harness.pressKey(game, "n")
        self.assertEqual(harness.waitForExit(game), 0, harness.gameOutput(game))


class MutterScaledTest(MutterTest):
    outputSize = (1800, 1600)  # its pixels: 900 x 800 surface pixels
    scale = 2


groups = {"weston": [WestonTest, NoSeatTest], "westonScaled": [ScaledOutputsTest], "sway": [SwayTest, SwayScaledTest],
          "mutter": [MutterTest, MutterScaledTest]}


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

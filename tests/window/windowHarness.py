"""Driving the real game in a real X window on a virtual display.

Plain functions over two records: a virtual display (an Xvfb server) and a
running game (its process, its window and the display it is on). Input goes
through xdotool, pictures come from xwd, the close button is the
sendCloseRequest tool. Nothing here sleeps to synchronise: every wait polls
for what it needs until a deadline and fails with a message saying what it
waited for.

    with virtualDisplay() as display:
        game = startGame(executable, workingDirectory, display)
        try:
            findWindow(game)
            focusWindow(game)
            waitForScreen(game, lambda picture: ..., "the first frame")
            click(game, 250, 300)
            ...
            sendCloseRequest(game, closeTool)
            assert waitForExit(game) == 0
        finally:
            stopGame(game)

runningGame() wraps those three calls and the clean-up in one context
manager. Every child process gets a parent-death signal, so even a test
runner that kills this process leaves no Xvfb or game behind.

Needs /usr/bin/python3 with PIL, Xvfb, xdotool and xwd.
"""

import argparse
import contextlib
import ctypes
import dataclasses
import os
import select
import signal
import struct
import subprocess
import tempfile
import time
import unittest

from PIL import Image

defaultTimeoutSeconds = 20.0
pollIntervalSeconds = 0.01
clickHoldSeconds = 0.05

_prSetPdeathsig = 1
_libc = ctypes.CDLL(None, use_errno=True)


class HarnessError(AssertionError):
    """A wait ran out or a tool failed; the message says which."""


@dataclasses.dataclass
class VirtualDisplay:
    name: str  # such as ":3"
    process: subprocess.Popen


@dataclasses.dataclass
class RunningGame:
    process: subprocess.Popen
    display: VirtualDisplay
    window: int = 0  # X window id, 0 until findWindow
    origin: tuple = (0, 0)  # the screen pixel of the window's top-left corner
    output: object = None  # file holding the game's standard output and error


def dieWithParent():
    """For subprocess's preexec_fn: the child gets SIGKILL when the thread
    that started it ends (runs in the child between fork and exec)."""
    _libc.prctl(_prSetPdeathsig, signal.SIGKILL, 0, 0, 0)


# The signals that close the game as its close button does.
closingSignals = (signal.SIGINT, signal.SIGTERM, signal.SIGHUP)


def signalsAsTheDesktopLeavesThem(ignored=()):
    """For preexec_fn: the closing signals at their default, whatever the
    test runner ignores, but for `ignored`; and the parent-death signal."""
    for number in closingSignals:
        signal.signal(number, signal.SIG_IGN if number in ignored else signal.SIG_DFL)
    dieWithParent()


def finishProcess(process, timeoutSeconds):
    """The exit status and standard error (piped, as bytes) of the game
    `process`, once it has ended."""
    try:
        _, errors = process.communicate(timeout=timeoutSeconds)
    except subprocess.TimeoutExpired as error:
        raise AssertionError("the game did not end within %.0f s" % timeoutSeconds) from error
    return process.returncode, errors.decode(errors="replace")


def _deadline(timeoutSeconds):
    return time.monotonic() + timeoutSeconds


# --- the virtual display ---------------------------------------------------


def startXvfb(screen="1024x768x24", timeoutSeconds=defaultTimeoutSeconds, arguments=()):
    """Starts Xvfb on a display number it picks itself (-displayfd), with
    `arguments` of Xvfb's own (such as "-extension", "MIT-SHM") after ours."""
    readEnd, writeEnd = os.pipe()
    process = subprocess.Popen(
        ["Xvfb", "-displayfd", str(writeEnd), "-screen", "0", screen, "-nolisten", "tcp", "-noreset", *arguments],
        pass_fds=(writeEnd,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
        preexec_fn=dieWithParent)
    os.close(writeEnd)
    digits = b""
    deadline = _deadline(timeoutSeconds)
    try:
        while not digits.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or process.poll() is not None:
                break
            ready, _, _ = select.select([readEnd], [], [], left)
            if ready:
                chunk = os.read(readEnd, 64)
                if not chunk:
                    break
                digits += chunk
    finally:
        os.close(readEnd)
    if not digits.strip().isdigit():
        process.kill()
        _, errors = process.communicate()
        raise HarnessError("Xvfb did not report a display: " + errors.decode(errors="replace")[-2000:])
    process.stderr.close()
    return VirtualDisplay(":" + digits.strip().decode(), process)


def stopXvfb(display):
    if display.process.poll() is None:
        display.process.terminate()
        try:
            display.process.wait(5)
        except subprocess.TimeoutExpired:
            display.process.kill()
            display.process.wait()


@contextlib.contextmanager
def virtualDisplay(screen="1024x768x24"):
    display = startXvfb(screen)
    try:
        yield display
    finally:
        stopXvfb(display)


def displayEnvironment(display, environment=None):
    """`environment` (default: this process's) with DISPLAY set to `display`."""
    result = dict(os.environ if environment is None else environment)
    result["DISPLAY"] = display.name
    result.pop("WAYLAND_DISPLAY", None)
    return result


def runTool(display, arguments, timeoutSeconds=defaultTimeoutSeconds):
    """Runs an X client to its end on `display` and returns its standard output."""
    try:
        finished = subprocess.run(arguments, env=displayEnvironment(display), stdin=subprocess.DEVNULL,
                                  capture_output=True, timeout=timeoutSeconds, preexec_fn=dieWithParent)
    except subprocess.TimeoutExpired as error:
        raise HarnessError("%s did not finish within %.0f s" % (" ".join(arguments), timeoutSeconds)) from error
    if finished.returncode != 0:
        raise HarnessError("%s failed with status %d: %s" % (
            " ".join(arguments), finished.returncode, finished.stderr.decode(errors="replace").strip()))
    return finished.stdout


# --- the game's process ----------------------------------------------------


def startGame(executable, workingDirectory, display, environment=None, arguments=()):
    """Starts `executable` in `workingDirectory` on `display`, with
    `environment` (default: this process's, on SDL's X11 driver). Its output
    goes to a temporary file that gameOutput() reads."""
    gameEnvironment = displayEnvironment(display, environment)
    if environment is None:
        gameEnvironment["SDL_VIDEODRIVER"] = "x11"
    output = tempfile.TemporaryFile()
    process = subprocess.Popen([executable, *arguments], cwd=workingDirectory, env=gameEnvironment,
                               stdin=subprocess.DEVNULL,
                               stdout=output, stderr=subprocess.STDOUT, preexec_fn=dieWithParent)
    return RunningGame(process, display, output=output)


def gameOutput(game):
    """Everything the game has written to standard output and error so far."""
    game.output.seek(0)
    return game.output.read().decode(errors="replace")


def waitForExit(game, timeoutSeconds=defaultTimeoutSeconds):
    """The game's exit status (negative: the signal that ended it)."""
    try:
        return game.process.wait(timeoutSeconds)
    except subprocess.TimeoutExpired as error:
        raise HarnessError("the game did not end within %.0f s" % timeoutSeconds) from error


def isRunning(game):
    return game.process.poll() is None


def stopGame(game):
    """Kills the game if it still runs; safe to call more than once."""
    if game.process.poll() is None:
        game.process.kill()
        game.process.wait()
    if game.output is not None:
        game.output.close()
        game.output = None


@contextlib.contextmanager
def runningGame(executable, workingDirectory, display, environment=None, focus=True):
    """Starts the game, finds its window and (unless `focus` is false) gives
    it the input focus; kills the game when the block is left."""
    game = startGame(executable, workingDirectory, display, environment)
    try:
        findWindow(game)
        if focus:
            focusWindow(game)
        yield game
    finally:
        stopGame(game)


# --- the window ------------------------------------------------------------


def findWindow(game, timeoutSeconds=defaultTimeoutSeconds):
    """Waits until the game has a mapped window and stores its id in `game`."""
    deadline = _deadline(timeoutSeconds)
    while True:
        if game.process.poll() is not None:
            raise HarnessError("the game ended with status %d before its window appeared: %s"
                               % (game.process.returncode, gameOutput(game).strip()))
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(game.process.pid)],
                               env=displayEnvironment(game.display), stdin=subprocess.DEVNULL,
                               capture_output=True, timeout=timeoutSeconds)
        windows = found.stdout.split()
        if windows:
            game.window = int(windows[0])
            game.origin = windowGeometry(game)[:2]
            return game.window
        if time.monotonic() > deadline:
            raise HarnessError("no window of the game appeared within %.0f s" % timeoutSeconds)
        time.sleep(pollIntervalSeconds)


def focusWindow(game, window=None):
    """Gives the input focus to the game's window (or to another `window`)."""
    runTool(game.display, ["xdotool", "windowfocus", "--sync", str(window or game.window)])


def windowProperty(game, name):
    """xprop's text for one property of the game's window."""
    return runTool(game.display, ["xprop", "-id", str(game.window), name]).decode(errors="replace")


def windowGeometry(game):
    """(x, y, width, height): the window's inside, x and y on the screen."""
    geometry = runTool(game.display, ["xdotool", "getwindowgeometry", "--shell", str(game.window)]).decode()
    values = dict(line.split("=", 1) for line in geometry.split())
    return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])


def resizeWindow(game, width, height, timeoutSeconds=defaultTimeoutSeconds):
    """Gives the game's window another size from outside, as a window manager
    would, and waits until it has it."""
    runTool(game.display, ["xdotool", "windowsize", str(game.window), str(width), str(height)])
    waitForWindowSize(game, (width, height), timeoutSeconds)


def waitForWindowSize(game, size, timeoutSeconds=defaultTimeoutSeconds):
    """Waits until the game's window has `size` (width, height); then its
    origin in `game` is where the window is now."""
    deadline = _deadline(timeoutSeconds)
    while tuple(windowGeometry(game)[2:]) != tuple(size):
        if time.monotonic() > deadline:
            raise HarnessError("the window did not get the size %d x %d" % tuple(size))
        time.sleep(pollIntervalSeconds)
    game.origin = absoluteOrigin(game.display, game.window)


def absoluteOrigin(display, window):
    """The screen pixel of `window`'s top-left inside corner, also when a
    window manager has put it into a frame."""
    info = runTool(display, ["xwininfo", "-id", str(window)]).decode()
    values = dict(line.strip().split(":", 1) for line in info.splitlines() if ":" in line)
    return int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"])


def pointerPosition(display):
    """(x, y) of the pointer on the screen."""
    location = runTool(display, ["xdotool", "getmouselocation", "--shell"]).decode()
    values = dict(line.split("=", 1) for line in location.split())
    return int(values["X"]), int(values["Y"])


@dataclasses.dataclass
class OtherWindow:
    process: subprocess.Popen
    window: int


def startOtherWindow(display, x=0, y=740, timeoutSeconds=defaultTimeoutSeconds):
    """A small window of another program (xmessage) at screen pixel (x, y),
    to take the input focus away from the game; stop it with stopOtherWindow."""
    name = "otherWindow%d" % os.getpid()
    process = subprocess.Popen(["xmessage", "-geometry", "+%d+%d" % (x, y), "-name", name, "andere"],
                               env=displayEnvironment(display), stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=dieWithParent)
    try:
        found = runTool(display, ["xdotool", "search", "--sync", "--onlyvisible", "--classname", name],
                        timeoutSeconds)
    except HarnessError:
        process.kill()
        process.wait()
        raise
    return OtherWindow(process, int(found.split()[0]))


def stopOtherWindow(other):
    if other.process.poll() is None:
        other.process.kill()
    other.process.wait()


# --- pictures --------------------------------------------------------------

_xwdHeaderFields = 25  # CARD32 fields, big-endian, before the window name
_xwdColourBytes = 12
_zPixmap = 2
_lsbFirst = 0


def decodeXwd(data):
    """An RGB image from xwd's output for a 24/32-bit true- or direct-colour window."""
    header = struct.unpack(">%dI" % _xwdHeaderFields, data[:4 * _xwdHeaderFields])
    (headerBytes, _, pixmapFormat, _, width, height, _, byteOrder, _, _, _, bitsPerPixel, bytesPerLine, _,
     redMask, greenMask, blueMask, _, _, colourCount) = header[:20]
    if (pixmapFormat, bitsPerPixel, redMask, greenMask, blueMask) != (_zPixmap, 32, 0xFF0000, 0xFF00, 0xFF):
        raise HarnessError("unexpected xwd pixel layout: format %d, %d bits, masks %x %x %x"
                           % (pixmapFormat, bitsPerPixel, redMask, greenMask, blueMask))
    pixelStart = headerBytes + colourCount * _xwdColourBytes
    pixels = data[pixelStart:pixelStart + bytesPerLine * height]
    if len(pixels) < bytesPerLine * height:
        raise HarnessError("xwd output ends inside its pixels")
    rawMode = "BGRX" if byteOrder == _lsbFirst else "XRGB"
    return Image.frombuffer("RGB", (width, height), pixels, "raw", rawMode, bytesPerLine, 1).copy()


def takeScreenshot(game, window=None):
    """What the window (default: the game's) shows now, as an RGB image of its inside."""
    return decodeXwd(runTool(game.display, ["xwd", "-silent", "-id", str(window or game.window)]))


def waitForScreen(game, predicate, description, timeoutSeconds=defaultTimeoutSeconds):
    """Takes screenshots until `predicate(picture)` is true and returns that
    picture. Fails naming `description` when the time runs out or the game
    ends first; the last picture is then saved into the directory named by
    the environment variable WINDOW_FAILURE_DIRECTORY, when it is set."""
    deadline = _deadline(timeoutSeconds)
    while True:
        try:
            picture = takeScreenshot(game)
        except HarnessError:
            if isRunning(game):
                raise
            picture = None
        if picture is not None and predicate(picture):
            return picture
        if not isRunning(game):
            raise HarnessError("the game ended with status %d while waiting for %s: %s"
                               % (game.process.wait(), description, gameOutput(game).strip()))
        if time.monotonic() > deadline:
            saveFailurePicture(picture, description)
            raise HarnessError("the screen did not show %s within %.0f s" % (description, timeoutSeconds))
        time.sleep(pollIntervalSeconds)


def saveFailurePicture(picture, description):
    directory = os.environ.get("WINDOW_FAILURE_DIRECTORY")
    if not directory:
        return None
    os.makedirs(directory, exist_ok=True)
    fileName = "".join(c if c.isalnum() else "-" for c in description)[:80] + ".png"
    path = os.path.join(directory, fileName)
    picture.save(path)
    return path


# --- input -----------------------------------------------------------------


def movePointer(game, x, y):
    """Moves the pointer to window pixel (x, y) of the game's window."""
    movePointerOnScreen(game.display, game.origin[0] + x, game.origin[1] + y)


def movePointerOnScreen(display, x, y, timeoutSeconds=defaultTimeoutSeconds):
    """Moves the pointer to screen pixel (x, y) and waits until it is there.
    (xdotool's own --sync waits long when the pointer is there already.)"""
    deadline = _deadline(timeoutSeconds)
    runTool(display, ["xdotool", "mousemove", str(x), str(y)])
    while pointerPosition(display) != (x, y):
        if time.monotonic() > deadline:
            raise HarnessError("the pointer did not reach %d, %d" % (x, y))
        time.sleep(pollIntervalSeconds)


def pressButton(game, button=1):
    runTool(game.display, ["xdotool", "mousedown", str(button)])


def releaseButton(game, button=1):
    runTool(game.display, ["xdotool", "mouseup", str(button)])


def click(game, x, y, button=1, holdSeconds=clickHoldSeconds):
    """Moves to (x, y) and clicks `button` (1 left, 2 middle, 3 right),
    holding it `holdSeconds`: long enough to reach one of the game's polls,
    far shorter than one move, so a left click makes at most one move."""
    movePointer(game, x, y)
    runTool(game.display, ["xdotool", "mousedown", str(button), "sleep", str(holdSeconds), "mouseup", str(button)])


def pressKey(game, *keyNames):
    """Types X key names (such as "j", "J", "Return", "Escape") one after another."""
    runTool(game.display, ["xdotool", "key", "--clearmodifiers", *keyNames])


def sendCloseRequest(game, closeTool):
    """Asks the game's window to close, as its close button would."""
    runTool(game.display, [closeTool, str(game.window)])


# --- the suites' command lines ------------------------------------------------


def suiteParser(description, testExample):
    """A parser for the arguments every window suite takes: --game, --images,
    --failures and the names of single tests; a suite adds its own."""
    parser = argparse.ArgumentParser(description=description, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--game", required=True, help="the viererreihe executable")
    parser.add_argument("--images", required=True, help="the directory with the game's six BMP files")
    parser.add_argument("--failures", help="a directory for the pictures of failed checks")
    parser.add_argument("tests", nargs="*", help="single tests, such as " + testExample)
    return parser


def parseSuiteArguments(parser, settings):
    """Parses into `settings`, with the game's path made absolute and the
    failure pictures' directory passed on to saveFailurePicture."""
    arguments = parser.parse_args(namespace=settings)
    settings.game = os.path.abspath(settings.game)
    if arguments.failures:
        os.environ["WINDOW_FAILURE_DIRECTORY"] = os.path.abspath(arguments.failures)
    return arguments


def runTests(module, testNames, testClasses):
    """Runs the named tests of `module` and every test of `testClasses`; the
    exit status, 0 when all passed."""
    loader = unittest.TestLoader()
    suite = unittest.TestSuite()
    if testNames:
        suite.addTests(loader.loadTestsFromNames(testNames, module))
    for testClass in testClasses:
        suite.addTests(loader.loadTestsFromTestCase(testClass))
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    return 0 if result.wasSuccessful() else 1

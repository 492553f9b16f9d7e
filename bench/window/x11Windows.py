"""The X11 window in the measurement: the game and the XCB reference windows,
each on an Xvfb of its own, started, played into a scenario, checked and
closed, through tests/window/windowHarness.py."""

import contextlib
import subprocess

import boardGeometry as geometry
import boardScenarios as boards
import windowHarness as harness
from measureError import MeasureError

startupScreen = "%dx%dx24" % geometry.screenSize  # the window covers the screen, wherever it is put
idleScreen = "1024x768x24"  # room outside the window for the pointer and xmessage
outsidePoint = (1010, 760)  # a screen pixel outside the centred window


def startProcess(arguments):
    return subprocess.Popen(arguments, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, preexec_fn=harness.dieWithParent)


def stopProcess(process):
    if process.poll() is None:
        process.kill()
        process.wait()


@contextlib.contextmanager
def displays(count, screen):
    started = []
    try:
        for _ in range(count):
            started.append(harness.startXvfb(screen))
        yield started
    finally:
        for display in started:
            harness.stopXvfb(display)


def startWindow(paths, display, arguments=()):
    """The game (no `arguments`) or xcbWindowLoop with `arguments`, its window found."""
    executable = paths["xcbLoop"] if arguments else paths["game"]
    window = harness.startGame(executable, paths["build"], display, arguments=arguments)
    harness.findWindow(window)
    return window


def closeWindow(window, paths, description):
    harness.sendCloseRequest(window, paths["closeTool"])
    if harness.waitForExit(window) != 0:
        raise MeasureError("%s did not end with status 0 at the close request" % description)


def windowPicture(window):
    return harness.takeScreenshot(window)


def bringIntoScenario(game, colours, scenario, other):
    """Plays `game` into `scenario` (`other`: the window to focus for
    "unfocused") and waits until it shows the board or the prompt. Starts no
    process that outlives it, so it may run on a thread of its own (a child's
    parent-death signal comes when the thread that started it ends)."""
    harness.focusWindow(game)
    if scenario == "prompt":
        boards.playMoves(game, boards.redWinMoves)
        harness.waitForScreen(game, boards.showsAnnouncement, "the round-end prompt")
        return
    boards.playMoves(game, boards.halfBoardMoves)
    if scenario == "pointerOutside":
        harness.movePointerOnScreen(game.display, *outsidePoint)
    else:
        harness.movePointer(game, *boards.hoverPoint)
    if scenario == "unfocused":
        harness.focusWindow(game, other.window)
    harness.waitForScreen(game, lambda p: boards.showsBoard(p, colours, boards.halfBoard), "the half-full board")


def playRound(game, colours):
    """One round to red's win, then "j": the empty board again."""
    boards.playMoves(game, boards.redWinMoves)
    harness.waitForScreen(game, boards.showsAnnouncement, "the round-end prompt")
    harness.pressKey(game, "j")
    harness.waitForScreen(game, lambda p: boards.showsBoard(p, colours, {}), "the empty board of a new round")

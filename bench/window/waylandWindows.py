"""The game's own Wayland window in the measurement: each game on a weston
(or a sway) of its own, nested in an Xvfb of its own, as
tests/window/waylandSuite.py runs it (through tests/window/waylandHarness.py,
which starts the compositor and finds the game on its output); played into a
scenario through the X pointer and keyboard, its window's picture cut from
the compositor's, and ended by SIGTERM, which it takes as the close button.

The game is started as users start it, with DISPLAY set too (the Xvfb): it
chooses its Wayland window because the compositor answers."""

import signal

import boardGeometry as geometry
import boardScenarios as boards
import waylandHarness
import windowHarness as harness
from measureError import MeasureError

# For the first window: weston's panel takes the output's top 32 lines, and
# an output whose rest is as large as the window puts the window there, the
# same place every time (a larger one places it at random).
westonPanelLines = 32
startupOutputSize = (geometry.screenSize[0], geometry.screenSize[1] + westonPanelLines)
startupWindowPlace = (0, westonPanelLines)


def startCompositor(size=waylandHarness.outputSize):
    """An Xvfb just larger than the output and weston on it; end both with
    stopCompositor."""
    display = harness.startXvfb("%dx%dx24" % (size[0] + 24, size[1] + 24))
    try:
        return waylandHarness.startWeston(display, size=size)
    except BaseException:
        harness.stopXvfb(display)
        raise


def startSwayCompositor():
    """An Xvfb just larger than sway's output and sway on it, which draws
    the window's title bar itself; end both with stopCompositor."""
    size = waylandHarness.swayOutputSize
    display = harness.startXvfb("%dx%dx24" % (size[0] + 24, size[1] + 24))
    try:
        return waylandHarness.startSway(display)
    except BaseException:
        harness.stopXvfb(display)
        raise


def stopCompositor(compositor):
    waylandHarness.stopCompositor(compositor)
    harness.stopXvfb(compositor.display)


def gameEnvironment(compositor):
    """The game's environment on `compositor`, with the Xvfb's DISPLAY beside it."""
    return dict(waylandHarness.gameEnvironment(compositor), DISPLAY=compositor.display.name)


def startGame(paths, compositor, artwork, extraEnvironment=None):
    """The game on `compositor`, found on its output (the pointer off it
    first), with `extraEnvironment` besides."""
    harness.movePointerOnScreen(compositor.display, *outputPoint(compositor, waylandHarness.outsideTheGame))
    game = waylandHarness.startGameOn(compositor, paths["game"], paths["build"],
                                      {"DISPLAY": compositor.display.name, **(extraEnvironment or {})})
    try:
        waylandHarness.findGameOnOutput(game, artwork)
    except BaseException:
        harness.stopGame(game)
        raise
    return game


def outputPoint(compositor, point):
    """The screen pixel of output pixel `point`."""
    originX, originY = waylandHarness.compositorOrigin(compositor)
    return originX + point[0], originY + point[1]


def windowPicture(game):
    return waylandHarness.windowPicture(game, harness.takeScreenshot(game))


def closeWindow(game, description):
    game.process.send_signal(signal.SIGTERM)
    if harness.waitForExit(game) != 0:
        raise MeasureError("%s did not end with status 0 at SIGTERM: %s" % (description, harness.gameOutput(game)))


def waitForPicture(game, predicate, description):
    harness.waitForScreen(game, lambda picture: predicate(waylandHarness.windowPicture(game, picture)), description)


def bringIntoScenario(game, colours, scenario):
    """As x11Windows.bringIntoScenario, for "pointerOutside",
    "pointerOverColumn" and "prompt"; may run on a thread of its own."""
    harness.focusWindow(game)  # weston's X window takes the X keyboard
    if scenario == "prompt":
        boards.playMoves(game, boards.redWinMoves)
        waitForPicture(game, boards.showsAnnouncement, "the round-end prompt on Wayland")
        return
    boards.playMoves(game, boards.halfBoardMoves)
    if scenario == "pointerOutside":
        harness.movePointerOnScreen(game.display, *outputPoint(game.compositor, waylandHarness.outsideTheGame))
    else:
        harness.movePointer(game, *boards.hoverPoint)
    waitForPicture(game, lambda p: boards.showsBoard(p, colours, boards.halfBoard), "the half-full board on Wayland")


def playRound(game, colours):
    boards.playMoves(game, boards.redWinMoves)
    waitForPicture(game, boards.showsAnnouncement, "the round-end prompt on Wayland")
    harness.pressKey(game, "j")
    waitForPicture(game, lambda p: boards.showsBoard(p, colours, {}), "the empty board of a new round on Wayland")

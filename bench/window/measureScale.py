"""Measures what the output's scale costs the game's own Wayland window: the
game on a weston output of scale 1 and on one of scale 2, side by side, each
weston on an Xvfb of its own (tests/window/waylandHarness.py's weston of
outputs, without a panel), both played to the half-full board of measure.py
with the pointer resting over column 3 and the window focused.

Usage:
    /usr/bin/python3 bench/window/measureScale.py [--build build]
        [--move-seconds 20] [--move-rate 100] [--json FILE]

Then, for each: VmRSS, PSS (/proc/PID/smaps_rollup) and VmHWM once settled,
and the processor time and wake-ups of both over the same --move-seconds
while the pointer moves over the board --move-rate times a second along
measure.py's path in picture pixels (on the output of scale 2 each move
covers twice the output's pixels); VmRSS, PSS and VmHWM again after it.
Each board must still show its tokens at the end. Exit status 0, or 2 when
a measurement could not be made.
"""

import argparse
import json
import os
import sys
import time

from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "window"))
import boardGeometry as geometry  # noqa: E402
import boardScenarios as boards  # noqa: E402
import expectedFrames as frames  # noqa: E402
import pointerMoves as moves  # noqa: E402
import processFacts as facts  # noqa: E402
import waylandHarness  # noqa: E402
import windowHarness as harness  # noqa: E402
from measureError import MeasureError  # noqa: E402

outputSize = (1000, 860)  # surface pixels, as the suites' weston
# Never under the window, wherever weston puts it (its left within 0..199,
# its top within 0..159): the output's bottom-right surface pixel.
outsidePoint = (999, 859)
settleSeconds = 1.5
scales = (1, 2)


def parseOptions():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--build", default=os.path.join(here, "..", "..", "build"))
    parser.add_argument("--move-seconds", type=float, default=20)
    parser.add_argument("--move-rate", type=float, default=100, help="pointer moves a second")
    parser.add_argument("--json", help="also write every figure to this file")
    return parser.parse_args()


def memory(pid):
    """VmRSS, PSS and VmHWM of `pid`, in kB."""
    return {"residentKilobytes": facts.statusKilobytes(pid, "VmRSS"),
            "proportionalKilobytes": facts.proportionalKilobytes(pid),
            "peakResidentKilobytes": facts.statusKilobytes(pid, "VmHWM")}


def startWindow(build, scale, artwork):
    """An Xvfb, weston with one output of `scale` on it and the game on that,
    found on its output; returns the game (its compositor and display with it)."""
    display = harness.startXvfb("%dx%dx24" % tuple(size * scale + 24 for size in outputSize))
    try:
        compositor = waylandHarness.startWestonOutputs(display, [outputSize + (scale,)])
    except BaseException:
        harness.stopXvfb(display)
        raise
    try:
        origin = waylandHarness.compositorOrigin(compositor)
        harness.movePointerOnScreen(display, *(o + p * scale for o, p in zip(origin, outsidePoint)))
        game = waylandHarness.startGameOn(compositor, os.path.join(build, "viererreihe"), build)
        waylandHarness.findGameOnOutput(game, artwork)
        return game
    except BaseException:
        stopWindow(compositor)
        raise


def stopWindow(compositor):
    waylandHarness.stopCompositor(compositor)
    harness.stopXvfb(compositor.display)


def pictureOf(game):
    """The window's picture in picture pixels: one pixel of each block."""
    picture = waylandHarness.windowPicture(game, harness.takeScreenshot(game))
    return picture if game.compositor.scale == 1 else picture.resize(geometry.screenSize, Image.NEAREST)


def bringToBoard(game, colours):
    harness.focusWindow(game)  # weston's X window takes the X keyboard
    for column in boards.halfBoardMoves:
        waylandHarness.click(game, geometry.columnCentre(column), 400)
        time.sleep(boards.moveSeconds)
    waylandHarness.movePointer(game, *boards.hoverPoint)
    harness.waitForScreen(game, lambda _: boards.showsBoard(pictureOf(game), colours, boards.halfBoard),
                          "the half-full board at scale %d" % game.compositor.scale)


def movePointers(pointers, games, rate, seconds):
    """measure.py's path over each board, in picture pixels, on an absolute
    schedule; returns the number of moves."""
    start = time.monotonic()
    count = int(rate * seconds)
    for step in range(count):
        x, y = moves.boardPath(step)
        moves.movePointersTo(pointers, [(game.origin[0] + x * game.compositor.scale,
                                         game.origin[1] + y * game.compositor.scale) for game in games])
        pause = start + (step + 1) / rate - time.monotonic()
        if pause > 0:
            time.sleep(pause)
    return count


def measure(build, options):
    colours = boards.artworkColours(build)
    artwork = frames.loadArtwork(build)
    games = {}
    try:
        for scale in scales:
            games[scale] = startWindow(build, scale, artwork)
        for game in games.values():
            bringToBoard(game, colours)
        time.sleep(settleSeconds)
        figures = {scale: {"settled": memory(game.process.pid)} for scale, game in games.items()}
        pointers = moves.openPointers([game.display.name for game in games.values()])
        try:
            seconds, use, count = facts.measureTogether(
                {scale: game.process.pid for scale, game in games.items()},
                lambda: movePointers(pointers, list(games.values()), options.move_rate, options.move_seconds))
        finally:
            moves.closePointers(pointers)
        for scale, game in games.items():
            if not boards.showsBoard(pictureOf(game), colours, boards.halfBoard):
                raise MeasureError("the board at scale %d changed while the pointer moved" % scale)
            figures[scale].update(moving=use[scale], afterMoving=memory(game.process.pid))
        return {"seconds": seconds, "moves": count, "scales": figures}
    finally:
        for game in games.values():
            harness.stopGame(game)
            stopWindow(game.compositor)


def printReport(figures):
    print("Pointer moving, the same %.1f s side by side, %d moves (%.1f a second):"
          % (figures["seconds"], figures["moves"], figures["moves"] / figures["seconds"]))
    print("| scale | VmRSS | PSS | VmHWM | pointer moving | VmRSS after | PSS after |")
    print("|---|---|---|---|---|---|---|")
    for scale, entry in figures["scales"].items():
        settled, after, moving = entry["settled"], entry["afterMoving"], entry["moving"]
        print("| %d | %.1f MB | %.1f MB | %.1f MB | %.3f %%, %.1f wake-ups/s | %.1f MB | %.1f MB |"
              % (scale, settled["residentKilobytes"] / 1024, settled["proportionalKilobytes"] / 1024,
                 settled["peakResidentKilobytes"] / 1024, moving["percentOfACore"], moving["wakeupsPerSecond"],
                 after["residentKilobytes"] / 1024, after["proportionalKilobytes"] / 1024))
    one, two = (figures["scales"][scale] for scale in scales)
    print("Scale 2 against scale 1: VmRSS %+.1f MB, PSS %+.1f MB, VmHWM %+.1f MB, pointer moving %.2f x"
          % ((two["settled"]["residentKilobytes"] - one["settled"]["residentKilobytes"]) / 1024,
             (two["settled"]["proportionalKilobytes"] - one["settled"]["proportionalKilobytes"]) / 1024,
             (two["settled"]["peakResidentKilobytes"] - one["settled"]["peakResidentKilobytes"]) / 1024,
             two["moving"]["percentOfACore"] / max(one["moving"]["percentOfACore"], 1e-9)))


def main():
    options = parseOptions()
    build = os.path.abspath(options.build)
    if not os.access(os.path.join(build, "viererreihe"), os.X_OK):
        print("measureScale: %s is missing; build first" % os.path.join(build, "viererreihe"), file=sys.stderr)
        sys.exit(2)
    try:
        figures = measure(build, options)
    except (MeasureError, harness.HarnessError) as error:
        print("measureScale: %s" % error, file=sys.stderr)
        sys.exit(2)
    printReport(figures)
    if options.json:
        with open(options.json, "w") as file:
            json.dump(figures, file, indent=2)


if __name__ == "__main__":
    main()

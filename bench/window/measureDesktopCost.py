"""Measures what the game costs the desktop beside what it costs itself:
the display server's processor time while the pointer moves over the board,
the pixels the game has it repaint, the board's time on screen and the
game's memory, on X11 (Xvfb), on weston (which has the game draw its title
bar) and on sway (which draws it itself), for one or more builds of the
game side by side in one run.

Usage:
    /usr/bin/python3 bench/window/measureDesktopCost.py [--build build]
        [--game LABEL=PATH ...] [--startups 10] [--move-seconds 20]
        [--move-rate 100] [--json FILE]

--build is the build directory: the six images, bench/firstFrameProbe and
tests/window/sendCloseRequest. Each --game is a viererreihe program with
its two window programs beside it, under a label for the report, such as
--game before=../old/build/viererreihe --game after=build/viererreihe
(default: the build's own, as "game"). Every figure of every game comes
from the same run, in this order:

  board on screen  each game on each desktop started in turn --startups
                   times (every other round the games in the other
                   order) under the probe (firstWindow.py): exec to the
                   first screen pixel showing the board, medians; one start
                   of each first is not counted. On weston the window
                   lands below its panel (measure.py's place), on sway it
                   floats in the middle of the output, where a start not
                   counted finds it.
  moving           each game on each desktop played to measure.py's
                   half-full board, the pointer over column 3, each on a
                   server of its own; then the pointer moves over all of
                   them at the same moments along measure.py's path, and
                   the processor time of each game, its compositor and its
                   X server is taken over the same interval (schedstat, all
                   threads). Beside them a weston and a sway with no window
                   get the same moves: what moving the pointer costs a
                   compositor by itself.
  damage           a second copy of each Wayland game, on a compositor of
                   its own with WAYLAND_DEBUG=1, gets the same moves; its
                   log gives the pixels it damaged and its commits
                   (damageLog.py). The measured copies run without the log,
                   which costs a client processor time of its own.
  memory           VmHWM (peak RSS) of each game, the highest of its
                   readings 0.3 s after each first frame and after the
                   moves; PSS (/proc/PID/smaps_rollup), the median of the
                   readings after the first frames, where the game runs
                   alone on its server (beside the other games while the
                   pointer moves, the libraries they share count less).

The report ends with the budget lines of the Wayland window: PSS at most
1.2 x the X11 window's, and the board on screen no later than the X11
window's where the compositor draws the title bar (sway). Exit status 0
when they hold, 1 when one does not, 2 when a measurement could not be made.
"""

import argparse
import concurrent.futures
import json
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "window"))
import boardScenarios as boards  # noqa: E402
import damageLog  # noqa: E402
import expectedFrames as frames  # noqa: E402
import pointerMoves as moves  # noqa: E402
import processFacts as facts  # noqa: E402
import waylandWindows as wayland  # noqa: E402
import windowHarness as harness  # noqa: E402
import x11Windows as x11  # noqa: E402
from firstWindow import firstWindow  # noqa: E402
from measureError import MeasureError  # noqa: E402

desktops = ("x11", "weston", "sway")
waylandDesktops = ("weston", "sway")
pssRatioBudget = 1.2
settleSeconds = 1.5
# The pointer's path over a compositor with no window: from the same point
# of its output as the board's top-left on weston.
emptyOutputPoint = (100, 40)


def parseOptions():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--build", default=os.path.join(here, "..", "..", "build"))
    parser.add_argument("--game", action="append", default=[], help="LABEL=PATH of a viererreihe to measure")
    parser.add_argument("--startups", type=int, default=10)
    parser.add_argument("--move-seconds", type=float, default=20)
    parser.add_argument("--move-rate", type=float, default=100, help="pointer moves a second")
    parser.add_argument("--json", help="also write every figure to this file")
    return parser.parse_args()


def gamePrograms(build, options):
    """{label: path} of the games to measure; ends the run with status 2
    when one is missing."""
    programs = {}
    for entry in options.game or ["game=" + os.path.join(build, "viererreihe")]:
        label, separator, path = entry.partition("=")
        if not separator or not label or label in programs:
            print("measureDesktopCost: --game takes LABEL=PATH, each label once: %s" % entry, file=sys.stderr)
            sys.exit(2)
        programs[label] = os.path.abspath(path)
    for path in list(programs.values()) + [os.path.join(build, "bench", "firstFrameProbe"),
                                           os.path.join(build, "tests", "window", "sendCloseRequest")]:
        if not os.access(path, os.X_OK):
            print("measureDesktopCost: %s is missing; build first" % path, file=sys.stderr)
            sys.exit(2)
    return programs


def gamePaths(build, program, faceColour):
    return {"build": build, "game": program, "faceColour": faceColour,
            "probe": os.path.join(build, "bench", "firstFrameProbe"),
            "closeTool": os.path.join(build, "tests", "window", "sendCloseRequest")}


def swayBoardPixel(paths, compositor, artwork):
    """The screen pixel of the board's face where sway shows the game: found
    by a start that is not counted."""
    game = wayland.startGame(paths, compositor, artwork)
    try:
        place = (game.origin[0] + boards.probeX, game.origin[1] + boards.probeY)
        wayland.closeWindow(game, "the game on sway, started to find its place")
        return place
    finally:
        harness.stopGame(game)


def measureStartup(programs, build, colours, artwork, runs):
    """{label: {desktop: {"medianMilliseconds", "milliseconds", "facts"}}}."""
    times = {label: {desktop: [] for desktop in desktops} for label in programs}
    found = {label: {desktop: [] for desktop in desktops} for label in programs}
    with x11.displays(1, x11.startupScreen) as (display,):
        weston = wayland.startCompositor(wayland.startupOutputSize)
        sway = None
        try:
            sway = wayland.startSwayCompositor()
            westonPixel = wayland.outputPoint(weston, [p + w for p, w in zip((boards.probeX, boards.probeY),
                                                                              wayland.startupWindowPlace)])
            harness.movePointerOnScreen(weston.display, *wayland.outputPoint(weston, (0, 0)))
            starts = {}
            for label, program in programs.items():
                paths = gamePaths(build, program, colours["face"])
                starts[label] = {
                    "x11": (paths, harness.displayEnvironment(display), (boards.probeX, boards.probeY)),
                    "weston": (paths, wayland.gameEnvironment(weston), westonPixel),
                    "sway": (paths, wayland.gameEnvironment(sway), swayBoardPixel(paths, sway, artwork))}
            for label in programs:
                for desktop in desktops:
                    paths, environment, pixel = starts[label][desktop]
                    firstWindow(paths, environment, pixel, [paths["game"]])
            for run in range(runs):
                # Every other round in the other order: no game always comes first.
                for label in list(programs)[::1 if run % 2 == 0 else -1]:
                    for desktop in desktops:
                        paths, environment, pixel = starts[label][desktop]
                        milliseconds, _, startFacts = firstWindow(paths, environment, pixel, [paths["game"]])
                        times[label][desktop].append(milliseconds)
                        found[label][desktop].append(startFacts)
        finally:
            wayland.stopCompositor(weston)
            if sway is not None:
                wayland.stopCompositor(sway)
    return {label: {desktop: {"milliseconds": times[label][desktop],
                              "medianMilliseconds": statistics.median(times[label][desktop]),
                              "facts": found[label][desktop]}
                    for desktop in desktops}
            for label in programs}


class EmptyOutput:
    """A compositor with no window, as the pointer moves see a window."""

    def __init__(self, compositor):
        self.compositor = compositor
        self.display = compositor.display
        self.origin = wayland.outputPoint(compositor, emptyOutputPoint)


def startCompositor(desktop):
    return wayland.startCompositor() if desktop == "weston" else wayland.startSwayCompositor()


def measureMoving(programs, build, colours, artwork, options):
    """The moving pointer over every game on every desktop, the damage
    copies and the empty compositors at the same moments; returns
    {"seconds", "moves", "games": {label: {desktop: figures}}, "empty":
    {desktop: figures}}."""
    measured, copies, compositors, xDisplays, empty = {}, {}, [], [], {}
    try:
        for label, program in programs.items():
            paths = gamePaths(build, program, colours["face"])
            xDisplays.append(harness.startXvfb(x11.idleScreen))
            measured[(label, "x11")] = x11.startWindow(paths, xDisplays[-1])
            for desktop in waylandDesktops:
                compositors.append(startCompositor(desktop))
                measured[(label, desktop)] = wayland.startGame(paths, compositors[-1], artwork)
                compositors.append(startCompositor(desktop))
                copies[(label, desktop)] = wayland.startGame(paths, compositors[-1], artwork, {"WAYLAND_DEBUG": "1"})
        for desktop in waylandDesktops:
            compositors.append(startCompositor(desktop))
            empty[desktop] = EmptyOutput(compositors[-1])
        with concurrent.futures.ThreadPoolExecutor(len(measured) + len(copies)) as pool:
            done = [pool.submit(x11.bringIntoScenario, game, colours, "pointerOverColumn", None)
                    for (label, desktop), game in measured.items() if desktop == "x11"]
            done += [pool.submit(wayland.bringIntoScenario, game, colours, "pointerOverColumn")
                     for key, game in list(measured.items()) + list(copies.items()) if key[1] != "x11"]
            for future in done:
                future.result()
        time.sleep(settleSeconds)

        pids = {}
        for (label, desktop), game in measured.items():
            pids[(label, desktop, "game")] = game.process.pid
            pids[(label, desktop, "xServer")] = game.display.process.pid
            if desktop != "x11":
                pids[(label, desktop, "compositor")] = game.compositor.process.pid
        for desktop, output in empty.items():
            pids[("empty", desktop, "compositor")] = output.compositor.process.pid
            pids[("empty", desktop, "xServer")] = output.display.process.pid
        logStarts = {key: damageLog.logSize(game) for key, game in copies.items()}
        windows = list(measured.values()) + list(copies.values()) + list(empty.values())
        seconds, use, count = moves.measureWhileMoving(pids, windows, options.move_rate, options.move_seconds)

        figures = {"seconds": seconds, "moves": count, "games": {label: {} for label in programs}, "empty": {}}
        for (label, desktop), game in measured.items():
            cut = x11.windowPicture if desktop == "x11" else wayland.windowPicture
            if not boards.showsBoard(cut(game), colours, boards.halfBoard):
                raise MeasureError("the board of %s on %s changed while the pointer moved" % (label, desktop))
            entry = {part: use[(label, desktop, part)] for part in ("game", "compositor", "xServer")
                     if (label, desktop, part) in use}
            entry["facts"] = facts.processFacts(game.process.pid)
            if (label, desktop) in copies:
                entry["damage"] = damageLog.damageSince(copies[(label, desktop)], logStarts[(label, desktop)])
            figures["games"][label][desktop] = entry
        for desktop in empty:
            figures["empty"][desktop] = {part: use[("empty", desktop, part)] for part in ("compositor", "xServer")}
        return figures
    finally:
        for game in list(measured.values()) + list(copies.values()):
            harness.stopGame(game)
        for compositor in compositors:
            wayland.stopCompositor(compositor)
        for display in xDisplays:
            harness.stopXvfb(display)


def memoryOf(figures, label, desktop):
    """The highest VmHWM of `label` on `desktop` at any reading and the
    median PSS after its first frames, in kB."""
    starts = figures["startup"][label][desktop]["facts"]
    readings = starts + [figures["moving"]["games"][label][desktop]["facts"]]
    return (max(entry["peakResidentKilobytes"] for entry in readings),
            statistics.median(entry["proportionalKilobytes"] for entry in starts))


def budgetItems(figures):
    items = []
    for label in figures["games"]:
        x11Pss = memoryOf(figures, label, "x11")[1]
        x11Board = figures["startup"][label]["x11"]["medianMilliseconds"]
        for desktop in waylandDesktops:
            pss = memoryOf(figures, label, desktop)[1]
            items.append({"item": "%s on %s: PSS <= %g x the X11 window's" % (label, desktop, pssRatioBudget),
                          "passes": pss <= pssRatioBudget * x11Pss,
                          "figures": "%.2f x (%.1f MB against %.1f MB)" % (pss / x11Pss, pss / 1024, x11Pss / 1024)})
        board = figures["startup"][label]["sway"]["medianMilliseconds"]
        items.append({"item": "%s on sway: board on screen no later than the X11 window's" % label,
                      "passes": board <= x11Board,
                      "figures": "%.2f x (%.1f ms against %.1f ms)" % (board / x11Board, board, x11Board)})
    return items


def percent(entry):
    return "%.3f %%" % entry["percentOfACore"]


def printReport(figures):
    machine = figures["machine"]
    moving = figures["moving"]
    seconds = moving["seconds"]
    print("Machine: %d processors; load average %.2f %.2f %.2f at the start"
          % (machine["processors"], *machine["load"]))
    print("Pointer moving: the same %.1f s for all, %d moves (%.1f a second); board on screen: medians of %d"
          % (seconds, moving["moves"], moving["moves"] / seconds, figures["startups"]))
    print()
    print("| desktop | game | board on screen | game, moving | compositor, moving | X server, moving "
          "| damaged pixels/s | commits/s | peak RSS | PSS |")
    print("|---|---|---|---|---|---|---|---|---|---|")
    for desktop in desktops:
        for label in figures["games"]:
            entry = moving["games"][label][desktop]
            peak, pss = memoryOf(figures, label, desktop)
            damage = entry.get("damage")
            print("| %s | %s | %.1f ms | %s, %.1f wake-ups/s | %s | %s | %s | %s | %.1f MB | %.1f MB |"
                  % (desktop, label, figures["startup"][label][desktop]["medianMilliseconds"], percent(entry["game"]),
                     entry["game"]["wakeupsPerSecond"], percent(entry["compositor"]) if "compositor" in entry else "",
                     percent(entry["xServer"]), "{:,.0f}".format(damage["damagedPixels"] / seconds) if damage else "",
                     "%.1f" % (damage["commits"] / seconds) if damage else "", peak / 1024, pss / 1024))
    for desktop, entry in moving["empty"].items():
        print("| %s | (no window) | | | %s | %s | | | | |" % (desktop, percent(entry["compositor"]),
                                                              percent(entry["xServer"])))
    print("Budget:")
    width = max(len(entry["item"]) for entry in figures["budget"])
    for entry in figures["budget"]:
        print("  %s  %-*s  %s" % ("PASS" if entry["passes"] else "FAIL", width, entry["item"], entry["figures"]))


def main():
    options = parseOptions()
    build = os.path.abspath(options.build)
    programs = gamePrograms(build, options)
    colours = boards.artworkColours(build)
    artwork = frames.loadArtwork(build)
    started = time.monotonic()
    figures = {"build": build, "games": programs, "startups": options.startups,
               "machine": {"processors": os.cpu_count(), "load": os.getloadavg()}}
    try:
        figures["startup"] = measureStartup(programs, build, colours, artwork, options.startups)
        figures["moving"] = measureMoving(programs, build, colours, artwork, options)
    except (MeasureError, harness.HarnessError) as error:
        print("measureDesktopCost: %s" % error, file=sys.stderr)
        sys.exit(2)
    figures["budget"] = budgetItems(figures)
    figures["runSeconds"] = time.monotonic() - started
    printReport(figures)
    print("Run took %.0f s." % figures["runSeconds"])
    if options.json:
        with open(options.json, "w") as file:
            json.dump(figures, file, indent=2)
    sys.exit(0 if all(entry["passes"] for entry in figures["budget"]) else 1)


if __name__ == "__main__":
    main()

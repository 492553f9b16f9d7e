"""Measures the real game in its real windows, X11 on Xvfb and its own
Wayland window on weston nested in Xvfb, against its references and each
other, in one run.

Usage:
    /usr/bin/python3 bench/window/measure.py [--build build] [--game PATH]
        [--idle-seconds 30] [--move-seconds 20] [--move-rate 100]
        [--startups 20] [--play-seconds 60] [--json FILE]

--build is the build directory: the game, its six images, bench/ with the
reference programs and tests/window/sendCloseRequest. --game measures
another build's viererreihe (with its two window programs beside it) in
place of the build's own, on the same references. The references are the
plainest XCB window loop (bench/xcbWindowLoop, which draws every 25 ms), the
same program with --wait (it sleeps until input and draws only when
uncovered) and a loop that only sleeps 25 ms at a time (bench/sleepLoop).
Every figure comes from the same run, in the order of scenarios.py:
start-up, idle, the moving pointer, play (--play-seconds 0: none).

The report (report.py) ends with a line per budget item (budget.py), PASS or
FAIL with its figures. Exit status: 0 when every item passes, 1 when one
fails, 2 when a measurement could not be made.

Each Xvfb and weston is started here, on a free display and socket, and
ended, also on failure; every child gets a parent-death signal. Needs
/usr/bin/python3 with PIL, Xvfb, weston, xdotool, xmessage, xwd and libXtst
(tests/window/windowHarness.py and waylandHarness.py drive them).
"""

import argparse
import json
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "window"))
import boardScenarios as boards  # noqa: E402
import expectedFrames as frames  # noqa: E402
import report  # noqa: E402
import scenarios  # noqa: E402
import windowHarness as harness  # noqa: E402
from budget import budgetItems  # noqa: E402
from measureError import MeasureError  # noqa: E402

residentNoiseKilobytes = 64  # VmRSS moves by a few pages as the allocator works


def parseOptions():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "build"))
    parser.add_argument("--game", help="the viererreihe program to measure (default: the build's)")
    parser.add_argument("--idle-seconds", type=float, default=30)
    parser.add_argument("--move-seconds", type=float, default=20)
    parser.add_argument("--move-rate", type=float, default=100, help="pointer moves a second")
    parser.add_argument("--startups", type=int, default=20)
    parser.add_argument("--play-seconds", type=float, default=60)
    parser.add_argument("--json", help="also write every figure to this file")
    return parser.parse_args()


def buildPaths(build, game=None):
    """The programs the run needs from the build directory (the game from
    `game` when given); ends the run with status 2 when one is missing."""
    paths = {"build": build, "game": os.path.abspath(game) if game else os.path.join(build, "viererreihe"),
             "xcbLoop": os.path.join(build, "bench", "xcbWindowLoop"),
             "sleepLoop": os.path.join(build, "bench", "sleepLoop"),
             "probe": os.path.join(build, "bench", "firstFrameProbe"),
             "closeTool": os.path.join(build, "tests", "window", "sendCloseRequest")}
    for name in ("game", "xcbLoop", "sleepLoop", "probe", "closeTool"):
        if not os.access(paths[name], os.X_OK):
            print("measure: %s is missing; build first" % paths[name], file=sys.stderr)
            sys.exit(2)
    return paths


def main():
    options = parseOptions()
    build = os.path.abspath(options.build)
    paths = buildPaths(build, options.game)
    colours = boards.artworkColours(build)
    paths["faceColour"] = colours["face"]
    artwork = frames.loadArtwork(build)

    started = time.monotonic()
    figures = {"build": build, "game": paths["game"],
               "machine": {"processors": os.cpu_count(), "cpuModel": report.cpuModel(), "load": os.getloadavg()}}
    try:
        figures["startup"] = scenarios.measureStartup(paths, options.startups)
        figures["idle"], figures["moving"] = scenarios.measureIdleAndMoving(paths, colours, artwork, options)
        if options.play_seconds > 0:
            figures["play"] = scenarios.measurePlay(paths, colours, artwork, options.play_seconds)
    except (MeasureError, harness.HarnessError) as error:
        print("measure: %s" % error, file=sys.stderr)
        sys.exit(2)
    figures["budget"] = budgetItems(figures)
    figures["runSeconds"] = time.monotonic() - started
    report.printReport(figures, residentNoiseKilobytes)
    print("Run took %.0f s." % figures["runSeconds"])
    if options.json:
        with open(options.json, "w") as file:
            json.dump(figures, file, indent=2)
    sys.exit(0 if all(entry["passes"] for entry in figures["budget"]) else 1)


if __name__ == "__main__":
    main()

"""Prints what the game costs on X11 and on Wayland: peak resident memory
(VmHWM) and threads, after 10 s of an idle board with the pointer over a
column, each on its own Xvfb (Wayland: weston's X11 backend in it).

    /usr/bin/python3 tests/window/waylandFigures.py --game build/viererreihe --images build
"""

import argparse
import os
import shutil
import tempfile
import time

import expectedFrames as frames
import waylandSuite
import windowHarness as harness


def status(pid):
    with open("/proc/%d/status" % pid) as file:
        values = dict(line.split(":", 1) for line in file)
    return int(values["VmHWM"].split()[0]), int(values["Threads"])


def libraries(pid, names):
    with open("/proc/%d/maps" % pid) as file:
        maps = file.read()
    return [name for name in names if name in maps]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    parser.add_argument("--images", required=True)
    parser.add_argument("--seconds", type=float, default=10)
    arguments = parser.parse_args()
    arguments.game = waylandSuite.settings.game = os.path.abspath(arguments.game)
    directory = tempfile.mkdtemp(prefix="viererreihe-figures-")
    for fileName in frames.artworkFiles.values():
        shutil.copy(os.path.join(arguments.images, fileName), directory)
    watched = ["libEGL", "libGL.so", "swrast_dri", "libLLVM", "libdecor-cairo"]
    try:
        with harness.virtualDisplay() as display:
            with harness.runningGame(arguments.game, directory, display) as game:
                harness.movePointer(game, frames.columnCentre(3), 400)
                time.sleep(arguments.seconds)
                hwm, threads = status(game.process.pid)
                print("x11      VmHWM %6.1f MB  threads %2d  %s" % (hwm / 1024, threads,
                                                                 libraries(game.process.pid, watched)))
        display = harness.startXvfb("1024x884x24")
        compositor = waylandSuite.startWeston(display)
        try:
            game = waylandSuite.startGameOn(compositor, directory)
            try:
                harness.movePointerOnScreen(display, 500, 400)
                time.sleep(arguments.seconds)
                hwm, threads = status(game.process.pid)
                print("wayland  VmHWM %6.1f MB  threads %2d  %s" % (hwm / 1024, threads,
                                                                 libraries(game.process.pid, watched)))
            finally:
                harness.stopGame(game)
        finally:
            waylandSuite.stopCompositor(compositor)
            harness.stopXvfb(display)
    finally:
        shutil.rmtree(directory, True)
    print("processors: %d" % os.cpu_count())


if __name__ == "__main__":
    main()

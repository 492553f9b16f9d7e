#!/usr/bin/python3
"""What the measuring script relies on in bench/xcbWindowLoop, on an Xvfb
with MIT-SHM and on one without it: the window shows the colour it was
given all over, from a shared-memory segment where the server has MIT-SHM
and from none where it has not; it shows it all over again after another
window has covered part of it and gone (drawing every 25 ms, and with
--wait, where only the uncovering makes it draw); and it ends with status 0
at the close request and at SIGTERM.

Usage: xcbWindowLoopTest.py XCB_WINDOW_LOOP CLOSE_TOOL
(bench/xcbWindowLoop and tests/window/sendCloseRequest)
"""

import os
import signal
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "window"))
import windowHarness as harness  # noqa: E402

colourText = "336699"
colour = (0x33, 0x66, 0x99)
servers = (
    ("MIT-SHM", (), 1),
    ("no MIT-SHM", ("-extension", "MIT-SHM"), 0),
)


def closeByButton(loop, closeTool):
    harness.sendCloseRequest(loop, closeTool)


def closeBySignal(loop, closeTool):
    loop.process.send_signal(signal.SIGTERM)


loops = (
    ("drawing every 25 ms, closed by the close button", (), closeByButton),
    ("--wait, closed by SIGTERM", ("--wait",), closeBySignal),
)


def showsColour(picture):
    return picture.getcolors(1) == [(picture.width * picture.height, colour)]


def sharedSegments(pid):
    with open("/proc/%d/maps" % pid) as file:
        return sum(1 for line in file if "/SYSV" in line)


def checkLoop(program, closeTool, display, arguments, close, segments):
    loop = harness.startGame(program, os.getcwd(), display, arguments=(colourText, *arguments))
    try:
        harness.findWindow(loop)
        harness.waitForScreen(loop, showsColour, "the window all in its colour")
        found = sharedSegments(loop.process.pid)
        assert found == segments, "%d shared-memory segments mapped, not %d" % (found, segments)
        other = harness.startOtherWindow(display, loop.origin[0] + 100, loop.origin[1] + 100)
        try:
            harness.waitForScreen(loop, lambda picture: not showsColour(picture), "another window over part of it")
        finally:
            harness.stopOtherWindow(other)
        harness.waitForScreen(loop, showsColour, "the window all in its colour once uncovered")
        close(loop, closeTool)
        status = harness.waitForExit(loop)
        assert status == 0, "exit status %d at the close request" % status
    finally:
        harness.stopGame(loop)


def main(program, closeTool):
    failures = 0
    for serverName, serverArguments, segments in servers:
        display = harness.startXvfb(arguments=serverArguments)
        try:
            for loopName, arguments, close in loops:
                try:
                    checkLoop(program, closeTool, display, arguments, close, segments)
                except AssertionError as failure:
                    print("FAIL: %s, %s: %s" % (serverName, loopName, failure))
                    failures += 1
        finally:
            harness.stopXvfb(display)
    if failures == 0:
        print("xcbWindowLoop: all cases passed")
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(*sys.argv[1:]))

"""One start of a program under bench/firstFrameProbe: the time from its
exec to the first read of a screen pixel that shows the board's colour, the
gap since the read before it (the picture came somewhere in that gap), and
the process's facts 0.3 s later; then SIGTERM, which the game and the XCB
loop take as the close request."""

import os
import signal
import subprocess
import time

import processFacts as facts
import windowHarness as harness
from measureError import MeasureError

retrySeconds = 10  # the window of the run before may still be on the screen


def firstWindow(paths, environment, pixel, program):
    """Runs `program` (a list) with `environment` (its DISPLAY the probe's)
    until `pixel` (x, y on the screen) shows the board's face; returns
    (milliseconds, poll gap in milliseconds, facts)."""
    deadline = time.monotonic() + retrySeconds
    name = os.path.basename(program[0])
    while True:
        probe = subprocess.Popen([paths["probe"], str(pixel[0]), str(pixel[1]), "%06X" % paths["faceColour"], *program],
                                 cwd=paths["build"], env=environment, stdin=subprocess.DEVNULL,
                                 stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                                 preexec_fn=harness.dieWithParent)
        line = probe.stdout.readline()
        if line.startswith("firstFrameMicroseconds="):
            break
        probe.wait()
        errors = probe.stderr.read()
        if "before the program starts" not in errors or time.monotonic() > deadline:
            raise MeasureError("%s: %s" % (name, errors.strip()))
        time.sleep(0.05)
    fields = dict(part.split("=") for part in line.split())
    pid = int(fields["pid"])
    time.sleep(0.3)  # the start is over: memory as the player meets it
    found = facts.processFacts(pid)
    os.kill(pid, signal.SIGTERM)
    if probe.wait(10) != 0:
        raise MeasureError("%s did not end with status 0 at SIGTERM" % name)
    return int(fields["firstFrameMicroseconds"]) / 1000, int(fields["pollGapMicroseconds"]) / 1000, found

"""Measures the real game in a real window on Xvfb against its references.

Usage:
    /usr/bin/python3 bench/window/measure.py [--build build] [--seconds 30]
        [--startups 20] [--play-seconds 120] [--json FILE]

--build is the build directory: the game, its six images, bench/ with the
reference programs and tests/window/sendCloseRequest. Every figure comes
from the same run:

  start-up   exec to the first frame on the screen, for the game and for the
             plainest SDL window loop (bench/window/sdlWindowLoop), taken in
             turn --startups times each; firstFrameProbe reads one screen
             pixel in a loop from outside and reports when it turned.
  idle       processor time over the same --seconds of four processes side
             by side: the game idle on a half-full board with the pointer
             over a column, the game waiting at the round-end prompt, the SDL
             window loop, and a loop that only sleeps 25 ms at a time
             (bench/window/sleepLoop). Time is the first field of
             /proc/PID/task/*/schedstat (nanoseconds on the processor),
             summed over all threads.
  memory     peak resident memory (VmHWM), threads, and whether any OpenGL
             library is mapped, for each process.
  play       a game played round after round for --play-seconds: resident
             memory, its peak and processor time per round, which must not
             grow.

Each Xvfb is started here on a free display (-displayfd) and ended, also on
failure; every child gets a parent-death signal. Needs /usr/bin/python3 with
PIL, Xvfb, xdotool and xwd (tests/window/windowHarness.py drives them).
"""

import argparse
import contextlib
import ctypes
import glob
import json
import os
import signal
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "window"))
import windowHarness as harness  # noqa: E402
from PIL import Image  # noqa: E402

screenSize = "800x700x24"  # the window covers the screen, wherever it is put
probeX, probeY = 150, 200  # a pixel of the board face between holes
framePauseSeconds = 0.025
moveSeconds = 0.35  # a click's frame (150 ms pause) and the next, with room
settleSeconds = 1.5
residentNoiseKilobytes = 64  # VmRSS moves by a few pages as the allocator works

# 21 moves that fill columns 0-2 and half of column 3 without a line of
# four; yellow moves next. And seven that give red a vertical line.
halfBoardMoves = [0] * 6 + [1] * 6 + [2] * 5 + [3, 3, 3, 2]
redWinMoves = [0, 1, 0, 1, 0, 1, 0]

_prSetPdeathsig = 1
_libc = ctypes.CDLL(None, use_errno=True)


class MeasureError(RuntimeError):
    pass


def _dieWithParent():
    _libc.prctl(_prSetPdeathsig, signal.SIGKILL, 0, 0, 0)


# --- what /proc says ---------------------------------------------------------


def processorNanoseconds(pid):
    """Time on the processor of all threads of `pid`, from schedstat."""
    total = 0
    for path in glob.glob("/proc/%d/task/*/schedstat" % pid):
        try:
            with open(path) as file:
                total += int(file.read().split()[0])
        except (OSError, ValueError, IndexError):
            pass  # a thread that just ended
    return total


def statusKilobytes(pid, field):
    with open("/proc/%d/status" % pid) as file:
        for line in file:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    raise MeasureError("no %s for process %d" % (field, pid))


def threadCount(pid):
    return len(os.listdir("/proc/%d/task" % pid))


def openGlLibraries(pid):
    """Mapped files that belong to OpenGL, EGL, GLX or a DRI driver."""
    names = set()
    with open("/proc/%d/maps" % pid) as file:
        for line in file:
            path = line.split()[-1] if len(line.split()) >= 6 else ""
            base = os.path.basename(path)
            if base.startswith(("libGL", "libEGL", "libGLX", "libOpenGL", "libGLdispatch")) or "/dri/" in path:
                names.add(base)
    return sorted(names)


def processFacts(pid):
    return {"peakResidentKilobytes": statusKilobytes(pid, "VmHWM"),
            "residentKilobytes": statusKilobytes(pid, "VmRSS"),
            "threads": threadCount(pid),
            "openGlLibraries": openGlLibraries(pid)}


# --- the pictures ------------------------------------------------------------


def pictureColour(path, x, y):
    with Image.open(path) as picture:
        red, green, blue = picture.convert("RGB").getpixel((x, y))
    return red << 16 | green << 8 | blue


def artworkColours(build):
    """Screen colours the script looks for: the board face at the probe pixel,
    a hole's centre and the two tokens' centres."""
    return {"face": pictureColour(os.path.join(build, "Spielfeld.bmp"), probeX, probeY),
            "hole": pictureColour(os.path.join(build, "Spielfeld.bmp"), 100, 150),
            "red": pictureColour(os.path.join(build, "rot.bmp"), 40, 40),
            "yellow": pictureColour(os.path.join(build, "gelb.bmp"), 40, 40)}


def screenColour(picture, x, y):
    red, green, blue = picture.getpixel((x, y))
    return red << 16 | green << 8 | blue


def cellCentre(column, row):
    return 100 + 100 * column, 150 + 100 * row


def boardAfter(moves):
    """{(column, row): player} after `moves`, rows from the top."""
    cells, heights = {}, [5] * 7
    for turn, column in enumerate(moves):
        cells[(column, heights[column])] = 1 + turn % 2
        heights[column] -= 1
    return cells


def showsBoard(picture, colours, cells):
    for column in range(7):
        for row in range(6):
            expected = {1: colours["red"], 2: colours["yellow"]}.get(cells.get((column, row)), colours["hole"])
            if screenColour(picture, *cellCentre(column, row)) != expected:
                return False
    return True


def showsAnnouncement(picture):
    # The text is white on black from the top-left corner; the board is gone.
    pixels = [screenColour(picture, x, y) for y in range(16) for x in range(176)]
    return 0xFFFFFF in pixels and 0x000000 in pixels and screenColour(picture, probeX, probeY) == 0


# --- processes ---------------------------------------------------------------


def startProcess(arguments, display=None, workingDirectory=None):
    environment = harness.displayEnvironment(display) if display else dict(os.environ)
    return subprocess.Popen(arguments, cwd=workingDirectory, env=environment, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=_dieWithParent)


def stopProcess(process):
    if process.poll() is None:
        process.kill()
        process.wait()


@contextlib.contextmanager
def displays(count):
    started = []
    try:
        for _ in range(count):
            started.append(harness.startXvfb(screenSize))
        yield started
    finally:
        for display in started:
            harness.stopXvfb(display)


def playMoves(game, moves):
    for column in moves:
        harness.click(game, 100 + 100 * column, 400)
        time.sleep(moveSeconds)


def startPlayingGame(paths, display):
    game = harness.startGame(paths["game"], paths["build"], display)
    harness.findWindow(game)
    harness.focusWindow(game)
    return game


# --- start-up ----------------------------------------------------------------


def firstFrameMicroseconds(paths, display, program):
    """Runs `program` under the probe; returns (microseconds, poll gap, facts)."""
    deadline = time.monotonic() + 10
    while True:
        probe = subprocess.Popen([paths["probe"], str(probeX), str(probeY), "%06X" % paths["faceColour"], *program],
                                 cwd=paths["build"], env=harness.displayEnvironment(display),
                                 stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                 text=True, preexec_fn=_dieWithParent)
        line = probe.stdout.readline()
        if line.startswith("firstFrameMicroseconds="):
            break
        probe.wait()
        errors = probe.stderr.read()
        # The window of the run before may still be on the screen.
        if "before the program starts" not in errors or time.monotonic() > deadline:
            raise MeasureError("%s: %s" % (os.path.basename(program[0]), errors.strip()))
        time.sleep(0.05)
    fields = dict(part.split("=") for part in line.split())
    pid = int(fields["pid"])
    time.sleep(0.3)  # the start is over: memory as the player meets it
    facts = processFacts(pid)
    os.kill(pid, signal.SIGTERM)  # SDL turns it into the close request
    if probe.wait(10) != 0:
        raise MeasureError("%s did not end with status 0 at the close request" % os.path.basename(program[0]))
    return int(fields["firstFrameMicroseconds"]), int(fields["pollGapMicroseconds"]), facts


def measureStartup(paths, display, runs):
    game, loop, gaps, facts = [], [], [], {}
    for _ in range(runs):
        microseconds, gap, facts["game"] = firstFrameMicroseconds(paths, display, [paths["game"]])
        game.append(microseconds)
        gaps.append(gap)
        microseconds, gap, facts["sdlWindowLoop"] = firstFrameMicroseconds(
            paths, display, [paths["sdlLoop"], "%06X" % paths["faceColour"]])
        loop.append(microseconds)
        gaps.append(gap)
    return {"gameMilliseconds": [m / 1000 for m in game], "sdlWindowLoopMilliseconds": [m / 1000 for m in loop],
            "gameMedianMilliseconds": statistics.median(game) / 1000,
            "sdlWindowLoopMedianMilliseconds": statistics.median(loop) / 1000,
            "ratio": statistics.median(game) / statistics.median(loop),
            "medianPollGapMilliseconds": statistics.median(gaps) / 1000, "facts": facts}


# --- idle ----------------------------------------------------------------------


def measureIdle(paths, colours, playDisplay, promptDisplay, loopDisplay, seconds):
    playing = startPlayingGame(paths, playDisplay)
    prompt = startPlayingGame(paths, promptDisplay)
    loop = startProcess([paths["sdlLoop"], "%06X" % colours["face"]], loopDisplay)
    sleeper = startProcess([paths["sleepLoop"]])
    try:
        playMoves(playing, halfBoardMoves)
        harness.movePointer(playing, 400, 400)  # over column 3, yellow's arrow
        playMoves(prompt, redWinMoves)
        cells = boardAfter(halfBoardMoves)
        before = harness.waitForScreen(playing, lambda p: showsBoard(p, colours, cells), "the half-full board")
        harness.waitForScreen(prompt, showsAnnouncement, "the round-end prompt")
        time.sleep(settleSeconds)
        processes = {"game": playing.process.pid, "gameAtPrompt": prompt.process.pid, "sdlWindowLoop": loop.pid,
                     "sleepLoop": sleeper.pid}
        start = {name: processorNanoseconds(pid) for name, pid in processes.items()}
        startTime = time.monotonic()
        time.sleep(seconds)
        end = {name: processorNanoseconds(pid) for name, pid in processes.items()}
        elapsed = time.monotonic() - startTime
        after = harness.takeScreenshot(playing)
        if list(after.getdata()) != list(before.getdata()):
            raise MeasureError("the idle game's window changed while nobody played")
        if not showsAnnouncement(harness.takeScreenshot(prompt)):
            raise MeasureError("the prompt left the screen while it waited")
        result = {"seconds": elapsed}
        for name, pid in processes.items():
            used = end[name] - start[name]
            result[name] = {"processorMilliseconds": used / 1e6, "percentOfACore": 100 * used / (elapsed * 1e9),
                            **processFacts(pid)}
        result["gameToSleepLoop"] = result["game"]["processorMilliseconds"] / result["sleepLoop"]["processorMilliseconds"]
        result["promptToSleepLoop"] = (result["gameAtPrompt"]["processorMilliseconds"] /
                                       result["sleepLoop"]["processorMilliseconds"])
        for game in (playing, prompt):
            harness.sendCloseRequest(game, paths["closeTool"])
            if harness.waitForExit(game) != 0:
                raise MeasureError("the game did not end with status 0 at the close request")
        return result
    finally:
        harness.stopGame(playing)
        harness.stopGame(prompt)
        stopProcess(loop)
        stopProcess(sleeper)


# --- play ----------------------------------------------------------------------


def measurePlay(paths, colours, display, seconds):
    game = startPlayingGame(paths, display)
    rounds = []
    try:
        pid = game.process.pid
        startTime = time.monotonic()
        while time.monotonic() - startTime < seconds:
            used = processorNanoseconds(pid)
            playMoves(game, redWinMoves)
            harness.waitForScreen(game, showsAnnouncement, "the round-end prompt")
            harness.pressKey(game, "j")
            harness.waitForScreen(game, lambda p: showsBoard(p, colours, {}), "the empty board of a new round")
            rounds.append({"afterSeconds": time.monotonic() - startTime,
                           "processorMilliseconds": (processorNanoseconds(pid) - used) / 1e6,
                           "residentKilobytes": statusKilobytes(pid, "VmRSS"),
                           "peakResidentKilobytes": statusKilobytes(pid, "VmHWM")})
        harness.sendCloseRequest(game, paths["closeTool"])
        if harness.waitForExit(game) != 0:
            raise MeasureError("the game did not end with status 0 at the close request")
    finally:
        harness.stopGame(game)
    # The first rounds fill caches and the allocator; from the third on
    # nothing may grow.
    settled = rounds[2:] if len(rounds) > 3 else rounds
    return {"rounds": rounds,
            "peakGrowthKilobytes": settled[-1]["peakResidentKilobytes"] - settled[0]["peakResidentKilobytes"],
            "residentGrowthKilobytes": settled[-1]["residentKilobytes"] - settled[0]["residentKilobytes"],
            "firstSettledRoundMilliseconds": settled[0]["processorMilliseconds"],
            "lastRoundMilliseconds": settled[-1]["processorMilliseconds"]}


# --- the report ----------------------------------------------------------------


def cpuModel():
    with open("/proc/cpuinfo") as file:
        for line in file:
            if line.startswith("model name"):
                return line.split(":", 1)[1].strip()
    return "unknown"


def printReport(figures):
    machine = figures["machine"]
    print("Machine: %d processors, %s; load average %.2f %.2f %.2f at the start"
          % (machine["processors"], machine["cpuModel"], *machine["load"]))
    startup = figures["startup"]
    print("Start-up, exec to the first visible frame (median of %d each, poll gap %.2f ms):"
          % (len(startup["gameMilliseconds"]), startup["medianPollGapMilliseconds"]))
    print("  game %.1f ms, SDL window loop %.1f ms: %.2f x  (budget 1.2 x)"
          % (startup["gameMedianMilliseconds"], startup["sdlWindowLoopMedianMilliseconds"], startup["ratio"]))
    idle = figures["idle"]
    print("Processor time over the same %.1f s (schedstat, all threads):" % idle["seconds"])
    for name in ("game", "gameAtPrompt", "sdlWindowLoop", "sleepLoop"):
        entry = idle[name]
        print("  %-14s %8.1f ms  %6.3f %% of a core  VmHWM %6.1f MB  %d thread(s)  OpenGL: %s"
              % (name, entry["processorMilliseconds"], entry["percentOfACore"],
                 entry["peakResidentKilobytes"] / 1024, entry["threads"], ", ".join(entry["openGlLibraries"]) or "none"))
    print("  game idle / sleep loop: %.2f x  (budget 2 x, aim 1.5 x)" % idle["gameToSleepLoop"])
    print("  game at the prompt: %.3f %% of a core  (budget 0.1 %%), %.2f x the sleep loop"
          % (idle["gameAtPrompt"]["percentOfACore"], idle["promptToSleepLoop"]))
    print("Peak resident memory at start-up: game %.1f MB, SDL window loop %.1f MB  (budget 20 MB)"
          % (startup["facts"]["game"]["peakResidentKilobytes"] / 1024,
             startup["facts"]["sdlWindowLoop"]["peakResidentKilobytes"] / 1024))
    play = figures["play"]
    rounds = play["rounds"]
    print("Play: %d rounds in %.0f s; VmHWM %.1f -> %.1f MB, VmRSS %.1f -> %.1f MB"
          % (len(rounds), rounds[-1]["afterSeconds"], rounds[0]["peakResidentKilobytes"] / 1024,
             rounds[-1]["peakResidentKilobytes"] / 1024, rounds[0]["residentKilobytes"] / 1024,
             rounds[-1]["residentKilobytes"] / 1024))
    print("  from round 3 on: VmHWM grew %d kB, VmRSS grew %d kB; processor time a round %.1f ms -> %.1f ms"
          % (play["peakGrowthKilobytes"], play["residentGrowthKilobytes"], play["firstSettledRoundMilliseconds"],
             play["lastRoundMilliseconds"]))
    grew = play["peakGrowthKilobytes"] > 0 or play["residentGrowthKilobytes"] > residentNoiseKilobytes
    print("  growth check: %s" % ("memory GREW" if grew else "no growth"))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "build"))
    parser.add_argument("--seconds", type=float, default=30)
    parser.add_argument("--startups", type=int, default=20)
    parser.add_argument("--play-seconds", type=float, default=120)
    parser.add_argument("--json", help="also write every figure to this file")
    options = parser.parse_args()
    build = os.path.abspath(options.build)
    paths = {"build": build, "game": os.path.join(build, "viererreihe"),
             "sdlLoop": os.path.join(build, "bench", "sdlWindowLoop"),
             "sleepLoop": os.path.join(build, "bench", "sleepLoop"),
             "probe": os.path.join(build, "bench", "firstFrameProbe"),
             "closeTool": os.path.join(build, "tests", "window", "sendCloseRequest")}
    for name in ("game", "sdlLoop", "sleepLoop", "probe", "closeTool"):
        if not os.access(paths[name], os.X_OK):
            raise SystemExit("measure: %s is missing; build first" % paths[name])
    colours = artworkColours(build)
    paths["faceColour"] = colours["face"]

    figures = {"machine": {"processors": os.cpu_count(), "cpuModel": cpuModel(), "load": os.getloadavg()}}
    with displays(4) as (startDisplay, playDisplay, promptDisplay, loopDisplay):
        figures["startup"] = measureStartup(paths, startDisplay, options.startups)
        figures["idle"] = measureIdle(paths, colours, playDisplay, promptDisplay, loopDisplay, options.seconds)
        figures["play"] = measurePlay(paths, colours, playDisplay, options.play_seconds)
    printReport(figures)
    if options.json:
        with open(options.json, "w") as file:
            json.dump(figures, file, indent=2)


if __name__ == "__main__":
    main()

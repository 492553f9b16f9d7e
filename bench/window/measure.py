"""Measures the real game in a real window on Xvfb against its references.

Usage:
    /usr/bin/python3 bench/window/measure.py [--build build]
        [--idle-seconds 30] [--move-seconds 20] [--move-rate 100]
        [--startups 20] [--play-seconds 60] [--json FILE]

--build is the build directory: the game, its six images, bench/ with the
reference programs and tests/window/sendCloseRequest. The references are the
plainest SDL window loop (bench/sdlWindowLoop, which draws every 25 ms), the
same program with --wait (it sleeps until input and draws only when
uncovered) and a loop that only sleeps 25 ms at a time (bench/sleepLoop).
Every figure comes from the same run, in this order:

  start-up   exec to the first frame on the screen, for the game and for
             sdlWindowLoop, taken in turn --startups times each;
             firstFrameProbe reads one screen pixel in a loop from outside
             and reports when it turned. Memory facts 0.3 s after it.
  idle       --idle-seconds side by side, each process on an Xvfb of its own:
             the game on a half-full board (a) with the pointer outside its
             window, (b) with the pointer resting over a column and the
             window focused, (c) with another window (xmessage) focused, and
             (d) waiting at the round-end prompt; and the three references.
  moving     --move-seconds side by side: the pointer moves --move-rate times
             a second over the board of game (b) and over the two SDL
             windows, by XTest from this process (no process per move, and
             none of it is charged to the game).
  play       rounds played for --play-seconds (0: none): resident memory, its
             peak and processor time per round, which must not grow.

Processor time is the first field of /proc/PID/task/*/schedstat and
wake-ups the third (the number of times a thread was put on a processor),
both summed over all threads and taken as the difference over the interval.
Peak resident memory is VmHWM, the highest of each program over the run.

The report ends with a line per budget item, PASS or FAIL with its figures.
Exit status: 0 when every item passes, 1 when one fails, 2 when a
measurement could not be made.

Each Xvfb is started here on a free display (-displayfd) and ended, also on
failure; every child gets a parent-death signal. Needs /usr/bin/python3 with
PIL, Xvfb, xdotool, xmessage, xwd and libXtst (tests/window/windowHarness.py
drives them).
"""

import argparse
import concurrent.futures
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

startupScreen = "800x700x24"  # the window covers the screen, wherever it is put
idleScreen = "1024x768x24"  # room outside the window for the pointer and xmessage
outsidePoint = (1010, 760)  # a screen pixel outside the centred window
probeX, probeY = 150, 200  # a pixel of the board face between holes
hoverPoint = (400, 400)  # window pixel over column 3
moveSeconds = 0.35  # a click's frame (150 ms pause) and the next, with room
settleSeconds = 1.5
residentNoiseKilobytes = 64  # VmRSS moves by a few pages as the allocator works

budget = {"idleWakeupsPerSecond": 1.0, "idlePercentOfACore": 0.02, "movingPercentOfACore": 0.9,
          "startupRatio": 1.1, "peakResidentRatio": 1.1}

# 21 moves that fill columns 0-2 and half of column 3 without a line of
# four; yellow moves next. And seven that give red a vertical line.
halfBoardMoves = [0] * 6 + [1] * 6 + [2] * 5 + [3, 3, 3, 2]
redWinMoves = [0, 1, 0, 1, 0, 1, 0]

idleScenarios = {
    "pointerOutside": "(a) pointer outside the window",
    "pointerOverColumn": "(b) pointer over a column, focused",
    "unfocused": "(c) another window focused",
    "prompt": "(d) waiting at the round-end prompt",
}
references = {
    "sdlWindowLoop": "sdlWindowLoop (draws every 25 ms)",
    "sdlWindowLoopWait": "sdlWindowLoop --wait (sleeps until input)",
    "sleepLoop": "sleepLoop (sleeps 25 ms at a time)",
}

_prSetPdeathsig = 1
_libc = ctypes.CDLL(None, use_errno=True)


class MeasureError(RuntimeError):
    pass


def _dieWithParent():
    _libc.prctl(_prSetPdeathsig, signal.SIGKILL, 0, 0, 0)


# --- what /proc says ---------------------------------------------------------


def schedulerCounts(pid):
    """(nanoseconds on a processor, run slices) of all threads of `pid`."""
    nanoseconds = slices = 0
    for path in glob.glob("/proc/%d/task/*/schedstat" % pid):
        try:
            with open(path) as file:
                fields = file.read().split()
            nanoseconds += int(fields[0])
            slices += int(fields[2])
        except (OSError, ValueError, IndexError):
            pass  # a thread that just ended
    return nanoseconds, slices


def usageBetween(before, after, seconds):
    return {"processorMilliseconds": (after[0] - before[0]) / 1e6,
            "percentOfACore": 100 * (after[0] - before[0]) / (seconds * 1e9),
            "wakeupsPerSecond": (after[1] - before[1]) / seconds}


def measureTogether(pids, action):
    """Runs `action()`; returns its seconds, each pid's use meanwhile and
    what `action` returned."""
    before = {name: schedulerCounts(pid) for name, pid in pids.items()}
    start = time.monotonic()
    result = action()
    seconds = time.monotonic() - start
    after = {name: schedulerCounts(pid) for name, pid in pids.items()}
    return seconds, {name: usageBetween(before[name], after[name], seconds) for name in pids}, result


def statusKilobytes(pid, field):
    with open("/proc/%d/status" % pid) as file:
        for line in file:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    raise MeasureError("no %s for process %d" % (field, pid))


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
            "threads": len(os.listdir("/proc/%d/task" % pid)),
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


def expectUnchanged(window, before, description):
    if not harness.isRunning(window):
        raise MeasureError("%s: ended with status %d: %s" % (description, window.process.wait(),
                                                             harness.gameOutput(window).strip()))
    if list(harness.takeScreenshot(window).getdata()) != list(before.getdata()):
        raise MeasureError("%s: the window changed while nobody played" % description)


# --- processes ---------------------------------------------------------------


def startProcess(arguments):
    return subprocess.Popen(arguments, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, preexec_fn=_dieWithParent)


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
    """The game (no `arguments`) or sdlWindowLoop with `arguments`, its window found."""
    executable = paths["sdlLoop"] if arguments else paths["game"]
    window = harness.startGame(executable, paths["build"], display, arguments=arguments)
    harness.findWindow(window)
    return window


def closeWindow(window, paths, description):
    harness.sendCloseRequest(window, paths["closeTool"])
    if harness.waitForExit(window) != 0:
        raise MeasureError("%s did not end with status 0 at the close request" % description)


def playMoves(game, moves):
    for column in moves:
        harness.click(game, 100 + 100 * column, 400)
        time.sleep(moveSeconds)


# --- moving the pointer --------------------------------------------------------


class PointerMover:
    """Moves the pointer of several displays at once through XTest, one
    connection each, from this process."""

    def __init__(self, displayNames):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtest = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtest.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                    ctypes.c_ulong]
        self.connections = []
        for name in displayNames:
            connection = self.x11.XOpenDisplay(name.encode())
            if not connection:
                self.close()
                raise MeasureError("cannot open display %s for XTest" % name)
            self.connections.append(connection)

    def moveAll(self, points):
        """Moves display i's pointer to screen pixel points[i]."""
        for connection, (x, y) in zip(self.connections, points):
            self.xtest.XTestFakeMotionEvent(connection, -1, x, y, 0)
            self.x11.XFlush(connection)

    def close(self):
        for connection in self.connections:
            self.x11.XSync(connection, 0)
            self.x11.XCloseDisplay(connection)
        self.connections = []


def boardPath(step):
    """Window pixel of move `step`: across the seven columns and back every 2 s
    at 100 moves a second, 6 to 7 pixels a move, with a slight rise and fall."""
    period = 200
    phase = step % period
    fraction = phase / (period / 2) if phase < period / 2 else 2 - phase / (period / 2)
    return 60 + round(680 * fraction), 380 + (step % 5) * 10


def movePointers(mover, windows, rate, seconds):
    """Moves the pointer over each window `rate` times a second for `seconds`,
    on an absolute schedule; returns the number of moves made."""
    start = time.monotonic()
    moves = int(rate * seconds)
    for step in range(moves):
        x, y = boardPath(step)
        mover.moveAll([(window.origin[0] + x, window.origin[1] + y) for window in windows])
        pause = start + (step + 1) / rate - time.monotonic()
        if pause > 0:
            time.sleep(pause)
    return moves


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
    times = {"game": [], "sdlWindowLoop": []}
    programs = {"game": [paths["game"]], "sdlWindowLoop": [paths["sdlLoop"], "%06X" % paths["faceColour"]]}
    gaps, peaks = [], {"game": 0, "sdlWindowLoop": 0}
    for _ in range(runs):
        for name, program in programs.items():
            microseconds, gap, facts = firstFrameMicroseconds(paths, display, program)
            times[name].append(microseconds / 1000)
            gaps.append(gap / 1000)
            peaks[name] = max(peaks[name], facts["peakResidentKilobytes"])
    return {"gameMilliseconds": times["game"], "sdlWindowLoopMilliseconds": times["sdlWindowLoop"],
            "gameMedianMilliseconds": statistics.median(times["game"]),
            "sdlWindowLoopMedianMilliseconds": statistics.median(times["sdlWindowLoop"]),
            "ratio": statistics.median(times["game"]) / statistics.median(times["sdlWindowLoop"]),
            "medianPollGapMilliseconds": statistics.median(gaps),
            "peakResidentKilobytes": peaks}


# --- idle and moving -------------------------------------------------------------


def bringIntoScenario(game, colours, scenario, other):
    """Plays `game` into `scenario` (`other`: the window to focus for
    "unfocused") and waits until it shows the board or the prompt. Starts no process
    that outlives it, so it may run on a thread of its own (a child's
    parent-death signal comes when the thread that started it ends)."""
    harness.focusWindow(game)
    if scenario == "prompt":
        playMoves(game, redWinMoves)
        harness.waitForScreen(game, showsAnnouncement, "the round-end prompt")
        return
    playMoves(game, halfBoardMoves)
    if scenario == "pointerOutside":
        harness.movePointerOnScreen(game.display, *outsidePoint)
    else:
        harness.movePointer(game, *hoverPoint)
    if scenario == "unfocused":
        harness.focusWindow(game, other.window)
    cells = boardAfter(halfBoardMoves)
    harness.waitForScreen(game, lambda p: showsBoard(p, colours, cells), "the half-full board")


def measureIdleAndMoving(paths, colours, options):
    """The idle scenarios and then the moving pointer; returns both figures."""
    games, loops, others = {}, {}, []
    sleeper = None
    with displays(len(idleScenarios) + 2, idleScreen) as screens:
        try:
            for scenario, display in zip(idleScenarios, screens):
                games[scenario] = startWindow(paths, display)
            others.append(harness.startOtherWindow(games["unfocused"].display))
            with concurrent.futures.ThreadPoolExecutor(len(games)) as pool:
                list(pool.map(bringIntoScenario, games.values(), [colours] * len(games), games,
                              [others[0]] * len(games)))
            loops["sdlWindowLoop"] = startWindow(paths, screens[-2], ["%06X" % colours["face"]])
            loops["sdlWindowLoopWait"] = startWindow(paths, screens[-1], ["%06X" % colours["face"], "--wait"])
            sleeper = startProcess([paths["sleepLoop"]])
            time.sleep(settleSeconds)
            # The pictures the windows must keep showing, taken once they have settled.
            pictures = {scenario: harness.takeScreenshot(game) for scenario, game in games.items()}

            pids = {name: window.process.pid for name, window in {**games, **loops}.items()}
            pids["sleepLoop"] = sleeper.pid
            seconds, idle, _ = measureTogether(pids, lambda: time.sleep(options.idle_seconds))
            for scenario, game in games.items():
                expectUnchanged(game, pictures[scenario], idleScenarios[scenario])
            for name, pid in pids.items():
                idle[name].update(processFacts(pid))
            for scenario in ("pointerOutside", "unfocused", "prompt"):
                closeWindow(games[scenario], paths, "the game " + idleScenarios[scenario])

            moving = {"game": games["pointerOverColumn"], **loops}
            movingPids = {name: window.process.pid for name, window in moving.items()}
            movingPids["sleepLoop"] = sleeper.pid
            windows = list(moving.values())
            mover = PointerMover([window.display.name for window in windows])
            try:
                movedSeconds, movingUse, moves = measureTogether(
                    movingPids, lambda: movePointers(mover, windows, options.move_rate, options.move_seconds))
            finally:
                mover.close()
            if not showsBoard(harness.takeScreenshot(moving["game"]), colours, boardAfter(halfBoardMoves)):
                raise MeasureError("the board changed while the pointer moved over it")
            for name, pid in movingPids.items():
                movingUse[name].update(processFacts(pid))
            for name, window in moving.items():
                closeWindow(window, paths, name + " after the pointer moved")
            return ({"seconds": seconds, **idle},
                    {"seconds": movedSeconds, "moves": moves, "movesPerSecond": moves / movedSeconds, **movingUse})
        finally:
            for window in list(games.values()) + list(loops.values()):
                harness.stopGame(window)
            for other in others:
                harness.stopOtherWindow(other)
            if sleeper is not None:
                stopProcess(sleeper)


# --- play ----------------------------------------------------------------------


def measurePlay(paths, colours, seconds):
    with displays(1, idleScreen) as (display,):
        game = startWindow(paths, display)
        rounds = []
        try:
            harness.focusWindow(game)
            pid = game.process.pid
            startTime = time.monotonic()
            while time.monotonic() - startTime < seconds:
                used = schedulerCounts(pid)[0]
                playMoves(game, redWinMoves)
                harness.waitForScreen(game, showsAnnouncement, "the round-end prompt")
                harness.pressKey(game, "j")
                harness.waitForScreen(game, lambda p: showsBoard(p, colours, {}), "the empty board of a new round")
                rounds.append({"afterSeconds": time.monotonic() - startTime,
                               "processorMilliseconds": (schedulerCounts(pid)[0] - used) / 1e6,
                               "residentKilobytes": statusKilobytes(pid, "VmRSS"),
                               "peakResidentKilobytes": statusKilobytes(pid, "VmHWM")})
            closeWindow(game, paths, "the game after play")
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


# --- the verdict and the report --------------------------------------------------


def peakResident(figures):
    """The highest VmHWM of the game and of sdlWindowLoop (drawing every
    25 ms) anywhere in the run, in kilobytes."""
    game = [figures["startup"]["peakResidentKilobytes"]["game"]]
    game += [figures["idle"][scenario]["peakResidentKilobytes"] for scenario in idleScenarios]
    game.append(figures["moving"]["game"]["peakResidentKilobytes"])
    game += [entry["peakResidentKilobytes"] for entry in figures.get("play", {}).get("rounds", [])]
    loop = [figures["startup"]["peakResidentKilobytes"]["sdlWindowLoop"],
            figures["idle"]["sdlWindowLoop"]["peakResidentKilobytes"],
            figures["moving"]["sdlWindowLoop"]["peakResidentKilobytes"]]
    return max(game), max(loop)


def budgetItems(figures):
    """{"item", "passes", "figures" (as text)} for each budget item."""
    items = []

    def check(item, passes, text):
        items.append({"item": item, "passes": passes, "figures": text})

    idle = figures["idle"]
    for scenario, description in idleScenarios.items():
        entry = idle[scenario]
        check("idle %s: wake-ups <= %g/s" % (description, budget["idleWakeupsPerSecond"]),
              entry["wakeupsPerSecond"] <= budget["idleWakeupsPerSecond"],
              "%.2f/s over %.1f s" % (entry["wakeupsPerSecond"], idle["seconds"]))
        check("idle %s: processor <= %g %% of a core" % (description, budget["idlePercentOfACore"]),
              entry["percentOfACore"] <= budget["idlePercentOfACore"],
              "%.4f %% (%.2f ms)" % (entry["percentOfACore"], entry["processorMilliseconds"]))
    moving = figures["moving"]
    check("pointer moving: processor <= %g %% of a core" % budget["movingPercentOfACore"],
          moving["game"]["percentOfACore"] <= budget["movingPercentOfACore"],
          "%.3f %%, %.1f wake-ups/s, %.1f moves/s over %.1f s"
          % (moving["game"]["percentOfACore"], moving["game"]["wakeupsPerSecond"],
             moving["movesPerSecond"], moving["seconds"]))
    startup = figures["startup"]
    check("first window <= %g x sdlWindowLoop" % budget["startupRatio"],
          startup["ratio"] <= budget["startupRatio"],
          "%.3f x (%.1f ms against %.1f ms, medians of %d)"
          % (startup["ratio"], startup["gameMedianMilliseconds"], startup["sdlWindowLoopMedianMilliseconds"],
             len(startup["gameMilliseconds"])))
    game, loop = peakResident(figures)
    check("peak resident memory <= %g x sdlWindowLoop" % budget["peakResidentRatio"],
          game / loop <= budget["peakResidentRatio"],
          "%.3f x (%.1f MB against %.1f MB)" % (game / loop, game / 1024, loop / 1024))
    return items


def cpuModel():
    with open("/proc/cpuinfo") as file:
        for line in file:
            if line.startswith("model name"):
                return line.split(":", 1)[1].strip()
    return "unknown"


def usageText(entry):
    return "%.3f %%, %.1f wake-ups/s" % (entry["percentOfACore"], entry["wakeupsPerSecond"])


def printReport(figures):
    machine = figures["machine"]
    print("Machine: %d processors, %s; load average %.2f %.2f %.2f at the start"
          % (machine["processors"], machine["cpuModel"], *machine["load"]))
    startup, idle, moving = figures["startup"], figures["idle"], figures["moving"]
    game, loop = peakResident(figures)
    print()
    print("| | first window | idle, pointer still | pointer moving over the board (%.0f moves a second) | peak RSS |"
          % moving["movesPerSecond"])
    print("|---|---|---|---|---|")
    print("| Viererreihe | %.1f ms | %s | %s | %.1f MB |" % (startup["gameMedianMilliseconds"],
                                                       usageText(idle["pointerOverColumn"]),
                                                       usageText(moving["game"]), game / 1024))
    print("| sdlWindowLoop | %.1f ms | %s | %s | %.1f MB |" % (startup["sdlWindowLoopMedianMilliseconds"],
                                                         usageText(idle["sdlWindowLoop"]),
                                                         usageText(moving["sdlWindowLoop"]), loop / 1024))
    print("| sdlWindowLoop --wait | | %s | %s | %.1f MB |" % (usageText(idle["sdlWindowLoopWait"]),
                                                           usageText(moving["sdlWindowLoopWait"]),
                                                           moving["sdlWindowLoopWait"]["peakResidentKilobytes"] / 1024))
    print("| sleepLoop | | %s | | %.1f MB |" % (usageText(idle["sleepLoop"]),
                                               idle["sleepLoop"]["peakResidentKilobytes"] / 1024))
    print()
    print("First window: medians of %d each, poll gap %.2f ms" % (len(startup["gameMilliseconds"]),
                                                                startup["medianPollGapMilliseconds"]))
    print("Idle, the same %.1f s side by side (schedstat, all threads):" % idle["seconds"])
    for name, description in list(idleScenarios.items()) + list(references.items()):
        entry = idle[name]
        print("  %-44s %8.2f ms %8.4f %% %7.2f wake-ups/s  VmHWM %5.1f MB  %d thread(s)  OpenGL: %s"
              % (description, entry["processorMilliseconds"], entry["percentOfACore"], entry["wakeupsPerSecond"],
                 entry["peakResidentKilobytes"] / 1024, entry["threads"],
                 ", ".join(entry["openGlLibraries"]) or "none"))
    print("Pointer moving, the same %.1f s side by side, %d moves (%.1f a second):"
          % (moving["seconds"], moving["moves"], moving["movesPerSecond"]))
    for name, description in [("game", "game (b), half-full board")] + list(references.items()):
        entry = moving[name]
        print("  %-44s %8.2f ms %8.4f %% %7.2f wake-ups/s" % (description, entry["processorMilliseconds"],
                                                           entry["percentOfACore"], entry["wakeupsPerSecond"]))
    if "play" in figures:
        play = figures["play"]
        rounds = play["rounds"]
        print("Play: %d rounds in %.0f s; VmHWM %.1f -> %.1f MB, VmRSS %.1f -> %.1f MB"
              % (len(rounds), rounds[-1]["afterSeconds"], rounds[0]["peakResidentKilobytes"] / 1024,
                 rounds[-1]["peakResidentKilobytes"] / 1024, rounds[0]["residentKilobytes"] / 1024,
                 rounds[-1]["residentKilobytes"] / 1024))
        grew = play["peakGrowthKilobytes"] > 0 or play["residentGrowthKilobytes"] > residentNoiseKilobytes
        print("  from round 3 on: VmHWM grew %d kB, VmRSS grew %d kB (%s); processor time a round %.1f -> %.1f ms"
              % (play["peakGrowthKilobytes"], play["residentGrowthKilobytes"],
                 "memory GREW" if grew else "no growth", play["firstSettledRoundMilliseconds"],
                 play["lastRoundMilliseconds"]))
    print("Budget:")
    width = max(len(entry["item"]) for entry in figures["budget"])
    for entry in figures["budget"]:
        print("  %s  %-*s  %s" % ("PASS" if entry["passes"] else "FAIL", width, entry["item"], entry["figures"]))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "build"))
    parser.add_argument("--idle-seconds", type=float, default=30)
    parser.add_argument("--move-seconds", type=float, default=20)
    parser.add_argument("--move-rate", type=float, default=100, help="pointer moves a second")
    parser.add_argument("--startups", type=int, default=20)
    parser.add_argument("--play-seconds", type=float, default=60)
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
            print("measure: %s is missing; build first" % paths[name], file=sys.stderr)
            sys.exit(2)
    colours = artworkColours(build)
    paths["faceColour"] = colours["face"]

    started = time.monotonic()
    figures = {"build": build,
               "machine": {"processors": os.cpu_count(), "cpuModel": cpuModel(), "load": os.getloadavg()}}
    try:
        with displays(1, startupScreen) as (startDisplay,):
            figures["startup"] = measureStartup(paths, startDisplay, options.startups)
        figures["idle"], figures["moving"] = measureIdleAndMoving(paths, colours, options)
        if options.play_seconds > 0:
            figures["play"] = measurePlay(paths, colours, options.play_seconds)
    except (MeasureError, harness.HarnessError) as error:
        print("measure: %s" % error, file=sys.stderr)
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

"""The measured parts of a run, each with every program's figures from the
same moments:

  start-up   the game and sdlWindowLoop started in turn, each time under
             the probe (firstWindow.py).
  idle       side by side, each on an Xvfb of its own: the game on a
             half-full board (a) with the pointer outside its window, (b)
             with the pointer resting over a column and the window focused,
             (c) with another window (xmessage) focused, (d) waiting at the
             round-end prompt; and the three references.
  moving     the pointer moving over game (b) and the two SDL windows, at
             the same moments.
  play       the game playing rounds.
"""

import concurrent.futures
import statistics
import time

import boardScenarios as boards
import pointerMoves as moves
import processFacts as facts
import windowHarness as harness
import x11Windows as x11
from firstWindow import firstWindow
from measureError import MeasureError

settleSeconds = 1.5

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


def measureStartup(paths, runs):
    names = ("game", "sdlWindowLoop")
    times = {name: [] for name in names}
    gaps, startFacts = [], {name: [] for name in names}
    with x11.displays(1, x11.startupScreen) as (display,):
        environment = harness.displayEnvironment(display)
        face = (boards.probeX, boards.probeY)
        starts = {"game": (environment, face, [paths["game"]]),
                  "sdlWindowLoop": (environment, face, [paths["sdlLoop"], "%06X" % paths["faceColour"]])}
        for _ in range(runs):
            for name in names:
                milliseconds, gap, found = firstWindow(paths, *starts[name])
                times[name].append(milliseconds)
                gaps.append(gap)
                startFacts[name].append(found)
    medians = {name: statistics.median(times[name]) for name in names}
    return {"milliseconds": times, "medianMilliseconds": medians,
            "ratio": medians["game"] / medians["sdlWindowLoop"],
            "medianPollGapMilliseconds": statistics.median(gaps),
            "facts": {name: {"peakResidentKilobytes": max(f["peakResidentKilobytes"] for f in startFacts[name])}
                      for name in names}}


def expectUnchanged(game, cut, before, description):
    if not harness.isRunning(game):
        raise MeasureError("%s: ended with status %d: %s" % (description, game.process.wait(),
                                                             harness.gameOutput(game).strip()))
    if list(cut(game).getdata()) != list(before.getdata()):
        raise MeasureError("%s: the window changed while nobody played" % description)


def measureIdleAndMoving(paths, colours, options):
    """The idle scenarios and then the moving pointer; returns both figures."""
    games, loops, others = {}, {}, []
    sleeper = None
    with x11.displays(len(idleScenarios) + 2, x11.idleScreen) as screens:
        try:
            for scenario, display in zip(idleScenarios, screens):
                games[scenario] = x11.startWindow(paths, display)
            others.append(harness.startOtherWindow(games["unfocused"].display))
            # Played into their cases side by side; every process was started above.
            with concurrent.futures.ThreadPoolExecutor(len(games)) as pool:
                done = [pool.submit(x11.bringIntoScenario, game, colours, scenario, others[0])
                        for scenario, game in games.items()]
                for future in done:
                    future.result()
            loops["sdlWindowLoop"] = x11.startWindow(paths, screens[-2], ["%06X" % colours["face"]])
            loops["sdlWindowLoopWait"] = x11.startWindow(paths, screens[-1], ["%06X" % colours["face"], "--wait"])
            sleeper = x11.startProcess([paths["sleepLoop"]])
            time.sleep(settleSeconds)
            # The pictures the windows must keep showing, taken once they have settled.
            pictures = {scenario: x11.windowPicture(game) for scenario, game in games.items()}

            pids = {name: window.process.pid for name, window in {**games, **loops}.items()}
            pids["sleepLoop"] = sleeper.pid
            seconds, idle, _ = facts.measureTogether(pids, lambda: time.sleep(options.idle_seconds))
            for scenario, game in games.items():
                expectUnchanged(game, x11.windowPicture, pictures[scenario], "the game " + idleScenarios[scenario])
            for name, pid in pids.items():
                idle[name].update(facts.processFacts(pid))
            for scenario in ("pointerOutside", "unfocused", "prompt"):
                x11.closeWindow(games[scenario], paths, "the game " + idleScenarios[scenario])

            moving = {"game": games["pointerOverColumn"], **loops}
            movingPids = {name: window.process.pid for name, window in moving.items()}
            movingPids["sleepLoop"] = sleeper.pid
            windows = list(moving.values())
            pointers = moves.openPointers([window.display.name for window in windows])
            try:
                movedSeconds, movingUse, count = facts.measureTogether(
                    movingPids, lambda: moves.movePointersOverWindows(pointers, windows, options.move_rate,
                                                                      options.move_seconds))
            finally:
                moves.closePointers(pointers)
            if not boards.showsBoard(x11.windowPicture(moving["game"]), colours, boards.halfBoard):
                raise MeasureError("the board changed while the pointer moved over it")
            for name, pid in movingPids.items():
                movingUse[name].update(facts.processFacts(pid))
            for name, window in moving.items():
                x11.closeWindow(window, paths, name + " after the pointer moved")
            return ({"seconds": seconds, **idle},
                    {"seconds": movedSeconds, "moves": count, "movesPerSecond": count / movedSeconds, **movingUse})
        finally:
            for window in list(games.values()) + list(loops.values()):
                harness.stopGame(window)
            for other in others:
                harness.stopOtherWindow(other)
            if sleeper is not None:
                x11.stopProcess(sleeper)


def playRounds(game, colours, playRound, seconds):
    """Rounds of `playRound` for `seconds`; each one's processor time and
    memory afterwards."""
    rounds = []
    pid = game.process.pid
    startTime = time.monotonic()
    while time.monotonic() - startTime < seconds:
        used = facts.schedulerCounts(pid)[0]
        playRound(game, colours)
        rounds.append({"afterSeconds": time.monotonic() - startTime,
                       "processorMilliseconds": (facts.schedulerCounts(pid)[0] - used) / 1e6,
                       "residentKilobytes": facts.statusKilobytes(pid, "VmRSS"),
                       "peakResidentKilobytes": facts.statusKilobytes(pid, "VmHWM")})
    # The first rounds fill caches and the allocator; from the third on
    # nothing may grow.
    settled = rounds[2:] if len(rounds) > 3 else rounds
    return {"rounds": rounds,
            "peakGrowthKilobytes": settled[-1]["peakResidentKilobytes"] - settled[0]["peakResidentKilobytes"],
            "residentGrowthKilobytes": settled[-1]["residentKilobytes"] - settled[0]["residentKilobytes"],
            "firstSettledRoundMilliseconds": settled[0]["processorMilliseconds"],
            "lastRoundMilliseconds": settled[-1]["processorMilliseconds"]}


def measurePlay(paths, colours, seconds):
    """The game plays rounds for `seconds`."""
    with x11.displays(1, x11.idleScreen) as (display,):
        game = x11.startWindow(paths, display)
        try:
            harness.focusWindow(game)
            figures = {"x11": playRounds(game, colours, x11.playRound, seconds)}
            x11.closeWindow(game, paths, "the game after play")
            return figures
        finally:
            harness.stopGame(game)

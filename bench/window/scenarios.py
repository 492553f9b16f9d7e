"""The measured parts of a run, each with every program's figures from the
same moments:

  start-up   the X11 game, xcbWindowLoop and the Wayland game started in
             turn, each time under the probe (firstWindow.py), after one
             start of each that is not counted (it fills the page cache,
             and weston fades its output in from black when it starts).
  idle       side by side, each on a display of its own: the X11 game on a
             half-full board (a) with the pointer outside its window, (b)
             with the pointer resting over a column and the window focused,
             (c) with another window (xmessage) focused, (d) waiting at the
             round-end prompt; the three references; and the Wayland game in
             (a), (b) and (d), each on a weston of its own.
  moving     the pointer moving over X11 game (b), the two XCB windows and
             Wayland game (b), at the same moments.
  play       the X11 and the Wayland game playing rounds side by side.
"""

import concurrent.futures
import statistics
import time

import boardScenarios as boards
import pointerMoves as moves
import processFacts as facts
import waylandWindows as wayland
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
# Another window takes the focus on weston only where weston puts it, at a
# random place, most often over the board: Wayland has no case (c).
waylandIdleScenarios = {name: text for name, text in idleScenarios.items() if name != "unfocused"}
references = {
    "xcbWindowLoop": "xcbWindowLoop (draws every 25 ms)",
    "xcbWindowLoopWait": "xcbWindowLoop --wait (sleeps until input)",
    "sleepLoop": "sleepLoop (sleeps 25 ms at a time)",
}


def measureStartup(paths, runs):
    names = ("game", "xcbWindowLoop", "waylandGame")
    times = {name: [] for name in names}
    gaps, startFacts = [], {name: [] for name in names}
    with x11.displays(1, x11.startupScreen) as (display,):
        compositor = wayland.startCompositor(wayland.startupOutputSize)
        try:
            x11Environment = harness.displayEnvironment(display)
            face = (boards.probeX, boards.probeY)
            waylandPixel = wayland.outputPoint(compositor, [p + w for p, w in zip(face, wayland.startupWindowPlace)])
            starts = {"game": (x11Environment, face, [paths["game"]]),
                      "xcbWindowLoop": (x11Environment, face, [paths["xcbLoop"], "%06X" % paths["faceColour"]]),
                      "waylandGame": (wayland.gameEnvironment(compositor), waylandPixel, [paths["game"]])}
            harness.movePointerOnScreen(compositor.display, *wayland.outputPoint(compositor, (0, 0)))
            for name in names:
                firstWindow(paths, *starts[name])
            for _ in range(runs):
                for name in names:
                    milliseconds, gap, found = firstWindow(paths, *starts[name])
                    times[name].append(milliseconds)
                    gaps.append(gap)
                    startFacts[name].append(found)
        finally:
            wayland.stopCompositor(compositor)
    medians = {name: statistics.median(times[name]) for name in names}
    return {"milliseconds": times, "medianMilliseconds": medians,
            "ratio": medians["game"] / medians["xcbWindowLoop"],
            "waylandRatio": medians["waylandGame"] / medians["game"],
            "medianPollGapMilliseconds": statistics.median(gaps),
            "facts": {name: {"peakResidentKilobytes": max(f["peakResidentKilobytes"] for f in startFacts[name]),
                             "threads": max(f["threads"] for f in startFacts[name]),
                             "libraryCount": max(f["libraryCount"] for f in startFacts[name]),
                             "graphicsLibraries": sorted(set().union(*(f["graphicsLibraries"]
                                                                       for f in startFacts[name])))}
                      for name in names}}


def expectUnchanged(game, cut, before, description):
    if not harness.isRunning(game):
        raise MeasureError("%s: ended with status %d: %s" % (description, game.process.wait(),
                                                             harness.gameOutput(game).strip()))
    if list(cut(game).getdata()) != list(before.getdata()):
        raise MeasureError("%s: the window changed while nobody played" % description)


def measureIdleAndMoving(paths, colours, artwork, options):
    """The idle scenarios and then the moving pointer; returns both figures."""
    games, loops, waylandGames, others, compositors = {}, {}, {}, [], []
    sleeper = None
    with x11.displays(len(idleScenarios) + 2, x11.idleScreen) as screens:
        try:
            for scenario, display in zip(idleScenarios, screens):
                games[scenario] = x11.startWindow(paths, display)
            others.append(harness.startOtherWindow(games["unfocused"].display))
            for scenario in waylandIdleScenarios:
                compositors.append(wayland.startCompositor())
                waylandGames[scenario] = wayland.startGame(paths, compositors[-1], artwork)
            # Played into their cases side by side; every process was started above.
            with concurrent.futures.ThreadPoolExecutor(len(games) + len(waylandGames)) as pool:
                done = [pool.submit(x11.bringIntoScenario, game, colours, scenario, others[0])
                        for scenario, game in games.items()]
                done += [pool.submit(wayland.bringIntoScenario, game, colours, scenario)
                         for scenario, game in waylandGames.items()]
                for future in done:
                    future.result()
            loops["xcbWindowLoop"] = x11.startWindow(paths, screens[-2], ["%06X" % colours["face"]])
            loops["xcbWindowLoopWait"] = x11.startWindow(paths, screens[-1], ["%06X" % colours["face"], "--wait"])
            sleeper = x11.startProcess([paths["sleepLoop"]])
            time.sleep(settleSeconds)
            # The pictures the windows must keep showing, taken once they have settled.
            watched = {**{("x11", s): (g, x11.windowPicture) for s, g in games.items()},
                       **{("wayland", s): (g, wayland.windowPicture) for s, g in waylandGames.items()}}
            pictures = {key: cut(game) for key, (game, cut) in watched.items()}

            pids = {name: window.process.pid for name, window in {**games, **loops}.items()}
            pids["sleepLoop"] = sleeper.pid
            pids.update({"wayland." + scenario: game.process.pid for scenario, game in waylandGames.items()})
            seconds, idle, _ = facts.measureTogether(pids, lambda: time.sleep(options.idle_seconds))
            for (kind, scenario), (game, cut) in watched.items():
                expectUnchanged(game, cut, pictures[(kind, scenario)], "the %s game %s" % (kind, idleScenarios[scenario]))
            for name, pid in pids.items():
                idle[name].update(facts.processFacts(pid))
            for scenario in ("pointerOutside", "unfocused", "prompt"):
                x11.closeWindow(games[scenario], paths, "the game " + idleScenarios[scenario])
            for scenario in ("pointerOutside", "prompt"):
                wayland.closeWindow(waylandGames[scenario], "the Wayland game " + idleScenarios[scenario])

            moving = {"game": games["pointerOverColumn"], **loops, "waylandGame": waylandGames["pointerOverColumn"]}
            movingPids = {name: window.process.pid for name, window in moving.items()}
            movingPids["sleepLoop"] = sleeper.pid
            windows = list(moving.values())
            movedSeconds, movingUse, count = moves.measureWhileMoving(movingPids, windows, options.move_rate,
                                                                      options.move_seconds)
            for name, cut in (("game", x11.windowPicture), ("waylandGame", wayland.windowPicture)):
                if not boards.showsBoard(cut(moving[name]), colours, boards.halfBoard):
                    raise MeasureError("the board of %s changed while the pointer moved over it" % name)
            for name, pid in movingPids.items():
                movingUse[name].update(facts.processFacts(pid))
            for name, window in moving.items():
                if name == "waylandGame":
                    wayland.closeWindow(window, "the Wayland game after the pointer moved")
                else:
                    x11.closeWindow(window, paths, name + " after the pointer moved")
            return ({"seconds": seconds, **idle},
                    {"seconds": movedSeconds, "moves": count, "movesPerSecond": count / movedSeconds, **movingUse})
        finally:
            for window in list(games.values()) + list(loops.values()) + list(waylandGames.values()):
                harness.stopGame(window)
            for other in others:
                harness.stopOtherWindow(other)
            if sleeper is not None:
                x11.stopProcess(sleeper)
            for compositor in compositors:
                wayland.stopCompositor(compositor)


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
                       "peakResidentKilobytes": facts.statusKilobytes(pid, "VmHWM"),
                       "threads": facts.processFacts(pid)["threads"],
                       "graphicsLibraries": facts.processFacts(pid)["graphicsLibraries"]})
    # The first rounds fill caches and the allocator; from the third on
    # nothing may grow.
    settled = rounds[2:] if len(rounds) > 3 else rounds
    return {"rounds": rounds,
            "peakGrowthKilobytes": settled[-1]["peakResidentKilobytes"] - settled[0]["peakResidentKilobytes"],
            "residentGrowthKilobytes": settled[-1]["residentKilobytes"] - settled[0]["residentKilobytes"],
            "firstSettledRoundMilliseconds": settled[0]["processorMilliseconds"],
            "lastRoundMilliseconds": settled[-1]["processorMilliseconds"]}


def measurePlay(paths, colours, artwork, seconds):
    """Both games play rounds side by side for `seconds`."""
    with x11.displays(1, x11.idleScreen) as (display,):
        compositor = wayland.startCompositor()
        game = waylandGame = None
        try:
            game = x11.startWindow(paths, display)
            waylandGame = wayland.startGame(paths, compositor, artwork)
            harness.focusWindow(game)
            harness.focusWindow(waylandGame)
            with concurrent.futures.ThreadPoolExecutor(2) as pool:
                x11Play = pool.submit(playRounds, game, colours, x11.playRound, seconds)
                waylandPlay = pool.submit(playRounds, waylandGame, colours, wayland.playRound, seconds)
                figures = {"x11": x11Play.result(), "wayland": waylandPlay.result()}
            x11.closeWindow(game, paths, "the game after play")
            wayland.closeWindow(waylandGame, "the Wayland game after play")
            return figures
        finally:
            for window in (game, waylandGame):
                if window is not None:
                    harness.stopGame(window)
            wayland.stopCompositor(compositor)

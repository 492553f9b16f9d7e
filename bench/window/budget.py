"""The budget and its verdict: for each item, whether the run's figures keep
it. The game is held to the plainest SDL window loop, measured beside it."""

from scenarios import idleScenarios

x11Budget = {"idleWakeupsPerSecond": 1.0, "idlePercentOfACore": 0.02, "movingPercentOfACore": 0.9,
             "startupRatio": 1.1, "peakResidentRatio": 1.1}


def playRounds(figures, window):
    return figures.get("play", {}).get(window, {}).get("rounds", [])


def programFacts(figures, program):
    """Every set of facts taken of `program` ("game" or "sdlWindowLoop")
    anywhere in the run: at start-up, idle, moving, in play."""
    idleNames = {"game": list(idleScenarios), "sdlWindowLoop": ["sdlWindowLoop"]}[program]
    found = [figures["startup"]["facts"][program]]
    found += [figures["idle"][name] for name in idleNames]
    found.append(figures["moving"][program])
    found += playRounds(figures, {"game": "x11"}.get(program))
    return found


def peakResidentKilobytes(figures, program):
    """The highest VmHWM `program` reached anywhere in the run."""
    return max(entry["peakResidentKilobytes"] for entry in programFacts(figures, program))


def budgetItems(figures):
    """{"item", "passes", "figures" (as text)} for each budget item."""
    items = []

    def check(item, passes, text):
        items.append({"item": item, "passes": passes, "figures": text})

    idle, moving, startup = figures["idle"], figures["moving"], figures["startup"]
    for scenario, description in idleScenarios.items():
        entry = idle[scenario]
        check("idle %s: wake-ups <= %g/s" % (description, x11Budget["idleWakeupsPerSecond"]),
              entry["wakeupsPerSecond"] <= x11Budget["idleWakeupsPerSecond"],
              "%.2f/s over %.1f s" % (entry["wakeupsPerSecond"], idle["seconds"]))
        check("idle %s: processor <= %g %% of a core" % (description, x11Budget["idlePercentOfACore"]),
              entry["percentOfACore"] <= x11Budget["idlePercentOfACore"],
              "%.4f %% (%.2f ms)" % (entry["percentOfACore"], entry["processorMilliseconds"]))
    check("pointer moving: processor <= %g %% of a core" % x11Budget["movingPercentOfACore"],
          moving["game"]["percentOfACore"] <= x11Budget["movingPercentOfACore"],
          "%.3f %%, %.1f wake-ups/s, %.1f moves/s over %.1f s"
          % (moving["game"]["percentOfACore"], moving["game"]["wakeupsPerSecond"], moving["movesPerSecond"],
             moving["seconds"]))
    medians = startup["medianMilliseconds"]
    check("first window <= %g x sdlWindowLoop" % x11Budget["startupRatio"],
          startup["ratio"] <= x11Budget["startupRatio"],
          "%.3f x (%.1f ms against %.1f ms, medians of %d)"
          % (startup["ratio"], medians["game"], medians["sdlWindowLoop"], len(startup["milliseconds"]["game"])))
    game, loop = peakResidentKilobytes(figures, "game"), peakResidentKilobytes(figures, "sdlWindowLoop")
    check("peak resident memory <= %g x sdlWindowLoop" % x11Budget["peakResidentRatio"],
          game / loop <= x11Budget["peakResidentRatio"],
          "%.3f x (%.1f MB against %.1f MB)" % (game / loop, game / 1024, loop / 1024))
    return items

"""The budget and its verdict: for each item, whether the run's figures keep
it. The X11 window is held to the plainest XCB window loop, measured beside
it; the Wayland window to the X11 window, measured beside it."""

from scenarios import idleScenarios, waylandIdleScenarios

x11Budget = {"idleWakeupsPerSecond": 1.0, "idlePercentOfACore": 0.02, "movingPercentOfACore": 0.9,
             "startupRatio": 1.1, "peakResidentRatio": 1.1}
waylandBudget = {"threads": 2, "peakResidentRatio": 1.5, "movingRatio": 1.5, "idleWakeups": 0, "startupRatio": 1.0}


def playRounds(figures, window):
    return figures.get("play", {}).get(window, {}).get("rounds", [])


def programFacts(figures, program):
    """Every set of facts taken of `program` ("game", "waylandGame" or
    "xcbWindowLoop") anywhere in the run: at start-up, idle, moving, in play."""
    idleNames = {"game": list(idleScenarios), "xcbWindowLoop": ["xcbWindowLoop"],
                 "waylandGame": ["wayland." + scenario for scenario in waylandIdleScenarios]}[program]
    found = [figures["startup"]["facts"][program]]
    found += [figures["idle"][name] for name in idleNames]
    found.append(figures["moving"][program])
    found += playRounds(figures, {"game": "x11", "waylandGame": "wayland"}.get(program))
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
        check("X11 idle %s: wake-ups <= %g/s" % (description, x11Budget["idleWakeupsPerSecond"]),
              entry["wakeupsPerSecond"] <= x11Budget["idleWakeupsPerSecond"],
              "%.2f/s over %.1f s" % (entry["wakeupsPerSecond"], idle["seconds"]))
        check("X11 idle %s: processor <= %g %% of a core" % (description, x11Budget["idlePercentOfACore"]),
              entry["percentOfACore"] <= x11Budget["idlePercentOfACore"],
              "%.4f %% (%.2f ms)" % (entry["percentOfACore"], entry["processorMilliseconds"]))
    check("X11 pointer moving: processor <= %g %% of a core" % x11Budget["movingPercentOfACore"],
          moving["game"]["percentOfACore"] <= x11Budget["movingPercentOfACore"],
          "%.3f %%, %.1f wake-ups/s, %.1f moves/s over %.1f s"
          % (moving["game"]["percentOfACore"], moving["game"]["wakeupsPerSecond"], moving["movesPerSecond"],
             moving["seconds"]))
    medians = startup["medianMilliseconds"]
    check("X11 first window <= %g x xcbWindowLoop" % x11Budget["startupRatio"],
          startup["ratio"] <= x11Budget["startupRatio"],
          "%.3f x (%.1f ms against %.1f ms, medians of %d)"
          % (startup["ratio"], medians["game"], medians["xcbWindowLoop"], len(startup["milliseconds"]["game"])))
    game, loop = peakResidentKilobytes(figures, "game"), peakResidentKilobytes(figures, "xcbWindowLoop")
    check("X11 peak resident memory <= %g x xcbWindowLoop" % x11Budget["peakResidentRatio"],
          game / loop <= x11Budget["peakResidentRatio"],
          "%.3f x (%.1f MB against %.1f MB)" % (game / loop, game / 1024, loop / 1024))

    waylandFacts = programFacts(figures, "waylandGame")
    graphics = sorted(set().union(*(entry["graphicsLibraries"] for entry in waylandFacts)))
    check("Wayland: no OpenGL, EGL, GBM, DRM, Mesa or LLVM library mapped", not graphics,
          ", ".join(graphics) or "none, %d libraries mapped" % startup["facts"]["waylandGame"]["libraryCount"])
    threads = max(entry["threads"] for entry in waylandFacts)
    check("Wayland: at most %d threads" % waylandBudget["threads"], threads <= waylandBudget["threads"],
          "at most %d seen" % threads)
    wayland = peakResidentKilobytes(figures, "waylandGame")
    check("Wayland: peak resident memory <= %g x the X11 window's" % waylandBudget["peakResidentRatio"],
          wayland / game <= waylandBudget["peakResidentRatio"],
          "%.3f x (%.1f MB against %.1f MB)" % (wayland / game, wayland / 1024, game / 1024))
    share = moving["waylandGame"]["percentOfACore"] / moving["game"]["percentOfACore"]
    check("Wayland pointer moving: processor <= %g x the X11 window's" % waylandBudget["movingRatio"],
          share <= waylandBudget["movingRatio"],
          "%.2f x (%.3f %% against %.3f %%; %.1f against %.1f wake-ups/s)"
          % (share, moving["waylandGame"]["percentOfACore"], moving["game"]["percentOfACore"],
             moving["waylandGame"]["wakeupsPerSecond"], moving["game"]["wakeupsPerSecond"]))
    for scenario, description in waylandIdleScenarios.items():
        entry = idle["wayland." + scenario]
        check("Wayland idle %s: %d wake-ups" % (description, waylandBudget["idleWakeups"]),
              entry["wakeups"] <= waylandBudget["idleWakeups"],
              "%d wake-ups, %.4f %% over %.1f s" % (entry["wakeups"], entry["percentOfACore"], idle["seconds"]))
    check("Wayland first window no later than the X11 window's",
          startup["waylandRatio"] <= waylandBudget["startupRatio"],
          "%.3f x (%.1f ms against %.1f ms, medians of %d)"
          % (startup["waylandRatio"], medians["waylandGame"], medians["game"],
             len(startup["milliseconds"]["waylandGame"])))
    return items

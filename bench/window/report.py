"""The printed report of a run: the machine, a table of the three windows
and the references, every process's figures, the play check and a PASS or
FAIL line with its figures for each budget item."""

from budget import peakResidentKilobytes, playRounds
from scenarios import idleScenarios, references, waylandIdleScenarios


def cpuModel():
    with open("/proc/cpuinfo") as file:
        for line in file:
            if line.startswith("model name"):
                return line.split(":", 1)[1].strip()
    return "unknown"


def usageText(entry):
    return "%.3f %%, %.1f wake-ups/s" % (entry["percentOfACore"], entry["wakeupsPerSecond"])


def printTable(figures):
    startup, idle, moving = figures["startup"], figures["idle"], figures["moving"]
    medians = startup["medianMilliseconds"]
    print("| | first window | idle, pointer still | pointer moving over the board (%.0f moves a second) "
          "| peak RSS | threads | libraries |" % moving["movesPerSecond"])
    print("|---|---|---|---|---|---|---|")
    rows = [("Viererreihe, X11", "game", "pointerOverColumn"),
            ("Viererreihe, Wayland (weston)", "waylandGame", "wayland.pointerOverColumn"),
            ("xcbWindowLoop", "xcbWindowLoop", "xcbWindowLoop")]
    for label, program, idleName in rows:
        startFacts = startup["facts"][program]
        print("| %s | %.1f ms | %s | %s | %.1f MB | %d | %d, graphics: %s |"
              % (label, medians[program], usageText(idle[idleName]), usageText(moving[program]),
                 peakResidentKilobytes(figures, program) / 1024, startFacts["threads"], startFacts["libraryCount"],
                 ", ".join(startFacts["graphicsLibraries"]) or "none"))
    print("| xcbWindowLoop --wait | | %s | %s | %.1f MB | | |"
          % (usageText(idle["xcbWindowLoopWait"]), usageText(moving["xcbWindowLoopWait"]),
             moving["xcbWindowLoopWait"]["peakResidentKilobytes"] / 1024))
    print("| sleepLoop | | %s | | %.1f MB | | |" % (usageText(idle["sleepLoop"]),
                                                   idle["sleepLoop"]["peakResidentKilobytes"] / 1024))


def printProcesses(figures):
    startup, idle, moving = figures["startup"], figures["idle"], figures["moving"]
    print("First window: medians of %d each, poll gap %.2f ms" % (len(startup["milliseconds"]["game"]),
                                                                startup["medianPollGapMilliseconds"]))
    print("Idle, the same %.1f s side by side (schedstat, all threads):" % idle["seconds"])
    processes = [(name, "X11 " + text) for name, text in idleScenarios.items()]
    processes += [("wayland." + name, "Wayland " + text) for name, text in waylandIdleScenarios.items()]
    processes += list(references.items())
    for name, description in processes:
        entry = idle[name]
        print("  %-46s %8.2f ms %8.4f %% %5d wake-ups %7.2f/s  VmHWM %5.1f MB  %d thread(s)  graphics: %s"
              % (description, entry["processorMilliseconds"], entry["percentOfACore"], entry["wakeups"],
                 entry["wakeupsPerSecond"], entry["peakResidentKilobytes"] / 1024, entry["threads"],
                 ", ".join(entry["graphicsLibraries"]) or "none"))
    print("Pointer moving, the same %.1f s side by side, %d moves (%.1f a second):"
          % (moving["seconds"], moving["moves"], moving["movesPerSecond"]))
    for name, description in [("game", "X11 game (b), half-full board"),
                              ("waylandGame", "Wayland game (b), half-full board")] + list(references.items()):
        entry = moving[name]
        print("  %-46s %8.2f ms %8.4f %% %7.2f wake-ups/s" % (description, entry["processorMilliseconds"],
                                                           entry["percentOfACore"], entry["wakeupsPerSecond"]))


def printPlay(figures, window, residentNoiseKilobytes):
    rounds = playRounds(figures, window)
    if not rounds:
        return
    play = figures["play"][window]
    print("Play, %s: %d rounds in %.0f s; VmHWM %.1f -> %.1f MB, VmRSS %.1f -> %.1f MB"
          % (window, len(rounds), rounds[-1]["afterSeconds"], rounds[0]["peakResidentKilobytes"] / 1024,
             rounds[-1]["peakResidentKilobytes"] / 1024, rounds[0]["residentKilobytes"] / 1024,
             rounds[-1]["residentKilobytes"] / 1024))
    grew = play["peakGrowthKilobytes"] > 0 or play["residentGrowthKilobytes"] > residentNoiseKilobytes
    print("  from round 3 on: VmHWM grew %d kB, VmRSS grew %d kB (%s); processor time a round %.1f -> %.1f ms"
          % (play["peakGrowthKilobytes"], play["residentGrowthKilobytes"], "memory GREW" if grew else "no growth",
             play["firstSettledRoundMilliseconds"], play["lastRoundMilliseconds"]))


def printReport(figures, residentNoiseKilobytes):
    machine = figures["machine"]
    print("Machine: %d processors, %s; load average %.2f %.2f %.2f at the start"
          % (machine["processors"], machine["cpuModel"], *machine["load"]))
    print()
    printTable(figures)
    print()
    printProcesses(figures)
    for window in ("x11", "wayland"):
        printPlay(figures, window, residentNoiseKilobytes)
    print("Budget:")
    width = max(len(entry["item"]) for entry in figures["budget"])
    for entry in figures["budget"]:
        print("  %s  %-*s  %s" % ("PASS" if entry["passes"] else "FAIL", width, entry["item"], entry["figures"]))

"""What /proc says about a running process: processor time and wake-ups over
an interval, peak and present resident memory, its proportional share
(PSS: each page divided among the processes that map it, from
/proc/PID/smaps_rollup), threads, and the libraries it maps.

Processor time is the first field of /proc/PID/task/*/schedstat and
wake-ups the third (the number of times a thread was put on a processor),
both summed over all threads and taken as the difference over the interval.
"""

import glob
import os
import time

from measureError import MeasureError

# Mapped files of the graphics stack: OpenGL, EGL, GLX, GBM, wayland-egl,
# DRM, Mesa's drivers and LLVM, which its software driver brings.
graphicsLibraryPrefixes = ("libGL", "libEGL", "libGLX", "libOpenGL", "libGLdispatch", "libglapi", "libgbm",
                           "libwayland-egl", "libdrm", "libgallium", "libLLVM", "libvulkan")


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
            "wakeups": after[1] - before[1],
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


def proportionalKilobytes(pid):
    with open("/proc/%d/smaps_rollup" % pid) as file:
        for line in file:
            if line.startswith("Pss:"):
                return int(line.split()[1])
    raise MeasureError("no Pss for process %d" % pid)


def mappedLibraries(pid):
    """The file names of the shared libraries `pid` maps."""
    names = set()
    with open("/proc/%d/maps" % pid) as file:
        for line in file:
            fields = line.split()
            if len(fields) >= 6 and ".so" in os.path.basename(fields[5]):
                names.add(os.path.basename(fields[5]))
    return names


def processFacts(pid):
    libraries = mappedLibraries(pid)
    return {"peakResidentKilobytes": statusKilobytes(pid, "VmHWM"),
            "residentKilobytes": statusKilobytes(pid, "VmRSS"),
            "proportionalKilobytes": proportionalKilobytes(pid),
            "threads": len(os.listdir("/proc/%d/task" % pid)),
            "libraryCount": len(libraries),
            "graphicsLibraries": sorted(name for name in libraries if name.startswith(graphicsLibraryPrefixes)
                                        or name.endswith("_dri.so"))}

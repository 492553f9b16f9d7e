"""The pointer moving over several windows at once, by XTest from this
process: one X connection a display, no process started per move, so none of
the work of moving is charged to a measured program."""

import ctypes
import dataclasses
import time

import processFacts as facts
from measureError import MeasureError


@dataclasses.dataclass
class Pointers:
    x11: object
    xtest: object
    connections: list


def openPointers(displayNames):
    """An XTest connection to each display in `displayNames`; close them
    with closePointers."""
    x11 = ctypes.CDLL("libX11.so.6")
    xtest = ctypes.CDLL("libXtst.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    xtest.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
    pointers = Pointers(x11, xtest, [])
    for name in displayNames:
        connection = x11.XOpenDisplay(name.encode())
        if not connection:
            closePointers(pointers)
            raise MeasureError("cannot open display %s for XTest" % name)
        pointers.connections.append(connection)
    return pointers


def movePointersTo(pointers, points):
    """Moves display i's pointer to screen pixel points[i]."""
    for connection, (x, y) in zip(pointers.connections, points):
        pointers.xtest.XTestFakeMotionEvent(connection, -1, x, y, 0)
        pointers.x11.XFlush(connection)


def closePointers(pointers):
    for connection in pointers.connections:
        pointers.x11.XSync(connection, 0)
        pointers.x11.XCloseDisplay(connection)
    pointers.connections = []


def boardPath(step):
    """Window pixel of move `step`: across the seven columns and back every 2 s
    at 100 moves a second, 6 to 7 pixels a move, with a slight rise and fall."""
    period = 200
    phase = step % period
    fraction = phase / (period / 2) if phase < period / 2 else 2 - phase / (period / 2)
    return 60 + round(680 * fraction), 380 + (step % 5) * 10


def movePointersOverWindows(pointers, windows, rate, seconds):
    """Moves the pointer over each window (its display's pointer, from the
    window's `origin`) `rate` times a second for `seconds`, on an absolute
    schedule; returns the number of moves made."""
    start = time.monotonic()
    moves = int(rate * seconds)
    for step in range(moves):
        x, y = boardPath(step)
        movePointersTo(pointers, [(window.origin[0] + x, window.origin[1] + y) for window in windows])
        pause = start + (step + 1) / rate - time.monotonic()
        if pause > 0:
            time.sleep(pause)
    return moves


def measureWhileMoving(pids, windows, rate, seconds):
    """Moves the pointer over `windows` as movePointersOverWindows does and
    measures the processes `pids` ({name: pid}) over the same interval:
    returns its seconds, each one's use (processFacts.measureTogether) and
    the number of moves."""
    pointers = openPointers([window.display.name for window in windows])
    try:
        return facts.measureTogether(pids, lambda: movePointersOverWindows(pointers, windows, rate, seconds))
    finally:
        closePointers(pointers)

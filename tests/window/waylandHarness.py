"""Driving the real game in its own Wayland window, on a compositor that
shows its output in a window on a virtual display: weston (its X11 backend,
or headless), sway (wlroots' X11 backend, its pixman renderer) or GNOME's
mutter (nested), each with a runtime folder and socket of its own. xdotool's input into the
compositor's window reaches its seat and so the game; pictures are read
back from that window and cut to the game's, wherever the compositor put
it. Shared by tests/window/waylandSuite.py and the measuring script's
Wayland window (bench/window/waylandWindows.py), as windowHarness.py is for
the X window.

    compositor = startWeston(display)
    try:
        game = startGameOn(compositor, executable, workingDirectory)
        findGameOnOutput(game, frames.loadArtwork(images))
        ...
        waitForFrame(game, expected, "the token in column 3")
    finally:
        stopCompositor(compositor)

Both compositors and the game get an empty XCURSOR_PATH: libwayland-cursor
(and wlroots) then draw their built-in arrow, whose size is known here,
whatever cursor theme the machine has. sway refuses to run as root; it then
runs as the user `nobody`, with a runtime folder of its own.

Needs weston, sway, mutter with dbus-run-session, setpriv and what windowHarness.py needs.
"""

import contextlib
import dataclasses
import json
import os
import pwd
import shutil
import signal
import subprocess
import tempfile
import time

from PIL import Image

import boardGeometry as geometry
import expectedFrames as frames
import windowHarness as harness

outputSize = (1000, 860)  # weston's output: the window and its title bar fit, beside the panel
swayOutputSize = (1024, 768)  # what wlroots' X11 backend opens
outsideTheGame = (500, 16)  # a pixel of weston's output on its panel, where no window goes
# What the built-in arrow of libwayland-cursor covers around its tip, in
# pixels left, up, right and down (measured: 1, 1, 9 and 15), drawn by
# weston from the game's cursor surface; wlroots' X11 backend shows it as the
# X server's cursor, which is not in the pictures read back.
pointerReach = (2, 2, 12, 18)
# What mutter's own arrow covers, in its pixels at scale 1 (measured: 0, 0,
# 24 and 24 at scale 1, 0, 0, 10 and 16 at scale 2).
mutterPointerReach = (2, 2, 26, 26)


@dataclasses.dataclass
class Compositor:
    display: harness.VirtualDisplay  # the Xvfb that shows its output
    process: subprocess.Popen
    runtimeDirectory: str
    socket: str  # WAYLAND_DISPLAY for the game: a name in runtimeDirectory
    window: int = 0  # the compositor's X window, 0 for a headless one
    ipcSocket: str = ""  # sway's, for swaymsg
    # Whether the pictures read back show the pointer: weston draws it on its
    # output, wlroots' X11 backend leaves it to the X server's cursor.
    drawsPointer: bool = True
    # The scale of the output `window` shows: its pixels to a surface pixel.
    scale: int = 1
    # Each output's X window and scale, in weston's order, for a weston of
    # several outputs (startWestonOutputs); watchOutput chooses the window.
    outputs: list = dataclasses.field(default_factory=list)
    # What its pointer covers around its tip at scale 1 (pointerBox).
    pointerReach: tuple = pointerReach


def _ownSessionDyingWithParent():
    os.setsid()
    harness.dieWithParent()


def cursorEnvironment(environment):
    """`environment` with no cursor theme: the built-in arrow everywhere."""
    environment = dict(environment)
    environment["XCURSOR_PATH"] = ""
    environment.pop("XCURSOR_THEME", None)
    environment.pop("XCURSOR_SIZE", None)
    return environment


def waitForCompositor(compositor, windowSearch, timeoutSeconds=harness.defaultTimeoutSeconds):
    """Waits for the socket and, for a compositor on the X display, its
    window, found by xdotool's `windowSearch` (such as ["--name", "wlroots"])."""
    deadline = time.monotonic() + timeoutSeconds
    socketPath = os.path.join(compositor.runtimeDirectory, compositor.socket)
    while True:
        if compositor.process.poll() is not None:
            raise harness.HarnessError("the compositor ended with status %d" % compositor.process.returncode)
        if time.monotonic() > deadline:
            raise harness.HarnessError("the compositor did not start within %.0f s" % timeoutSeconds)
        if os.path.exists(socketPath):
            if windowSearch is None:
                return
            found = subprocess.run(["xdotool", "search", "--onlyvisible", *windowSearch],
                                   env=harness.displayEnvironment(compositor.display), capture_output=True)
            if found.stdout.split():
                compositor.window = int(found.stdout.split()[0])
                return
        time.sleep(harness.pollIntervalSeconds)


def startWeston(display, backend="x11-backend.so", size=outputSize):
    """weston on `display` (or headless) with an output of `size`, a private
    runtime folder and socket; its helpers run in its own session, so
    stopCompositor ends them with it."""
    runtimeDirectory = tempfile.mkdtemp(prefix="viererreihe-wayland-")  # 0700, as Wayland wants
    socket = "viererreihe-%d" % os.getpid()
    environment = cursorEnvironment(harness.displayEnvironment(display))
    environment["XDG_RUNTIME_DIR"] = runtimeDirectory
    process = subprocess.Popen(
        ["weston", "--backend=" + backend, "--use-pixman", "--no-config", "--idle-time=0",
         "--socket=" + socket, "--width=%d" % size[0], "--height=%d" % size[1]],
        env=environment, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
        preexec_fn=_ownSessionDyingWithParent)
    compositor = Compositor(display, process, runtimeDirectory, socket)
    try:
        waitForCompositor(compositor, ["--class", "Weston Compositor"] if backend == "x11-backend.so" else None)
        if compositor.window:
            syncPointer(compositor, size)
    except BaseException:
        stopCompositor(compositor)
        raise
    return compositor


def startWestonOutputs(display, outputs):
    """weston on `display` with an output for each (width, height, scale) of
    `outputs`, in surface pixels, with no panel: each is an X window of its
    own, laid side by side from the screen's left as weston lays its outputs
    out, and watched by the compositor's `window` from the first on. The
    outputs are told apart by their sizes in pixels, which must differ."""
    runtimeDirectory = tempfile.mkdtemp(prefix="viererreihe-wayland-")
    socket = "viererreihe-%d" % os.getpid()
    configuration = os.path.join(runtimeDirectory, "weston.ini")
    with open(configuration, "w") as file:
        file.write("[shell]\npanel-position=none\n")
        for index, (width, height, scale) in enumerate(outputs):
            file.write("[output]\nname=X%d\nmode=%dx%d\nscale=%d\n" % (index + 1, width, height, scale))
    environment = cursorEnvironment(harness.displayEnvironment(display))
    environment["XDG_RUNTIME_DIR"] = runtimeDirectory
    process = subprocess.Popen(
        ["weston", "--backend=x11-backend.so", "--use-pixman", "--config=" + configuration, "--idle-time=0",
         "--socket=" + socket, "--output-count=%d" % len(outputs)],
        env=environment, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
        preexec_fn=_ownSessionDyingWithParent)
    compositor = Compositor(display, process, runtimeDirectory, socket)
    try:
        # The X windows, told apart by their sizes.
        deadline = time.monotonic() + harness.defaultTimeoutSeconds
        waitForCompositor(compositor, ["--class", "Weston Compositor"])
        windows = [xWindowOfSize(display, (width * scale, height * scale), deadline)
                   for width, height, scale in outputs]
        left = 0
        for index, (width, height, scale) in enumerate(outputs):
            harness.runTool(display, ["xdotool", "windowmove", "--sync", str(windows[index]), str(left), "0"])
            compositor.outputs.append((windows[index], scale))
            left += width * scale
        for index in reversed(range(len(outputs))):
            watchOutput(compositor, index)
            syncPointer(compositor, (outputs[index][0] * outputs[index][2], outputs[index][1] * outputs[index][2]))
    except BaseException:
        stopCompositor(compositor)
        raise
    return compositor


def startMutter(display, size, scale=1):
    """GNOME's compositor nested on `display`, in an X window of `size` (its
    pixels) showing one output of `scale`, in a D-Bus session of its own;
    it draws its title bar nowhere, so libdecor draws the window's."""
    runtimeDirectory = tempfile.mkdtemp(prefix="viererreihe-mutter-")
    socket = "viererreihe-%d" % os.getpid()
    environment = cursorEnvironment(harness.displayEnvironment(display))
    environment.update(XDG_RUNTIME_DIR=runtimeDirectory, HOME=runtimeDirectory,
                       MUTTER_DEBUG_DUMMY_MODE_SPECS="%dx%d" % tuple(size),
                       MUTTER_DEBUG_DUMMY_MONITOR_SCALES=str(scale))
    for name in ("DBUS_SESSION_BUS_ADDRESS", "WAYLAND_DISPLAY", "XDG_CONFIG_HOME", "XDG_DATA_HOME"):
        environment.pop(name, None)
    process = subprocess.Popen(
        ["dbus-run-session", "--", "mutter", "--nested", "--wayland", "--no-x11", "--sm-disable",
         "--wayland-display=" + socket],
        env=environment, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
        preexec_fn=_ownSessionDyingWithParent)
    compositor = Compositor(display, process, runtimeDirectory, socket, scale=scale,
                            pointerReach=mutterPointerReach)
    try:
        deadline = time.monotonic() + harness.defaultTimeoutSeconds
        waitForCompositor(compositor, None)
        compositor.window = xWindowOfSize(display, size, deadline)
        syncPointer(compositor, size)
    except BaseException:
        stopCompositor(compositor)
        raise
    return compositor


def watchOutput(compositor, index, game=None):
    """Pictures and positions from the X window of output `index` on (and
    the game's, when given)."""
    compositor.window, compositor.scale = compositor.outputs[index]
    if game is not None:
        game.window = compositor.window


def swayUser():
    """The user sway runs as: this one, or `nobody` for root, which sway refuses."""
    return pwd.getpwnam("nobody") if os.geteuid() == 0 else None


def startSway(display, configuration="", size=swayOutputSize):
    """sway on `display` through wlroots' X11 backend and pixman renderer,
    with a configuration of `configuration`'s lines alone (no bar, no key
    bindings) beside it; `size` is the size of its output's X window (in
    its pixels) that they give."""
    user = swayUser()
    runtimeDirectory = tempfile.mkdtemp(prefix="viererreihe-sway-")
    configurationFile = os.path.join(runtimeDirectory, "config")
    with open(configurationFile, "w") as file:
        file.write("default_border normal\n" + configuration)
    if user is not None:
        os.chown(runtimeDirectory, user.pw_uid, user.pw_gid)
        os.chown(configurationFile, user.pw_uid, user.pw_gid)
    environment = cursorEnvironment(harness.displayEnvironment(display))
    environment.update(XDG_RUNTIME_DIR=runtimeDirectory, WLR_BACKENDS="x11", WLR_RENDERER="pixman",
                       HOME=runtimeDirectory)
    for name in ("SWAYSOCK", "I3SOCK", "XDG_CONFIG_HOME"):
        environment.pop(name, None)
    command = ["sway", "--config", configurationFile]
    if user is not None:
        command = ["setpriv", "--reuid=%d" % user.pw_uid, "--regid=%d" % user.pw_gid, "--clear-groups"] + command
    process = subprocess.Popen(command, env=environment, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, preexec_fn=_ownSessionDyingWithParent)
    compositor = Compositor(display, process, runtimeDirectory, "wayland-1", drawsPointer=False)
    try:
        deadline = time.monotonic() + harness.defaultTimeoutSeconds
        while not [name for name in os.listdir(runtimeDirectory) if name.startswith("wayland-")]:
            if process.poll() is not None or time.monotonic() > deadline:
                raise harness.HarnessError("sway did not start")
            time.sleep(harness.pollIntervalSeconds)
        compositor.socket = sorted(name for name in os.listdir(runtimeDirectory)
                                   if name.startswith("wayland-") and not name.endswith(".lock"))[0]
        waitForCompositor(compositor, ["--name", ""])  # its socket; its window, which has no name, by its size
        compositor.window = xWindowOfSize(display, size, deadline)
        compositor.ipcSocket = next(os.path.join(runtimeDirectory, name) for name in os.listdir(runtimeDirectory)
                                    if name.startswith("sway-ipc."))
        syncPointer(compositor, size)
    except BaseException:
        stopCompositor(compositor)
        raise
    return compositor


def xWindowOfSize(display, size, deadline):
    """The visible X window of `size`, not the root: an output's, once it
    has its mode."""
    while True:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", ""],
                               env=harness.displayEnvironment(display), capture_output=True).stdout.split()
        for window in map(int, found):
            info = harness.runTool(display, ["xwininfo", "-id", str(window)]).decode()
            values = dict(line.strip().split(":", 1) for line in info.splitlines() if ":" in line)
            if "(the root window)" not in info and (int(values["Width"]), int(values["Height"])) == tuple(size):
                return window
        if time.monotonic() > deadline:
            raise harness.HarnessError("no X window of %d x %d appeared" % tuple(size))
        time.sleep(harness.pollIntervalSeconds)


def syncPointer(compositor, size):
    """A compositor on X follows the X pointer by its moves, stopping at the
    output's edges: driven into the bottom-right corner and then the
    top-left, it is where the X pointer is from then on."""
    x, y = compositorOrigin(compositor)
    harness.movePointerOnScreen(compositor.display, x + size[0] - 1, y + size[1] - 1)
    harness.movePointerOnScreen(compositor.display, x, y)


def stopCompositor(compositor):
    if compositor.process.poll() is None:
        with contextlib.suppress(ProcessLookupError):
            os.killpg(compositor.process.pid, signal.SIGTERM)
        try:
            compositor.process.wait(5)
        except subprocess.TimeoutExpired:
            os.killpg(compositor.process.pid, signal.SIGKILL)
            compositor.process.wait()
    with contextlib.suppress(ProcessLookupError):
        os.killpg(compositor.process.pid, signal.SIGKILL)  # helpers left behind
    shutil.rmtree(compositor.runtimeDirectory, True)


def swayMessage(compositor, *arguments):
    """swaymsg's answer, as JSON."""
    finished = subprocess.run(["swaymsg", "--socket", compositor.ipcSocket, "--raw", *arguments],
                              stdin=subprocess.DEVNULL, capture_output=True, timeout=harness.defaultTimeoutSeconds)
    if finished.returncode != 0:
        raise harness.HarnessError("swaymsg %s: %s" % (" ".join(arguments), finished.stdout + finished.stderr))
    return json.loads(finished.stdout)


def gameEnvironment(compositor, extraEnvironment=None):
    """The game on the compositor's socket alone: no DISPLAY, so no X11."""
    environment = cursorEnvironment(os.environ)
    environment.pop("DISPLAY", None)
    environment.pop("SDL_VIDEODRIVER", None)
    environment.update(WAYLAND_DISPLAY=compositor.socket, XDG_RUNTIME_DIR=compositor.runtimeDirectory,
                       **(extraEnvironment or {}))
    return environment


def startGameOn(compositor, program, directory, extraEnvironment=None, arguments=()):
    """`program` (the game, or one of its window programs) on the compositor's socket."""
    output = tempfile.TemporaryFile()
    process = subprocess.Popen([program, *arguments], cwd=directory,
                               env=gameEnvironment(compositor, extraEnvironment), stdin=subprocess.DEVNULL,
                               stdout=output, stderr=subprocess.STDOUT, preexec_fn=harness.dieWithParent)
    # Tools and pictures go to the compositor's X window; the origin is set
    # once the game's picture is found in it.
    game = harness.RunningGame(process, compositor.display, window=compositor.window, output=output)
    game.compositor = compositor
    return game


def compositorOrigin(compositor):
    """The screen pixel of the top-left corner of the compositor's X window."""
    return harness.absoluteOrigin(compositor.display, compositor.window)


def onOutput(compositor, frame):
    """`frame`, in the game's picture pixels, as the output shows it: each
    pixel an exact block of the output's scale across and down."""
    scale = compositor.scale
    return frame if scale == 1 else frame.resize((frame.size[0] * scale, frame.size[1] * scale), Image.NEAREST)


def movePointer(game, x, y):
    """Moves the pointer to the middle of picture pixel (x, y) of the game's
    window, on an output of any scale."""
    scale = game.compositor.scale
    harness.movePointer(game, scale * x + scale // 2, scale * y + scale // 2)


def click(game, x, y):
    scale = game.compositor.scale
    harness.click(game, scale * x + scale // 2, scale * y + scale // 2)


def pointerBox(game, size):
    """The box of output pixels that the pointer may cover, cut to `size`:
    weston enlarges the arrow by the output's scale."""
    pointerX, pointerY = harness.pointerPosition(game.display)
    x, y = pointerX - game.origin[0], pointerY - game.origin[1]
    left, up, right, down = (reach * game.compositor.scale for reach in game.compositor.pointerReach)
    return (min(max(x - left, 0), size[0]), min(max(y - up, 0), size[1]),
            min(max(x + right, 0), size[0]), min(max(y + down, 0), size[1]))


def withoutPointer(game, picture, expected):
    """`picture` of the game's window with the box that the compositor's
    pointer may cover replaced by those pixels of `expected`."""
    if not game.compositor.drawsPointer:
        return picture
    box = pointerBox(game, picture.size)
    result = picture.copy()
    if box[0] < box[2] and box[1] < box[3]:
        result.paste(expected.crop(box), box[:2])
    return result


def windowPicture(game, picture, size=geometry.screenSize):
    """The game's window, `size` surface pixels from its origin (as many
    times the output's scale of its pixels), cut from a picture of the
    compositor's output."""
    originX, originY = compositorOrigin(game.compositor)
    x, y = game.origin[0] - originX, game.origin[1] - originY
    scale = game.compositor.scale
    return picture.crop((x, y, x + size[0] * scale, y + size[1] * scale))


def showsFrame(game, picture, expected):
    """Whether the window shows `expected`, a picture in surface pixels, as
    its output does at its scale."""
    shown = windowPicture(game, picture, expected.size)
    expected = onOutput(game.compositor, expected)
    return frames.isSamePicture(withoutPointer(game, shown, expected), expected)


def waitForFrame(game, expected, description):
    harness.waitForScreen(game, lambda picture: showsFrame(game, picture, expected), description)


def findPicture(picture, expected, fromRow, pointer=None):
    """(x, y) where `picture` shows `expected` (its rows from `fromRow` down;
    with `pointer`, a function giving the box the pointer covers for a
    place, those pixels are taken from `expected`), or None."""
    width, height = expected.size
    rowBytes = expected.crop((0, fromRow, width, fromRow + 1)).tobytes()
    for y in range(fromRow, picture.size[1] - (height - fromRow) + 1):
        line = picture.crop((0, y, picture.size[0], y + 1)).tobytes()
        start = line.find(rowBytes)
        while start >= 0:
            x = start // 3
            top = y - fromRow
            if start % 3 == 0:
                shown = picture.crop((x, top, x + width, top + height))
                if pointer is not None:
                    box = pointer((x, top))
                    if box[0] < box[2] and box[1] < box[3]:
                        shown.paste(expected.crop(box), box[:2])
                if frames.isSamePicture(shown.crop((0, fromRow, width, height)),
                                        expected.crop((0, fromRow, width, height))):
                    return x, top
            start = line.find(rowBytes, start + 1)
    return None


def findGameOnOutput(game, artwork, hoverColumn=None):
    """Waits for the first frame anywhere on the compositor's output, the
    empty board with the hover arrow over `hoverColumn`, and sets the game's
    origin to where it is."""
    compositor = game.compositor
    board = frames.boardFrame(artwork, {}, frames.red, hoverColumn)
    expected = onOutput(compositor, board)
    found = []

    def pointerOver(place):
        game.origin = tuple(o + p for o, p in zip(compositorOrigin(compositor), place))
        return pointerBox(game, expected.size) if compositor.drawsPointer else (0, 0, 0, 0)

    def showsFirstFrame(picture):
        place = findPicture(picture, expected, 120 * compositor.scale, pointerOver)  # rows below the arrows
        if place is not None:
            found.append(place)
        return place is not None

    harness.waitForScreen(game, showsFirstFrame, "the first frame on the compositor's output")
    origin = compositorOrigin(compositor)
    game.origin = (origin[0] + found[0][0], origin[1] + found[0][1])
    waitForFrame(game, board, "the first frame, its arrows too")

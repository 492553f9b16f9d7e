"""The real executable in a real X window on a virtual display: a short
scripted game, and a start with a hostile file in place of each image in
turn. Every run must end with its exit status and, when the game is built
with the sanitizers, without a sanitizer or leak report.

Usage:
    /usr/bin/python3 realGameTest.py --game build/viererreihe --images build \\
        --close-tool build/tests/window/sendCloseRequest --part scriptedGame|hostileImages \\
        --image-files Spielfeld.bmp rot.bmp gelb.bmp Pfeil.bmp Pfeilgelb.bmp Pfeilrot.bmp
"""

import argparse
import os
import re
import shutil
import struct
import sys
import tempfile

from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "window"))
import boardGeometry as geometry  # noqa: E402
import windowHarness as harness  # noqa: E402

sanitizerReport = re.compile(r"ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|SUMMARY: \w+Sanitizer")
logLine = re.compile(r"\d\d-\d\d-\d{4} \d\d:\d\d:\d\d (\S+)( ist .*)\n")
suppressions = os.path.join(os.path.dirname(os.path.abspath(__file__)), "systemLibraryLeaks.supp")


def gameEnvironment():
    """The game on SDL's X11 driver. A header asking for more memory than
    there is must give an empty image, not a sanitizer's abort; leaks inside
    system libraries are not the game's (the file's path quoted, as it may
    hold spaces)."""
    environment = dict(os.environ, SDL_VIDEODRIVER="x11")
    environment["ASAN_OPTIONS"] = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"),
                                                          "allocator_may_return_null=1"]))
    environment["LSAN_OPTIONS"] = ":".join(filter(None, [os.environ.get("LSAN_OPTIONS"),
                                                          "suppressions='%s'" % suppressions, "print_suppressions=0"]))
    return environment


def expectCleanOutput(game, description):
    output = harness.gameOutput(game)
    if sanitizerReport.search(output):
        raise AssertionError("%s: a sanitizer report:\n%s" % (description, output[-6000:]))


def newDirectory(settings, replaced=None, content=None):
    """A working directory with the six good images, `replaced` holding
    `content` (bytes, or None for a pipe) instead."""
    directory = tempfile.mkdtemp(prefix="viererreihe-hardening-")
    for fileName in settings.imageFiles:
        if fileName == replaced:
            path = os.path.join(directory, fileName)
            if content is None:
                os.mkfifo(path)
            else:
                with open(path, "wb") as file:
                    file.write(content)
        else:
            shutil.copy(os.path.join(settings.images, fileName), directory)
    return directory


# --- the scripted game -----------------------------------------------------


def shows(picture, point, colour):
    return picture.getpixel(point)[:3] == colour[:3]


def isRoundEndScreen(picture):
    """White text in the first two text rows on an otherwise black screen."""
    width, height = geometry.screenSize
    textLines = 16  # two rows of 8 x 8 text
    top = picture.crop((0, 0, width, textLines)).getcolors(width * textLines)
    rest = picture.crop((0, textLines, width, height)).getcolors(width * (height - textLines))
    return rest == [(width * (height - textLines), (0, 0, 0))] and (255, 255, 255) in [colour for _, colour in top]


def playScriptedGame(settings, display):
    tokens = {player: Image.open(os.path.join(settings.images, name)).convert("RGB").getpixel((40, 40))
              for player, name in ((1, "rot.bmp"), (2, "gelb.bmp"))}
    background = Image.open(os.path.join(settings.images, "Spielfeld.bmp")).convert("RGB")
    directory = newDirectory(settings)
    try:
        with harness.runningGame(settings.game, directory, display, gameEnvironment()) as game:
            def play(moves, endsRound=False):
                """Clicks the columns of `moves` in turn, waiting for each token
                to show; a round's last token never shows, the round end does."""
                heights = {}
                for turn, column in enumerate(moves):
                    row = 5 - heights.get(column, 0)
                    heights[column] = heights.get(column, 0) + 1
                    harness.click(game, geometry.columnCentre(column), 400)
                    if endsRound and turn == len(moves) - 1:
                        return
                    centre, token = geometry.tokenCentre(column, row), tokens[turn % 2 + 1]
                    harness.waitForScreen(game, lambda p: shows(p, centre, token),
                                          "the token of move %d in column %d" % (turn + 1, column))

            # Red fills column 0 while yellow plays column 1: the fourth red token wins.
            play([0, 1, 0, 1, 0, 1, 0], endsRound=True)
            harness.waitForScreen(game, isRoundEndScreen, "the round end's text on black")
            harness.pressKey(game, "j")
            emptyCell = background.getpixel(geometry.tokenCentre(0, 5))
            harness.waitForScreen(game, lambda p: shows(p, geometry.tokenCentre(0, 5), emptyCell), "the empty board")
            play([3, 3, 4])
            harness.sendCloseRequest(game, settings.closeTool)
            status = harness.waitForExit(game)
            expectCleanOutput(game, "scripted game")
            if status != 0:
                raise AssertionError("scripted game: exit status %d: %s" % (status, harness.gameOutput(game)))
        if os.path.exists(os.path.join(directory, "Protokoll.txt")):
            raise AssertionError("scripted game: a log was written")
    finally:
        shutil.rmtree(directory, True)
    print("scripted game: passed")


# --- hostile files ---------------------------------------------------------


def bmpHeader(width, height, bitsPerPixel):
    """The 54 header bytes of an uncompressed file whose pixel rows follow."""
    info = struct.pack("<IiiHHI", 40, width, height, 1, bitsPerPixel, 0) + bytes(20)
    return b"BM" + struct.pack("<IHHI", 0, 0, 0, 54) + info


def withField(data, offset, value):
    return data[:offset] + struct.pack("<I", value) + data[offset + 4:]


def hostileFiles(good):
    """(name, content or None for a pipe, expected log message or None when
    the game runs on). `good` is the bytes of the image replaced."""
    return [
        ("only the signature", b"BM", None),
        ("2147483647 x 2147483647 in 58 bytes", bmpHeader(0x7FFFFFFF, 0x7FFFFFFF, 32) + b"\1\2\3\4", None),
        ("2147483647 x 1 in 57 bytes", bmpHeader(0x7FFFFFFF, 1, 24) + b"\1\2\3", None),
        ("cut inside its pixel rows", good[:len(good) // 2 + 1], None),
        ("rows top-down", withField(good, 22, (-struct.unpack_from("<i", good, 22)[0]) & 0xFFFFFFFF), None),
        ("pixel rows past the end", withField(good, 10, 0xFFFFFFFF), None),
        ("run-length compressed", withField(good, 30, 1), " ist eine komprimierte Datei!"),
        ("a pipe", None, " ist nicht vorhanden!"),
    ]


def startWithHostileFile(settings, display, fileName, name, content, message):
    description = "%s as %s" % (name, fileName)
    directory = newDirectory(settings, fileName, content)
    try:
        game = harness.startGame(settings.game, directory, display, gameEnvironment())
        try:
            if message is None:
                harness.findWindow(game)
                harness.waitForScreen(game, lambda p: p.getextrema() != ((0, 0), (0, 0), (0, 0)),
                                      "a frame of %s" % description)
                harness.sendCloseRequest(game, settings.closeTool)
            status = harness.waitForExit(game)
            expectCleanOutput(game, description)
        finally:
            harness.stopGame(game)
        logPath = os.path.join(directory, "Protokoll.txt")
        log = open(logPath).read() if os.path.exists(logPath) else None
        if message is None and (status, log) != (0, None):
            raise AssertionError("%s: exit status %d, log %r; expected 0 and no log" % (description, status, log))
        if message is not None:
            found = logLine.fullmatch(log or "")
            if status != 255 or not found or found.groups() != (fileName, message):
                raise AssertionError("%s: exit status %d, log %r; expected 255 and %r"
                                     % (description, status, log, fileName + message))
    finally:
        shutil.rmtree(directory, True)


def startWithHostileFiles(settings, display):
    for fileName in settings.imageFiles:
        with open(os.path.join(settings.images, fileName), "rb") as file:
            good = file.read()
        for name, content, message in hostileFiles(good):
            startWithHostileFile(settings, display, fileName, name, content, message)
    print("hostile images: passed")


def main(arguments):
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    parser.add_argument("--images", required=True)
    parser.add_argument("--close-tool", dest="closeTool", required=True)
    parser.add_argument("--part", choices=["scriptedGame", "hostileImages"], required=True)
    parser.add_argument("--image-files", dest="imageFiles", nargs=6, metavar="FILE", required=True,
                        help="the game's six image files, in the folder --images names")
    settings = parser.parse_args(arguments)
    settings.game = os.path.abspath(settings.game)
    with harness.virtualDisplay() as display:
        if settings.part == "scriptedGame":
            playScriptedGame(settings, display)
        else:
            startWithHostileFiles(settings, display)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

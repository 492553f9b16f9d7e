"""The boards the scenarios play to: the moves that get there, and how a
picture of the game's window (800 x 700, on either window) shows them: the
board face, the holes and tokens at their centres, and the black screen of
the round's end."""

import os
import time

from PIL import Image

import boardGeometry as geometry
import expectedFrames as frames
import windowHarness as harness

probeX, probeY = 150, 200  # a pixel of the board face between holes
hoverPoint = (geometry.columnCentre(3), 400)  # window pixel over column 3

# 21 moves that fill columns 0-2 and half of column 3 without a line of
# four; yellow moves next. And seven that give red a vertical line.
halfBoardMoves = [0] * 6 + [1] * 6 + [2] * 5 + [3, 3, 3, 2]
redWinMoves = [0, 1, 0, 1, 0, 1, 0]
halfBoard, _ = frames.settleTokens(halfBoardMoves)
moveSeconds = 0.35  # a click's frame (150 ms pause) and the next, with room


def playMoves(game, moves):
    """Clicks the columns `moves` one after another, on either window."""
    for column in moves:
        harness.click(game, geometry.columnCentre(column), 400)
        time.sleep(moveSeconds)


def pictureColour(path, x, y):
    with Image.open(path) as picture:
        red, green, blue = picture.convert("RGB").getpixel((x, y))
    return red << 16 | green << 8 | blue


def artworkColours(build):
    """Screen colours the script looks for: the board face at the probe pixel,
    a hole's centre and the two tokens' centres."""
    return {"face": pictureColour(os.path.join(build, "Spielfeld.bmp"), probeX, probeY),
            "hole": pictureColour(os.path.join(build, "Spielfeld.bmp"), *geometry.tokenCentre(0, 0)),
            "red": pictureColour(os.path.join(build, "rot.bmp"), 40, 40),
            "yellow": pictureColour(os.path.join(build, "gelb.bmp"), 40, 40)}


def screenColour(picture, x, y):
    red, green, blue = picture.getpixel((x, y))
    return red << 16 | green << 8 | blue


def showsBoard(picture, colours, cells):
    """Whether `picture` (the window's 800 x 700) shows the tokens `cells`
    ({(column, row): player}) and empty holes elsewhere."""
    for column in range(geometry.boardColumns):
        for row in range(geometry.boardRows):
            expected = {frames.red: colours["red"], frames.yellow: colours["yellow"]}.get(
                cells.get((column, row)), colours["hole"])
            if screenColour(picture, *geometry.tokenCentre(column, row)) != expected:
                return False
    return True


def showsAnnouncement(picture):
    # The text is white on black from the top-left corner; the board is gone.
    pixels = [screenColour(picture, x, y) for y in range(16) for x in range(176)]
    return 0xFFFFFF in pixels and 0x000000 in pixels and screenColour(picture, probeX, probeY) == 0

"""The pictures the game must show, built from its six images and the tokens
on the board where boardGeometry puts them, and the black text screen of a
round's end.

A sprite is an RGB picture with a mask of the pixels it writes: every pixel
but those whose RGB is magenta.
"""

import os
import re
import shutil
import tempfile

from PIL import Image, ImageChops

import boardGeometry as geometry

red, yellow = 1, 2

artworkFiles = {
    "background": "Spielfeld.bmp",
    "redToken": "rot.bmp",
    "yellowToken": "gelb.bmp",
    "neutralArrow": "Pfeil.bmp",
    "yellowArrow": "Pfeilgelb.bmp",
    "redArrow": "Pfeilrot.bmp",
}


def artworkDirectory(testCase, images, prefix):
    """A working directory of its own holding the game's six images from
    the directory `images`, removed after `testCase`."""
    directory = tempfile.mkdtemp(prefix=prefix)
    testCase.addCleanup(shutil.rmtree, directory, True)
    for fileName in artworkFiles.values():
        shutil.copy(os.path.join(images, fileName), directory)
    return directory


def sprite(picture):
    picture = picture.convert("RGB")
    redChannel, greenChannel, blueChannel = picture.split()
    isMagenta = ImageChops.multiply(ImageChops.multiply(redChannel.point(lambda v: 255 if v == 255 else 0),
                                                        greenChannel.point(lambda v: 255 if v == 0 else 0)),
                                    blueChannel.point(lambda v: 255 if v == 255 else 0))
    return picture, ImageChops.invert(isMagenta).convert("1")


def spritesFromPictures(pictures):
    """Sprites for the six images, from RGB pictures keyed as artworkFiles."""
    return {name: sprite(picture) for name, picture in pictures.items()}


def loadArtwork(directory):
    """Sprites of the six BMP files in `directory`, decoded by PIL."""
    pictures = {}
    for name, fileName in artworkFiles.items():
        with Image.open(os.path.join(directory, fileName)) as picture:
            pictures[name] = picture.convert("RGB")
    return spritesFromPictures(pictures)


def settleTokens(moves, cells=None, playerToMove=red):
    """Drops tokens into the columns `moves` (a string or list of 0..6) in
    turn; returns the cells {(column, row): player} and the player to move."""
    cells = dict(cells or {})
    for column in (int(move) for move in moves):
        free = [row for row in range(geometry.boardRows) if (column, row) not in cells]
        if free:
            cells[(column, free[-1])] = playerToMove
            playerToMove = yellow if playerToMove == red else red
    return cells, playerToMove


def isColumnFull(cells, column):
    return all((column, row) in cells for row in range(geometry.boardRows))


def boardFrame(sprites, cells, playerToMove, hoverColumn):
    """The frame for `cells`: background, tokens, neutral arrows over columns
    with room, and the hover arrow of `playerToMove` over `hoverColumn`
    (None: the pointer is over no column, or the window lacks the focus)."""
    frame = Image.new("RGB", geometry.screenSize)
    frame.paste(sprites["background"][0].crop((0, 0) + geometry.screenSize), (0, 0))
    for (column, row), player in sorted(cells.items()):
        picture, mask = sprites["redToken" if player == red else "yellowToken"]
        frame.paste(picture, geometry.tokenPosition(column, row), mask)
    for column in range(geometry.boardColumns):
        if not isColumnFull(cells, column):
            picture, mask = sprites["neutralArrow"]
            frame.paste(picture, geometry.arrowPosition(column), mask)
    if hoverColumn is not None:
        picture, mask = sprites["redArrow" if playerToMove == red else "yellowArrow"]
        frame.paste(picture, geometry.arrowPosition(hoverColumn), mask)
    return frame


def loadFont(fontSource):
    """The glyphs drawn in the game's font source: {character: 8 rows of '#'/'.'}."""
    with open(fontSource, encoding="utf-8") as file:
        text = file.read()
    glyph = re.compile(r"\{'(\\.|[^\\'])',\s*\{((?:\s*\"[#.]{8}\",?){8})\s*\}\}")
    font = {}
    for match in glyph.finditer(text):
        character = match.group(1)[-1]
        font[character] = re.findall(r"\"([#.]{8})\"", match.group(2))
    if len(font) != 95:
        raise ValueError("%s: found %d glyphs, expected the 95 printable ASCII characters" % (fontSource, len(font)))
    return font


def textFrame(font, lines):
    """A black screen with `lines` in white 8 x 8 text, from the top-left cell."""
    frame = Image.new("RGB", geometry.screenSize)
    pixels = frame.load()
    for textRow, line in enumerate(lines):
        for textColumn, character in enumerate(line):
            for y, bits in enumerate(font[character]):
                for x, bit in enumerate(bits):
                    if bit == "#":
                        pixels[8 * textColumn + x, 8 * textRow + y] = (255, 255, 255)
    return frame


def announcementFrame(font, winner):
    return textFrame(font, ["Spieler %d hat gewonnen" % winner, "Noch eine Runde? [j/n]"])


def picturePlace(windowSize):
    """The top-left corner of the picture in a window of `windowSize`: in its
    middle, the odd pixel at the right and bottom, negative where the window
    is smaller (halves rounded toward 0, as the game does)."""
    return tuple(int((window - picture) / 2) for window, picture in zip(windowSize, geometry.screenSize))


def inWindow(frame, windowSize):
    """What a window of `windowSize` shows of `frame`: the picture unscaled in
    its middle, cut evenly where the window is smaller, black all around."""
    window = Image.new("RGB", tuple(windowSize))
    window.paste(frame, picturePlace(windowSize))
    return window


def isSamePicture(picture, expected):
    return picture.size == expected.size and ImageChops.difference(picture, expected).getbbox() is None


def isMixOf(picture, choices):
    """True when every pixel of `picture` equals that pixel in one of the
    pictures `choices`: the window shows them, or one partly updated to
    another, and nothing else."""
    unexplained = None
    for choice in choices:
        if picture.size != choice.size:
            continue
        differs = ImageChops.difference(picture, choice).convert("L").point(lambda v: 255 if v else 0)
        unexplained = differs if unexplained is None else ImageChops.multiply(unexplained, differs)
    return unexplained is not None and unexplained.getbbox() is None


def differences(picture, expected):
    """None when the pictures are equal, else a short account of where they differ."""
    if picture.size != expected.size:
        return "size %s instead of %s" % (picture.size, expected.size)
    box = ImageChops.difference(picture.convert("RGB"), expected).getbbox()
    if box is None:
        return None
    mask = ImageChops.difference(picture.convert("RGB"), expected).convert("L").point(lambda v: 255 if v else 0)
    count = mask.histogram()[255]
    first = next((x, y) for y in range(box[1], box[3]) for x in range(box[0], box[2]) if mask.getpixel((x, y)))
    return "%d pixels differ within %s; at %s the screen has %s, expected %s" % (
        count, box, first, picture.getpixel(first), expected.getpixel(first))

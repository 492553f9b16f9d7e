"""Where the game puts the board in its 800 x 700 picture, for the window
suites, the hardening test and the benchmarks: the picture's size (the
window's at its own size), each column's click range, the cells, their
centres and the arrows.

    click ranges:  column 0 x 0..149, column c x 50 + 100c .. 149 + 100c,
                   x 750..799 no column
    arrows:        column c's arrow at x 55 + 100c, y 0; the game's are 90 x 90
    tokens:        cell (c, r) at x 60 + 100c, y 110 + 100r, 80 x 80, row 0 at the top
"""

screenSize = (800, 700)
boardColumns = 7
boardRows = 6
columnPixels = 100
firstColumnEndPixel = 150  # column 0 takes the strip left of the board too
lastColumnEndPixel = firstColumnEndPixel + columnPixels * (boardColumns - 1)
tokenPixels = 80
arrowPixels = 90


def columnAt(x):
    """The column whose click range holds window x, or None."""
    if x < 0 or x >= lastColumnEndPixel:
        return None
    return 0 if x < firstColumnEndPixel else (x - firstColumnEndPixel) // columnPixels + 1


def columnCentre(column):
    """A window x well inside the click range of `column`."""
    return 100 + columnPixels * column


def tokenPosition(column, row):
    """The top-left corner of cell (column, row)'s token."""
    return 60 + columnPixels * column, 110 + columnPixels * row


def tokenCentre(column, row):
    x, y = tokenPosition(column, row)
    return x + tokenPixels // 2, y + tokenPixels // 2


def arrowPosition(column):
    """The top-left corner of column `column`'s arrow."""
    return 55 + columnPixels * column, 0


def arrowBox(column):
    """(left, top, right, bottom) of the game's own arrow over `column`, right and bottom excluded."""
    x, y = arrowPosition(column)
    return x, y, x + arrowPixels, y + arrowPixels

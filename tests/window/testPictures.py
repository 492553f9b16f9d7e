"""The suite's own six images, drawn in any one pixel format with colours
chosen so that a decoding fault changes pixels on the screen.

    background  800 x 700, a busy pattern with a magenta block (which an
                opaque copy must show) under column 3's arrow and tokens
    tokens      80 x 80 discs with a transparent corner area and an
                off-centre transparent hole (a flipped image moves it)
    arrows      89 x 90 triangles, transparent around them, so rows need
                padding in every format but 32 bits

Tokens and arrows also hold near-magenta pixels, which are drawn. In 32-bit
files every pixel's fourth byte varies, magenta ones too; in 16-bit files
the unused top bit varies. Neither may change what is shown. Each image has
a colour table of its own (1, 4, 8 bits), with varying reserved bytes; the
yellow token's pixel rows start a few bytes after its colour table.
"""

import boardGeometry as geometry
from bmpFiles import PixelGrid

pixelFormats = (1, 4, 8, 16, 24, 32)

transparent = "transparent"
nearMagentas = ("near1", "near2", "near3")

_nearMagentaColours = {"near1": (254, 0, 255), "near2": (255, 1, 255), "near3": (255, 0, 254)}
_nearMagentaFiveBits = {"near1": (31, 0, 30), "near2": (30, 0, 31), "near3": (31, 1, 31)}


def _patternColour(slot, seed):
    colour = ((slot * 53 + seed * 71 + 17) & 255, (slot * 101 + seed * 13 + 40) & 255,
              (slot * 29 + seed * 37 + 200) & 255)
    return (254, 0, 255) if colour == (255, 0, 255) else colour


def _palette(bits, seed):
    """Index 0 magenta, then the near-magentas (4 and 8 bits), then pattern colours."""
    size = 1 << bits
    colours = [(255, 0, 255)]
    if bits >= 4:
        colours += [_nearMagentaColours[name] for name in nearMagentas]
    colours += [_patternColour(slot, seed) for slot in range(size - len(colours))]
    # The fourth byte of each entry is reserved and must not matter.
    return [colour + ((index * 7 + seed + 1) & 255,) for index, colour in enumerate(colours)]


def _value(bits, slot, x, y, seed):
    """The grid value for a slot: transparent, a near-magenta or a pattern number."""
    if bits <= 8:
        if slot == transparent:
            return 0
        if bits == 1:
            # Two colours: the pattern's pixels alternate between the drawn
            # colour and magenta.
            return 1 if slot in nearMagentas else slot % 2
        if slot in nearMagentas:
            return 1 + nearMagentas.index(slot)
        return 4 + slot % ((1 << bits) - 4)
    if bits == 16:
        if slot == transparent:
            channels = (31, 0, 31)
        elif slot in nearMagentas:
            channels = _nearMagentaFiveBits[slot]
        else:
            channels = ((slot + seed) % 32, (slot // 3 + seed * 5) % 32, (slot * 7 // 5) % 32)
            if channels == (31, 0, 31):
                channels = (31, 0, 30)
        return channels + ((x + y) & 1,)
    if slot == transparent:
        colour = (255, 0, 255)
    elif slot in nearMagentas:
        colour = _nearMagentaColours[slot]
    else:
        colour = _patternColour(slot, seed)
    if bits == 24:
        return colour
    return colour + ((x * 31 + y * 17 + seed) & 255,)


def _backgroundSlot(x, y):
    if 340 <= x < 440 and 20 <= y < 690:
        return transparent  # magenta, shown as it is by the opaque copy
    return x // 3 + (y // 2) * 5 + (x * y) // 97


def _tokenSlot(x, y):
    if (x - 39.5) ** 2 + (y - 39.5) ** 2 >= 38 ** 2 or (20 <= x < 30 and 12 <= y < 22):
        return transparent
    if y == 40 and 4 <= x < 10:
        return nearMagentas[x % 3]
    return x * 3 + y * 5 + (x * y) // 7


def _arrowSlot(x, y):
    if y >= 88 or abs(x - 44) * 2 > 88 - y:
        return transparent
    if y == 10 and 30 <= x < 36:
        return nearMagentas[x % 3]
    return x * 5 + y * 3 + (x ^ y)


_shapes = {
    # name: (width, height, slot of a pixel, seed, gap bytes)
    "background": (*geometry.screenSize, _backgroundSlot, 1, 0),
    "redToken": (80, 80, _tokenSlot, 2, 0),
    "yellowToken": (80, 80, _tokenSlot, 3, 6),
    "neutralArrow": (89, 90, _arrowSlot, 4, 0),
    "yellowArrow": (89, 90, _arrowSlot, 5, 0),
    "redArrow": (89, 90, _arrowSlot, 6, 0),
}


def testGrids(bits):
    """The six pictures as PixelGrids in `bits` bits per pixel, keyed as
    expectedFrames.artworkFiles."""
    grids = {}
    for name, (width, height, slotOf, seed, gapBytes) in _shapes.items():
        rows = [[_value(bits, slotOf(x, y), x, y, seed) for x in range(width)] for y in range(height)]
        grids[name] = PixelGrid(width, height, bits, rows, _palette(bits, seed) if bits <= 8 else [], gapBytes)
    return grids

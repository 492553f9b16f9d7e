"""BMP files with exactly known pixels, in every pixel format the game reads.

A picture is described once, as a grid of colour choices, and from that
description come both the bytes of a file in the chosen format and the RGB
picture the game must show for it. The two are derived independently: the
file bytes follow the BMP layout, the expected colours follow the format's
documented meaning (a colour table entry, 5-5-5 channels widened as
v * 8 + v // 4, plain bytes), so a reader that decodes wrongly shows up as a
pixel that differs.

Grid values are indices into `palette` for 1, 4 and 8 bits per pixel,
(r, g, b) of 0..31 for 16 bits, (r, g, b) for 24 and (r, g, b, alpha) for 32.
"""

import dataclasses
import struct

from PIL import Image

magenta = (255, 0, 255)  # the transparent colour of tokens and arrows

fileHeaderBytes = 14
infoHeaderBytes = 40
colourEntryBytes = 4


@dataclasses.dataclass
class PixelGrid:
    width: int
    height: int
    bitsPerPixel: int
    rows: list  # rows[y][x], y = 0 at the top
    palette: list = dataclasses.field(default_factory=list)  # (r, g, b, reserved) for 1, 4 and 8 bits
    gapBytes: int = 0  # unused bytes between the colour table and the pixel rows


def widenFiveBits(value):
    return value * 8 + value // 4


def expectedColour(grid, value):
    """The RGB the game shows for one grid value."""
    if grid.bitsPerPixel <= 8:
        return tuple(grid.palette[value][:3])
    if grid.bitsPerPixel == 16:
        return tuple(widenFiveBits(channel) for channel in value[:3])
    return tuple(value[:3])


def expectedPicture(grid):
    """The grid as the RGB picture the game must show (transparency aside)."""
    data = bytearray()
    for row in grid.rows:
        for value in row:
            data.extend(expectedColour(grid, value))
    return Image.frombytes("RGB", (grid.width, grid.height), bytes(data))


def _encodeRow(grid, row):
    bits = grid.bitsPerPixel
    if bits in (1, 4):
        perByte = 8 // bits
        packed = bytearray()
        for start in range(0, len(row), perByte):
            byte = 0
            for offset in range(perByte):
                index = row[start + offset] if start + offset < len(row) else 0
                byte |= index << (8 - bits * (offset + 1))
            packed.append(byte)
        return bytes(packed)
    if bits == 8:
        return bytes(row)
    if bits == 16:
        # 5-5-5 in the low 15 bits; the grid's fourth value, when given, sets
        # the unused top bit, which the reader must ignore.
        return b"".join(struct.pack("<H", (value[3] if len(value) > 3 else 0) << 15 | value[0] << 10
                                    | value[1] << 5 | value[2]) for value in row)
    if bits == 24:
        return b"".join(bytes((b, g, r)) for r, g, b in row)
    if bits == 32:
        return b"".join(bytes((b, g, r, alpha)) for r, g, b, alpha in row)
    raise ValueError("no BMP writer for %d bits per pixel" % bits)


def encodeBmp(grid):
    """The bytes of an uncompressed BMP file holding `grid`."""
    stride = (grid.width * grid.bitsPerPixel + 31) // 32 * 4
    colourTable = b"".join(bytes((b, g, r, reserved)) for r, g, b, reserved in grid.palette)
    gap = bytes((0xA5 + index) & 0xFF for index in range(grid.gapBytes))
    pixelOffset = fileHeaderBytes + infoHeaderBytes + len(colourTable) + len(gap)
    # The bottom row comes first.
    pixelBytes = b"".join(_encodeRow(grid, row).ljust(stride, b"\0") for row in reversed(grid.rows))
    fileHeader = b"BM" + struct.pack("<IHHI", pixelOffset + len(pixelBytes), 0, 0, pixelOffset)
    infoHeader = struct.pack("<IiiHHIIiiII", infoHeaderBytes, grid.width, grid.height, 1, grid.bitsPerPixel, 0,
                             len(pixelBytes), 2835, 2835, len(grid.palette), 0)
    return fileHeader + infoHeader + colourTable + gap + pixelBytes


def writeBmp(path, grid):
    with open(path, "wb") as file:
        file.write(encodeBmp(grid))

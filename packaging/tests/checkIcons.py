#!/usr/bin/python3
"""The icons the build drew, read by decoders other than ours: every chunk's
CRC-32 and the zlib stream (with its Adler-32) by Python's zlib, the picture
by PIL. Each icon must be square in its theme size, with alpha: clear in the
corners, an opaque red token in the middle, a soft edge between.

Usage: checkIcons.py THEME_DIR SIZE...   (THEME_DIR holds SIZExSIZE/apps/viererreihe.png)
"""

import os
import struct
import sys
import zlib

from PIL import Image

pngSignature = b"\x89PNG\r\n\x1a\n"


def chunksOf(data):
    """(type, body) of every chunk, after checking each one's CRC-32."""
    assert data.startswith(pngSignature), "no PNG signature"
    position = len(pngSignature)
    chunks = []
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        (crc,) = struct.unpack(">I", data[position + 8 + length:position + 12 + length])
        assert len(body) == length, "chunk %s runs past the end" % kind
        assert crc == zlib.crc32(kind + body), "chunk %s has a wrong CRC-32" % kind
        chunks.append((kind, body))
        position += 12 + length
    return chunks


def checkIcon(path, size):
    with open(path, "rb") as file:
        chunks = chunksOf(file.read())
    kinds = [kind for kind, _ in chunks]
    assert kinds[0] == b"IHDR" and kinds[-1] == b"IEND" and b"IDAT" in kinds, kinds
    width, height, depth, colourType = struct.unpack(">IIBB", chunks[0][1][:10])
    assert (width, height, depth, colourType) == (size, size, 8, 6), "IHDR says %dx%d, %d bits, type %d" % (
        width, height, depth, colourType)
    rows = zlib.decompress(b"".join(body for kind, body in chunks if kind == b"IDAT"))
    assert len(rows) == size * (1 + 4 * size), "image data holds %d bytes" % len(rows)

    picture = Image.open(path)
    picture.load()
    assert picture.mode == "RGBA" and picture.size == (size, size), (picture.mode, picture.size)
    for corner in ((0, 0), (size - 1, 0), (0, size - 1), (size - 1, size - 1)):
        assert picture.getpixel(corner)[3] == 0, "corner %s is not clear" % (corner,)
    red, green, blue, alpha = picture.getpixel((size // 2, size // 2))
    assert alpha == 255 and red > 2 * green and red > 2 * blue, "centre is %s" % ((red, green, blue, alpha),)
    alphas = picture.getchannel("A").getdata()
    assert any(0 < value < 255 for value in alphas), "the edge is not soft"


def main(arguments):
    if len(arguments) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    failures = 0
    for size in map(int, arguments[1:]):
        path = os.path.join(arguments[0], "%dx%d" % (size, size), "apps", "viererreihe.png")
        try:
            checkIcon(path, size)
        except (AssertionError, OSError, zlib.error, struct.error) as failure:
            print("FAIL: %s: %s" % (path, failure))
            failures += 1
    if failures == 0:
        print("icons: all %d sizes passed" % (len(arguments) - 1))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

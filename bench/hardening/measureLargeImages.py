"""Measures what image files of a few kilobytes cost the game when their
headers claim huge sizes, next to files of the same size with honest
headers: the time of the load and of one frame, and the peak resident
memory. Prints one line a case; asserts nothing (the figures depend on the
machine). Run by hand:

    /usr/bin/python3 bench/hardening/measureLargeImages.py build-tests/bench/measureImageCost
"""

import os
import struct
import subprocess
import sys
import tempfile

intMax = 0x7FFFFFFF


def bmpFile(width, height, bitsPerPixel, dataBytes):
    """A file whose header says width x height and which holds `dataBytes`
    bytes of pixel rows (a colour table first for 1 and 8 bits)."""
    table = bytes(4 << bitsPerPixel) if bitsPerPixel <= 8 else b""
    offset = 54 + len(table)
    info = struct.pack("<IiiHHI", 40, width, height, 1, bitsPerPixel, 0) + bytes(20)
    header = b"BM" + struct.pack("<IHHI", offset + dataBytes, 0, 0, offset)
    pixels = bytes((i * 37) & 0xFF for i in range(dataBytes))
    return header + info + table + pixels


cases = [
    # name, width, height, bits per pixel, bytes of pixel rows in the file
    ("honest 32 x 32, 24 bits", 32, 32, 24, 32 * 96),
    ("2147483647 x 1, 24 bits", intMax, 1, 24, 32 * 96),
    ("1 x 2147483647, 24 bits", 1, intMax, 24, 32 * 96),
    ("30000 x 30000, 24 bits", 30000, 30000, 24, 32 * 96),
    ("2147483647 x 2147483647, 24 bits", intMax, intMax, 24, 32 * 96),
    ("honest 256 x 256, 1 bit", 256, 256, 1, 256 * 32),
    ("30000 x 30000, 1 bit (2 rows in the file)", 30000, 30000, 1, 2 * 3752),
    ("1024 x 2147483647, 1 bit (64 rows)", 1024, intMax, 1, 64 * 128),
    ("2147483647 x 2, 32 bits", intMax, 2, 32, 32 * 96),
    ("honest 800 x 700, 24 bits", 800, 700, 24, 700 * 2400),
]


def main(arguments):
    tool = arguments[0]
    with tempfile.TemporaryDirectory() as directory:
        for name, width, height, bits, dataBytes in cases:
            path = os.path.join(directory, "image.bmp")
            with open(path, "wb") as file:
                file.write(bmpFile(width, height, bits, dataBytes))
            result = subprocess.run([tool, path, "50"], capture_output=True, text=True, check=True)
            print("%-44s %7d bytes: %s" % (name, os.path.getsize(path), result.stdout.strip()))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

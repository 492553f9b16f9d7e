"""Decodes one BMP file with PIL, a decoder nobody here wrote, for the
conformance test of the game's loader (tests/presentation/bmpSuiteTest.cpp).

Usage: decodeWithPil.py [--truncated] FILE

Writes to standard output the line "WIDTH HEIGHT INDEXED", then the pixels
top row first as 4 bytes each (red, green, blue, alpha), then, when INDEXED
is 1, one byte a pixel with its colour table index. When PIL refuses the
file it writes "refused MESSAGE" and nothing else. --truncated lets PIL
decode a file that ends inside its pixel rows.
"""

import sys

from PIL import Image, ImageFile


def main(arguments):
    truncated = "--truncated" in arguments
    path = arguments[-1]
    ImageFile.LOAD_TRUNCATED_IMAGES = truncated
    try:
        with Image.open(path) as image:
            image.load()
            indexed = image.mode == "P"
            rgba = image.convert("RGBA").tobytes()
            indices = image.tobytes() if indexed else b""
            size = image.size
    except Exception as error:  # PIL's refusals come as several error types
        sys.stdout.write("refused %s\n" % str(error).replace("\n", " "))
        return 0
    out = sys.stdout.buffer
    out.write(b"%d %d %d\n" % (size[0], size[1], 1 if indexed else 0))
    out.write(rgba)
    out.write(indices)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

#!/usr/bin/python3
"""The licence as the package and the software centre state it: the copyright
file, in Debian's machine-readable format, gives LICENSE's holder and its
text word for word for the whole tree, and the metainfo names the same
licence.

Usage: licenceTest.py LICENSE COPYRIGHT METAINFO
"""

import re
import sys
import xml.etree.ElementTree as ElementTree


def paragraphs(text):
    """The copyright file's paragraphs, each a dict of field to value; a
    field's further lines keep their leading blank, as the format writes them."""
    found = []
    for block in text.split("\n\n"):
        fields = {}
        name = None
        for line in block.splitlines():
            if line.startswith(" "):
                assert name, "a continuation line before any field: %r" % line
                fields[name] += "\n" + line
            else:
                name, _, value = line.partition(":")
                assert name and _, "not a field: %r" % line
                assert name not in fields, "%s twice in one paragraph" % name
                fields[name] = value.strip()
        found.append(fields)
    return found


def unfolded(value):
    """A field's further lines as plain text: the blank taken off, " ." an empty line."""
    lines = value.split("\n")[1:]
    return "\n".join("" if line == " ." else line[1:] for line in lines)


def main(arguments):
    if len(arguments) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    licencePath, copyrightPath, metainfoPath = arguments
    with open(licencePath, encoding="utf-8") as source:
        licence = source.read()
    match = re.fullmatch(r"MIT License\n\nCopyright \(c\) ([^\n]+)\n\n(.+\n)", licence, re.S)
    assert match, "LICENSE is not the MIT licence's title, copyright line and text"
    holder, text = match.group(1), match.group(2).rstrip("\n")

    with open(copyrightPath, encoding="utf-8") as source:
        copyright = source.read()
    assert copyright.endswith("\n") and not copyright.endswith("\n\n"), "the copyright file's last line"
    header, *rest = paragraphs(copyright.rstrip("\n"))
    assert header.get("Format") == "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/", header
    files = {paragraph["Files"]: paragraph for paragraph in rest if "Files" in paragraph}
    licences = {paragraph["License"].split("\n")[0]: paragraph for paragraph in rest if "Files" not in paragraph}
    whole = files.get("*")
    assert whole, "no paragraph for every file: %s" % sorted(files)
    assert whole["Copyright"] == holder, "Copyright %r, LICENSE says %r" % (whole["Copyright"], holder)
    assert whole["License"] == "MIT", "the tree's licence is %r" % whole["License"]
    assert "MIT" in licences, "no paragraph with the MIT licence's text"
    written = unfolded(licences["MIT"]["License"])
    assert written == text, "the MIT licence's text differs from LICENSE's:\n%s" % written
    # Every licence a Files paragraph names has its text, there or on its own.
    for paragraph in files.values():
        name = paragraph["License"].split("\n")[0]
        assert "\n" in paragraph["License"] or name in licences, "no text for %s" % name

    projectLicence = ElementTree.parse(metainfoPath).getroot().findtext("project_license")
    assert projectLicence == "MIT", "the metainfo's project_license is %r" % projectLicence
    print("licence: LICENSE, the copyright file and the metainfo agree")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv[1:]))
    except AssertionError as failure:
        print("FAIL:", failure)
        sys.exit(1)

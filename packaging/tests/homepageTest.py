#!/usr/bin/python3
"""The addresses the build writes for the setting VIERERREIHE_HOMEPAGE: with a
home page, the metainfo gives it and the screenshot under it, the copyright
file's Source and the package's Homepage field give it; with none (the
default), none of them holds an address at all, so nothing a software centre
fetches can fail. An address that is not http or https stops the configure.
Each case configures the tree into a folder of its own, builds nothing and
validates the metainfo written (without the network: no home page set here
exists).

Usage: homepageTest.py CMAKE SOURCE_DIR
"""

import glob
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

page = "https://spiele.example.net/viererreihe"
screenshot = page + "/screenshot.png"
# (what is set, or None for the default; the home page written, or None)
cases = [
    (None, None),
    ("", None),
    (page, page),
    (page + "/", page + "/"),
    # the placeholder an older build folder keeps in its cache
    ("https://viererreihe.example.org/", None),
]
badSettings = ["spiele.example.net/viererreihe", "file:///usr/share/doc/viererreihe"]


def configure(cmake, source, build, setting):
    arguments = [cmake, "-S", source, "-B", build, "-DVIERERREIHE_TESTS=OFF"]
    if setting is not None:
        arguments.append("-DVIERERREIHE_HOMEPAGE=" + setting)
    return subprocess.run(arguments, capture_output=True, text=True, timeout=300)


def writtenAddresses(build):
    """What carries an address in the metainfo, the copyright file and CPack's settings."""
    (metainfo,) = glob.glob(os.path.join(build, "packaging", "*.metainfo.xml"))
    root = ElementTree.parse(metainfo).getroot()
    addresses = {}
    for element in root.iter():
        if element.text and "://" in element.text:
            key = "%s %s" % (element.tag, element.get("type"))
            assert key not in addresses, "two %s elements with an address" % key
            addresses[key] = element.text.strip()
    with open(metainfo, encoding="utf-8") as source:
        assert len(re.findall("://", source.read())) == len(addresses), "an address outside an element's text"
    with open(os.path.join(build, "packaging", "copyright"), encoding="utf-8") as source:
        header = source.read().split("\n\n")[0]
    for line in header.splitlines():
        if line.startswith("Source:"):
            addresses["copyright Source"] = line[len("Source:"):].strip()
    with open(os.path.join(build, "CPackConfig.cmake"), encoding="utf-8") as source:
        match = re.search(r'^set\(CPACK_DEBIAN_PACKAGE_HOMEPAGE "(.*)"\)$', source.read(), re.M)
    if match and match.group(1):
        addresses["package Homepage"] = match.group(1)
    return metainfo, addresses


def main(arguments):
    if len(arguments) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    cmake, source = arguments
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        for number, (setting, written) in enumerate(cases):
            build = os.path.join(scratch, "build%d" % number)
            configured = configure(cmake, source, build, setting)
            if configured.returncode != 0:
                failures.append("%r: configure failed:\n%s" % (setting, configured.stderr))
                continue
            metainfo, addresses = writtenAddresses(build)
            expected = {}
            if written:
                expected = {"url homepage": written, "image source": screenshot, "copyright Source": written,
                            "package Homepage": written}
            if addresses != expected:
                failures.append("%r: written %s, expected %s" % (setting, addresses, expected))
            validated = subprocess.run(["appstreamcli", "validate", "--no-net", "--strict", "--pedantic", metainfo],
                                       capture_output=True, text=True, timeout=60)
            if validated.returncode != 0:
                failures.append("%r: the metainfo does not validate:\n%s" % (setting, validated.stdout))
        for number, setting in enumerate(badSettings):
            configured = configure(cmake, source, os.path.join(scratch, "bad%d" % number), setting)
            if configured.returncode == 0 or "VIERERREIHE_HOMEPAGE must be" not in configured.stderr:
                failures.append("%r: configure ended with status %d, saying:\n%s" % (
                    setting, configured.returncode, configured.stderr))
    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        print("home page: %d settings written as expected, %d refused" % (len(cases), len(badSettings)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

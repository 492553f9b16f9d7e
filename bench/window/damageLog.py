"""What a Wayland client asked its compositor to repaint, read from the log
libwayland-client writes to standard error with WAYLAND_DEBUG=1: every
wl_surface.damage_buffer (buffer pixels) and wl_surface.damage (surface
pixels, the same at scale 1) it sent, and every commit, such as

    [3774463.541]  -> wl_surface@3.damage_buffer(0, 0, 800, 700)
    [3774463.602]  -> wl_surface@3.commit()

Of all the client's surfaces: the picture's and the title bar's."""

import os
import re

damageRequest = re.compile(r"-> wl_surface@\d+\.damage(?:_buffer)?\((-?\d+), (-?\d+), (-?\d+), (-?\d+)\)")
commitRequest = re.compile(r"-> wl_surface@\d+\.commit\(\)")


def logSize(game):
    """Where the game's log ends now: where a later damageSince starts."""
    return os.fstat(game.output.fileno()).st_size


def damageSince(game, offset):
    """{"damagedPixels", "damageRequests", "commits"} of the game's log from
    byte `offset` on."""
    game.output.seek(offset)
    text = game.output.read().decode(errors="replace")
    pixels = requests = 0
    for match in damageRequest.finditer(text):
        _, _, width, height = map(int, match.groups())
        pixels += max(width, 0) * max(height, 0)
        requests += 1
    return {"damagedPixels": pixels, "damageRequests": requests, "commits": len(commitRequest.findall(text))}

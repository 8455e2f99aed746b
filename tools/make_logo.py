#!/usr/bin/env python3
"""Draws the program's logo, a spotlight seen from the front, as the 218 by 218 XPM in
app/images/Logo.xpm: a dark blue disc on a transparent ground with a white rim and lens.

Run it from anywhere; it rewrites the file. The palette is fixed at 123 entries (transparent,
then a ramp from the dark blue to white) so the header never changes with the drawing."""

import math
import os

SIZE = 218
LEVELS = 122            # palette entries besides the transparent one
SAMPLES = 4             # supersampling per axis, for smooth edges inside the disc
DARK_BLUE = (0x12, 0x12, 0x47)
WHITE = (0xFF, 0xFF, 0xFF)
KEY_CHARS = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"


def key(index):
    if index == 0:
        return "  "
    index -= 1
    return KEY_CHARS[index // len(KEY_CHARS)] + KEY_CHARS[index % len(KEY_CHARS)]


def ramp(level):
    t = level / (LEVELS - 1)
    return tuple(round(a + (b - a) * t) for a, b in zip(DARK_BLUE, WHITE))


def shapes(x, y):
    """(inside the disc, white there) for one sample point, in pixel units."""
    c = SIZE / 2
    r = math.hypot(x - c, y - c)
    disc = r <= 100
    rim = 78 <= r <= 88
    # The lens, with a dark crescent cut out towards the upper left as its reflection.
    lens = r <= 56 and math.hypot(x - (c - 20), y - (c - 20)) > 30
    return disc, disc and (rim or lens)


def pixel(px, py):
    disc = white = 0
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            d, w = shapes(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES)
            disc += d
            white += w
    if disc * 2 < SAMPLES * SAMPLES:
        return 0
    return 1 + round(white / disc * (LEVELS - 1))


def main():
    lines = ['"%d %d %d 2 "' % (SIZE, SIZE, LEVELS + 1), '"  c None"']
    for level in range(LEVELS):
        lines.append('"%s c #%02X%02X%02X"' % ((key(level + 1),) + ramp(level)))
    for py in range(SIZE):
        lines.append('"' + "".join(key(pixel(px, py)) for px in range(SIZE)) + '"')
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "app", "images", "Logo.xpm")
    with open(path, "w") as out:
        out.write("/* XPM */\nstatic const char* const Logo_xpm[] = {\n")
        out.write(",\n".join(lines))
        out.write("\n};\n")


if __name__ == "__main__":
    main()

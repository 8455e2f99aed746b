#!/usr/bin/env python3
"""Draws the three 512 x 512 toolbar images (black on transparent) as XPM sources.

Run from the top of the tree: python3 tools/make_toolbar_images.py
Writes app/images/ImportData.xpm, ManualEntry.xpm and Network.xpm.
"""
import math
import os

SIZE = 512


def blank():
    return [[False] * SIZE for _ in range(SIZE)]


def rect(img, x0, y0, x1, y1):
    for y in range(max(0, y0), min(SIZE, y1)):
        for x in range(max(0, x0), min(SIZE, x1)):
            img[y][x] = True


def frame(img, x0, y0, x1, y1, w):
    rect(img, x0, y0, x1, y0 + w)
    rect(img, x0, y1 - w, x1, y1)
    rect(img, x0, y0, x0 + w, y1)
    rect(img, x1 - w, y0, x1, y1)


def polygon(img, pts):
    """Fills a polygon by the even-odd rule, sampling pixel centres."""
    n = len(pts)
    for y in range(SIZE):
        yc = y + 0.5
        xs = []
        for i in range(n):
            (x0, y0), (x1, y1) = pts[i], pts[(i + 1) % n]
            if (y0 <= yc < y1) or (y1 <= yc < y0):
                xs.append(x0 + (yc - y0) * (x1 - x0) / (y1 - y0))
        xs.sort()
        for a, b in zip(xs[0::2], xs[1::2]):
            for x in range(max(0, int(math.ceil(a - 0.5))), min(SIZE, int(math.floor(b - 0.5)) + 1)):
                img[y][x] = True


def thick_line(img, x0, y0, x1, y1, w):
    dx, dy = x1 - x0, y1 - y0
    length = math.hypot(dx, dy)
    nx, ny = -dy / length * w / 2, dx / length * w / 2
    polygon(img, [(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)])


def ring(img, cx, cy, r_out, r_in, a0=0.0, a1=360.0):
    for y in range(SIZE):
        for x in range(SIZE):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            if r_in <= d <= r_out:
                a = math.degrees(math.atan2(cy - (y + 0.5), x + 0.5 - cx)) % 360
                if a0 <= a <= a1:
                    img[y][x] = True


def import_data():
    """A sheet of rows with an arrow pointing into it."""
    img = blank()
    frame(img, 150, 40, 470, 472, 28)
    for y in (140, 210, 280, 350):
        rect(img, 280, y, 420, y + 24)
    thick_line(img, 20, 256, 180, 256, 56)
    polygon(img, [(160, 170), (256, 256), (160, 342)])
    return img


def manual_entry():
    """A pencil writing a line."""
    img = blank()
    thick_line(img, 150, 362, 400, 112, 90)
    polygon(img, [(86, 426), (118, 330), (182, 394)])
    thick_line(img, 380, 92, 420, 132, 90)
    rect(img, 60, 450, 460, 474)
    return img


def network():
    """Waves around a point: the broadcast poll."""
    img = blank()
    ring(img, 256, 300, 40, 0)
    for r in (120, 200):
        ring(img, 256, 300, r, r - 32, 45, 135)
    rect(img, 240, 300, 272, 480)
    return img


def write_xpm(path, name, img):
    with open(path, "w") as out:
        out.write("/* XPM */\n")
        out.write(f"static const char* const {name}[] = {{\n")
        out.write('"512 512 2 1 ",\n"  c None",\n". c black",\n')
        rows = ['"' + "".join("." if p else " " for p in row) + '"' for row in img]
        out.write(",\n".join(rows))
        out.write("};\n")


def main():
    here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "app", "images")
    write_xpm(os.path.join(here, "ImportData.xpm"), "ImportData_xpm", import_data())
    write_xpm(os.path.join(here, "ManualEntry.xpm"), "ManualEntry_xpm", manual_entry())
    write_xpm(os.path.join(here, "Network.xpm"), "Network_xpm", network())


if __name__ == "__main__":
    main()

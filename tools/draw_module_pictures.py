#!/usr/bin/python3
"""Draws the module dialog's pictures into data/PICTURES (our own drawings) and enters them in the
manifest: a module (a frame holding a supply and a return line with two branches) and a valve (a
balancing valve symbol on a line with its hand wheel)."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_grid_pictures import canvas, write_pictures  # noqa: E402

SIZE = 48
RED = (200, 40, 40, 255)
BLUE = (40, 80, 200, 255)
GREY = (90, 90, 90, 255)
DARK = (20, 20, 20, 255)


def hline(px, y, x0, x1, colour, width=2):
    for y2 in range(y, y + width):
        for x in range(x0, x1 + 1):
            px[y2][x] = colour


def vline(px, x, y0, y1, colour, width=2):
    for x2 in range(x, x + width):
        for y in range(y0, y1 + 1):
            px[y][x2] = colour


def module():
    # A grey frame; inside it a red supply and a blue return line, each with two branches.
    px = canvas(SIZE)
    hline(px, 2, 2, 45, GREY, 1)
    hline(px, 45, 2, 45, GREY, 1)
    vline(px, 2, 2, 45, GREY, 1)
    vline(px, 45, 2, 45, GREY, 1)
    hline(px, 12, 6, 41, RED)
    hline(px, 34, 6, 41, BLUE)
    for x in (16, 30):
        vline(px, x, 12, 20, RED)
        vline(px, x, 27, 35, BLUE)
        hline(px, 20, x - 3, x + 4, DARK)
        hline(px, 26, x - 3, x + 4, DARK)
        vline(px, x - 3, 20, 27, DARK, 1)
        vline(px, x + 4, 20, 27, DARK, 1)
    return px


def valve():
    # Two triangles meeting at their tips on a line, a stem and a hand wheel above.
    px = canvas(SIZE)
    hline(px, 29, 2, 45, GREY)
    for x in range(10, 38):
        half = abs(x - 24) * 10 // 14
        for y in range(30 - half, 31 + half):
            if x in (10, 37) or y in (30 - half, 30 + half):
                px[y][x] = DARK
    vline(px, 24, 12, 29, DARK)
    hline(px, 10, 16, 32, RED)
    return px


PICTURES = [
    (644, 'module', 'module dialog: a module (frame, supply and return lines with two branches), 48 px', module),
    (645, 'valve', 'module dialog: a valve (balancing valve on a line, hand wheel), 48 px', valve),
]

if __name__ == '__main__':
    write_pictures(PICTURES)

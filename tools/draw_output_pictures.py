#!/usr/bin/python3
"""Draws the tools pane outputs' pictures into data/PICTURES (our own drawings) and enters them in the
manifest: the icons of the calculation output's message kinds (error, warning, information)."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_grid_pictures import canvas, write_pictures  # noqa: E402

RED = (200, 30, 30, 255)
AMBER = (240, 180, 20, 255)
BLUE = (30, 90, 200, 255)
WHITE = (255, 255, 255, 255)
BLACK = (20, 20, 20, 255)


def disc(px, colour):
    c = 7.5
    for y in range(16):
        for x in range(16):
            if (x - c) ** 2 + (y - c) ** 2 <= 7.3 ** 2:
                px[y][x] = colour


def error():
    # A red disc with a white cross.
    px = canvas(16)
    disc(px, RED)
    for i in range(4, 12):
        for w in (0, 1):
            px[i][min(15, i + w)] = WHITE
            px[i][min(15, 15 - i + w - 1)] = WHITE
    return px


def warning():
    # An amber triangle standing on its base, a black exclamation mark in it.
    px = canvas(16)
    for y in range(1, 15):
        half = (y - 1) * 7.5 / 13
        for x in range(16):
            if abs(x + 0.5 - 8) <= half + 0.5:
                px[y][x] = AMBER
    for y in range(5, 11):
        px[y][7] = px[y][8] = BLACK
    px[12][7] = px[12][8] = px[13][7] = px[13][8] = BLACK
    return px


def information():
    # A blue disc with a white "i".
    px = canvas(16)
    disc(px, BLUE)
    px[3][7] = px[3][8] = px[4][7] = px[4][8] = WHITE
    for y in range(6, 13):
        px[y][7] = px[y][8] = WHITE
    px[12][6] = px[12][9] = WHITE
    return px


PICTURES = [
    (2063, 'msgerror', 'calculation output: an error (red disc, white cross), 16 px', error),
    (2065, 'msginfo', 'calculation output: an information (blue disc, white i), 16 px', information),
    (2085, 'msgwarning', 'calculation output: a warning (amber triangle, black exclamation mark), 16 px', warning),
]

if __name__ == '__main__':
    write_pictures(PICTURES)

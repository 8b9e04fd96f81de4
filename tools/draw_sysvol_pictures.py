#!/usr/bin/python3
"""Draws the pictures of the system-volume and additional-piping dialogs into data/PICTURES (our own
drawings) and enters them in the manifest: the waste bin of a data row, the plus of the new row, the
pipe of the piping button, and the water-content button of the heating panel (lists editable or
supplying the value)."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_grid_pictures import canvas, write_pictures  # noqa: E402

GREY = (110, 110, 110, 255)
LIGHT = (200, 200, 200, 255)
GREEN = (30, 150, 50, 255)
YELLOW = (235, 200, 40, 255)
DARK = (140, 110, 10, 255)
BLUE = (40, 110, 200, 255)
BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)


def fill(px, x0, y0, x1, y1, edge, face):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            px[y][x] = edge if x in (x0, x1) or y in (y0, y1) else face


def bin_():
    # A grey bin with a lid and three ribs.
    px = canvas(16)
    fill(px, 3, 2, 12, 3, BLACK, GREY)
    fill(px, 6, 0, 9, 1, BLACK, GREY)
    fill(px, 4, 4, 11, 15, BLACK, LIGHT)
    for x in (6, 8, 10):
        for y in range(6, 14):
            px[y][x] = GREY
    return px


def plus():
    # A green plus on a white disc edge.
    px = canvas(16)
    fill(px, 6, 2, 9, 13, BLACK, GREEN)
    fill(px, 2, 6, 13, 9, BLACK, GREEN)
    for y in range(7, 9):
        for x in range(3, 13):
            px[y][x] = GREEN
    return px


def pipe():
    # A yellow pipe with a flange at each end.
    px = canvas(16)
    fill(px, 0, 5, 15, 10, DARK, YELLOW)
    fill(px, 0, 3, 2, 12, DARK, YELLOW)
    fill(px, 13, 3, 15, 12, DARK, YELLOW)
    return px


def lists(locked):
    # A small table of three rows; a blue drop over it while the lists give the value.
    px = canvas(18)
    fill(px, 1, 2, 16, 15, BLACK, WHITE)
    for y in (6, 10):
        for x in range(2, 16):
            px[y][x] = GREY
    if locked:
        fill(px, 10, 8, 16, 16, BLACK, BLUE)
    return px


PICTURES = [
    (2105, 'sysvolbin', 'system volume: delete the row, a waste bin, 16 px', bin_),
    (2107, 'sysvollists', 'heating panel: the water content from lists, 18 px', lambda: lists(False)),
    (2108, 'sysvollistsused', 'heating panel: the lists give the water content, 18 px', lambda: lists(True)),
    (2110, 'sysvolplus', 'system volume: add a row, a green plus, 16 px', plus),
    (2112, 'sysvolpipe', 'system volume: additional piping, a yellow pipe, 16 px', pipe),
]

if __name__ == '__main__':
    write_pictures(PICTURES)

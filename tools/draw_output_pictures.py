#!/usr/bin/python3
"""Draws the tools pane outputs' pictures into data/PICTURES (our own drawings) and enters them in the
manifest: the icons of the calculation output's message kinds (error, warning, information) and of
the batch rows' results (one product, one with relaxed criteria, several with relaxed criteria)."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_grid_pictures import canvas, write_pictures  # noqa: E402

RED = (200, 30, 30, 255)
AMBER = (240, 180, 20, 255)
BLUE = (30, 90, 200, 255)
WHITE = (255, 255, 255, 255)
BLACK = (20, 20, 20, 255)
GREEN = (30, 150, 40, 255)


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


def tick(px):
    # A green tick, two pixels thick, from the left middle down and up to the top right.
    for x in range(2, 7):
        y = 7 + (x - 2)
        px[y][x] = px[y - 1][x] = GREEN
    for x in range(6, 15):
        y = 11 - (x - 6)
        px[y][x] = px[y - 1][x] = GREEN


def small_i(px, x0=11):
    # A small blue "i" in the top right corner, on a white patch.
    for y in range(0, 7):
        for x in range(x0 - 1, 16):
            px[y][x] = WHITE
    px[0][x0 + 1] = px[0][x0 + 2] = BLUE
    for y in range(2, 7):
        px[y][x0 + 1] = px[y][x0 + 2] = BLUE


def one_solution():
    px = canvas(16)
    tick(px)
    return px


def one_relaxed():
    px = canvas(16)
    tick(px)
    small_i(px)
    return px


def several_relaxed():
    px = warning()
    small_i(px)
    return px


PICTURES = [
    (2063, 'msgerror', 'calculation output: an error (red disc, white cross), 16 px', error),
    (2065, 'msginfo', 'calculation output: an information (blue disc, white i), 16 px', information),
    (2077, 'batchone', 'batch row: one product (green tick), 16 px', one_solution),
    (2083, 'batchonerelaxed', 'batch row: one product with relaxed criteria (green tick, blue i), 16 px', one_relaxed),
    (2084, 'batchseveralrelaxed', 'batch row: several products with relaxed criteria (amber triangle, blue i), 16 px',
     several_relaxed),
    (2085, 'msgwarning', 'calculation output: a warning (amber triangle, black exclamation mark), 16 px', warning),
]

if __name__ == '__main__':
    write_pictures(PICTURES)

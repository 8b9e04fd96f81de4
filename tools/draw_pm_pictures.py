#!/usr/bin/python3
"""Draws the pressure-maintenance result view's pictures into data/PICTURES (our own drawings, 16 px) and
enters them in the manifest: how a vessel or a unit is installed, the degasser and water make-up devices,
and the medal of the best price index."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_grid_pictures import canvas, write_pictures  # noqa: E402

S = 16
RED = (200, 40, 40, 255)
GREY = (110, 110, 110, 255)
LIGHT = (200, 200, 200, 255)
BLUE = (40, 90, 190, 255)
GOLD = (230, 180, 30, 255)
DARK = (120, 80, 10, 255)
BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)


def rect(px, x0, y0, x1, y1, edge, face):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            px[y][x] = edge if x in (x0, x1) or y in (y0, y1) else face


def vessel(wall):
    # A red rounded vessel; hung on a wall (grey bar on the left) or standing on feet.
    px = canvas(S)
    top, bottom = (1, 12) if wall else (0, 12)
    for y in range(top, bottom + 1):
        for x in range(4, 12):
            rounded = (y in (top, bottom)) and x in (4, 11)
            if not rounded:
                px[y][x] = RED if 4 < x < 11 and top < y < bottom else BLACK
    if wall:
        rect(px, 0, 0, 1, 15, GREY, GREY)
        rect(px, 2, 5, 3, 6, GREY, GREY)
    else:
        for y in (13, 14, 15):
            px[y][5] = px[y][10] = BLACK
    return px


def unit(floor, box=False):
    # A grey cabinet: on the floor with a base, in a wall box, or free-standing with a display.
    px = canvas(S)
    if box:
        rect(px, 0, 0, 15, 15, GREY, LIGHT)
        rect(px, 3, 3, 12, 12, BLACK, WHITE)
        return px
    rect(px, 3, 1, 12, 13 if floor else 12, BLACK, LIGHT)
    rect(px, 5, 3, 10, 5, BLACK, BLUE)
    if floor:
        rect(px, 1, 14, 14, 15, BLACK, GREY)
    return px


def device(symbol):
    # A blue cabinet with a white sign: the degasser's bubble or the make-up's drop.
    px = canvas(S)
    rect(px, 2, 1, 13, 14, BLACK, BLUE)
    if symbol == 'bubble':
        for y in range(S):
            for x in range(S):
                d = ((x - 7.5) ** 2 + (y - 7.5) ** 2) ** 0.5
                if 2.5 <= d <= 3.6:
                    px[y][x] = WHITE
    else:
        for y in range(4, 12):
            half = max(0, (y - 4) * 0.5) if y < 9 else 3 - (y - 9)
            for x in range(S):
                if abs(x - 7.5) <= half:
                    px[y][x] = WHITE
    return px


def medal():
    # A gold disc with a dark "1" on a short ribbon.
    px = canvas(S)
    for y in range(0, 5):
        px[y][5] = px[y][6] = px[y][9] = px[y][10] = RED
    for y in range(S):
        for x in range(S):
            d = ((x - 7.5) ** 2 + (y - 10) ** 2) ** 0.5
            if d <= 5.5:
                px[y][x] = DARK if d > 4.6 else GOLD
    for y in range(7, 14):
        px[y][8] = DARK
    px[8][7] = DARK
    return px


PICTURES = [
    (2096, 'pmwallvessel', 'pressure maintenance: a vessel hung on a wall, 16 px', lambda: vessel(True)),
    (2098, 'pmfloorunit', 'pressure maintenance: a unit standing on the floor, 16 px', lambda: unit(True)),
    (2099, 'pmunit', 'pressure maintenance: a free-standing unit, 16 px', lambda: unit(False)),
    (2106, 'pmwallbox', 'pressure maintenance: a unit in a wall box, 16 px', lambda: unit(False, True)),
    (2142, 'pmbestprice', 'pressure maintenance: the best price index, a medal with "1", 16 px', medal),
    (2172, 'pmdegasser', 'pressure maintenance: a vacuum degasser, 16 px', lambda: device('bubble')),
    (2173, 'pmmakeup', 'pressure maintenance: a water make-up device, 16 px', lambda: device('drop')),
    (2174, 'pmstandingvessel', 'pressure maintenance: a standing vessel, 16 px', lambda: vessel(False)),
]

if __name__ == '__main__':
    write_pictures(PICTURES)

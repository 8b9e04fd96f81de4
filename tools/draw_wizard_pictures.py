#!/usr/bin/python3
"""Draws the component sheet's icons (padlocks, detail-row buttons, pipe accessories) into
data/PICTURES as our own drawings and enters them in the manifest. The presence icons 767-769
are the network sheet's state pictures (draw_network_pictures.py)."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_grid_pictures import canvas, write_pictures  # noqa: E402

SIZE = 16
CLEAR = (0, 0, 0, 0)


def padlock(body, shackle, is_open):
    # A rounded shackle over a square body with a key hole; open: the shackle lifted to the right.
    px = canvas(SIZE)
    for y in range(7, 15):
        for x in range(3, 13):
            edge = x in (3, 12) or y in (7, 14)
            px[y][x] = tuple(max(0, c - 60) for c in body[:3]) + (255,) if edge else body
    for y in (10, 11):
        px[y][7] = px[y][8] = (40, 40, 40, 255)
    px[12][7] = px[12][8] = (40, 40, 40, 255)
    # The shackle: a bar with two legs; opened it is lifted and its left leg leaves the body.
    top = 0 if is_open else 2
    for x in range(5, 11):
        px[top][x] = shackle
    for y in range(top, 7):
        px[y][10] = shackle
    for y in range(top, top + 3 if is_open else 7):
        px[y][5] = shackle
    return px


def locked():
    return padlock((200, 40, 40, 255), (90, 90, 90, 255), False)


def unlocked():
    return padlock((235, 200, 40, 255), (90, 90, 90, 255), True)


def sign_box(plus):
    # A framed square with a minus (rows shown) or a plus (rows folded).
    px = canvas(SIZE)
    for y in range(3, 13):
        for x in range(3, 13):
            edge = x in (3, 12) or y in (3, 12)
            px[y][x] = (90, 110, 140, 255) if edge else (255, 255, 255, 255)
    for i in range(5, 11):
        px[8][i] = (0, 0, 0, 255)
        if plus:
            px[i][8] = (0, 0, 0, 255)
    return px


def collapsed():
    return sign_box(True)


def expanded():
    return sign_box(False)


def accessories():
    # A pipe bend with three dots: the pipe's fittings and accessories.
    px = canvas(SIZE)
    steel = (112, 144, 183, 255)
    for x in range(1, 10):
        for y in (4, 5, 6):
            px[y][x] = steel
    for y in range(4, 14):
        for x in (8, 9, 10):
            px[y][x] = steel
    for x in (3, 6, 12):
        px[11][x] = px[12][x] = (60, 60, 60, 255)
    return px


PICTURES = [
    (754, 'rowsfolded', 'component sheet: detail rows folded (plus sign)', collapsed),
    (755, 'rowsshown', 'component sheet: detail rows shown (minus sign)', expanded),
    (772, 'pipeaccessories', 'component sheet: the pipe accessories button', accessories),
    (2005, 'padlockclosed', 'component sheet: component locked (closed red padlock)', locked),
    (2006, 'padlockopen', 'component sheet: component not locked (open yellow padlock)', unlocked),
]

if __name__ == '__main__':
    write_pictures(PICTURES)

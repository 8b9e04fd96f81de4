#!/usr/bin/python3
"""Draws the result views' button pictures into data/PICTURES (our own drawings, 16 px) and enters them in
the manifest: the two-state box, show or hide the other valves, expand or collapse rows and groups, and the
control valves' characteristic and push/pull pictures."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_grid_pictures import canvas, write_pictures  # noqa: E402

S = 16
GREEN = (20, 140, 40, 255)
DARK = (10, 80, 20, 255)
WHITE = (255, 255, 255, 255)
BLACK = (0, 0, 0, 255)
GREY = (120, 120, 120, 255)
FACE = (245, 245, 245, 255)


def disc():
    px = canvas(S)
    for y in range(S):
        for x in range(S):
            d = ((x - 7.5) ** 2 + (y - 7.5) ** 2) ** 0.5
            if d <= 7.5:
                px[y][x] = DARK if d > 6.5 else GREEN
    return px


def triangle(px, down, colour, top=4, height=7):
    # A filled triangle pointing down (or up), centred.
    for i in range(height):
        y = top + i if down else top + height - 1 - i
        half = (height - 1 - i) * 0.9
        for x in range(S):
            if abs(x - 7.5) <= half + 0.5:
                px[y][x] = colour


def arrows_down():
    # Rows hidden: a green round button with an arrow down (opens them).
    px = disc()
    triangle(px, True, WHITE)
    return px


def arrows_up():
    # Rows shown: the arrow points up (closes them).
    px = disc()
    triangle(px, False, WHITE)
    return px


def box(checked):
    px = canvas(S)
    for y in range(1, 15):
        for x in range(1, 15):
            px[y][x] = GREY if x in (1, 14) or y in (1, 14) else FACE
    if checked:
        for x in range(4, 12):
            y = 8 + (x - 4) // 2 if x < 7 else 10 - (x - 7)
            for w in (0, 1):
                if 1 < y - w < 14:
                    px[y - w][x] = BLACK
    return px


def inward():
    # Other rows shown: two arrows pointing inward (press to close them).
    px = canvas(S)
    triangle(px, True, BLACK, top=1, height=6)
    triangle(px, False, BLACK, top=9, height=6)
    for x in range(2, 14):
        px[7][x] = px[8][x] = GREY
    return px


def outward():
    # Other rows hidden: two arrows pointing outward (press to show them).
    px = canvas(S)
    triangle(px, False, BLACK, top=0, height=6)
    triangle(px, True, BLACK, top=10, height=6)
    for x in range(2, 14):
        px[7][x] = px[8][x] = GREY
    return px


def boxed(sign):
    px = canvas(S)
    for y in range(2, 14):
        for x in range(2, 14):
            px[y][x] = GREY if x in (2, 13) or y in (2, 13) else WHITE
    for x in range(5, 11):
        px[7][x] = px[8][x] = BLACK
    if sign == '+':
        for y in range(5, 11):
            px[y][7] = px[y][8] = BLACK
    return px


BLUE = (30, 80, 170, 255)
RED = (190, 40, 30, 255)


def axes():
    # Flow over opening: the two axes of a characteristic.
    px = canvas(S)
    for i in range(1, 15):
        px[14][i] = px[i][1] = GREY
    return px


def curve(kind):
    # The characteristic from the lower left to the upper right: straight, bowed (equal
    # percentage) or a dashed line (not known).
    px = axes()
    for x in range(2, 15):
        t = (x - 2) / 12.0
        f = t if kind == 'linear' else t ** 2.4 if kind == 'equal' else t
        y = int(round(13 - 11 * f))
        if kind == 'undefined' and x % 3 == 0:
            continue
        px[y][x] = BLUE
        if kind != 'undefined' and y + 1 < 14:
            px[y + 1][x] = BLUE
    return px


def heat_exchanger():
    # The linear characteristic with a small heat exchanger coil in the upper left.
    px = curve('linear')
    for x in range(3, 8):
        px[3][x] = RED
        px[6][x] = RED
    for y in range(3, 7):
        px[y][3 if y % 2 else 7] = RED
    return px


def stem(push):
    # A valve seat with its stem and an arrow: down (push to close) or up (pull to close).
    px = canvas(S)
    for x in range(3, 13):
        px[13][x] = px[14][x] = BLACK
    for y in range(4, 12):
        px[y][7] = px[y][8] = GREY
    for x in range(5, 11):
        px[12][x] = GREY
    triangle(px, push, BLUE, top=1 if not push else 5, height=5)
    return px


PICTURES = [
    (782, 'buttonboxoff', 'result views: two-state box, state 0 (empty box), 16 px', lambda: box(False)),
    (784, 'buttonboxon', 'result views: two-state box, state 1 (ticked box), 16 px', lambda: box(True)),
    (788, 'pushtoclose', 'control valves: push to close, a stem with an arrow down, 16 px', lambda: stem(True)),
    (789, 'pulltoclose', 'control valves: pull to close, a stem with an arrow up, 16 px', lambda: stem(False)),
    (790, 'charlinear', 'control valves: linear characteristic, a straight line, 16 px', lambda: curve('linear')),
    (791, 'charequalpercentage', 'control valves: equal-percentage characteristic, a bowed line, 16 px',
     lambda: curve('equal')),
    (792, 'charundefined', 'control valves: characteristic not known, a dashed line, 16 px',
     lambda: curve('undefined')),
    (793, 'charheatexchanger', 'control valves: linear characteristic for heat exchangers, a line and a coil, 16 px',
     heat_exchanger),
    (2015, 'showpriorities', 'result views: other valves hidden, green button with an arrow down, 16 px', arrows_down),
    (2017, 'hidepriorities', 'result views: other valves shown, green button with an arrow up, 16 px', arrows_up),
    (2025, 'groupcollapsed', 'result views: group hidden, a boxed plus, 16 px', lambda: boxed('+')),
    (2028, 'rowsoutward', 'result views: other rows hidden, two arrows pointing outward, 16 px', outward),
    (2029, 'rowsinward', 'result views: other rows shown, two arrows pointing inward, 16 px', inward),
    (2030, 'groupexpanded', 'result views: group shown, a boxed minus, 16 px', lambda: boxed('-')),
]

if __name__ == '__main__':
    write_pictures(PICTURES)

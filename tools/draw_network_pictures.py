#!/usr/bin/python3
"""Draws the network sheet's pictures into data/PICTURES (our own drawings) and enters them in the
manifest: the row-5 edit icons, the three-state icons, the navigation icons of column 1 and the
branch pictures of the distribution pipes."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_grid_pictures import canvas, write_pictures  # noqa: E402

BLACK = (30, 30, 30, 255)
GREY = (110, 110, 110, 255)
BLUE = (40, 90, 200, 255)
RED = (210, 30, 30, 255)
GREEN = (30, 150, 60, 255)
AMBER = (230, 170, 20, 255)
YELLOW = (250, 215, 90, 255)
WHITE = (255, 255, 255, 255)


def line(px, x0, y0, x1, y1, colour):
    steps = max(abs(x1 - x0), abs(y1 - y0), 1)
    for i in range(steps + 1):
        x = round(x0 + (x1 - x0) * i / steps)
        y = round(y0 + (y1 - y0) * i / steps)
        if 0 <= y < len(px) and 0 <= x < len(px[0]):
            px[y][x] = colour


def rect(px, x0, y0, x1, y1, colour):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            px[y][x] = colour


def pencil():
    # A yellow pencil lying from the bottom left to the top right, dark tip.
    px = canvas(16)
    for d in range(-1, 2):
        line(px, 4 + d, 13, 13 + d, 4, YELLOW)
    line(px, 3, 12, 12, 3, BLACK)
    line(px, 5, 14, 14, 5, BLACK)
    px[14][2] = px[13][2] = px[14][3] = BLACK
    return px


def dropdown():
    # A box with a black downward triangle on its right.
    px = canvas(16)
    rect(px, 1, 4, 14, 11, WHITE)
    for x in range(1, 15):
        px[4][x] = px[11][x] = GREY
    for y in range(4, 12):
        px[y][1] = px[y][14] = GREY
        px[y][9] = GREY
    for i in range(3):
        line(px, 10 + i, 6 + i, 13 - i, 6 + i, BLACK)
    return px


def dropdown_pencil():
    # The drop-down box with a short pencil across its text part: picked or typed.
    px = dropdown()
    line(px, 3, 9, 7, 5, YELLOW)
    line(px, 2, 9, 6, 5, BLACK)
    line(px, 4, 10, 8, 6, BLACK)
    px[10][2] = BLACK
    return px


def disc(colour, mark):
    px = canvas(16)
    for y in range(16):
        for x in range(16):
            if (x - 7.5) ** 2 + (y - 7.5) ** 2 <= 6.8 ** 2:
                px[y][x] = colour
    mark(px)
    return px


def tick(px):
    line(px, 4, 8, 6, 10, WHITE)
    line(px, 6, 10, 11, 5, WHITE)


def dash(px):
    rect(px, 4, 7, 11, 8, WHITE)


def cross(px):
    line(px, 5, 5, 10, 10, WHITE)
    line(px, 10, 5, 5, 10, WHITE)


def arrow_up():
    # A blue arrow pointing up: back to the parent module.
    px = canvas(16)
    for i in range(6):
        line(px, 7 - i, 2 + i, 8 + i, 2 + i, BLUE)
    rect(px, 6, 8, 9, 14, BLUE)
    return px


def tree(letter_r):
    # A small module tree: a root box and two child boxes on a trunk; with R for reverse return.
    px = canvas(16)
    rect(px, 1, 1, 6, 5, BLUE)
    line(px, 3, 6, 3, 13, GREY)
    line(px, 3, 9, 7, 9, GREY)
    line(px, 3, 13, 7, 13, GREY)
    rect(px, 8, 7, 11, 10, GREEN)
    rect(px, 8, 11, 11, 14, GREEN)
    if letter_r:
        line(px, 12, 1, 12, 6, RED)
        line(px, 12, 1, 14, 1, RED)
        line(px, 14, 1, 14, 3, RED)
        line(px, 12, 3, 14, 3, RED)
        line(px, 13, 4, 15, 6, RED)
    return px


def pipe_end():
    # A pipe end closed by a red cross.
    px = canvas(16)
    rect(px, 0, 6, 9, 9, GREY)
    line(px, 9, 3, 15, 12, RED)
    line(px, 15, 3, 9, 12, RED)
    return px


def branch(supply, ret):
    # A vertical main line with a tee to the right: supply on top, return below.
    px = canvas(16)
    if supply:
        line(px, 4, 0, 4, 15, RED)
        line(px, 4, 5, 15, 5, RED)
    if ret:
        line(px, 10 if supply else 4, 0, 10 if supply else 4, 15, BLUE)
        line(px, 10 if supply else 4, 10, 15, 10, BLUE)
    return px


PICTURES = [
    (753, 'branchreturn', 'network sheet: supply branch with its return line (red and blue tees), 16 px',
     lambda: branch(True, True)),
    (762, 'celledit', 'network sheet: the column holds edit cells (a pencil), 16 px', pencil),
    (763, 'celllist', 'network sheet: the column opens a pick list (a drop-down box), 16 px', dropdown),
    (764, 'celllistedit', 'network sheet: the column opens a pick list whose value can also be typed '
     '(a drop-down box with a pencil), 16 px', dropdown_pencil),
    (767, 'stateok', 'network sheet: state 1 (green disc, white tick), 16 px', lambda: disc(GREEN, tick)),
    (768, 'statenone', 'network sheet: state 0 (amber disc, white dash), 16 px', lambda: disc(AMBER, dash)),
    (769, 'statebad', 'network sheet: state -1 (red disc, white cross), 16 px', lambda: disc(RED, cross)),
    (774, 'moduletree', 'network sheet: a child holding circuits (module tree), 16 px', lambda: tree(False)),
    (775, 'moduleup', 'network sheet: up to the parent module (blue arrow), 16 px', arrow_up),
    (2051, 'pipeend', 'network sheet: a pipe end with a red cross, 16 px', pipe_end),
    (2054, 'branchreturnonly', 'network sheet: return branch (blue tee), 16 px', lambda: branch(False, True)),
    (2055, 'moduletreereverse', 'network sheet: a reverse-return module (module tree with an R), 16 px',
     lambda: tree(True)),
    (2056, 'branchsupplyonly', 'network sheet: supply branch without return line (red tee), 16 px',
     lambda: branch(True, False)),
]

if __name__ == '__main__':
    write_pictures(PICTURES)

#!/usr/bin/python3
"""Draws the radiator-sizing picture into data/PICTURES (our own drawing) and enters it in the
manifest: a panel radiator seen from the front, its thermostatic valve on the red supply pipe at
the upper left, its return valve on the blue return pipe at the lower right, with flow arrows."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_grid_pictures import write_pictures  # noqa: E402

W, H = 216, 156
WHITE = (255, 255, 255, 255)
PANEL = (236, 236, 240, 255)
FIN = (196, 198, 206, 255)
EDGE = (110, 112, 120, 255)
RED = (205, 40, 35, 255)
BLUE = (40, 90, 200, 255)
BRASS = (190, 150, 60, 255)
HEAD = (250, 250, 250, 255)
DARK = (60, 60, 60, 255)


def rect(px, x0, y0, x1, y1, colour):
    for y in range(max(0, y0), min(H, y1)):
        for x in range(max(0, x0), min(W, x1)):
            px[y][x] = colour


def frame(px, x0, y0, x1, y1, colour):
    rect(px, x0, y0, x1, y0 + 1, colour)
    rect(px, x0, y1 - 1, x1, y1, colour)
    rect(px, x0, y0, x0 + 1, y1, colour)
    rect(px, x1 - 1, y0, x1, y1, colour)


def arrow(px, x, y, right, colour):
    # A filled head on a short shaft, pointing along the pipe.
    for i in range(9):
        for w in range(-(4 - i // 2), 5 - i // 2):
            xx = x + i if right else x - i
            if 0 <= y + w < H and 0 <= xx < W:
                px[y + w][xx] = colour
    for i in range(-12, 0):
        xx = x + i if right else x - i
        rect(px, xx, y - 1, xx + 1, y + 2, colour)


def valve(px, x, y, colour, head):
    # A brass body across the pipe; a white thermostatic head above it or a small cap.
    rect(px, x - 8, y - 7, x + 8, y + 7, BRASS)
    frame(px, x - 8, y - 7, x + 8, y + 7, DARK)
    if head:
        rect(px, x - 6, y - 24, x + 6, y - 7, HEAD)
        frame(px, x - 6, y - 24, x + 6, y - 7, DARK)
        for yy in range(y - 21, y - 9, 3):
            rect(px, x - 4, yy, x + 4, yy + 1, FIN)
    else:
        rect(px, x - 4, y - 12, x + 4, y - 7, colour)
        frame(px, x - 4, y - 12, x + 4, y - 7, DARK)


def radiator():
    px = [[WHITE for _ in range(W)] for _ in range(H)]
    # The panel with its vertical channels.
    rect(px, 44, 28, 172, 128, PANEL)
    for x in range(50, 168, 8):
        rect(px, x, 32, x + 3, 124, FIN)
    frame(px, 44, 28, 172, 128, EDGE)
    # Supply pipe in at the top left, return pipe out at the bottom right.
    rect(px, 4, 40, 44, 46, RED)
    rect(px, 172, 112, 212, 118, BLUE)
    valve(px, 24, 43, RED, True)
    valve(px, 192, 115, BLUE, False)
    arrow(px, 12, 52, True, RED)
    arrow(px, 204, 126, True, BLUE)
    # Inside the panel the water goes down from supply to return.
    for y in range(56, 100):
        rect(px, 107, y, 110, y + 1, EDGE)
    for i in range(8):
        rect(px, 108 - (4 - i // 2), 100 + i, 108 + (5 - i // 2), 101 + i, EDGE)
    return px


PICTURES = [
    (632, 'radiatorsizing', 'panel radiator with its thermostatic valve on the supply and its return valve', radiator),
]

if __name__ == '__main__':
    write_pictures(PICTURES)

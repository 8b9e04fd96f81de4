#!/usr/bin/python3
"""Draws the tool dialogs' pictures into data/PICTURES (our own drawings) and enters them in the manifest:
the fluid's status (liquid, frozen, no data), the marker of the best pipe and the input and output
marks of the viscosity-correction values."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_grid_pictures import canvas, write_pictures  # noqa: E402

BLUE = (40, 110, 200, 255)
ICE = (70, 150, 220, 255)
RED = (210, 40, 35, 255)
GREEN = (0, 128, 0, 255)


def drop(px, cx, cy, r):
    # A round body under a pointed top.
    for y in range(len(px)):
        for x in range(len(px[0])):
            dx, dy = x + 0.5 - cx, y + 0.5 - cy
            inside = dx * dx + dy * dy <= r * r
            if not inside and dy < 0:
                inside = abs(dx) <= r * (1 + dy / (2.2 * r)) and dy > -2.2 * r
            if inside:
                px[y][x] = BLUE


def liquid():
    px = canvas(32)
    drop(px, 11, 20, 6)
    drop(px, 22, 23, 5)
    return px


def frozen():
    px = canvas(32)
    c = 15.5
    for k in range(6):
        a = k * math.pi / 3
        for t in range(0, 140):
            r = t / 10.0
            for w in (-0.6, 0, 0.6):
                x = c + r * math.cos(a) - w * math.sin(a)
                y = c + r * math.sin(a) + w * math.cos(a)
                px[int(y)][int(x)] = ICE
        # the two short branches of each arm
        for s in (-1, 1):
            b = a + s * math.pi / 4
            for t in range(0, 45):
                r = t / 10.0
                x = c + 8 * math.cos(a) + r * math.cos(b)
                y = c + 8 * math.sin(a) + r * math.sin(b)
                px[int(y)][int(x)] = ICE
    return px


def no_data():
    px = canvas(32)
    for i in range(5, 27):
        for w in (-1, 0, 1):
            px[i][min(31, max(0, i + w))] = RED
            px[i][min(31, max(0, 31 - i + w))] = RED
    return px


def best_marker():
    px = canvas(12)
    for y in range(1, 11):
        half = 5 - abs(y - 5.5) + 0.5
        for x in range(2, 2 + int(half * 1.6) + 1):
            px[y][x] = GREEN
    return px


def input_arrow():
    # A green arrow pointing right, into the value.
    px = canvas(16)
    for y in range(16):
        for x in range(16):
            shaft = 6 <= y <= 9 and 2 <= x <= 8
            head = 8 <= x <= 14 and abs(y + 0.5 - 8) <= (14.5 - x) * 0.9
            if shaft or head:
                px[y][x] = GREEN
    return px


def output_disc():
    # A red disc: the value comes out.
    px = canvas(16)
    for y in range(16):
        for x in range(16):
            dx, dy = x + 0.5 - 8, y + 0.5 - 8
            if dx * dx + dy * dy <= 30:
                px[y][x] = RED
    return px


PICTURES = [
    (609, 'fluidliquid', 'fluid status: liquid (two drops), 32 px', liquid),
    (610, 'fluidfrozen', 'fluid status: frozen (snowflake), 32 px', frozen),
    (611, 'fluidnodata', 'fluid status: no data (red cross), 32 px', no_data),
    (626, 'valueinput', 'viscosity correction: an input value (green arrow), 16 px', input_arrow),
    (627, 'valueoutput', 'viscosity correction: an output value (red disc), 16 px', output_disc),
    (2026, 'bestpipe', 'marker of the best pipe: a green right-pointing triangle, 12 px', best_marker),
]

if __name__ == '__main__':
    write_pictures(PICTURES)

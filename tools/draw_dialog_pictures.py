#!/usr/bin/python3
"""Draws the tool dialogs' pictures into data/PICTURES (our own drawings) and enters them in the manifest:
the fluid's status (liquid, frozen, no data), the marker of the best pipe, the input and output
marks of the viscosity-correction values, the hydronic calculator's tab pictures and the two
directions of the sensor link conversion, the double arrow of the unit conversion and the pipe
series tree images (shared image list 2)."""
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


DARK = (40, 40, 40, 255)
ORANGE = (230, 120, 20, 255)


def strip(width, height):
    return [[(0, 0, 0, 0) for _ in range(width)] for _ in range(height)]


def bow_tie(px, x0, cx, cy, half, colour):
    # A two-way valve: two triangles meeting at their tips.
    for y in range(cy - half, cy + half + 1):
        reach = abs(y - cy)
        for x in range(x0 + cx - half, x0 + cx + half + 1):
            if abs(x - x0 - cx) >= reach:
                px[y][x] = colour


def calculator_tabs():
    px = strip(48, 16)
    # q-Kv-Dp: a valve on its pipe.
    for x in range(0, 16):
        px[8][x] = DARK
    bow_tie(px, 0, 8, 8, 5, BLUE)
    # q-P-DT: a thermometer with a warm bulb.
    for y in range(2, 12):
        for x in (23, 24):
            px[y][x] = DARK
    for y in range(4, 12):
        px[y][23] = px[y][24] = RED
    for y in range(10, 15):
        for x in range(21, 27):
            if (x - 23.5) ** 2 + (y - 12.5) ** 2 <= 6.5:
                px[y][x] = RED
    # q-Valve-Dp: a valve with its handwheel.
    bow_tie(px, 32, 8, 10, 5, BLUE)
    for x in range(36, 45):
        px[2][x] = DARK
    for y in range(2, 10):
        px[y][40] = DARK
    return px


def direction_arrow(right):
    px = canvas(24)
    for y in range(10, 14):
        for x in range(3, 16):
            px[y][x if right else 23 - x] = ORANGE
    for y in range(4, 20):
        reach = 8 - abs(y - 11.5)
        for x in range(15, 15 + int(reach) + 1):
            px[y][x if right else 23 - x] = ORANGE
    return px


def double_arrow():
    # A grey shaft with a head at each end: the value converts both ways.
    px = canvas(32)
    grey = (90, 90, 90, 255)
    for y in range(32):
        for x in range(32):
            shaft = 14 <= y <= 17 and 6 <= x <= 25
            left = x <= 10 and abs(y + 0.5 - 16) <= (x - 1.5) * 0.9
            right = x >= 21 and abs(y + 0.5 - 16) <= (30.5 - x) * 0.9
            if shaft or left or right:
                px[y][x] = grey
    return px


def pipe_run(px, x0, colour):
    # A short length of pipe seen from the side, its open end as a ring on the left.
    for y in range(5, 11):
        for x in range(x0 + 3, x0 + 15):
            px[y][x] = colour
    for y in range(4, 12):
        for x in range(x0 + 1, x0 + 5):
            if 2.2 <= math.hypot(x - x0 - 2.5, y - 7.5) <= 3.6:
                px[y][x] = DARK
    for x in range(x0 + 3, x0 + 15):
        px[5][x] = px[10][x] = DARK


def pipe_series_images():
    # 0 a catalogue series (grey pipe with a padlock), 1 a spare blue pipe, 2 the user's series
    # (blue pipe with a pencil), 3 a spare green pipe, 4 the default mark drawn over the others
    # (a yellow star at the lower right).
    px = strip(80, 16)
    grey = (150, 150, 150, 255)
    pipe_run(px, 0, grey)
    for y in range(9, 15):
        for x in range(9, 15):
            px[y][x] = (200, 160, 40, 255)
    for y in range(6, 9):
        px[y][10] = px[y][13] = DARK
    px[6][11] = px[6][12] = DARK
    pipe_run(px, 16, BLUE)
    pipe_run(px, 32, BLUE)
    for i in range(7):
        px[14 - i][38 + i] = ORANGE
        px[13 - i][38 + i] = ORANGE
    px[14][37] = DARK
    pipe_run(px, 48, GREEN)
    yellow = (240, 200, 20, 255)
    cx, cy = 64 + 11.5, 11.5
    for y in range(7, 16):
        for x in range(64 + 7, 80):
            angle = math.atan2(y - cy, x - cx)
            reach = 4.3 if int(((angle + math.pi) / (2 * math.pi)) * 10) % 2 == 0 else 2.0
            if math.hypot(x - cx, y - cy) <= reach:
                px[y][x] = yellow
    return px


PICTURES = [
    (609, 'fluidliquid', 'fluid status: liquid (two drops), 32 px', liquid),
    (610, 'fluidfrozen', 'fluid status: frozen (snowflake), 32 px', frozen),
    (611, 'fluidnodata', 'fluid status: no data (red cross), 32 px', no_data),
    (612, 'doublearrow', 'unit conversion: a double arrow between the two values, 32 px', double_arrow),
    (626, 'valueinput', 'viscosity correction: an input value (green arrow), 16 px', input_arrow),
    (627, 'valueoutput', 'viscosity correction: an output value (red disc), 16 px', output_disc),
    (2023, 'imagelist2', 'shared image list 2 (black is transparent): the pipe series tree, a catalogue series, '
     'a spare pipe, a user\'s series, a spare pipe and the default mark, 16 px each', pipe_series_images),
    (2026, 'bestpipe', 'marker of the best pipe: a green right-pointing triangle, 12 px', best_marker),
    (2031, 'calculatortabs', 'hydronic calculator tabs: a valve, a thermometer, a valve with handwheel, 16 px each',
     calculator_tabs),
    (2044, 'signaltoflow', 'sensor link conversion from the signal to the flow: an arrow to the left, 24 px',
     lambda: direction_arrow(False)),
    (2045, 'flowtosignal', 'sensor link conversion from the flow to the signal: an arrow to the right, 24 px',
     lambda: direction_arrow(True)),
]

if __name__ == '__main__':
    write_pictures(PICTURES)

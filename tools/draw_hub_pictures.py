#!/usr/bin/python3
"""Draws the hub pictures into data/OSTRELL (our own simple symbols) and writes its manifest.

The hub picture joins these pieces side by side: the manifold body (by the picture number of the
hub's return valve, + 1 with the measuring valve on the secondary side), one piece per station (by
the station valve's number, + 1 for an extension, + 2 with an actuator, + 4 with an EHR actuator),
plugs, the end piece, the position labels painted at (18, 420) of a station piece and the overlay
at (400, 194) of the body; and the outlines that carry the dimension text at (100, 430).
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_grid_pictures import png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'data', 'OSTRELL')

WHITE = (255, 255, 255, 255)
DARK = (45, 50, 60, 255)
GREY = (120, 125, 135, 255)
LGREY = (215, 218, 224, 255)
RED = (205, 45, 40, 255)
BLUE = (40, 100, 190, 255)
ORANGE = (235, 140, 30, 255)
GREEN = (40, 150, 70, 255)

HEIGHT = 600            # every piece of the row
SUPPLY_Y, RETURN_Y = 150, 330  # the two headers
STATION_W, PLUG_W, END_W, BODY_W = 150, 150, 90, 560


class Canvas:
    def __init__(self, w, h, colour=WHITE):
        self.w, self.h = w, h
        self.px = [[colour] * w for _ in range(h)]

    def rect(self, x0, y0, x1, y1, c):
        x0, x1 = max(0, int(x0)), min(self.w, int(x1))
        for y in range(max(0, int(y0)), min(self.h, int(y1))):
            row = self.px[y]
            row[x0:x1] = [c] * max(0, x1 - x0)

    def frame(self, x0, y0, x1, y1, c, t=3):
        self.rect(x0, y0, x1, y0 + t, c)
        self.rect(x0, y1 - t, x1, y1, c)
        self.rect(x0, y0, x0 + t, y1, c)
        self.rect(x1 - t, y0, x1, y1, c)

    def circle(self, cx, cy, r, c):
        for y in range(max(0, cy - r), min(self.h, cy + r + 1)):
            for x in range(max(0, cx - r), min(self.w, cx + r + 1)):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.px[y][x] = c

    def triangle(self, apex_x, apex_y, base_x, half, c, vertical=False):
        # A filled triangle from its apex to a base line `half` either side (a valve half).
        span = base_x - apex_x
        steps = abs(span)
        for i in range(steps + 1):
            w = int(half * i / max(1, steps))
            p = apex_x + (i if span > 0 else -i)
            if vertical:
                self.rect(apex_y - w, p, apex_y + w + 1, p + 1, c)
            else:
                self.rect(p, apex_y - w, p + 1, apex_y + w + 1, c)


def pipe_h(cv, y, colour, x0=0, x1=None):
    cv.rect(x0, y - 9, cv.w if x1 is None else x1, y + 9, colour)


def pipe_v(cv, x, y0, y1, colour):
    cv.rect(x - 7, y0, x + 7, y1, colour)


def valve_h(cv, x, y, kind):
    # A two-way valve on a horizontal pipe: bowtie; ball valve with a ball, balancing valve with a
    # handwheel stem.
    cv.triangle(x, y, x - 26, 18, DARK)
    cv.triangle(x, y, x + 26, 18, DARK)
    if kind == 'ball':
        cv.circle(x, y, 8, WHITE)
        cv.rect(x - 2, y - 40, x + 2, y - 8, DARK)
        cv.rect(x - 14, y - 44, x + 14, y - 38, DARK)
    else:
        cv.rect(x - 2, y - 46, x + 2, y, DARK)
        cv.rect(x - 18, y - 50, x + 18, y - 44, DARK)


def valve_v(cv, x, y, kind):
    cv.triangle(y, x, y - 22, 16, DARK, vertical=True)
    cv.triangle(y, x, y + 22, 16, DARK, vertical=True)
    if kind == 'ball':
        cv.circle(x, y, 7, WHITE)
        cv.rect(x + 7, y - 2, x + 34, y + 2, DARK)
    else:
        cv.rect(x, y - 2, x + 38, y + 2, DARK)
        cv.rect(x + 34, y - 14, x + 40, y + 14, DARK)


def headers(cv):
    pipe_h(cv, SUPPLY_Y, RED)
    pipe_h(cv, RETURN_Y, BLUE)


def body(number):
    cv = Canvas(BODY_W, HEIGHT)
    # Main connections come in from the left; the headers run on to the stations.
    headers(cv)
    cv.rect(BODY_W - 40, SUPPLY_Y - 30, BODY_W - 20, RETURN_Y + 30, LGREY)
    headers(cv)
    valve_h(cv, 120, SUPPLY_Y, 'ball')
    valve_h(cv, 120, RETURN_Y, 'ball' if number == 12 else 'balancing')
    if number == 14:
        # The measuring point of the secondary side.
        cv.circle(260, RETURN_Y - 30, 10, GREEN)
        cv.rect(258, RETURN_Y - 30, 262, RETURN_Y - 9, GREEN)
    # Thermometers on both headers.
    for y in (SUPPLY_Y, RETURN_Y):
        cv.rect(330, y - 46, 338, y - 9, GREY)
        cv.circle(334, y - 50, 8, GREY)
    return cv


def station(number):
    variant = number - 22
    extension = variant & 1
    actuator = 'ehr' if variant >= 4 else 'other' if variant >= 2 else None
    cv = Canvas(STATION_W, HEIGHT)
    headers(cv)
    xs, xr = 45, 105
    bottom = HEIGHT - 20
    pipe_v(cv, xs, SUPPLY_Y, bottom, RED)
    pipe_v(cv, xr, RETURN_Y, bottom, BLUE)
    if extension:
        for x in (xs, xr):
            cv.rect(x - 12, bottom - 60, x + 12, bottom - 10, GREY)
    valve_v(cv, xs, 250, 'ball')
    valve_v(cv, xr, 385, 'balancing')
    if actuator:
        colour = ORANGE if actuator == 'ehr' else GREY
        # On the return valve, clear of the position label at (18, 420).
        cv.rect(xr - 18, 412, xr + 22, 452, colour)
        cv.frame(xr - 18, 412, xr + 22, 452, DARK, 2)
    return cv


def plug():
    cv = Canvas(PLUG_W, HEIGHT)
    headers(cv)
    for x, y in ((45, SUPPLY_Y), (105, RETURN_Y)):
        cv.rect(x - 7, y, x + 7, y + 40, GREY)
        cv.rect(x - 14, y + 40, x + 14, y + 52, DARK)
    return cv


def end_piece():
    cv = Canvas(END_W, HEIGHT)
    pipe_h(cv, SUPPLY_Y, RED, 0, 50)
    pipe_h(cv, RETURN_Y, BLUE, 0, 50)
    cv.rect(50, SUPPLY_Y - 30, 64, RETURN_Y + 30, LGREY)
    cv.frame(50, SUPPLY_Y - 30, 64, RETURN_Y + 30, DARK, 2)
    # An air vent on top.
    cv.rect(53, SUPPLY_Y - 60, 61, SUPPLY_Y - 30, GREY)
    cv.circle(57, SUPPLY_Y - 64, 7, GREY)
    return cv


# Seven-segment digits: segments a b c d e f g.
SEGMENTS = {1: 'bc', 2: 'abged', 3: 'abgcd', 4: 'fgbc', 5: 'afgcd', 6: 'afgedc', 7: 'abc', 8: 'abcdefg'}


def digit(cv, x, y, w, h, n, c, t=6):
    mid = y + h // 2
    seg = {
        'a': (x, y, x + w, y + t), 'g': (x, mid - t // 2, x + w, mid + t // 2), 'd': (x, y + h - t, x + w, y + h),
        'f': (x, y, x + t, mid), 'b': (x + w - t, y, x + w, mid),
        'e': (x, mid, x + t, y + h), 'c': (x + w - t, mid, x + w, y + h),
    }
    for s in SEGMENTS[n]:
        cv.rect(*seg[s], c)


def label(n):
    # Digits are not symmetric, so a label shows whether it reads the right way round.
    cv = Canvas(64, 56)
    cv.frame(0, 0, 64, 56, DARK, 3)
    digit(cv, 20, 9, 24, 38, n, DARK)
    cv.rect(6, 46, 14, 50, DARK)  # a foot mark at the lower left
    return cv


def overlay():
    # The flow direction: an arrow from the main connection into the headers.
    cv = Canvas(120, 60)
    cv.rect(10, 26, 86, 34, GREEN)
    cv.triangle(112, 30, 84, 20, GREEN)
    return cv


def outline(stations):
    width = {4: 760, 6: 880, 8: 1000}[stations]
    cv = Canvas(width, 500)
    x0, x1 = 60, width - 60
    cv.frame(x0, 60, x1, 330, DARK, 4)
    for i in range(stations):
        x = x0 + 140 + i * ((x1 - x0 - 200) // max(1, stations - 1) if stations > 1 else 0)
        cv.rect(x - 5, 330, x + 5, 380, GREY)
    # The length as a dimension line under the box.
    cv.rect(x0, 400, x1, 403, DARK)
    cv.triangle(x0, 401, x0 + 16, 8, DARK)
    cv.triangle(x1, 401, x1 - 16, 8, DARK)
    return cv


PICTURES = (
    [(12, 'body-sv', 'manifold body with shut-off valves on both main pipes', lambda: body(12)),
     (13, 'body-bv', 'manifold body with a balancing valve on the return', lambda: body(13)),
     (14, 'body-bv-mvsec', 'manifold body, balancing valve, measuring valve on the secondary side', lambda: body(14))]
    + [(n, 'station-%d' % n, 'station: balancing valve%s%s' % (
        ', extension' if (n - 22) & 1 else '',
        ', EHR actuator' if n - 22 >= 4 else ', actuator' if n - 22 >= 2 else ''), (lambda n=n: station(n)))
       for n in range(22, 28)]
    + [(1100, 'plug', 'plugged position', plug),
       (1300, 'end', 'end piece of the headers', end_piece)]
    + [(5000 + i, 'outline-%d' % s, 'outline of a manifold for up to %d stations' % s, (lambda s=s: outline(s)))
       for i, s in enumerate((4, 6, 8))]
    + [(7000 + n, 'label-%d' % n, 'position label %d' % n, (lambda n=n: label(n))) for n in range(1, 9)]
    + [(7010, 'overlay', 'flow direction over the manifold body', overlay)]
)

MANIFEST_HEAD = ('# Generated by tools/draw_hub_pictures.py: the hub pictures (standing for "Ostrell.dll"), '
                 'number, file, what it shows.\n')


def main():
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, 'manifest.txt'), 'w') as m:
        m.write(MANIFEST_HEAD)
        for number, name, what, draw in PICTURES:
            file = '%d-%s.png' % (number, name)
            png(os.path.join(OUT, file), draw().px)
            m.write('%d\t%s\t%s\n' % (number, file, what))


if __name__ == '__main__':
    main()

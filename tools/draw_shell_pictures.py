#!/usr/bin/python3
"""Draws the application shell's picture strips into data/PICTURES (our own simple symbols) and enters them in the manifest.

Strips: the shared image lists (images of one size left to right), the ribbon's category and
application-menu strips (16 and 32 pixel pairs) and the application button.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_grid_pictures import write_pictures  # noqa: E402

# Colours (no pure black: masked strips take black as transparent).
BLUE = (40, 100, 190)
LBLUE = (110, 170, 235)
GREEN = (40, 150, 70)
RED = (205, 45, 40)
ORANGE = (235, 140, 30)
YELLOW = (240, 200, 40)
GREY = (120, 125, 135)
LGREY = (215, 218, 224)
DARK = (45, 50, 60)
WHITE = (250, 250, 250)
BROWN = (150, 100, 50)
VIOLET = (130, 80, 180)
TEAL = (30, 150, 150)


# ---- shapes in unit coordinates (0..1), each a point test over its bounding box -------------

def rect(x0, y0, x1, y1, c):
    return ((x0, y0, x1, y1), lambda x, y: True, c)


def circle(cx, cy, r, c):
    return ((cx - r, cy - r, cx + r, cy + r), lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, c)


def ring(cx, cy, r, w, c):
    lo = (r - w) ** 2
    return ((cx - r, cy - r, cx + r, cy + r), lambda x, y: lo <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r, c)


def poly(points, c):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]

    def inside(x, y):
        hit = False
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit
    return ((min(xs), min(ys), max(xs), max(ys)), inside, c)


def line(x0, y0, x1, y1, w, c):
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy or 1e-9
    h = w / 2

    def near(x, y):
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
        px, py = x0 + t * dx - x, y0 + t * dy - y
        return px * px + py * py <= h * h
    return ((min(x0, x1) - h, min(y0, y1) - h, max(x0, x1) + h, max(y0, y1) + h), near, c)


def framed(x0, y0, x1, y1, face, edge=DARK, w=0.07):
    return [rect(x0, y0, x1, y1, edge), rect(x0 + w, y0 + w, x1 - w, y1 - w, face)]


def render(shapes, size, height=None):
    # Unit coordinates stretch over size x height pixels (square unless a height is given).
    width, height = size, height or size
    sub = 4 if size <= 16 else 3 if size <= 32 else 2
    px = [[(0, 0, 0, 0) for _ in range(width)] for _ in range(height)]
    acc = [[[0.0, 0.0, 0.0, 0.0] for _ in range(width)] for _ in range(height)]
    for (x0, y0, x1, y1), test, c in shapes:
        a0, a1 = max(0, int(x0 * width) - 1), min(width, int(x1 * width) + 2)
        b0, b1 = max(0, int(y0 * height) - 1), min(height, int(y1 * height) + 2)
        for py in range(b0, b1):
            for pxx in range(a0, a1):
                hits = 0
                for sy in range(sub):
                    y = (py + (sy + 0.5) / sub) / height
                    if y < y0 or y > y1:
                        continue
                    for sx in range(sub):
                        x = (pxx + (sx + 0.5) / sub) / width
                        if x0 <= x <= x1 and test(x, y):
                            hits += 1
                if hits:
                    a = hits / (sub * sub)
                    cell = acc[py][pxx]
                    for k in range(3):
                        cell[k] = c[k] * a + cell[k] * (1 - a)
                    cell[3] = a + cell[3] * (1 - a)
    for y in range(height):
        for x in range(width):
            r, g, b, a = acc[y][x]
            if a > 0.02:
                # Colours are mixed as if over their own face: keep them, not darkened by alpha.
                px[y][x] = (min(255, int(r / a + 0.5)), min(255, int(g / a + 0.5)), min(255, int(b / a + 0.5)), int(a * 255 + 0.5))
    return px


# ---- symbols ------------------------------------------------------------------------------

def g_doc(c):
    return [poly([(.2, .08), (.62, .08), (.82, .28), (.82, .92), (.2, .92)], DARK),
            poly([(.26, .14), (.58, .14), (.76, .32), (.76, .86), (.26, .86)], WHITE),
            line(.34, .45, .68, .45, .06, c), line(.34, .6, .68, .6, .06, c), line(.34, .75, .6, .75, .06, c)]


def g_folder(c):
    return [poly([(.06, .22), (.38, .22), (.46, .32), (.94, .32), (.94, .86), (.06, .86)], BROWN),
            poly([(.06, .4), (.94, .4), (.94, .86), (.06, .86)], c)]


def g_save(c):
    return framed(.1, .1, .9, .9, c) + [rect(.28, .12, .72, .4, WHITE), rect(.58, .16, .66, .36, DARK),
                                        rect(.24, .56, .76, .88, LGREY)]


def g_saveas(c):
    return g_save(c) + [line(.55, .95, .95, .5, .12, ORANGE), line(.5, .98, .56, .9, .08, DARK)]


def g_print(c):
    return [rect(.28, .08, .72, .4, WHITE), rect(.3, .1, .7, .38, LGREY), rect(.08, .36, .92, .76, GREY),
            rect(.12, .4, .88, .72, c), rect(.26, .6, .74, .94, WHITE), line(.32, .74, .68, .74, .05, GREY),
            circle(.8, .48, .05, GREEN)]


def g_printsetup(c):
    return g_print(c) + g_gear(ORANGE, .72, .72, .26)


def g_gear(c, cx=.5, cy=.5, r=.42):
    s = [line(cx - r, cy, cx + r, cy, r * .4, c), line(cx, cy - r, cx, cy + r, r * .4, c),
         line(cx - r * .7, cy - r * .7, cx + r * .7, cy + r * .7, r * .4, c),
         line(cx - r * .7, cy + r * .7, cx + r * .7, cy - r * .7, r * .4, c),
         circle(cx, cy, r * .72, c), circle(cx, cy, r * .3, WHITE)]
    return s


def g_export(c):
    return framed(.06, .2, .6, .9, WHITE) + [line(.3, .5, .8, .5, .14, c),
                                             poly([(.7, .28), (.97, .5), (.7, .72)], c)]


def g_import(c):
    return framed(.4, .2, .94, .9, WHITE) + [line(.05, .5, .55, .5, .14, c),
                                             poly([(.45, .28), (.72, .5), (.45, .72)], c)]


def g_table(c):
    s = framed(.08, .12, .92, .88, WHITE) + [rect(.12, .16, .88, .34, c)]
    for x in (.36, .62):
        s.append(line(x, .16, x, .84, .05, GREY))
    for y in (.52, .7):
        s.append(line(.12, y, .88, y, .05, GREY))
    return s


def g_chart(c):
    return [line(.1, .08, .1, .9, .07, DARK), line(.1, .9, .94, .9, .07, DARK), rect(.2, .55, .34, .86, c),
            rect(.42, .35, .56, .86, ORANGE), rect(.64, .2, .78, .86, GREEN)]


def g_list(c):
    s = []
    for y in (.22, .5, .78):
        s += [rect(.08, y - .08, .24, y + .08, c), line(.34, y, .92, y, .1, DARK)]
    return s


def g_exit(c):
    return framed(.1, .06, .58, .94, BROWN) + [circle(.46, .52, .05, YELLOW), line(.5, .5, .86, .5, .12, c),
                                               poly([(.78, .3), (.98, .5), (.78, .7)], c)]


def g_house(c):
    return [poly([(.5, .06), (.95, .48), (.05, .48)], RED), rect(.16, .46, .84, .92, c), rect(.42, .62, .6, .92, BROWN)]


def g_valve(c):
    return [poly([(.08, .38), (.5, .62), (.92, .38), (.92, .86), (.5, .62), (.08, .86)], c),
            line(.5, .62, .5, .24, .1, DARK), rect(.3, .12, .7, .24, RED)]


def g_pipe(c):
    return [rect(.04, .36, .96, .66, DARK), rect(.04, .41, .96, .61, c), rect(.3, .3, .38, .72, DARK),
            rect(.62, .3, .7, .72, DARK)]


def g_series(c):
    return [rect(.04, .1, .96, .3, c), rect(.04, .4, .96, .6, LBLUE), rect(.04, .7, .96, .9, GREY)]


def g_thermo(c):
    return [ring(.5, .76, .18, .07, DARK), line(.5, .1, .5, .66, .22, DARK), line(.5, .14, .5, .66, .1, WHITE),
            circle(.5, .76, .12, c), line(.5, .36, .5, .7, .1, c)]


def g_gauge(c):
    return [circle(.5, .55, .42, DARK), circle(.5, .55, .36, WHITE), line(.5, .55, .75, .32, .08, c),
            circle(.5, .55, .07, DARK)]


def g_drop(c):
    return [poly([(.5, .05), (.78, .5), (.22, .5)], c), circle(.5, .63, .29, c), circle(.4, .62, .08, WHITE)]


def g_globe(c):
    return [circle(.5, .5, .44, c), ring(.5, .5, .44, .06, DARK), line(.08, .5, .92, .5, .05, WHITE),
            line(.5, .08, .5, .92, .05, WHITE), ring(.5, .5, .24, .05, WHITE)]


def g_book(c):
    return [rect(.14, .08, .86, .92, DARK), rect(.2, .1, .84, .86, c), rect(.22, .84, .84, .9, WHITE),
            line(.36, .3, .72, .3, .07, WHITE)]


def g_info(c):
    return [circle(.5, .5, .45, c), circle(.5, .26, .08, WHITE), rect(.42, .4, .58, .8, WHITE)]


def g_question(c):
    return [circle(.5, .5, .45, c), ring(.5, .38, .18, .08, WHITE), rect(.3, .38, .5, .6, c),
            rect(.45, .5, .56, .64, WHITE), circle(.5, .78, .07, WHITE)]


def g_warning(c):
    return [poly([(.5, .05), (.96, .92), (.04, .92)], DARK), poly([(.5, .15), (.88, .86), (.12, .86)], c),
            rect(.45, .36, .55, .66, DARK), circle(.5, .76, .06, DARK)]


def g_cross(c):
    return [line(.15, .15, .85, .85, .18, c), line(.15, .85, .85, .15, .18, c)]


def g_check(c):
    return [line(.1, .55, .4, .85, .16, c), line(.4, .85, .9, .2, .16, c)]


def g_box(c):
    return framed(.12, .12, .88, .88, WHITE, GREY, .08)


def g_boxcheck(c):
    return g_box(c) + [line(.26, .52, .44, .7, .12, c), line(.44, .7, .76, .3, .12, c)]


def g_arrow(c, direction):
    pts = {'right': [(.06, .38), (.56, .38), (.56, .14), (.94, .5), (.56, .86), (.56, .62), (.06, .62)]}
    p = pts['right']
    if direction == 'left':
        p = [(1 - x, y) for x, y in p]
    elif direction == 'up':
        p = [(y, 1 - x) for x, y in p]
    elif direction == 'down':
        p = [(y, x) for x, y in p]
    return [poly(p, c)]


def g_plus(c):
    return [line(.5, .14, .5, .86, .2, c), line(.14, .5, .86, .5, .2, c)]


def g_minus(c):
    return [line(.14, .5, .86, .5, .2, c)]


def g_magnifier(c, sign=None):
    s = [line(.62, .62, .92, .92, .16, BROWN), circle(.4, .4, .34, DARK), circle(.4, .4, .27, WHITE)]
    if sign in ('+', '-'):
        s.append(line(.26, .4, .54, .4, .09, c))
    if sign == '+':
        s.append(line(.4, .26, .4, .54, .09, c))
    if sign == 'undo':
        s += [ring(.4, .4, .16, .06, c), poly([(.18, .28), (.32, .28), (.26, .44)], c)]
    if sign == '2d':
        s += [line(.26, .4, .54, .4, .06, c), line(.4, .26, .4, .54, .06, c)]
    return s


def g_crosshair(c):
    return [ring(.5, .5, .34, .07, c), line(.5, .04, .5, .96, .06, DARK), line(.04, .5, .96, .5, .06, DARK)]


def g_marker(c):
    return [line(.08, .8, .4, .4, .06, GREY), line(.4, .4, .62, .6, .06, GREY), line(.62, .6, .92, .2, .06, GREY),
            rect(.02, .72, .16, .88, c), rect(.32, .32, .48, .48, c), rect(.54, .52, .7, .68, c), rect(.84, .12, .98, .28, c)]


def g_legend(c):
    return framed(.06, .14, .94, .86, WHITE) + [line(.18, .36, .36, .36, .1, c), line(.46, .36, .82, .36, .06, GREY),
                                                line(.18, .64, .36, .64, .1, ORANGE), line(.46, .64, .82, .64, .06, GREY)]


def g_axis(c):
    s = [line(.14, .06, .14, .86, .08, DARK), line(.14, .86, .96, .86, .08, DARK)]
    for x in (.34, .54, .74, .94):
        s.append(line(x, .8, x, .96, .06, c))
    return s


def g_calendar(c):
    s = framed(.08, .14, .92, .92, WHITE) + [rect(.08, .14, .92, .34, c), rect(.26, .06, .34, .22, DARK),
                                             rect(.66, .06, .74, .22, DARK)]
    for y in (.48, .66, .82):
        for x in (.26, .5, .74):
            s.append(rect(x - .06, y - .05, x + .06, y + .05, GREY))
    return s


def g_clock(c):
    return [circle(.5, .5, .45, DARK), circle(.5, .5, .38, WHITE), line(.5, .5, .5, .2, .08, c),
            line(.5, .5, .72, .62, .08, c)]


def g_network(c):
    return [line(.5, .22, .2, .78, .07, DARK), line(.5, .22, .8, .78, .07, DARK), line(.2, .78, .8, .78, .07, DARK),
            circle(.5, .22, .16, c), circle(.2, .78, .16, GREEN), circle(.8, .78, .16, ORANGE)]


def g_module(c):
    return framed(.1, .1, .9, .9, c) + [circle(.32, .32, .1, WHITE), circle(.68, .32, .1, WHITE),
                                        circle(.5, .68, .1, WHITE), line(.32, .32, .5, .68, .05, WHITE),
                                        line(.68, .32, .5, .68, .05, WHITE)]


def g_tank(c):
    return [circle(.5, .26, .32, DARK), circle(.5, .74, .32, DARK), rect(.18, .26, .82, .74, DARK),
            circle(.5, .26, .26, c), circle(.5, .74, .26, c), rect(.24, .26, .76, .74, c), line(.3, .5, .7, .5, .05, WHITE)]


def g_pump(c):
    return [circle(.5, .5, .44, DARK), circle(.5, .5, .37, c), poly([(.3, .28), (.76, .5), (.3, .72)], WHITE)]


def g_flame(c):
    return [poly([(.5, .04), (.84, .56), (.5, .96), (.16, .56)], RED), poly([(.5, .38), (.66, .66), (.5, .9), (.34, .66)], YELLOW)]


def g_snow(c):
    return [line(.5, .06, .5, .94, .1, c), line(.12, .28, .88, .72, .1, c), line(.12, .72, .88, .28, .1, c)]


def g_link(c):
    return [ring(.32, .6, .22, .08, c), ring(.68, .4, .22, .08, c), line(.36, .56, .64, .44, .09, DARK)]


def g_antenna(c):
    return [rect(.3, .4, .7, .94, DARK), rect(.36, .46, .64, .7, LBLUE), line(.4, .4, .4, .1, .06, DARK),
            circle(.4, .08, .07, c)]


def g_plug(c):
    return [rect(.26, .36, .74, .72, c), rect(.34, .1, .42, .38, DARK), rect(.58, .1, .66, .38, DARK),
            line(.5, .72, .5, .96, .1, DARK)]


def g_update(c):
    return [ring(.5, .5, .4, .12, c), poly([(.5, .0), (.82, .12), (.56, .3)], c)]


def g_user(c):
    return [circle(.5, .3, .2, c), poly([(.14, .94), (.2, .62), (.5, .54), (.8, .62), (.86, .94)], c)]


def g_star(c):
    import math
    pts = []
    for k in range(10):
        r = .46 if k % 2 == 0 else .2
        a = -math.pi / 2 + k * math.pi / 5
        pts.append((.5 + r * math.cos(a), .53 + r * math.sin(a)))
    return [poly(pts, c)]


def g_units(c):
    s = [rect(.04, .32, .96, .68, c)]
    for i, x in enumerate((.16, .28, .4, .52, .64, .76, .88)):
        s.append(line(x, .32, x, .44 if i % 2 else .52, .04, DARK))
    return s


def g_calc(c):
    s = framed(.16, .04, .84, .96, c) + [rect(.26, .12, .74, .32, WHITE)]
    for y in (.46, .62, .78):
        for x in (.32, .5, .68):
            s.append(rect(x - .06, y - .05, x + .06, y + .05, WHITE))
    return s


def g_lang(c):
    return [rect(.06, .12, .94, .66, c), poly([(.2, .64), (.42, .64), (.2, .9)], c), line(.2, .32, .8, .32, .06, WHITE),
            line(.2, .48, .64, .48, .06, WHITE)]


def g_factor(c):
    return [rect(.12, .6, .28, .9, c), rect(.42, .36, .58, .9, c), rect(.72, .12, .88, .9, c), line(.06, .92, .94, .92, .05, DARK)]


def g_pair(glyph, c1, c2):
    def draw(_):
        small = []
        for shapes, dx in ((glyph(c1), -.18), (glyph(c2), .18)):
            for (x0, y0, x1, y1), test, col in shapes:
                def t(x, y, test=test, dx=dx):
                    return test((x - dx - .5) / .62 + .5, (y - .5) / .62 + .5)
                small.append((((x0 - .5) * .62 + .5 + dx, (y0 - .5) * .62 + .5, (x1 - .5) * .62 + .5 + dx, (y1 - .5) * .62 + .5), t, col))
        return small
    return draw


def badge(glyph, mark, c, mc):
    # A symbol with a small second one at its lower right.
    def draw(_):
        shapes = list(glyph(c))
        for (x0, y0, x1, y1), test, col in mark(mc):
            def t(x, y, test=test):
                return test((x - .5) / .5, (y - .5) / .5)
            shapes.append(((x0 * .5 + .5, y0 * .5 + .5, x1 * .5 + .5, y1 * .5 + .5), t, col))
        return shapes
    return draw


SYMBOLS = {
    'doc': g_doc, 'folder': g_folder, 'save': g_save, 'saveas': g_saveas, 'print': g_print, 'printsetup': g_printsetup,
    'gear': g_gear, 'export': g_export, 'import': g_import, 'table': g_table, 'chart': g_chart, 'list': g_list,
    'exit': g_exit, 'house': g_house, 'valve': g_valve, 'pipe': g_pipe, 'series': g_series, 'thermo': g_thermo,
    'gauge': g_gauge, 'drop': g_drop, 'globe': g_globe, 'book': g_book, 'info': g_info, 'question': g_question,
    'warning': g_warning, 'cross': g_cross, 'check': g_check, 'box': g_box, 'boxcheck': g_boxcheck,
    'right': lambda c: g_arrow(c, 'right'), 'left': lambda c: g_arrow(c, 'left'), 'up': lambda c: g_arrow(c, 'up'),
    'down': lambda c: g_arrow(c, 'down'), 'plus': g_plus, 'minus': g_minus, 'search': g_magnifier,
    'zoomin': lambda c: g_magnifier(c, '+'), 'zoomout': lambda c: g_magnifier(c, '-'),
    'zoomundo': lambda c: g_magnifier(c, 'undo'), 'zoom2d': lambda c: g_magnifier(c, '2d'),
    'crosshair': g_crosshair, 'marker': g_marker, 'legend': g_legend, 'axis': g_axis, 'calendar': g_calendar,
    'clock': g_clock, 'network': g_network, 'module': g_module, 'tank': g_tank, 'pump': g_pump, 'flame': g_flame,
    'snow': g_snow, 'link': g_link, 'antenna': g_antenna, 'plug': g_plug, 'update': g_update, 'user': g_user,
    'star': g_star, 'units': g_units, 'calc': g_calc, 'lang': g_lang, 'factor': g_factor,
}
GENERIC = ['valve', 'pipe', 'gauge', 'thermo', 'drop', 'tank', 'pump', 'module', 'network', 'doc', 'folder', 'table',
           'chart', 'list', 'gear', 'info', 'warning', 'check', 'cross', 'plus', 'minus', 'right', 'left', 'up', 'down',
           'search', 'star', 'calc', 'clock', 'series', 'flame', 'snow', 'user', 'book', 'globe']
COLOURS = [BLUE, GREEN, RED, ORANGE, TEAL, VIOLET, LBLUE, BROWN]


def symbol(entry, k=0):
    # An entry is a symbol name, (name, colour) or a drawing function of one colour.
    if callable(entry):
        return entry(COLOURS[k % len(COLOURS)])
    if isinstance(entry, tuple):
        return SYMBOLS[entry[0]](entry[1])
    return SYMBOLS[entry](COLOURS[k % len(COLOURS)])


def strip(entries, size):
    rows = [[] for _ in range(size)]
    for k, entry in enumerate(entries):
        px = render(symbol(entry, k), size)
        for y in range(size):
            rows[y].extend(px[y])
    return rows


def generic(count, offset):
    return [(GENERIC[(i + offset) % len(GENERIC)], COLOURS[(i * 3 + offset) % len(COLOURS)]) for i in range(count)]


# The application menu (bitmaps 1860 and 1861).
APP_MENU = ['doc', 'folder', ('save', BLUE), ('saveas', BLUE), 'print', 'printsetup', 'list', ('export', GREEN),
            ('table', GREEN), ('chart', BLUE), ('list', TEAL), ('gauge', ORANGE), ('series', BLUE), ('import', BLUE),
            ('series', ORANGE), ('network', BLUE), ('exit', RED), ('house', LGREY)]
HOME = [('units', YELLOW), ('series', BLUE), ('gear', GREY), ('up', GREEN), ('down', RED), ('gauge', GREEN),
        ('gauge', RED), ('right', GREEN), ('right', RED), ('lang', TEAL), ('book', GREEN), ('user', BLUE),
        ('info', BLUE), ('doc', ORANGE), ('star', YELLOW), ('info', TEAL), ('book', BLUE), ('gear', RED),
        ('units', ORANGE), ('network', VIOLET)]
PROJECT = [('doc', BLUE), ('network', BLUE), ('gear', GREY), ('check', GREEN), ('gear', ORANGE), ('import', BLUE),
           ('search', BLUE), ('factor', VIOLET), ('drop', BLUE), ('thermo', RED), ('clock', BLUE),
           ('calendar', GREEN), ('calendar', RED), ('calendar', BLUE), ('flame', RED), ('check', TEAL)]
TOOLS = [('valve', BLUE), ('drop', TEAL), ('pipe', GREY), ('valve', ORANGE), ('calc', GREY), ('units', YELLOW),
         ('units', ORANGE), ('plug', VIOLET)]
COMMUNICATION = [('link', BLUE), ('antenna', BLUE), ('plug', GREEN), ('update', GREEN), ('update', BLUE),
                 ('gear', GREY)]
PRODUCT = [('valve', BLUE), ('series', BLUE), ('gear', GREY), ('up', GREEN), ('down', RED), ('gauge', GREEN),
           ('gauge', RED), ('right', GREEN), ('right', RED), ('drop', BLUE), ('thermo', RED), ('check', GREEN),
           ('valve', GREEN), ('table', BLUE), ('search', BLUE), ('snow', LBLUE), ('tank', RED)]
LOGGED = [('chart', BLUE), ('zoomin', GREEN), ('zoomin', GREEN), ('zoomout', RED), ('zoomundo', BLUE),
          ('zoom2d', VIOLET), ('chart', ORANGE), ('crosshair', RED), ('marker', BLUE), ('legend', BLUE),
          ('axis', ORANGE), ('export', GREEN)]

LIST0 = generic(31, 0)
LIST0[13] = ('boxcheck', GREEN)   # select all
LIST0[14] = ('box', GREY)         # unselect all
# The check boxes of the instrument upload tree: not ticked, ticked, not tickable, ticked
# through the parent; 7 stands for no box.
LIST1 = generic(8, 3)
LIST1[0] = ('box', BLUE)
LIST1[1] = ('boxcheck', BLUE)
LIST1[2] = ('box', GREY)
LIST1[3] = ('boxcheck', GREY)
# The instrument upload trees: root, module and circuit pairs (normal, selected), the box open
# and closed, and the overlays 1-5 (10-14).
LIST5 = generic(18, 17)
for first, name in ((0, 'network'), (2, 'module'), (4, 'valve')):
    LIST5[first] = (name, BLUE)
    LIST5[first + 1] = (name, LBLUE)
LIST5[8] = ('box', ORANGE)
LIST5[9] = ('boxcheck', ORANGE)
LIST5[11] = ('cross', RED)
LIST5[12] = ('warning', YELLOW)
LIST5[14] = ('right', GREEN)
# The project tree: pairs (normal, selected) and the overlays.
LIST7 = generic(31, 5)
for first, name, colour in ((0, 'doc', BLUE), (2, 'folder', ORANGE), (4, 'network', BLUE), (6, 'module', BLUE),
                            (8, 'folder', GREEN), (10, 'folder', BLUE), (12, 'chart', BLUE), (14, 'list', BLUE),
                            (16, 'list', TEAL), (18, 'table', BLUE), (20, 'gauge', ORANGE), (25, 'valve', BLUE),
                            (29, 'module', VIOLET)):
    LIST7[first] = (name, colour)
    LIST7[first + 1] = (name, LBLUE if colour != LBLUE else BLUE)
LIST7[22] = ('warning', YELLOW)
LIST7[23] = ('question', RED)
LIST7[24] = ('info', BLUE)
LIST7[27] = ('right', RED)
LIST7[28] = ('cross', RED)
# Product categories by key.
LIST13 = [('valve', BLUE), badge(SYMBOLS['valve'], SYMBOLS['gauge'], GREEN, ORANGE), ('thermo', RED),
          badge(SYMBOLS['valve'], SYMBOLS['gear'], ORANGE, GREY), ('valve', TEAL), ('valve', VIOLET),
          badge(SYMBOLS['valve'], SYMBOLS['right'], BLUE, GREEN), ('module', BLUE), ('drop', TEAL), ('tank', RED),
          g_pair(SYMBOLS['valve'], GREEN, ORANGE), ('valve', GREY)]
# Pressure-maintenance preferences, then further symbols.
LIST15 = [('star', ORANGE), g_pair(SYMBOLS['pump'], BLUE, GREEN), g_pair(SYMBOLS['tank'], RED, ORANGE),
          ('tank', BLUE), ('tank', VIOLET), ('plug', LBLUE), ('snow', LBLUE), ('gauge', GREEN), ('drop', BLUE),
          ('tank', GREY), g_pair(SYMBOLS['pump'], GREEN, GREY)] + generic(11, 9)


def app_button():
    shapes = [circle(.5, .5, .49, DARK), circle(.5, .5, .45, BLUE), circle(.46, .4, .3, LBLUE), circle(.5, .52, .36, BLUE)]
    shapes += g_drop(WHITE)
    return render([(b if i < 4 else ((b[0][0] * .6 + .2, b[0][1] * .6 + .2, b[0][2] * .6 + .2, b[0][3] * .6 + .2),
                                      (lambda x, y, t=b[1]: t((x - .2) / .6, (y - .2) / .6)), b[2]))
                   for i, b in enumerate(shapes)], 45)


# The left pane's tab icons (bitmap 601): project, selection, results, information.
LEFT_TABS = [('doc', BLUE), ('valve', GREEN), ('list', ORANGE), ('info', BLUE)]


def logo(width, height):
    """The program's logo on white, width x height: a drop in a ring, then a supply (red) and a
    return (blue) line with a valve between them, the same drawing at every size."""
    px = [[WHITE + (255,) for _ in range(width)] for _ in range(height)]

    def put(pixels, x0, y0):
        for y, row in enumerate(pixels):
            for x, (r, g, b, a) in enumerate(row):
                if a and 0 <= y0 + y < height and 0 <= x0 + x < width:
                    f = a / 255
                    base = px[y0 + y][x0 + x]
                    px[y0 + y][x0 + x] = tuple(int(c * f + o * (1 - f) + .5) for c, o in zip((r, g, b), base[:3])) + (255,)
    mark = height - 2 * max(1, height // 12)
    put(render([ring(.5, .5, .48, .08, BLUE)] + g_drop(LBLUE), mark), max(1, height // 12), (height - mark) // 2)
    x0 = height + height // 6
    for y0, colour in ((height // 3, RED), (2 * height // 3, BLUE)):
        for y in range(y0 - max(1, height // 16), y0 + max(1, height // 16) + 1):
            for x in range(x0, width - height // 8):
                px[y][x] = colour + (255,)
    valve = height // 2
    put(render(g_valve(GREEN), valve), (x0 + width - height // 8) // 2 - valve // 2, height // 3 - valve // 2)
    return px


def gateway_picture():
    """The update-properties picture: a globe with a download arrow, 36 px."""
    return render(g_globe(BLUE) + g_arrow(GREEN, 'down'), 36)


def about_picture(width, height):
    """The about box's product picture on white: the logo's drop over a supply and a return line
    with a valve between them, larger."""
    return logo(width, height)


# Balancing valve, fixed orifice, venturi valve, commissioning set, measuring valve, return
# valve, and the two kinds whose valves live in other tables.
RV_TYPES = [('valve', BLUE), ('gauge', ORANGE), ('drop', TEAL), ('module', GREEN), ('gauge', VIOLET), ('valve', RED),
            ('valve', GREEN), ('valve', ORANGE)]


def strips():
    out = []

    def add(number, name, what, entries, size):
        out.append((number, name, what, lambda e=entries, s=size: strip(e, s)))

    add(2022, 'imagelist0', 'shared image list 0: group boxes and trees of the dialogs, 16 px', LIST0, 16)
    add(1871, 'imagelist1', 'shared image list 1: check boxes of the instrument upload tree, 16 px', LIST1, 16)
    add(1968, 'imagelist3', 'shared image list 3: the selection dialogs\' group boxes, 16 px', generic(23, 7), 16)
    add(2079, 'imagelist4', 'shared image list 4: the batch selection dialogs, 16 px', generic(23, 13), 16)
    add(1875, 'imagelist5', 'shared image list 5: the instrument upload trees, 16 px', LIST5, 16)
    add(1969, 'imagelist6', 'shared image list 6 (black is transparent): the print dialog, 16 px', generic(14, 21), 16)
    add(607, 'imagelist7', 'shared image list 7 (black is transparent): the project tree, 16 px', LIST7, 16)
    add(667, 'imagelist13', 'shared image list 13: product categories, 48 px', LIST13, 48)
    add(2168, 'imagelist15', 'shared image list 15: pressure-maintenance preferences of the ribbon, 16 px', LIST15, 16)
    add(835, 'ribbonhome16', 'ribbon Home category, 16 px (also shared image list 9)', HOME, 16)
    add(836, 'ribbonhome32', 'ribbon Home category, 32 px', HOME, 32)
    add(837, 'ribbonproduct16', 'ribbon Product and Tech. parameters categories, 16 px', PRODUCT, 16)
    add(838, 'ribbonproduct32', 'ribbon Product and Tech. parameters categories, 32 px', PRODUCT, 32)
    add(839, 'ribbonlogged16', 'ribbon Logged data category, 16 px', LOGGED, 16)
    add(840, 'ribbonlogged32', 'ribbon Logged data category, 32 px', LOGGED, 32)
    add(841, 'ribbonproject16', 'ribbon Project category, 16 px', PROJECT, 16)
    add(842, 'ribbonproject32', 'ribbon Project category, 32 px', PROJECT, 32)
    add(843, 'ribbontools16', 'ribbon Tools category, 16 px', TOOLS, 16)
    add(844, 'ribbontools32', 'ribbon Tools category, 32 px', TOOLS, 32)
    add(1857, 'ribboncomm16', 'ribbon Communication category, 16 px', COMMUNICATION, 16)
    add(1858, 'ribboncomm32', 'ribbon Communication category, 32 px', COMMUNICATION, 32)
    add(1860, 'ribbonmenu16', 'ribbon application menu, 16 px', APP_MENU, 16)
    add(1861, 'ribbonmenu32', 'ribbon application menu, 32 px', APP_MENU, 32)
    out.append((112, 'appbutton', 'the ribbon\'s application button, 45 px', app_button))
    # The balancing-valve types by their number (the first ID of each RVTYPE_TAB entry), for the
    # enabled and the disabled type combo of the individual selection.
    add(623, 'rvtypes', 'the balancing-valve types 1 to 8 of the individual selection, 16 px', RV_TYPES, 16)
    add(2080, 'rvtypesgrey', 'the balancing-valve types 1 to 8, disabled, 16 px', [(n, GREY) for n, _ in RV_TYPES], 16)
    add(601, 'lefttabs', 'the left pane\'s tab icons: project, select, results, info, 16 px', LEFT_TABS, 16)
    # The article list's mark of an article with a tender text: a written sheet.
    out.append((2137, 'tendertext', 'the tender-text mark of the article list, 16 px',
                lambda: render(g_doc(BLUE), 16)))
    out.append((629, 'gateway', 'the update properties: a globe and a download arrow, 36 px', gateway_picture))
    out.append((662, 'about', 'the about box: the logo drawing, 180 x 60 px', lambda: about_picture(180, 60)))
    for number, (w, h), dpi in ((636, (149, 48), '96'), (2133, (186, 60), '120'), (2134, (224, 72), '144')):
        out.append((number, 'logo%d' % h, 'the logo of the left tabs for %s dots per inch, %d x %d px' % (dpi, w, h),
                    lambda w=w, h=h: logo(w, h)))
    return out


if __name__ == '__main__':
    write_pictures(strips())

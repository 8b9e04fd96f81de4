#!/usr/bin/python3
"""Draws the pictures of the project dialogs into data/PICTURES (our own simple symbols) and enters them in the manifest.

648: the two 16-pixel row icons of the list of problems found when a project opens, a no-entry
sign and a warning triangle. 2046: the tip of the day's light bulb. 1991: the password's key.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_grid_pictures import write_pictures  # noqa: E402
from draw_shell_pictures import RED, WHITE, YELLOW, GREY, LGREY, circle, line, poly, rect, render  # noqa: E402


def no_entry():
    return [circle(.5, .5, .47, RED), rect(.2, .42, .8, .58, WHITE)]


def warning():
    return [poly([(.5, .04), (.97, .94), (.03, .94)], RED), poly([(.5, .22), (.82, .84), (.18, .84)], WHITE),
            rect(.45, .38, .55, .66, RED), rect(.45, .72, .55, .8, RED)]


def bulb():
    return [circle(.5, .4, .3, YELLOW), rect(.38, .62, .62, .78, YELLOW), rect(.36, .78, .64, .88, GREY),
            rect(.4, .88, .6, .94, GREY), line(.5, .62, .5, .42, .04, LGREY), line(.42, .42, .58, .42, .04, LGREY)]


def key():
    return [circle(.28, .5, .2, YELLOW), circle(.28, .5, .08, WHITE), rect(.44, .45, .92, .55, YELLOW),
            rect(.74, .55, .8, .7, YELLOW), rect(.84, .55, .9, .66, YELLOW)]


def row(images, size):
    rows = [[] for _ in range(size)]
    for shapes in images:
        px = render(shapes, size)
        for y in range(size):
            rows[y].extend(px[y])
    return rows


PICTURES = [
    (648, 'openingcheck', 'the problems of an opened project: no-entry sign and warning triangle, 16 px',
     lambda: row([no_entry(), warning()], 16)),
    (1991, 'passwordkey', 'the hidden-products password: a key, 32 px', lambda: render(key(), 32)),
    (2046, 'tipbulb', 'the tip of the day: a light bulb, 64 px', lambda: render(bulb(), 64)),
]

if __name__ == '__main__':
    write_pictures(PICTURES)

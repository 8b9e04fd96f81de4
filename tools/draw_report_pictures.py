#!/usr/bin/python3
"""Draws the pictures of the printed pages and of the print preview into data/PICTURES (our own
plain drawings, no maker's mark) and enters them in the manifest.

637 is the header logo (235 x 125, also the start page's faint watermark), 2132 the footer logo
(276 x 125): opaque, an abstract mark of bars and a drop on white. IDB_PRINTPREVIEW16 and
IDB_PRINTPREVIEW32 are the preview's button strips: print, zoom in, zoom out, close, two pages,
one page, next page, previous page. 2007 and 2010 mark the cards of the condensed network tree:
a circuit (a supply and return loop through a terminal unit) and a module (a manifold feeding
three branches), 16 px. 2075 links a quick measurement to the one above it in its chain.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_grid_pictures import write_pictures  # noqa: E402
from draw_shell_pictures import (BLUE, DARK, GREY, LBLUE, ORANGE, WHITE, circle, framed, poly, rect,  # noqa: E402
                                 render, strip)


def opaque(px):
    # A bitmap: every pixel over white.
    out = []
    for row in px:
        line = []
        for r, g, b, a in row:
            k = a / 255
            line.append((int(r * k + 255 * (1 - k) + .5), int(g * k + 255 * (1 - k) + .5),
                         int(b * k + 255 * (1 - k) + .5), 255))
        out.append(line)
    return out


def g_drop(cx, cy, r, c):
    return [circle(cx, cy, r, c), poly([(cx - r * .92, cy - r * .35), (cx, cy - r * 2.3), (cx + r * .92, cy - r * .35)], c)]


def g_header_logo():
    # Three rising bars and a drop beside them, a rule underneath.
    return ([rect(.06, .58, .16, .8, BLUE), rect(.19, .44, .29, .8, BLUE), rect(.32, .3, .42, .8, BLUE)] +
            g_drop(.62, .62, .14, ORANGE) + [rect(.06, .86, .94, .9, GREY)])


def g_footer_logo():
    # A drop between two pipe runs, a rule above.
    return ([rect(.06, .14, .94, .18, GREY), rect(.06, .52, .36, .66, LBLUE), rect(.64, .52, .94, .66, LBLUE)] +
            g_drop(.5, .66, .13, BLUE))


def g_circuit_icon():
    # Supply and return runs joined by a terminal unit.
    return [rect(.08, .2, .7, .32, ORANGE), rect(.08, .68, .7, .8, BLUE)] + framed(.6, .12, .92, .88, WHITE)


def g_module_icon():
    # A header with three branches below it.
    return ([rect(.06, .1, .94, .3, ORANGE)] +
            [rect(x, .3, x + .12, .9, BLUE) for x in (.14, .44, .74)])


def g_link_icon():
    # Two chain links, one above the other: the measurement continues the one above.
    return framed(.3, .04, .7, .5, WHITE) + framed(.3, .5, .7, .96, WHITE) + [rect(.46, .3, .54, .7, DARK)]


def g_pages(count):
    def draw(_):
        if count == 1:
            return framed(.26, .08, .74, .92, WHITE)
        return framed(.04, .14, .48, .86, WHITE) + framed(.52, .14, .96, .86, WHITE)
    return draw


PREVIEW = ['print', ('zoomin', BLUE), ('zoomout', BLUE), ('cross', DARK), g_pages(2), g_pages(1), ('right', BLUE),
           ('left', BLUE)]


def pictures():
    return [
        (637, 'headerlogo', 'header logo of printed pages and the start page watermark, 235 x 125 px',
         lambda: opaque(render(g_header_logo(), 235, 125))),
        (2132, 'footerlogo', 'footer logo of printed pages, 276 x 125 px',
         lambda: opaque(render(g_footer_logo(), 276, 125))),
        (2007, 'treecircuit', 'condensed network tree: a circuit card (a loop through a terminal unit), 16 px',
         lambda: opaque(render(g_circuit_icon(), 16))),
        (2010, 'treemodule', 'condensed network tree: a module card (a header feeding three branches), 16 px',
         lambda: opaque(render(g_module_icon(), 16))),
        (2075, 'measlink', 'quick measurements: the row continues the chain of the row above (two links), 16 px',
         lambda: render(g_link_icon(), 16)),
    ]


def named():
    return [
        ('IDB_PRINTPREVIEW16', 'printpreview16', 'print preview buttons: print, zoom in, zoom out, close, two pages, '
         'one page, next, previous; 16 px', lambda: strip(PREVIEW, 16)),
        ('IDB_PRINTPREVIEW32', 'printpreview32', 'print preview buttons as above, 32 px', lambda: strip(PREVIEW, 32)),
    ]


if __name__ == '__main__':
    write_pictures(pictures(), named())

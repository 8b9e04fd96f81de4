#!/usr/bin/python3
"""Draws the start page's icons and the information tab's tree images into data/PICTURES
(our own simple symbols) and enters them in the manifest.

Icons are 64 pixels square (the page scales them to 32, 48, ...); the page's watermark is the
header logo 637 (tools/draw_report_pictures.py), blended in faintly; 608 is the strip of the
documentation tree: closed folder, open folder, document, selected document, 16 px each (black
is transparent).
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_grid_pictures import write_pictures  # noqa: E402
from draw_shell_pictures import (BLUE, BROWN, DARK, GREEN, GREY, LBLUE, ORANGE, RED, TEAL, VIOLET,  # noqa: E402
                                 WHITE, YELLOW, SYMBOLS, badge, circle, g_pair, line, poly, rect, render, strip,
                                 symbol)

ICON = 64


def g_open_folder(c):
    return [poly([(.06, .22), (.38, .22), (.46, .32), (.86, .32), (.86, .5), (.06, .5)], BROWN),
            poly([(.18, .44), (.98, .44), (.84, .86), (.04, .86)], c)]


def g_selected_doc(c):
    return SYMBOLS['doc'](c) + [rect(.5, .56, .94, .94, ORANGE), line(.58, .76, .7, .88, .07, WHITE),
                                line(.7, .88, .88, .62, .07, WHITE)]


def g_separator(c):
    # A vessel with a vent on top and the flow through it.
    return [rect(.04, .58, .96, .72, DARK), rect(.04, .61, .96, .69, LBLUE), circle(.5, .5, .3, DARK),
            circle(.5, .5, .25, c), rect(.44, .06, .56, .24, DARK), circle(.5, .06, .06, RED),
            circle(.42, .42, .05, WHITE), circle(.56, .56, .04, WHITE)]


# The start page's icons by number: the project commands, the tools, the product families and
# the communication entries.
ICONS = [
    (130, 'recentfile', 'start page: a recent project file', ('doc', ORANGE)),
    (2143, 'startseparators', 'start page: separators and air vents', g_separator),
    (2144, 'startpressmaint', 'start page: pressure maintenance', ('tank', RED)),
    (2145, 'startbalancing', 'start page: manual balancing valves', ('valve', BLUE)),
    (2146, 'startdpc', 'start page: Dp controllers', badge(SYMBOLS['valve'], SYMBOLS['gauge'], GREEN, ORANGE)),
    (2147, 'startbcv', 'start page: balancing and control valves', badge(SYMBOLS['valve'], SYMBOLS['gear'], ORANGE, GREY)),
    (2148, 'startpicv', 'start page: pressure-independent balancing and control valves',
     badge(SYMBOLS['valve'], SYMBOLS['right'], BLUE, GREEN)),
    (2149, 'startcv', 'start page: control valves', ('valve', TEAL)),
    (2150, 'starttrv', 'start page: radiator valves', ('thermo', RED)),
    (2151, 'startviscosity', 'start page: viscosity correction', ('drop', TEAL)),
    (2152, 'startpipedp', 'start page: pipe pressure drop', ('pipe', GREY)),
    (2153, 'startkv', 'start page: Kv values calculation', ('valve', ORANGE)),
    (2154, 'starthydrocalc', 'start page: hydronic calculator', ('calc', GREY)),
    (2155, 'startunits', 'start page: unit conversion', ('units', YELLOW)),
    (2156, 'startferrano', 'start page: sensor-link conversion', ('plug', VIOLET)),
    (2157, 'startopen', 'start page: open a project', ('folder', YELLOW)),
    (2158, 'startnew', 'start page: new project', ('doc', BLUE)),
    (2159, 'startupdate', 'start page: update the program', ('update', GREEN)),
    (2160, 'startvantrix', 'start page: the newer instrument', ('antenna', BLUE)),
    (2161, 'startkordel', 'start page: the older instrument', ('link', BLUE)),
    (2166, 'startshutoff', 'start page: shut-off valves', ('valve', GREY)),
    (2175, 'startdpcbcv', 'start page: combined Dp controller and balancing and control valves',
     g_pair(SYMBOLS['valve'], GREEN, ORANGE)),
]

DOC_TREE = [('folder', YELLOW), lambda _: g_open_folder(YELLOW), ('doc', BLUE), lambda _: g_selected_doc(BLUE)]


def pictures():
    out = []
    for number, name, what, entry in ICONS:
        out.append((number, name, what + ', 64 px', lambda e=entry: render(symbol(e), ICON)))
    out.append((608, 'doctree', 'the information tab\'s tree (black is transparent): closed folder, open folder, '
                'document, selected document, 16 px', lambda: strip(DOC_TREE, 16)))
    return out


if __name__ == '__main__':
    write_pictures(pictures())

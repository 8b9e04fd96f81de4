#!/usr/bin/python3
"""Draws the direct selection's article-tree images into data/PICTURES (our own simple symbols)
and enters them in the manifest.

672 is a strip of nine 16-pixel images (black is transparent): 1 a product or actuator, 2 a
checked one, 5 an accessory or adapter, 6 a checked one, 7 one that cannot be chosen (greyed),
8 one chosen by a rule (checked and locked); 0, 3 and 4 are not used by the tree.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_grid_pictures import write_pictures  # noqa: E402
from draw_shell_pictures import BLUE, GREEN, GREY, LBLUE, ORANGE, SYMBOLS, badge, strip  # noqa: E402

ARTICLE_TREE = [
    ('box', GREY),
    ('valve', BLUE),
    badge(SYMBOLS['valve'], SYMBOLS['check'], BLUE, GREEN),
    ('box', GREY),
    ('box', GREY),
    ('gear', ORANGE),
    badge(SYMBOLS['gear'], SYMBOLS['check'], ORANGE, GREEN),
    ('gear', LBLUE),
    badge(SYMBOLS['gear'], SYMBOLS['boxcheck'], ORANGE, GREY),
]


def pictures():
    return [(672, 'articletree', 'the direct selection\'s article tree (black is transparent): product, checked product, '
             'accessory, checked accessory, accessory that cannot be chosen, accessory chosen by a rule, 16 px',
             lambda: strip(ARTICLE_TREE, 16))]


if __name__ == '__main__':
    write_pictures(pictures())

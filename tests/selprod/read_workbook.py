#!/usr/bin/env python3
"""Reads a workbook the way a spreadsheet user's tools do and prints what it holds as JSON.

openpyxl reads the cells, styles, merges and sizes; the pictures (which openpyxl reads only with
an imaging library) are read from the package: each drawing's anchors and each PNG's size.
"""
import json
import re
import struct
import sys
import zipfile

import openpyxl


def colour(c):
    return c.rgb if c is not None and isinstance(c.rgb, str) else None


def side(s):
    return s.style if s is not None else None


def cells(ws):
    out = {}
    for row in ws.iter_rows():
        for c in row:
            out[c.coordinate] = {
                "value": c.value,
                "type": type(c.value).__name__,
                "style": c.style_id,
                "bold": bool(c.font.b),
                "size": c.font.sz,
                "colour": colour(c.font.color),
                "fill": colour(c.fill.fgColor) if c.fill.fill_type == "solid" else None,
                "borders": [side(c.border.left), side(c.border.right), side(c.border.top), side(c.border.bottom)],
                "horizontal": c.alignment.horizontal,
                "vertical": c.alignment.vertical,
                "wrap": bool(c.alignment.wrap_text),
                "format": c.number_format,
            }
    return out


def pictures(path):
    z = zipfile.ZipFile(path)
    names = z.namelist()
    drawings = {}
    for name in names:
        m = re.fullmatch(r"xl/drawings/drawing(\d+)\.xml", name)
        if not m:
            continue
        xml = z.read(name).decode()
        rels = z.read(f"xl/drawings/_rels/drawing{m.group(1)}.xml.rels").decode()
        targets = dict(re.findall(r'Id="(rId\d+)"[^>]*Target="([^"]+)"', rels))
        anchors = []
        for a in re.findall(r"<xdr:twoCellAnchor.*?</xdr:twoCellAnchor>", xml, re.S):
            nums = [int(v) for v in re.findall(r"<xdr:(?:col|row)>(\d+)</xdr:(?:col|row)>", a)]
            rid = re.search(r'r:embed="(rId\d+)"', a).group(1)
            media = "xl/media/" + targets[rid].split("/")[-1]
            width, height = struct.unpack(">II", z.read(media)[16:24])
            anchors.append({"from": nums[0:2], "to": nums[2:4], "image": media, "size": [width, height]})
        drawings[int(m.group(1))] = anchors
    return names, drawings


def formats(path, n):
    """The format index each cell element of worksheet n names, as the package holds it."""
    xml = zipfile.ZipFile(path).read(f"xl/worksheets/sheet{n}.xml").decode()
    return dict(re.findall(r'<c r="([A-Z]+\d+)" s="(\d+)"', xml))


def valued(path, n):
    """The cells of worksheet n that carry a value in the package, covered cells of a merge too:
    what a reader that ignores merges (a CSV export) shows."""
    xml = zipfile.ZipFile(path).read(f"xl/worksheets/sheet{n}.xml").decode()
    return sorted(re.findall(r'<c r="([A-Z]+\d+)"[^>]*?(?<!/)>(?:<v>|<is>)', xml))


def main():
    path = sys.argv[1]
    wb = openpyxl.load_workbook(path)
    names, drawings = pictures(path)
    book = {
        "entries": names,
        "undeclared": [n for n in names if not n.endswith(".png") and not zipfile.ZipFile(path).read(n).startswith(
            b'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>')],
        "fills": len(wb._fills),
        "formats": len(wb._cell_styles),
        "creator": wb.properties.creator,
        "sheets": [],
    }
    for i, ws in enumerate(wb.worksheets):
        book["sheets"].append({
            "title": ws.title,
            "cells": cells(ws),
            "merges": sorted(str(r) for r in ws.merged_cells.ranges),
            "widths": {k: d.width for k, d in ws.column_dimensions.items()},
            "hidden": sorted(k for k, d in ws.column_dimensions.items() if d.hidden),
            "heights": {str(k): d.height for k, d in ws.row_dimensions.items()},
            "pictures": drawings.get(i + 1, []),
            "formats": formats(path, i + 1),
            "valued": valued(path, i + 1),
        })
    json.dump(book, sys.stdout, default=str)


main()

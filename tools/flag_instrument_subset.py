#!/usr/bin/env python3
"""Flags the objects of the catalogue masters that the hand-held instrument gets (the "\\1" after
the ID of an object's header line): every object of the instrument's tables and, so that the
subset reads back without broken references, every object they name, their tables and the
tables above those up to the root. Then run build_catalogue_sources.py.

    flag_instrument_subset.py          flag the masters in place
    flag_instrument_subset.py --check  exit 1 when a master lacks a flag it needs

The closure follows every word of a body that is the ID of an object (some references are
written in quotes), so it may flag a
little more than the instrument strictly needs; it never clears a flag.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
MASTERS = ROOT / "tools" / "catalogue"

# The tables whose objects the instrument measures or sets.
INSTRUMENT_TABLES = ["REGVALV_TAB", "MEASVALV_TAB", "DPCONTR_TAB"]

# Fragments written by generators: a flag there belongs in the generator.
GENERATED = {"Keldb/25-schemes.txt", "Keldb/20-fluids.txt", "Pipedb"}

HEADER = re.compile(r"^(new:[A-Za-z0-9_]+\()([^)\\]+)(\\.)?(\)->)(\S*)")
# A rule line's marks (">" built in, "!" excluded, "&" implied, "^", "*", "#") are no part of an ID.
WORD = re.compile(r"[^\s\\;|=,{}()\"><!&^*#]+")


def fragments():
    for folder in sorted(p for p in MASTERS.iterdir() if p.is_dir()):
        for path in sorted(folder.glob("*.txt")):
            yield path


def parse():
    """Objects by ID: [path, line index, parent, flagged, body words, inherited base]."""
    objects, lines_of = {}, {}
    for path in fragments():
        lines = path.read_text(encoding="utf-8").split("\n")
        lines_of[path] = lines
        current = None
        for i, line in enumerate(lines):
            m = HEADER.match(line)
            if m:
                current = [path, i, m.group(5), m.group(3) == "\\1", set(), None]
                objects[m.group(2)] = current
                continue
            if current is None:
                continue
            code = line.split("//", 1)[0].strip()
            inherited = re.match(r"^Inherited\(([^)]+)\)", code)
            if inherited:
                current[5] = inherited.group(1)
                continue
            current[4].update(WORD.findall(code))
    return objects, lines_of


def closure(objects):
    wanted = set()
    todo = [i for i, o in objects.items() if o[2] in INSTRUMENT_TABLES] + list(INSTRUMENT_TABLES)
    while todo:
        oid = todo.pop()
        if oid in wanted or oid not in objects:
            continue
        wanted.add(oid)
        _path, _line, parent, _flag, words, base = objects[oid]
        todo += [w for w in words if w in objects]
        if parent:
            todo.append(parent)
        if base:
            todo.append(base)
    return wanted


def main():
    check = "--check" in sys.argv[1:]
    objects, lines_of = parse()
    missing = sorted(i for i in closure(objects) if not objects[i][3])
    if check:
        for oid in missing:
            print(f"{objects[oid][0].relative_to(MASTERS)}:{objects[oid][1] + 1}: {oid} needs the instrument flag")
        return 1 if missing else 0
    problems = []
    for oid in missing:
        path, line, *_ = objects[oid]
        rel = path.relative_to(MASTERS).as_posix()
        if rel in GENERATED or rel.split("/")[0] in GENERATED:
            problems.append(f"{rel}:{line + 1}: {oid} is written by a generator; flag it there")
            continue
        lines_of[path][line] = HEADER.sub(lambda m: m.group(1) + m.group(2) + "\\1" + m.group(4) + m.group(5),
                                          lines_of[path][line], count=1)
    for path, lines in lines_of.items():
        text = "\n".join(lines)
        if path.read_text(encoding="utf-8") != text:
            path.write_text(text, encoding="utf-8")
    for p in problems:
        print(p, file=sys.stderr)
    print(f"{len(missing) - len(problems)} objects flagged")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

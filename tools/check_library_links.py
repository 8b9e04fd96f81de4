#!/usr/bin/env python3
"""Checks that every library of the build links the libraries whose symbols it uses.

A static library that uses another's symbols without linking it links by luck: a program links
only when some other library happens to name the missing one later on its link line, and another
build type (other inlining, other vtables) loses that luck. Reads the list CMake writes
(library-links.txt: one "name file direct-links..." line per static library of ours) and the
libraries' symbols (nm), and names each library that uses a symbol only a library outside its
links defines.

usage: check_library_links.py BUILD-DIR
"""
import subprocess
import sys
from pathlib import Path


def read_links(build):
    libraries = {}
    for line in (Path(build) / "library-links.txt").read_text().splitlines():
        parts = line.split()
        if len(parts) >= 2 and not line.startswith("#"):
            libraries[parts[0]] = (parts[1], [p for p in parts[2:] if p.startswith("tarvello_")])
    return libraries


def symbols(path, undefined):
    args = ["nm", "--undefined-only" if undefined else "--defined-only", path]
    out = subprocess.run(args, capture_output=True, text=True, check=True).stdout
    found = set()
    for line in out.splitlines():
        parts = line.split()
        if undefined and len(parts) == 2 and parts[0] in ("U", "w", "v"):
            found.add(parts[1])
        elif not undefined and len(parts) == 3 and parts[1] in "TDBRVWGSu":
            found.add(parts[2])
    return found


def closure(name, libraries):
    seen, todo = set(), [name]
    while todo:
        for link in libraries.get(todo.pop(), ("", []))[1]:
            if link not in seen:
                seen.add(link)
                todo.append(link)
    return seen


def demangle(name):
    return subprocess.run(["c++filt", name], capture_output=True, text=True).stdout.strip()


def main():
    if len(sys.argv) != 2 or sys.argv[1] in ("-h", "--help"):
        print(__doc__.strip().splitlines()[-1])
        return 0 if len(sys.argv) == 2 else 2
    libraries = read_links(sys.argv[1])
    defined = {name: symbols(path, False) for name, (path, _) in libraries.items() if Path(path).is_file()}
    definers = {}
    for name, syms in defined.items():
        for s in syms:
            definers.setdefault(s, set()).add(name)
    faults = []
    for name in sorted(defined):
        reach = closure(name, libraries) | {name}
        missing = {}
        for s in symbols(libraries[name][0], True) - defined[name]:
            by = definers.get(s)
            if by and not by & reach:
                missing.setdefault(", ".join(sorted(by)), []).append(s)
        for by, syms in sorted(missing.items()):
            faults.append(f"{name} uses {len(syms)} symbol(s) of {by} without linking it, e.g. {demangle(syms[0])}")
    print("\n".join(faults) if faults else f"{len(defined)} libraries link what they use")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())

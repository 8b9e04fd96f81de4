#!/usr/bin/env python3
"""Writes the shipped catalogue sources data/DATA/*.txt and *.xml (UTF-16LE with byte-order
mark, CRLF) from their UTF-8 masters under tools/catalogue/.

Each folder tools/catalogue/<Name>/ holds fragments; they are joined in file-name order into
data/DATA/<Name>.txt, so that separate families of products can be kept apart. A single file
tools/catalogue/<Name>.xml is copied as data/DATA/<Name>.xml.

    build_catalogue_sources.py          write the sources
    build_catalogue_sources.py --check  exit 1 when a written source differs from its masters
"""
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
MASTERS = ROOT / "tools" / "catalogue"
OUT = ROOT / "data" / "DATA"


def encode(text: str) -> bytes:
    text = text.replace("\r\n", "\n").replace("\n", "\r\n")
    return b"\xff\xfe" + text.encode("utf-16-le")


def outputs():
    for d in sorted(p for p in MASTERS.iterdir() if p.is_dir()):
        parts = sorted(d.glob("*.txt"))
        if not parts:
            continue
        text = ""
        for part in parts:
            chunk = part.read_text(encoding="utf-8")
            if chunk and not chunk.endswith("\n"):
                chunk += "\n"
            text += chunk
        yield OUT / (d.name + ".txt"), encode(text)
    for x in sorted(MASTERS.glob("*.xml")):
        yield OUT / x.name, encode(x.read_text(encoding="utf-8"))


def main() -> int:
    check = "--check" in sys.argv[1:]
    stale = []
    OUT.mkdir(parents=True, exist_ok=True)
    for path, data in outputs():
        old = path.read_bytes() if path.exists() else None
        if old == data:
            continue
        if check:
            stale.append(path.relative_to(ROOT))
        else:
            path.write_bytes(data)
    for path in stale:
        print(f"{path} is out of date: run tools/build_catalogue_sources.py", file=sys.stderr)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())

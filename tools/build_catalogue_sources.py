#!/usr/bin/env python3
"""Writes the shipped catalogue sources data/DATA/*.txt and *.xml (UTF-16LE with byte-order
mark, CRLF) from their UTF-8 masters under tools/catalogue/.

Each folder tools/catalogue/<Name>/ holds fragments; they are joined in file-name order into
data/DATA/<Name>.txt, so that separate families of products can be kept apart. Each fragment
begins with a comment line "//@fragment <its path>". A single file
tools/catalogue/<Name>.xml is copied as data/DATA/<Name>.xml.

The catalogue text table data/DATA/KELdbST.xml is made from every list tools/catalogue/KELdbST-*.txt:
lines of a text key, a tab and its English text ("//" starts a comment line). A key listed twice
with different texts is an error.

    build_catalogue_sources.py          write the sources
    build_catalogue_sources.py --check  exit 1 when a written source differs from its masters
"""
import pathlib
import sys
from xml.sax.saxutils import escape

ROOT = pathlib.Path(__file__).resolve().parent.parent
MASTERS = ROOT / "tools" / "catalogue"
OUT = ROOT / "data" / "DATA"


def encode(text: str) -> bytes:
    text = text.replace("\r\n", "\n").replace("\n", "\r\n")
    return b"\xff\xfe" + text.encode("utf-16-le")


TEXT_LISTS = "KELdbST-*.txt"
FRAGMENT_MARK = "//@fragment "


def read_text_lists():
    """The catalogue texts by key, and the problems found in the lists."""
    texts, where, problems = {}, {}, []
    for path in sorted(MASTERS.glob(TEXT_LISTS)):
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            if not line.strip() or line.lstrip().startswith("//"):
                continue
            key, sep, text = line.partition("\t")
            key, text = key.strip(), text.strip()
            place = f"{path.name}:{number}"
            if not sep or not key.startswith("IDS_") or len(key) < 5:
                problems.append(f"{place}: not a line of a text key, a tab and its text")
                continue
            if key in texts and texts[key] != text:
                problems.append(f"{place}: {key} has another text in {where[key]}")
                continue
            texts.setdefault(key, text)
            where.setdefault(key, place)
    return texts, problems


def text_table(texts) -> str:
    lines = ['<?xml version="1.0" encoding="UTF-16"?>', "<root>"]
    for key in sorted(texts):
        lines.append(f"<string><IDS>{escape(key)}</IDS><en>{escape(texts[key])}</en></string>")
    lines.append("</root>")
    return "\n".join(lines) + "\n"


def outputs():
    for d in sorted(p for p in MASTERS.iterdir() if p.is_dir()):
        parts = sorted(d.glob("*.txt"))
        if not parts:
            continue
        text = ""
        for part in parts:
            # The marker names the master of the lines that follow, so that a line number of the
            # joined source leads back to its fragment.
            text += f"{FRAGMENT_MARK}{part.relative_to(ROOT).as_posix()}\n"
            chunk = part.read_text(encoding="utf-8")
            if chunk and not chunk.endswith("\n"):
                chunk += "\n"
            text += chunk
        yield OUT / (d.name + ".txt"), encode(text)
    for x in sorted(MASTERS.glob("*.xml")):
        yield OUT / x.name, encode(x.read_text(encoding="utf-8"))
    texts, _ = read_text_lists()
    if texts:
        yield OUT / "KELdbST.xml", encode(text_table(texts))


def main() -> int:
    check = "--check" in sys.argv[1:]
    stale = []
    _, problems = read_text_lists()
    for problem in problems:
        print(problem, file=sys.stderr)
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
    return 1 if stale or problems else 0


if __name__ == "__main__":
    sys.exit(main())

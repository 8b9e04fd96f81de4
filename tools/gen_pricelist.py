#!/usr/bin/env python3
"""Writes tools/catalogue/PriceDB/50-prices.txt: the catalogue's price list "PRICE_LIST", one
price in euro for every article number found in the catalogue masters.

Prices are demonstration values, deterministic: a base price by kind of product, grown with the
nominal size, and a small spread taken from a digest of the article number, so that reruns give
the same list. Run it after any master has changed, then tools/build_catalogue_sources.py.

Article numbers are found in the object bodies of tools/catalogue/*/*.txt:
- in a positional body, the line after the catalogue-thing block (the innermost block of six
  flags) when it is quoted (actuators, sets), else the first line after the block around it
  (products, accessories);
- in an inherited body, the value of a "::Reference=" key line.
"""
import hashlib
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
MASTERS = ROOT / "tools" / "catalogue"
OUT = MASTERS / "PriceDB" / "50-prices.txt"

# Classes without an article number of their own.
NO_ARTICLE = {"CDB_Pipe", "CDB_AlienProduct", "CDB_AlienRegValve"}

# Base price in euro of a DN 15 product (or of a product without size), by class.
BASE = {
    "CDB_RegulatingValve": 48.0,
    "CDB_FixedOrifice": 36.0,
    "CDB_VenturiValve": 42.0,
    "CDB_CommissioningSet": 62.0,
    "CDB_ShutoffValve": 24.0,
    "CDB_DpController": 185.0,
    "CDB_ControlValve": 95.0,
    "CDB_PIControlValve": 150.0,
    "CDB_FlowLimitedControlValve": 72.0,
    "CDB_ThermostaticValve": 14.0,
    "CDB_DpCBCValve": 260.0,
    "CDB_Actuator": 110.0,
    "CDB_ThermostaticActuator": 22.0,
    "CDB_ElectroActuator": 145.0,
    "CDB_Accessory": 9.0,
    "CDB_Vessel": 85.0,
    "CDB_Dromel": 2600.0,
    "CDB_DromelBrumoSkelo": 3400.0,
    "CDB_BrumoRefill": 420.0,
    "CDB_AirVent": 16.0,
    "CDB_Separator": 120.0,
    "CDB_Component": 11.0,
    "CDB_HubValv": 320.0,
    "CDB_HubStaValv": 65.0,
    "CDB_HubSupRetLnk": 40.0,
    "CDB_Set": 150.0,
    "CDB_KelProduct": 50.0,
    "CDB_Product": 50.0,
}
DEFAULT_BASE = 50.0

HEADER = re.compile(r"^\*?new:\s*([A-Za-z0-9_]+)\s*\(\s*([^)\\]*)")
SIZE = re.compile(r"\bDN_(\d+)\b")
INTEGER_LIKE = re.compile(r"^(-?\d+|#[A-Za-z0-9_|#]+|[01]+)$")


def significant(line: str) -> str:
    """A line as the text reader sees it: comment dropped, blanks outside quotes removed."""
    out, quoted, i = [], False, 0
    while i < len(line):
        c = line[i]
        if c == "/" and i + 1 < len(line) and line[i + 1] == "/":
            break
        if c == '"':
            quoted = not quoted
        if c == "\t" or (c == " " and not quoted):
            i += 1
            continue
        out.append(c)
        i += 1
    return "".join(out).strip()


def objects(path: pathlib.Path):
    """(class name, ID, skipped, body lines) of every object of a master."""
    current = None
    for raw in path.read_text(encoding="utf-8").splitlines():
        line = significant(raw)
        if not line:
            continue
        m = HEADER.match(line)
        if m:
            if current:
                yield current
            current = (m.group(1), m.group(2).strip(), line.startswith("*"), [])
            continue
        if line.startswith("##") or current is None:
            continue
        current[3].append(line)
    if current:
        yield current


def unquote(text: str) -> str:
    text = text.strip()
    if len(text) >= 2 and text[0] == '"' and text[-1] == '"':
        return text[1:-1]
    return text


def positional_fields(body):
    """The article number of a positional body, and the first line after the block that holds
    it (the first field of the class level above the product, such as a vessel's volume)."""
    stack = []
    for i, line in enumerate(body):
        if line.startswith("{"):
            stack.append(i)
            continue
        if not line.startswith("}"):
            continue
        opening = stack.pop() if stack else 0
        inner = body[opening + 1 : i]
        if len(inner) != 6 or not all(INTEGER_LIKE.match(x) for x in inner):
            continue
        # The catalogue-thing block has just closed.
        rest = body[i + 1 :]
        if rest and rest[0].startswith('"'):
            return unquote(rest[0]), None
        article, level = None, 0
        for j, after in enumerate(rest):
            if after.startswith("{"):
                level += 1
            elif after.startswith("}"):
                if level == 0 and article is None:
                    nxt = rest[j + 1] if j + 1 < len(rest) else ""
                    if not nxt.startswith('"'):
                        return None, None
                    article = unquote(nxt)
                    level = -1
                elif level == -1:
                    return article, (rest[j + 1] if j + 1 < len(rest) else None)
                else:
                    level -= 1
        return article, None
    return None, None


def inherited_reference(body):
    for line in body:
        if "::Reference=" in line:
            return unquote(line.split("::Reference=", 1)[1])
    return None


def normalise(article: str) -> str:
    return "".join(c for c in article.strip() if c.isalnum())


def price_of(class_name: str, article: str, size: int, volume: float) -> float:
    base = BASE.get(class_name, DEFAULT_BASE)
    factor = (max(size, 10) / 15.0) ** 0.85 if size else 1.0
    if class_name == "CDB_Vessel" and volume > 0:
        # Vessels go by nominal volume (m3): about 60 euro for 18 l, 1 400 for 1 000 l.
        base, factor = 30.0 + 1400.0 * volume ** 0.82, 1.0
    spread = int(hashlib.sha256(article.encode("utf-8")).hexdigest()[:8], 16) / 0xFFFFFFFF
    price = base * factor * (0.92 + 0.16 * spread)
    return round(price * 2) / 2 if price < 1000 else float(round(price))


def collect():
    found = {}  # normalised article -> (article, class, price, where)
    sizes = {}  # object ID -> size of positional objects, for inherited ones
    volumes = {}  # the same for the first field of the class level above the product
    for path in sorted(MASTERS.glob("*/*.txt")):
        if path.parent.name == "PriceDB":
            continue
        for class_name, ID, skipped, body in objects(path):
            if skipped or class_name in NO_ARTICLE:
                continue
            inherited = bool(body) and body[0].startswith("Inherited(")
            size_match = SIZE.search("\n".join(body))
            parent = body[0][len("Inherited(") :].rstrip(")") if inherited else None
            size = int(size_match.group(1)) if size_match else sizes.get(parent, 0)
            sizes[ID] = size
            if inherited:
                article, volume = inherited_reference(body), volumes.get(parent, 0.0)
            else:
                article, first = positional_fields(body)
                try:
                    volume = float(first) if first else 0.0
                except ValueError:
                    volume = 0.0
            volumes[ID] = volume
            if not article:
                continue
            key = normalise(article)
            if not key or key in found:
                continue
            found[key] = (article, class_name, price_of(class_name, key, size, volume), f"{path.parent.name}/{path.name}")
    return found


def main() -> int:
    found = collect()
    lines = [
        "// The price list of the catalogue, in euro (the currency CURRENCY_EUR): article number,",
        "// a backslash, the unit price. Demonstration prices of a fictional maker.",
        "// GENERATED by tools/gen_pricelist.py from the article numbers of every master; do not edit.",
        "new:CDB_PriceList(PRICE_LIST)->ROOT_TABLE",
        "{",
    ]
    for key in sorted(found):
        article, class_name, price, where = found[key]
        lines.append(f"\t{key}\\{price:.2f}\t// {class_name} {article} ({where})")
    lines.append("}")
    OUT.parent.mkdir(parents=True, exist_ok=True)
    OUT.write_text("\n".join(lines) + "\n", encoding="utf-8")
    print(f"{OUT.relative_to(ROOT)}: {len(found)} prices")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Writes tools/catalogue/PriceDB/50-prices.txt: the catalogue's price list "PRICE_LIST", one
price in euro for every article number found in the catalogue masters, and writes the same
figure into each product's own price field in the masters, so that the list is the one source
of every price. Run it after any master has changed, then tools/build_catalogue_sources.py.

Prices are demonstration values, deterministic, made by these rules:
- A product of nominal size DN costs BASE[class] x size factor x spread. BASE is the price of a
  DN 15 product (or of one without size). Threaded sizes up to DN 50 grow as (DN/15)^1.1;
  flanged sizes from DN 65 cost FLANGED x (DN/15)^1.35, for the flanges and the longer body, so
  a DN 65 valve costs about four times its DN 50 brother and a DN 300 one about 125 DN 15s.
- A vessel goes by its nominal volume V (m3): 30 + 1400 x V^0.82 (about 60 euro for 18 l,
  1 430 for 1 000 l).
- The spread, 0.97 to 1.03, comes from a digest of the article number: reruns give the same
  list, and neighbouring sizes (at least 28 % apart) never change places.
- A set (CDB_Set: a valve with its actuator, a controller with its measuring valve, a make-up
  unit with its cartridge) costs its dearer part plus 90 % of the other: never less than its
  dearer part, never more than both together.
- Prices below 1 000 euro are rounded to 0.50, dearer ones to whole euro; a set's rounding
  stays within its bounds.

Article numbers are found in the object bodies of tools/catalogue/*/*.txt:
- in a positional body, the line after the catalogue-thing block (the innermost block of six
  flags) when it is quoted (actuators, sets), else the first line after the block around it
  (products, accessories);
- in an inherited body, the value of a "::Reference=" key line.
A product's own price is the last line of its product block in a positional body (the
thirteenth after the article number), or the "CDB_Product::Price=" key line of an inherited one.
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
# Flanged sizes (DN 65 and up) against a threaded product of the same nominal size.
FLANGED = 2.2
FIRST_FLANGED = 65
# A set's discount on its cheaper part.
SET_SHARE_OF_CHEAPER = 0.9
# Fields of the product block from the article number to the price, both included.
PRODUCT_FIELDS = 13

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
    """(class name, ID, skipped, body lines, raw line numbers of the body lines) of every object
    of a master."""
    current = None
    for number, raw in enumerate(path.read_text(encoding="utf-8").splitlines()):
        line = significant(raw)
        if not line:
            continue
        m = HEADER.match(line)
        if m:
            if current:
                yield current
            current = (m.group(1), m.group(2).strip(), line.startswith("*"), [], [])
            continue
        if line.startswith("##") or current is None:
            continue
        current[3].append(line)
        current[4].append(number)
    if current:
        yield current


def unquote(text: str) -> str:
    text = text.strip()
    if len(text) >= 2 and text[0] == '"' and text[-1] == '"':
        return text[1:-1]
    return text


def positional_fields(body):
    """The article number of a positional body, the first line after the block that holds it
    (the first field of the class level above the product, such as a vessel's volume), and the
    index in body of the product's own price line (None when the body has none)."""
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
            return unquote(rest[0]), None, None
        article, level, start = None, 0, 0
        for j, after in enumerate(rest):
            if after.startswith("{"):
                level += 1
            elif after.startswith("}"):
                if level == 0 and article is None:
                    nxt = rest[j + 1] if j + 1 < len(rest) else ""
                    if not nxt.startswith('"'):
                        return None, None, None
                    article, start = unquote(nxt), j + 1
                    level = -1
                elif level == -1:
                    price = i + 1 + j - 1 if j - start == PRODUCT_FIELDS else None
                    return article, (rest[j + 1] if j + 1 < len(rest) else None), price
                else:
                    level -= 1
        return article, None, None
    return None, None, None


def inherited_reference(body):
    for line in body:
        if "::Reference=" in line:
            return unquote(line.split("::Reference=", 1)[1])
    return None


def normalise(article: str) -> str:
    return "".join(c for c in article.strip() if c.isalnum())


def rounded(price: float) -> float:
    return round(price * 2) / 2 if price < 1000 else float(round(price))


def price_of(class_name: str, article: str, size: int, volume: float) -> float:
    base = BASE.get(class_name, DEFAULT_BASE)
    if not size:
        factor = 1.0
    elif size < FIRST_FLANGED:
        factor = (size / 15.0) ** 1.1
    else:
        factor = FLANGED * (size / 15.0) ** 1.35
    if class_name == "CDB_Vessel" and volume > 0:
        base, factor = 30.0 + 1400.0 * volume ** 0.82, 1.0
    spread = int(hashlib.sha256(article.encode("utf-8")).hexdigest()[:8], 16) / 0xFFFFFFFF
    return rounded(base * factor * (0.97 + 0.06 * spread))


def set_price(parts) -> float:
    """The dearer part plus SET_SHARE_OF_CHEAPER of the others, rounded within its bounds."""
    dearer, total = max(parts), sum(parts)
    price = rounded(dearer + SET_SHARE_OF_CHEAPER * (total - dearer))
    return min(max(price, dearer), total)


def collect():
    """The price of every article, and the own-price lines of the masters to write: a list of
    (path, raw line number, price, inherited)."""
    found = {}  # normalised article -> (article, class, price, where)
    sizes = {}  # object ID -> size of positional objects, for inherited ones
    volumes = {}  # the same for the first field of the class level above the product
    articles = {}  # object ID -> normalised article, for the parts of sets
    sets = []  # (normalised article, article, IDs of the parts, where)
    own = []  # (path, raw line, normalised article, inherited)
    for path in sorted(MASTERS.glob("*/*.txt")):
        if path.parent.name == "PriceDB":
            continue
        for class_name, ID, skipped, body, raws in objects(path):
            if skipped or class_name in NO_ARTICLE:
                continue
            inherited = bool(body) and body[0].startswith("Inherited(")
            size_match = SIZE.search("\n".join(body))
            parent = body[0][len("Inherited(") :].rstrip(")") if inherited else None
            size = int(size_match.group(1)) if size_match else sizes.get(parent, 0)
            sizes[ID] = size
            price_line = None
            if inherited:
                article, volume = inherited_reference(body), volumes.get(parent, 0.0)
                for k, line in enumerate(body):
                    if line.startswith("CDB_Product::Price="):
                        price_line = k
            else:
                article, first, price_line = positional_fields(body)
                try:
                    volume = float(first) if first else 0.0
                except ValueError:
                    volume = 0.0
            volumes[ID] = volume
            if not article:
                # An inherited body without a reference of its own is sold as its parent.
                if parent in articles:
                    articles[ID] = articles[parent]
                continue
            key = normalise(article)
            if not key:
                continue
            articles[ID] = key
            where = f"{path.parent.name}/{path.name}"
            if price_line is not None:
                own.append((path, raws[price_line], key, inherited))
            if class_name == "CDB_Set" and not inherited:
                parts = [line for line in body[body.index("}") + 3 :][:2]]
                sets.append((key, article, parts, where))
                continue
            if key in found:
                continue
            found[key] = (article, class_name, price_of(class_name, key, size, volume), where)
    for key, article, parts, where in sets:
        prices = [found[articles[p]][2] for p in parts if p in articles and articles[p] in found]
        if len(prices) != len(parts):
            sys.exit(f"{where}: set {article} names a part without an article: {parts}")
        if key not in found:
            found[key] = (article, "CDB_Set", set_price(prices), where)
    return found, own


def write_own_prices(found, own):
    """Writes the list's figure into each product's own price field."""
    by_path = {}
    for path, raw, key, inherited in own:
        by_path.setdefault(path, []).append((raw, found[key][2], inherited))
    for path, edits in by_path.items():
        lines = path.read_text(encoding="utf-8").split("\n")
        for raw, price, inherited in edits:
            text = f"{price:.2f}".rstrip("0").rstrip(".")
            if inherited:
                lines[raw] = re.sub(r"(CDB_Product::Price=)[^\s/]*", lambda m: m.group(1) + text, lines[raw])
            else:
                lines[raw] = re.sub(r"^(\s*)[^\s/]+", lambda m: m.group(1) + text, lines[raw])
        new = "\n".join(lines)
        if new != path.read_text(encoding="utf-8"):
            path.write_text(new, encoding="utf-8")


def main() -> int:
    found, own = collect()
    write_own_prices(found, own)
    lines = [
        "// Generated by tools/gen_pricelist.py from the article numbers of every master; do not edit.",
        "// The price list of the catalogue, in euro (the currency CURRENCY_EUR): article number,",
        "// a backslash, the unit price. Demonstration prices of a fictional maker.",
        "new:CDB_PriceList(PRICE_LIST)->ROOT_TABLE",
        "{",
    ]
    for key in sorted(found):
        article, class_name, price, where = found[key]
        lines.append(f"\t{key}\\{price:.2f}\t// {class_name} {article} ({where})")
    lines.append("}")
    OUT.parent.mkdir(parents=True, exist_ok=True)
    OUT.write_text("\n".join(lines) + "\n", encoding="utf-8")
    print(f"{OUT.relative_to(ROOT)}: {len(found)} prices, {len(own)} own prices of products")
    return 0


if __name__ == "__main__":
    sys.exit(main())

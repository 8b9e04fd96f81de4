#!/usr/bin/python3
"""Writes the fluid additive tables of the shipped catalogue, tools/catalogue/Keldb/20-fluids.txt.

Water comes from the IAPWS industrial formulation (IAPWS-IF97 with the IAPWS viscosity and
saturation equations) through Debian's python3-iapws; run this script with the system Python
(/usr/bin/python3), which sees that package. Then run build_catalogue_sources.py.

The glycol mixtures are smooth fits to the published property tables of aqueous ethylene and
propylene glycol (ASHRAE Handbook - Fundamentals, secondary coolants; concentration in % by
mass): freezing points as tabulated; density and specific heat as polynomials in temperature
matching the tabulated values at 20 degC within a few tenths of a per cent; dynamic viscosity as a
Vogel equation through three tabulated points per concentration (0, 20 and 80 degC). Vapour
pressure: water's saturation pressure times the water mole fraction (Raoult's law), the glycol's
own vapour pressure being negligible. Demonstration accuracy, not for the design of real plants.

Each table row: temperature degC, density kg/m3, kinematic viscosity m2/s, specific heat
J/(kg K), vapour pressure Pa (absolute).
"""
import math
import pathlib

from iapws import IAPWS97
from iapws.iapws97 import _PSat_T

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "tools" / "catalogue" / "Keldb" / "20-fluids.txt"

M_WATER, M_EG, M_PG = 18.015, 62.07, 76.09

WATER_TEMPS = list(range(0, 151, 5))
GLYCOL_TEMPS = list(range(-50, 121, 5))
GLYCOL_TMAX = 120.0


def water(t):
    """Liquid water at 1 atm below 100 degC, saturated liquid from 100 degC on."""
    T = t + 273.15
    st = IAPWS97(T=T, P=0.101325) if t < 100 else IAPWS97(T=T, x=0)
    return st.rho, st.mu / st.rho, st.cp * 1000.0, psat(t)


def psat(t):
    return _PSat_T(max(t, 0.0) + 273.15) * 1e6


def vogel(points):
    """ln(mu) = a + b / (t + c) through three (t, mu) points; returns mu(t)."""
    (t0, m0), (t1, m1), (t2, m2) = points
    l0, l1, l2 = math.log(m0), math.log(m1), math.log(m2)

    def residual(c):
        b = (l0 - l1) / (1.0 / (t0 + c) - 1.0 / (t1 + c))
        return l2 - l1 - b * (1.0 / (t2 + c) - 1.0 / (t1 + c))

    lo, hi = 60.0, 2000.0  # c above the lowest temperature of the table (+50 degC)
    for _ in range(200):
        mid = 0.5 * (lo + hi)
        if residual(lo) * residual(mid) <= 0:
            hi = mid
        else:
            lo = mid
    c = 0.5 * (lo + hi)
    b = (l0 - l1) / (1.0 / (t0 + c) - 1.0 / (t1 + c))
    a = l1 - b / (t1 + c)
    return lambda t: math.exp(a + b / (t + c))


# Per glycol: molar mass, freezing points degC, density at 20 degC (a1, a2 of
# 998.2 + a1 w + a2 w^2), density slope b(w) = b0 + b1 w and curvature c(w) = c0 + c1 w,
# specific heat at 20 degC (4182 + s1 w + s2 w^2, J/(kg K)) and its slope per K (k1 w),
# dynamic viscosity anchors in mPa s at 0, 20 and 80 degC.
GLYCOLS = {
    "ETHYL_GLYC_CHAR": dict(
        molar=M_EG,
        freezing={10: -3.4, 20: -7.9, 30: -14.1, 40: -22.3, 50: -33.8, 60: -48.3},
        rho20=(1.378, -0.0005), slope=(-0.20, -0.0065), curve=(-0.0030, 0.000036),
        cp20=(-14.0, -0.06), cpslope=0.065,
        mu={10: (2.2, 1.26, 0.44), 20: (2.9, 1.6, 0.54), 30: (3.7, 2.05, 0.66),
            40: (5.3, 2.8, 0.82), 50: (7.4, 3.8, 1.0), 60: (10.5, 5.2, 1.25)},
    ),
    "PROPYL_GLYC_CHAR": dict(
        molar=M_PG,
        freezing={10: -3.3, 20: -7.1, 30: -12.7, 40: -21.1, 50: -33.5, 60: -51.1},
        rho20=(0.98, -0.0032), slope=(-0.20, -0.0075), curve=(-0.0030, 0.00003),
        cp20=(-8.0, -0.06), cpslope=0.06,
        mu={10: (2.6, 1.45, 0.47), 20: (3.9, 1.95, 0.58), 30: (5.6, 2.7, 0.72),
            40: (8.5, 3.9, 0.92), 50: (13.0, 5.8, 1.15), 60: (20.0, 8.5, 1.45)},
    ),
}


def glycol_row(g, w, t):
    a1, a2 = g["rho20"]
    rho20 = 998.2 + a1 * w + a2 * w * w
    b = g["slope"][0] + g["slope"][1] * w
    c = g["curve"][0] + g["curve"][1] * w
    rho = rho20 + b * (t - 20.0) + c * (t * t - 400.0)
    s1, s2 = g["cp20"]
    cp = 4182.0 + s1 * w + s2 * w * w + g["cpslope"] * w * (t - 20.0)
    mu = g["mu_fit"][w](t) * 1e-3
    n_water = (100.0 - w) / M_WATER
    x_water = n_water / (n_water + w / g["molar"])
    return rho, mu / rho, cp, x_water * psat(t)


def num(v, digits):
    return f"{v:.{digits}g}"


def row_text(t, values):
    rho, nu, cp, pv = values
    return "\\".join([num(t, 4), num(rho, 6), num(nu, 4), num(cp, 5), f"{pv:.0f}"])


def characteristic(cid, comment, concentrations, temps, with_limit):
    lines = [comment, f"new:CDB_AdditCharacteristic({cid})", "{"]
    lines.append(f"\t{len(concentrations)}\\{len(temps)}\\{1 if with_limit else 0}")
    lines.append("\t" + "\\".join(num(t, 4) for t in temps))
    for c, limit, rows in concentrations:
        for i, (t, values) in enumerate(rows):
            text = row_text(t, values)
            if i == 0:
                lead = [num(c, 4)] + ([num(limit, 4)] if with_limit else [])
                text = "\\".join(lead + [text])
            lines.append("\t" + text)
    lines.append("}")
    return lines


def main():
    water_rows = [(t, water(t)) for t in WATER_TEMPS]
    out = [
        "// Generated by tools/gen_fluids.py from the sources it names; do not edit.",
        "// Fluids: ADDITIVE_TAB holds the additive families; each family holds its additives",
        "// (text key, ID of the property table). Property tables: header 'concentrations\\",
        "// temperatures\\limit flag', the temperature list, then per concentration (% by mass) rows",
        "// of temperature degC, density kg/m3, kinematic viscosity m2/s, specific heat J/(kg K) and",
        "// vapour pressure Pa; with the limit flag a concentration's first row also gives its",
        "// freezing point, which is its lowest tabulated temperature.",
        "new:CTable(ADDITIVE_TAB)->ROOT_TABLE",
        "{",
        '\t"IDS_ADDITIVE_TAB"',
        "}",
        "new:CTable(WATER_ADDIT)->ADDITIVE_TAB",
        "{",
        '\t"IDS_WATER_ADDIT"',
        "}",
        "new:CDB_StringID(WATER)->WATER_ADDIT",
        "{", "\t{", '\t\t"IDS_WATER"', "\t}", "\tWATER_CHAR", "\tNO_ID", "}",
        "new:CTable(GLYCOL_ADDIT)->ADDITIVE_TAB",
        "{",
        '\t"IDS_GLYCOL_ADDIT"',
        "}",
        "new:CDB_StringID(ETHYL_GLYC)->GLYCOL_ADDIT",
        "{", "\t{", '\t\t"IDS_ETHYL_GLYC"', "\t}", "\tETHYL_GLYC_CHAR", "\tNO_ID", "}",
        "new:CDB_StringID(PROPYL_GLYC)->GLYCOL_ADDIT",
        "{", "\t{", '\t\t"IDS_PROPYL_GLYC"', "\t}", "\tPROPYL_GLYC_CHAR", "\tNO_ID", "}",
        "// A fluid the user describes by its own density, viscosity and specific heat: no table.",
        "new:CTable(OTHER_ADDIT)->ADDITIVE_TAB",
        "{",
        '\t"IDS_OTHER_ADDIT"',
        "}",
        "new:CDB_StringID(OTHER_FLUID)->OTHER_ADDIT",
        "{", "\t{", '\t\t"IDS_OTHER_FLUID"', "\t}", "\tNO_ID", "\tNO_ID", "}",
        "",
        "// The property tables are objects of their own, outside every table.",
    ]
    out += characteristic(
        "WATER_CHAR",
        "// Water, IAPWS-IF97: liquid at 101.325 kPa below 100 degC, saturated liquid from 100 degC.\n"
        "// The concentrations 0 and 100 carry the same rows: the table does not depend on them.",
        [(0, None, water_rows), (100, None, water_rows)], WATER_TEMPS, False)
    names = {"ETHYL_GLYC_CHAR": "Ethylene glycol", "PROPYL_GLYC_CHAR": "Propylene glycol"}
    for cid, g in GLYCOLS.items():
        g["mu_fit"] = {w: vogel([(0, m[0]), (20, m[1]), (80, m[2])]) for w, m in g["mu"].items()}
        concentrations = [(0, 0.0, [(t, water(t)) for t in WATER_TEMPS if t <= GLYCOL_TMAX])]
        for w, tf in g["freezing"].items():
            temps = [tf] + [t for t in GLYCOL_TEMPS if t >= tf + 1.0]
            concentrations.append((w, tf, [(t, glycol_row(g, w, t)) for t in temps]))
        out.append("")
        out += characteristic(
            cid,
            f"// {names[cid]} in water, 0 to 60 % by mass, from the freezing point to 120 degC: smooth fits\n"
            "// to the published tables of aqueous glycols (ASHRAE Handbook - Fundamentals, secondary\n"
            "// coolants); the 0 % rows are water as above.",
            concentrations, GLYCOL_TEMPS, True)
    OUT.parent.mkdir(parents=True, exist_ok=True)
    OUT.write_text("\n".join(out) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()

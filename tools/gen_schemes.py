#!/usr/bin/env python3
"""Writes the pipe fittings, radiator nominal conditions and circuit schemes of the shipped
catalogue, tools/catalogue/Keldb/25-schemes.txt; then run build_catalogue_sources.py.

    gen_schemes.py     write the fragment and print its text keys with their English texts
"""
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "tools" / "catalogue" / "Keldb" / "25-schemes.txt"

TEXTS = []


def key(k, text):
    TEXTS.append(f"{k}\t{text}")
    return k


# ---- Fittings. Zeta values after Idelchik, Handbook of Hydraulic Resistance: smooth 90 and 45
# degree bends (r/d = 1), a threaded 90 degree elbow, sudden and gradual changes of section of one
# nominal size step (area ratio about 0.6), and the 90 degree dividing tee of equal sections.
# Tee branch, referred to the branch velocity, as a function of branch / combined velocity r:
# zeta = A (1 + 1 / r^2), A = 1 up to r = 0.8, 0.9 from r = 1. Tee straight passage, referred to the
# outgoing straight velocity, as a function of straight / combined velocity r:
# zeta = 0.4 (1 - r)^2 / r^2.
def tee_branch(r):
    # A steps from 1 to 0.9 between r = 0.8 and 1.0; linear there keeps the curve continuous.
    a = 1.0 if r <= 0.8 else 0.9 if r >= 1.0 else 1.0 - 0.5 * (r - 0.8)
    return a * (1.0 + 1.0 / (r * r))


def tee_straight(r):
    return 0.4 * (1.0 - r) ** 2 / (r * r)


RATIOS = [0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0, 1.2, 1.4, 1.6, 1.8, 2.0]

SINGULARITIES = [
    # ID, text, kind (0: read at 1; 1: read at a velocity ratio), points
    ("SINGUL_NONE", "None", 0, [(0.0, 0.0), (10.0, 0.0)]),
    ("ELBOW_90", "Bend 90 deg", 0, [(0.0, 0.5), (10.0, 0.5)]),
    ("ELBOW_45", "Bend 45 deg", 0, [(0.0, 0.3), (10.0, 0.3)]),
    ("ELBOW_90_THR", "Elbow 90 deg, threaded", 0, [(0.0, 1.3), (10.0, 1.3)]),
    ("REDUCER_SUDDEN", "Reducer, sudden, one size", 0, [(0.0, 0.2), (10.0, 0.2)]),
    ("ENLARGER_SUDDEN", "Enlargement, sudden, one size", 0, [(0.0, 0.16), (10.0, 0.16)]),
    ("REDUCER_CONIC", "Reducer, conical, one size", 0, [(0.0, 0.05), (10.0, 0.05)]),
    ("TEE_DZA", "Tee, branch", 1, [(r, tee_branch(r)) for r in RATIOS]),
    ("TEE_DZB", "Tee, straight passage", 1, [(r, tee_straight(r)) for r in RATIOS]),
]

# ---- Radiator nominal conditions: supply, return and room temperature in degC. EN 442-2 rates
# radiators at 75/65/20; the older DIN 4703 rating was 90/70/20; 70/55/20 and 55/45/20 are the
# usual low-temperature design conditions.
RADNOM = [("RADNOM_75_65_20", 75, 65, 20), ("RADNOM_90_70_20", 90, 70, 20),
          ("RADNOM_70_55_20", 70, 55, 20), ("RADNOM_55_45_20", 55, 45, 20)]

# ---- Codes of circuit scheme categories and circuit schemes, as named constants.
CONSTANTS = [
    ("Category: the circuit mixes through a three-way valve (first value)", [("CAT_MIX_NO", 0), ("CAT_MIX_3W", 1)]),
    ("Category: the circuit has no flow of its own to size (second value)", [("CAT_FLOW_OWN", 0), ("CAT_FLOW_NONE", 1)]),
    ("Category: the control valve's function, two-way or three-way", [("CAT_CV_2W", 0), ("CAT_CV_3W", 1)]),
    ("Category: injection control (2 the secondary is computed after the primary, 3 the control "
     "valve may sit on either side)", [("CAT_INJ_NONE", 0), ("CAT_INJ_LATE", 2), ("CAT_INJ_CVSIDE", 3)]),
    ("Scheme A1: balancing", [("BAL_NONE", 0), ("BAL_MANUAL", 1), ("BAL_DPC", 2)]),
    ("Scheme A2: kind of control valve", [("CVT_STD", 1), ("CVT_PICV", 2), ("CVT_DPCBCV", 3)]),
    ("Scheme A3: terminal unit", [("TU_NONE", 0), ("TU_ANY", 1), ("TU_WITH", 2)]),
    ("Scheme A4: control valve function", [("CVF_NONE", 0), ("CVF_CTRL", 1), ("CVF_PRESET", 2), ("CVF_PRESET_MP", 3)]),
    ("Scheme B1: the Dp controller holds the branch or the control valve", [("DPS_BRANCH", 0), ("DPS_CV", 1)]),
    ("Scheme B2: the measuring valve of the Dp controller on the primary or secondary side",
     [("MV_PRIM", 0), ("MV_SEC", 1)]),
    ("Scheme B3: Dp controller in the return or the supply", [("DPCL_RETURN", 0), ("DPCL_SUPPLY", 1)]),
    ("Scheme B4: control valve location", [("CVL_NONE", 0), ("CVL_PRIM", 1), ("CVL_SEC", 2)]),
    ("Scheme B5: shut-off valve side", [("SV_RETURN", 0), ("SV_SUPPLY", 1), ("SV_NONE", 2)]),
]

# Categories: ID, order, name, description, codes 1-4, injection flag.
CATEGORIES = [
    ("SCHCATEG_SP", 1, "Straight pipes", "Distribution without valves", "CAT_MIX_NO", "CAT_FLOW_OWN", "CAT_CV_2W", "CAT_INJ_NONE", 0),
    ("SCHCATEG_DC", 2, "Direct circuit", "Circuit balanced by a valve or a Dp controller", "CAT_MIX_NO", "CAT_FLOW_OWN", "CAT_CV_2W", "CAT_INJ_NONE", 0),
    ("SCHCATEG_2WD", 3, "Two-way control", "Variable flow circuit with a two-way control valve", "CAT_MIX_NO", "CAT_FLOW_OWN", "CAT_CV_2W", "CAT_INJ_NONE", 0),
    ("SCHCATEG_3WD", 4, "Three-way control", "Constant flow circuit with a three-way diverting valve", "CAT_MIX_3W", "CAT_FLOW_OWN", "CAT_CV_3W", "CAT_INJ_NONE", 0),
    ("SCHCATEG_2WINJ", 5, "Injection, two-way", "Injection circuit with a secondary pump and a two-way valve", "CAT_MIX_NO", "CAT_FLOW_OWN", "CAT_CV_2W", "CAT_INJ_NONE", 1),
    ("SCHCATEG_3WINJ_MIX", 6, "Injection, three-way mixing", "Mixing circuit with a secondary pump and a three-way valve", "CAT_MIX_3W", "CAT_FLOW_OWN", "CAT_CV_3W", "CAT_INJ_LATE", 1),
    ("SCHCATEG_3WINJ_DB", 7, "Injection, double bypass", "Injection circuit with a three-way valve and a bypass on both sides", "CAT_MIX_3W", "CAT_FLOW_OWN", "CAT_CV_3W", "CAT_INJ_CVSIDE", 1),
    ("SCHCATEG_PUMP", 8, "Pump circuit", "Circuit with its own pump and a balancing valve", "CAT_MIX_NO", "CAT_FLOW_OWN", "CAT_CV_2W", "CAT_INJ_NONE", 0),
    ("SCHCATEG_PDG", 9, "Pending circuit", "Capped branch kept for a later extension", "CAT_MIX_NO", "CAT_FLOW_NONE", "CAT_CV_2W", "CAT_INJ_NONE", 0),
]

# Schemes: ID, category, name, A1-A4, B1-B5, anchor points (optional ones with "*").
STD_B = ["DPS_BRANCH", "MV_PRIM", "DPCL_RETURN"]
SCHEMES = [
    ("SP", "SCHCATEG_SP", "Straight pipes", ["BAL_NONE", "CVT_STD", "TU_ANY", "CVF_NONE"], STD_B + ["CVL_NONE", "SV_NONE"], "NU"),
    ("PDG", "SCHCATEG_PDG", "Pending circuit", ["BAL_NONE", "CVT_STD", "TU_NONE", "CVF_NONE"], STD_B + ["CVL_NONE", "SV_NONE"], "NU"),
    ("DC_BV", "SCHCATEG_DC", "Balancing valve", ["BAL_MANUAL", "CVT_STD", "TU_ANY", "CVF_NONE"], STD_B + ["CVL_NONE", "SV_SUPPLY"], "BV_P;*SV"),
    ("DC_DP11", "SCHCATEG_DC", "Dp controller, measuring valve on the primary side", ["BAL_DPC", "CVT_STD", "TU_ANY", "CVF_NONE"], ["DPS_BRANCH", "MV_PRIM", "DPCL_RETURN", "CVL_NONE", "SV_SUPPLY"], "DpC;BV_P;*SV"),
    ("DC_DP12", "SCHCATEG_DC", "Dp controller, measuring valve on the secondary side", ["BAL_DPC", "CVT_STD", "TU_ANY", "CVF_NONE"], ["DPS_BRANCH", "MV_SEC", "DPCL_RETURN", "CVL_NONE", "SV_SUPPLY"], "DpC;BV_P;*SV"),
    ("2WD_BV1", "SCHCATEG_2WD", "Control valve and balancing valve", ["BAL_MANUAL", "CVT_STD", "TU_WITH", "CVF_CTRL"], STD_B + ["CVL_PRIM", "SV_SUPPLY"], "BV_P;CV_P;*SV"),
    ("2WD_BV2", "SCHCATEG_2WD", "Presettable control valve", ["BAL_MANUAL", "CVT_STD", "TU_WITH", "CVF_PRESET"], STD_B + ["CVL_PRIM", "SV_SUPPLY"], "CV_P;*BV_P;*SV"),
    ("2WD_BV3", "SCHCATEG_2WD", "Balancing and control valve", ["BAL_MANUAL", "CVT_STD", "TU_WITH", "CVF_PRESET_MP"], STD_B + ["CVL_PRIM", "SV_SUPPLY"], "CV_P;*BV_P;*SV"),
    ("2WD_DP11", "SCHCATEG_2WD", "Dp controller on the branch, control valve", ["BAL_DPC", "CVT_STD", "TU_WITH", "CVF_CTRL"], ["DPS_BRANCH", "MV_PRIM", "DPCL_RETURN", "CVL_PRIM", "SV_SUPPLY"], "DpC;BV_P;CV_P;*SV"),
    ("2WD_DP12", "SCHCATEG_2WD", "Dp controller on the branch, measuring valve on the secondary side", ["BAL_DPC", "CVT_STD", "TU_WITH", "CVF_CTRL"], ["DPS_BRANCH", "MV_SEC", "DPCL_RETURN", "CVL_PRIM", "SV_SUPPLY"], "DpC;BV_P;CV_P;*SV"),
    ("2WD_DP21", "SCHCATEG_2WD", "Dp controller across the control valve", ["BAL_DPC", "CVT_STD", "TU_WITH", "CVF_CTRL"], ["DPS_CV", "MV_SEC", "DPCL_RETURN", "CVL_PRIM", "SV_SUPPLY"], "DpC;BV_P;CV_P;*SV"),
    ("2WD_PICV", "SCHCATEG_2WD", "Pressure-independent control valve", ["BAL_DPC", "CVT_PICV", "TU_WITH", "CVF_PRESET_MP"], STD_B + ["CVL_PRIM", "SV_SUPPLY"], "PICV;*SV"),
    ("2WD_DPCBCV", "SCHCATEG_2WD", "Dp controller, balancing and control valve", ["BAL_DPC", "CVT_DPCBCV", "TU_WITH", "CVF_PRESET_MP"], STD_B + ["CVL_PRIM", "SV_SUPPLY"], "DPCBCV;*SV"),
    ("3WD_BV1", "SCHCATEG_3WD", "Three-way diverting valve", ["BAL_MANUAL", "CVT_STD", "TU_WITH", "CVF_CTRL"], STD_B + ["CVL_PRIM", "SV_SUPPLY"], "BV_P;CV_P;BV_Byp;*SV"),
    ("2WINJ_BV1", "SCHCATEG_2WINJ", "Injection with a two-way valve", ["BAL_MANUAL", "CVT_STD", "TU_ANY", "CVF_CTRL"], STD_B + ["CVL_PRIM", "SV_SUPPLY"], "BV_P;CV_P;PUMP;BV_S;*SV"),
    ("3WINJ_MIX", "SCHCATEG_3WINJ_MIX", "Mixing circuit", ["BAL_MANUAL", "CVT_STD", "TU_ANY", "CVF_CTRL"], STD_B + ["CVL_SEC", "SV_SUPPLY"], "BV_P;CV_P;PUMP;BV_S;*SV"),
    ("3WINJ_DB_P", "SCHCATEG_3WINJ_DB", "Double bypass, control valve on the primary side", ["BAL_MANUAL", "CVT_STD", "TU_ANY", "CVF_CTRL"], STD_B + ["CVL_PRIM", "SV_SUPPLY"], "BV_P;CV_P;BV_Byp;PUMP;BV_S;*SV"),
    ("3WINJ_DB_S", "SCHCATEG_3WINJ_DB", "Double bypass, control valve on the secondary side", ["BAL_MANUAL", "CVT_STD", "TU_ANY", "CVF_CTRL"], STD_B + ["CVL_SEC", "SV_SUPPLY"], "BV_P;CV_P;BV_Byp;PUMP;BV_S;*SV"),
    ("PUMP", "SCHCATEG_PUMP", "Pump circuit", ["BAL_MANUAL", "CVT_STD", "TU_ANY", "CVF_NONE"], STD_B + ["CVL_NONE", "SV_SUPPLY"], "PUMP;BV_P;*SV"),
]

# ---- Box positions of the circuit component sheet: per box index (the sheet's numbering) the
# (column, row) of the box's title row in its grid of 15 columns by 39 rows; (0, 0) for a box the
# scheme does not show. The grid has three bands of five columns, a narrow spacer column (1, 6,
# 11) for a box's icons and four columns for the box (from 2, 7 or 12). The middle band holds the
# scheme picture (columns 7 to 10, rows 4 to 31), the remark above it and the terminal unit below
# it; band 1 holds the supply side and band 3 the return side, each top down from the terminal
# unit to the distribution, as the scheme pictures draw them.
(B_PRIM_DP, B_PIPE_CIRC, B_PIPE_DIST_S, B_TERM_UNIT, B_CV, B_BV_PRIM, B_BV_BYP, B_DPC, B_REMARK,
 B_PUMP, B_BV_SEC, B_PIPE_SEC, B_TEMP, B_PIPE_DIST_R, B_SV, B_DPCBCV) = range(16)
BOX_COUNT = 16
GRID_COLS, GRID_ROWS = 15, 39
BOX_WIDTH = 4
SUPPLY_COL, MIDDLE_COL, RETURN_COL = 2, 7, 12
PICTURE = (7, 4, 4, 28)  # column, row, columns, rows
FIXED = {B_REMARK: (MIDDLE_COL, 1), B_TERM_UNIT: (MIDDLE_COL, 32)}

# Rows a box may take, as the sheet draws or clears it at its tallest (detail rows open, as in
# print mode): a balancing valve that measures through a signal Kv 9, the primary one 10 when it
# shows its measuring-valve row beside a Dp controller; the shut-off valve 7, the pump 4; the
# catalogue control valve in box_height.
BOX_HEIGHTS = {B_PRIM_DP: 4, B_PIPE_CIRC: 6, B_PIPE_DIST_S: 6, B_TERM_UNIT: 8, B_BV_PRIM: 9,
               B_BV_BYP: 9, B_DPC: 8, B_REMARK: 3, B_PUMP: 4, B_BV_SEC: 9, B_PIPE_SEC: 6, B_TEMP: 3,
               B_PIPE_DIST_R: 6, B_SV: 7, B_DPCBCV: 8}
# Which box an anchor point brings (a pressure-independent control valve takes the control
# valve's box).
ANCHOR_BOXES = {"BV_P": B_BV_PRIM, "BV_Byp": B_BV_BYP, "BV_S": B_BV_SEC, "CV_P": B_CV, "PICV": B_CV,
                "DPCBCV": B_DPCBCV, "DpC": B_DPC, "PUMP": B_PUMP, "SV": B_SV}
# Every circuit shows its primary Dp, circuit and distribution pipes (the sheet leaves out what a
# module's level, children and return type do not have), terminal unit and remark; an injection
# circuit also its secondary pipe and secondary temperatures.
COMMON_BOXES = [B_PRIM_DP, B_PIPE_CIRC, B_PIPE_DIST_S, B_PIPE_DIST_R, B_TERM_UNIT, B_REMARK]
INJECTION_BOXES = [B_PIPE_SEC, B_TEMP]
# The band a box of no fixed side goes to unless the other band leaves the fuller one less full.
EITHER_DEFAULT = {B_PRIM_DP: SUPPLY_COL, B_PIPE_CIRC: SUPPLY_COL, B_TEMP: SUPPLY_COL,
                  B_PIPE_SEC: RETURN_COL, B_BV_BYP: RETURN_COL}

# Dp controller pictures: one scheme per measuring-valve location, Dp controller location and
# what the Dp is held across (branch without a control valve, or the control valve). The
# measuring valve is always the primary balancing valve anchor: the dimension lines of the
# pictures measure from it.
DPC_SCHEMES = []
for dps, dps_name in (("DPS_BRANCH", "branch"), ("DPS_CV", "control valve")):
    for mv, mv_name in (("MV_PRIM", "primary"), ("MV_SEC", "secondary")):
        for loc, loc_name in (("DPCL_RETURN", "return"), ("DPCL_SUPPLY", "supply")):
            sid = f"DPC_{dps[4:6]}_{mv[3]}_{loc[5:8]}"
            on_cv = dps == "DPS_CV"
            DPC_SCHEMES.append((
                sid, "SCHCATEG_2WD" if on_cv else "SCHCATEG_DC",
                f"Dp controller in the {loc_name} across the {dps_name}, measuring valve on the {mv_name} side",
                ["BAL_DPC", "CVT_STD", "TU_ANY", "CVF_CTRL" if on_cv else "CVF_NONE"],
                [dps, mv, loc, "CVL_PRIM" if on_cv else "CVL_NONE", "SV_NONE"],
                "DpC;BV_P;CV_P" if on_cv else "DpC;BV_P"))

# Combined Dp controller, balancing and control valve pictures: per what the Dp is held across
# and the shut-off valve side (return, supply or none).
DPCBCV_SCHEMES = []
for dps, dps_name in (("DPS_BRANCH", "branch"), ("DPS_CV", "control valve")):
    for sv, sv_name in (("SV_RETURN", "shut-off valve in the return"), ("SV_SUPPLY", "shut-off valve in the supply"),
                        ("SV_NONE", "no shut-off valve")):
        sid = f"DPCBCV_{dps[4:6]}_{sv[3:6]}"
        DPCBCV_SCHEMES.append((
            sid, "SCHCATEG_2WD", f"Combined valve holding the {dps_name}, {sv_name}",
            ["BAL_DPC", "CVT_DPCBCV", "TU_WITH", "CVF_PRESET_MP"],
            [dps, "MV_PRIM", "DPCL_RETURN", "CVL_PRIM", sv],
            "DPCBCV" if sv == "SV_NONE" else "DPCBCV;SV"))


def box_height(box, cat, a):
    """Rows of the box in the scheme: the catalogue control valve takes v + 7 rows, one more when
    presettable, with v = 2 in the three-way injection layout (category code 4 CAT_INJ_CVSIDE);
    the primary balancing valve one more beside a Dp controller (the caller adds it)."""
    if box == B_CV:
        v = 2 if next(c for c in CATEGORIES if c[0] == cat)[7] == "CAT_INJ_CVSIDE" else 1
        return v + 7 + (1 if a[3] in ("CVF_PRESET", "CVF_PRESET_MP") else 0)
    return BOX_HEIGHTS[box]


def box_side(box, b, has_dpc):
    """(column of the box's band, None when either; rank top down) from the scheme's B codes:
    B1 what the Dp controller holds, B2 measuring valve side, B3 Dp controller pipe, B4 control
    valve side, B5 shut-off valve pipe."""
    dps, mv, dpcl, cvl, sv = b
    dpc_col = SUPPLY_COL if dpcl == "DPCL_SUPPLY" else RETURN_COL
    other_col = RETURN_COL if dpc_col == SUPPLY_COL else SUPPLY_COL
    on_cv = has_dpc and dps == "DPS_CV"
    if box == B_SV:
        return (RETURN_COL if sv == "SV_RETURN" else SUPPLY_COL), 10
    if box == B_PUMP:
        return SUPPLY_COL, 40
    if box == B_BV_SEC:
        return RETURN_COL, 40
    if box == B_CV:
        return (dpc_col if on_cv else SUPPLY_COL), 40 if cvl == "CVL_SEC" else 60
    if box == B_DPCBCV:
        return SUPPLY_COL, 60
    if box == B_DPC:
        return dpc_col, 70
    if box == B_BV_PRIM:
        if not has_dpc:
            return RETURN_COL, 70
        # The Dp controller's measuring valve: across the branch on the other pipe, across the
        # control valve on the same pipe; above the controller when on the secondary side.
        return (dpc_col if on_cv else other_col), 50 if mv == "MV_SEC" else 70
    if box == B_PIPE_DIST_S:
        return SUPPLY_COL, 90
    if box == B_PIPE_DIST_R:
        return RETURN_COL, 90
    rank = {B_TEMP: 20, B_PIPE_SEC: 30, B_BV_BYP: 65, B_PIPE_CIRC: 80, B_PRIM_DP: 100}[box]
    return None, rank


def choose_bands(items):
    """Band column per box (items: box, side or None, rank, height) so that both bands fit: the
    fewest sided boxes away from their side, then the fuller band the least full, then the fewest
    boxes of no side away from their default band. None when nothing fits."""
    for movable in ([i for i in items if i[1] is None], items):
        best = None
        for mask in range(1 << len(movable)):
            cols = {box: side or EITHER_DEFAULT[box] for box, side, _rank, _h in items}
            sided = either = 0
            for k, (box, side, _rank, _h) in enumerate(movable):
                if mask >> k & 1:
                    cols[box] = RETURN_COL if cols[box] == SUPPLY_COL else SUPPLY_COL
                    sided, either = sided + (side is not None), either + (side is None)
            load = {SUPPLY_COL: 0, RETURN_COL: 0}
            for box, _side, _rank, h in items:
                load[cols[box]] += h
            key = (sided, max(load.values()), either)
            if key[1] <= GRID_ROWS and (best is None or key < best[0]):
                best = (key, cols)
        if best:
            return best[1]
    return None


def boxes_for(cat, a, b, anchors):
    """The 16 box anchors of a scheme and the rows of each box it shows."""
    names = [n.lstrip("*") for n in anchors.split(";")]
    wanted = set(COMMON_BOXES) | {ANCHOR_BOXES[n] for n in names if n in ANCHOR_BOXES}
    if next(c for c in CATEGORIES if c[0] == cat)[8]:
        wanted |= set(INJECTION_BOXES)
    has_dpc = B_DPC in wanted
    heights = {box: box_height(box, cat, a) + (1 if box == B_BV_PRIM and has_dpc else 0) for box in wanted}
    pairs = [(0, 0)] * BOX_COUNT
    for box, at in FIXED.items():
        pairs[box] = at
    items = [(box, *box_side(box, b, has_dpc), heights[box]) for box in sorted(wanted - set(FIXED))]
    cols = choose_bands(items)
    assert cols, (anchors, "the boxes do not fit both bands")
    for col in (SUPPLY_COL, RETURN_COL):
        band = sorted((rank, box) for box, _side, rank, _h in items if cols[box] == col)
        # Stacked from row 1; a free row between boxes while rows are left over.
        gaps = GRID_ROWS - sum(heights[box] for _rank, box in band)
        row = 1
        for _rank, box in band:
            pairs[box] = (col, row)
            row += heights[box]
            if gaps > 0:
                row, gaps = row + 1, gaps - 1
    return pairs, heights


def check_boxes(pairs, heights):
    """Each box lies inside the grid right of a spacer column, meets no other box over its four
    columns and leaves the picture free."""
    pc, pr, pw, ph = PICTURE
    grid = {(c, r) for c in range(pc, pc + pw) for r in range(pr, pr + ph)}
    for box, (col, row) in enumerate(pairs):
        if (col, row) == (0, 0):
            continue
        assert col in (SUPPLY_COL, MIDDLE_COL, RETURN_COL) and col + BOX_WIDTH - 1 <= GRID_COLS, (box, col, row)
        assert 1 <= row and row + heights[box] - 1 <= GRID_ROWS, (box, col, row)
        for c in range(col, col + BOX_WIDTH):
            for r in range(row, row + heights[box]):
                assert (c, r) not in grid, (box, col, row)
                grid.add((c, r))


def num(v):
    return f"{v:.4g}"


def scheme_objects(schemes, table):
    out = []
    for sid, cat, name, a, b, anchors in schemes:
        assert len("BOX_" + sid) <= 23, sid
        catname = next(c[2] for c in CATEGORIES if c[0] == cat)
        out += [f"new:CDB_CircuitScheme({sid})->{table}", "{", f"\t{cat}",
                '\t"' + key("IDS_SCH_" + sid, name) + '"', '\t"' + key("IDS_SCH_" + sid + "_D", f"{catname}: {name[0].lower() + name[1:]}") + '"']
        out += [f"\t#CS_{v}" for v in a]
        out.append(f"\tBOX_{sid}")
        out += [f"\t#CS_{v}" for v in b]
        out += [f"\t{anchors}", "}"]
    return out


def main():
    out = [
        "// Generated by tools/gen_schemes.py from its tables; do not edit. Pipe fittings (SINGULAR_TAB),",
        "// radiator nominal conditions (RADNOMCOND_TAB), circuit scheme categories (CIRCSCHCAT_TAB),",
        "// circuit schemes (CIRCSCHEME_TAB) and their picture box positions (CIRCSCHBOXES_TAB).",
        "",
        "// Fittings: name key, curve kind (0 the curve is read at 1, 1 at a velocity ratio), then",
        "// points 'x\\zeta'. Zeta values after Idelchik, Handbook of Hydraulic Resistance: bends r/d = 1,",
        "// threaded elbow, sudden and conical change of section by one size step (area ratio about",
        "// 0.6), and the 90 degree dividing tee of equal sections (branch: zeta = A (1 + 1/r^2) on the",
        "// branch velocity, r branch / combined velocity, A = 1 up to r = 0.8 and 0.9 from r = 1; straight",
        "// passage: zeta = 0.4 (1 - r)^2 / r^2 on the outgoing velocity, r straight / combined velocity).",
        "new:CTable(SINGULAR_TAB)->ROOT_TABLE",
        "{",
        '\t"' + key("IDS_SINGULAR_TAB", "Pipe fittings") + '"',
        "}",
    ]
    for sid, text, kind, points in SINGULARITIES:
        out += [f"new:CDB_Singularity({sid})->SINGULAR_TAB", "{", '\t"' + key("IDS_" + sid, text) + '"', f"\t{kind}"]
        out += [f"\t{num(x)}\\{num(z)}" for x, z in points]
        out.append("}")
    out += [
        "",
        "// Radiator nominal conditions: supply, return and room temperature, degC. EN 442-2 rates",
        "// radiators at 75/65/20; 90/70/20 is the older rating (DIN 4703); 70/55/20 and 55/45/20 are",
        "// the usual low-temperature design conditions.",
        "new:CTable(RADNOMCOND_TAB)->ROOT_TABLE",
        "{",
        '\t"' + key("IDS_RADNOMCOND_TAB", "Radiator nominal conditions") + '"',
        "}",
    ]
    for rid, ts, tr, ta in RADNOM:
        out += [f"new:CDB_RadNomCond({rid})->RADNOMCOND_TAB", "{", f"\t{ts}", f"\t{tr}", f"\t{ta}", "}"]
    out += ["", "// Codes of circuit scheme categories and circuit schemes (prefix CS_, kept apart from the",
        "// constants of the product families)."]
    for comment, values in CONSTANTS:
        out.append("// " + comment + ".")
        out += [f"##CS_{name}={value}" for name, value in values]
    out += [
        "",
        "// Categories: order, name key, description key, the four codes, injection flag (1: the",
        "// circuit has its own secondary pump behind an injection).",
        "new:CTable(CIRCSCHCAT_TAB)->ROOT_TABLE",
        "{",
        '\t"' + key("IDS_CIRCSCHCAT_TAB", "Circuit types") + '"',
        "}",
    ]
    for cid, order, name, descr, c1, c2, c3, c4, flag in CATEGORIES:
        out += [f"new:CDB_CircSchemeCateg({cid})->CIRCSCHCAT_TAB", "{", f"\t{order}",
                '\t"' + key("IDS_" + cid, name) + '"', '\t"' + key("IDS_" + cid + "_D", descr) + '"',
                f"\t#CS_{c1}", f"\t#CS_{c2}", f"\t#CS_{c3}", f"\t#CS_{c4}", f"\t{flag}", "}"]
    out += [
        "",
        "// Box positions: count, then 'column\\row' per box index.",
        "new:CTable(CIRCSCHBOXES_TAB)->ROOT_TABLE",
        "{",
        '\t"' + key("IDS_CIRCSCHBOXES_TAB", "Circuit scheme boxes") + '"',
        "}",
    ]
    for sid, cat, _name, a, b, anchors in SCHEMES + DPC_SCHEMES + DPCBCV_SCHEMES:
        pairs, heights = boxes_for(cat, a, b, anchors)
        check_boxes(pairs, heights)
        out += [f"new:CDB_MultiPair(BOX_{sid})->CIRCSCHBOXES_TAB", "{", f"\t{len(pairs)}"]
        out += [f"\t{c}\\{r}" for c, r in pairs]
        out.append("}")
    out += [
        "",
        "// Schemes: category, name key, description key, codes A1-A4, box positions, codes B1-B5,",
        "// anchor points (NU none, BV_P primary balancing valve, BV_Byp bypass balancing valve, BV_S",
        "// secondary balancing valve, CV_P control valve, DpC Dp controller, PICV pressure-independent",
        "// control valve, PUMP pump, SV shut-off valve, DPCBCV Dp controller with balancing and control",
        "// valve; '*' marks an optional one).",
        "new:CTable(CIRCSCHEME_TAB)->ROOT_TABLE",
        "{",
        '\t"' + key("IDS_CIRCSCHEME_TAB", "Circuit schemes") + '"',
        "}",
    ]
    out += scheme_objects(SCHEMES, "CIRCSCHEME_TAB")
    out += [
        "",
        "// Dp controller pictures, looked up by measuring-valve location (B2), Dp controller",
        "// location (B3) and what the Dp is held across (B1); the control valve function (A4) is 0",
        "// exactly when the Dp is held across the branch.",
        "new:CTable(DPCSCHEME_TAB)->ROOT_TABLE",
        "{",
        '\t"' + key("IDS_DPCSCHEME_TAB", "Dp controller schemes") + '"',
        "}",
    ]
    out += scheme_objects(DPC_SCHEMES, "DPCSCHEME_TAB")
    out += [
        "",
        "// Combined Dp controller, balancing and control valve pictures, looked up by what the Dp",
        "// is held across (B1) and the shut-off valve side (B5).",
        "new:CTable(DPCBCVSCHEME_TAB)->ROOT_TABLE",
        "{",
        '\t"' + key("IDS_DPCBCVSCHEME_TAB", "Combined valve schemes") + '"',
        "}",
    ]
    out += scheme_objects(DPCBCV_SCHEMES, "DPCBCVSCHEME_TAB")
    OUT.parent.mkdir(parents=True, exist_ok=True)
    OUT.write_text("\n".join(out) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
    for line in TEXTS:
        print(line)

#!/usr/bin/python3
"""Draws the circuit-scheme pictures into data/IMVORA (our own simple symbols), each with its JSON
description, and writes the folder's manifest ("name variant file").

Base pictures (dynamic schemes) carry their anchor points: where a component sits, which point
of it lies there (placement 0 first connection, 1 middle, 2 second, 3 a free line point), the
direction it points to (a compass letter), whether it is mirrored, its line exit and line id.
Component pictures are drawn upright (pointing south, connection points 0 and 1 on one vertical
line) and carry their points (0, 1 connections, 2 third port, 3 and 4 capillary exits) and the
directions (degrees, counter-clockwise from +x) of the lines leaving exits 3 and 4. The top-left
pixel of every picture is its transparent colour (white). Placeholders: magenta (255, 0, 255) for
pipes the program recolours everywhere, pale blue (192, 192, 255) for the pipes of a base picture;
components draw no pipe of their own, so the recoloured pipe of the base shows through them.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_grid_pictures import png  # noqa: E402
from draw_hub_pictures import Canvas  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'data', 'IMVORA')

WHITE = (255, 255, 255, 255)
DARK = (45, 50, 60, 255)
GREY = (150, 155, 165, 255)
LGREY = (225, 228, 232, 255)
MAGENTA = (255, 0, 255, 255)
PALE = (192, 192, 255, 255)

SUPPLY_X, RETURN_X = 120, 360   # the two pipes of a two-pipe picture, 480 wide
ONE_PIPE_X = 240                # the pipe of a one-pipe picture


def save(name, cv, desc, entries):
    png(os.path.join(OUT, name + '.png'), cv.px)
    with open(os.path.join(OUT, name + '.json'), 'w') as f:
        json.dump(desc, f, indent=1)
        f.write('\n')
    entries.append(name)


# ---- Components ------------------------------------------------------------------------------

def bowtie(cv, x, y, half=14, colour=DARK):
    # Two triangles meeting tip to tip on the pipe's axis.
    for i in range(half + 1):
        w = half - i
        cv.rect(x - w, y - half + i, x + w + 1, y - half + i + 1, colour)
        cv.rect(x - w, y + half - i, x + w + 1, y + half - i + 1, colour)


def test_point(cv, x, y):
    cv.circle(x, y, 4, DARK)
    cv.circle(x, y, 2, WHITE)


def balancing_valve():
    cv = Canvas(48, 72)
    bowtie(cv, 24, 36)
    cv.rect(8, 34, 40, 38, DARK)     # handwheel bar
    test_point(cv, 6, 24)
    test_point(cv, 41, 24)
    return cv, {'points': [[24, 0], [24, 71], None, [4, 24], [43, 24]], 'angles': [180, 0, 0]}


def dp_controller(flanged):
    cv = Canvas(72, 80)
    bowtie(cv, 24, 44)
    cv.rect(22, 14, 27, 44, DARK)    # spindle
    cv.frame(36, 8, 70, 30, DARK, 3)  # diaphragm housing
    cv.rect(27, 17, 36, 21, DARK)
    if flanged:
        cv.rect(12, 60, 37, 64, DARK)
        cv.rect(12, 22, 37, 26, DARK)
    return cv, {'points': [[24, 0], [24, 79], None, [66, 19]], 'angles': [0, 0, 0]}


def control_valve(kind, control, preset):
    three_way = kind == '3WCV'
    cv = Canvas(64 if three_way else 48, 72)
    if three_way:
        cv.rect(38, 38, 64, 42, DARK)   # the third port
    bowtie(cv, 24, 40)
    if kind == 'PICV':
        cv.frame(14, 30, 35, 51, DARK, 2)
    cv.rect(22, 12, 27, 40, DARK)
    cv.frame(10, 2, 39, 14, DARK, 3)  # actuator
    if control == 'M':
        cv.rect(16, 6, 33, 10, DARK)  # modulating: a bar
    else:
        cv.rect(22, 5, 27, 11, DARK)  # on-off: a dot
    if preset:
        cv.rect(4, 38, 12, 42, DARK)  # presetting knob
    if preset == 'PPT':
        test_point(cv, 38, 58)
        test_point(cv, 10, 58)
    desc = {'points': [[24, 0], [24, 71]] + ([[63, 36]] if three_way else []), 'angles': [0, 0, 0]}
    return cv, desc


def pump():
    cv = Canvas(56, 64)
    cv.circle(28, 32, 22, DARK)
    cv.circle(28, 32, 18, WHITE)
    for i in range(14):
        w = (13 - i) // 2
        cv.rect(28 - w, 24 + i, 28 + w + 1, 25 + i, DARK)   # arrow head pointing south
    return cv, {'points': [[28, 0], [28, 63]], 'angles': [0, 0, 0]}


def shutoff_valve():
    cv = Canvas(48, 60)
    bowtie(cv, 24, 30, 12)
    cv.circle(24, 30, 6, DARK)
    cv.rect(24, 28, 42, 32, DARK)    # lever
    return cv, {'points': [[24, 0], [24, 59]], 'angles': [0, 0, 0]}


def combined_valve():
    cv = Canvas(72, 84)
    bowtie(cv, 24, 48)
    cv.rect(22, 14, 27, 48, DARK)
    cv.frame(10, 2, 39, 14, DARK, 3)
    cv.frame(40, 30, 70, 50, DARK, 3)
    cv.rect(27, 38, 40, 42, DARK)
    test_point(cv, 8, 66)
    return cv, {'points': [[24, 0], [24, 83], None, [66, 40]], 'angles': [0, 0, 0]}


# ---- Base pictures ---------------------------------------------------------------------------

def anchor(function, x, y, placement=1, direction='S', mirrored=False, exit=3, line=0):
    return {'function': function, 'x': x, 'y': y, 'placement': placement, 'direction': direction,
            'mirrored': mirrored, 'exit': exit, 'line': line}


def two_pipes(h, colour, load=True):
    cv = Canvas(480, h)
    cv.rect(SUPPLY_X - 4, 0, SUPPLY_X + 5, h, colour)
    cv.rect(RETURN_X - 4, 0, RETURN_X + 5, h, colour)
    if load:
        cv.frame(SUPPLY_X + 40, h // 2 - 40, RETURN_X - 40, h // 2 + 40, GREY, 3)
        cv.rect(SUPPLY_X, h // 2 - 4, SUPPLY_X + 40, h // 2 + 5, colour)
        cv.rect(RETURN_X - 40, h // 2 - 4, RETURN_X, h // 2 + 5, colour)
    return cv


def dpc_branch(mv, dpcl):
    # Dp held across the branch: the controller on one pipe, its measuring valve on the other,
    # below the load for the primary side, above it for the secondary side.
    h = 440
    cv = two_pipes(h, MAGENTA)
    xd, xb = (RETURN_X, SUPPLY_X) if dpcl == 0 else (SUPPLY_X, RETURN_X)
    yb = 340 if mv == 0 else 100
    anchors = [anchor('DpC', xd, 340, direction='S', mirrored=xd > xb, exit=1, line=1),
               anchor('BV_P', xb, yb, direction='S', mirrored=xb > xd, exit=2, line=1)]
    return cv, {'anchors': anchors}


def dpc_control_valve(mv, dpcl):
    # Dp held across the control valve, all three on one pipe: measuring valve, control valve,
    # controller from the top.
    h = 520
    cv = Canvas(480, h)
    cv.rect(ONE_PIPE_X - 4, 0, ONE_PIPE_X + 5, h, MAGENTA)
    anchors = [anchor('DpC', ONE_PIPE_X, 420, exit=1, line=1),
               anchor('CV_P', ONE_PIPE_X, 260),
               anchor('BV_P', ONE_PIPE_X, 100 if mv == 0 else 180, exit=2, line=1)]
    if dpcl == 1:
        anchors[0]['mirrored'] = True
    return cv, {'anchors': anchors}


def dpcbcv_scheme(with_sv):
    h = 360
    cv = two_pipes(h, MAGENTA)
    anchors = [anchor('DPCBCV', RETURN_X, 270, mirrored=True, exit=3)]
    if with_sv:
        anchors.append(anchor('SV', SUPPLY_X, 270))
    return cv, {'anchors': anchors}


def circuit(functions):
    # A circuit of the network: the placeholders' pipes and its components, the supply side on
    # the left, the return side on the right; a Dp controller holds its partner valve by a line.
    h = 480
    cv = two_pipes(h, PALE)
    names = [f.lstrip('*') for f in functions]
    places = {'SV': (SUPPLY_X, 50), 'PUMP': (SUPPLY_X, 130), 'BV_S': (RETURN_X, 130),
              'CV_P': (SUPPLY_X, 370), 'PICV': (SUPPLY_X, 370), 'DPCBCV': (SUPPLY_X, 370),
              'BV_P': (RETURN_X, 370), 'DpC': (RETURN_X, 370), 'BV_Byp': (240, 330)}
    if 'DpC' in names:
        places['BV_P'] = (SUPPLY_X, 370)
        places['CV_P'] = (SUPPLY_X, 130)
    anchors = []
    for f, name in zip(functions, names):
        if name == 'NU':
            continue
        x, y = places[name]
        if name == 'BV_Byp':
            cv.rect(SUPPLY_X, y - 4, RETURN_X, y + 5, PALE)
            anchors.append(anchor(f, x, y, direction='E'))
        elif name == 'DpC':
            anchors.append(anchor(f, x, y, mirrored=True, exit=1, line=1))
        elif name == 'BV_P' and 'DpC' in names:
            anchors.append(anchor(f, x, y, exit=2, line=1))
        else:
            anchors.append(anchor(f, x, y, mirrored=x == RETURN_X))
    return cv, {'anchors': anchors}


def pipes_top_bottom(arrows=True, one_pipe=False, pending=False):
    cv = Canvas(480, 60)
    xs = [ONE_PIPE_X] if one_pipe else [SUPPLY_X, RETURN_X]
    for i, x in enumerate(xs):
        y0 = 20 if pending else 0
        cv.rect(x - 4, y0, x + 5, 60, MAGENTA)
        if arrows:
            down = i == 0
            for k in range(10):
                # A flow arrow beside the pipe: down the supply, up the return.
                y = 39 - k if down else 20 + k
                cv.rect(x + 22 - k, y, x + 23 + k, y + 1, DARK)
        if pending:
            cv.rect(x - 10, 16, x + 11, 20, DARK)
    return cv, {'anchors': []}


def terminal_unit():
    cv = Canvas(480, 120)
    cv.rect(SUPPLY_X - 4, 60, SUPPLY_X + 5, 120, MAGENTA)
    cv.rect(RETURN_X - 4, 60, RETURN_X + 5, 120, MAGENTA)
    cv.rect(SUPPLY_X - 4, 56, RETURN_X + 5, 65, MAGENTA)
    cv.frame(180, 10, 300, 56, DARK, 3)
    for x in range(196, 290, 16):
        cv.rect(x, 14, x + 4, 52, GREY)
    return cv, {'anchors': []}


def distribution_pipes(reverse):
    cv = Canvas(480, 80)
    cv.rect(SUPPLY_X - 4, 0, SUPPLY_X + 5, 30, MAGENTA)
    cv.rect(RETURN_X - 4, 0, RETURN_X + 5, 60, MAGENTA)
    cv.rect(0, 26, 480, 35, MAGENTA)
    cv.rect(0, 56, 480, 65, MAGENTA)
    if reverse:
        cv.rect(440, 26, 449, 80, MAGENTA)   # the return runs back along the far end
    return cv, {'anchors': []}


def main():
    os.makedirs(OUT, exist_ok=True)
    for f in os.listdir(OUT):
        if f.endswith('.png') or f.endswith('.json'):
            os.remove(os.path.join(OUT, f))
    entries = []
    save('KEL_BV', *balancing_valve(), entries)
    save('KEL_DPC', *dp_controller(False), entries)
    save('KEL_DPCF', *dp_controller(True), entries)
    for kind in ('2WCV', '3WCV', 'PICV'):
        for control in ('M', '01'):
            for preset in ('', 'P', 'PPT'):
                name = 'KEL_%s_%s%s' % (kind, control, '_' + preset if preset else '')
                save(name, *control_valve(kind, control, preset), entries)
    save('KEL_VSP', *pump(), entries)
    save('KEL_SHV', *shutoff_valve(), entries)
    save('KEL_DPCBCV', *combined_valve(), entries)
    for mv, mvn in ((0, 'P'), (1, 'S')):
        for dpcl, dn in ((0, 'RET'), (1, 'SUP')):
            save('IDS_SCH_DPC_BR_%s_%s_D' % (mvn, dn), *dpc_branch(mv, dpcl), entries)
            save('IDS_SCH_DPC_CV_%s_%s_D' % (mvn, dn), *dpc_control_valve(mv, dpcl), entries)
    for s in ('BR', 'CV'):
        for side, with_sv in (('RET', True), ('SUP', True), ('NON', False)):
            save('IDS_SCH_DPCBCV_%s_%s_D' % (s, side), *dpcbcv_scheme(with_sv), entries)
    circuits = {
        'SP': ['NU'], 'PDG': ['NU'],
        'DC_BV': ['BV_P', '*SV'], 'DC_DP11': ['DpC', 'BV_P', '*SV'], 'DC_DP12': ['DpC', 'BV_P', '*SV'],
        '2WD_BV1': ['BV_P', 'CV_P', '*SV'], '2WD_BV2': ['CV_P', '*BV_P', '*SV'], '2WD_BV3': ['CV_P', '*BV_P', '*SV'],
        '2WD_DP11': ['DpC', 'BV_P', 'CV_P', '*SV'], '2WD_DP12': ['DpC', 'BV_P', 'CV_P', '*SV'],
        '2WD_DP21': ['DpC', 'BV_P', 'CV_P', '*SV'],
        '2WD_PICV': ['PICV', '*SV'], '2WD_DPCBCV': ['DPCBCV', '*SV'],
        '3WD_BV1': ['BV_P', 'CV_P', 'BV_Byp', '*SV'],
        '2WINJ_BV1': ['BV_P', 'CV_P', 'PUMP', 'BV_S', '*SV'], '3WINJ_MIX': ['BV_P', 'CV_P', 'PUMP', 'BV_S', '*SV'],
        '3WINJ_DB_P': ['BV_P', 'CV_P', 'BV_Byp', 'PUMP', 'BV_S', '*SV'],
        '3WINJ_DB_S': ['BV_P', 'CV_P', 'BV_Byp', 'PUMP', 'BV_S', '*SV'],
        'PUMP': ['PUMP', 'BV_P', '*SV'],
    }
    for name, functions in circuits.items():
        save('IDS_SCH_%s_D' % name, *circuit(functions), entries)
    save('SCH_PIPESTOPBOTARROWS', *pipes_top_bottom(), entries)
    save('SCH_ONEPIPETOPBOTARROW', *pipes_top_bottom(one_pipe=True), entries)
    save('SCH_PIPESTOPPENDING', *pipes_top_bottom(arrows=False, pending=True), entries)
    save('SCH_TERMINALUNIT', *terminal_unit(), entries)
    save('SCH_DISTRIBPIPES', *distribution_pipes(False), entries)
    save('SCH_DISTRIBPIPES_REV', *distribution_pipes(True), entries)
    with open(os.path.join(OUT, 'manifest.txt'), 'w') as f:
        f.write('# Generated by tools/draw_scheme_pictures.py: the pictures of the product and scheme\n'
                '# pictures, one line per picture, "name variant file" (variant 0 is the plain picture\n'
                '# every other variant falls back to); each picture has its description beside it\n'
                '# (the file name with ".json").\n')
        for name in entries:
            f.write('%s 0 %s.png\n' % (name, name))


if __name__ == '__main__':
    main()

#!/usr/bin/python3
"""Draws the instrument wizards' pictures (the newer one's start panel banner, its operation
buttons and the update-check signs; the older one's list check boxes) into data/PICTURES as our
own drawings and enters them in the manifest."""
"""Draws the newer instrument wizard's pictures (the start panel's banner, its operation buttons,
the update-check signs, the update panel's row states and its cable picture) into data/PICTURES as our own drawings and enters them in the
manifest."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_grid_pictures import write_pictures  # noqa: E402

CLEAR = (0, 0, 0, 0)
BLUE = (30, 90, 160, 255)
DARK = (40, 40, 40, 255)
WHITE = (255, 255, 255, 255)


def canvas(width, height, fill=CLEAR):
    return [[fill for _ in range(width)] for _ in range(height)]


def handheld(px, left, top, scale):
    # A hand-held instrument: a rounded body, a screen and three keys.
    w, h = 10 * scale, 18 * scale
    for y in range(top, top + h):
        for x in range(left, left + w):
            corner = (y - top < scale or top + h - 1 - y < scale) and (x - left < scale or left + w - 1 - x < scale)
            if not corner:
                px[y][x] = DARK
    for y in range(top + 2 * scale, top + 8 * scale):
        for x in range(left + 2 * scale, left + 8 * scale):
            px[y][x] = (150, 210, 230, 255)
    for k in range(3):
        for y in range(top + 11 * scale, top + 13 * scale):
            for x in range(left + (2 + 2 * k) * scale + k, left + (3 + 2 * k) * scale + k):
                px[y][x] = WHITE


def banner():
    # A blue band fading downwards with the instrument in it.
    width, height = 120, 240
    px = canvas(width, height)
    for y in range(height):
        shade = int(60 + 120 * y / height)
        for x in range(width):
            px[y][x] = (20, shade // 2 + 40, shade + 60, 255)
    handheld(px, 30, 60, 3)
    return px


def small_handheld():
    px = canvas(32, 32)
    handheld(px, 11, 5, 1)
    return px


def arrow_icon(up, colour):
    # The instrument with a thick arrow beside it, up (upload) or down (download).
    px = canvas(32, 32)
    handheld(px, 2, 7, 1)
    for y in range(6, 26):
        t = (y - 6) if up else (25 - y)
        half = min(t, 6) if t < 7 else 2
        for x in range(23 - half, 24 + half):
            px[y][x] = colour
    return px


def download():
    return arrow_icon(False, (20, 140, 40, 255))


def upload():
    return arrow_icon(True, (200, 110, 20, 255))


def maintenance():
    # A spanner across the instrument.
    px = canvas(32, 32)
    handheld(px, 2, 7, 1)
    for i in range(18):
        x, y = 12 + i, 26 - i
        for d in (-1, 0, 1):
            if 0 <= y + d < 32:
                px[y + d][x] = (120, 120, 130, 255)
    for y in range(4, 12):
        for x in range(24, 31):
            if (x - 27) ** 2 + (y - 8) ** 2 <= 12 and not (26 <= x <= 28 and y <= 7):
                px[y][x] = (120, 120, 130, 255)
    return px


def disc(colour):
    px = canvas(32, 32)
    for y in range(32):
        for x in range(32):
            if (x - 15.5) ** 2 + (y - 15.5) ** 2 <= 15 ** 2:
                px[y][x] = colour
    return px


def update_available():
    # A green disc with a white arrow pointing up.
    px = disc((30, 150, 60, 255))
    for y in range(7, 25):
        half = min(y - 7, 7) if y < 15 else 2
        for x in range(16 - half, 16 + half):
            px[y][x] = WHITE
    return px


def update_problem():
    # A yellow triangle with an exclamation mark.
    px = canvas(32, 32)
    for y in range(3, 30):
        half = (y - 3) * 15 // 27
        for x in range(16 - half, 16 + half):
            px[y][x] = DARK if abs(x - 16) >= half - 1 or y >= 28 else (240, 200, 30, 255)
    for y in list(range(11, 22)) + [24, 25]:
        px[y][15] = px[y][16] = DARK
    return px


def check_boxes(tick):
    # The older instrument's list check boxes, 16 px each: none, unticked, ticked.
    px = canvas(48, 16)
    for index in (1, 2):
        left = index * 16
        for y in range(2, 14):
            for x in range(left + 2, left + 14):
                edge = y in (2, 13) or x in (left + 2, left + 13)
                px[y][x] = DARK if edge else WHITE
        if index == 2:
            for k in range(6):
                # A tick: down from (4, 7) to (6, 10), then up to (11, 4).
                for (x, y) in ((left + 4 + k // 2, 7 + k // 2), (left + 6 + k, 10 - k)):
                    px[y][x] = tick
                    px[y + 1][x] = tick
    return px


def log_check_boxes():
    return check_boxes(BLUE)


def plant_check_boxes():
    return check_boxes((0, 120, 50, 255))


def maintenance_panel():
    # The panel's picture: a larger instrument with a spanner beside it.
    px = canvas(48, 48)
    handheld(px, 4, 4, 2)
    for i in range(22):
        x, y = 22 + i // 2 + i % 2, 44 - i
        for d in (-1, 0, 1):
            if 0 <= x + d < 48:
                px[y][x + d] = (120, 120, 130, 255)
    return px


def delete_local():
    # A folder with a red cross: the PC's copies go.
    px = canvas(32, 32)
    for y in range(9, 27):
        for x in range(3, 29):
            px[y][x] = (230, 190, 70, 255) if y > 11 or x < 14 else CLEAR
    for i in range(12):
        for d in (0, 1):
            px[13 + i][10 + i + d] = (200, 30, 30, 255)
            px[24 - i][10 + i + d] = (200, 30, 30, 255)
    return px


def clean_instrument():
    # The instrument with a red cross beside it: its memory is emptied.
    px = canvas(32, 32)
    handheld(px, 2, 7, 1)
    for i in range(12):
        for d in (0, 1):
            px[10 + i][17 + i + d] = (200, 30, 30, 255)
            px[21 - i][17 + i + d] = (200, 30, 30, 255)
    return px


def force_update():
    # The instrument with a circular arrow: everything reloaded.
    px = canvas(32, 32)
    handheld(px, 2, 7, 1)
    green = (30, 150, 60, 255)
    for y in range(32):
        for x in range(14, 32):
            r2 = (x - 23) ** 2 + (y - 16) ** 2
            if 30 <= r2 <= 56 and not (x > 23 and y < 16):
                px[y][x] = green
    for y in range(6, 13):
        for x in range(24, 31):
            if x - 24 <= y - 6:
                px[y][x] = green
    return px


def preview():
    # A magnifying glass over two tree rows: the upload panel's preview button.
    px = canvas(32, 32)
    for y, indent in ((6, 3), (12, 7), (18, 7)):
        for x in range(indent, indent + 4):
            for d in (0, 1):
                px[y + d][x] = BLUE
        for x in range(indent + 6, 20):
            px[y][x] = DARK
    for y in range(32):
        for x in range(32):
            r2 = (x - 19.5) ** 2 + (y - 17.5) ** 2
            if 25 <= r2 <= 49:
                px[y][x] = DARK
            elif r2 < 25:
                px[y][x] = (200, 230, 250, 160)
    for i in range(8):
        for d in (0, 1, 2):
            x, y = 23 + i + d // 2, 22 + i + (d + 1) // 2
            if x < 32 and y < 32:
                px[y][x] = DARK
    return px


def row_states():
    # Four 16 x 16 row pictures side by side: in progress (blue arrow), failed (red cross),
    # done (green tick), waiting (grey clock). Black is the transparent colour.
    px = canvas(64, 16, (0, 0, 0, 255))
    blue, red, green, grey = (30, 90, 200, 255), (200, 30, 30, 255), (20, 150, 40, 255), (130, 130, 130, 255)
    for y in range(3, 13):
        half = 5 - abs(y - 8)
        for x in range(3, 8 + half):
            px[y][x] = blue
    for i in range(3, 13):
        for d in (0, 1):
            px[i][16 + i + d - 1] = red
            px[i][16 + 15 - i + d - 1] = red
    for x in range(3, 13):
        y = 8 + (x - 3) if x < 6 else 10 - (x - 6)
        for d in (0, 1, 2):
            if 0 <= y - d < 16:
                px[y - d][32 + x] = green
    for y in range(16):
        for x in range(16):
            r = ((x - 7.5) ** 2 + (y - 7.5) ** 2) ** 0.5
            if 5.5 <= r <= 7:
                px[y][48 + x] = grey
    for y in range(4, 9):
        px[y][48 + 8] = grey
    for x in range(8, 12):
        px[8][48 + x] = grey
    return px


def cable():
    # The handheld and the Dp sensor joined by their cable, on a clear ground.
    width, height = 192, 140
    px = canvas(width, height)
    handheld(px, 14, 16, 5)
    sensor = (60, 60, 70, 255)
    for y in range(50, 110):
        for x in range(130, 176):
            if not ((y in (50, 109)) and (x in (130, 175))):
                px[y][x] = sensor
    for y in range(62, 76):
        for x in range(138, 168):
            px[y][x] = (150, 210, 230, 255)
    for x in (142, 162):
        for y in range(110, 126):
            px[y][x] = px[y][x + 1] = (200, 40, 40, 255) if x == 142 else BLUE
    orange = (230, 130, 20, 255)
    for t in range(0, 101):
        x = int(64 + (130 - 64) * t / 100)
        y = int(60 + 40 * (t / 100) * (1 - t / 100) * 4 * 0.5 + 20 * t / 100)
        for d in range(-1, 2):
            px[y + d][x] = orange
    return px


def eraser(px, left, top):
    # A rubber eraser lying slanted (rising to the right): a white tip on the left, a red sleeve,
    # a dark outline.
    red, tip = (200, 40, 40, 255), (245, 245, 245, 255)
    ux, uy = 0.894, -0.447  # along the eraser
    vx, vy = 0.447, 0.894   # across it
    length, width = 15.0, 6.0
    for y in range(32):
        for x in range(32):
            dx, dy = x + 0.5 - left, y + 0.5 - top
            u, v = dx * ux + dy * uy, dx * vx + dy * vy
            if 0 <= u <= length and 0 <= v <= width:
                edge = u < 1.2 or u > length - 1.2 or v < 1.2 or v > width - 1.2
                px[y][x] = DARK if edge else (tip if u < 5 else red)


def erase_saved():
    # A sheet of saved plants (lines of text) with an eraser over its lower corner.
    px = canvas(32, 32)
    for y in range(3, 26):
        for x in range(4, 22):
            px[y][x] = DARK if y in (3, 25) or x in (4, 21) else WHITE
    for y in (7, 11, 15, 19):
        for x in range(7, 19):
            px[y][x] = BLUE
    eraser(px, 12, 24)
    return px


def erase_logged():
    # A chart of logged samples (axes and a curve) with an eraser over its right end.
    px = canvas(32, 32)
    for y in range(3, 26):
        px[y][4] = DARK
    for x in range(4, 26):
        px[25][x] = DARK
    curve = [20, 18, 15, 13, 12, 12, 13, 15, 17, 18, 17, 14, 11, 9, 8, 8, 9, 11]
    for i, y in enumerate(curve):
        px[y][6 + i] = BLUE
        px[y + 1][6 + i] = BLUE
    eraser(px, 12, 24)
    return px


PICTURES = [
    (646, 'kordellogcheck', 'older instrument wizard: the log list check boxes (none, unticked, ticked), 16 px', log_check_boxes),
    (647, 'kordelplantcheck', 'older instrument wizard: the plant list check boxes (none, unticked, ticked), 16 px', plant_check_boxes),
    (635, 'vantrixmaintenancepanel', 'instrument wizard: the maintenance panel picture', maintenance_panel),
    (1852, 'vantrixsmall', 'instrument wizard: the instrument, small (not shown)', small_handheld),
    (1853, 'vantrixbanner', 'instrument wizard: the start panel banner', banner),
    (1863, 'vantrixrowstates', 'instrument update panel: row in progress, failed, done, waiting', row_states),
    (1864, 'vantrixmaintenance', 'instrument wizard: the Maintenance button', maintenance),
    (1865, 'vantrixupload', 'instrument wizard: the Upload button', upload),
    (1866, 'vantrixdownload', 'instrument wizard: the Download button', download),
    (1867, 'vantrixupdate', 'instrument wizard: an update is available', update_available),
    (1870, 'vantrixproblem', 'instrument wizard: the update check found a problem', update_problem),
    (1880, 'vantrixdeletelocal', 'instrument wizard: delete the downloaded files', delete_local),
    (1881, 'vantrixclean', 'instrument wizard: clean up the instrument memory', clean_instrument),
    (1882, 'vantrixreload', 'instrument wizard: reload the instrument software', force_update),
    (1874, 'vantrixpreview', 'instrument wizard: the upload preview button', preview),
    (2176, 'kordelerasesaved', 'older instrument wizard: erase the saved data (a sheet and an eraser), 32 px', erase_saved),
    (2177, 'kordeleraselogged', 'older instrument wizard: erase the logged data (a chart and an eraser), 32 px', erase_logged),
    (1970, 'vantrixcable', 'instrument update panel: the handheld and the Dp sensor joined by the cable', cable),
]

if __name__ == '__main__':
    write_pictures(PICTURES)

"""The city's generated textures: paving, grass, roofs, and the facade sheets with their masks.

A facade sheet is two bays wide (8 m of wall) and three bands tall, from the bottom of the image:
the ground floor (shop window and door, v 0..0.375), one upper floor (two windows, v 0.375..0.875)
and a plain band for cornices and parapets (v 0.875..1). The city's meshes repeat a band along a
wall and stack the upper-floor band once per storey. Sheets are light in colour where they are
meant to be tinted by their material.
"""
import random

from png_shapes import write_png

SHEET = 256                      # pixels per side of a facade sheet
GROUND_TOP = 0.375               # v where the ground-floor band ends
UPPER_TOP = 0.875                # v where the upper-floor band ends
BAY = 4.0                        # metres of wall per window bay (half a sheet)
LIT, DARK = (255, 0, 0, 255), (0, 0, 0, 255)  # emission mask values


def _clamp(c):
    return tuple(max(0, min(255, int(v))) for v in c)


def _noise(rng, size, base, spread):
    values = [[rng.uniform(-spread, spread) for _ in range(size)] for _ in range(size)]
    return lambda x, y, k=1.0: _clamp((base[0] + values[y][x] * k, base[1] + values[y][x] * k,
                                       base[2] + values[y][x] * k, 255))


def paving(path, base, joint, tiles=4):
    """Square slabs with darker joints; `tiles` slabs across the image."""
    rng = random.Random(12)
    grain = _noise(rng, 128, base, 8)
    step = 128 // tiles

    def pixel(x, y):
        if x % step < 2 or y % step < 2:
            return _clamp(joint + (255,))
        return grain(x, y)
    write_png(path, 128, 128, pixel)


def grass(path):
    rng = random.Random(13)

    def pixel(x, y):
        g = 112 + rng.randint(-24, 24)
        return _clamp((50 + g // 6, g, 40 + g // 8, 255))
    write_png(path, 128, 128, pixel)


def roof(path):
    rng = random.Random(14)
    grain = _noise(rng, 64, (128, 124, 118), 18)
    write_png(path, 64, 64, lambda x, y: grain(x, y))


def _in(x, y, x0, y0, x1, y1):
    return x0 <= x < x1 and y0 <= y < y1


def facade(path, wall, frame, glass, style, mask=False):
    """One facade sheet. Image rows run from the top, so the plain band is drawn first. With
    `mask`, the sheet's emission mask instead: red on the glass of the windows lit at night (the
    left bay's window on every floor, the shop window and the door's fanlight)."""
    rng = random.Random(15 + style)
    grain = _noise(rng, SHEET, wall, 6)
    plain_rows = int(SHEET * (1 - UPPER_TOP))           # 32
    upper_rows = int(SHEET * (UPPER_TOP - GROUND_TOP))  # 128
    half = SHEET // 2

    def window(lx, ly, w, h, x0, y0):
        """A window of w x h pixels at (x0, y0) of its bay: frame, glass with a sky glint, sill."""
        if not _in(lx, ly, x0 - 4, y0 - 4, x0 + w + 4, y0 + h + 6):
            return None
        if ly >= y0 + h + 2:
            return _clamp(frame + (255,))  # sill
        if not _in(lx, ly, x0, y0, x0 + w, y0 + h):
            return _clamp(frame + (255,))
        if (lx - x0) in (w // 2, w // 2 - 1) or (ly - y0) in (h // 3, h // 3 + 1):
            return _clamp(frame + (255,))  # mullions
        if mask:
            return LIT
        glint = 30 if (lx - x0) + (ly - y0) < h // 2 else 0
        return _clamp((glass[0] + glint, glass[1] + glint, glass[2] + glint, 255))

    def shade(x, y):
        lx = x % half
        if y < plain_rows:
            if y >= plain_rows - 4:
                return _clamp(frame + (255,))
            return grain(x, y, 0.5)
        if y < plain_rows + upper_rows:
            ly = y - plain_rows
            if style == 2:  # a glass tower: continuous bands of glass between slab edges
                if ly < 14:
                    return grain(x, y)
                return window(lx, ly, half - 8, upper_rows - 22, 4, 16) or grain(x, y)
            return window(lx, ly, 64, 78, 32, 24) or grain(x, y)
        ly = y - plain_rows - upper_rows
        if ly < 10:
            return _clamp(frame + (255,))  # the band between the shop floor and the floors above
        if x < half:  # a shop window with a stall riser under it
            if _in(lx, ly, 10, 22, half - 10, 74):
                return window(lx, ly, half - 20, 52, 10, 22)
            if _in(lx, ly, 10, 74, half - 10, 84):
                return _clamp(frame + (255,))
            return grain(x, y)
        if _in(lx, ly, 38, 18, 90, 86):  # a door with a fanlight, a handle and a step
            if ly < 30:
                return LIT if mask else _clamp((glass[0], glass[1], glass[2], 255))
            if ly == 30 or lx in (38, 39, 88, 89):
                return _clamp(frame + (255,))
            if _in(lx, ly, 80, 54, 84, 58):
                return (220, 200, 120, 255)
            return _clamp((frame[0] * 0.6 + 30, frame[1] * 0.4 + 20, frame[2] * 0.3 + 10, 255))
        if _in(lx, ly, 32, 86, 96, 96):
            return (150, 150, 150, 255)
        return grain(x, y)

    def pixel(x, y):
        colour = shade(x, y)
        if not mask:
            return colour
        lit_bay = x < half or (y >= plain_rows + upper_rows and x >= half and y - plain_rows - upper_rows < 30)
        return colour if colour is LIT and lit_bay else DARK
    write_png(path, SHEET, SHEET, pixel)


# name -> (writer, arguments); the materials in make_city.py name these.
TEXTURES = {
    "sidewalk": (paving, ((178, 176, 170), (140, 138, 134))),
    "plaza": (paving, ((196, 172, 140), (150, 128, 104), 2)),
    "grass": (grass, ()),
    "roof": (roof, ()),
    "facade_plaster": (facade, ((236, 232, 226), (250, 250, 250), (60, 84, 112), 0)),
    "facade_brick": (facade, ((150, 72, 56), (226, 220, 206), (54, 74, 100), 1)),
    "facade_glass": (facade, ((190, 194, 198), (90, 96, 104), (70, 120, 160), 2)),
    "facade_plaster_mask": (facade, ((236, 232, 226), (250, 250, 250), (60, 84, 112), 0, True)),
    "facade_brick_mask": (facade, ((150, 72, 56), (226, 220, 206), (54, 74, 100), 1, True)),
    "facade_glass_mask": (facade, ((190, 194, 198), (90, 96, 104), (70, 120, 160), 2, True)),
}


def write_all(folder):
    for name, (writer, args) in TEXTURES.items():
        writer("%s/%s.png" % (folder, name), *args)

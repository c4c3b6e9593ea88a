#!/usr/bin/env python3
"""Generates the street surfaces and their materials: four road surfaces, sidewalk paving, three
facades with window masks, a roof, the four skies' lighting, and the effects' particle images.

Writes content/sprites/{surfaces,effects}/*.png and
content/materials/{surfaces/*,road1..4,sky1..4}.json.
Every texture tiles seamlessly (its noise wraps at the edges). Deterministic: the same run gives
the same bytes. Run from anywhere: tools/make_textures.py
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png_shapes import write_png  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
SIZE = 128


def hash01(x, y, seed):
    h = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0


def value_noise(x, y, cells, seed):
    """Smooth noise in 0..1 that wraps every `cells` cells across the texture."""
    fx, fy = x * cells / SIZE, y * cells / SIZE
    x0, y0 = int(fx), int(fy)
    tx, ty = fx - x0, fy - y0
    tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)

    def corner(i, j):
        return hash01((x0 + i) % cells, (y0 + j) % cells, seed)

    top = corner(0, 0) * (1 - tx) + corner(1, 0) * tx
    bottom = corner(0, 1) * (1 - tx) + corner(1, 1) * tx
    return top * (1 - ty) + bottom * ty


def fbm(x, y, seed, octaves=4, cells=4):
    total, amp, norm = 0.0, 1.0, 0.0
    for o in range(octaves):
        total += value_noise(x, y, cells << o, seed + o) * amp
        norm += amp
        amp *= 0.5
    return total / norm


def clamp8(v):
    return max(0, min(255, int(round(v))))


def shade(base, k):
    return tuple(clamp8(c * k) for c in base) + (255,)


def asphalt(base, grain, seed, cracks=0.0):
    def pixel(x, y):
        k = 0.85 + 0.3 * fbm(x, y, seed)
        k += (hash01(x, y, seed + 9) - 0.5) * grain
        if cracks and abs(fbm(x, y, seed + 5, 3, 2) - 0.5) < cracks:
            k *= 0.6
        return shade(base, k)
    return pixel


def slabs(base, count, joint, seed, offset_rows=False):
    """Square slabs `count` a side with dark joints; each slab a little different."""
    cell = SIZE // count

    def pixel(x, y):
        row = y // cell
        sx = (x + (cell // 2 if offset_rows and row % 2 else 0)) % SIZE
        col = sx // cell
        if sx % cell < joint or y % cell < joint:
            return shade(base, 0.55)
        k = 0.9 + 0.15 * hash01(col, row, seed) + 0.12 * (fbm(x, y, seed + 3) - 0.5)
        return shade(base, k)
    return pixel


def facade(wall, frame, glass, seed, window=(0.3, 0.25, 0.7, 0.8)):
    """One window bay of one floor: wall round a framed window with a sill."""
    x0, y0, x1, y1 = (int(v * SIZE) for v in window)

    def pixel(x, y):
        if x0 <= x < x1 and y0 <= y < y1:
            if x - x0 < 3 or x1 - x <= 3 or y - y0 < 3 or y1 - y <= 3 or abs(x - (x0 + x1) // 2) < 2:
                return frame + (255,)
            k = 0.8 + 0.4 * (y1 - y) / (y1 - y0)  # sky reflected brighter at the top
            return shade(glass, k)
        if y1 <= y < y1 + 5 and x0 - 4 <= x < x1 + 4:
            return shade(frame, 0.9)
        k = 0.9 + 0.2 * fbm(x, y, seed, 3, 8)
        return shade(wall, k)
    return pixel


def window_mask(seed, window=(0.3, 0.25, 0.7, 0.8)):
    x0, y0, x1, y1 = (int(v * SIZE) for v in window)

    def pixel(x, y):
        inside = x0 + 3 <= x < x1 - 3 and y0 + 3 <= y < y1 - 3
        v = 255 if inside else 0
        return (v, v, v, 255)
    return pixel


def puff(seed):
    """A soft round puff with a ragged edge: smoke and dust, tinted by the effect's colour."""
    def pixel(x, y):
        dx, dy = (x + 0.5) / SIZE * 2 - 1, (y + 0.5) / SIZE * 2 - 1
        r = math.hypot(dx, dy) + (fbm(x, y, seed, 3, 4) - 0.5) * 0.35
        a = max(0.0, 1 - r) ** 1.5
        k = 0.85 + 0.3 * fbm(x, y, seed + 1, 3, 4)
        return (clamp8(255 * k), clamp8(255 * k), clamp8(255 * k), clamp8(255 * a))
    return pixel


def spark():
    """A hot core fading out: flashes, hit bursts, tracers and flames."""
    def pixel(x, y):
        dx, dy = (x + 0.5) / SIZE * 2 - 1, (y + 0.5) / SIZE * 2 - 1
        r = math.hypot(dx, dy)
        a = max(0.0, 1 - r) ** 2.2
        core = max(0.0, 1 - r * 3)
        return (255, clamp8(200 + 55 * core), clamp8(120 + 135 * core), clamp8(255 * a))
    return pixel


def crack(seed):
    """Dark fissures running out from a centre, on a transparent ground: the monster's landing."""
    rays = [(hash01(i, 0, seed) * 2 * math.pi, 0.55 + 0.45 * hash01(i, 1, seed)) for i in range(9)]

    def pixel(x, y):
        dx, dy = (x + 0.5) / SIZE * 2 - 1, (y + 0.5) / SIZE * 2 - 1
        r, ang = math.hypot(dx, dy), math.atan2(dy, dx)
        a = 0.0
        for base, reach in rays:
            wiggle = base + 0.08 * math.sin(r * 23 + base * 5)
            d = abs((ang - wiggle + math.pi) % (2 * math.pi) - math.pi) * r
            width = 0.06 * (1 - r / reach) + 0.006
            if r < reach and d < width:
                a = max(a, 1 - d / width)
        a = max(a, max(0.0, 1 - r / 0.22) * 0.9)  # the crushed centre
        return (28, 24, 22, clamp8(255 * a))
    return pixel


SURFACES = {
    "asphalt": asphalt((70, 72, 76), 0.25, 11),
    "asphalt_worn": asphalt((96, 94, 92), 0.3, 23, cracks=0.012),
    "cobbles": slabs((120, 104, 90), 8, 2, 31, offset_rows=True),
    "concrete": slabs((150, 150, 146), 2, 2, 41),
    "sidewalk": slabs((176, 170, 160), 4, 2, 53),
    "facade_brick": facade((150, 78, 60), (230, 226, 214), (60, 80, 104), 61),
    "facade_plaster": facade((222, 204, 170), (120, 110, 100), (56, 76, 96), 71),
    "facade_glass": facade((120, 132, 146), (70, 76, 84), (70, 104, 140), 81, window=(0.06, 0.12, 0.94, 0.92)),
    "window_mask": window_mask(91),
    "window_mask_wide": window_mask(91, window=(0.06, 0.12, 0.94, 0.92)),
    "roof": asphalt((108, 106, 102), 0.4, 97),
}

# name -> material fields. Facade and road tiles are metres a repeat in the world.
MATERIALS = {
    "surfaces/sidewalk": {"texture": "sprite:surfaces/sidewalk", "tile": 2},
    "surfaces/facade_brick": {"texture": "sprite:surfaces/facade_brick", "tile": 3.2,
                              "emission": [1.0, 0.82, 0.5], "emissionMask": "sprite:surfaces/window_mask"},
    "surfaces/facade_plaster": {"texture": "sprite:surfaces/facade_plaster", "tile": 3.2,
                                "emission": [1.0, 0.9, 0.65], "emissionMask": "sprite:surfaces/window_mask"},
    "surfaces/facade_glass": {"texture": "sprite:surfaces/facade_glass", "tile": 3.6,
                              "emission": [0.75, 0.85, 1.0], "emissionMask": "sprite:surfaces/window_mask_wide"},
    "surfaces/roof": {"texture": "sprite:surfaces/roof", "tile": 4},
    "surfaces/lamp": {"colour": [1.0, 0.95, 0.8, 1], "emission": [1.0, 0.85, 0.55]},
    "surfaces/headlight": {"colour": [1.0, 1.0, 0.95, 1], "emission": [1.0, 0.97, 0.85]},
    # The four road surfaces, one per block of ten career levels.
    "road1": {"texture": "sprite:surfaces/asphalt", "tile": 4},
    "road2": {"texture": "sprite:surfaces/asphalt_worn", "tile": 4},
    "road3": {"texture": "sprite:surfaces/cobbles", "tile": 2},
    "road4": {"texture": "sprite:surfaces/concrete", "tile": 3},
    # The four skies, one per mission: day, dusk, night, overcast.
    "sky1": {"colour": [0.32, 0.56, 0.92, 1], "fog": [0.74, 0.83, 0.93], "ambient": [0.42, 0.45, 0.5], "glow": 0.2},
    "sky2": {"colour": [0.36, 0.34, 0.6, 1], "fog": [0.98, 0.66, 0.42], "sunTint": [1.0, 0.62, 0.36],
             "ambient": [0.4, 0.33, 0.36], "glow": 0.8},
    "sky3": {"colour": [0.02, 0.03, 0.09, 1], "fog": [0.08, 0.1, 0.17], "sunTint": [0.2, 0.26, 0.45],
             "ambient": [0.16, 0.18, 0.28], "glow": 1.5},
    "sky4": {"colour": [0.56, 0.6, 0.66, 1], "fog": [0.7, 0.72, 0.75], "sunTint": [0.55, 0.57, 0.6],
             "ambient": [0.5, 0.52, 0.56], "glow": 0.35},
}


EFFECTS = {
    "smoke": puff(101),
    "spark": spark(),
    "crack": crack(111),
}


def main():
    sprites = os.path.join(ROOT, "sprites", "surfaces")
    os.makedirs(sprites, exist_ok=True)
    effects = os.path.join(ROOT, "sprites", "effects")
    os.makedirs(effects, exist_ok=True)
    for name, pixel in EFFECTS.items():
        write_png(os.path.join(effects, name + ".png"), SIZE, SIZE, pixel)
    os.makedirs(os.path.join(ROOT, "materials", "surfaces"), exist_ok=True)
    for name, pixel in SURFACES.items():
        write_png(os.path.join(sprites, name + ".png"), SIZE, SIZE, pixel)
    for name, fields in MATERIALS.items():
        with open(os.path.join(ROOT, "materials", name + ".json"), "w") as f:
            f.write("// Generated by tools/make_textures.py; edit the tool, not this file.\n")
            f.write(json.dumps(fields) + "\n")


if __name__ == "__main__":
    main()

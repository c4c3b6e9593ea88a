#!/usr/bin/env python3
"""Writes the widget sprites to content/sprites/ as small RGBA PNG files, drawn here from shapes.

Run from the repository root: tools/make_sprites.py [output folder]
"""
import math
import sys
from pathlib import Path
from png_shapes import encode_png as png, rounded


def circle(size, fill, ring=0):
    r = size / 2 - 0.5

    def pixel(x, y):
        d = math.hypot(x - r, y - r)
        if d > r or (ring and d < r - ring):
            return (0, 0, 0, 0)
        return fill
    return pixel


def crosshair(size):
    c = size // 2

    def pixel(x, y):
        on = (abs(x - c) <= 1 and 4 < abs(y - c) < c) or (abs(y - c) <= 1 and 4 < abs(x - c) < c)
        return (255, 255, 255, 230) if on else (0, 0, 0, 0)
    return pixel


def lock(size):
    def pixel(x, y):
        body = size * 0.2 <= x < size * 0.8 and size * 0.45 <= y < size * 0.9
        d = math.hypot(x - size / 2, y - size * 0.45)
        shackle = y < size * 0.45 and size * 0.18 <= d <= size * 0.28
        return (230, 200, 60, 255) if body or shackle else (0, 0, 0, 0)
    return pixel


def speaker(size, on):
    def pixel(x, y):
        cy = size / 2
        box = size * 0.15 <= x < size * 0.35 and abs(y - cy) < size * 0.12
        cone = size * 0.35 <= x < size * 0.55 and abs(y - cy) < (x - size * 0.25) * 0.9
        waves = on and x > size * 0.6 and any(abs(math.hypot(x - size * 0.45, y - cy) - r) < 2 for r in (size * 0.22, size * 0.34))
        cross = (not on) and x > size * 0.6 and x < size * 0.9 and (abs((x - size * 0.6) - (y - size * 0.35)) < 2 or abs((x - size * 0.6) - (size * 0.65 - y)) < 2)
        return (255, 255, 255, 255) if box or cone or waves or cross else (0, 0, 0, 0)
    return pixel


SPRITES = {
    "white": (4, 4, lambda x, y: (255, 255, 255, 255)),
    "button": (96, 48, rounded(96, 48, 12, (60, 120, 220, 255), (255, 255, 255, 255), 3)),
    "panel": (128, 128, rounded(128, 128, 16, (20, 24, 40, 220), (200, 200, 220, 255), 2)),
    "round": (64, 64, circle(64, (255, 255, 255, 255))),
    "ring": (64, 64, circle(64, (255, 255, 255, 255), ring=8)),
    "bar": (64, 16, rounded(64, 16, 6, (255, 255, 255, 255))),
    "crosshair": (48, 48, crosshair(48)),
    "interactive_active": (48, 48, circle(48, (255, 210, 60, 255), ring=6)),
    "interactive_inactive": (48, 48, circle(48, (200, 200, 200, 160), ring=4)),
    "lock": (64, 64, lock(64)),
    "sound_on": (64, 64, speaker(64, True)),
    "sound_off": (64, 64, speaker(64, False)),
}


def main():
    folder = Path(sys.argv[1]) if len(sys.argv) > 1 else Path("content/sprites")
    folder.mkdir(parents=True, exist_ok=True)
    for name, (w, h, pixel) in SPRITES.items():
        (folder / f"{name}.png").write_bytes(png(w, h, pixel))


if __name__ == "__main__":
    main()

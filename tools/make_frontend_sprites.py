#!/usr/bin/env python3
"""Draws the menus' simple sprites (panels, buttons, bars, toggles, marks) as PNG files.

Usage: tools/make_frontend_sprites.py [OUTPUT_DIR]   (default: content/sprites/frontend)
Pure Python (zlib), so it runs anywhere the build does; the output is committed.
"""
import math
import os
import sys
from png_shapes import rounded, smooth, write_png


def icon(width, height, base, shapes):
    """A round badge of colour `base` with white shapes: each shape is a predicate on (u, v) in -1..1.
    Coordinates may fall between pixels, for the anti-aliasing of smooth()."""
    def pixel(x, y):
        u = (x + 0.5) / width * 2 - 1
        v = (y + 0.5) / height * 2 - 1
        if u * u + v * v > 1:
            return (0, 0, 0, 0)
        for shape, colour in shapes:
            if shape(u, v):
                return colour
        return base
    return pixel


WHITE = (255, 255, 255, 255)
RED = (220, 40, 40, 255)


def speaker(u, v):
    return (-0.55 < u < -0.2 and abs(v) < 0.22) or (-0.2 <= u < 0.15 and abs(v) < 0.22 + (u + 0.2) * 1.3)


def waves(u, v):
    r = math.hypot(u - 0.05, v)
    return u > 0.2 and (0.3 < r < 0.4 or 0.5 < r < 0.6) and abs(v) < 0.45


def note(u, v):
    head = (u + 0.15) ** 2 + (v - 0.35) ** 2 < 0.05
    stem = 0.02 < u < 0.1 and -0.5 < v < 0.35
    flag = 0.02 < u < 0.4 and -0.5 < v < -0.35
    return head or stem or flag


def slash(u, v):
    return abs(u + v) < 0.12 and abs(u) < 0.7


def lock(u, v):
    body = abs(u) < 0.4 and -0.05 < v < 0.5
    r = math.hypot(u, v + 0.05)
    shackle = v < -0.05 and 0.22 < r < 0.34
    return body or shackle


def arrow(u, v):
    return (abs(v) < 0.12 and -0.5 < u < 0.25) or (0.1 < u < 0.55 and abs(v) < 0.5 - (u - 0.1) * 1.1 and abs(v) < 0.45)


def prev_arrow(u, v):
    return arrow(-u, v)


def cart(u, v):
    return (-0.45 < u < 0.45 and -0.25 < v < 0.2) or ((u + 0.25) ** 2 + (v - 0.4) ** 2 < 0.02) or ((u - 0.25) ** 2 + (v - 0.4) ** 2 < 0.02)


def cross(u, v):
    return (abs(u - v) < 0.16 or abs(u + v) < 0.16) and abs(u) < 0.55 and abs(v) < 0.55


def coin(u, v):
    return 0.45 < math.hypot(u, v) < 0.6 or (abs(u) < 0.1 and abs(v) < 0.35)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content", "sprites", "frontend")
    os.makedirs(out, exist_ok=True)
    # Buttons and panels come in a wide and a squarer shape, so that a widget stretches its sprite
    # little and the rounded corners stay round; all are drawn large and anti-aliased.
    fills = {"button": ((250, 170, 30, 255), (120, 60, 0, 255)),
             "button_blue": ((40, 120, 220, 255), (10, 40, 100, 255)),
             "button_green": ((60, 180, 70, 255), (10, 80, 20, 255))}
    sprites = {}
    for name, (fill, border) in fills.items():
        sprites[name] = (384, 128, rounded(384, 128, 40, fill, border, 8))
        sprites[name + "_square"] = (192, 160, rounded(192, 160, 36, fill, border, 8))
    sprites.update({
        "panel": (512, 320, rounded(512, 320, 44, (24, 34, 58, 255), (250, 190, 40, 255), 10)),
        "panel_wide": (768, 256, rounded(768, 256, 44, (24, 34, 58, 255), (250, 190, 40, 255), 10)),
        "panel_light": (256, 160, rounded(256, 160, 24, (236, 240, 248, 255), (40, 70, 130, 255), 6)),
        "bar_back": (600, 32, rounded(600, 32, 15, (30, 30, 40, 255), (200, 200, 210, 255), 3)),
        "bar_fill": (600, 32, rounded(600, 32, 15, (80, 210, 90, 255))),
        "background": (64, 64, lambda x, y: (20 + int(y) // 2, 40 + int(y), 90 + int(y), 255)),
        "sound_on": (96, 96, icon(96, 96, (60, 160, 80, 255), [(speaker, WHITE), (waves, WHITE)])),
        "sound_off": (96, 96, icon(96, 96, (120, 120, 130, 255), [(slash, RED), (speaker, WHITE)])),
        "music_on": (96, 96, icon(96, 96, (60, 160, 80, 255), [(note, WHITE)])),
        "music_off": (96, 96, icon(96, 96, (120, 120, 130, 255), [(slash, RED), (note, WHITE)])),
        "lock": (96, 96, icon(96, 96, (90, 90, 100, 255), [(lock, (250, 200, 60, 255))])),
        "buy": (96, 96, icon(96, 96, (220, 120, 20, 255), [(cart, WHITE)])),
        "next": (96, 96, icon(96, 96, (40, 140, 220, 255), [(arrow, WHITE)])),
        "prev": (96, 96, icon(96, 96, (40, 140, 220, 255), [(prev_arrow, WHITE)])),
        "close": (96, 96, icon(96, 96, (200, 40, 40, 255), [(cross, WHITE)])),
        "coin": (96, 96, icon(96, 96, (240, 190, 30, 255), [(coin, (150, 100, 0, 255))])),
    })
    for name, (w, h, pixel) in sprites.items():
        write_png(os.path.join(out, name + ".png"), w, h, pixel if name == "background" else smooth(pixel))
    print("wrote %d sprites to %s" % (len(sprites), os.path.normpath(out)))


if __name__ == "__main__":
    main()

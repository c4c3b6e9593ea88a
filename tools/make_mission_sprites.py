#!/usr/bin/env python3
"""Draws the mission menu's sprites: the character card's frame, the four mission tiles (each
under its mission's sky, with a city skyline), the level tile and its current-level ring, the
carousel's back arrow and a shade for locked tiles.

Usage: tools/make_mission_sprites.py [OUTPUT_DIR]   (default: content/sprites/missions)
Pure Python (zlib), so it runs anywhere the build does; the output is committed.
"""
import math
import os
import sys
from make_frontend_sprites import WHITE, arrow, icon
from png_shapes import rounded, write_png

GOLD = (250, 190, 40, 255)
# Top and bottom sky colours of missions 1 to 4: day, sunset, night, storm (as the levels' skies).
SKIES = [((70, 140, 230), (170, 215, 255)), ((150, 60, 90), (255, 160, 80)),
         ((10, 12, 40), (40, 50, 110)), ((70, 75, 85), (150, 155, 165))]
WINDOWS = [(255, 255, 255, 90), (255, 220, 140, 150), (255, 220, 90, 230), (230, 230, 200, 120)]


def outline(width, height, radius, border_width, colour):
    """A rounded frame with a see-through middle."""
    solid = rounded(width, height, radius, colour)
    inner = rounded(width - 2 * border_width, height - 2 * border_width, max(radius - border_width, 1), colour)

    def pixel(x, y):
        if solid(x, y)[3] == 0:
            return (0, 0, 0, 0)
        ix, iy = x - border_width, y - border_width
        if 0 <= ix < width - 2 * border_width and 0 <= iy < height - 2 * border_width and inner(ix, iy)[3]:
            return (0, 0, 0, 0)
        return colour
    return pixel


def skyline_height(x, width, seed):
    """Building tops (fraction of the tile's height from the bottom) along the tile, fixed per seed."""
    block = width // 9
    k = x // block
    return 0.4 + 0.25 * (((k * 7 + seed * 3) * 37) % 11) / 10.0


def mission_tile(index, width=240, height=300):
    top, bottom = SKIES[index]
    shape = rounded(width, height, 22, (0, 0, 0, 255), GOLD, 5)

    def pixel(x, y):
        base = shape(x, y)
        if base[3] == 0 or base == GOLD:
            return base
        up = 1 - y / height  # 1 at the top
        tops = skyline_height(x, width, index)
        if up < 0.26:  # the street below the buildings, where the tile's captions go
            return (18, 20, 30, 255)
        if up < tops:
            window = (x % 14 in (5, 6, 7)) and (y % 16 in (4, 5, 6, 7)) and up < tops - 0.03
            return WINDOWS[index] if window else (18, 20, 30, 255)
        t = y / height
        r, g, b = (int(top[i] + (bottom[i] - top[i]) * t) for i in range(3))
        if index == 2 and (x * 13 + y * 7) % 173 == 0:  # stars at night
            return (255, 255, 255, 255)
        sun = math.hypot(x - width * 0.72, y - height * 0.28)
        if index in (0, 1) and sun < width * 0.1:
            return (255, 240, 170, 255)
        return (r, g, b, 255)
    return pixel


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content", "sprites",
                                                             "missions")
    os.makedirs(out, exist_ok=True)
    sprites = {
        "card_frame": (220, 290, outline(220, 290, 26, 7, GOLD)),
        "level_tile": (128, 128, rounded(128, 128, 24, (40, 120, 220, 255), (10, 40, 100, 255), 5)),
        "level_current": (128, 128, outline(128, 128, 26, 9, (255, 225, 60, 255))),
        "shade": (16, 16, lambda x, y: (8, 12, 24, 170)),
        "shade_level": (128, 128, rounded(128, 128, 24, (8, 12, 24, 170))),
        "shade_mission": (240, 300, rounded(240, 300, 22, (8, 12, 24, 170))),
        # The menus' "next" arrow, pointing back.
        "previous": (96, 96, icon(96, 96, (40, 140, 220, 255), [(lambda u, v: arrow(-u, v), WHITE)])),
    }
    for i in range(4):
        sprites["mission%d" % (i + 1)] = (240, 300, mission_tile(i))
    for name, (w, h, pixel) in sprites.items():
        write_png(os.path.join(out, name + ".png"), w, h, pixel)
    print("wrote %d sprites to %s" % (len(sprites), os.path.normpath(out)))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Draws the minimap's hero arrow in 16 headings (content/sprites/minimap/arrow_NN.png, NN = heading
index, 0 pointing up, turning clockwise by 22.5 degrees): a white arrowhead with a dark outline, so
the map can show where the hero faces without rotating a sprite at draw time.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from png_shapes import write_png  # noqa: E402

SIZE = 32
HEADINGS = 16
# The arrow's corners, pointing up, in units of half the sprite (y down).
SHAPE = [(0.0, -0.85), (0.6, 0.7), (0.0, 0.35), (-0.6, 0.7)]


def inside(px, py, poly):
    hit = False
    for i in range(len(poly)):
        (x1, y1), (x2, y2) = poly[i], poly[(i + 1) % len(poly)]
        if (y1 > py) != (y2 > py) and px < x1 + (py - y1) * (x2 - x1) / (y2 - y1):
            hit = not hit
    return hit


def arrow(heading):
    angle = heading * 2 * math.pi / HEADINGS
    c, s = math.cos(angle), math.sin(angle)
    turned = [(x * c - y * s, x * s + y * c) for x, y in SHAPE]
    grown = [(x * 1.25, y * 1.25) for x, y in turned]  # the outline

    def pixel(x, y):
        # four samples per pixel for soft edges
        fill = edge = 0
        for sx, sy in ((0.25, 0.25), (0.75, 0.25), (0.25, 0.75), (0.75, 0.75)):
            u = (x + sx) / (SIZE / 2) - 1
            v = (y + sy) / (SIZE / 2) - 1
            if inside(u, v, turned):
                fill += 1
            elif inside(u, v, grown):
                edge += 1
        if fill + edge == 0:
            return (0, 0, 0, 0)
        shade = int(255 * fill / (fill + edge))
        return (shade, shade, shade, int(255 * (fill + edge) / 4))

    return pixel


def main():
    out = os.path.join(os.path.dirname(__file__), "..", "content", "sprites", "minimap")
    os.makedirs(out, exist_ok=True)
    for h in range(HEADINGS):
        write_png(os.path.join(out, "arrow_%02d.png" % h), SIZE, SIZE, arrow(h))


if __name__ == "__main__":
    main()

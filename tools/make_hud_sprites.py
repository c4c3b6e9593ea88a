#!/usr/bin/env python3
"""Generates the in-level HUD's sprites into content/sprites/hud/: the round action button, the
white icons drawn on it (punch, kick, special, shoot, jump, car, lift, throw, pause, monster,
hero), the
joystick's ring and knob, the small icons beside the
bars and counters (heart, clock, skull), the bar frame and fill, and the counter badge.

Shapes are signed distances in pixels, so their edges are smooth at any size; icons are white
with a dark rim, which keeps them readable over bright streets and dark buttons alike. Buttons
and fills are light so that an Image's colour tints them.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from png_shapes import write_png  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "sprites", "hud")


# ---------------------------------------------------------------- distances (negative inside)

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def box(cx, cy, hw, hh, r=0.0):
    def d(x, y):
        qx, qy = abs(x - cx) - hw + r, abs(y - cy) - hh + r
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return d


def polygon(points):
    def d(x, y):
        inside, best = False, 1e9
        n = len(points)
        for i in range(n):
            (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                inside = not inside
            ex, ey = bx - ax, by - ay
            t = max(0, min(1, ((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey)))
            best = min(best, math.hypot(x - ax - ex * t, y - ay - ey * t))
        return -best if inside else best
    return d


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def cut(shape, *holes):
    return lambda x, y: max(shape(x, y), *(-h(x, y) for h in holes))


def moved(shape, dx, dy, scale=1.0, degrees=0.0, cx=64, cy=64):
    """`shape` scaled and turned about (cx, cy), then moved by (dx, dy)."""
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))

    def d(x, y):
        px, py = (x - dx - cx) / scale, (y - dy - cy) / scale
        return shape(cx + c * px + s * py, cy - s * px + c * py) * scale
    return d


def cover(d):
    return max(0.0, min(1.0, 0.5 - d))


# ---------------------------------------------------------------- painting

def icon(size, shape, rim=5):
    """White `shape` with a dark rim `rim` pixels wide, on transparent."""
    def pixel(x, y):
        d = shape(x + 0.5, y + 0.5)
        fill, edge = cover(d), cover(d - rim)
        a = max(fill, edge * 0.65)
        if a <= 0:
            return (0, 0, 0, 0)
        w = fill / a if a else 0
        v = int(255 * w + 20 * (1 - w))
        return (v, v, v, int(255 * a))
    return size, size, pixel


def button(size):
    c = size / 2
    ring, face = circle(c, c, c - 2), circle(c, c, c - 12)

    def pixel(x, y):
        d = ring(x + 0.5, y + 0.5)
        outer = cover(d)
        if outer <= 0:
            return (0, 0, 0, 0)
        inner = cover(face(x + 0.5, y + 0.5))
        shade = 1 - 0.22 * (y / size)  # lit from above
        gloss = 0.12 if y < size * 0.45 and inner > 0 else 0
        v = min(255, int(255 * (shade + gloss)))
        # A light rim around a face that the Image's colour tints; a darker band between them.
        band = outer * (1 - inner)
        r = int(v * inner + 235 * band)
        return (r, r, r, int(255 * (0.92 * inner + 0.95 * band)))
    return size, size, pixel


def pill(width, height, fill, border, border_width):
    shape = box(width / 2, height / 2, width / 2 - 1, height / 2 - 1, height / 2 - 1)

    def pixel(x, y):
        d = shape(x + 0.5, y + 0.5)
        outer = cover(d)
        if outer <= 0:
            return (0, 0, 0, 0)
        inner = cover(d + border_width)
        colour = [fill[i] * inner + border[i] * (1 - inner) for i in range(4)]
        if fill[3] == 255 and y < height * 0.45:  # a gloss on solid fills
            colour = [min(255, c + 24) for c in colour[:3]] + [colour[3]]
        return tuple(int(c * (outer if i == 3 else 1)) for i, c in enumerate(colour))
    return width, height, pixel


# ---------------------------------------------------------------- icons (128 px)

def punch_icon():
    """A fist from the front: four fingers curled over the palm, the thumb across them."""
    fingers = [box(31 + 22 * i, 46, 11, 20, 10) for i in range(4)]
    palm = box(64, 76, 44, 24, 14)
    gaps = [box(42 + 22 * i, 40, 1.2, 16) for i in range(3)]
    thumb = box(54, 78, 34, 10, 10)
    crease = box(54, 66, 30, 1.5, 1)
    wrist = box(70, 108, 28, 12, 6)
    return union(cut(union(palm, *fingers, wrist), *gaps, crease), thumb)


def kick_icon():
    leg = box(58, 46, 15, 36, 8)
    foot = box(72, 88, 34, 16, 14)
    sole = box(74, 106, 36, 4, 3)
    return union(leg, foot, sole)


def special_icon():
    points = []
    for i in range(16):
        r = 56 if i % 2 == 0 else 26
        a = math.pi * 2 * i / 16 - math.pi / 2
        points.append((64 + r * math.cos(a), 64 + r * math.sin(a)))
    return cut(polygon(points), circle(64, 64, 10))


def pause_icon():
    return union(box(44, 64, 12, 40, 6), box(84, 64, 12, 40, 6))


def monster_icon():
    head = box(64, 72, 38, 36, 18)
    horns = [polygon([(30, 50), (18, 10), (48, 40)]), polygon([(98, 50), (110, 10), (80, 40)])]
    eyes = [polygon([(40, 62), (58, 68), (42, 74)]), polygon([(88, 62), (70, 68), (86, 74)])]
    mouth = box(64, 92, 20, 5, 3)
    return cut(union(head, *horns), *eyes, mouth)


def hero_icon():
    return union(circle(64, 34, 20), box(64, 92, 34, 30, 18))


def heart_icon():
    return union(circle(46, 50, 22), circle(82, 50, 22), polygon([(26, 60), (102, 60), (64, 106)]))


def clock_icon():
    ring = cut(circle(64, 64, 50), circle(64, 64, 38))
    hands = union(box(64, 48, 5, 20, 3), box(78, 64, 18, 5, 3))
    return union(ring, hands)


def skull_icon():
    head = union(circle(64, 56, 40), box(64, 90, 24, 18, 6))
    holes = [circle(48, 58, 11), circle(80, 58, 11), polygon([(64, 70), (57, 82), (71, 82)])]
    teeth = [box(52 + 12 * i, 102, 2, 8) for i in range(3)]
    return cut(head, *holes, *teeth)


def stick_base(size):
    c = size / 2
    shape = cut(circle(c, c, c - 2), circle(c, c, c - 14))

    def pixel(x, y):
        d = circle(c, c, c - 2)(x + 0.5, y + 0.5)
        ring = cover(shape(x + 0.5, y + 0.5))
        disc = cover(d)
        a = max(ring * 0.9, disc * 0.28)
        return (255, 255, 255, int(255 * a)) if ring > 0 else (12, 16, 28, int(255 * a))
    return size, size, pixel


def shoot_icon():
    """A pistol seen from the side, muzzle to the right."""
    slide = box(66, 44, 46, 13, 5)
    grip = polygon([(34, 52), (60, 52), (54, 104), (26, 104)])
    guard = cut(box(66, 62, 14, 10, 8), box(66, 58, 9, 7, 5))
    flash = polygon([(114, 44), (124, 34), (122, 46), (126, 56), (114, 48)])
    return union(slide, grip, guard, flash)


def jump_icon():
    """An upward chevron over a bar: jump."""
    arrow = polygon([(64, 14), (108, 62), (84, 62), (84, 92), (44, 92), (44, 62), (20, 62)])
    return union(arrow, box(64, 108, 40, 6, 4))


def car_icon():
    body = box(64, 74, 52, 16, 8)
    cabin = polygon([(36, 60), (48, 36), (84, 36), (98, 60)])
    wheels = [circle(38, 92, 13), circle(90, 92, 13)]
    return cut(union(body, cabin, *wheels), polygon([(46, 56), (54, 42), (62, 42), (62, 56)]),
               polygon([(68, 56), (68, 42), (80, 42), (88, 56)]))


def lift_icon():
    """A car held up over a thick upward arrow: lift the car."""
    arrow = polygon([(64, 66), (96, 94), (76, 94), (76, 118), (52, 118), (52, 94), (32, 94)])
    return union(moved(car_icon(), 0, -36, 0.8), arrow)


def throw_icon():
    """A car flying up and away, speed lines trailing behind it: throw the car."""
    lines = [box(22, 46 + 18 * i, 14 - 3 * abs(i - 1), 4, 4) for i in range(3)]
    return union(moved(car_icon(), 18, -6, 0.78, degrees=-18), *lines)


SPRITES = {
    "icon_shoot": icon(128, shoot_icon()),
    "icon_jump": icon(128, jump_icon()),
    "icon_car": icon(128, car_icon()),
    "icon_lift": icon(128, lift_icon()),
    "icon_throw": icon(128, throw_icon()),
    "stick_base": stick_base(256),
    "stick_knob": button(128),
    "button": button(192),
    "bar_frame": pill(420, 40, (10, 14, 24, 150), (255, 255, 255, 230), 3),
    "bar_fill": pill(400, 28, (255, 255, 255, 255), (255, 255, 255, 255), 0),
    "badge": pill(220, 56, (10, 14, 24, 165), (255, 255, 255, 220), 3),
    "icon_punch": icon(128, punch_icon()),
    "icon_kick": icon(128, kick_icon()),
    "icon_special": icon(128, special_icon()),
    "icon_pause": icon(128, pause_icon()),
    "icon_monster": icon(128, monster_icon()),
    "icon_hero": icon(128, hero_icon()),
    "icon_heart": icon(128, heart_icon()),
    "icon_clock": icon(128, clock_icon()),
    "icon_skull": icon(128, skull_icon()),
}


def main():
    """Writes every sprite, or only those named on the command line."""
    os.makedirs(OUT, exist_ok=True)
    wanted = set(sys.argv[1:]) or set(SPRITES)
    for name, (width, height, pixel) in SPRITES.items():
        if name not in wanted:
            continue
        write_png(os.path.join(OUT, name + ".png"), width, height, pixel)


if __name__ == "__main__":
    main()

"""Shared by the sprite tools: an RGBA PNG encoder and the rounded-rectangle shape.

Pure Python (zlib), so the tools run anywhere the build does.
"""
import math
import struct
import zlib


def encode_png(width, height, pixel):
    """pixel(x, y) -> (r, g, b, a) in 0..255, y from the top. Returns the PNG file's bytes."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")


def write_png(path, width, height, pixel):
    with open(path, "wb") as f:
        f.write(encode_png(width, height, pixel))


def rounded(width, height, radius, fill, border=None, border_width=0):
    """A rectangle with rounded corners, optionally with a border `border_width` pixels wide."""
    def pixel(x, y):
        cx = min(max(x, radius), width - 1 - radius)
        cy = min(max(y, radius), height - 1 - radius)
        d = math.hypot(x - cx, y - cy)
        if d > radius:
            return (0, 0, 0, 0)
        if border and (d > radius - border_width or x < border_width or y < border_width or
                       x >= width - border_width or y >= height - border_width):
            return border
        return fill
    return pixel


def smooth(pixel, samples=3):
    """Anti-aliases a shape: each pixel averages `samples` x `samples` points spread over its area,
    weighted by their opacity, so that curved and slanted edges fade instead of stepping."""
    offsets = [(i + 0.5) / samples - 0.5 for i in range(samples)]
    count = samples * samples

    def sampled(x, y):
        r = g = b = a = 0.0
        for dy in offsets:
            for dx in offsets:
                pr, pg, pb, pa = pixel(x + dx, y + dy)
                r += pr * pa
                g += pg * pa
                b += pb * pa
                a += pa
        if a <= 0:
            return (0, 0, 0, 0)
        return (int(r / a + 0.5), int(g / a + 0.5), int(b / a + 0.5), int(a / count + 0.5))
    return sampled


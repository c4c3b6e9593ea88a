#!/usr/bin/env python3
"""Rewrites an 8-bit RGB/RGBA PNG smaller for the README: drops the alpha channel, keeps the top
BITS bits of each channel (the picture's look stays, the noise that defeats compression goes) and
re-encodes with the Paeth filter at the highest compression.

    tools/shrink_png.py FILE [BITS]     (BITS: 1..8, default 6; FILE is rewritten in place)
"""
import struct
import sys
import zlib


def paeth(left, up, corner):
    p = left + up - corner
    pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
    return left if pa <= pb and pa <= pc else up if pb <= pc else corner


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG file")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        sys.exit(f"{path}: only 8-bit, non-interlaced RGB or RGBA pictures are handled")
    channels = 3 if colour == 2 else 4
    raw, stride = zlib.decompress(idat), width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = row[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                row[i] = (row[i] + left) & 255
            elif kind == 2:
                row[i] = (row[i] + up) & 255
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 255
            elif kind == 4:
                row[i] = (row[i] + paeth(left, up, corner)) & 255
        rows.append(row)
        previous = row
    return width, height, channels, rows


def write_png(path, width, height, rows):
    out, previous, stride = bytearray(), bytearray(width * 3), width * 3
    for row in rows:
        out.append(4)
        for i in range(stride):
            left = row[i - 3] if i >= 3 else 0
            up = previous[i]
            corner = previous[i - 3] if i >= 3 else 0
            out.append((row[i] - paeth(left, up, corner)) & 255)
        previous = row

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(out), 9)) + chunk(b"IEND", b"")
    open(path, "wb").write(png)


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    bits = int(sys.argv[2]) if len(sys.argv) == 3 else 6
    if not 1 <= bits <= 8:
        sys.exit("BITS must be 1..8")
    width, height, channels, rows = read_png(sys.argv[1])
    mask = (0xFF << (8 - bits)) & 0xFF
    rgb = []
    for row in rows:
        out = bytearray(width * 3)
        for x in range(width):
            for c in range(3):
                out[x * 3 + c] = row[x * channels + c] & mask
        rgb.append(out)
    write_png(sys.argv[1], width, height, rgb)


if __name__ == "__main__":
    main()

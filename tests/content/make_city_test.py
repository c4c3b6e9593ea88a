#!/usr/bin/env python3
"""The city generator: one seed always gives the same files, the shipped city is what the default
seed gives, and every seed keeps buildings off the streets and offers the same named anchors."""
import filecmp
import os
import struct
import sys
import tempfile
import unittest
import zlib

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools"))

import city_layout  # noqa: E402
import make_city  # noqa: E402

GENERATED = ["templates/City.json", "meshes/city", "materials/city", "sprites/city"]


def files_of(content):
    out = {}
    for part in GENERATED:
        path = os.path.join(content, part)
        names = sorted(os.listdir(path)) if os.path.isdir(path) else [""]
        for name in names:
            out[os.path.join(part, name) if name else part] = os.path.join(path, name) if name else path
    return out


def same_file(a, b):
    """Byte for byte; PNG files by their pixels, since zlib builds may pack the same pixels apart."""
    if not a.endswith(".png"):
        return filecmp.cmp(a, b, shallow=False)
    return pixels(a) == pixels(b)


def pixels(path):
    data, header, at = open(path, "rb").read(), b"", 8
    packed = b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        if kind == b"IHDR":
            header = data[at + 8:at + 8 + length]
        elif kind == b"IDAT":
            packed += data[at + 8:at + 8 + length]
        at += 12 + length
    return header, zlib.decompress(packed)


def overlaps(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


class MakeCity(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folders = [tempfile.TemporaryDirectory() for _ in range(3)]
        make_city.generate(make_city.DEFAULT_SEED, cls.folders[0].name)
        make_city.generate(make_city.DEFAULT_SEED, cls.folders[1].name)
        make_city.generate(7, cls.folders[2].name)

    @classmethod
    def tearDownClass(cls):
        for folder in cls.folders:
            folder.cleanup()

    def test_same_seed_writes_the_same_bytes_and_another_seed_another_city(self):
        first, second, other = (files_of(f.name) for f in self.folders)
        self.assertEqual(sorted(first), sorted(second))
        for name in first:
            self.assertTrue(same_file(first[name], second[name]), name)
        self.assertFalse(filecmp.cmp(first["templates/City.json"], other["templates/City.json"], shallow=False))

    def test_the_shipped_city_is_the_default_seed_regenerated(self):
        fresh, shipped = files_of(self.folders[0].name), files_of(os.path.join(ROOT, "content"))
        self.assertEqual(sorted(fresh), sorted(shipped), "run tools/make_city.py and commit what it writes")
        for name in fresh:
            self.assertTrue(same_file(fresh[name], shipped[name]),
                            "%s differs: run tools/make_city.py, then navmesh_bake Gameplay" % name)

    def test_every_seed_keeps_streets_clear_and_the_same_anchors(self):
        reference = city_layout.City(make_city.DEFAULT_SEED)
        for seed in (1, 2, 3, 99, 12345):
            city = city_layout.City(seed)
            streets = [rect for _, rect in city.streets()]
            inside = [b["rect"] for b in city.buildings if not b["backdrop"]]
            self.assertGreater(len(inside), 150, seed)
            for i, rect in enumerate(inside):
                for street in streets:
                    self.assertFalse(overlaps(rect, street), (seed, rect, street))
                for other in inside[i + 1:]:
                    self.assertFalse(overlaps(rect, other), (seed, rect, other))
            for kind, x, z, _ in city.props:
                for street in streets:
                    self.assertFalse(street[0] < x < street[2] and street[1] < z < street[3], (seed, kind, x, z))
            self.assertEqual(sorted(city.anchors), sorted(reference.anchors), seed)
            self.assertEqual(len(city.routes), len(reference.routes), seed)
            x0, z0, x1, z1 = city.bounds
            self.assertGreater(x1 - x0, 360)
            for name, (x, _, z, _) in city.anchors.items():
                self.assertTrue(x0 < x < x1 and z0 < z < z1, (seed, name))
            self.assertNotEqual(city.plaza, city.park)


if __name__ == "__main__":
    unittest.main()

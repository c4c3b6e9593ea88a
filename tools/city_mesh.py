"""Triangle-mesh building for the generated city and models: quads, boxes, prisms and low-poly
spheres gathered into one mesh per material, written as Wavefront OBJ.

Units are metres, y is up. A face's front is the side that Cross(b - a, c - a) points to, as the
engine reads it; every shape here is given the normal it should face and orders its corners to
match, so callers never think about winding.
"""
import math


def _sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def _cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def _dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def _unit(a):
    n = math.sqrt(_dot(a, a)) or 1.0
    return (a[0] / n, a[1] / n, a[2] / n)


class Mesh:
    """Vertices with a normal and a texture coordinate each; three indices per triangle."""

    def __init__(self):
        self.positions = []
        self.normals = []
        self.uvs = []
        self.triangles = []

    def empty(self):
        return not self.triangles

    def triangle(self, a, b, c, uvs=((0, 0), (1, 0), (0, 1)), normal=None):
        face = _cross(_sub(b, a), _sub(c, a))
        if normal is None:
            normal = _unit(face)
        elif _dot(face, normal) < 0:
            b, c = c, b
            uvs = (uvs[0], uvs[2], uvs[1])
        base = len(self.positions)
        for p, uv in zip((a, b, c), uvs):
            self.positions.append(p)
            self.normals.append(normal)
            self.uvs.append(uv)
        self.triangles.append((base, base + 1, base + 2))

    def quad(self, corners, normal, uvs=((0, 0), (1, 0), (1, 1), (0, 1))):
        """Four corners in order around the quad (either way round), facing `normal`."""
        a, b, c, d = corners
        face = _cross(_sub(b, a), _sub(c, a))
        if _dot(face, normal) < 0:
            a, b, c, d = d, c, b, a
            uvs = (uvs[3], uvs[2], uvs[1], uvs[0])
        base = len(self.positions)
        for p, uv in zip((a, b, c, d), uvs):
            self.positions.append(p)
            self.normals.append(normal)
            self.uvs.append(uv)
        self.triangles.append((base, base + 1, base + 2))
        self.triangles.append((base, base + 2, base + 3))

    def ground(self, x0, z0, x1, z1, y, tile=1.0, facing=1):
        """A flat rectangle at height y facing up (facing=1) or down (-1), its texture repeated
        every `tile` metres in world space so that neighbouring pieces line up."""
        uv = lambda x, z: (x / tile, z / tile)
        self.quad([(x0, y, z0), (x1, y, z0), (x1, y, z1), (x0, y, z1)], (0, facing, 0),
                  [uv(x0, z0), uv(x1, z0), uv(x1, z1), uv(x0, z1)])

    def wall(self, a, b, y0, y1, normal, u_tile=1.0, v_range=(0, 1), u_offset=0.0):
        """A vertical rectangle from ground point a to b (x, z) between heights y0 and y1. The
        texture repeats along it every `u_tile` metres and spans `v_range` from bottom to top."""
        length = math.hypot(b[0] - a[0], b[1] - a[1])
        u0, u1 = u_offset / u_tile, (u_offset + length) / u_tile
        v0, v1 = v_range
        self.quad([(a[0], y0, a[1]), (b[0], y0, b[1]), (b[0], y1, b[1]), (a[0], y1, a[1])], normal,
                  [(u0, v0), (u1, v0), (u1, v1), (u0, v1)])

    def box(self, x0, y0, z0, x1, y1, z1, tile=1.0, bottom=False):
        """An axis-aligned box; the bottom face only when asked (most boxes stand on something)."""
        self.ground(x0, z0, x1, z1, y1, tile)
        if bottom:
            self.ground(x0, z0, x1, z1, y0, tile, facing=-1)
        self.wall((x0, z0), (x1, z0), y0, y1, (0, 0, -1), tile, (y0 / tile, y1 / tile))
        self.wall((x1, z1), (x0, z1), y0, y1, (0, 0, 1), tile, (y0 / tile, y1 / tile))
        self.wall((x0, z1), (x0, z0), y0, y1, (-1, 0, 0), tile, (y0 / tile, y1 / tile))
        self.wall((x1, z0), (x1, z1), y0, y1, (1, 0, 0), tile, (y0 / tile, y1 / tile))

    def centred_box(self, cx, y0, cz, sx, sy, sz, tile=1.0, bottom=False):
        self.box(cx - sx / 2, y0, cz - sz / 2, cx + sx / 2, y0 + sy, cz + sz / 2, tile, bottom)

    def prism(self, cx, cz, radius, y0, y1, sides=8, top=True, v_range=(0, 1)):
        """A vertical n-sided prism (posts, trunks, bins, basins), smooth-shaded around."""
        ring = [(cx + radius * math.cos(2 * math.pi * i / sides), cz + radius * math.sin(2 * math.pi * i / sides))
                for i in range(sides + 1)]
        for i in range(sides):
            a, b = ring[i], ring[i + 1]
            mid = ((a[0] + b[0]) / 2 - cx, 0, (a[1] + b[1]) / 2 - cz)
            self.wall(a, b, y0, y1, _unit(mid), 1.0, v_range, 0)
        if top:
            for i in range(sides):
                a, b = ring[i], ring[i + 1]
                self.triangle((cx, y1, cz), (a[0], y1, a[1]), (b[0], y1, b[1]),
                              ((0.5, 0.5), (0, 0), (1, 0)), (0, 1, 0))

    def sphere(self, cx, cy, cz, rx, ry, rz, rings=6, segments=10):
        """A low-poly ellipsoid with smooth normals (tree crowns, lamp globes)."""
        def point(i, j):
            theta = math.pi * i / rings
            phi = 2 * math.pi * j / segments
            n = (math.sin(theta) * math.cos(phi), math.cos(theta), math.sin(theta) * math.sin(phi))
            return (cx + rx * n[0], cy + ry * n[1], cz + rz * n[2]), _unit((n[0] / rx, n[1] / ry, n[2] / rz)), \
                (j / segments, 1 - i / rings)
        grid = [[point(i, j) for j in range(segments + 1)] for i in range(rings + 1)]
        for i in range(rings):
            for j in range(segments):
                for tri in ((grid[i][j], grid[i + 1][j], grid[i + 1][j + 1]),
                            (grid[i][j], grid[i + 1][j + 1], grid[i][j + 1])):
                    if tri[0][0] == tri[1][0] or tri[1][0] == tri[2][0] or tri[0][0] == tri[2][0]:
                        continue
                    self._smooth_triangle(tri)

    def _smooth_triangle(self, tri):
        (a, na, ua), (b, nb, ub), (c, nc, uc) = tri
        outward = (na[0] + nb[0] + nc[0], na[1] + nb[1] + nc[1], na[2] + nb[2] + nc[2])
        if _dot(_cross(_sub(b, a), _sub(c, a)), outward) < 0:
            (b, nb, ub), (c, nc, uc) = (c, nc, uc), (b, nb, ub)
        base = len(self.positions)
        self.positions += [a, b, c]
        self.normals += [na, nb, nc]
        self.uvs += [ua, ub, uc]
        self.triangles.append((base, base + 1, base + 2))

    def to_obj(self, header):
        out = ["# " + line for line in header.splitlines()]
        def fmt(x):
            s = ("%.3f" % x).rstrip("0").rstrip(".")
            return "0" if s in ("", "-0") else s
        def indexed(values, tag):
            # Texture coordinates and normals repeat a lot; each distinct one is written once.
            seen, index = {}, []
            for value in values:
                key = " ".join(fmt(c) for c in value)
                if key not in seen:
                    seen[key] = len(seen) + 1
                    out.append(tag + " " + key)
                index.append(seen[key])
            return index
        positions = indexed(self.positions, "v")
        uvs = indexed(self.uvs, "vt")
        normals = indexed(self.normals, "vn")
        for t in self.triangles:
            out.append("f " + " ".join("%d/%d/%d" % (positions[i], uvs[i], normals[i]) for i in t))
        return "\n".join(out) + "\n"

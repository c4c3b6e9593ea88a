#!/usr/bin/env python3
"""Generates the car models: four shapes (sedan, hatchback, van, pickup), each a painted body, a
trim mesh (tyres, rims, lights, bumpers) coloured from one small atlas, see-through cabin glass, eight paints, and a
model template per shape ("CarSedan", ...) in red for scenes that want one car as it comes.

  content/meshes/models/car_SHAPE_body.obj, car_SHAPE_trim.obj, car_SHAPE_glass.obj,
  car_SHAPE_taillights.obj
  content/materials/models/paint_COLOUR.json, car_trim.json, car_trim_parked.json, car_glass.json,
  car_taillight.json
  content/sprites/models/car_trim.png
  content/templates/CarSHAPE.json

Cars face +z and stand on y = 0; wheels are 0.36 m in radius, above any curb.
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from city_mesh import Mesh, _cross, _dot, _sub, _unit  # noqa: E402
from png_shapes import write_png  # noqa: E402

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
PAINTS = {"red": [0.8, 0.12, 0.1, 1], "blue": [0.14, 0.32, 0.75, 1], "yellow": [0.95, 0.75, 0.12, 1],
          "white": [0.92, 0.92, 0.9, 1], "black": [0.12, 0.12, 0.14, 1], "green": [0.16, 0.5, 0.3, 1],
          # Not among the traffic's paints: the throwable car's hazard orange, the lift targets' violet.
          "orange": [1.0, 0.42, 0.02, 1], "violet": [0.42, 0.2, 0.62, 1]}
# The trim atlas: 4 x 2 cells of flat colour; a face takes the centre of its cell.
ATLAS = [[(20, 20, 22), (180, 184, 190), (40, 62, 86), (255, 246, 210)],
         [(48, 48, 52), (220, 224, 230), (255, 150, 30), (210, 24, 20)]]
TYRE, RIM, GLASS, HEADLIGHT = (0.125, 0.75), (0.375, 0.75), (0.625, 0.75), (0.875, 0.75)
BUMPER, CHROME, INDICATOR, TAILLIGHT = (0.125, 0.25), (0.375, 0.25), (0.625, 0.25), (0.875, 0.25)
WHEEL_RADIUS = 0.36

# width, length, body bottom and top, cabin (bottom z0, z1; top z0, z1), cabin top height, roof inset
SHAPES = {
    "sedan": dict(w=1.9, l=4.5, b0=0.3, b1=0.95, cab=(-1.25, 1.0, -0.85, 0.35), top=1.45, inset=0.14),
    "hatchback": dict(w=1.8, l=3.9, b0=0.3, b1=0.95, cab=(-1.85, 0.75, -1.75, 0.1), top=1.5, inset=0.12),
    "van": dict(w=2.0, l=5.0, b0=0.3, b1=1.15, cab=(-2.45, 1.6, -2.4, 1.1), top=2.2, inset=0.05),
    "pickup": dict(w=2.0, l=5.2, b0=0.35, b1=1.05, cab=(-0.35, 1.2, -0.3, 0.75), top=1.85, inset=0.08),
}


def flat(uv):
    return (uv, uv, uv, uv)


def solid(mesh, corners, uv=None):
    """A closed six-sided solid from its 8 corners (bottom four, then top four, same order round),
    every face turned away from its centre."""
    centre = tuple(sum(c[i] for c in corners) / 8 for i in range(3))
    faces = [(0, 1, 2, 3), (4, 5, 6, 7), (0, 1, 5, 4), (1, 2, 6, 5), (2, 3, 7, 6), (3, 0, 4, 7)]
    out = []
    for f in faces:
        quad = [corners[i] for i in f]
        n = _unit(_cross(_sub(quad[1], quad[0]), _sub(quad[2], quad[0])))
        mid = tuple(sum(q[i] for q in quad) / 4 for i in range(3))
        if _dot(n, _sub(mid, centre)) < 0:
            n = (-n[0], -n[1], -n[2])
        mesh.quad(quad, n, flat(uv) if uv else ((0, 0), (1, 0), (1, 1), (0, 1)))
        out.append((quad, n))
    return out


def frustum(w0, w1, y0, y1, z0, z1, tz0, tz1):
    """Corners of a body part: width w0 at the bottom (z0..z1), w1 on top (tz0..tz1)."""
    b = [(-w0 / 2, y0, z0), (w0 / 2, y0, z0), (w0 / 2, y0, z1), (-w0 / 2, y0, z1)]
    t = [(-w1 / 2, y1, tz0), (w1 / 2, y1, tz0), (w1 / 2, y1, tz1), (-w1 / 2, y1, tz1)]
    return b + t


def pane(mesh, quad, n, uv, shrink=0.14, lift=0.012):
    mid = tuple(sum(q[i] for q in quad) / 4 for i in range(3))
    pts = [tuple(p[i] + (mid[i] - p[i]) * shrink + n[i] * lift for i in range(3)) for p in quad]
    mesh.quad(pts, n, flat(uv))


def wheel(mesh, x, z, width, sides=12):
    """A tyre (a prism along x) with a rim disc on its outer face."""
    r, cy = WHEEL_RADIUS, WHEEL_RADIUS
    outward = 1 if x > 0 else -1
    ring = [(cy + r * math.cos(2 * math.pi * i / sides), z + r * math.sin(2 * math.pi * i / sides)) for i in range(sides + 1)]
    x_in, x_out = x - outward * width / 2, x + outward * width / 2
    for i in range(sides):
        (ya, za), (yb, zb) = ring[i], ring[i + 1]
        n = _unit((0, (ya + yb) / 2 - cy, (za + zb) / 2 - z))
        mesh.quad([(x_in, ya, za), (x_in, yb, zb), (x_out, yb, zb), (x_out, ya, za)], n, flat(TYRE))
        for face_x, face_n, uv, scale in ((x_out, outward, RIM, 0.62), (x_out, outward, TYRE, 1.0), (x_in, -outward, TYRE, 1.0)):
            lift = 0.005 * face_n if uv == RIM else 0
            a = (face_x + lift, cy + (ya - cy) * scale, z + (za - z) * scale)
            b = (face_x + lift, cy + (yb - cy) * scale, z + (zb - z) * scale)
            mesh.triangle((face_x + lift, cy, z), a, b, (uv, uv, uv), (face_n, 0, 0))


def car(shape):
    s = SHAPES[shape]
    w, l, b0, b1 = s["w"], s["l"], s["b0"], s["b1"]
    body, trim, glass, lamps = Mesh(), Mesh(), Mesh(), Mesh()
    # The lower body, a little narrower at the sills, with a short bonnet slope at the front.
    solid(body, frustum(w - 0.08, w, b0, b1, -l / 2, l / 2, -l / 2 + 0.05, l / 2 - 0.12))
    cz0, cz1, tz0, tz1 = s["cab"]
    # The cabin: a painted roof on see-through sides, so whoever sits inside shows from the street.
    for quad, n in solid(Mesh(), frustum(w - 0.1, w - 0.1 - 2 * s["inset"], b1, s["top"], cz0, cz1, tz0, tz1)):
        if n[1] > 0.9:
            body.quad(quad, n, flat(GLASS))
        elif abs(n[1]) < 0.9:
            glass.quad(quad, n, flat(GLASS))
            glass.quad(list(reversed(quad)), (-n[0], -n[1], -n[2]), flat(GLASS))  # seen from inside too
    if shape == "pickup":  # the load bed's sides and tailgate
        for x0, x1 in ((-w / 2, -w / 2 + 0.08), (w / 2 - 0.08, w / 2)):
            corners = [(x0, b1, -l / 2), (x1, b1, -l / 2), (x1, b1, cz0), (x0, b1, cz0),
                       (x0, b1 + 0.32, -l / 2), (x1, b1 + 0.32, -l / 2), (x1, b1 + 0.32, cz0), (x0, b1 + 0.32, cz0)]
            solid(body, corners)
        solid(body, frustum(w, w, b1, b1 + 0.32, -l / 2, -l / 2 + 0.08, -l / 2, -l / 2 + 0.08))
    # Bumpers, lights and a chrome grille strip. The lamps sit on the lower body's end faces, which
    # lean in towards the top (0.12 m at the bonnet, 0.05 m at the boot), just proud of the paint.
    for zc, sign, lean in ((l / 2, 1, 0.12), (-l / 2, -1, 0.05)):
        solid(trim, frustum(w + 0.04, w + 0.04, b0 - 0.02, b0 + 0.22, zc - 0.12 * sign, zc + 0.06 * sign,
                            zc - 0.12 * sign, zc + 0.06 * sign), BUMPER)
        n = _unit((0, lean, sign * (b1 - b0)))

        def on_face(x0, x1, y0, y1, proud=0.012):
            pts = [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]
            return [(x, y + n[1] * proud, zc - sign * lean * (y - b0) / (b1 - b0) + n[2] * proud) for x, y in pts]

        for side in (-1, 1):
            x = side * (w / 2 - 0.32)
            y = b1 - 0.2
            trim.quad(on_face(x - 0.2, x + 0.2, y - 0.08, y + 0.08), n, flat(HEADLIGHT if sign > 0 else TAILLIGHT))
            if sign < 0:  # the tail lamps' red glow, a hair in front of their trim
                lamps.quad(on_face(x - 0.2, x + 0.2, y - 0.08, y + 0.08, 0.016), n, flat(TAILLIGHT))
            xi = side * (w / 2 - 0.08)
            trim.quad(on_face(xi - 0.06, xi + 0.06, y - 0.05, y + 0.05), n, flat(INDICATOR))
        if sign > 0:
            trim.quad(on_face(-0.45, 0.45, b1 - 0.3, b1 - 0.14), n, flat(CHROME))
    for x in (-(w / 2 - 0.1), w / 2 - 0.1):
        for z in (-(l / 2 - 0.85), l / 2 - 0.85):
            wheel(trim, x, z, 0.26)
    return body, trim, glass, lamps


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def main():
    header = "Generated by tools/make_cars.py; edit the tool, not this file."
    for shape in SHAPES:
        body, trim, glass, lamps = car(shape)
        write(os.path.join(CONTENT, "meshes/models/car_%s_body.obj" % shape), body.to_obj(header))
        write(os.path.join(CONTENT, "meshes/models/car_%s_trim.obj" % shape), trim.to_obj(header))
        write(os.path.join(CONTENT, "meshes/models/car_%s_glass.obj" % shape), glass.to_obj(header))
        write(os.path.join(CONTENT, "meshes/models/car_%s_taillights.obj" % shape), lamps.to_obj(header))
        template = {"name": "Car" + shape.capitalize(), "children": [
            {"name": "Body", "components": [{"type": "MeshRenderer", "mesh": "mesh:models/car_%s_body" % shape,
                                             "materials": ["material:models/paint_red"]}]},
            {"name": "Trim", "components": [{"type": "MeshRenderer", "mesh": "mesh:models/car_%s_trim" % shape,
                                             "materials": ["material:models/car_trim"]}]},
            {"name": "Glass", "components": [{"type": "MeshRenderer", "mesh": "mesh:models/car_%s_glass" % shape,
                                              "materials": ["material:models/car_glass"]}]},
            {"name": "TailLights", "components": [{"type": "MeshRenderer",
                                                   "mesh": "mesh:models/car_%s_taillights" % shape,
                                                   "materials": ["material:models/car_taillight"]}]}]}
        write(os.path.join(CONTENT, "templates/Car%s.json" % shape.capitalize()),
              "// A %s car model facing +z, generated by tools/make_cars.py.\n" % shape + json.dumps(template, indent=1) + "\n")
    for name, colour in PAINTS.items():
        write(os.path.join(CONTENT, "materials/models/paint_%s.json" % name), json.dumps({"colour": colour}) + "\n")
    write(os.path.join(CONTENT, "materials/models/car_glass.json"), json.dumps({"colour": [0.5, 0.66, 0.8, 0.35]}) + "\n")
    write(os.path.join(CONTENT, "materials/models/car_trim.json"),
          json.dumps({"colour": [1, 1, 1, 1], "texture": "sprite:models/car_trim", "emission": [1.0, 0.92, 0.8],
                      "emissionMask": "sprite:models/car_trim_mask"}) + "\n")
    # A parked car's lamps are off: the same trim without the headlights' glow.
    write(os.path.join(CONTENT, "materials/models/car_trim_parked.json"),
          json.dumps({"colour": [1, 1, 1, 1], "texture": "sprite:models/car_trim"}) + "\n")
    write(os.path.join(CONTENT, "materials/models/car_taillight.json"),
          json.dumps({"colour": [0.82, 0.09, 0.07, 1], "emission": [1.0, 0.08, 0.04]}) + "\n")
    os.makedirs(os.path.join(CONTENT, "sprites/models"), exist_ok=True)
    write_png(os.path.join(CONTENT, "sprites/models/car_trim.png"), 64, 32,
              lambda x, y: ATLAS[y // 16][x // 16] + (255,))
    # Headlights shine cream at night (the atlas's top right cell); tail lamps have their own red
    # glowing mesh on the model templates, so a parked car's trim shows them unlit.
    write_png(os.path.join(CONTENT, "sprites/models/car_trim_mask.png"), 64, 32,
              lambda x, y: (255, 0, 0, 255) if x >= 48 and y < 16 else (0, 0, 0, 255))


if __name__ == "__main__":
    main()

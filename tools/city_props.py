"""The city's pieces as geometry: buildings with their facades, cornices and roofs, and the street
furniture (lamps, trees, benches, bins, planters, the fountain, fences) and parked cars.

Each builder adds its triangles to the city's per-material chunk meshes and returns the boxes
(x0, y0, z0, x1, y1, z1) that stand in for it as colliders.
"""
import math

import city_layout as L
import city_textures as T

CORNICE = 0.7      # height of the band at the top of a building
OVERHANG = 0.25    # how far the cornice stands out from the wall
CAR_SIZES = {"sedan": (1.9, 1.45, 4.5), "hatchback": (1.8, 1.5, 3.9), "van": (2.0, 2.2, 5.0), "pickup": (2.0, 1.8, 5.2)}


def building_top(b):
    return L.CURB + b["height"] + CORNICE


def _sides(x0, z0, x1, z1):
    """The four walls of a rectangle as (start, end, outward normal), going round it."""
    return [((x0, z0), (x1, z0), (0, 0, -1)), ((x1, z0), (x1, z1), (1, 0, 0)),
            ((x1, z1), (x0, z1), (0, 0, 1)), ((x0, z1), (x0, z0), (-1, 0, 0))]


def building(chunks, b):
    x0, z0, x1, z1 = b["rect"]
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    wall = chunks.at(cx, cz, b["style"])
    base = L.CURB
    sheet = 2 * T.BAY  # metres of wall per facade sheet
    top = base + b["height"]
    seed = int(x0 * 13 + z0 * 7)
    for side, (a, e, n) in enumerate(_sides(x0, z0, x1, z1)):
        wall.wall(a, e, base, base + L.GROUND_FLOOR, n, sheet, (0, T.GROUND_TOP))
        y = base + L.GROUND_FLOOR
        for floor in range(b["floors"]):
            # The sheet's two upper-floor bays look alike by day, but only one is lit at night:
            # shifting some floors by a bay scatters the lit windows over the facade.
            shift = T.BAY if (seed + floor * 5 + side * 3) % 3 == 0 else 0.0
            wall.wall(a, e, y, y + L.FLOOR, n, sheet, (T.GROUND_TOP, T.UPPER_TOP), u_offset=shift)
            y += L.FLOOR
    # The cornice: a band standing out from the wall, its underside, and the roof on top.
    o = OVERHANG
    ox0, oz0, ox1, oz1 = x0 - o, z0 - o, x1 + o, z1 + o
    for a, e, n in _sides(ox0, oz0, ox1, oz1):
        wall.wall(a, e, top, top + CORNICE, n, sheet, (T.UPPER_TOP, 1.0))
    for rect in ((ox0, oz0, ox1, z0), (ox0, z1, ox1, oz1), (ox0, z0, x0, z1), (x1, z0, ox1, z1)):
        wall.ground(*rect, top, sheet, facing=-1)
    roof = chunks.at(cx, cz, "roof")
    roof.ground(ox0, oz0, ox1, oz1, top + CORNICE, tile=4)
    # Something on most roofs: a lift housing or a water tank, seen against the sky.
    w, d = x1 - x0, z1 - z0
    if (int(w * 7 + d * 3) % 3) != 0:
        hx, hz = cx + w * 0.18, cz - d * 0.15
        roof.centred_box(hx, top + CORNICE, hz, min(4, w * 0.3), 2.2, min(3.5, d * 0.3), tile=2)
    elif b["style"] == "brick":
        chunks.at(cx, cz, "wood").prism(cx - w * 0.2, cz + d * 0.2, 1.3, top + CORNICE + 1.2, top + CORNICE + 3.4, 10)
        chunks.at(cx, cz, "metal").prism(cx - w * 0.2, cz + d * 0.2, 0.12, top + CORNICE, top + CORNICE + 1.2, 6)


def _dir(yaw):
    r = math.radians(yaw)
    return round(math.sin(r), 6), round(math.cos(r), 6)


def _oriented_box(mesh, cx, y0, cz, along, across, height, yaw):
    """A box `along` metres in the yaw direction and `across` metres sideways (yaw in steps of 90)."""
    dx, dz = _dir(yaw)
    sx, sz = (across, along) if abs(dz) > abs(dx) else (along, across)
    mesh.centred_box(cx, y0, cz, sx, height, sz)
    return (cx - sx / 2, y0, cz - sz / 2, cx + sx / 2, y0 + height, cz + sz / 2)


def prop(chunks, kind, x, z, yaw):
    y = L.CURB
    at = lambda material: chunks.at(x, z, material)
    if kind == "lamp":
        dx, dz = _dir(yaw)
        at("metal").prism(x, z, 0.09, y, y + 5.6, 6)
        at("metal").centred_box(x + dx * 0.6, y + 5.5, z + dz * 0.6, 0.1 + abs(dx) * 1.2, 0.1, 0.1 + abs(dz) * 1.2)
        at("lamp").centred_box(x + dx * 1.15, y + 5.3, z + dz * 1.15, 0.34 + abs(dx) * 0.3, 0.2, 0.34 + abs(dz) * 0.3,
                               bottom=True)
        return [(x - 0.15, y, z - 0.15, x + 0.15, y + 5.6, z + 0.15)]
    if kind == "tree":
        lean = ((x * 13 + z * 7) % 10) / 10.0 - 0.5
        at("bark").prism(x, z, 0.18, y, y + 2.6, 7)
        at("foliage").sphere(x, y + 3.8, z, 1.7, 1.5, 1.7, 5, 8)
        at("foliage").sphere(x + lean, y + 4.9, z - lean * 0.6, 1.1, 1.0, 1.1, 4, 6)
        return [(x - 0.25, y, z - 0.25, x + 0.25, y + 2.6, z + 0.25)]
    if kind == "bench":
        dx, dz = _dir(yaw)
        wood, metal = at("wood"), at("metal")
        _oriented_box(wood, x, y + 0.42, z, 0.45, 1.7, 0.07, yaw)
        _oriented_box(wood, x - dx * 0.22, y + 0.5, z - dz * 0.22, 0.06, 1.7, 0.42, yaw)
        for side in (-0.7, 0.7):
            _oriented_box(metal, x + dz * side, y, z - dx * side, 0.45, 0.06, 0.42, yaw)
        return [_oriented_box(_NoMesh(), x, y, z, 0.55, 1.7, 0.9, yaw)]
    if kind == "bin":
        at("bin").prism(x, z, 0.28, y, y + 0.9, 8)
        at("metal").prism(x, z, 0.31, y + 0.86, y + 0.94, 8)
        return [(x - 0.3, y, z - 0.3, x + 0.3, y + 0.94, z + 0.3)]
    if kind == "planter":
        at("concrete").centred_box(x, y, z, 3.2, 0.7, 3.2, tile=2)
        at("grass").ground(x - 1.4, z - 1.4, x + 1.4, z + 1.4, y + 0.71, tile=2)
        prop(chunks, "tree", x, z, 0)
        return [(x - 1.6, y, z - 1.6, x + 1.6, y + 0.7, z + 1.6)]
    if kind == "fountain":
        at("concrete").prism(x, z, 4.0, y, y + 0.65, 16, top=False)
        at("concrete").prism(x, z, 3.7, y, y + 0.65, 16, top=False)
        at("water").prism(x, z, 3.75, y, y + 0.5, 16)
        at("concrete").prism(x, z, 0.45, y, y + 2.4, 10)
        at("concrete").prism(x, z, 1.3, y + 2.0, y + 2.35, 12)
        at("water").prism(x, z, 0.25, y + 2.35, y + 2.9, 8)
        return [(x - 3.4, y, z - 3.4, x + 3.4, y + 0.65, z + 3.4)]
    raise ValueError("unknown prop " + kind)


class _NoMesh:
    """Takes triangles and drops them: for boxes wanted only as colliders."""

    def centred_box(self, *args, **kwargs):
        pass


def fence(chunks, x0, z0, x1, z1):
    metal = chunks.at((x0 + x1) / 2, (z0 + z1) / 2, "metal")
    y = L.CURB
    length = math.hypot(x1 - x0, z1 - z0)
    posts = max(1, int(length / 2.0))
    for i in range(posts + 1):
        t = i / posts
        metal.prism(x0 + (x1 - x0) * t, z0 + (z1 - z0) * t, 0.05, y, y + 1.1, 5)
    horizontal = abs(x1 - x0) > abs(z1 - z0)
    for h in (0.45, 1.0):
        if horizontal:
            metal.box(min(x0, x1), y + h, z0 - 0.03, max(x0, x1), y + h + 0.06, z0 + 0.03)
        else:
            metal.box(x0 - 0.03, y + h, min(z0, z1), x0 + 0.03, y + h + 0.06, max(z0, z1))
    if horizontal:
        return (min(x0, x1), y, z0 - 0.08, max(x0, x1), y + 1.1, z0 + 0.08)
    return (x0 - 0.08, y, min(z0, z1), x0 + 0.08, y + 1.1, max(z0, z1))


def parked_car(name, shape, colour, x, z, yaw):
    """A parked car: the shared model of its shape in its paint, standing as a solid box, its lamps
    off (nobody sits in it)."""
    w, h, length = CAR_SIZES[shape]
    model = lambda part, material: {"name": part, "components": [
        {"type": "MeshRenderer", "mesh": "mesh:models/car_%s_%s" % (shape, part.lower()),
         "materials": ["material:models/" + material], "isStatic": True}]}
    obj = {"name": name, "position": [x, 0, z], "rotation": [0, yaw, 0],
           "components": [{"type": "BoxCollider", "center": [0, h / 2 + 0.1, 0], "size": [w, h, length]}],
           "children": [model("Body", "paint_" + colour), model("Trim", "car_trim_parked")]}
    dx, dz = _dir(yaw)
    sx, sz = (w, length) if abs(dz) > abs(dx) else (length, w)
    return obj, (x - sx / 2, 0.1, z - sz / 2, x + sx / 2, h + 0.1, z + sz / 2)

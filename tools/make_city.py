#!/usr/bin/env python3
"""Generates the city that the gameplay scene instantiates, from a seed:

  content/templates/City.json      colliders, renderers, the navigation ceilings and the anchors
  content/meshes/city/*.obj        the static geometry, merged per quarter of the city and material
  content/materials/city/*.json    the few materials it uses
  content/sprites/city/*.png       their textures

  tools/make_city.py [--seed N] [--content DIR]

The same seed always writes the same bytes. Levels refer to the anchors under City/Anchors by
name (Starts/Start1, Spawns/Plaza1, Lanes/Route1, ...), never to coordinates, so any seed keeps
them working. After a change, rebake the gameplay scene's navigation mesh:
build/release/navmesh_bake Gameplay. The tool never writes the gameplay scene itself.
"""
import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import city_layout as L  # noqa: E402
import city_props  # noqa: E402
import city_textures  # noqa: E402
from city_mesh import Mesh  # noqa: E402

DEFAULT_SEED = 2027

# name -> (colour, texture or None)
MATERIALS = {
    "sidewalk": ([1, 1, 1, 1], "sidewalk"),
    "curb": ([0.74, 0.73, 0.7, 1], None),
    "plaza": ([1, 1, 1, 1], "plaza"),
    "grass": ([1, 1, 1, 1], "grass"),
    "marking_white": ([0.95, 0.95, 0.92, 1], None),
    "marking_yellow": ([0.96, 0.78, 0.22, 1], None),
    "roof": ([1, 1, 1, 1], "roof"),
    "plaster_cream": ([1.0, 0.93, 0.8, 1], "facade_plaster"),
    "plaster_sage": ([0.8, 0.92, 0.78, 1], "facade_plaster"),
    "plaster_sky": ([0.78, 0.87, 1.0, 1], "facade_plaster"),
    "plaster_salmon": ([1.0, 0.8, 0.72, 1], "facade_plaster"),
    "brick": ([1, 1, 1, 1], "facade_brick"),
    "glass_blue": ([0.82, 0.9, 1.0, 1], "facade_glass"),
    "glass_teal": ([0.78, 1.0, 0.95, 1], "facade_glass"),
    "concrete": ([0.72, 0.71, 0.68, 1], None),
    "metal": ([0.2, 0.22, 0.25, 1], None),
    "wood": ([0.58, 0.38, 0.2, 1], None),
    "bark": ([0.42, 0.3, 0.2, 1], None),
    "foliage": ([0.48, 0.78, 0.42, 1], "grass"),
    "water": ([0.32, 0.58, 0.82, 1], None),
    "lamp": ([1.0, 0.96, 0.78, 1], None),
    "bin": ([0.16, 0.38, 0.24, 1], None),
}


# material -> (emission colour, mask texture or None): what lights up at night.
WINDOW_LIGHT = [0.62, 0.5, 0.3]  # faint by day (the sky's glow is low), warm at night
EMISSION = {name: (WINDOW_LIGHT, MATERIALS[name][1] + "_mask") for name in MATERIALS
            if MATERIALS[name][1] and MATERIALS[name][1].startswith("facade_")}
EMISSION["lamp"] = ([1.0, 0.9, 0.62], None)


# Materials the project shares rather than this tool: the streets wear the first of the four
# road surfaces, and a level's road choice swaps it on the one "Road" renderer.
SHARED = {"road": "road1"}


class Chunks:
    """One mesh per quarter of the city and material, so the renderer draws few, large batches."""

    def __init__(self):
        self.meshes = {}

    def whole(self, material):
        """One mesh for the whole city (chunk -1), for a surface that is swapped as one."""
        return self.meshes.setdefault((-1, material), Mesh())

    def at(self, x, z, material):
        key = (int(x >= 0) + 2 * int(z >= 0), material)
        if key not in self.meshes:
            self.meshes[key] = Mesh()
        return self.meshes[key]


def _v3(x, y, z):
    return [round(x, 3), round(y, 3), round(z, 3)]


def _box_collider(x0, y0, z0, x1, y1, z1):
    return {"type": "BoxCollider", "center": _v3((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2),
            "size": _v3(x1 - x0, y1 - y0, z1 - z0)}


def build_ground(city, chunks, colliders):
    bx0, bz0, bx1, bz1 = city.bounds
    far = L.WALL + 1 + L.BACKDROP + 4
    for qx0, qx1 in ((bx0 - far, 0), (0, bx1 + far)):
        for qz0, qz1 in ((bz0 - far, 0), (0, bz1 + far)):
            chunks.whole("road").ground(qx0, qz0, qx1, qz1, 0, tile=6)
    colliders["Ground"].append(_box_collider(bx0 - far, -1, bz0 - far, bx1 + far, 0, bz1 + far))


def slab(chunks, colliders, rect, top_material):
    x0, z0, x1, z1 = rect
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    if top_material:
        chunks.at(cx, cz, top_material).ground(x0, z0, x1, z1, L.CURB, tile=2)
    curb = chunks.at(cx, cz, "curb")
    curb.wall((x0, z0), (x1, z0), 0, L.CURB, (0, 0, -1))
    curb.wall((x1, z1), (x0, z1), 0, L.CURB, (0, 0, 1))
    curb.wall((x0, z1), (x0, z0), 0, L.CURB, (-1, 0, 0))
    curb.wall((x1, z0), (x1, z1), 0, L.CURB, (1, 0, 0))
    colliders["Slabs"].append(_box_collider(x0, 0, z0, x1, L.CURB, z1))


def build_blocks(city, chunks, colliders):
    for block in city.blocks:
        x0, z0, x1, z1 = block["rect"]
        if block["kind"] == "built":
            slab(chunks, colliders, block["rect"], "sidewalk")
            continue
        slab(chunks, colliders, block["rect"], None)
        cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
        s = L.SIDEWALK
        walk = chunks.at(cx, cz, "sidewalk")
        for r in ((x0, z0, x1, z0 + s), (x0, z1 - s, x1, z1), (x0, z0 + s, x0 + s, z1 - s), (x1 - s, z0 + s, x1, z1 - s)):
            walk.ground(*r, L.CURB, tile=2)
        inner = (x0 + s, z0 + s, x1 - s, z1 - s)
        if block["kind"] == "plaza":
            chunks.at(cx, cz, "plaza").ground(*inner, L.CURB, tile=4)
        else:
            chunks.at(cx, cz, "grass").ground(*inner, L.CURB, tile=4)
            path = chunks.at(cx, cz, "sidewalk")
            path.ground(cx - 2, inner[1], cx + 2, inner[3], L.CURB + 0.01, tile=2)
            path.ground(inner[0], cz - 2, inner[2], cz + 2, L.CURB + 0.02, tile=2)
    # The sidewalk between the outermost streets and the wall.
    bx0, bz0, bx1, bz1 = city.bounds
    ox0, oz0 = city.lines_x[0] - L.STREET / 2, city.lines_z[0] - L.STREET / 2
    ox1, oz1 = city.lines_x[-1] + L.STREET / 2, city.lines_z[-1] + L.STREET / 2
    for rect in ((bx0, bz0, bx1, oz0), (bx0, oz1, bx1, bz1), (bx0, oz0, ox0, oz1), (ox1, oz0, bx1, oz1)):
        slab(chunks, colliders, rect, "sidewalk")


def build_markings(city, chunks):
    half = L.STREET / 2
    for axis, lines, cross in (("x", city.lines_x, city.lines_z), ("z", city.lines_z, city.lines_x)):
        for line in lines:
            for a, b in zip(cross[:-1], cross[1:]):
                s0, s1 = a + half, b - half

                def strip(u0, u1, w0, w1, material, y=0.02):
                    # u runs along the street, w across it (offset from its centre line).
                    if axis == "x":
                        rect = (line + w0, u0, line + w1, u1)
                    else:
                        rect = (u0, line + w0, u1, line + w1)
                    x, z = (rect[0] + rect[2]) / 2, (rect[1] + rect[3]) / 2
                    chunks.at(x, z, material).ground(*rect, y)

                strip(s0 + 4.5, s1 - 4.5, -0.22, -0.1, "marking_yellow")
                strip(s0 + 4.5, s1 - 4.5, 0.1, 0.22, "marking_yellow")
                u = s0 + 6
                while u + 3 < s1 - 6:
                    for w in (-L.LANE, L.LANE):
                        strip(u, u + 3, w - 0.06, w + 0.06, "marking_white")
                    u += 9
                # Zebra crossings at both ends, and the stop line before each.
                for start, sign in ((s0, 1), (s1, -1)):
                    w = -half + 0.8
                    while w + 0.5 < half - 0.6:
                        u0, u1 = sorted((start + sign * 0.6, start + sign * 3.4))
                        strip(u0, u1, w, w + 0.5, "marking_white", 0.025)
                        w += 1.0
                    u0, u1 = sorted((start + sign * 3.9, start + sign * 4.3))
                    side = (0.15, half - 0.3) if sign > 0 else (-half + 0.3, -0.15)
                    if axis == "z":
                        side = (-side[1], -side[0])
                    strip(u0, u1, side[0], side[1], "marking_white")


def build_buildings(city, chunks, colliders, solids):
    for b in city.buildings:
        city_props.building(chunks, b)
        x0, z0, x1, z1 = b["rect"]
        top = city_props.building_top(b)
        if not b["backdrop"]:
            colliders["Buildings"].append(_box_collider(x0, L.CURB, z0, x1, top, z1))
            solids.append((x0, L.CURB, z0, x1, top, z1))


def build_boundary(city, chunks, colliders, solids):
    bx0, bz0, bx1, bz1 = city.bounds
    t, visible, solid = L.WALL, 2.8, 8.0
    walls = [(bx0 - t, bz0 - t, bx1 + t, bz0), (bx0 - t, bz1, bx1 + t, bz1 + t),
             (bx0 - t, bz0, bx0, bz1), (bx1, bz0, bx1 + t, bz1)]
    for x0, z0, x1, z1 in walls:
        chunks.at((x0 + x1) / 2, (z0 + z1) / 2, "concrete").box(x0, 0, z0, x1, visible, z1, tile=2)
        colliders["Boundary"].append(_box_collider(x0, 0, z0, x1, solid, z1))
        solids.append((x0, 0, z0, x1, solid, z1))


def nav_ceilings(solids):
    """Downward faces the navigation bake reads as ceilings: one a metre above the top of every
    solid wide enough to stand on, and one inside every tall hollow box, so that neither roofs
    nor the floor inside a building count as somewhere to walk."""
    mesh = Mesh()
    for x0, y0, z0, x1, y1, z1 in solids:
        if min(x1 - x0, z1 - z0) < 1.0:
            continue
        mesh.ground(x0, z0, x1, z1, y1 + 1.0, facing=-1)
        if y1 - y0 >= 2.0:
            mesh.ground(x0, z0, x1, z1, y0 + 0.85, facing=-1)
    return mesh


def street_light(name, x, z, yaw):
    """The light under a lamp's head; the renderer lights the scene with those nearest the camera,
    as strongly as the sky's glow says (faint by day, pools of light at night)."""
    dx, dz = city_props._dir(yaw)
    return {"name": name, "position": _v3(x + dx * 1.15, L.CURB + 5.0, z + dz * 1.15),
            "components": [{"type": "Light", "lightType": "Point", "color": [1.0, 0.84, 0.6], "intensity": 1.2,
                            "range": 14}]}


def anchor_objects(city):
    def obj(name, x, y, z, yaw=0.0, children=None):
        out = {"name": name, "position": _v3(x, y, z)}
        if yaw:
            out["rotation"] = [0, yaw, 0]
        if children:
            out["children"] = children
        return out

    groups = {}
    for path, (x, y, z, yaw) in city.anchors.items():
        group, name = path.split("/")
        groups.setdefault(group, []).append(obj(name, x, y, z, yaw))
    lanes = []
    for k, route in enumerate(city.routes):
        points = [obj("P%d" % i, x, 0, z) for i, (x, z) in enumerate(route)]
        lanes.append({"name": "Route%d" % (k + 1), "children": points})
    children = [{"name": g, "children": groups[g]} for g in ("Starts", "Ends", "Spawns", "Tasks")]
    children.append({"name": "Lanes", "children": lanes})
    return {"name": "Anchors", "children": children}


def layout_objects(city):
    def rect_obj(name, rect):
        x0, z0, x1, z1 = rect
        return {"name": name, "position": _v3((x0 + x1) / 2, 0, (z0 + z1) / 2),
                "scale": _v3(x1 - x0, 1, z1 - z0)}
    streets = [rect_obj(name, rect) for name, rect in city.streets()]
    return {"name": "Layout", "children": [
        rect_obj("Bounds", city.bounds), {"name": "Streets", "children": streets},
        rect_obj("Plaza", city.block(*city.plaza)["rect"]), rect_obj("Park", city.block(*city.park)["rect"])]}


def generate(seed, content):
    city = L.City(seed)
    chunks = Chunks()
    colliders = {"Ground": [], "Slabs": [], "Buildings": [], "Boundary": [], "Props": []}
    solids = []
    build_ground(city, chunks, colliders)
    build_blocks(city, chunks, colliders)
    build_markings(city, chunks)
    build_buildings(city, chunks, colliders, solids)
    build_boundary(city, chunks, colliders, solids)
    lamps = []
    for prop in city.props:
        if prop[0] == "lamp":
            lamps.append(street_light("Lamp%d" % (len(lamps) + 1), *prop[1:]))
        for box in city_props.prop(chunks, *prop):
            colliders["Props"].append(_box_collider(*box))
            solids.append(box)
    for fence in city.fences:
        box = city_props.fence(chunks, *fence)
        colliders["Props"].append(_box_collider(*box))
    parked = []
    for k, (shape, colour, x, z, yaw) in enumerate(city.parked):
        car, box = city_props.parked_car("ParkedCar%d" % (k + 1), shape, colour, x, z, yaw)
        parked.append(car)
        solids.append(box)

    files = {}
    header = "Generated by tools/make_city.py (seed %d); edit the tool, not this file." % seed
    renderers = []
    for (chunk, material), mesh in sorted(chunks.meshes.items()):
        if mesh.empty():
            continue
        name = material if chunk < 0 else "c%d_%s" % (chunk, material)
        files["meshes/city/%s.obj" % name] = mesh.to_obj(header)
        asset = "material:" + SHARED[material] if material in SHARED else "material:city/" + material
        components = [{"type": "MeshRenderer", "mesh": "mesh:city/" + name, "materials": [asset], "isStatic": True}]
        if material == "road":  # the career level picks the surface among the four
            components.append({"type": "RuntimeRoadMat", "Road1": "material:road1", "Road2": "material:road2",
                               "Road3": "material:road3", "Road4": "material:road4"})
        renderers.append({"name": name.capitalize() if chunk < 0 else name, "components": components})
    files["meshes/city/nav_ceilings.obj"] = nav_ceilings(solids).to_obj(header)
    used = sorted({material for (_, material) in chunks.meshes if material not in SHARED})
    for material in used:
        colour, texture = MATERIALS[material]
        data = {"colour": colour}
        if texture:
            data["texture"] = "sprite:city/" + texture
        if material in EMISSION:
            glow, mask = EMISSION[material]
            data["emission"] = glow
            if mask:
                data["emissionMask"] = "sprite:city/" + mask
        files["materials/city/%s.json" % material] = json.dumps(data) + "\n"

    template = {
        "name": "City",
        "children": [
            {"name": "Geometry", "children": renderers},
            {"name": "Colliders", "children": [{"name": k, "components": v} for k, v in colliders.items()]},
            {"name": "NavCeilings", "components": [
                {"type": "NavigationGeometry", "mesh": "mesh:city/nav_ceilings"}]},
            {"name": "ParkedCars", "children": parked},
            {"name": "StreetLights", "children": lamps},
            anchor_objects(city),
            layout_objects(city),
        ],
    }
    text = "// The city, generated by tools/make_city.py with seed %d; edit the tool, not this file.\n" % seed
    files["templates/City.json"] = text + json.dumps(template, indent=1) + "\n"
    for path, data in files.items():
        full = os.path.join(content, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(data)
    sprites = os.path.join(content, "sprites", "city")
    os.makedirs(sprites, exist_ok=True)
    city_textures.write_all(sprites)
    return city


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--seed", type=int, default=DEFAULT_SEED)
    parser.add_argument("--content", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content"))
    args = parser.parse_args()
    for folder in ("meshes/city", "materials/city", "sprites/city"):
        path = os.path.join(args.content, folder)
        if os.path.isdir(path):  # a smaller city must not leave stale pieces behind
            for name in os.listdir(path):
                os.remove(os.path.join(path, name))
    city = generate(args.seed, args.content)
    print("city seed %d: %d buildings, %d props, %d parked cars, %d anchors, %d routes" % (
        args.seed, len(city.buildings), len(city.props), len(city.parked), len(city.anchors), len(city.routes)))


if __name__ == "__main__":
    main()

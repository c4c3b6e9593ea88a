"""The city's plan, drawn from a seed: street lines, blocks (built up, the plaza, the park), the
buildings on their lots, street furniture, parked cars, traffic routes and the named anchors that
levels place things at. Pure data; make_city.py turns it into meshes, colliders and a template.

Ground plan: x runs east, z north, y up; the city is centred on the origin. Streets run along
grid lines 0..BLOCKS in both directions; block (c, r) lies between lines c and c+1 in x and r and
r+1 in z. Traffic keeps to the right; each side of a street has an inner (traffic) and an outer
(kerbside, parking) lane.
"""
import math
import random

BLOCKS = 6
STREET = 12.0        # carriageway width, two lanes each way
LANE = 3.0
TURN_RADIUS = 5.0    # metres: the arc traffic drives round a corner
SIDEWALK = 4.0       # the raised ring around every block
CURB = 0.15          # height of sidewalks above the carriageway
OUTER_WALK = 5.0     # the sidewalk between the outermost streets and the boundary wall
WALL = 3.0           # thickness of the boundary wall
BACKDROP = 26.0      # depth of the strip of buildings seen beyond the wall
FLOOR = 3.2          # storey height above the 4 m ground floor
GROUND_FLOOR = 4.0

PLASTER = ["plaster_cream", "plaster_sage", "plaster_sky", "plaster_salmon"]
GLASS = ["glass_blue", "glass_teal"]
CAR_SHAPES = ["sedan", "hatchback", "van", "pickup"]
CAR_COLOURS = ["red", "blue", "yellow", "white", "black", "green"]


def _yaw(dx, dz):
    """Degrees about y that turn +z to face along (dx, dz)."""
    return round(math.degrees(math.atan2(dx, dz)) % 360, 1)


class City:
    def __init__(self, seed):
        self.seed = seed
        rng = random.Random(seed)
        widths = [rng.choice([46.0, 50.0, 54.0, 58.0]) for _ in range(BLOCKS)]
        depths = [rng.choice([46.0, 50.0, 54.0, 58.0]) for _ in range(BLOCKS)]
        self.lines_x = self._lines(widths)
        self.lines_z = self._lines(depths)
        half = STREET / 2 + OUTER_WALK
        # Inside the boundary: the walkable and drivable area.
        self.bounds = (self.lines_x[0] - half, self.lines_z[0] - half, self.lines_x[-1] + half, self.lines_z[-1] + half)
        self.plaza = (rng.choice([2, 3]), rng.choice([2, 3]))
        park_choices = [(c, r) for c in range(1, 5) for r in range(1, 5)
                        if abs(c - self.plaza[0]) + abs(r - self.plaza[1]) >= 2]
        self.park = rng.choice(park_choices)
        self.blocks = []
        self.buildings = []
        self.props = []          # (kind, x, z, yaw)
        self.fences = []         # (x0, z0, x1, z1)
        self.parked = []         # (shape, colour, x, z, yaw)
        self.anchors = {}        # path -> (x, y, z, yaw)
        for r in range(BLOCKS):
            for c in range(BLOCKS):
                x0, x1 = self.lines_x[c] + STREET / 2, self.lines_x[c + 1] - STREET / 2
                z0, z1 = self.lines_z[r] + STREET / 2, self.lines_z[r + 1] - STREET / 2
                kind = "plaza" if (c, r) == self.plaza else "park" if (c, r) == self.park else "built"
                self.blocks.append({"col": c, "row": r, "rect": (x0, z0, x1, z1), "kind": kind})
        for block in self.blocks:
            if block["kind"] == "built":
                self._build_block(rng, block["rect"])
            self._street_furniture(rng, block)
        self._backdrop(rng)
        self._parked_cars(rng)
        self.routes = self._routes()
        self._anchors(rng)

    # ------------------------------------------------------------------ streets and blocks

    @staticmethod
    def _lines(sizes):
        total = sum(sizes) + STREET * BLOCKS
        lines = [-total / 2]
        for size in sizes:
            lines.append(lines[-1] + size + STREET)
        return lines

    def streets(self):
        """Carriageway rectangles (x0, z0, x1, z1), each the full width of the city."""
        x0, z0, x1, z1 = self.lines_x[0] - STREET / 2, self.lines_z[0] - STREET / 2, \
            self.lines_x[-1] + STREET / 2, self.lines_z[-1] + STREET / 2
        out = [("X%d" % i, (x - STREET / 2, z0, x + STREET / 2, z1)) for i, x in enumerate(self.lines_x)]
        out += [("Z%d" % i, (x0, z - STREET / 2, x1, z + STREET / 2)) for i, z in enumerate(self.lines_z)]
        return out

    def block(self, c, r):
        return self.blocks[r * BLOCKS + c]

    @staticmethod
    def _split(rng, start, end, low, high):
        """Cuts [start, end] into lots between about `low` and `high` metres long."""
        length = end - start
        count = max(1, int(round(length / rng.uniform(low, high))))
        weights = [rng.uniform(0.75, 1.25) for _ in range(count)]
        cuts, at = [start], start
        for w in weights[:-1]:
            at += length * w / sum(weights)
            cuts.append(round(at, 2))
        cuts.append(end)
        return list(zip(cuts[:-1], cuts[1:]))

    def _building(self, rng, rect, backdrop=False):
        cx, cz = (rect[0] + rect[2]) / 2, (rect[1] + rect[3]) / 2
        central = max(0.0, 1.0 - math.hypot(cx, cz) / 170.0)
        floors = rng.randint(1, 5) + int(rng.random() * 12 * central)
        if floors >= 9:
            style = rng.choice(GLASS + ["brick"])
        else:
            style = rng.choice(PLASTER + PLASTER + ["brick"])
        height = GROUND_FLOOR + floors * FLOOR
        self.buildings.append({"rect": tuple(round(v, 2) for v in rect), "floors": floors,
                               "height": round(height, 2), "style": style, "backdrop": backdrop})

    def _build_block(self, rng, rect):
        x0, z0, x1, z1 = rect[0] + SIDEWALK, rect[1] + SIDEWALK, rect[2] - SIDEWALK, rect[3] - SIDEWALK
        for lx0, lx1 in self._split(rng, x0, x1, 13, 20):
            for lz0, lz1 in self._split(rng, z0, z1, 13, 20):
                lot = [lx0, lz0, lx1, lz1]
                if rng.random() < 0.3:  # an alley or a set-back beside some buildings
                    side = rng.randint(0, 3)
                    lot[side] += 1.5 if side < 2 else -1.5
                self._building(rng, lot)

    def _backdrop(self, rng):
        """Buildings beyond the wall, so that the city seems to go on; nobody reaches them."""
        bx0, bz0, bx1, bz1 = self.bounds
        o = WALL + 1.0
        strips = [(bx0 - o - BACKDROP, bz0 - o - BACKDROP, bx1 + o + BACKDROP, bz0 - o),
                  (bx0 - o - BACKDROP, bz1 + o, bx1 + o + BACKDROP, bz1 + o + BACKDROP),
                  (bx0 - o - BACKDROP, bz0 - o, bx0 - o, bz1 + o),
                  (bx1 + o, bz0 - o, bx1 + o + BACKDROP, bz1 + o)]
        for i, (x0, z0, x1, z1) in enumerate(strips):
            along_x = i < 2
            for a0, a1 in self._split(rng, x0 if along_x else z0, x1 if along_x else z1, 14, 24):
                rect = (a0, z0, a1, z1) if along_x else (x0, a0, x1, a1)
                self._building(rng, rect, backdrop=True)

    # ------------------------------------------------------------------ furniture and cars

    def _street_furniture(self, rng, block):
        """Lamps, trees, benches and bins along the kerb of every block, clear of the corners."""
        x0, z0, x1, z1 = block["rect"]
        kerb = 1.0
        sides = [((x0, z0), (x1, z0), (0, 1)), ((x1, z1), (x0, z1), (0, -1)),
                 ((x0, z1), (x0, z0), (1, 0)), ((x1, z0), (x1, z1), (-1, 0))]
        for (ax, az), (bx, bz), (nx, nz) in sides:
            length = math.hypot(bx - ax, bz - az)
            dx, dz = (bx - ax) / length, (bz - az) / length
            t = 8.0
            while t < length - 7.0:
                px, pz = ax + dx * t + nx * kerb, az + dz * t + nz * kerb
                self.props.append(("lamp", round(px, 2), round(pz, 2), _yaw(-nx, -nz)))
                if t + 17 < length - 7.0:
                    mx, mz = px + dx * 10, pz + dz * 10
                    choice = rng.random()
                    if block["kind"] != "built" or choice < 0.55:
                        self.props.append(("tree", round(mx, 2), round(mz, 2), 0.0))
                    elif choice < 0.75:
                        self.props.append(("bench", round(mx, 2), round(mz, 2), _yaw(nx, nz)))
                        self.props.append(("bin", round(mx + dx * 1.6, 2), round(mz + dz * 1.6, 2), 0.0))
                t += 20.0
        cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
        if block["kind"] == "park":
            self._park(rng, block["rect"], cx, cz)
        elif block["kind"] == "plaza":
            self._plaza(block["rect"], cx, cz)

    def _park(self, rng, rect, cx, cz):
        x0, z0, x1, z1 = rect[0] + SIDEWALK, rect[1] + SIDEWALK, rect[2] - SIDEWALK, rect[3] - SIDEWALK
        path = 2.0  # half the width of the two paths that cross the park
        for (a, b) in ((x0, cx - path), (cx + path, x1)):
            self.fences.append((a + 0.3, z0 + 0.3, b - 0.3, z0 + 0.3))
            self.fences.append((a + 0.3, z1 - 0.3, b - 0.3, z1 - 0.3))
        for (a, b) in ((z0, cz - path), (cz + path, z1)):
            self.fences.append((x0 + 0.3, a + 0.3, x0 + 0.3, b - 0.3))
            self.fences.append((x1 - 0.3, a + 0.3, x1 - 0.3, b - 0.3))
        for qx in (-1, 1):
            for qz in (-1, 1):
                for _ in range(5):
                    tx = cx + qx * rng.uniform(path + 4, (x1 - x0) / 2 - 3)
                    tz = cz + qz * rng.uniform(path + 4, (z1 - z0) / 2 - 3)
                    self.props.append(("tree", round(tx, 2), round(tz, 2), 0.0))
                bx, bz = cx + qx * (path + 1.2), cz + qz * 9
                self.props.append(("bench", round(bx, 2), round(bz, 2), _yaw(-qx, 0)))
        self.props.append(("bin", round(cx + path + 1.0, 2), round(cz + 6.5, 2), 0.0))
        self.props.append(("bin", round(cx - path - 1.0, 2), round(cz - 6.5, 2), 0.0))

    def _plaza(self, rect, cx, cz):
        x0, z0, x1, z1 = rect
        fx, fz = cx + (x1 - x0) * 0.25, cz + (z1 - z0) * 0.25
        self.props.append(("fountain", round(fx, 2), round(fz, 2), 0.0))
        for qx in (-1, 1):
            for qz in (-1, 1):
                self.props.append(("planter", round(cx + qx * ((x1 - x0) / 2 - 8), 2),
                                   round(cz + qz * ((z1 - z0) / 2 - 8), 2), 0.0))
        for k in range(3):
            self.props.append(("bench", round(x0 + 10 + k * 6, 2), round(z1 - 6, 2), 180.0))

    def _parked_cars(self, rng):
        """Cars along the kerb in the outer lanes, clear of the junctions and crossings."""
        for i in range(1, BLOCKS):
            for side in (-1, 1):
                for j in range(BLOCKS):
                    if rng.random() > 0.35:
                        continue
                    x = self.lines_x[i] + side * (STREET / 2 - LANE / 2)
                    a, b = self.lines_z[j] + STREET / 2 + 9, self.lines_z[j + 1] - STREET / 2 - 9
                    z = round(rng.uniform(a, b), 2)
                    heading = _yaw(0, side)  # on the right-hand side of its direction
                    self.parked.append((rng.choice(CAR_SHAPES), rng.choice(CAR_COLOURS), round(x, 2), z, heading))
                    z2 = round(self.lines_z[j] + (self.lines_z[j + 1] - self.lines_z[j]) / 2 + side * 1, 2)
                    if abs(z2 - z) > 6.5 and a < z2 < b:
                        self.parked.append((rng.choice(CAR_SHAPES), rng.choice(CAR_COLOURS), round(x, 2), z2, heading))

    # ------------------------------------------------------------------ traffic and anchors

    def lane_point(self, x, z, dx, dz, lane=1):
        """The centre of lane 1 (inner) or 2 (outer) at (x, z) for traffic heading (dx, dz)."""
        offset = LANE * (lane - 0.5)
        return (x + dz * offset, z - dx * offset)

    def _turn(self, x, z, d, e):
        """Points round the corner at the junction (x, z) from heading d into heading e, from the
        inner lane of one street into the inner lane of the other: a straight line between the
        streets' lanes would cut across the corner's sidewalk."""
        ax, az = self.lane_point(x, z, *d)
        bx, bz = self.lane_point(x, z, *e)
        cx, cz = (bx, az) if d[0] else (ax, bz)  # where the two lanes cross
        r = TURN_RADIUS
        ox, oz = cx + (e[0] - d[0]) * r, cz + (e[1] - d[1]) * r  # the centre of the arc
        s = r / math.sqrt(2)
        arc = [(cx - d[0] * r, cz - d[1] * r), (ox + (d[0] - e[0]) * s, oz + (d[1] - e[1]) * s),
               (cx + e[0] * r, cz + e[1] * r)]
        return [tuple(round(v, 2) for v in p) for p in arc]

    def _loop(self, i0, i1, j0, j1, clockwise):
        corners = [(i0, j0), (i0, j1), (i1, j1), (i1, j0)]
        if not clockwise:
            corners.reverse()
        points = []
        for k in range(4):
            (ai, aj), (bi, bj) = corners[k], corners[(k + 1) % 4]
            step_i = (bi > ai) - (bi < ai)
            step_j = (bj > aj) - (bj < aj)
            dx, dz = step_i, step_j
            (pi, pj) = corners[k - 1]
            before = ((ai > pi) - (ai < pi), (aj > pj) - (aj < pj))
            points.extend(self._turn(self.lines_x[ai], self.lines_z[aj], before, (dx, dz)))
            i, j = ai, aj
            while (i, j) != (bi, bj):
                x, z = self.lines_x[i], self.lines_z[j]
                nx, nz = self.lines_x[i + step_i], self.lines_z[j + step_j]
                # Past the junction, then the middle of the block, each in the inner lane.
                for t in (0.18, 0.55):
                    px, pz = x + (nx - x) * t, z + (nz - z) * t
                    points.append(tuple(round(v, 2) for v in self.lane_point(px, pz, dx, dz)))
                i, j = i + step_i, j + step_j
        return points

    def _routes(self):
        last = BLOCKS
        return [self._loop(0, last, 0, last, True), self._loop(1, last - 1, 1, last - 1, False),
                self._loop(2, last - 2, 2, last - 2, True), self._loop(0, last // 2, 0, last, False),
                self._loop(last // 2, last, 0, last, True), self._loop(0, last, last // 2, last, False)]

    def _sidewalk_spot(self, c, r, side, along=0.5, inset=2.5):
        """A point on the sidewalk of block (c, r): side 0 south, 1 north, 2 west, 3 east."""
        x0, z0, x1, z1 = self.block(c, r)["rect"]
        if side < 2:
            z = z0 + inset if side == 0 else z1 - inset
            return x0 + (x1 - x0) * along, z, (0, -1) if side == 0 else (0, 1)
        x = x0 + inset if side == 2 else x1 - inset
        return x, z0 + (z1 - z0) * along, (-1, 0) if side == 2 else (1, 0)

    def _anchors(self, rng):
        a = self.anchors
        px0, pz0, px1, pz1 = self.block(*self.plaza)["rect"]
        pcx, pcz = (px0 + px1) / 2, (pz0 + pz1) / 2
        # The plaza: the fight ring in the middle, the start at its south edge facing it.
        ring = [(0, 1), (0.7, 0.7), (-0.7, 0.7), (1, 0), (-1, 0), (0.7, -0.7), (-0.7, -0.7), (0, -1)]
        for k, (ux, uz) in enumerate(ring):
            a["Spawns/Plaza%d" % (k + 1)] = (pcx + ux * 6, CURB, pcz + 2 + uz * 6, _yaw(-ux, -uz))
        a["Starts/Start1"] = (pcx, CURB, pz0 + 14, 0.0)
        car = self.lane_point(pcx + 6, self.lines_z[self.plaza[1]], -1, 0, lane=2)
        a["Starts/Car1"] = (car[0], 0.0, car[1], 270.0)
        # The park: along its two crossing paths.
        kx0, kz0, kx1, kz1 = self.block(*self.park)["rect"]
        kcx, kcz = (kx0 + kx1) / 2, (kz0 + kz1) / 2
        arms = [(0, 1), (1, 0), (0, -1), (-1, 0)]
        for k in range(8):
            ux, uz = arms[k % 4]
            d = 9 if k < 4 else 17
            a["Spawns/Park%d" % (k + 1)] = (kcx + ux * d, CURB, kcz + uz * d, _yaw(-ux, -uz))
        a["Starts/Start2"] = (kcx, CURB, kz0 + 2.5, 0.0)
        car = self.lane_point(kcx + 8, self.lines_z[self.park[1]], -1, 0, lane=2)
        a["Starts/Car2"] = (car[0], 0.0, car[1], 270.0)
        # Streets, tasks and ends: sidewalk spots on built blocks, drawn in a fixed order.
        built = [(b["col"], b["row"]) for b in self.blocks if b["kind"] == "built"]
        order = rng.sample(built, len(built))
        for k in range(8):
            x, z, (nx, nz) = self._sidewalk_spot(*order[k], side=k % 4, along=0.3)
            a["Spawns/Street%d" % (k + 1)] = (x, CURB, z, _yaw(-nx, -nz))
            x, z, (nx, nz) = self._sidewalk_spot(*order[k + 8], side=(k + 1) % 4, along=0.6)
            a["Tasks/Task%d" % (k + 1)] = (x, CURB, z, _yaw(-nx, -nz))
        for k, (c, r, side) in enumerate([(0, 0, 0), (BLOCKS - 1, BLOCKS - 1, 1), (0, BLOCKS - 1, 2), (BLOCKS - 1, 0, 3)]):
            x, z, (nx, nz) = self._sidewalk_spot(c, r, side, along=0.5, inset=2.0)
            a["Ends/End%d" % (k + 1)] = (x, CURB, z, _yaw(nx, nz))
        for k in (3, 4):
            c, r = order[16 + k]
            x, z, (nx, nz) = self._sidewalk_spot(c, r, side=0, along=0.5)
            a["Starts/Start%d" % k] = (x, CURB, z, _yaw(nx, nz))
            car = self.lane_point(x + 6, self.lines_z[r], -1, 0, lane=2)
            a["Starts/Car%d" % k] = (car[0], 0.0, car[1], 270.0)
        self.anchors = {k: tuple(round(v, 2) for v in p) for k, p in a.items()}

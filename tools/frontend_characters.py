"""The store's characters for the front-end content tool: their materials, own hats, shop hats and
glasses (also worn by the gameplay heroes), the character templates and the store stage's
environment.
"""
from frontend_widgets import obj, shape, write

ENTRIES = 6

# ---------------------------------------------------------------- materials

SKINS = [[0.85, 0.25, 0.2, 1], [0.2, 0.45, 0.85, 1], [0.25, 0.7, 0.3, 1], [0.9, 0.75, 0.2, 1],
         [0.55, 0.3, 0.7, 1], [0.2, 0.2, 0.22, 1]]
COLOURS = {
    "face": [0.95, 0.8, 0.65, 1], "trousers": [0.15, 0.18, 0.3, 1], "hat_black": [0.08, 0.08, 0.1, 1],
    "hat_brown": [0.5, 0.3, 0.12, 1], "hat_gold": [1.0, 0.8, 0.1, 1], "hat_red": [0.8, 0.1, 0.1, 1],
    "glass_black": [0.05, 0.05, 0.05, 1], "glass_red": [0.9, 0.1, 0.2, 1], "glass_blue": [0.1, 0.5, 0.95, 1],
    "glass_gold": [0.95, 0.7, 0.1, 1], "floor": [0.35, 0.37, 0.42, 1], "backdrop": [0.16, 0.22, 0.38, 1],
    "own_hat0": [0.95, 0.95, 0.95, 1], "own_hat1": [0.1, 0.6, 0.6, 1], "own_hat2": [0.9, 0.4, 0.1, 1],
    "own_hat3": [0.3, 0.3, 0.8, 1], "own_hat4": [0.1, 0.1, 0.1, 1], "own_hat5": [0.8, 0.2, 0.5, 1],
}


def write_materials():
    for i, colour in enumerate(SKINS):
        write("materials/frontend/skin%d.json" % i, {"colour": colour}, "Skin of store entry %d." % i)
    for name, colour in COLOURS.items():
        write("materials/frontend/%s.json" % name, {"colour": colour}, "Front-end colour " + name + ".")
    write("materials/frontend/lock_steel.json", {"colour": [0.75, 0.78, 0.82, 1]}, "The store lock's shackle.")


# ---------------------------------------------------------------- cosmetics and characters

# Shop hats sit on top of a head of 0.45 m (local y 0 = the head's centre).
HATS = {
    1: ("top hat", [shape("Brim", "cylinder", (0, 0.2, 0), (0.5, 0.02, 0.5), "hat_black"),
                    shape("Crown", "cylinder", (0, 0.36, 0), (0.3, 0.16, 0.3), "hat_black")]),
    2: ("wide hat", [shape("Brim", "cylinder", (0, 0.2, 0), (0.7, 0.02, 0.7), "hat_brown"),
                     shape("Crown", "sphere", (0, 0.26, 0), (0.34, 0.22, 0.34), "hat_brown")]),
    3: ("crown", [shape("Band", "cylinder", (0, 0.26, 0), (0.34, 0.07, 0.34), "hat_gold")] +
                 [shape("Point%d" % k, "cube", (x, 0.36, z), (0.07, 0.1, 0.07), "hat_gold", rot=(0, 45, 0))
                  for k, (x, z) in enumerate([(0.14, 0), (-0.14, 0), (0, 0.14), (0, -0.14)])]),
    4: ("helmet", [shape("Shell", "sphere", (0, 0.1, 0), (0.5, 0.4, 0.5), "hat_red"),
                   shape("Visor", "cube", (0, 0.12, -0.22), (0.36, 0.06, 0.08), "glass_black")]),
}
GLASSES = {
    1: ("square", "glass_black", "cube", (0.13, 0.08, 0.03)),
    2: ("round", "glass_red", "sphere", (0.12, 0.12, 0.03)),
    3: ("sport", "glass_blue", "cube", (0.16, 0.06, 0.03)),
    4: ("aviator", "glass_gold", "sphere", (0.14, 0.09, 0.03)),
}


def write_cosmetics():
    for k, (what, parts) in HATS.items():
        write("templates/CosmeticHat%d.json" % k, obj("Hat%d" % k, children=parts), "Shop hat %d (%s)." % (k, what))
    for k, (what, material, mesh, lens) in GLASSES.items():
        parts = [shape("LeftLens", mesh, (-0.09, 0, 0), lens, material),
                 shape("RightLens", mesh, (0.09, 0, 0), lens, material),
                 shape("Bridge", "cube", (0, 0.01, 0), (0.06, 0.015, 0.02), material)]
        write("templates/CosmeticGlasses%d.json" % k, obj("Glasses%d" % k, children=parts),
              "Glasses %d (%s), centred on the eyes; the lenses face -z." % (k, what))
    # The gameplay heroes' headwear: character i's own hat and the shop's items, as the store shows them.
    for i in range(ENTRIES):
        write("templates/CosmeticHeadwear%d.json" % i, obj("Headwear", children=headwear(i)),
              "Character %d's own hat, four shop hats and four glasses around a head centre; "
              "for PlayerManager on a gameplay hero." % i)


def own_hat(index):
    kinds = [
        [shape("Cap", "sphere", (0, 0.16, 0), (0.47, 0.25, 0.47), "own_hat0"),
         shape("Peak", "cube", (0, 0.16, -0.25), (0.3, 0.03, 0.16), "own_hat0")],
        [shape("Beanie", "sphere", (0, 0.15, 0), (0.48, 0.34, 0.48), "own_hat1")],
        [shape("Band", "cylinder", (0, 0.1, 0), (0.47, 0.04, 0.47), "own_hat2")],
        [shape("Beret", "cylinder", (0.04, 0.2, 0), (0.5, 0.05, 0.5), "own_hat3", rot=(0, 0, 8))],
        [shape("Bowler", "sphere", (0, 0.22, 0), (0.36, 0.26, 0.36), "own_hat4"),
         shape("Brim", "cylinder", (0, 0.18, 0), (0.52, 0.015, 0.52), "own_hat4")],
        [shape("Bun", "sphere", (0, 0.27, 0.05), (0.2, 0.2, 0.2), "own_hat5")],
    ]
    return obj("OriginalHat", children=kinds[index])


def headwear(index):
    """Character `index`'s own hat, Hat1..4 hidden, Shades1..4 hidden, around the head centre."""
    items = [own_hat(index)]
    items += [{"template": "CosmeticHat%d" % k, "name": "Hat%d" % k, "active": False} for k in range(1, 5)]
    items += [{"template": "CosmeticGlasses%d" % k, "name": "Shades%d" % k, "position": [0, 0.03, -0.21],
               "active": False} for k in range(1, 5)]
    return items


def write_characters():
    for i in range(ENTRIES):
        skin = "skin%d" % i
        body = [
            shape("LeftLeg", "cylinder", (-0.17, 0.4, 0), (0.22, 0.4, 0.22), "trousers"),
            shape("RightLeg", "cylinder", (0.17, 0.4, 0), (0.22, 0.4, 0.22), "trousers"),
            shape("Body", "capsule", (0, 1.1, 0), (0.62, 0.42, 0.4), skin),
            shape("LeftArm", "capsule", (-0.42, 1.08, 0), (0.17, 0.34, 0.17), skin, rot=(0, 0, -10)),
            shape("RightArm", "capsule", (0.42, 1.08, 0), (0.17, 0.34, 0.17), skin, rot=(0, 0, 10)),
            obj("Head", children=[shape("Face", "sphere", (0, 0, 0), (0.45, 0.45, 0.45), "face")] + headwear(i),
                position=[0, 1.72, 0]),
            # Shown while the entry is not owned (the first entry is owned from the start): a padlock
            # of solid parts, so that nothing but the lock itself shows.
            obj("LockMark", children=[
                shape("Body", "cube", (0, 0, 0), (0.32, 0.26, 0.12), "hat_gold"),
                shape("Keyhole", "cube", (0, 0.01, -0.065), (0.05, 0.1, 0.02), "glass_black"),
                shape("LeftBar", "cylinder", (-0.1, 0.19, 0), (0.05, 0.07, 0.05), "lock_steel"),
                shape("RightBar", "cylinder", (0.1, 0.19, 0), (0.05, 0.07, 0.05), "lock_steel"),
                shape("Arch", "cube", (0, 0.27, 0), (0.25, 0.05, 0.05), "lock_steel"),
            ], position=[0.6, 2.0, -0.3], active=(i != 0)),
        ]
        write("templates/StoreCharacter%d.json" % i, obj("Character%d" % i, children=body),
              "Playable character %d of the store, built from primitives, facing -z." % i)


def write_environment():
    env = obj("StoreEnvironment", children=[
        shape("Floor", "cylinder", (0, -0.05, 0), (3, 0.05, 3), "floor"),
        shape("Backdrop", "quad", (0, 2.5, 4), (28, 8, 1), "backdrop"),  # wide enough for 21:9
        # A light's "type" field shares its name with the component key; the default is directional.
        obj("Light", [{"type": "Light", "intensity": 1.1}], rotation=[40, 20, 0]),
    ])
    write("templates/StoreEnvironment.json", env, "The store stage's floor, backdrop and light.")

#!/usr/bin/env python3
"""Generates the jointed character bodies that the humanoid rig poses: one node per bone, at the
rig's rest positions, each carrying rounded pieces (capsules for limbs, spheres for joints, hands
and the head) and a face (eyes, brows, nose, mouth) on the head.

  content/templates/HumanoidBody.json  the plain body heroes wear under their store skin
  content/templates/GangBody.json      an enemy: a vest in a gang colour over black sleeves, black
                                       trousers and headband (where heroes show white sleeves and
                                       jeans); the vest is the "Jacket" renderer, the one piece a
                                       runtime skin choice swaps among the six gang colours
  content/templates/MonsterBody.json   the monster form: a bulky green brute with horns
  content/templates/GuardBody.json     a patrol guard: a navy uniform with a gold badge, a peaked
                                       cap and a baton in the right hand
  content/materials/models/*.json      skin tones, clothes and the six gang colours
"""
import json
import os

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")

MATERIALS = {
    "skin_light": [0.96, 0.78, 0.64, 1], "skin_tan": [0.8, 0.58, 0.42, 1], "skin_dark": [0.45, 0.3, 0.22, 1],
    "shirt": [0.9, 0.9, 0.88, 1], "trousers": [0.2, 0.26, 0.4, 1], "shoes": [0.12, 0.1, 0.1, 1],
    "hair": [0.2, 0.13, 0.08, 1], "eye_white": [0.97, 0.97, 0.97, 1], "eye": [0.08, 0.08, 0.1, 1],
    "mouth": [0.55, 0.2, 0.2, 1], "gang_trousers": [0.14, 0.14, 0.16, 1],
    "monster_skin": [0.36, 0.62, 0.24, 1], "monster_shorts": [0.4, 0.16, 0.5, 1], "horn": [0.92, 0.88, 0.76, 1],
    # Gangs: the six colours a runtime skin choice picks among, kept clear of the heroes' store
    # colours (red, blue, green, yellow, purple, black) so that a thug is told apart at a glance.
    "gang_orange": [0.96, 0.48, 0.06, 1], "gang_teal": [0.04, 0.55, 0.58, 1], "gang_magenta": [0.85, 0.12, 0.55, 1],
    "gang_olive": [0.45, 0.45, 0.12, 1], "gang_maroon": [0.45, 0.08, 0.12, 1], "gang_steel": [0.55, 0.6, 0.66, 1],
    "guard_navy": [0.1, 0.16, 0.34, 1], "guard_cap": [0.05, 0.07, 0.16, 1], "guard_badge": [0.95, 0.76, 0.18, 1],
    "baton": [0.06, 0.06, 0.07, 1],
}
GANGS = ["gang_orange", "gang_teal", "gang_magenta", "gang_olive", "gang_maroon", "gang_steel"]

# bone node -> (parent node, rest position); as the humanoid rig has them.
BONES = [
    ("Hips", None, [0, 0.95, 0]), ("Spine", "Hips", [0, 0.07, 0]), ("Head", "Spine", [0, 0.6, 0]),
    ("LeftUpperArm", "Spine", [-0.22, 0.5, 0]), ("LeftLowerArm", "LeftUpperArm", [0, -0.28, 0]),
    ("LeftHand", "LeftLowerArm", [0, -0.26, 0]),
    ("RightUpperArm", "Spine", [0.22, 0.5, 0]), ("RightLowerArm", "RightUpperArm", [0, -0.28, 0]),
    ("RightHand", "RightLowerArm", [0, -0.26, 0]),
    ("LeftUpperLeg", "Hips", [-0.1, -0.05, 0]), ("LeftLowerLeg", "LeftUpperLeg", [0, -0.42, 0]),
    ("LeftFoot", "LeftLowerLeg", [0, -0.42, 0]),
    ("RightUpperLeg", "Hips", [0.1, -0.05, 0]), ("RightLowerLeg", "RightUpperLeg", [0, -0.42, 0]),
    ("RightFoot", "RightLowerLeg", [0, -0.42, 0]),
]


def piece(name, mesh, material, position, scale, rotation=None, skinned=False):
    kind = "SkinnedMeshRenderer" if skinned else "MeshRenderer"
    out = {"name": name, "position": position, "scale": scale,
           "components": [{"type": kind, "mesh": "mesh:" + mesh, "materials": ["material:models/" + material]}]}
    if rotation:
        out["rotation"] = rotation
    return out


def face(look):
    """Eyes, brows, nose and mouth on the front (+z) of a head 0.25 m across."""
    parts = []
    for side, x in (("Left", -0.055), ("Right", 0.055)):
        parts.append(piece(side + "Eye", "sphere", "eye_white", [x, 0.15, 0.1], [0.06, 0.065, 0.04]))
        parts.append(piece(side + "Pupil", "sphere", "eye", [x, 0.148, 0.118], [0.032, 0.036, 0.02]))
        parts.append(piece(side + "Brow", "cube", look["hair"], [x, 0.2, 0.112], [0.06, 0.014, 0.02],
                           [0, 0, 8 if x < 0 else -8] if look.get("frown") else None))
    parts.append(piece("Nose", "sphere", look["skin"], [0, 0.115, 0.125], [0.04, 0.05, 0.04]))
    parts.append(piece("Mouth", "capsule", "mouth", [0, 0.065, 0.108], [0.016, 0.03, 0.016], [0, 0, 90]))
    return parts


def body(look):
    """The bone tree with its pieces. `look` names the materials of each part of the body."""
    skin, top, legs = look["skin"], look["top"], look["legs"]
    pieces = {
        "Hips": [piece("Pelvis", "sphere", legs, [0, 0, 0], [0.34, 0.2, 0.23])],
        "Spine": [piece(look.get("top_name", "Torso"), "capsule", top, [0, 0.26, 0], [0.38, 0.27, 0.24],
                        skinned=look.get("top_name") == "Jacket"),
                  piece("Neck", "cylinder", skin, [0, 0.55, 0], [0.1, 0.05, 0.1])],
        "Head": [piece("Skull", "sphere", skin, [0, 0.13, 0], [0.24, 0.28, 0.25]),
                 piece("Hair", "sphere", look["hair"], [0, 0.2, -0.02], [0.25, 0.17, 0.26])] + face(look),
    }
    if look.get("horns"):
        for side, x in (("Left", -0.09), ("Right", 0.09)):
            pieces["Head"].append(piece(side + "Horn", "capsule", "horn", [x, 0.3, 0], [0.04, 0.07, 0.04],
                                        [0, 0, 25 if x < 0 else -25]))
    for side in ("Left", "Right"):
        sign = -1 if side == "Left" else 1
        sleeve = look.get("sleeves", top)
        pieces[side + "UpperArm"] = [piece("Shoulder", "sphere", sleeve, [0, 0, 0], [0.13, 0.13, 0.13]),
                                     piece("Sleeve", "capsule", sleeve, [0, -0.14, 0], [0.1, 0.15, 0.1])]
        pieces[side + "LowerArm"] = [piece("Forearm", "capsule", look.get("forearm", skin), [0, -0.13, 0],
                                           [0.085, 0.14, 0.085])]
        pieces[side + "Hand"] = [piece("Palm", "sphere", skin, [0, -0.06, 0], [0.085, 0.11, 0.065]),
                                 piece("Thumb", "capsule", skin, [-sign * 0.035, -0.04, 0.025], [0.025, 0.035, 0.025],
                                       [0, 0, sign * 30])]
        pieces[side + "UpperLeg"] = [piece("Thigh", "capsule", legs, [0, -0.21, 0], [0.15, 0.23, 0.15])]
        pieces[side + "LowerLeg"] = [piece("Shin", "capsule", legs, [0, -0.21, 0], [0.12, 0.22, 0.12])]
        pieces[side + "Foot"] = [piece("Shoe", "capsule", look["shoes"], [0, -0.035, 0.05], [0.11, 0.13, 0.08],
                                       [90, 0, 0])]
    if look.get("skins"):  # the career level's choice among them replaces the top's material
        pieces["Spine"][0]["components"].append(
            {"type": "RuntimeMat", "NewMaterial": ["material:models/" + m for m in look["skins"]]})
    bulk = look.get("bulk", 1.0)
    for bone, parts in pieces.items():
        if bone != "Head":  # a brute is broad in the body and limbs; its face keeps its size
            for p in parts:
                p["scale"] = [round(p["scale"][0] * bulk, 3), p["scale"][1], round(p["scale"][2] * bulk, 3)]
    if look.get("cap"):  # a peaked cap: crown, band and a brim over the eyes
        pieces["Head"] += [piece("CapCrown", "cylinder", look["cap"], [0, 0.25, -0.01], [0.27, 0.045, 0.28]),
                           piece("CapBand", "cylinder", look["cap"], [0, 0.215, 0], [0.262, 0.02, 0.27]),
                           piece("CapBrim", "cylinder", look["cap"], [0, 0.205, 0.1], [0.2, 0.008, 0.14])]
    if look.get("badge"):
        pieces["Spine"].append(piece("Badge", "sphere", look["badge"], [-0.09, 0.36, 0.115], [0.05, 0.06, 0.02]))
    if look.get("baton"):  # held in the fist, pointing ahead of the knuckles
        pieces["RightHand"].append(piece("Baton", "capsule", look["baton"], [0, -0.1, 0.12], [0.045, 0.3, 0.045],
                                         [90, 0, 0]))
    if look.get("bandana"):
        pieces["Head"].append(piece("Bandana", "cylinder", look["bandana"], [0, 0.21, 0], [0.255, 0.03, 0.265]))
    nodes = {}
    for name, parent, position in BONES:
        nodes[name] = {"name": name, "position": position, "children": list(pieces.get(name, []))}
    for name, parent, _ in BONES:
        if parent:
            nodes[parent]["children"].append(nodes[name])
    return nodes["Hips"]


LOOKS = {
    "HumanoidBody": ("the plain body heroes wear under their store skin",
                     dict(skin="skin_light", top="shirt", legs="trousers", shoes="shoes", hair="hair")),
    "GangBody": ("an enemy in gang colours; a runtime skin choice swaps the Jacket's material",
                 dict(skin="skin_tan", top=GANGS[0], top_name="Jacket", legs="gang_trousers", shoes="shoes",
                      hair="hair", bandana="gang_trousers", sleeves="gang_trousers", forearm="gang_trousers",
                      frown=True, skins=GANGS)),
    "MonsterBody": ("the monster form, a green brute with horns, posed by the same rig",
                    dict(skin="monster_skin", top="monster_skin", legs="monster_shorts", shoes="monster_skin",
                         hair="monster_skin", horns=True, frown=True, bulk=1.7)),
    "GuardBody": ("a patrol guard in a navy uniform with a peaked cap and a baton",
                  dict(skin="skin_light", top="guard_navy", legs="guard_cap", shoes="shoes", hair="hair",
                       cap="guard_cap", badge="guard_badge", baton="baton", frown=True)),
}


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def main():
    for name, colour in MATERIALS.items():
        write(os.path.join(CONTENT, "materials/models/%s.json" % name), json.dumps({"colour": colour}) + "\n")
    for name, (what, look) in LOOKS.items():
        template = {"name": name, "children": [body(look)]}
        write(os.path.join(CONTENT, "templates/%s.json" % name),
              "// %s: %s.\n// Generated by tools/make_characters.py; edit the tool, not this file.\n" % (name, what) +
              json.dumps(template, indent=1) + "\n")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes content/resources/LevelDetails/Level1..Level10 from the career levels of "Gameplay".

Each resource mirrors its career level as the gameplay scene sets it up: the hero's start, one
roster record on every enemy's spawn point (gunmen as `gangsters`; fist fighters and patrol guards,
who also fight hand to hand, as `fighter`; with the health and reward of the enemy's template), the
safe place as the finish, and instruction texts. The scene places these enemies itself, so the
spawned `enemies` list stays empty and a scene with a LevelSpawner beside the set-up never gets a
second set.

Points stand where the city's anchors put them (Gameplay's LevelAnchors); run this again after
tools/make_city.py, as the level tests compare the records with the scene.

Usage: tools/make_level_details.py [CONTENT_DIR]
"""
import json
import math
import os
import re
import sys

# Which roster list an enemy of a template goes in; any other enemy fights hand to hand.
ROSTER_OF_TEMPLATE = {"Gunman": ("gangsters", "GangstersData")}
FIGHTERS = ("fighter", "FighterData")

# What the instruction sequence shows before the objective of a level.
TUTORIALS = {
    1: ["Tap Punch and Kick to fight.", "Charge the special attack to crack the ground."],
    2: ["Tap Shoot to fire the gun at the nearest enemy ahead."],
}


def read_json(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    return json.loads(re.sub(r"^\s*//.*$", "", text, flags=re.M))


def walk(node, prefix=""):
    """Yields (path, object) for an object tree, paths from the root as scene references write them."""
    path = prefix + node.get("name", node.get("template", ""))
    yield path, node
    for child in node.get("children", []):
        yield from walk(child, path + "/")


def first_component(node, kind):
    return next((c for c in node.get("components", []) if c.get("type") == kind), None)


def roster_kind(enemy):
    return ROSTER_OF_TEMPLATE.get(enemy.get("template"), FIGHTERS)


def health_and_reward(enemy, content):
    node = enemy
    if "template" in enemy:
        node = read_json(os.path.join(content, "templates", enemy["template"] + ".json"))
    health = first_component(node, "HealthController") or {}
    return float(health.get("power", 100)), int(health.get("reward", 0))


def pose(path, placements, anchors):
    """Where LevelAnchors puts a point: on its anchor, moved by the placement's offset in the
    anchor's frame and turned by its turn (the city's anchors only turn about the vertical)."""
    placement = placements[path]
    anchor = anchors[placement["anchor"]]
    position = anchor.get("position", [0, 0, 0])
    rotation = anchor.get("rotation", [0, 0, 0])
    x, y, z = placement.get("offset", [0, 0, 0])
    yaw = math.radians(rotation[1])
    position = [round(position[0] + x * math.cos(yaw) + z * math.sin(yaw), 3), round(position[1] + y, 3),
                round(position[2] - x * math.sin(yaw) + z * math.cos(yaw), 3)]
    rotation = [rotation[0], (rotation[1] + placement.get("turn", 0)) % 360, rotation[2]]
    return {"position": position, "rotation": rotation}


def level_details(number, record, objects, placements, anchors, content):
    lists = {}
    children = [dict(name="Player", **pose(record["PlayerPos"], placements, anchors))]
    spawns = []
    for i, (point, enemy) in enumerate(zip(record["EnemyPos"], record["Enemy"])):
        field, kind = roster_kind(objects[enemy])
        name = "Enemy%d" % (i + 1)
        health, reward = health_and_reward(objects[enemy], content)
        roster = {"type": kind, "health": health}
        if kind != "GangstersData":
            roster["reward"] = reward
        spawns.append(dict(name=name, **pose(point, placements, anchors), components=[roster]))
        lists.setdefault(field, []).append("Spawns/%s:%s" % (name, kind))
    children.append({"name": "Spawns", "children": spawns})
    details = {"type": "LevelDetails", "player": "Player", "enemies": []}
    details.update(lists)
    if record.get("SafePlace"):
        children.append(dict(name="Finish", **pose(record["SafePlace"], placements, anchors)))
        details["finish"] = "Finish"
    details["timer"] = record.get("Timer", 0)
    details["reward"] = 1000
    details["mainString"] = TUTORIALS.get(number, []) + [record["Mission_Objective"]]
    return {"name": "Level%d" % number, "components": [details], "children": children}


def compact(data):
    """The resource with one line per component, per spawn point and per other child."""
    line = lambda value: json.dumps(value, separators=(", ", ": "))
    children = []
    for child in data["children"]:
        if "children" in child:
            inner = ",\n    ".join(line(c) for c in child["children"])
            children.append('{"name": %s, "children": [\n    %s]}' % (line(child["name"]), inner))
        else:
            children.append(line(child))
    return '{"name": %s,\n "components": [%s],\n "children": [\n  %s]}' % (
        line(data["name"]), ",\n  ".join(line(c) for c in data["components"]), ",\n  ".join(children))


def main():
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content")
    scene = read_json(os.path.join(content, "scenes", "Gameplay.json"))
    city = read_json(os.path.join(content, "templates", "City.json"))
    objects = {}
    for root in scene["objects"]:
        objects.update(walk(root))
    anchors = dict(walk(city))
    placements = {}
    for node in objects.values():
        if (levels := first_component(node, "LevelAnchors")) is not None:
            placements.update({p["point"]: p for p in levels["placements"]})
    setup = next(c for node in objects.values() if (c := first_component(node, "GameplayHandler")))
    folder = os.path.join(content, "resources", "LevelDetails")
    os.makedirs(folder, exist_ok=True)
    for number, record in enumerate(setup["Career_GameLevel"], start=1):
        data = level_details(number, record, objects, placements, anchors, content)
        with open(os.path.join(folder, "Level%d.json" % number), "w", encoding="utf-8") as f:
            f.write("// Written by tools/make_level_details.py from career level %d of Gameplay.\n" % number)
            f.write(compact(data) + "\n")


if __name__ == "__main__":
    main()

"""Shared pieces of the level content generators: JSON output, colours, a seeded random
generator and the object and component shapes the templates are made of.

Every generator writes its files under assets/ and is deterministic: the same run gives the
same bytes, so the committed JSON only changes when a generator does.
"""

import colorsys
import json
import math
import os

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(REPO, "assets")

# Physics layers shared with the level code (src/level/layers.h).
LAYER_PLAYER = 8
LAYER_PLAYER_BULLET = 9
LAYER_ENEMY_HIT = 10
LAYER_WALL = 11
LAYER_ENEMY_BULLET = 12
LAYER_PICKUP = 13
LAYER_DEBRIS = 14


# ---------------------------------------------------------------- output

def _number(value):
    if isinstance(value, bool) or isinstance(value, int):
        return json.dumps(value)
    rounded = round(float(value), 3)
    if rounded == 0:
        rounded = 0.0  # no "-0"
    if rounded == int(rounded) and abs(rounded) < 1e15:
        return str(int(rounded))
    return repr(rounded)


def _inline(value):
    if isinstance(value, dict):
        return "{" + ", ".join(json.dumps(k) + ": " + _inline(v) for k, v in value.items()) + "}"
    if isinstance(value, list):
        return "[" + ", ".join(_inline(v) for v in value) + "]"
    if isinstance(value, (int, float)) and not isinstance(value, bool):
        return _number(value)
    return json.dumps(value)


def _is_leaf(value):
    """A component, or an object without children: kept on one line however long."""
    return isinstance(value, dict) and "children" not in value and \
        any(isinstance(value.get(key), str) for key in ("component", "name", "template"))


def _format(value, indent, width=110):
    """JSON with short values and leaf objects on one line, the rest opened up."""
    flat = _inline(value)
    if not isinstance(value, (dict, list)) or not value or len(flat) + indent <= width or _is_leaf(value):
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, list):
        items = [pad + _format(v, indent + 2, width) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"
    items = [pad + json.dumps(k) + ": " + _format(v, indent + 2, width) for k, v in value.items()]
    return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"


def write_asset(resource_path, content):
    """Writes assets/<resource_path>.json; returns the file path."""
    path = os.path.join(ASSETS, resource_path + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = _format(content, 0) + "\n"
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)
    return path


def remove_stale(folder, keep_names, suffix=".json"):
    """Deletes generated files in assets/<folder> that this run no longer writes."""
    directory = os.path.join(ASSETS, folder)
    if not os.path.isdir(directory):
        return
    for name in sorted(os.listdir(directory)):
        if name.endswith(suffix) and name not in keep_names:
            os.remove(os.path.join(directory, name))


# ---------------------------------------------------------------- random numbers

class Rng:
    """A small seeded generator (splitmix64), the same on every Python version."""

    def __init__(self, seed):
        self.state = (seed * 0x9E3779B97F4A7C15 + 0x1234567) & 0xFFFFFFFFFFFFFFFF

    def _next(self):
        self.state = (self.state + 0x9E3779B97F4A7C15) & 0xFFFFFFFFFFFFFFFF
        z = self.state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & 0xFFFFFFFFFFFFFFFF
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & 0xFFFFFFFFFFFFFFFF
        return z ^ (z >> 31)

    def random(self):
        return (self._next() >> 11) / float(1 << 53)

    def uniform(self, low, high):
        return low + (high - low) * self.random()

    def chance(self, probability):
        return self.random() < probability

    def integer(self, low, high):
        """low to high, both included."""
        return low + int(self.random() * (high - low + 1))

    def choice(self, items):
        return items[int(self.random() * len(items))]


# ---------------------------------------------------------------- colours

def hex_color(rgb):
    return "#" + "".join("%02x" % max(0, min(255, int(round(c * 255)))) for c in rgb)


def parse_hex(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def hls(hue, lightness, saturation):
    """A colour from hue (0-1, wrapped), lightness and saturation (0-1) as "#rrggbb"."""
    return hex_color(colorsys.hls_to_rgb(hue % 1.0, clamp(lightness), clamp(saturation)))


def shade(color, factor):
    """The colour made lighter (factor > 1) or darker (< 1) in lightness."""
    h, l, s = colorsys.rgb_to_hls(*parse_hex(color))
    return hls(h, l * factor, s)


def hue_of(rgb255):
    h, _, _ = colorsys.rgb_to_hls(*(c / 255.0 for c in rgb255))
    return h


def clamp(value, low=0.0, high=1.0):
    return max(low, min(high, value))


# ---------------------------------------------------------------- objects and components

def look(shape, size, color, center=None, lit=None):
    component = {"component": "MeshLook", "shape": shape, "size": size if isinstance(size, str) else list(size),
                 "color": color}
    if center is not None and any(abs(c) > 1e-9 for c in center):
        component["center"] = list(center)
    if lit is not None:
        component["lit"] = lit
    return component


def box_collider(size, center=None, trigger=False):
    component = {"component": "BoxCollider", "size": list(size)}
    if center is not None and any(abs(c) > 1e-9 for c in center):
        component["center"] = list(center)
    if trigger:
        component["isTrigger"] = True
    return component


def sphere_collider(radius, center=None, trigger=False):
    component = {"component": "SphereCollider", "radius": radius}
    if center is not None and any(abs(c) > 1e-9 for c in center):
        component["center"] = list(center)
    if trigger:
        component["isTrigger"] = True
    return component


def capsule_collider(radius, height, center=None, trigger=False):
    component = {"component": "CapsuleCollider", "radius": radius, "height": height}
    if center is not None and any(abs(c) > 1e-9 for c in center):
        component["center"] = list(center)
    if trigger:
        component["isTrigger"] = True
    return component


def rigidbody(gravity=True, kinematic=False):
    component = {"component": "Rigidbody", "useGravity": gravity}
    if kinematic:
        component["isKinematic"] = True
    return component


def _given(vector, neutral):
    """A transform value worth writing: a family variable ("$name") or one that is not neutral."""
    if vector is None:
        return False
    if isinstance(vector, str):
        return True
    return any(abs(c - neutral) > 1e-9 for c in vector)


def node(name, position=None, euler=None, scale=None, components=None, children=None,
         tag=None, layer=None, active=None):
    obj = {"name": name}
    if tag is not None:
        obj["tag"] = tag
    if layer is not None:
        obj["layer"] = layer
    if active is not None:
        obj["active"] = active
    if _given(position, 0):
        obj["position"] = position if isinstance(position, str) else list(position)
    if _given(euler, 0):
        obj["euler"] = euler if isinstance(euler, str) else list(euler)
    if _given(scale, 1):
        obj["scale"] = scale if isinstance(scale, str) else list(scale)
    if components:
        obj["components"] = components
    if children:
        obj["children"] = children
    return obj


def part(name, shape, size, color, position=None, euler=None, center=None, children=None):
    """A child object that is only a look."""
    return node(name, position, euler, components=[look(shape, size, color, center)], children=children)


def yaw_of(direction):
    """Euler y angle (degrees) whose forward is the horizontal part of `direction`."""
    return math.degrees(math.atan2(direction[0], direction[2]))


# ---------------------------------------------------------------- the roster's numbers

# Health of the ordinary enemies 1 to 19: all at the low end of 20 to 40, so that one head
# shot of the starting gun kills any of them and a body hit leaves it one more hit to take.
# The levels with a time limit count on such kills: a second fight costs the walk to the next post.
ENEMY_HP = {1: 20, 2: 20, 3: 20, 4: 20, 5: 20, 6: 20, 7: 20, 8: 20, 9: 20, 10: 20,
            11: 20, 12: 20, 13: 20, 14: 20, 15: 20, 16: 20, 17: 20, 18: 20, 19: 20}

# The order in which the early levels meet their bosses: the first ones are the weakest.
BOSS_ORDER = [33, 31, 26, 27, 28, 29, 30, 25, 32, 24, 46, 34, 58, 59, 35, 53, 54, 36, 47, 37, 55,
              38, 39, 48, 49, 60, 40, 41, 50, 51, 52, 42, 56, 57, 43, 61, 62, 63, 44, 45] + list(range(1, 24))

# Boss health before the level's factor, 60 to 150, growing with the order of appearance.
BOSS_HP = {boss: 60 + 5 * round(18 * rank / (len(BOSS_ORDER) - 1)) for rank, boss in enumerate(BOSS_ORDER)}

MAX_ENEMIES_PER_LEVEL = 16
MAX_BOSS_HEALTH_FACTOR = 2.4


def gun_catalogue():
    """(id, name, path, bullet, damage) of every gun, read from the game's own catalogue."""
    import re
    source = os.path.join(REPO, "src", "profile", "catalogue.cpp")
    with open(source, encoding="utf-8") as text:
        rows = re.findall(r'\{(\d+), "([^"]*)", "([^"]*)", (\d+), (\d+), \d+, [\d.]+f, \d+\}', text.read())
    guns = [(int(i), name, path, int(bullet), int(damage)) for i, name, path, bullet, damage in rows]
    if len(guns) != 60:
        raise SystemExit("expected 60 guns in %s, found %d" % (source, len(guns)))
    return guns


def longest_level_stops():
    """Stops the player reaches in the longest level: the first one, one more per volley that
    hits (a kill moves on to the next enemy, a survivor retreats one post), and none after the
    boss's kill (the gate leg follows). Every volley is taken as one body hit of the weakest gun."""
    volley = min(bullet * damage for _, _, _, bullet, damage in gun_catalogue())
    enemy_volleys = math.ceil(max(ENEMY_HP.values()) / volley)
    boss_volleys = math.ceil(round(max(BOSS_HP.values()) * MAX_BOSS_HEALTH_FACTOR) / volley)
    return 1 + MAX_ENEMIES_PER_LEVEL * enemy_volleys + boss_volleys - 1

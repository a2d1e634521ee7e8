#!/usr/bin/env python3
"""Generates the level maps assets/Maps/Map_000.json .. Map_048.json.

A map is a road of points ("Points") on solid blocks ("Road"). The road leaves the home spot
and climbs along the diagonal (-1, 0, 1), away from the camera, in straight stretches joined at
corners. Each stretch holds one fight: stop, path (or jump) point, enemy post, path point:

    corner --run--> k_ (stop) --> p_/j_ --> p_e_ (post) --> p_ (corner: the enemy's entry point)

The stop faces its post, the post faces away from the stop, and the enemy that enters at the
corner beyond the post comes back to it. A jump point ("j_") starts a step up or a leap over a
gap. Walls, crates, pillars and towers stand beside the road, never over it or in a line of
fire, and everything in "Road" is a solid box on the wall layer, which bullets hit.

Every map is long enough for the longest level the game allows (see longest_level_stops()),
with two more fights beyond it for the exit gate. Each map's look and shape come from a few
style parameters drawn from its number, so a run rewrites the same files.

    python3 tools/gen_maps.py
"""

import math
import sys

from gen_content_common import (LAYER_WALL, Rng, box_collider, hls, hue_of, longest_level_stops, look,
                                node, remove_stale, shade, write_asset, yaw_of)

MAP_COUNT = 49
SQRT_HALF = math.sqrt(0.5)
HOME = (4.0, 1.25, -4.0)          # where the level puts the character on the home screen
LATERAL_LIMIT = 2.6               # how far the road's centre strays across the screen
GATE_FIGHTS = 2                   # stretches beyond the last stop a fight can reach
# Lengths along a stretch. Together they make the player's run from one stop to the next,
# which the time-limited levels count: short enough that a level's enemies fit in its time.
FIGHT_DISTANCE = (4.2, 5.0)       # stop to post
RUN_TO_STOP = (1.3, 1.8)          # corner to stop
FIRST_RUN = 3.0                   # home to the first stop
BEYOND_POST = (1.3, 1.6)          # post to the corner where the enemy comes in
BLOCK_ROLES = ["road", "road2", "ramp", "home"]
ROLES_PER_MAP = 10                # block family numbers: map * 10 + role
RAMP_FOOT = 0.6                   # how far flat ground reaches under the foot of a slope
OVERLAP_DROP = 0.005              # how much lower a block lies where another one overlaps it
HAND_HEIGHT = 0.85                # a character's gun hand above its feet
LEGS_HEIGHT = 0.35                # the lowest shot at an enemy that the ground must let through
SHOT_CLEARANCE = 0.1
MAX_SLOPE = 0.42                  # rise per unit of a slope the characters run up
# A post stands at most this much higher than its stop per unit between them: from further below,
# the post's edge hides the enemy's body and a shot a little low (the spread of high levels)
# strikes the ground instead.
MAX_POST_RISE = 0.3

# Camera background of each map (the level's colour table); map 0 uses entry 0, map m entry m - 1.
MAP_COLORS = [
    (104, 63, 50), (159, 0, 143), (118, 90, 53), (56, 63, 103), (118, 18, 47), (18, 71, 118), (79, 36, 60),
    (39, 65, 42), (113, 18, 40), (71, 103, 66), (79, 30, 42), (52, 91, 82), (48, 38, 75), (35, 70, 50),
    (94, 51, 20), (94, 20, 94), (42, 65, 17), (23, 17, 65), (67, 57, 54), (35, 44, 60), (72, 45, 35),
    (35, 72, 64), (72, 0, 51), (75, 52, 26), (49, 67, 91), (24, 58, 25), (103, 22, 78), (70, 60, 27),
    (40, 72, 67), (87, 21, 44), (9, 60, 10), (65, 21, 65), (0, 56, 85), (128, 22, 51), (42, 79, 79),
    (102, 43, 58), (17, 40, 49), (48, 61, 50), (43, 47, 77), (20, 78, 87), (118, 90, 53), (56, 63, 103),
    (118, 18, 47), (18, 71, 118), (79, 36, 60), (79, 36, 60), (113, 18, 40), (71, 103, 66)]

# Families of road shapes. Ranges are drawn per map; probabilities per stretch.
#   turn     heading of a stretch off the diagonal, degrees
#   pattern  "zigzag" alternates sides, "wave" swings over `period` stretches, "drift" wanders
#   step     chance that the run into a stop climbs by a jump; gap: chance a jump crosses a gap
#   ramp     chance that the approach to a post is a slope rather than flat or a step
#   postRise height of a post over its stop; stepRise height of a jump in the run
#   decor    kinds of scenery and how many per stretch
STYLES = [
    dict(name="meadow", turn=(12, 18), pattern="zigzag", step=0.2, gap=0.0, ramp=0.6, postRise=(1.0, 1.6),
         stepRise=(0.5, 0.9), width=(3.2, 3.6), depth=(3.0, 4.5), decor={"pillar": 0.8, "ledge": 0.4}),
    dict(name="terraces", turn=(18, 24), pattern="zigzag", step=0.7, gap=0.1, ramp=0.15, postRise=(1.2, 2.0),
         stepRise=(0.7, 1.3), width=(3.0, 3.4), depth=(5.0, 8.0), decor={"wall": 1.0, "ledge": 0.6}),
    dict(name="islands", turn=(10, 20), pattern="wave", step=0.6, gap=0.7, ramp=0.2, postRise=(1.0, 1.8),
         stepRise=(0.4, 1.0), width=(3.0, 3.4), depth=(2.0, 3.0), decor={"pillar": 0.6, "tower": 0.5}),
    dict(name="ramps", turn=(4, 12), pattern="wave", step=0.15, gap=0.0, ramp=0.85, postRise=(1.2, 2.0),
         stepRise=(0.5, 0.8), width=(3.4, 3.8), depth=(4.0, 6.0), decor={"tower": 0.7, "pillar": 0.5}),
    dict(name="fortress", turn=(19, 24), pattern="zigzag", step=0.45, gap=0.15, ramp=0.35, postRise=(1.2, 2.0),
         stepRise=(0.6, 1.2), width=(3.0, 3.4), depth=(6.0, 10.0), decor={"wall": 1.0, "ledge": 0.7, "tower": 0.3}),
    dict(name="canyon", turn=(8, 16), pattern="drift", step=0.5, gap=0.3, ramp=0.4, postRise=(1.0, 1.8),
         stepRise=(0.5, 1.1), width=(3.0, 3.6), depth=(8.0, 12.0), decor={"tower": 1.2, "ledge": 0.3}),
]


def to_world(s, l, y):
    """World position of a point s along the diagonal and l across it (to the screen's right)."""
    return ((l - s) * SQRT_HALF, y, (s + l) * SQRT_HALF)


def to_road(x, z):
    return ((z - x) * SQRT_HALF, (x + z) * SQRT_HALF)


def heading(turn_degrees):
    """Horizontal (s, l) direction turned `turn_degrees` to the right of the diagonal."""
    angle = math.radians(turn_degrees)
    return (math.cos(angle), math.sin(angle))


# ---------------------------------------------------------------- 2D overlap of footprints

class Footprint:
    """A rectangle on the ground plane, in road coordinates. Everything is checked in plan:
    the road only climbs, so what is near in plan is near in height too."""

    def __init__(self, center, axis, half_length, half_width):
        self.center, self.axis = center, axis
        self.half_length, self.half_width = half_length, half_width

    def corners(self):
        (cs, cl), (us, ul) = self.center, self.axis
        vs, vl = -ul, us
        return [(cs + a * us * self.half_length + b * vs * self.half_width,
                 cl + a * ul * self.half_length + b * vl * self.half_width)
                for a, b in ((1, 1), (1, -1), (-1, -1), (-1, 1))]

    def overlaps(self, other, margin):
        for shape in (self, other):
            us, ul = shape.axis
            for axis in ((us, ul), (-ul, us)):
                mine = [p[0] * axis[0] + p[1] * axis[1] for p in self.corners()]
                theirs = [p[0] * axis[0] + p[1] * axis[1] for p in other.corners()]
                if max(mine) + margin <= min(theirs) or max(theirs) + margin <= min(mine):
                    return False
        return True


def shots_clear(pieces, stop_at, post_at, y_stop, y_post):
    """Whether the ground between a stop and its post stays below the shots from the gun hand
    (HAND_HEIGHT above the stop) to the enemy's legs (LEGS_HEIGHT above the post)."""
    for start, end, y0, y1 in pieces:
        for at, y in ((start, y0), (end, y1)):
            t = (at - stop_at) / (post_at - stop_at)
            line = y_stop + HAND_HEIGHT + t * (y_post + LEGS_HEIGHT - y_stop - HAND_HEIGHT)
            if y + SHOT_CLEARANCE > line:
                return False
    return True


def slope(piece):
    start, end, y0, y1 = piece
    return (y1 - y0) / (end - start)


def near(footprints, footprint, reach=16.0):
    """The footprints whose centre lies within `reach` along the diagonal: the others are far."""
    return [other for other in footprints if abs(other.center[0] - footprint.center[0]) < reach]


# ---------------------------------------------------------------- the road

class Stretch:
    """One straight piece of road from a corner to the next, with its fight."""

    def __init__(self, start, direction, length):
        self.start, self.direction, self.length = start, direction, length
        self.pieces = []      # (from, to, y_from, y_to) along the stretch
        self.points = []      # (distance, kind, y)
        self.run_climbs = False

    def at(self, distance):
        return (self.start[0] + self.direction[0] * distance, self.start[1] + self.direction[1] * distance)


class MapBuilder:
    def __init__(self, number):
        self.number = number
        self.rng = Rng(7919 * (number + 1))
        self.style = STYLES[0] if number == 0 else STYLES[(number * 5 + number // 6) % len(STYLES)]
        style, rng = self.style, self.rng
        self.width = rng.uniform(*style["width"])
        self.depth = rng.uniform(*style["depth"])
        self.turn = rng.uniform(*style["turn"])
        self.fight = rng.uniform(*FIGHT_DISTANCE)
        self.period = rng.integer(3, 6)
        self.gentle = number == 0   # the first level's map: no leaps, soft climbs
        red, green, blue = MAP_COLORS[0 if number == 0 else number - 1]
        hue = hue_of((red, green, blue)) + rng.uniform(-0.04, 0.04)
        accent = hue + rng.choice([0.5, 0.42, 0.58, 0.33])
        self.colors = {
            "road": hls(hue, 0.66, 0.32), "road2": hls(hue, 0.58, 0.30),
            "ramp": hls(hue + 0.03, 0.62, 0.38), "ledge": hls(hue, 0.52, 0.28),
            "wall": hls(accent, 0.48, 0.42), "crate": hls(accent + 0.06, 0.55, 0.55),
            "pillar": hls(hue - 0.05, 0.74, 0.20), "tower": hls(hue, 0.36, 0.30),
            "home": hls(accent, 0.60, 0.45),
        }
        self.stretches = []
        self.footprints = []
        self.blocks = []
        self.points = []

    # ---- layout

    def layout(self):
        fights = longest_level_stops() + GATE_FIGHTS
        corner_s, corner_l = to_road(HOME[0], HOME[2])
        y = HOME[1]
        side = 1 if self.rng.chance(0.5) else -1
        for index in range(1, fights + 1):
            run = self.rng.uniform(*RUN_TO_STOP) if index > 1 else FIRST_RUN
            beyond = self.rng.uniform(*BEYOND_POST)
            length = run + self.fight + beyond
            turn, side = self.next_turn(index, corner_l, length, side)
            direction = heading(turn)
            stretch = Stretch((corner_s, corner_l), direction, length)
            y = self.fill_stretch(stretch, index, run, y)
            self.stretches.append(stretch)
            corner_s, corner_l = stretch.at(length)

    def next_turn(self, index, lateral, length, side):
        style = self.style
        magnitude = self.turn * self.rng.uniform(0.85, 1.15)
        if style["pattern"] == "zigzag":
            side = -side
        elif style["pattern"] == "wave":
            side = 1 if math.sin(2 * math.pi * index / (2 * self.period)) >= 0 else -1
        elif self.rng.chance(0.35):
            side = -side
        for _ in range(40):
            end = lateral + length * math.sin(math.radians(side * magnitude))
            if abs(end) <= LATERAL_LIMIT:
                break
            if abs(lateral + length * math.sin(math.radians(-side * magnitude))) <= LATERAL_LIMIT:
                side = -side
                break
            magnitude *= 0.8
        return side * magnitude, side

    def fill_stretch(self, stretch, index, run, y_corner):
        """Heights, ground pieces and points of one stretch; returns the height at its far corner."""
        rng = self.rng
        approach = self.fight * rng.uniform(0.38, 0.5)    # from the stop to the path point before the post
        run_rise, approach_rise, last_kind, last_rise = self.plan_climb(index, approach)
        y_stop = y_corner + run_rise
        y_path = y_stop + approach_rise
        y_post = y_path + last_rise
        stop_at, path_at, post_at = run, run + approach, run + self.fight

        if run_rise > 0:
            self.add_step(stretch.pieces, 0, stop_at, y_corner, y_stop, self.leaps(), rng.uniform(0.55, 0.7))
        else:
            stretch.pieces.append((0, stop_at, y_corner, y_corner))
        # the approach to the post keeps its shape only while the ground stays below the shots
        fight = [(stop_at, path_at, y_stop, y_path)]
        if last_kind == "step":
            self.add_step(fight, path_at, post_at, y_path, y_post, self.leaps(), rng.uniform(0.45, 0.65))
        else:
            fight.append((path_at, post_at, y_path, y_post))
        if not shots_clear(fight, stop_at, post_at, y_stop, y_post):
            last_kind = "ramp"
            y_path = y_stop + (y_post - y_stop) * approach / self.fight
            fight = [(stop_at, path_at, y_stop, y_path), (path_at, post_at, y_path, y_post)]
        stretch.pieces += fight
        stretch.pieces.append((post_at, stretch.length, y_post, y_post))

        stretch.run_climbs = run_rise > 0
        stretch.points = [(stop_at, "stop", y_stop),
                          (path_at, "jump" if last_kind == "step" else "path", y_path),
                          (post_at, "post", y_post),
                          (stretch.length, "path", y_post)]
        return y_post

    def plan_climb(self, index, approach):
        """How a stretch climbs: a jump in the run to its stop (or none), then from the stop to
        the path point (a slope or flat) and on to the post (a jump, a slope or flat)."""
        rng, style = self.rng, self.style
        step_chance = 0 if index == 1 else style["step"] * (0.5 if self.gentle else 1)
        run_rise = rng.uniform(*style["stepRise"]) if rng.chance(step_chance) else 0.0
        post_rise = min(rng.uniform(*style["postRise"]) * (0.8 if self.gentle else 1), MAX_POST_RISE * self.fight)
        sloped_approach = rng.chance(style["ramp"])
        if self.gentle:
            last_kind = "ramp"
        elif not sloped_approach:
            last_kind = "step" if rng.chance(0.6) else "ramp"
        else:
            last_kind = rng.choice(["step", "ramp", "flat"])
        if not sloped_approach:
            approach_rise = 0.0
        elif last_kind == "ramp":
            approach_rise = post_rise * approach / self.fight   # one slope from the stop to the post
        elif last_kind == "step":
            approach_rise = post_rise * rng.uniform(0.3, 0.5)
        else:
            approach_rise = post_rise
        approach_rise = min(approach_rise, MAX_SLOPE * approach)
        last_rise = {"flat": 0.0, "ramp": min(post_rise - approach_rise, MAX_SLOPE * (self.fight - approach)),
                     "step": post_rise - approach_rise}[last_kind]
        return run_rise, approach_rise, last_kind, last_rise

    def leaps(self):
        """Whether a jump crosses a gap rather than climbing a step."""
        return not self.gentle and self.rng.chance(self.style["gap"])

    @staticmethod
    def add_step(pieces, start, end, y_low, y_high, gap, where):
        """A climb by a jump: low ground, then (after a gap, when `gap`) the high ground."""
        span = end - start
        edge = start + span * where
        if gap:
            low_end, high_start = edge - span * 0.18, edge + span * 0.12
        else:
            low_end = high_start = edge
        pieces.append((start, low_end, y_low, y_low))
        pieces.append((high_start, end, y_high, y_high))

    # ---- blocks and points

    def build(self):
        self.layout()
        self.mark_jumps()
        self.add_home()
        for number, stretch in enumerate(self.stretches):
            self.add_stretch_blocks(number, stretch)
        self.add_points()
        self.add_scenery()
        self.add_end()

    def mark_jumps(self):
        """A corner whose next run climbs by a step is a jump point: the leg leaving it jumps."""
        for stretch, following in zip(self.stretches, self.stretches[1:]):
            if following.run_climbs:
                distance, _, y = stretch.points[-1]
                stretch.points[-1] = (distance, "jump", y)

    def add_home(self):
        s, l = to_road(HOME[0], HOME[2])
        self.add_block("home", (s, l), heading(0), 4.6, 4.6, HOME[1], HOME[1])

    def add_stretch_blocks(self, number, stretch):
        merged = []
        for piece in stretch.pieces:
            start, end, y0, y1 = piece
            if end - start < 1e-6:
                continue
            if merged and abs(merged[-1][1] - start) < 1e-6 and merged[-1][3] == y0 and \
                    abs(slope(merged[-1]) - slope(piece)) < 1e-9:
                merged[-1] = (merged[-1][0], end, merged[-1][2], y1)
            else:
                merged.append(piece)
        tone = "road" if number % 2 == 0 else "road2"
        half = self.width / 2
        for index, (start, end, y0, y1) in enumerate(merged):
            ramp = abs(y1 - y0) > 1e-6
            if not ramp:
                # the last piece reaches past the corner so the turn is filled; the next
                # stretch's first piece, which it overlaps there, lies a hair lower so the two
                # tones do not flicker. Flat ground also reaches under the foot of a slope that
                # follows, which would leave a crack there.
                if index == 0:
                    y0 = y1 = y0 - OVERLAP_DROP
                if index == len(merged) - 1:
                    end += half
                elif abs(merged[index + 1][0] - end) < 1e-6 and merged[index + 1][3] > merged[index + 1][2]:
                    end += RAMP_FOOT
            mid = stretch.at((start + end) / 2)
            self.add_block("ramp" if ramp else tone, mid, stretch.direction, end - start, self.width, y0, y1)

    def add_block(self, role, center, direction, length, width, y0, y1, depth=None):
        """A road block: the block family's unit box, its top at the object, scaled to size."""
        depth = self.depth if depth is None else depth
        rise = y1 - y0
        pitch = -math.degrees(math.atan2(rise, length))
        y = (y0 + y1) / 2
        x, _, z = to_world(center[0], center[1], y)
        world_dir = to_world(direction[0], direction[1], 0)
        self.blocks.append({"template": "Props/Block_%04d" % (self.number * ROLES_PER_MAP + BLOCK_ROLES.index(role)),
                            "position": [x, y, z], "euler": [pitch, yaw_of(world_dir), 0],
                            "scale": [width, depth, math.hypot(length, rise)]})
        self.footprints.append(Footprint(center, direction, length / 2, width / 2))

    def add_points(self):
        entries = [("path", HOME, None)]
        for stretch in self.stretches:
            for distance, kind, y in stretch.points:
                s, l = stretch.at(distance)
                entries.append((kind, to_world(s, l, y), stretch))
        children = []
        for index, (kind, position, stretch) in enumerate(entries):
            if stretch is None:
                facing = to_world(1, 0, 0)
            else:
                facing = to_world(stretch.direction[0], stretch.direction[1], 0)
            if kind in ("path", "jump") and index + 1 < len(entries):
                following = entries[index + 1][1]
                facing = (following[0] - position[0], 0, following[2] - position[2])
            prefix = {"stop": "k_%03d", "post": "p_e_%03d", "path": "p_%03d", "jump": "j_%03d"}[kind]
            children.append(node(prefix % index, position=list(position), euler=[0, yaw_of(facing), 0]))
        self.points = children

    def add_end(self):
        """A landing beyond the last corner, so the road does not stop at the gate's edge."""
        last = self.stretches[-1]
        s, l = last.at(last.length + 2.5)
        y = last.points[-1][2]
        self.add_block("home", (s, l), last.direction, 5.0, self.width + 1.5, y, y)

    # ---- scenery

    def add_scenery(self):
        road = list(self.footprints)  # scenery is checked against the road only, then against itself
        placed = []
        for stretch in self.stretches[:-1]:
            for kind, amount in sorted(self.style["decor"].items()):
                count = int(amount) + (1 if self.rng.chance(amount - int(amount)) else 0)
                for _ in range(count):
                    made = getattr(self, "make_" + kind)(stretch)
                    if not made:
                        continue
                    footprint, block = made
                    # ledges are built against the road's side; everything else keeps clear of it
                    margin = 0.0 if kind == "ledge" else 0.35
                    if any(footprint.overlaps(other, margin) for other in near(road, footprint)) or \
                            any(footprint.overlaps(other, 0.2) for other in near(placed, footprint)):
                        continue
                    placed.append(footprint)
                    self.blocks.append(block)

    def scenery(self, kind, center, direction, length, width, y, below, above, shape, color, extra=None):
        """A solid piece of scenery whose object sits at road height `y` (for the road view)."""
        x, _, z = to_world(center[0], center[1], y)
        world_dir = to_world(direction[0], direction[1], 0)
        height = below + above
        centre = [0, (above - below) / 2, 0]
        size = [width, height, length]
        components = [look(shape, size, color, centre), box_collider(size, centre)]
        children = extra or []
        block = node("%s_%03d" % (kind, len(self.blocks)), position=[x, y, z], euler=[0, yaw_of(world_dir), 0],
                     layer=LAYER_WALL, components=components, children=children)
        footprint = Footprint(center, direction, length / 2, width / 2)
        return footprint, block

    def side_spot(self, stretch, distance, offset):
        s, l = stretch.at(distance)
        ds, dl = stretch.direction
        return (s - dl * offset, l + ds * offset)

    def make_wall(self, stretch):
        """A wall behind the post, along the line of fire, where shots that miss the enemy
        land: far enough beyond the corner that the road, which turns there, has left it."""
        y = stretch.points[2][2]
        height = self.rng.uniform(3.2, 4.6)
        for distance in (4.0, 5.5, 7.0):
            for width in (self.width + 1.2, self.width):
                s, l = stretch.at(stretch.length + distance)
                made = self.scenery("Wall", (s, l), stretch.direction, 0.8, width, y, self.depth, height, "cube",
                                    self.colors["wall"])
                if not any(made[0].overlaps(road, 0.35) for road in near(self.footprints, made[0])):
                    return made
        return None

    def make_ledge(self, stretch):
        """A side platform with crates, at a stop or a post."""
        rng = self.rng
        at = rng.choice([0, 2])
        distance, _, y = stretch.points[at]
        side = rng.choice([-1, 1])
        offset = self.width / 2 + 1.05
        center = self.side_spot(stretch, distance + rng.uniform(-1.0, 1.0), side * offset)
        crates = []
        stack = rng.integer(1, 3)
        size = rng.uniform(0.8, 1.1)
        height = 0.0
        for level in range(stack):
            spin = rng.uniform(-20, 20)
            color = shade(self.colors["crate"], 1 - 0.08 * level)
            crates.append(node("Crate%d" % level, position=[rng.uniform(-0.15, 0.15), height, rng.uniform(-0.15, 0.15)],
                               euler=[0, spin, 0], layer=LAYER_WALL,
                               components=[look("cube", [size, size, size], color, [0, size / 2, 0]),
                                           box_collider([size, size, size], [0, size / 2, 0])]))
            height += size
            size *= 0.85
        return self.scenery("Ledge", center, stretch.direction, 2.0, 2.0, y, 0.6, 0.0, "cube", self.colors["ledge"],
                            crates)

    def make_pillar(self, stretch):
        """A lamp post beside the road."""
        distance, y, side = self.random_spot(stretch)
        radius = self.rng.uniform(0.35, 0.6)
        center = self.side_spot(stretch, distance, side * (self.width / 2 + 0.7 + radius))
        height = self.rng.uniform(1.5, 3.5)
        lamp = node("Lamp", [0, height + radius * 0.5, 0],
                    components=[look("sphere", [radius * 1.5] * 3, "#fff2b0", lit=False)])
        return self.scenery("Pillar", center, stretch.direction, 2 * radius, 2 * radius, y, self.depth + 3,
                            height, "cylinder", self.colors["pillar"], [lamp])

    def make_tower(self, stretch):
        """A tall block near the screen's edge, framing the road."""
        distance, y, side = self.random_spot(stretch)
        size = self.rng.uniform(1.4, 2.4)
        s, _ = stretch.at(distance)
        center = (s, side * self.rng.uniform(5.0, 6.5))
        return self.scenery("Tower", center, (1, 0), size, size, y, self.depth + 6, self.rng.uniform(2.0, 7.0), "cube",
                            shade(self.colors["tower"], self.rng.uniform(0.85, 1.15)))

    def random_spot(self, stretch):
        """A place along the stretch, the road's height there and a side of the road."""
        distance = self.rng.uniform(0, stretch.length)
        return distance, self.height_at(stretch, distance), self.rng.choice([-1, 1])

    def height_at(self, stretch, distance):
        for start, end, y0, y1 in stretch.pieces:
            if start - 1e-6 <= distance <= end + 1e-6:
                return y0 if end - start < 1e-6 else y0 + (y1 - y0) * (distance - start) / (end - start)
        return stretch.pieces[-1][3]

    # ---- output

    def template(self):
        return {
            "name": "Map_%03d" % self.number,
            "children": [
                {"name": "Points", "children": self.points},
                {"name": "Road", "children": self.blocks},
            ],
        }


def block_family(builders):
    """Props/Block_#: a unit box with its top face at the origin, one colour per map and role."""
    members = {}
    for builder in builders:
        for role_index, role in enumerate(BLOCK_ROLES):
            members["%04d" % (builder.number * ROLES_PER_MAP + role_index)] = {"color": builder.colors[role]}
    return {
        "digits": 4,
        "members": members,
        "template": {
            "name": "Block", "layer": LAYER_WALL,
            "components": [look("cube", [1, 1, 1], "$color", [0, -0.5, 0]), box_collider([1, 1, 1], [0, -0.5, 0])],
        },
    }


def main():
    written = []
    builders = []
    for number in range(MAP_COUNT):
        builder = MapBuilder(number)
        builder.build()
        builders.append(builder)
        write_asset("Maps/Map_%03d" % number, builder.template())
        written.append("Map_%03d.json" % number)
    remove_stale("Maps", set(written))
    write_asset("Props/Block_#", block_family(builders))
    print("wrote %d maps to assets/Maps and their blocks to assets/Props/Block_#.json" % len(written))
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Generates the duel maps assets/OnlineMaps/Online_Map_001.json .. Online_Map_006.json.

A duel map is one wide straight road up the diagonal (-1, 0, 1) with two lanes side by side,
one per player: "Point1s" (the room's creator) runs through the start spot on the left,
"Point2s" through the one on the right. Both lanes have the same stretches, heights and
jumps, one fight per stretch (stop, path or jump point, enemy post, corner), so the two races
are equal and a single finish line serves both. Every enemy of the map has its fight, and one
more stretch beyond the last carries the gate: a block of "Road" named "Gate", across both
lanes, with a trigger tagged "Gate" on the leg that follows the last enemy's stop.

The road's shapes, blocks and scenery come from tools/gen_maps.py; a run rewrites the same
files.

    python3 tools/gen_duel_maps.py
"""

import sys

import gen_maps
from gen_content_common import LAYER_PICKUP, box_collider, look, node, part, remove_stale, write_asset, yaw_of
from gen_maps import MapBuilder, heading, to_road, to_world

ENEMIES_BY_MAP = [19, 17, 20, 19, 20, 22]
SPOT_A = (1.74, 1.25, -3.86)     # where the characters start; which one takes which is the room's "P"
SPOT_B = (4.4, 1.25, -2.15)
GATE_STRETCHES = 1                # stretches beyond the last enemy's stop
GATE_BEFORE_STOP = 1.0            # the gate stands this far before the stop that ends the gate's leg
GATE_LIFT = 0.63                  # the gate object above the ground: the finish line is the ground there
LANE_MARGIN = 1.6                 # road beyond each lane's centre line


def lane_offsets():
    """Across-the-road positions (l) of the two lanes and the road's centre line."""
    left = to_road(SPOT_A[0], SPOT_A[2])[1]
    right = to_road(SPOT_B[0], SPOT_B[2])[1]
    return left, right, (left + right) / 2


class DuelMapBuilder(MapBuilder):
    def __init__(self, number):
        super().__init__(number)
        self.enemies = ENEMIES_BY_MAP[number - 1]
        left, right, centre = lane_offsets()
        self.lanes = (left - centre, right - centre)
        self.centre = centre
        self.width = (right - left) + 2 * LANE_MARGIN
        self.turn = 0.0
        self.lane_points = ([], [])
        self.gate = None

    def start_corner(self):
        s_a = to_road(SPOT_A[0], SPOT_A[2])[0]
        s_b = to_road(SPOT_B[0], SPOT_B[2])[0]
        return (s_a + s_b) / 2, self.centre

    def layout(self):
        # straight, so the lanes stay parallel and equally long
        corner_s, corner_l = self.start_corner()
        y = SPOT_A[1]
        for index in range(1, self.enemies + GATE_STRETCHES + 1):
            run = self.rng.uniform(*gen_maps.RUN_TO_STOP) if index > 1 else gen_maps.FIRST_RUN
            length = run + self.fight + self.rng.uniform(*gen_maps.BEYOND_POST)
            stretch = gen_maps.Stretch((corner_s, corner_l), heading(0), length)
            y = self.fill_stretch(stretch, index, run, y)
            self.stretches.append(stretch)
            corner_s, corner_l = stretch.at(length)

    def add_home(self):
        s, l = self.start_corner()
        self.add_block("home", (s, l), heading(0), 5.0, self.width + 1.0, SPOT_A[1], SPOT_A[1])

    def add_points(self):
        start_s = self.start_corner()[0]
        for lane, points in zip(self.lanes, self.lane_points):
            entries = [("path", to_world(start_s, self.centre + lane, SPOT_A[1]))]
            for stretch in self.stretches:
                for distance, kind, y in stretch.points:
                    s, l = stretch.at(distance)
                    entries.append((kind, to_world(s, l + lane, y)))
            forward = to_world(1, 0, 0)
            for index, (kind, position) in enumerate(entries):
                prefix = {"stop": "k_%03d", "post": "p_e_%03d", "path": "p_%03d", "jump": "j_%03d"}[kind]
                points.append(node(prefix % index, position=list(position), euler=[0, yaw_of(forward), 0]))
        self.add_gate()

    def add_gate(self):
        last = self.stretches[-1]
        stop_at, _, y = last.points[0]
        s, l = last.at(stop_at - GATE_BEFORE_STOP)
        span = self.width
        posts = [part("Post%d" % side, "cube", [0.3, 3.0, 0.3], "#e8e0c0", [side * span / 2, 0.87, 0])
                 for side in (-1, 1)]
        banner = part("Banner", "cube", [span + 0.3, 0.6, 0.2], "#d83a3a", [0, 2.5, 0])
        self.gate = node("Gate", position=list(to_world(s, l, y + GATE_LIFT)),
                         euler=[0, yaw_of(to_world(1, 0, 0)), 0], tag="Gate", layer=LAYER_PICKUP,
                         components=[box_collider([span, 3.0, 0.6], [0, 0.87, 0], trigger=True)],
                         children=posts + [banner])

    def template(self):
        return {
            "name": "Online_Map_%03d" % self.number,
            "children": [
                {"name": "Point1s", "children": self.lane_points[0]},
                {"name": "Point2s", "children": self.lane_points[1]},
                {"name": "Road", "children": self.blocks + [self.gate]},
            ],
        }


def main():
    written = []
    for number in range(1, len(ENEMIES_BY_MAP) + 1):
        builder = DuelMapBuilder(number)
        builder.build()
        write_asset("OnlineMaps/Online_Map_%03d" % number, builder.template())
        written.append("Online_Map_%03d.json" % number)
    remove_stale("OnlineMaps", set(written))
    print("wrote %d duel maps to assets/OnlineMaps" % len(written))
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Generates the level's effects and props.

    assets/Effect/DustEffect.json     running dust under a character
    assets/Effect/DieRoller.json      carries a dead character away (DieEffect, enabled by the level)
    assets/Effect/Blood_#.json        blood droplets, one colour per kind of blood
    assets/Effect/Debris.json         a chip of wall knocked off by a shot
    assets/Effect/WallImpact.json     sparks where a shot hits a wall
    assets/Effect/LineGuide.json      the aim guide of the first levels
    assets/Effect/FireWork.json       the fireworks of a cleared level
    assets/Props/Gate.json            the exit gate, a saucer with a beam (tag "Gate")
    assets/Props/Coin.json            a coin dropped by an enemy (tag "Coin")
    assets/Props/Shield_1..3.json     the bosses' spinning shields (DefController)
    assets/Props/BossRoller.json      the rolling boss entry's carrier
    assets/Props/BossFlyer_1..3.json  the flying boss entries' carriers (ParachupController)

    python3 tools/gen_effects.py
"""

import math
import sys

from gen_content_common import (LAYER_DEBRIS, LAYER_PICKUP, LAYER_WALL, box_collider, look, node, part, rigidbody,
                                sphere_collider, write_asset)

# Blood of each kind (the actors generator picks the kind of each enemy id).
BLOOD_COLORS = {1: "#c8141e", 2: "#5ac81e", 3: "#1e1e28", 4: "#b49be6", 5: "#f0c328"}


def emitter(**settings):
    component = {"component": "ParticleEmitter"}
    component.update(settings)
    return component


def rod(name, start, end, diameter, color):
    """A thin cylinder from one point to another."""
    dx, dy, dz = (end[i] - start[i] for i in range(3))
    length = math.sqrt(dx * dx + dy * dy + dz * dz)
    pitch = math.degrees(math.atan2(math.hypot(dx, dz), dy))
    yaw = math.degrees(math.atan2(dx, dz))
    centre = [(start[i] + end[i]) / 2 for i in range(3)]
    return part(name, "cylinder", [diameter, length, diameter], color, centre, [pitch, yaw, 0])


def unlit(name, shape, size, color, position=None, euler=None):
    return node(name, position, euler, components=[look(shape, size, color, lit=False)])


def dust_effect():
    return {"name": "DustEffect",
            "components": [emitter(playOnAwake=False, loop=True, duration=1, emissionRate=16, lifetime=0.55,
                                   lifetimeVariation=0.3, speed=0.7, speedVariation=0.5, spreadAngle=75, gravity=-0.8,
                                   drag=1.5, startColor="#d8c8a8b0", endColor="#d8c8a800", startSize=0.16,
                                   endSize=0.42, particleShape="sphere", maxParticles=60)]}


def die_roller():
    return {"name": "DieRoller", "components": [{"component": "DieEffect", "enabled": False}]}


def blood_family():
    members = {"%d" % kind: {"color": color} for kind, color in BLOOD_COLORS.items()}
    return {"members": members,
            "template": {"name": "Blood", "layer": LAYER_DEBRIS,
                         "components": [look("sphere", [1, 1, 1], "$color"), sphere_collider(0.5),
                                        dict(rigidbody(), drag=2.5)]}}


def debris():
    return {"name": "Debris", "layer": LAYER_DEBRIS,
            "components": [look("cube", [1, 1, 1], "#8a8478"), box_collider([1, 1, 1]), dict(rigidbody(), drag=2.0)]}


def wall_impact():
    return {"name": "WallImpact",
            "components": [emitter(playOnAwake=True, loop=False, duration=0.1, emissionRate=0, burstCount=14,
                                   lifetime=0.35, lifetimeVariation=0.4, speed=7, speedVariation=0.5, spreadAngle=55,
                                   gravity=18, startColor="#fff0a0", endColor="#ff902000", startSize=0.1,
                                   endSize=0.04, particleShape="cube", maxParticles=20)],
            "children": [node("Puff", components=[
                emitter(playOnAwake=True, loop=False, duration=0.1, emissionRate=0, burstCount=6, lifetime=0.6,
                        speed=1.2, spreadAngle=70, drag=2, startColor="#c8c0b0c0", endColor="#c8c0b000",
                        startSize=0.2, endSize=0.55, particleShape="sphere", maxParticles=8)])]}


def line_guide():
    """Dashes along +z from the gun hand; the level turns it toward the enemy."""
    dashes = [unlit("Dash%02d" % index, "cube", [0.05, 0.05, 0.28], "#ffffffb0", [0, 0, 0.5 + 0.5 * index])
              for index in range(14)]
    return {"name": "LineGuide", "active": False, "children": dashes}


def fireworks():
    """Bursts over the road. The level shows them 9.15 left and 7.74 forward of the camera, at
    its height: the bursts hang below that point and spread along the camera's right, so they
    open in the upper half of the screen."""
    right = (math.sqrt(0.5), 0, math.sqrt(0.5))
    bursts = []
    for index, (color, across, height) in enumerate([("#ff4060", -3.0, -2.0), ("#40c0ff", 3.0, -1.0),
                                                     ("#ffe040", 0.0, -4.5), ("#70ff70", -1.5, 1.0)]):
        position = [right[0] * across, height, right[2] * across]
        bursts.append(node("Burst%d" % index, position, [270, 0, 0], components=[
            emitter(playOnAwake=True, loop=True, duration=1.2 + 0.3 * index, emissionRate=0, burstCount=40,
                    lifetime=1.1, lifetimeVariation=0.3, speed=6, speedVariation=0.3, spreadAngle=180, gravity=3,
                    drag=1.2, startColor=color, endColor=color[:7] + "00", startSize=0.3, endSize=0.05,
                    particleShape="sphere", maxParticles=120)]))
    return {"name": "FireWork", "active": False, "children": bursts}


def gate():
    """A saucer that comes down over the last post; walking into its beam ends the level."""
    lights = [unlit("Light%d" % index, "sphere", [0.24, 0.24, 0.24], "#ffe860",
                    [1.72 * math.sin(index * math.pi / 4), 3.1, 1.72 * math.cos(index * math.pi / 4)])
              for index in range(8)]
    return {"name": "Gate", "tag": "Gate", "layer": LAYER_PICKUP,
            "components": [box_collider([2.4, 3.2, 2.4], [0, 0.4, 0], trigger=True)],
            "children": [
                part("Saucer", "sphere", [3.4, 0.7, 3.4], "#b8c4d4", [0, 3.1, 0]),
                part("Rim", "cylinder", [3.5, 0.12, 3.5], "#5a6a80", [0, 3.05, 0]),
                part("Dome", "sphere", [1.5, 1.1, 1.5], "#60d8ff", [0, 3.45, 0]),
                unlit("Beam", "cylinder", [2.3, 3.8, 2.3], "#a0f4ff50", [0, 1.0, 0]),
                unlit("Pad", "cylinder", [2.6, 0.06, 2.6], "#f0ff80a0", [0, -0.95, 0]),
            ] + lights}


def coin():
    return {"name": "Coin", "tag": "Coin", "layer": LAYER_PICKUP,
            "components": [sphere_collider(0.45, trigger=True), rigidbody(),
                           {"component": "BonusCoinInfo", "bonusValue": 1}, {"component": "CoinRotate"}],
            "children": [node("Ground", layer=LAYER_DEBRIS, components=[sphere_collider(0.22)]),
                         part("Face", "cylinder", [0.55, 0.08, 0.55], "#f2c230", [0, 0, 0], [90, 0, 0]),
                         part("Mark", "cube", [0.16, 0.22, 0.1], "#c8961e", [0, 0, 0])]}


SHIELDS = {1: (2, "#50b0ff88", "#a0d8ff"), 2: (3, "#b060ff88", "#e0b0ff"), 3: (4, "#ff604088", "#ffd060")}


def shield(number):
    """Panels circling the boss; a panel in the line of fire stops the shot like a wall."""
    panels, color, edge = SHIELDS[number]
    children = []
    for index in range(panels):
        angle = 360.0 * index / panels
        x, z = 1.05 * math.sin(math.radians(angle)), 1.05 * math.cos(math.radians(angle))
        children.append(node("Panel%d" % index, [x, 1.1, z], [0, angle, 0], layer=LAYER_WALL,
                             components=[look("cube", [0.95, 1.5, 0.1], color), box_collider([0.95, 1.5, 0.1])],
                             children=[unlit("Edge", "cube", [0.99, 0.08, 0.12], edge, [0, 0.75, 0]),
                                       unlit("Edge2", "cube", [0.99, 0.08, 0.12], edge, [0, -0.75, 0])]))
    return {"name": "Shield_%d" % number, "components": [{"component": "DefController", "speed": 160}],
            "children": children}


def boss_roller():
    """A see-through ball the boss tumbles in with (the boss hangs 1 below its centre); studs
    around it show the roll."""
    studs = [part("Stud%d" % index, "sphere", [0.34, 0.34, 0.34], "#ffd040" if index % 2 else "#f0f0ff",
                  [0, 1.42 * math.sin(index * math.pi / 5), 1.42 * math.cos(index * math.pi / 5)])
             for index in range(10)]
    return {"name": "BossRoller", "active": False,
            "children": [part("Ball", "sphere", [2.9, 2.9, 2.9], "#a8e0ff48")] + studs}


def parachute(color, stripe):
    canopy = [part("Canopy", "sphere", [3.4, 1.3, 3.4], color, [0, 2.9, 0]),
              part("Vent", "sphere", [1.2, 0.5, 1.2], stripe, [0, 3.45, 0])]
    ends = [(1.3, 1.3), (-1.3, 1.3), (1.3, -1.3), (-1.3, -1.3)]
    strings = [rod("String%d" % index, [x, 2.45, z], [x * 0.2, 0.8, z * 0.15], 0.03, "#f0f0f0")
               for index, (x, z) in enumerate(ends)]
    return canopy + strings


def balloons():
    parts = []
    for index, (x, z, color) in enumerate([(0.0, 0.0, "#ff4060"), (0.9, 0.4, "#ffd040"), (-0.9, 0.3, "#40b0ff"),
                                           (0.3, -0.8, "#70e070"), (-0.4, -0.7, "#ff80e0")]):
        top = 3.0 + 0.3 * (index % 2)
        parts.append(part("Balloon%d" % index, "sphere", [0.9, 1.1, 0.9], color, [x, top, z]))
        parts.append(rod("Cord%d" % index, [x, top - 0.55, z], [0, 0.8, 0], 0.02, "#f0f0f0"))
    return parts


def rotor():
    blades = [part("Blade%d" % index, "cube", [0.16, 0.04, 3.0], "#303038", [0, 2.5, 0], [0, 45 * index, 0])
              for index in range(4)]
    return blades + [part("Hub", "cylinder", [0.3, 0.3, 0.3], "#505060", [0, 2.4, 0]),
                     part("Pack", "cube", [0.8, 0.5, 0.5], "#e0a020", [0, 1.9, -0.1]),
                     rod("Mast", [0, 2.4, 0], [0, 0.9, 0], 0.08, "#505060")]


def boss_flyer(number):
    looks = {1: parachute("#ff5050", "#ffffff"), 2: balloons(), 3: rotor()}[number]
    return {"name": "BossFlyer_%d" % number, "active": False,
            "components": [{"component": "ParachupController", "enabled": False, "speedUp": 4, "rotSpeed": 60}],
            "children": looks}


def main():
    write_asset("Effect/DustEffect", dust_effect())
    write_asset("Effect/DieRoller", die_roller())
    write_asset("Effect/Blood_#", blood_family())
    write_asset("Effect/Debris", debris())
    write_asset("Effect/WallImpact", wall_impact())
    write_asset("Effect/LineGuide", line_guide())
    write_asset("Effect/FireWork", fireworks())
    write_asset("Props/Gate", gate())
    write_asset("Props/Coin", coin())
    for number in SHIELDS:
        write_asset("Props/Shield_%d" % number, shield(number))
    write_asset("Props/BossRoller", boss_roller())
    for number in (1, 2, 3):
        write_asset("Props/BossFlyer_%d" % number, boss_flyer(number))
    print("wrote the effects and props")
    return 0


if __name__ == "__main__":
    sys.exit(main())

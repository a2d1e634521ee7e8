#!/usr/bin/env python3
"""Generates the guns and their bullets.

    assets/Guns/Gun_<path>.json       every gun of the catalogue (src/profile/catalogue.cpp)
    assets/Guns/EnemyGun_001..004     the enemies' guns: pistol, rifle, submachine gun, shotgun
    assets/Bullets/Bullet_#.json      the player's bullet of each gun, by gun id
    assets/Bullets/EnemyBullet.json   the enemy's bullet

A gun lies along its +z axis with the grip at the origin, which the level puts in the gun hand.
Its muzzle point "FirePos" sits on that axis at the barrel's end, so a shot leaves along the
line the hand points; the muzzle flash "FirePos/Muzzle" is hidden until a shot shows it.
Guns of one family share a shape (pistol, rifle, sniper, shotgun, machine gun, launcher,
blaster) and each gun has its own colours.

    python3 tools/gen_guns.py
"""

import sys

from gen_content_common import (LAYER_ENEMY_BULLET, LAYER_PLAYER_BULLET, gun_catalogue, hls, look, node, part,
                                remove_stale, rigidbody, shade, sphere_collider, write_asset)

BARREL_HEIGHT = 0.0        # the barrel's axis runs through the hand
ENEMY_BULLET = "Bullets/EnemyBullet"

# Gun family of each catalogue path.
FAMILIES = {
    "pistol": ["DESERT", "EX_REVOLVER", "GLOCK", "EX_HANDGUN", "Slot_3_101"],
    "smg": ["GUN", "KAC", "MP5", "MPX", "P90", "P90X", "UZI", "EX_MAC10", "THOMSON", "EX_SUBMACHINEGUN"],
    "rifle": ["AK", "AKX", "AUG", "M4", "M4X", "MK5", "MKX", "EX_FAL", "EX_G36", "EX_ASSAULT_RIFLE_A",
              "EX_ASSAULT_RIFLE_B", "Slot_1_104", "Slot_1_102"],
    "sniper": ["SSG", "SVD", "STRYN", "EX_SNIPER", "Slot_2_102"],
    "shotgun": ["EX_SPAS", "EX_SHOTGUN", "Slot_3_102"],
    "heavy": ["GATLIN", "GATLINX", "M249", "RPK", "EX_PKM", "EX_LIGHT_MACHINEGUN", "EX_MACHINEGUN", "EX_MINIGUN",
              "Slot_4_100", "Slot_4_101", "Slot_4_103", "Slot_4_102"],
    "launcher": ["EX_RPG", "EX_ROCKET_LUNCHER", "EX_GRENADE_LUNCHER", "Slot_2_101", "Slot_5_100"],
    "blaster": ["LASER", "FIRE", "FIREX", "EX_MEDIGUN", "EX_NEEDLE", "Slot_3_103"],
}
SHOWS_SHELL = {"EX_RPG", "EX_ROCKET_LUNCHER", "Slot_5_100"}   # type 2: the loaded rocket shows

# Special paint: gold guns, candy, chrome; the rest get a body colour by family and an accent by id.
PAINTS = {
    "Slot_1_104": ("#e8b820", "#a07810"), "Slot_4_100": ("#e8b820", "#8a6a10"), "Slot_3_102": ("#f070b0", "#70e0f0"),
    "Slot_2_102": ("#e8e8f0", "#3050e0"), "Slot_4_102": ("#30e070", "#1a1a1a"), "Slot_4_103": ("#b030e0", "#f0f040"),
    "Slot_4_101": ("#e03030", "#1a1a1a"), "Slot_3_101": ("#c0c8d0", "#e03030"), "Slot_1_102": ("#4a5a3a", "#e0a030"),
    "Slot_2_101": ("#7a5a2a", "#30c0e0"), "Slot_5_100": ("#3a4a6a", "#f05020"), "Slot_3_103": ("#20d0d0", "#f0f0f0"),
    "LASER": ("#e0e8f0", "#20c0ff"), "FIRE": ("#d04010", "#f0c020"), "FIREX": ("#902020", "#f08020"),
    "EX_MEDIGUN": ("#f0f0f0", "#30d060"), "EX_NEEDLE": ("#6a3ab0", "#e040a0"), "GATLINX": ("#303038", "#f0c020"),
    "AKX": ("#5a3a20", "#c0c0c0"), "M4X": ("#2a2a2a", "#e05020"), "MKX": ("#3a4a5a", "#e0e040"),
    "P90X": ("#e0d0a0", "#303030"),
}
BODY_BY_FAMILY = {"pistol": "#3a3a40", "smg": "#2e2e34", "rifle": "#3a3228", "sniper": "#3a4430", "shotgun": "#4a3020",
                  "heavy": "#34383e", "launcher": "#4a5a36", "blaster": "#dde2ea"}
FLASH = "#ffd24a"


def family_of(path):
    for family, paths in FAMILIES.items():
        if path in paths:
            return family
    raise SystemExit("gun path %s has no family" % path)


def colours_of(gun_id, path, family):
    if path in PAINTS:
        body, accent = PAINTS[path]
    else:
        body = BODY_BY_FAMILY[family]
        accent = hls(gun_id * 0.137 % 1.0, 0.5, 0.65)
    return body, accent, shade(body, 0.65)


def bar(name, size, color, z_from, y=0.0):
    """A box along the gun from z_from forward by its length."""
    return part(name, "cube", size, color, [0, y, z_from + size[2] / 2])


def tube(name, diameter, length, color, z_from, y=0.0, x=0.0):
    """A cylinder lying along the gun from z_from forward."""
    return part(name, "cylinder", [diameter, length, diameter], color, [x, y, z_from + length / 2], [90, 0, 0])


def grip(color, z=-0.02, height=0.17):
    return part("Grip", "cube", [0.07, height, 0.09], color, [0, -height / 2 - 0.02, z], [-12, 0, 0])


def shape_of(family, body, accent, dark):
    """The gun's parts and its muzzle distance along +z."""
    if family == "pistol":
        parts = [bar("Slide", [0.08, 0.09, 0.3], body, -0.06, 0.02), tube("Barrel", 0.05, 0.08, dark, 0.22, 0.0),
                 grip(dark), part("Trigger", "cube", [0.02, 0.05, 0.04], accent, [0, -0.05, 0.04])]
        return parts, 0.32
    if family == "smg":
        parts = [bar("Receiver", [0.09, 0.11, 0.42], body, -0.1, 0.01), tube("Barrel", 0.05, 0.16, dark, 0.3),
                 part("Magazine", "cube", [0.06, 0.2, 0.07], accent, [0, -0.14, 0.14], [10, 0, 0]), grip(dark),
                 bar("Stock", [0.05, 0.06, 0.16], dark, -0.26, 0.0)]
        return parts, 0.46
    if family == "rifle":
        parts = [bar("Receiver", [0.09, 0.12, 0.5], body, -0.12, 0.01), tube("Barrel", 0.05, 0.3, dark, 0.36),
                 bar("Handguard", [0.1, 0.09, 0.22], accent, 0.18, -0.005),
                 part("Magazine", "cube", [0.06, 0.2, 0.08], dark, [0, -0.15, 0.1], [18, 0, 0]), grip(dark),
                 bar("Stock", [0.07, 0.12, 0.26], body, -0.38, -0.02),
                 bar("Sight", [0.03, 0.05, 0.06], dark, 0.0, 0.09)]
        return parts, 0.66
    if family == "sniper":
        parts = [bar("Receiver", [0.09, 0.11, 0.5], body, -0.1, 0.0), tube("Barrel", 0.045, 0.5, dark, 0.38),
                 tube("Scope", 0.08, 0.3, accent, 0.02, 0.12), part("ScopeFoot", "cube", [0.04, 0.05, 0.06], dark,
                                                                      [0, 0.07, 0.17]),
                 grip(dark), bar("Stock", [0.08, 0.14, 0.3], body, -0.4, -0.03)]
        return parts, 0.88
    if family == "shotgun":
        parts = [bar("Receiver", [0.1, 0.12, 0.36], body, -0.1, 0.01), tube("Barrel", 0.07, 0.4, dark, 0.24, 0.02),
                 tube("Pump", 0.09, 0.16, accent, 0.28, -0.05), grip(dark),
                 bar("Stock", [0.08, 0.13, 0.28], body, -0.38, -0.02)]
        return parts, 0.64
    if family == "heavy":
        parts = [bar("Receiver", [0.14, 0.16, 0.46], body, -0.14, 0.0)]
        for index, (x, y) in enumerate([(0.035, 0.035), (-0.035, 0.035), (0.035, -0.035), (-0.035, -0.035)]):
            parts.append(tube("Barrel%d" % index, 0.04, 0.42, dark, 0.3, y, x))
        parts += [tube("Drum", 0.2, 0.12, accent, 0.02, -0.16), grip(dark, z=-0.06),
                  part("Handle", "cube", [0.04, 0.08, 0.18], dark, [0, 0.12, 0.1])]
        return parts, 0.72
    if family == "launcher":
        parts = [tube("Tube", 0.16, 0.86, body, -0.3, 0.0), tube("Bell", 0.2, 0.1, dark, -0.36, 0.0),
                 part("Sight", "cube", [0.04, 0.1, 0.08], accent, [-0.09, 0.1, 0.08]), grip(dark, z=0.02)]
        return parts, 0.56
    # blaster: a rounded sci-fi shape with glowing rings
    parts = [part("Core", "capsule", [0.14, 0.5, 0.14], body, [0, 0.01, 0.16], [90, 0, 0]),
             tube("Emitter", 0.07, 0.22, dark, 0.36), part("Ring1", "cylinder", [0.17, 0.03, 0.17], accent,
                                                                [0, 0.01, 0.12], [90, 0, 0]),
             part("Ring2", "cylinder", [0.17, 0.03, 0.17], accent, [0, 0.01, 0.26], [90, 0, 0]),
             part("Tank", "sphere", [0.13, 0.13, 0.13], accent, [0, 0.1, -0.02]), grip(dark)]
    return parts, 0.58


def muzzle_point(distance, size=1.0, color=FLASH):
    """FirePos at the barrel's end, with the muzzle flash (a cone pointing forward) under it."""
    flash = node("Muzzle", [0, 0, 0.1 * size], [90, 0, 0], active=False,
                 components=[look("cone", [0.18 * size, 0.26 * size, 0.18 * size], color, lit=False)],
                 children=[node("Glow", [0, -0.08 * size, 0],
                                components=[look("sphere", [0.16 * size] * 3, "#fff4c0", lit=False)])])
    return node("FirePos", [0, BARREL_HEIGHT, distance], children=[flash])


def player_gun(gun_id, path):
    family = family_of(path)
    body, accent, dark = colours_of(gun_id, path, family)
    parts, reach = shape_of(family, body, accent, dark)
    controller = {"component": "GunController", "bulletTemplate": "Bullets/Bullet_%03d" % gun_id,
                  "firePos": "FirePos", "muzzle": "FirePos/Muzzle"}
    children = [node("Model", children=parts), muzzle_point(reach, 1.4 if family in ("heavy", "launcher") else 1.0)]
    if path in SHOWS_SHELL:
        controller["type"] = 2
        controller["bulletDefaul"] = "Shell"
        children.append(node("Shell", [0, 0, reach], children=[
            part("Warhead", "cone", [0.14, 0.2, 0.14], accent, [0, 0, 0.08], [90, 0, 0]),
            part("Body", "cylinder", [0.12, 0.1, 0.12], shade(accent, 0.7), [0, 0, -0.02], [90, 0, 0])]))
    return {"name": "Gun_" + path, "components": [controller], "children": children}


def bullet_values(gun_id, path):
    family = family_of(path)
    _, accent, _ = colours_of(gun_id, path, family)
    sizes = {"pistol": (0.08, 0.32), "smg": (0.07, 0.3), "rifle": (0.08, 0.42), "sniper": (0.08, 0.6),
             "shotgun": (0.13, 0.22), "heavy": (0.09, 0.4), "launcher": (0.2, 0.45), "blaster": (0.1, 0.7)}
    width, length = sizes[family]
    glow = "#ffc030" if family not in ("blaster", "launcher") else shade(accent, 1.25)
    return {"radius": round(max(0.12, width * 0.9), 3), "size": [width, length, width],
            "glowSize": [round(width * 2.2, 3), round(length * 1.3, 3), round(width * 2.2, 3)],
            "trailSize": [round(width * 2.0, 3), 1, round(width * 2.0, 3)], "glow": glow + "99", "trail": glow + "80"}


def tracer(core, glow, trail):
    """What a bullet shows in flight: a white-hot core in a glow, and a streak that tapers
    back towards the gun (the BulletTrail stretches it as the bullet flies)."""
    return [node("Tracer", euler=[90, 0, 0], components=[look("capsule", core[0], core[1], lit=False)]),
            node("Glow", euler=[90, 0, 0], components=[look("capsule", glow[0], glow[1], lit=False)]),
            node("Trail", euler=[-90, 0, 0], components=[look("cone", trail[0], trail[1], lit=False),
                                                         {"component": "BulletTrail"}])]


def bullet_family(guns):
    members = {"%03d" % gun_id: bullet_values(gun_id, path) for gun_id, _, path, _, _ in guns}
    template = {
        "name": "Bullet", "layer": LAYER_PLAYER_BULLET,
        "components": [sphere_collider("$radius", trigger=True), rigidbody(gravity=False),
                       {"component": "BulletController"}],
        "children": tracer(("$size", "#fffbe8"), ("$glowSize", "$glow"), ("$trailSize", "$trail")),
    }
    return {"digits": 3, "members": members, "template": template}


ENEMY_GUNS = [("pistol", "#2a2a2e", "#5a1a1a"), ("rifle", "#2e2a24", "#4a4a4a"), ("smg", "#26262c", "#3a3a44"),
              ("shotgun", "#3a2a1e", "#2a2a2a")]


def enemy_gun(number, family, body, accent):
    parts, reach = shape_of(family, body, accent, shade(body, 0.6))
    return {"name": "EnemyGun_%03d" % number,
            "components": [{"component": "EnemyGunController", "bulletTemplate": ENEMY_BULLET, "firePos": "FirePos",
                            "muzzle": "FirePos/Muzzle"}],
            "children": [node("Model", children=parts), muzzle_point(reach, 1.0, "#ff7a3a")]}


def enemy_bullet():
    return {"name": "EnemyBullet", "layer": LAYER_ENEMY_BULLET,
            "components": [sphere_collider(0.15, trigger=True), rigidbody(gravity=False),
                           {"component": "EnemyBulletController"}],
            "children": tracer(([0.12, 0.5, 0.12], "#ffd8c8"), ([0.26, 0.65, 0.26], "#ff503099"),
                               ([0.2, 1, 0.2], "#ff402080"))}


def main():
    guns = gun_catalogue()
    written = set()
    for gun_id, _, path, _, _ in guns:
        name = "Gun_%s.json" % path
        if name in written:
            continue  # two guns of one model share it (and the first one's bullet)
        write_asset("Guns/Gun_" + path, player_gun(gun_id, path))
        written.add(name)
    for number, (family, body, accent) in enumerate(ENEMY_GUNS, start=1):
        write_asset("Guns/EnemyGun_%03d" % number, enemy_gun(number, family, body, accent))
        written.add("EnemyGun_%03d.json" % number)
    remove_stale("Guns", written)
    write_asset("Bullets/Bullet_#", bullet_family(guns))
    write_asset(ENEMY_BULLET, enemy_bullet())
    print("wrote %d gun models, %d enemy guns and the bullets" % (len(written) - len(ENEMY_GUNS), len(ENEMY_GUNS)))
    return 0


if __name__ == "__main__":
    sys.exit(main())

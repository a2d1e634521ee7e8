#!/usr/bin/env python3
"""Writes the duel's character, enemy, gun and bullet templates.

Each is the single-player template of the same model, rig and colours with the duel's
components in its place: "Local" templates carry the components that drive this device's own
actors, "Remote" templates the mirrors of the opponent's. Every character and enemy template
has a NetworkView, which streams the state of its controller. Deterministic: the same files on
every run.
"""

import copy
import sys

import gen_actors
import gen_guns
from gen_content_common import gun_catalogue, remove_stale, write_asset

SIDES = ("Local", "Remote")
# The mirror character stands on the default layer: this device's bullets end on it with a
# wall impact, while this device's enemy bullets, which meet only the player layer, pass through.
MIRROR_LAYER = 0


def swap_components(tree, names):
    """A copy of `tree` with every component type and text value in `names` replaced."""
    if isinstance(tree, dict):
        return {key: swap_components(value, names) for key, value in tree.items()}
    if isinstance(tree, list):
        return [swap_components(value, names) for value in tree]
    if isinstance(tree, str):
        return names.get(tree, tree)
    return tree




def enemy_gun_name(side, number):
    return "%sEnemies/%s_EnemyGun_%03d" % (side, side, number)


def names_for(side):
    names = {
        "PlayerController": side + "PlayerController",
        "EnemyController": side + "EnemyController",
        "EnemyAnimator": side + "EnemyAnimator",
        "GunController": side + "GunController",
        "BulletController": side + "BulletController",
        "EnemyGunController": side + "EnemyGunController",
        "EnemyBulletController": side + "EnemyBulletController",
        gen_guns.ENEMY_BULLET: "%sEnemies/%s_EnemyBullet" % (side, side),
    }
    for number in range(1, len(gen_guns.ENEMY_GUNS) + 1):
        names["Guns/EnemyGun_%03d" % number] = enemy_gun_name(side, number)
    for gun_id, _, _, _, _ in gun_catalogue():
        names["Bullets/Bullet_%03d" % gun_id] = "%sGuns/%s_Bullet_%03d" % (side, side, gun_id)
    return names


def character_family(side):
    family = swap_components(gen_actors.player_family(gen_actors.outfit_members()), names_for(side))
    template = family["template"]
    template["components"].append({"component": "NetworkView"})
    model = template["children"][0]
    model["components"].append({"component": side + "PlayerAnimator"})
    if side == "Remote":
        # The mirror has no aim fan, and stands where this device's enemy bullets pass through.
        del template["components"][0]["circleRenderer"]
        template["children"] = [model]
        template["layer"] = MIRROR_LAYER
    return family


def enemy_family(side):
    # One family for both: the duel names enemies and bosses alike by their enemy id.
    members = {"%03d" % values["enemyId"]: values
               for values in list(gen_actors.enemy_members().values()) + list(gen_actors.boss_members().values())}
    family = swap_components(gen_actors.enemy_family(members), names_for(side))
    family["template"]["components"].append({"component": "NetworkView"})
    return family


def write_side(side):
    names = names_for(side)
    written = set()
    for gun_id, _, path, _, _ in gun_catalogue():
        name = "%s_Gun_%s" % (side, path)
        if name + ".json" in written:
            continue  # two guns of one model share it, as in single-player
        gun = swap_components(gen_guns.player_gun(gun_id, path), names)
        gun["name"] = name
        write_asset("%sGuns/%s" % (side, name), gun)
        written.add(name + ".json")
    bullets = "%s_Bullet_#" % side
    write_asset("%sGuns/%s" % (side, bullets), swap_components(gen_guns.bullet_family(gun_catalogue()), names))
    remove_stale(side + "Guns", written | {bullets + ".json"})

    write_asset("%sCharacters/%s_Character_#" % (side, side), character_family(side))

    enemy_files = {"%s_Enemy_#.json" % side, "%s_EnemyBullet.json" % side}
    write_asset("%sEnemies/%s_Enemy_#" % (side, side), enemy_family(side))
    for number, (kind, body, accent) in enumerate(gen_guns.ENEMY_GUNS, start=1):
        gun = swap_components(gen_guns.enemy_gun(number, kind, body, accent), names)
        gun["name"] = enemy_gun_name(side, number).split("/")[1]
        write_asset(enemy_gun_name(side, number), gun)
        enemy_files.add(gun["name"] + ".json")
    write_asset(names[gen_guns.ENEMY_BULLET], swap_components(gen_guns.enemy_bullet(), names))
    remove_stale(side + "Enemies", enemy_files)
    return len(written)


def main():
    for side in SIDES:
        guns = write_side(side)
    print("wrote the duel's characters, enemies and %d guns for each side" % guns)
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Generates the characters of a level: the player's outfits, the ordinary enemies and the bosses.

    assets/Characters/Character_#.json   outfits 1-15 and 101-112
    assets/Enemies/Enemy_#.json          ordinary enemies 1-19
    assets/Enemies/Boss_#.json           bosses 1-63

Each is one numbered family: the figure is described once, and each number brings its colours,
size, health, gun and the pieces it wears. Figures are low-poly toys about 1.4 units tall (bosses
up to about 2), built from primitives, with the origin at the feet:

    <root>                 the controller; the player's "Player" capsule or the enemy's "HitBody"
      Model                Animator (and EnemyAnimator); scaled up for bosses
        Body               torso at hip height; the clips bob it
          Head             with its "Wear" (hats, hair, masks) and, on enemies, "HitHead"
          ArmL, ArmR       arms; ArmR reaches out to the gun hand
          GunHand          0.6 right of the centre line (an enemy's also held out in front):
                           the aim clip turns its local x angle
        LegL, LegR
      AimFan               (player) the aim fan under the gun, hidden until the character aims

An enemy's gun hangs below its hand on "GunMount", a frame turned so that the enemy's
`enemyGun` ("EnemyGun") yaws when the level turns it about its local z axis, which is how the
level lines the gun up with the player. Its gun model is turned back so it points where the
hand points, just like the player's gun; the enemy's idle clip (assets/Animations/Clips/
EnemyIdle.json) holds the hand pointed down the road at the player's chest.

    python3 tools/gen_actors.py
"""

import math
import sys

from gen_content_common import (BOSS_HP, ENEMY_HP, LAYER_ENEMY_HIT, LAYER_PLAYER, Rng, capsule_collider, hls, look,
                                node, part, shade, sphere_collider, write_asset)

# Names and places of the rig. The standard clips under assets/Animations/ animate these paths.
RIG_MODEL = "Model"
HAND_OFFSET = 0.6          # the gun hand's distance right of the centre line, whatever the size
HAND_HEIGHT = 0.35         # above the body's origin (the hips), in model units
HIP_HEIGHT = 0.5
ENEMY_REACH = 0.3          # an enemy holds its gun out this far in front of the shoulder, at the player
SHOULDER = [0.27, 0.44, 0]   # the right shoulder, above the body's origin

# Proportions above the hips. The player's figure is a plain toy. Enemies and bosses are
# bobbleheads: a short torso and a big head sitting low, right above the chest point (0.6 above
# the feet), so that a tap a little early at the chest still finds the head, and a head shot
# is not half hidden behind the shoulders. The hit zones follow the looks.
PLAYER_BUILD = {"torsoSize": [0.46, 0.46, 0.28], "torsoCenter": [0, 0.27, 0], "headPos": [0, 0.62, 0],
                "headScale": 1.0, "shoulderY": SHOULDER[1]}
ENEMY_BUILD = {"torsoSize": [0.46, 0.26, 0.28], "torsoCenter": [0, 0.14, 0], "headPos": [0, 0.33, 0],
               "headScale": 1.15, "shoulderY": 0.25}
ENEMY_SCALE = 1.25         # ordinary enemies stand a little taller than the player: more of them shows above the
                           # edge of a raised post; bosses are larger still
BOSS_SCALES = (1.45, 1.6)  # from the weakest boss to the strongest
ENEMY_HEAD_RADIUS = 0.3    # the head's hit sphere at size 1, a little wider than its look
ENEMY_BODY_TOP = 0.61      # the body's hit capsule reaches from the feet to the bottom of the head
PLAYER_CONTROLLER = "Animations/Controllers/Player"
ENEMY_CONTROLLER = "Animations/Controllers/Enemy"
HAND_PATH = RIG_MODEL + "/Body/GunHand"
ENEMY_GUN_PATH = HAND_PATH + "/GunMount/EnemyGun"

OUTFIT_IDS = list(range(1, 16)) + list(range(101, 113))
ENEMY_IDS = list(range(1, 20))
BOSS_IDS = list(range(1, 64))
FIRST_BOSS_ENEMY_ID = 20      # bosses take enemy ids 20 to 82, after the ordinary enemies

SKINS = ["#f2c9a0", "#e0a878", "#c68857", "#8d5a3b", "#f6d7b8", "#b07448"]

BOSS_NAMES = {
    1: "ROCCOB", 2: "EMILIOZ", 3: "HUGZEL", 4: "KING", 5: "AXEMAN", 6: "ZALUCHICA", 7: "HAGENVAL", 8: "QUEEN",
    9: "SPEARMAN", 10: "WARBOB", 11: "TIKELZAD", 12: "TESSIOCA", 13: "ASSASIN", 14: "TOMRADER", 15: "BARZINITA",
    16: "SQACK", 17: "CROWPULL", 18: "SANDRA", 19: "PAULIE", 20: "XEDAROZ", 21: "KINGMAN", 22: "RIZZICO",
    23: "ALGEN", 24: "CYLOP", 25: "DEMON", 26: "GLATIS", 27: "BOAR", 28: "JASON", 29: "JASONX", 30: "BAT GHOST",
    31: "TERMINATOR", 32: "VIKING", 33: "MOHAWK", 34: "PHARAON", 35: "DR DUM", 36: "SAZAN", 37: "HEZMAN",
    38: "HELLYO", 39: "NINJAKU", 40: "SUPERHELL", 41: "YALEMAN", 42: "GAUROSS", 43: "MEGATRON", 44: "WARRIOS",
    45: "HUZK", 46: "MOCADIV", 47: "CYTAN", 48: "MARDOB", 49: "DRAXELL", 50: "PULZZO", 51: "APOLUS",
    52: "MOGILEVIZ", 53: "SEMION", 54: "CAPONES", 55: "PABLOZ", 56: "DON", 57: "RAMPAGE", 58: "CARTION",
    59: "LIBOX", 60: "TOROKI", 61: "SARDORA", 62: "TANOS", 63: "CLIVEBOB"}


# ---------------------------------------------------------------- things to wear on the head
# The head is a sphere 0.46 wide centred 0.05 above the "Head" object; its top is at 0.27.

def wear_cap(color, brim=None):
    brim = brim or shade(color, 0.8)
    return [part("Cap", "sphere", [0.48, 0.26, 0.48], color, [0, 0.16, 0]),
            part("Brim", "cube", [0.34, 0.04, 0.2], brim, [0, 0.12, 0.25])]


def wear_cowboy(color):
    return [part("HatBrim", "cylinder", [0.72, 0.04, 0.72], shade(color, 0.85), [0, 0.2, 0]),
            part("HatTop", "cylinder", [0.36, 0.22, 0.36], color, [0, 0.32, 0])]


def wear_helmet(color, visor=None):
    parts = [part("Helmet", "sphere", [0.52, 0.36, 0.52], color, [0, 0.14, 0])]
    if visor:
        parts.append(part("Visor", "cube", [0.36, 0.12, 0.06], visor, [0, 0.07, 0.23]))
    return parts


def wear_beanie(color):
    return [part("Beanie", "sphere", [0.49, 0.3, 0.49], color, [0, 0.17, 0]),
            part("Bobble", "sphere", [0.11, 0.11, 0.11], shade(color, 1.3), [0, 0.33, 0])]


def wear_headband(color):
    return [part("Band", "cylinder", [0.48, 0.07, 0.48], color, [0, 0.14, 0]),
            part("Tail", "cube", [0.05, 0.16, 0.04], color, [0.06, 0.06, -0.25], [0, 0, 25])]


def wear_hair(color, style="short"):
    if style == "long":
        return [part("Hair", "sphere", [0.5, 0.3, 0.5], color, [0, 0.17, -0.02]),
                part("HairBack", "cube", [0.42, 0.36, 0.12], color, [0, -0.05, -0.2])]
    if style == "mohawk":
        return [part("Mohawk", "cube", [0.07, 0.2, 0.44], color, [0, 0.3, -0.02])]
    if style == "spiky":
        return [part("Hair", "sphere", [0.48, 0.24, 0.48], color, [0, 0.18, 0]),
                part("Spike1", "cone", [0.1, 0.18, 0.1], color, [0.1, 0.33, 0], [0, 0, -25]),
                part("Spike2", "cone", [0.1, 0.2, 0.1], color, [-0.08, 0.34, 0.02], [0, 0, 25]),
                part("Spike3", "cone", [0.1, 0.18, 0.1], color, [0, 0.34, -0.1], [-25, 0, 0])]
    return [part("Hair", "sphere", [0.49, 0.26, 0.49], color, [0, 0.17, -0.02])]


def wear_shades(color="#111111"):
    return [part("Shades", "cube", [0.36, 0.07, 0.05], color, [0, 0.09, 0.22])]


def wear_bandana(color):
    return [part("Bandana", "sphere", [0.49, 0.22, 0.49], color, [0, 0.2, 0]),
            part("Knot", "cube", [0.1, 0.08, 0.08], shade(color, 0.8), [0, 0.12, -0.25])]


def wear_mask(color):
    """A face mask over the mouth and nose."""
    return [part("Mask", "cube", [0.38, 0.14, 0.08], color, [0, -0.04, 0.2])]


def wear_balaclava(color, skin="#f0c8a0"):
    """A knitted mask over the whole head; the eyes show through a slot of skin."""
    return [part("Balaclava", "sphere", [0.49, 0.46, 0.49], color, [0, 0.05, -0.01]),
            part("EyeSlot", "cube", [0.3, 0.1, 0.03], skin, [0, 0.08, 0.235]),
            part("SlotEyeL", "cube", [0.05, 0.07, 0.02], "#1a1a22", [-0.07, 0.08, 0.25]),
            part("SlotEyeR", "cube", [0.05, 0.07, 0.02], "#1a1a22", [0.07, 0.08, 0.25])]


def wear_top_hat(color):
    return [part("HatBrim", "cylinder", [0.5, 0.03, 0.5], color, [0, 0.23, 0]),
            part("HatTop", "cylinder", [0.32, 0.3, 0.32], color, [0, 0.39, 0]),
            part("HatBand", "cylinder", [0.33, 0.05, 0.33], "#b02020", [0, 0.27, 0])]


def wear_crown(color="#f2c230", gem="#d02040"):
    return [part("Crown", "cylinder", [0.36, 0.14, 0.36], color, [0, 0.29, 0]),
            part("Point1", "cone", [0.08, 0.12, 0.08], color, [0.12, 0.41, 0]),
            part("Point2", "cone", [0.08, 0.12, 0.08], color, [-0.12, 0.41, 0]),
            part("Point3", "cone", [0.08, 0.12, 0.08], color, [0, 0.41, 0.12]),
            part("Gem", "sphere", [0.07, 0.07, 0.04], gem, [0, 0.29, 0.18])]


def wear_horns(color, hat=None):
    parts = []
    if hat:
        parts.append(part("Helmet", "sphere", [0.5, 0.3, 0.5], hat, [0, 0.16, 0]))
    parts += [part("HornL", "cone", [0.09, 0.24, 0.09], color, [-0.22, 0.28, 0], [0, 0, 35]),
              part("HornR", "cone", [0.09, 0.24, 0.09], color, [0.22, 0.28, 0], [0, 0, -35])]
    return parts


def wear_ears(color, tall=False):
    height = 0.22 if tall else 0.12
    return [part("EarL", "sphere", [0.12, height, 0.06], color, [-0.17, 0.27, 0]),
            part("EarR", "sphere", [0.12, height, 0.06], color, [0.17, 0.27, 0])]


def wear_hood(color):
    return [part("Hood", "sphere", [0.52, 0.5, 0.52], color, [0, 0.07, -0.04]),
            part("HoodTip", "cone", [0.16, 0.2, 0.16], color, [0, 0.3, -0.14], [-35, 0, 0])]


def wear_wizard(color):
    return [part("HatBrim", "cylinder", [0.6, 0.03, 0.6], color, [0, 0.22, 0]),
            part("HatCone", "cone", [0.38, 0.5, 0.38], color, [0, 0.48, 0], [-8, 0, 0]),
            part("Star", "sphere", [0.07, 0.07, 0.04], "#f6e050", [0, 0.36, 0.15])]


def wear_santa(color="#d02828"):
    return [part("HatBase", "cylinder", [0.5, 0.08, 0.5], "#f4f4f4", [0, 0.2, 0]),
            part("HatCone", "cone", [0.44, 0.34, 0.44], color, [0, 0.39, -0.03], [-20, 0, 0]),
            part("Pompom", "sphere", [0.1, 0.1, 0.1], "#f4f4f4", [0, 0.53, -0.12])]


def wear_antenna(color):
    return [part("Antenna", "cylinder", [0.03, 0.2, 0.03], color, [0, 0.36, 0]),
            part("AntennaTip", "sphere", [0.08, 0.08, 0.08], "#ff4040", [0, 0.47, 0])]


def wear_one_eye(color="#fafafa", iris="#d02020"):
    return [part("BigEye", "sphere", [0.2, 0.2, 0.06], color, [0, 0.1, 0.21]),
            part("Iris", "sphere", [0.09, 0.09, 0.04], iris, [0, 0.1, 0.245])]


def wear_hockey_mask(color="#eeeeea"):
    return [part("Mask", "sphere", [0.4, 0.42, 0.14], color, [0, 0.06, 0.18]),
            part("Hole1", "cube", [0.06, 0.05, 0.02], "#222222", [-0.08, 0.1, 0.25]),
            part("Hole2", "cube", [0.06, 0.05, 0.02], "#222222", [0.08, 0.1, 0.25])]


def wear_pharaoh(color="#2c54c8", stripe="#f2c230"):
    return [part("Nemes", "sphere", [0.54, 0.36, 0.52], stripe, [0, 0.16, -0.02]),
            part("FlapL", "cube", [0.1, 0.36, 0.14], color, [-0.24, -0.08, 0.02]),
            part("FlapR", "cube", [0.1, 0.36, 0.14], color, [0.24, -0.08, 0.02]),
            part("Cobra", "cone", [0.07, 0.12, 0.07], stripe, [0, 0.32, 0.22])]


def wear_skull(color="#f0ece0"):
    return [part("Skull", "sphere", [0.5, 0.48, 0.5], color, [0, 0.06, 0]),
            part("SocketL", "sphere", [0.1, 0.1, 0.05], "#1a1a1a", [-0.09, 0.08, 0.22]),
            part("SocketR", "sphere", [0.1, 0.1, 0.05], "#1a1a1a", [0.09, 0.08, 0.22])]


def wear_pumpkin(color="#f08a1c"):
    return [part("Pumpkin", "sphere", [0.56, 0.5, 0.54], color, [0, 0.06, 0]),
            part("Stalk", "cylinder", [0.06, 0.1, 0.06], "#3c7a28", [0, 0.34, 0]),
            part("Grin", "cube", [0.26, 0.05, 0.03], "#301800", [0, -0.04, 0.265])]


def wear_wings(color):
    """Bat wings, on the body's back."""
    return [part("WingL", "cube", [0.5, 0.34, 0.04], color, [-0.34, 0.34, -0.18], [0, 25, 20]),
            part("WingR", "cube", [0.5, 0.34, 0.04], color, [0.34, 0.34, -0.18], [0, -25, -20])]


def body_belt(color):
    return [part("Belt", "cube", [0.48, 0.06, 0.3], color, [0, 0.05, 0])]


def body_vest(color):
    return [part("Vest", "cube", [0.48, 0.34, 0.3], color, [0, 0.3, 0])]


def body_backpack(color):
    return [part("Backpack", "cube", [0.34, 0.36, 0.14], color, [0, 0.28, -0.2])]


def body_cape(color):
    return [part("Cape", "cube", [0.5, 0.62, 0.04], color, [0, 0.14, -0.18], [10, 0, 0])]


def body_tie(color):
    return [part("Tie", "cube", [0.07, 0.3, 0.02], color, [0, 0.3, 0.145])]


def body_shoulders(color):
    return [part("PadL", "sphere", [0.2, 0.12, 0.22], color, [-0.25, 0.47, 0]),
            part("PadR", "sphere", [0.2, 0.12, 0.22], color, [0.25, 0.47, 0])]


# ---------------------------------------------------------------- the figure

def sleeve_of(scale, reach=0.0, build=PLAYER_BUILD):
    """The gun hand's place and the right sleeve reaching to it from the shoulder, in model
    units, so the hand stays 0.6 right of the centre line whatever the figure's size. `reach`
    brings the hand that far forward of the shoulder, as an arm held out at a target."""
    hand_x = HAND_OFFSET / scale
    dx, dy, dz = hand_x - SHOULDER[0], HAND_HEIGHT - build["shoulderY"], reach
    length = math.sqrt(dx * dx + dy * dy + dz * dz)
    # The sleeve's long axis (local y) turned onto the arm, which points down from the
    # shoulder: by z towards the hand's side, then by x towards its front.
    tilt = math.degrees(math.atan2(-dx, -math.hypot(dy, dz)))
    lean = math.degrees(math.atan2(-dz, -dy))
    return {"handPos": [round(hand_x, 4), HAND_HEIGHT, reach],
            "sleevePos": [round(dx / 2, 4), round(dy / 2, 4), round(dz / 2, 4)],
            "sleeveEuler": [round(lean, 3), 0, round(tilt, 3)],
            "sleeveSize": [0.13, round(length + 0.1, 4), 0.13]}


def figure(head_children, hand_children, build=PLAYER_BUILD):
    """The rig with its looks; colours, size and worn pieces are family variables."""
    head_scale = build["headScale"]
    return [
        node("Body", [0, HIP_HEIGHT, 0], components=[look("cube", build["torsoSize"], "$shirt", build["torsoCenter"])],
             children=[
                 part("Hips", "cube", [0.44, 0.14, 0.27], "$pants", [0, 0.03, 0]),
                 node("Torso", children="$torso"),
                 node("Head", build["headPos"], scale=[head_scale] * 3,
                      components=[look("sphere", [0.46, 0.44, 0.44], "$skin", [0, 0.05, 0])],
                      children=[part("EyeL", "cube", [0.06, 0.09, 0.04], "$eyes", [-0.085, 0.08, 0.205]),
                                part("EyeR", "cube", [0.06, 0.09, 0.04], "$eyes", [0.085, 0.08, 0.205]),
                                node("Wear", children="$head")] + head_children),
                 node("ArmL", [-0.29, build["shoulderY"], 0],
                      components=[look("capsule", [0.13, 0.4, 0.13], "$sleeve", [0, -0.17, 0])],
                      children=[part("HandL", "sphere", [0.12, 0.12, 0.12], "$skin", [0, -0.37, 0])]),
                 node("ArmR", [SHOULDER[0], build["shoulderY"], SHOULDER[2]], children=[
                     node("Sleeve", "$sleevePos", "$sleeveEuler",
                          components=[look("capsule", "$sleeveSize", "$sleeve")])]),
                 node("GunHand", "$handPos", components=[look("sphere", [0.13, 0.13, 0.13], "$skin")],
                      children=hand_children),
             ]),
        node("LegL", [-0.12, HIP_HEIGHT, 0], components=[look("capsule", [0.17, 0.52, 0.18], "$pants", [0, -0.22, 0])],
             children=[part("Shoe", "cube", [0.18, 0.1, 0.27], "$shoes", [0, -0.45, 0.04])]),
        node("LegR", [0.12, HIP_HEIGHT, 0], components=[look("capsule", [0.17, 0.52, 0.18], "$pants", [0, -0.22, 0])],
             children=[part("Shoe", "cube", [0.18, 0.1, 0.27], "$shoes", [0, -0.45, 0.04])]),
    ]


def player_family(members):
    model = {"name": RIG_MODEL, "components": [{"component": "Animator", "controllerPath": PLAYER_CONTROLLER}],
             "children": figure([], [])}
    template = {
        "tag": "Player", "layer": LAYER_PLAYER,
        "components": [
            {"component": "PlayerController", "ani": RIG_MODEL, "gunHandle": HAND_PATH, "circleRenderer": "AimFan"},
            capsule_collider(0.3, 1.4, [0, 0.7, 0], trigger=True),
        ],
        "children": [
            model,
            node("AimFan", [HAND_OFFSET, 0.04, 0], [0, -90, 0], active=False,
                 components=[look("fan", [16, 1, 16], "$fan", lit=False)]),
        ],
    }
    return {"digits": 3, "members": members, "template": template}


def enemy_family(members):
    gun = {"template": "$gun", "name": "Gun", "euler": [90, 0, 0]}
    hand = [node("GunMount", euler=[270, 0, 0], children=[node("EnemyGun", children=[gun])])]
    hit_head = node("HitHead", [0, 0.05, 0], tag="EnemyHead", layer=LAYER_ENEMY_HIT,
                    components=[sphere_collider(round(ENEMY_HEAD_RADIUS / ENEMY_BUILD["headScale"], 4), trigger=True)])
    model = {"name": RIG_MODEL, "scale": "$scale",
             "components": [{"component": "Animator", "controllerPath": ENEMY_CONTROLLER},
                            {"component": "EnemyAnimator"}],
             "children": figure([hit_head], hand, ENEMY_BUILD)}
    template = {
        "tag": "Enemy",
        "components": [
            {"component": "EnemyController", "enemyId": "$enemyId", "hp": "$hp", "enemyType": "$enemyType",
             "ani": RIG_MODEL, "enemyGun": ENEMY_GUN_PATH, "scriptEnemyGunController": ENEMY_GUN_PATH + "/Gun"},
        ],
        "children": [
            {"name": "HitBody", "tag": "EnemyBody", "layer": LAYER_ENEMY_HIT,
             "components": [{"component": "CapsuleCollider", "isTrigger": True, "radius": "$bodyRadius",
                             "height": "$bodyHeight", "center": "$bodyCenter"}]},
            model,
        ],
    }
    return {"digits": 3, "members": members, "template": template}


def body_values(scale):
    """The body's hit capsule from the feet to the bottom of the head, for a figure of that size."""
    return {"scale": [scale, scale, scale], "bodyRadius": round(0.3 * scale, 3),
            "bodyHeight": round(ENEMY_BODY_TOP * scale, 3), "bodyCenter": [0, round(ENEMY_BODY_TOP / 2 * scale, 3), 0]}


# ---------------------------------------------------------------- outfits

def outfit_looks():
    """Colours and worn pieces of each outfit: (shirt, pants, shoes, skin, head, torso, eyes)."""
    s = SKINS
    looks = {
        1: ("#3d7be0", "#2c3e66", "#e8e8e8", s[0], wear_hair("#5a3a1e"), body_belt("#3a2a1a")),
        2: ("#c8743a", "#4a5a8a", "#6a4020", s[1], wear_cowboy("#8a5a2a"), body_vest("#6a3f1e")),
        3: ("#5a7a3a", "#4a5a30", "#3a3020", s[2], wear_helmet("#4a6a30"), body_vest("#6a7a44") + body_belt("#2a2a1a")),
        4: ("#26408a", "#1a2448", "#111111", s[0], wear_cap("#1a2a5a", "#101830"), body_tie("#101010")),
        5: ("#f4f4f0", "#3a3a3a", "#2a2a2a", s[4], wear_hair("#2a1a10", "spiky") + wear_shades(), body_tie("#d02828")),
        6: ("#1e1e24", "#1e1e24", "#101010", s[1], wear_headband("#d02828") + wear_mask("#1e1e24"),
            body_belt("#d02828")),
        7: ("#c82838", "#e8dcc0", "#3a2010", s[2], wear_bandana("#202020"), body_belt("#5a3010")),
        8: ("#e8e8f0", "#c8c8d8", "#9090a8", s[0], wear_helmet("#f4f4fa", "#38a8e8"), body_backpack("#b0b0c0")),
        9: ("#303030", "#3a2a4a", "#d02880", s[3], wear_hair("#e830a0", "mohawk"), body_belt("#c0c0c0")),
        10: ("#1a1a1a", "#1a1a1a", "#0a0a0a", s[4], wear_hair("#101010") + wear_shades(), body_tie("#e8e8e8")),
        11: ("#e8c020", "#3a3a30", "#202020", s[1], wear_helmet("#e83020"), body_backpack("#c0c0c0")),
        12: ("#28a878", "#1e5a48", "#f0f0f0", s[5], wear_beanie("#f0a030"), []),
        13: ("#9aa2b0", "#7a8290", "#5a6270", s[0], wear_helmet("#b8c0cc", "#202830"), body_shoulders("#d8dde6")),
        14: ("#e84890", "#3a90e8", "#f0e020", s[4], wear_hair("#f08020", "spiky"), body_tie("#30c030")),
        15: ("#8a4a20", "#5a3a20", "#3a2010", s[2], wear_horns("#f0ead8", "#9a9aa8") + wear_hair("#e0a030", "long"),
             body_belt("#3a2010")),
        101: ("#e8b820", "#c89818", "#a07810", s[0], wear_crown(), body_cape("#c82030")),
        102: ("#8a9aaa", "#6a7a8a", "#4a5a6a", "#b8c4d0", wear_antenna("#5a6a7a") + wear_shades("#30d8f0"),
              body_shoulders("#5a6a7a")),
        103: ("#5a7a5a", "#4a3a5a", "#3a3a3a", "#8ab878", wear_hair("#3a4a2a", "spiky"), body_belt("#3a2a1a")),
        104: ("#6a3ab8", "#3a2a6a", "#202020", "#7ed8a0",
              wear_one_eye("#fafafa", "#202020") + wear_antenna("#7ed8a0"), []),
        105: ("#b82020", "#1a1a1a", "#1a1a1a", s[4], wear_hair("#101010", "long") + wear_headband("#f4f4f4"),
              body_belt("#f2c230") + body_shoulders("#1a1a1a")),
        106: ("#d02828", "#d02828", "#1a1a1a", s[0], wear_santa(), body_belt("#1a1a1a")),
        107: ("#2a2a2a", "#2a2a2a", "#1a1a1a", s[0], wear_pumpkin(), body_cape("#5a2a6a")),
        108: ("#2a2a30", "#2a2a30", "#1a1a1a", "#f0ece0", wear_skull(), body_belt("#5a5a5a")),
        109: ("#3a3ab8", "#2a2a7a", "#5a3a20", s[1], wear_wizard("#3a3ab8"), body_cape("#2a2a7a")),
        110: ("#8a5a30", "#7a4a28", "#5a3a20", "#9a6a40", wear_ears("#8a5a30"), body_belt("#5a3a20")),
        111: ("#f2c230", "#c82030", "#1a1a1a", s[1], wear_crown("#f2c230", "#30a0e8") + wear_hair("#e8e0d0"),
              body_cape("#a01828") + body_shoulders("#f2c230")),
        112: ("#2a8ab8", "#1a4a6a", "#f2c230", s[2], wear_helmet("#f2c230", "#9ad8f0"), body_backpack("#d0d0d0")),
    }
    return looks


def outfit_members():
    members = {}
    for outfit, (shirt, pants, shoes, skin, head, torso) in outfit_looks().items():
        values = {"shirt": shirt, "pants": pants, "shoes": shoes, "skin": skin, "sleeve": shirt,
                  "eyes": "#1a1a22", "head": head, "torso": torso, "fan": "#ffffffcc"}
        values.update(sleeve_of(1.0))
        members["%03d" % outfit] = values
    return members


# ---------------------------------------------------------------- enemies

ENEMY_GUNS = {"pistol": "Guns/EnemyGun_001", "rifle": "Guns/EnemyGun_002", "smg": "Guns/EnemyGun_003",
              "shotgun": "Guns/EnemyGun_004"}


def enemy_members():
    """Thugs of many colours: each with its own jacket hue and headwear, told apart at a glance."""
    wear = [lambda c, skin: wear_beanie(c), lambda c, skin: wear_bandana(c), lambda c, skin: wear_balaclava(c, skin),
            lambda c, skin: wear_cap(c), lambda c, skin: wear_helmet(c, "#202020"), lambda c, skin: wear_hood(c),
            lambda c, skin: wear_hair(c, "spiky") + wear_shades(),
            lambda c, skin: wear_headband(c) + wear_mask("#222222")]
    extras = [lambda c: [], lambda c: body_vest(c), lambda c: body_belt(c), lambda c: body_backpack(c)]
    guns = ["pistol", "rifle", "smg", "shotgun"]
    members = {}
    for enemy in ENEMY_IDS:
        hue = (enemy * 0.381966) % 1.0
        shirt = hls(hue, 0.45, 0.6)
        pants = hls(hue + 0.5, 0.28, 0.25)
        accent = hls(hue + 0.08, 0.32, 0.55)
        skin = SKINS[enemy % len(SKINS)]
        values = {"enemyId": enemy, "hp": ENEMY_HP[enemy], "enemyType": 1,
                  "shirt": shirt, "sleeve": shirt, "pants": pants, "shoes": "#222226", "skin": skin, "eyes": "#1a1a22",
                  "head": wear[enemy % len(wear)](accent, skin), "torso": extras[(enemy // 2) % len(extras)](accent),
                  "gun": ENEMY_GUNS[guns[(enemy * 3) % len(guns)]]}
        values.update(sleeve_of(ENEMY_SCALE, ENEMY_REACH, ENEMY_BUILD))
        values.update(body_values(ENEMY_SCALE))
        members["%03d" % enemy] = values
    return members


# ---------------------------------------------------------------- bosses

def boss_theme(boss, name, hue):
    """(skin, head, torso, eyes) for a boss, from what its name suggests."""
    main = hls(hue, 0.42, 0.65)
    dark = hls(hue, 0.25, 0.5)
    light = hls(hue + 0.05, 0.62, 0.6)
    skin = SKINS[boss % len(SKINS)]
    eyes = "#1a1a22"
    themes = {
        "KING": (skin, wear_crown() + wear_hair("#e8e0d0"), body_cape("#a01828")),
        "QUEEN": (skin, wear_crown("#e8e8f0", "#3060e0") + wear_hair("#3a2010", "long"), body_cape("#5a2a8a")),
        "KINGMAN": (skin, wear_crown("#f2c230", "#20a040") + wear_shades(), body_cape(dark)),
        "AXEMAN": (skin, wear_horns("#f0ead8", "#7a7a88"), body_shoulders("#7a7a88")),
        "VIKING": (skin, wear_horns("#f0ead8", "#8a8a98") + wear_hair("#e08020", "long"), body_belt("#5a3010")),
        "WARRIOS": (skin, wear_helmet("#b8a060", "#202020"), body_shoulders("#b8a060")),
        "SPEARMAN": (skin, wear_helmet("#c0c0c8", "#202020"), body_shoulders("#c0c0c8")),
        "CYLOP": ("#8ab870", wear_one_eye(), body_belt("#5a3a20")),
        "CYTAN": ("#9aa8c0", wear_one_eye("#f8f8f8", "#3040e0") + wear_antenna("#5a6a7a"), []),
        "DEMON": ("#c83020", wear_horns("#1a1a1a"), wear_wings("#5a1010")),
        "SUPERHELL": ("#a02018", wear_horns("#f2c230"), body_cape("#1a1a1a")),
        "HELLYO": ("#d04020", wear_horns("#2a2a2a") + wear_hair("#f08020", "spiky"), []),
        "BOAR": ("#8a5a48", wear_ears("#8a5a48") + wear_horns("#f4f0e0"), body_vest("#5a3a20")),
        "JASON": (skin, wear_hockey_mask(), body_vest("#3a4a3a")),
        "JASONX": ("#6a6a6a", wear_hockey_mask("#d8d0c0") + wear_hood("#2a2a2a"), []),
        "BAT GHOST": ("#d8d8e8", wear_ears("#2a2a3a", tall=True), wear_wings("#2a2a3a")),
        "TERMINATOR": ("#a8b0b8", wear_shades("#e02020") + wear_hair("#1a1a1a"), body_vest("#1a1a1a")),
        "MEGATRON": ("#7a8898", wear_helmet("#5a6878", "#f04020") + wear_antenna("#5a6878"), body_shoulders("#5a6878")),
        "MOHAWK": (skin, wear_hair("#30d050", "mohawk") + wear_shades(), body_vest("#1a1a1a")),
        "PHARAON": (skin, wear_pharaoh(), body_belt("#f2c230")),
        "NINJAKU": (skin, wear_balaclava("#1a1a22") + wear_headband("#d02828"), body_belt("#d02828")),
        "ASSASIN": (skin, wear_hood("#2a2a30") + wear_mask("#1a1a1a"), body_belt("#5a2020")),
        "DR DUM": ("#6a8a6a", wear_helmet("#3a5a3a", "#50e060") + wear_hood("#2a4a2a"), body_cape("#2a4a2a")),
        "SAZAN": ("#c83828", wear_horns("#f4f0e0") + wear_hair("#1a1a1a", "spiky"), body_cape("#1a1a1a")),
        "GLATIS": (skin, wear_helmet("#c8b070", "#202020") + wear_hair("#c82020", "mohawk"), body_shoulders("#c8b070")),
        "DEFAULT": (skin, None, None),
    }
    skin, head, torso = themes.get(name, themes["DEFAULT"])
    if head is None:
        rng = Rng(boss * 31 + 7)
        kinds = [lambda: wear_top_hat(dark) + wear_shades(), lambda: wear_cap(main, dark),
                 lambda: wear_bandana(main), lambda: wear_hair(light, "spiky"), lambda: wear_beanie(main),
                 lambda: wear_headband(main) + wear_hair(dark), lambda: wear_helmet(main, "#1a1a1a"),
                 lambda: wear_hair(dark, "mohawk") + wear_shades(), lambda: wear_hood(dark),
                 lambda: wear_cowboy(dark) + wear_mask(main)]
        head = kinds[(boss * 7 + rng.integer(0, 3)) % len(kinds)]()
        torso = [body_vest, body_shoulders, body_cape, body_belt, body_backpack, body_tie][boss % 6](dark)
    if name in ("CYLOP", "CYTAN"):
        eyes = skin  # the single big eye replaces the two small ones
    return skin, head, torso, eyes


def boss_members():
    members = {}
    guns = ["rifle", "shotgun", "smg", "pistol"]
    for boss in BOSS_IDS:
        name = BOSS_NAMES[boss]
        hue = (boss * 0.618034 + 0.1) % 1.0
        skin, head, torso, eyes = boss_theme(boss, name, hue)
        shirt = hls(hue, 0.4, 0.7)
        pants = hls(hue + 0.55, 0.25, 0.35)
        scale = round(BOSS_SCALES[0] + (BOSS_SCALES[1] - BOSS_SCALES[0]) * (BOSS_HP[boss] - 60) / 90.0, 3)
        values = {"enemyId": FIRST_BOSS_ENEMY_ID + boss - 1, "hp": BOSS_HP[boss], "enemyType": 2,
                  "shirt": shirt, "sleeve": shirt, "pants": pants, "shoes": hls(hue, 0.15, 0.2),
                  "skin": skin, "eyes": eyes, "head": head, "torso": torso,
                  "gun": ENEMY_GUNS[guns[boss % len(guns)]]}
        values.update(sleeve_of(scale, ENEMY_REACH, ENEMY_BUILD))
        values.update(body_values(scale))
        members["%03d" % boss] = values
    return members


BLOOD_KINDS = {"red": 1, "green": 2, "oil": 3, "ghost": 4, "gold": 5}


def blood_kind(enemy_id):
    """Which blood an enemy id bleeds: robots leak oil, monsters bleed green, ghosts mist."""
    if enemy_id < FIRST_BOSS_ENEMY_ID:
        return "red"
    name = BOSS_NAMES[enemy_id - FIRST_BOSS_ENEMY_ID + 1]
    if name in ("TERMINATOR", "MEGATRON", "CYTAN"):
        return "oil"
    if name in ("CYLOP", "DR DUM", "BOAR"):
        return "green"
    if name in ("BAT GHOST", "JASONX"):
        return "ghost"
    if name in ("KING", "QUEEN", "KINGMAN", "PHARAON"):
        return "gold"
    return "red"


def max_enemy_id():
    return FIRST_BOSS_ENEMY_ID + len(BOSS_IDS) - 1


def main():
    write_asset("Characters/Character_#", player_family(outfit_members()))
    write_asset("Enemies/Enemy_#", enemy_family(enemy_members()))
    write_asset("Enemies/Boss_#", enemy_family(boss_members()))
    print("wrote %d outfits, %d enemies and %d bosses" % (len(OUTFIT_IDS), len(ENEMY_IDS), len(BOSS_IDS)))
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Generates the home scene's layout, assets/Scenes/Home.json (build index 1).

The home scene holds the home screen and the single-player level side by side: the main
camera with its follower, the lights, the level controller with the templates and scene
objects it uses, the boss carriers, and the UI canvas "MainCanvas", laid out for the
750 x 1334 reference canvas:

    PanelMain          the home panel: title, wanted-list badge, start button
    TxtScore           the score of the run (txtUserScore), shown while playing
    CoinBar            the coin counter (txtUserCoin) at the top right, where flying coins land
    LevelProgress      the level's progress bar (imgLevelBg, imgLevelProValue, imgLevelFor,
                       imgLevelPro with txtLevelPro), shown while playing
    PanelNextWanted    placeholder for the next-wanted panel, hidden

    python3 tools/gen_home_scene.py
"""

import sys

from gen_actors import BLOOD_KINDS, blood_kind, max_enemy_id
from gen_content_common import write_asset

HOME_SPOT = (4.0, 1.25, -4.0)          # where the level puts the character before a level
CAMERA_OFFSET = (19.0, 14.0, -19.0)    # the follower's offset from the point it follows
FIRST_MAP_COLOR = "#683f32"            # the first level's camera background

TITLE_COLOR = "#ffe066"
BUTTON_COLOR = "#ff9f1c"
BAR_BACK = "#1d2230c0"
PANEL_TEXT = "#ffffff"


# ---------------------------------------------------------------- UI pieces

def rect(anchor_min=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5), size=(100, 100), position=(0, 0)):
    anchor_max = anchor_max or anchor_min
    return {"component": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "pivot": list(pivot), "sizeDelta": list(size), "anchoredPosition": list(position)}


def stretch():
    """A rect that fills its parent."""
    return rect((0, 0), (1, 1), size=(0, 0))


def text(content, size, color=PANEL_TEXT, alignment="middleCenter", bold=True, key=None):
    components = [{"component": "Text", "text": content, "fontSize": size, "color": color, "alignment": alignment,
                   "bold": bold, "raycastTarget": False}]
    if key:
        components.append({"component": "Localize", "key": key})
    return components


def image(color, sprite=None, filled=None, raycast=False):
    component = {"component": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        component["sprite"] = sprite
    if filled:
        component.update({"type": "filled", "fillMethod": filled, "fillAmount": 0})
    return component


def ui(name, rect_component, components=(), children=(), active=None):
    obj = {"name": name, "components": [rect_component] + list(components)}
    if active is not None:
        obj["active"] = active
    if children:
        obj["children"] = list(children)
    return obj


# ---------------------------------------------------------------- panels

def panel_main():
    # the shadow comes first, so it is drawn under the title
    # narrow enough to clear the lucky-slot button on its left
    title = ui("Title", rect((0.5, 1), pivot=(0.5, 1), size=(480, 130), position=(0, -175)), [], [
        ui("Shadow", rect((0, 0), (1, 1), size=(0, 0), position=(5, -7)), text("TARVOLO", 92, "#00000060")),
        ui("Text", stretch(), text("TARVOLO", 92, TITLE_COLOR))])
    badge = "MainCanvas/PanelMain/WantedBadge/"
    wanted = ui("WantedBadge", rect((0, 1), pivot=(0, 1), size=(150, 150), position=(34, -380)),
                [image("#00000050", "UI/WantedRing"),
                 {"component": "BossInfo", "imgBossIcon": badge + "Icon", "txtBossName": badge + "Name"}],
                [ui("imgWantedPro", rect(size=(132, 132)), [dict(image("#ff4d4d", "UI/WantedRing", "radial360"),
                                                                 fillOrigin=2)]),
                 ui("Icon", rect(size=(96, 96)), [image("#ffffff", "BossIcons/Boss_Icon_033")]),
                 ui("Label", rect((0.5, 0), pivot=(0.5, 1), size=(190, 40), position=(0, -4)),
                    text("WANTED", 30, "#ff6b6b", key="WANTED")),
                 # the boss this level leads to, named under its picture
                 ui("Name", rect((0.5, 0), pivot=(0.5, 1), size=(220, 34), position=(0, -44)),
                    [dict(text("BOSS", 24, "#ffffff")[0], outlineColor="#00000090", outlineWidth=2)])])
    start = ui("BtnStart", rect((0.5, 0), pivot=(0.5, 0.5), size=(440, 132), position=(0, 250)),
               [image(BUTTON_COLOR, "UI/Button", raycast=True),
                {"component": "Button", "onClick": [{"target": "GameController", "component": "GameController",
                                                     "method": "OnClickStart"}]}],
               [ui("Label", stretch(), text("PLAY", 62, "#ffffff", key="PLAY"))])
    hint = ui("Hint", rect((0.5, 0), pivot=(0.5, 0.5), size=(700, 60), position=(0, 130)),
              text("Tap when the gun points at the enemy", 30, "#ffffffc8", bold=False, key="HINT_TAP"))
    return ui("PanelMain", stretch(), [], [title, wanted, start, hint])


def score_group():
    return ui("TxtScore", rect((0, 1), pivot=(0, 1), size=(360, 90), position=(30, -40)), [], [
        ui("Caption", rect((0, 1), pivot=(0, 1), size=(360, 34), position=(0, 0)),
           text("SCORE", 28, "#ffffffb0", "middleLeft", key="SCORE")),
        ui("txtUserScore", rect((0, 1), pivot=(0, 1), size=(360, 56), position=(0, -36)),
           text("0", 50, "#ffffff", "middleLeft")),
    ], active=False)


def coin_bar():
    # wide enough for a seven-digit count at nearly its full size
    return ui("CoinBar", rect((1, 1), pivot=(1, 1), size=(290, 74), position=(-24, -38)),
              [image(BAR_BACK, "UI/CoinBarBack")], [
                  ui("rectIconCoin", rect((1, 1), pivot=(0.5, 0.5), size=(58, 58), position=(-255, -37)),
                     [image("#f2c230", "UI/Coin")],
                     [ui("Mark", rect(size=(20, 30)), [image("#c8961e")])]),
                  ui("txtUserCoin", rect((1, 1), pivot=(0, 0.5), size=(200, 60), position=(-218, -37)),
                     text("0", 38, "#ffe066", "middleLeft")),
              ])


def level_progress():
    """The level's bar: a badge with the level number and a bar that fills with each kill."""
    width = 400
    return ui("LevelProgress", rect((0.5, 1), pivot=(0.5, 1), size=(width + 120, 90), position=(20, -150)), [], [
        ui("imgLevelBg", rect((0, 0.5), pivot=(0, 0.5), size=(width, 34), position=(96, 0)),
           [image(BAR_BACK, "UI/BarBack")], [
               ui("imgLevelProValue", rect((0, 0.5), pivot=(0, 0.5), size=(width - 10, 24), position=(5, 0)),
                  [image("#62e36c", "UI/BarFill", "horizontal")]),
               ui("imgLevelFor", rect((0, 0.5), pivot=(0, 0.5), size=(width, 34), position=(0, 0)),
                  [image("#ffffff30", "UI/BarFrame")]),
           ], active=False),
        ui("imgLevelPro", rect((0, 0.5), pivot=(0.5, 0.5), size=(92, 92), position=(60, 0)),
           [image("#ff9f1c", "UI/LevelCircle")], [
               ui("txtLevelPro", stretch(), text("1", 42, "#ffffff")),
           ], active=False),
    ])


def next_wanted_placeholder():
    return ui("PanelNextWanted", stretch(), [image("#000000a0", raycast=True)], active=False)


def canvas():
    return {"name": "MainCanvas",
            "components": [{"component": "Canvas"},
                           {"component": "CanvasScaler", "referenceResolution": [750, 1334], "matchWidthOrHeight": 0},
                           {"component": "RectTransform"}],
            "children": [panel_main(), score_group(), level_progress(), coin_bar(), next_wanted_placeholder()]}


# ---------------------------------------------------------------- the scene

def blood_templates():
    """subBlood: the droplet template of each enemy id, 0 to the last boss's."""
    return ["Effect/Blood_%d" % BLOOD_KINDS[blood_kind(enemy_id)] for enemy_id in range(max_enemy_id() + 1)]


def game_controller():
    controller = {
        "component": "GameController",
        "PanelMain": "MainCanvas/PanelMain", "TxtScore": "MainCanvas/TxtScore",
        "imgLevelBg": "MainCanvas/LevelProgress/imgLevelBg", "imgLevelPro": "MainCanvas/LevelProgress/imgLevelPro",
        "imgLevelFor": "MainCanvas/LevelProgress/imgLevelBg/imgLevelFor",
        "txtLevelPro": "MainCanvas/LevelProgress/imgLevelPro/txtLevelPro",
        "imgLevelProValue": "MainCanvas/LevelProgress/imgLevelBg/imgLevelProValue",
        "imgWantedPro": "MainCanvas/PanelMain/WantedBadge/imgWantedPro",
        "wantedBadge": "MainCanvas/PanelMain/WantedBadge",
        "txtUserScore": "MainCanvas/TxtScore/txtUserScore", "txtUserCoin": "MainCanvas/CoinBar/txtUserCoin",
        "PanelNextWanted": "MainCanvas/PanelNextWanted",
        "mainCamera": "Main Camera", "mainCam": "Main Camera", "MainCanvas": "MainCanvas",
        "scriptSmoothCamera": "Main Camera", "LineGuide": "LineGuide", "scriptHomeController": "HomeController",
        "FireWorkEffect": "FireWorkEffect", "tmpPosCameraFocus": "tmpPosCameraFocus",
        "BossRoller": "BossRoller", "BossFlyer": "BossFlyer", "BossFlyer2": "BossFlyer2", "BossFlyer3": "BossFlyer3",
        "subBlood": blood_templates(), "subBullet": "Effect/Debris", "wallImpactTemplate": "Effect/WallImpact",
        "rollerTemplate": "Effect/DieRoller", "gateTemplate": "Props/Gate",
        "shieldTemplates": ["Props/Shield_1", "Props/Shield_2", "Props/Shield_3"],
        "audioSource": "GameController",
    }
    controller.update(sound_clips())
    return {"name": "GameController", "components": [controller, {"component": "AudioSource"}]}


def sound_clips():
    """The level's clips, named after the files under assets/Sounds/."""
    clips = {field: field for field in ["clipShotgun", "hitWall", "hitCoin", "soundClick", "headShot", "bossAppear",
                                        "bossAppearEnd", "soundSpin", "finishWatchAds", "victoryLevel", "slotLose",
                                        "soundHeadshotFinish", "footStepeff"]}
    clips["clipGunSound"] = ["clipGunSound_%d" % index for index in range(7)]
    clips["listSoundHitDamage"] = ["listSoundHitDamage_%d" % index for index in range(6)]
    return clips


def camera():
    position = [HOME_SPOT[i] + CAMERA_OFFSET[i] for i in range(3)]
    return {"name": "Main Camera", "tag": "MainCamera", "position": position, "euler": [30, -45, 0],
            "components": [{"component": "Camera", "orthographic": True, "orthographicSize": 12,
                            "nearClipPlane": 0.3, "farClipPlane": 120, "backgroundColor": FIRST_MAP_COLOR},
                           {"component": "SmoothCameraFollow"}]}


def layout():
    return {"objects": [
        camera(),
        {"name": "Directional Light", "euler": [52, -20, 0],
         "components": [{"component": "Light", "kind": "directional", "color": "#fff4e0", "intensity": 0.95}]},
        {"name": "Ambient Light", "components": [{"component": "Light", "kind": "ambient", "color": "#c8d0ff",
                                                  "intensity": 0.5}]},
        {"name": "HomeController"},
        {"name": "tmpPosCameraFocus", "position": list(HOME_SPOT)},
        {"template": "Effect/LineGuide", "name": "LineGuide", "active": False},
        {"template": "Effect/FireWork", "name": "FireWorkEffect", "active": False},
        {"template": "Props/BossRoller", "name": "BossRoller", "active": False, "position": [0, -100, 0]},
        {"template": "Props/BossFlyer_1", "name": "BossFlyer", "active": False, "position": [0, -100, 0]},
        {"template": "Props/BossFlyer_2", "name": "BossFlyer2", "active": False, "position": [0, -100, 0]},
        {"template": "Props/BossFlyer_3", "name": "BossFlyer3", "active": False, "position": [0, -100, 0]},
        game_controller(),
        canvas(),
    ]}


def main():
    write_asset("Scenes/Home", layout())
    print("wrote assets/Scenes/Home.json")
    return 0


if __name__ == "__main__":
    sys.exit(main())

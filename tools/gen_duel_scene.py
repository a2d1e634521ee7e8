#!/usr/bin/env python3
"""Generates the duel scene's layout, assets/Scenes/Duel.json (build index 2).

The duel scene holds the camera with its follower, the lights, the arena controller
(OnlineArenaController, with its templates, clips and network view), the marker over the local
character, the fireworks (and, in assets/Props, the head-shot marker over a boss), and the UI canvas "MainCanvas" laid out for the 750 x 1334 reference
canvas:

    PanelWaitingFriend  shown at the start: the waiting clock txtTimeCounter
    PanelNotFound       after 45 s of waiting: wait again or leave
    PanelMainUI         the race's header (both players, their levels) and progress bars
    PanelStartBattle    the versus intro; its animator leaves with "OnlineVsOut"
    HeadShotEff, BossAppearEff   short banners
    PanelWin, PanelLose the results with both players and an exit button
    PanelDisconnected   the connection dropped before a result: an exit button

It also writes the home screen's matchmaker, assets/Panels/DuelMatching.json: the disabled
MatchingRoomController with PanelConnecting (an exit button) and PanelDisconnected (a close
button), which the game adds under the home scene's canvas.

    python3 tools/gen_duel_scene.py
"""

import sys

from gen_content_common import look, write_asset
from gen_home_scene import BAR_BACK, BUTTON_COLOR, CAMERA_OFFSET, blood_templates, image, rect, sound_clips, stretch, \
    text, ui
from gen_duel_maps import SPOT_A

ARENA = "OnlineArenaController"
FIRST_MAP_COLOR = "#1d3537"
PLAYER_COLOR = "#4dabf7"
FRIEND_COLOR = "#ff6b6b"
DIM = "#000000a8"
HEADSHOT_ICON = "Props/DuelHeadshotIcon"
MATCHER = "MatchingRoomController"
MATCHING_PANELS = "Panels/DuelMatching"


def button(name, label_key, label, method, position, color=BUTTON_COLOR, size=(320, 110)):
    return ui(name, rect(size=size, position=position),
              [image(color, "UI/Button", raycast=True),
               {"component": "Button", "onClick": [{"target": ARENA, "component": ARENA, "method": method}]}],
              [ui("Label", stretch(), text(label, 46, "#ffffff", key=label_key))])


def avatar(name, position, color, size=120):
    return ui(name, rect(size=(size, size), position=position), [image(color, "Char_Icon/Char_Icon_001")])


def label(name, content, size, position, width=300, color="#ffffff", key=None, alignment="middleCenter"):
    return ui(name, rect(size=(width, size + 14), position=position), text(content, size, color, alignment, key=key))


# ---------------------------------------------------------------- panels

def panel_waiting():
    return ui("PanelWaitingFriend", stretch(), [image(DIM)], [
        label("Caption", "Waiting for an opponent", 44, (0, 120), 700, key="DUEL_WAITING"),
        label("txtTimeCounter", "00:00", 90, (0, -10), 400, "#ffe066"),
    ])


def panel_not_found():
    return ui("PanelNotFound", stretch(), [image("#000000c8", raycast=True)], [
        label("Caption", "No opponent found yet", 46, (0, 160), 700, key="DUEL_NOT_FOUND"),
        button("btnWaitFriend", "DUEL_WAIT", "WAIT", "OnClickWaitFriend", (0, 0)),
        button("btnCancelMatching", "DUEL_CANCEL", "CANCEL", "OnClickCancelMatching", (0, -140), "#8d99ae"),
    ], active=False)


def player_header(side, color):
    """One player's corner of the race header: icon, name, level and the bar to the finish."""
    x = -1 if side == "Player" else 1
    anchor = (0, 1) if side == "Player" else (1, 1)
    pivot = anchor
    bar = "imgPlayerToTarget" if side == "Player" else "imgFriendToTarget"
    return ui("%sHeader" % side, rect(anchor, pivot=pivot, size=(350, 190), position=(-x * 16, -30)), [], [
        avatar("img%sAvatarOnHeader" % side, (x * 105, 30), color, 110),
        # narrow enough to stay clear of the VS between the two headers
        label("txt%sNameOnHeader" % side, "", 30, (-x * 40, 55), 200, "#ffffff"),
        label("txt%sLevelOnHeader" % side, "", 26, (-x * 40, 15), 200, "#ffffffb0"),
        ui("%sBar" % side, rect(size=(320, 26), position=(0, -60)), [image(BAR_BACK, "UI/BarBack")], [
            ui(bar, rect((0, 0.5), pivot=(0, 0.5), size=(312, 18), position=(4, 0)),
               [image(color, "UI/BarFill", "horizontal")])]),
    ])


def panel_main_ui():
    vs = label("Vs", "VS", 44, (0, -90), 120, "#ffe066", key="DUEL_VS")
    vs["components"][0] = rect((0.5, 1), pivot=(0.5, 1), size=(120, 60), position=(0, -60))
    return ui("PanelMainUI", stretch(), [], [player_header("Player", PLAYER_COLOR), player_header("Friend", FRIEND_COLOR),
                                             vs], active=False)


def panel_start_battle():
    return ui("PanelStartBattle", stretch(),
              [image(DIM), {"component": "Animator", "controllerPath": "Animations/Controllers/StartBattle"}], [
                  avatar("imgPlayerAvatarOnVs", (-180, 180), PLAYER_COLOR, 220),
                  label("txtPlayerNameOnVs", "", 40, (-180, 20), 340),
                  label("txtPlayerLevelOnVs", "", 32, (-180, -30), 340, "#ffffffb0"),
                  label("Vs", "VS", 110, (0, 125), 200, "#ffe066", key="DUEL_VS"),
                  avatar("imgFriendAvatarOnVs", (180, 180), FRIEND_COLOR, 220),
                  label("txtFriendNameOnVs", "", 40, (180, 20), 340),
                  label("txtFriendLevelOnVs", "", 32, (180, -30), 340, "#ffffffb0"),
              ], active=False)


def panel_result(name, title_key, title, color, user_image, user_name, friend_image, friend_name, desc, extra=()):
    return ui(name, stretch(), [image("#000000c0", raycast=True)], [
        label("Title", title, 96, (0, 380), 700, color, key=title_key),
        label(desc, "", 38, (0, 270), 700),
        avatar(user_image, (-170, 80), PLAYER_COLOR, 200),
        label(user_name, "", 34, (-170, -50), 320),
        avatar(friend_image, (170, 80), FRIEND_COLOR, 200),
        label(friend_name, "", 34, (170, -50), 320),
    ] + list(extra) + [button("btnExit", "DUEL_EXIT", "EXIT", "OnClickExit", (0, -300))], active=False)


def panel_win():
    prize = label("Prize", "+100 coins on the home screen", 34, (0, -150), 700, "#ffe066", key="DUEL_WIN_PRIZE")
    return panel_result("PanelWin", "DUEL_WIN", "VICTORY", "#ffe066", "UserImageWin", "txtUserNameWin",
                        "FriendImageWin", "txtFriendNameWin", "txtWinDesc", [prize])


def panel_lose():
    return panel_result("PanelLose", "DUEL_LOSE", "DEFEAT", "#ff6b6b", "UserImageLose", "txtUserNameLose",
                        "FriendImageLose", "txtFriendNameLose", "txtLoseDesc")


def panel_disconnected():
    return ui("PanelDisconnected", stretch(), [image("#000000c8", raycast=True)], [
        label("Caption", "Connection lost", 50, (0, 120), 700, key="DUEL_DISCONNECTED"),
        button("btnExit", "DUEL_EXIT", "EXIT", "OnClickExit", (0, -60)),
    ], active=False)


def banner(name, key, content, color, y):
    return ui(name, rect(size=(700, 120), position=(0, y)), text(content, 80, color, key=key), active=False)


def canvas():
    return {"name": "MainCanvas",
            "components": [{"component": "Canvas"},
                           {"component": "CanvasScaler", "referenceResolution": [750, 1334], "matchWidthOrHeight": 0},
                           {"component": "RectTransform"}],
            "children": [panel_main_ui(), banner("HeadShotEff", "DUEL_HEADSHOT", "HEAD SHOT!", "#ffe066", 300),
                         banner("BossAppearEff", "DUEL_BOSS", "BOSS!", "#ff4d4d", 420), panel_waiting(),
                         panel_not_found(), panel_start_battle(), panel_win(), panel_lose(), panel_disconnected()]}


# ---------------------------------------------------------------- the scene

def arena_controller():
    controller = {"component": ARENA, "MainCanvas": "MainCanvas", "mainCamera": "Main Camera",
                  "scriptSmoothCamera": "Main Camera", "audioSource": ARENA, "userIndicator": "userIndicator",
                  "FireWorkEffect": "FireWorkEffect", "bossIconTemplate": HEADSHOT_ICON,
                  "txtDamageEff": "Panels/DamageText", "rollerTemplate": "Effect/DieRoller",
                  "subBlood": blood_templates(), "subBullet": "Effect/Debris", "wallImpactTemplate": "Effect/WallImpact"}
    for name in ["PanelMainUI", "PanelWaitingFriend", "PanelNotFound", "PanelStartBattle", "PanelWin", "PanelLose",
                 "PanelDisconnected", "HeadShotEff", "BossAppearEff"]:
        controller[name] = "MainCanvas/" + name
    controller["txtTimeCounter"] = "MainCanvas/PanelWaitingFriend/txtTimeCounter"
    controller["txtWinDesc"] = "MainCanvas/PanelWin/txtWinDesc"
    controller["txtLoseDesc"] = "MainCanvas/PanelLose/txtLoseDesc"
    for side in ("Player", "Friend"):
        header = "MainCanvas/PanelMainUI/%sHeader/" % side
        controller["img%sToTarget" % side] = header + "%sBar/img%sToTarget" % (side, side)
        for widget in ("img%sAvatarOnHeader", "txt%sNameOnHeader", "txt%sLevelOnHeader"):
            controller[widget % side] = header + widget % side
        for widget in ("img%sAvatarOnVs", "txt%sNameOnVs", "txt%sLevelOnVs"):
            controller[widget % side] = "MainCanvas/PanelStartBattle/" + widget % side
    for result in ("Win", "Lose"):
        for widget in ("UserImage%s", "txtUserName%s", "FriendImage%s", "txtFriendName%s"):
            controller[widget % result] = "MainCanvas/Panel%s/%s" % (result, widget % result)
    clips = sound_clips()
    for field in ("clipShotgun", "clipGunSound", "headShot", "soundClick", "victoryLevel", "slotLose", "footStepeff",
                  "listSoundHitDamage"):
        controller[field] = clips[field]
    return {"name": ARENA, "components": [controller, {"component": "AudioSource"}, {"component": "NetworkView"}]}


def camera():
    position = [SPOT_A[i] + CAMERA_OFFSET[i] for i in range(3)]
    return {"name": "Main Camera", "tag": "MainCamera", "position": position, "euler": [30, -45, 0],
            "components": [{"component": "Camera", "orthographic": True, "orthographicSize": 12,
                            "nearClipPlane": 0.3, "farClipPlane": 120, "backgroundColor": FIRST_MAP_COLOR},
                           {"component": "SmoothCameraFollow", "enabled": False}]}


def user_indicator():
    return {"name": "userIndicator", "active": False, "position": [0, -100, 0],
            "components": [{"component": "IndicatorConroller"}],
            "children": [{"name": "Arrow", "euler": [180, 0, 0],
                          "components": [look("cone", [0.45, 0.6, 0.45], PLAYER_COLOR, lit=False)]}]}


def headshot_icon():
    """The marker over a boss that only a head shot kills: a red crosshair facing the camera."""
    bars = [{"name": "Bar%d" % index, "euler": [0, 0, angle],
             "components": [look("cube", [0.08, 0.7, 0.04], "#ff3030", lit=False)]}
            for index, angle in enumerate((0, 90))]
    ring = {"name": "Ring", "euler": [90, 0, 0],
            "components": [look("cylinder", [0.5, 0.03, 0.5], "#ff303080", lit=False)]}
    return {"name": "HeadshotIcon", "components": [{"component": "LookToCamera"}], "children": bars + [ring]}


def layout():
    return {"objects": [
        camera(),
        {"name": "Directional Light", "euler": [52, -20, 0],
         "components": [{"component": "Light", "kind": "directional", "color": "#fff4e0", "intensity": 0.95}]},
        {"name": "Ambient Light", "components": [{"component": "Light", "kind": "ambient", "color": "#c8d0ff",
                                                  "intensity": 0.5}]},
        user_indicator(),
        {"template": "Effect/FireWork", "name": "FireWorkEffect", "active": False},
        arena_controller(),
        canvas(),
    ]}


def matchmaker():
    """Panels/DuelMatching: the home screen's matchmaker, disabled until the duel button, with its
    two panels; the game puts it under the home scene's canvas."""
    def matcher_button(name, key, content, method, position, color):
        return ui(name, rect(size=(320, 110), position=position),
                  [image(color, "UI/Button", raycast=True),
                   {"component": "Button", "onClick": [{"target": ".", "component": MATCHER, "method": method}]}],
                  [ui("Label", stretch(), text(content, 46, "#ffffff", key=key))])

    connecting = ui("PanelConnecting", stretch(), [image("#000000c8", raycast=True)], [
        label("Caption", "Connecting...", 50, (0, 120), 700, key="DUEL_CONNECTING"),
        matcher_button("btnExit", "DUEL_CANCEL", "CANCEL", "OnClickExitFromConnecting", (0, -60), "#8d99ae"),
    ], active=False)
    disconnected = ui("PanelDisconnected", stretch(), [image("#000000c8", raycast=True)], [
        label("Caption", "Connection lost", 50, (0, 120), 700, key="DUEL_DISCONNECTED"),
        matcher_button("btnClose", "DUEL_CLOSE", "CLOSE", "OnClickExitFromDisconnected", (0, -60), BUTTON_COLOR),
    ], active=False)
    return ui(MATCHER, stretch(), [{"component": MATCHER, "enabled": False,
                                           "PanelConnecting": "PanelConnecting", "PanelDisconnected": "PanelDisconnected"}], [connecting, disconnected])


def main():
    write_asset("Scenes/Duel", layout())
    write_asset(HEADSHOT_ICON, headshot_icon())
    write_asset(MATCHING_PANELS, matchmaker())
    print("wrote assets/Scenes/Duel.json, assets/%s.json and assets/%s.json" % (HEADSHOT_ICON, MATCHING_PANELS))
    return 0


if __name__ == "__main__":
    sys.exit(main())

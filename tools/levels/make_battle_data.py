#!/usr/bin/env python3
"""Writes the battle's bundle data: tuning assets, the first ten level designs and the
object models (towers, pieces, widget host, barriers, lines, ground tiles, maps).
Run from the repository root; the outputs are checked in."""
import json
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "data", "bundles")
TILES = ["None", "Fill", "LeftUpOuter", "RightUpOuter", "LeftDownOuter", "RightDownOuter", "LeftEdge", "RightEdge",
         "UpEdge", "BottomEdge", "LeftUpHalfOuter", "RightUpHalfOuter", "LeftDownHalfOuter", "RightDownHalfOuter",
         "NoneLeftUp", "NoneRightUp", "NoneLeftDown", "NoneRightDown", "Alone", "Up", "Down", "Left", "Right",
         "DownLeftHalfEdge", "DownRightHalfEdge", "LeftDownHalfEdge", "LeftUpHalfEdge", "RightDownHalfEdge",
         "RightUpHalfEdge", "UpLeftHalfEdge", "UpRightHalfEdge", "FillOnly", "UpDownEdge", "LeftRightEdge", "LeftU",
         "RightU", "UpU", "DownU"]
BLOCKING = {"None", "NoneLeftUp", "NoneRightUp", "NoneLeftDown", "NoneRightDown", "Alone", "Up", "Down", "Left", "Right"}
KINDS = ["Infantry", "Cavalry", "Pikeman"]
# Where each kind's top piece carries its banner pole; the same points as the tower meshes' banner anchors.
BANNER_ANCHORS = {"Infantry": [0, 0.76, 0], "Cavalry": [0, 0.93, 0], "Pikeman": [0, 0.83, 0]}


def write(bundle, name, value):
    folder = os.path.join(ROOT, bundle)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "w") as out:
        json.dump(value, out, indent=1, ensure_ascii=False)
        out.write("\n")


def prefab(key, obj):
    return {"key": key, "type": "prefab", "object": obj}


def tuning():
    content = {
        "ClosestBuildAdsorb": 1.5,
        "TowerColors": {
            "Zero": {"StartColor": "#CBD5E1", "EndColor": "#64748B"},
            "One": {"StartColor": "#3B82F6", "EndColor": "#1E3A8A"},
            "Two": {"StartColor": "#EF4444", "EndColor": "#7F1D1D"},
            "Three": {"StartColor": "#F59E0B", "EndColor": "#78350F"},
            "Four": {"StartColor": "#22C55E", "EndColor": "#14532D"},
            "Five": {"StartColor": "#A855F7", "EndColor": "#4C1D95"},
            "Six": {"StartColor": "#14B8A6", "EndColor": "#134E4A"},
        },
        "PlaneColors": {"Ye": {"StartColor": "#EAD9A8", "EndColor": "#D9C38C"}},
        "OneLevelNum": 10,
        "TowerBottomHight": 0.5,
        "TowerFloorHight": 0.3,
        "RoleMoveSpeed": {"Infantry": 2.2, "Cavalry": 3.0, "Pikeman": 2.0},
        "RoleToRoleAmend": {
            "Infantry": {"Pikeman": 1.2, "Cavalry": 0.9},
            "Cavalry": {"Infantry": 1.2, "Pikeman": 0.8},
            "Pikeman": {"Cavalry": 1.3, "Infantry": 0.9},
        },
        "RoleInBuildAmend": {"Normal": 1.0, "Attack": 1.2, "Defence": 1.25},
        "ActivityTimeConfig": {"Normal": [0.02, 0.6, 1.6], "Attack": [0.02, 0.5, 1.4], "Defence": [0.025, 0.7, 1.8]},
        "ExitNumberArea": {"Infantry": [10, 30, 50], "Cavalry": [10, 30, 50], "Pikeman": [10, 30, 50]},
        "DefaultSkin": {"Shield": 1, "Clothes": 0, "Weapon": 2, "Map": 100, "Lance": 4, "Horse": 6, "OnHorseWeapon": 7},
    }
    # From the plain decisions to ones that look ahead: each preset adds one way of playing them better, in
    # an order the preset ladder (siegeline --check-levels --presets-only) rates as rising. Cutting unpaid
    # links is worth the most after looking ahead, so it comes before the smaller skills. Every preset acts
    # as often as the plain one: the higher ones are smarter, not faster.
    plain = {"StartActTime": 8, "ActWaitTime": 4, "AttackWeight": 1, "SelfAddWeight": 3}
    skills = ["IsLookAhead", "IsKnowCounters", "IsCutUnpaid", "IsGuardFalling", "IsGangUp"]
    presets = [dict(plain, **{skill: True for skill in skills[:count]}) for count in range(len(skills) + 1)]
    # The level checker's strong player: the best preset's look-ahead, counters and ganging up, deciding every
    # second and attacking first more often. Guarding and cutting made it wait out battles it led past the limit.
    bot = dict(presets[-1], StartActTime=2, ActWaitTime=1, AttackWeight=5, SelfAddWeight=2, IsGuardFalling=False,
               IsCutUnpaid=False)
    ad = {"ActivityTimeRate": 0.5, "FightValueRate": 1.5,
          "SkinADCount": {"Shield": 2, "Clothes": 3, "Weapon": 2, "Lance": 2, "Horse": 3, "OnHorseWeapon": 2},
          "SkinAD_CD": 30, "AutoGoldValue": 2, "GoldValue": 2, "SuperGoldValue": 5,
          "OpenSuperRewardCount": 3, "OpenSuperRewardRate": 30}
    ease = "EaseInOut"
    camera = {
        "CameraMegs": {
            "Main": {"FieldOfView": 45, "Pos": [3.5, 9, -8], "Angle": [30, 0, 0], "ShadowDistance": 40,
                     "ChangeTime": {"Battle": 1.2, "BattleModel_0": 1.2, "BattleModel_1": 1.2, "SkinShop": 0.8},
                     "DefaultAnimationCurve": ease},
            "Battle": {"FieldOfView": 50, "Pos": [3.5, 17, -1], "Angle": [70, 0, 0], "ShadowDistance": 60,
                       "ChangeTime": {"Main": 1.5}, "DefaultAnimationCurve": ease},
            # Frames the large showcase soldier in the free upper half, above the shop's lists.
            "SkinShop": {"FieldOfView": 40, "Pos": [3.5, 8, -13.5], "Angle": [25.7, 0, 0], "ShadowDistance": 30,
                         "ChangeTime": {"Main": 0.8}, "DefaultAnimationCurve": ease},
            "BattleModel_0": {"FieldOfView": 50, "Pos": [3.5, 17, 6], "Angle": [90, 0, 0], "ShadowDistance": 60,
                              "ChangeTime": {"BattleModel_1": 0.6}, "DefaultAnimationCurve": ease},
            "BattleModel_1": {"FieldOfView": 50, "Pos": [3.5, 17, -1], "Angle": [70, 0, 0], "ShadowDistance": 60,
                              "ChangeTime": {"BattleModel_0": 0.6}, "DefaultAnimationCurve": ease},
            "MainToBattleModel_0": {"FieldOfView": 50, "Pos": [3.5, 17, 6], "Angle": [90, 0, 0],
                                    "ShadowDistance": 60, "ChangeTime": {"Main": 1.5},
                                    "DefaultAnimationCurve": ease},
        },
        "CameraFieldView": [50, 55],
        # The showcase soldier stands where the camera looks: the first place in the skin shop (its camera
        # keeps to the middle of the scene), the middle one in the menu, between the title and start.
        "MianRolePos": [[0, 0, 4.5], [3.5, 0, 4.5], [1.2, 0, 0]],
    }
    clips = [{"Name": "Move", "isLoop": True, "FrameRange": [0, 24]},
             {"Name": "Attack", "isLoop": False, "FrameRange": [25, 45]},
             {"Name": "Die", "isLoop": False, "FrameRange": [46, 76]},
             {"Name": "Idle", "isLoop": True, "FrameRange": [77, 107]}]
    gpu = {"GPUCurve": "Linear", "ClipInfos": {"DAOBIN": clips, "QIANGBIN": clips, "QIBING": clips},
           "UniversalRole": "UniversalRole"}
    write("gameconfig", "gameconfig.json", {"assets": [
        {"key": "GameContentValueConfig", "type": "GameContentValueConfig", "value": content},
        {"key": "GameAILevelConfig", "type": "GameAILevelConfig",
         "value": {"PlayerAiDatas": presets, "PlayerBotAiData": bot}},
        {"key": "GamegGuideConfigs", "type": "GuideConfigs", "file": "GamegGuideConfigs.json"},
        {"key": "GameADConfig", "type": "GameADConfig", "value": ad},
        {"key": "GameGPUConfig", "type": "GameGPUConfig", "value": gpu},
        {"key": "GameCameraConfig", "type": "GameCameraConfig", "value": camera},
        {"key": "GameConfig", "type": "GameConfig", "value": {"Frame": 60}},
    ]})


def mesh(name):
    return {"type": "MeshRenderer", "mesh": name}


def tower_piece(kind, piece):
    # Every piece takes its side's colours; the top one also carries the side's banner.
    obj = {"components": [{"type": "Floor", "ColorParts": 1}, mesh(f"{kind}_{piece}")]}
    if piece == "Top":
        obj["children"] = [{"name": "Banner", "position": BANNER_ANCHORS[kind], "components": [
            mesh("Banner_0"), {"type": "BannerSelector"}]}]
    return obj


def models():
    build = [prefab("Tower", {"name": "Tower", "layer": 9, "tag": "House", "components": [
        {"type": "BoxCollider", "size": [2, 1, 2], "center": [0, 0.5, 0]}, {"type": "BuildAI"}]})]
    for kind in KINDS:
        for piece in ["Bottom", "Floor", "Top"]:
            build.append(prefab(f"{kind}_{piece}", tower_piece(kind, piece)))
    build.append(prefab("BuildMeg", {"name": "BuildMeg", "children": [
        {"name": "UIPanel", "components": [{"type": "Com_BuildMeg"}]}]}))
    write("build", "build.json", {"assets": build})
    write("barrier", "barrier.json", {"assets": [
        prefab("Box", {"layer": 12, "components": [
            mesh("Box"), {"type": "BoxCollider", "size": [1, 1.5, 1], "center": [0, 0.75, 0]}]}),
        prefab("Circle", {"layer": 12, "components": [
            mesh("Circle"), {"type": "CapsuleCollider", "radius": 0.5, "height": 1.5, "center": [0, 0.75, 0]}]}),
    ]})
    write("lines", "lines.json", {"assets": [prefab("Bule", {"name": "Bule", "children": [
        {"name": "Line", "layer": 11, "euler": [90, 0, 0], "components": [
            {"type": "LineRenderer", "startWidth": 0.45, "endWidth": 0.45, "sortingLayer": "Line"},
            {"type": "BoxCollider", "size": [0, 0, 0]}]}]})]})
    tiles = []
    for name in TILES:
        layer = 13 if name in BLOCKING else 10
        tiles.append(prefab(name, {"layer": layer, "components": [
            {"type": "Floor", "ColorParts": 1}, mesh(name),
            {"type": "BoxCollider", "size": [1, 1, 1], "center": [0, 0, 0]}]}))
    write("plane", "plane.json", {"assets": tiles})
    maps = ["Map_GreenFields", "Map_AutumnValley", "Map_SnowyPass", "Map_DesertOasis"]
    write("map", "map.json", {"assets": [prefab(m, {"components": [{"type": "Floor", "ColorParts": 2}, mesh(m)]})
                                       for m in maps]})


if __name__ == "__main__":
    # The level designs and the level table come from data/levels/ through `siegeline --build-levels`.
    tuning()
    models()

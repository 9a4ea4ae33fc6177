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
    presets = [
        # From passive to sharp.
        {"StartActTime": 8, "ActWaitTime": 4, "AttackWeight": 1, "SelfAddWeight": 3},
        {"StartActTime": 6, "ActWaitTime": 3, "AttackWeight": 2, "SelfAddWeight": 2},
        {"StartActTime": 5, "ActWaitTime": 2.5, "AttackWeight": 3, "SelfAddWeight": 2, "IsKnowSaveLow": True},
        {"StartActTime": 4, "ActWaitTime": 2, "AttackWeight": 3, "SelfAddWeight": 2, "IsKnowSaveLow": True,
         "IsKnowSpecialTower": True},
        {"StartActTime": 3, "ActWaitTime": 1.5, "AttackWeight": 4, "SelfAddWeight": 2, "IsKnowSaveLow": True,
         "IsKnowSpecialTower": True, "IsTryingCutPath": True},
        {"StartActTime": 2, "ActWaitTime": 1, "AttackWeight": 5, "SelfAddWeight": 2, "IsKnowSaveLow": True,
         "IsKnowSpecialTower": True, "IsTryingCutPath": True, "IsDefence": True},
    ]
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
            "SkinShop": {"FieldOfView": 40, "Pos": [0, 4, -6], "Angle": [15, 0, 0], "ShadowDistance": 20,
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
        "MianRolePos": [[-1.2, 0, 0], [0, 0, 0], [1.2, 0, 0]],
    }
    clips = [{"Name": "Move", "isLoop": True, "FrameRange": [0, 24]},
             {"Name": "Attack", "isLoop": False, "FrameRange": [25, 45]},
             {"Name": "Die", "isLoop": False, "FrameRange": [46, 76]},
             {"Name": "Idle", "isLoop": True, "FrameRange": [77, 107]}]
    gpu = {"GPUCurve": "Linear", "ClipInfos": {"DAOBIN": clips, "QIANGBIN": clips, "QIBING": clips},
           "UniversalRole": "UniversalRole"}
    write("gameconfig", "gameconfig.json", {"assets": [
        {"key": "GameContentValueConfig", "type": "GameContentValueConfig", "value": content},
        {"key": "GameAILevelConfig", "type": "GameAILevelConfig", "value": {"PlayerAiDatas": presets}},
        {"key": "GamegGuideConfigs", "type": "GuideConfigs", "file": "GamegGuideConfigs.json"},
        {"key": "GameADConfig", "type": "GameADConfig", "value": ad},
        {"key": "GameGPUConfig", "type": "GameGPUConfig", "value": gpu},
        {"key": "GameCameraConfig", "type": "GameCameraConfig", "value": camera},
        {"key": "GameConfig", "type": "GameConfig", "value": {"Frame": 60}},
    ]})


def tower(build_id, side, pos, num, kind="Infantry", kind_type="Normal", max_num=95):
    return {"BuildId": build_id, "GroupType": side, "Pos": [pos[0], 0, pos[1]], "StartNum": num,
            "ShowRoleType": kind, "TowerType": kind_type, "MaxNum": max_num}


def level(level_id, towers, ais, barriers=(), holes=(), blocked=()):
    ids = [t["BuildId"] for t in towers]
    for t in towers:
        t["CanLinkBuildId"] = [i for i in ids if i != t["BuildId"] and (t["BuildId"], i) not in blocked
                               and (i, t["BuildId"]) not in blocked]
    return {
        "LevelId": level_id,
        "BuildStartDatas": towers,
        "PlayerAis": ais,
        "MyMapPlaneData": {"MapSize": [8, 12], "MapPos": [0, 0, 0], "MapPosAmend": [0, 0, 0], "MyStyle": "General",
                           "Cells": [{"x": x, "y": y, "Type": "None"} for (x, y) in holes]},
        "BarrierDatas": [{"Id": i + 1, "Type": b[0], "Position": [b[1], 0, b[2]], "Rotation": [0, b[3], 0],
                          "Scale": [b[4], 1, b[5]]} for i, b in enumerate(barriers)],
        "CameraSaveData": {"Postion": [3.5, 17, -1], "Rotation": [70, 0, 0], "FieldOfView": 50},
    }


def ai(side, preset, acts=()):
    return {"AiDataType": "Inside", "GroupType": side, "AILevel": preset,
            "MustDoActs": [{"FromBuildId": a, "ToBuildId": b, "NextWaitTime": w} for (a, b, w) in acts]}


def levels():
    designs = [
        # The first game: the hand points from tower 2 to tower 5, then to tower 4.
        level(10001, [tower(2, "One", (3.5, 1.5), 30), tower(5, "Zero", (1.5, 6), 8), tower(4, "Two", (5.5, 9.5), 12),
                      tower(1, "Zero", (5.5, 5.5), 6)],
              [ai("Two", 0)]),
        level(10002, [tower(1, "One", (1.5, 1.5), 30), tower(2, "Zero", (5.5, 2.5), 10),
                      tower(3, "Zero", (2, 6), 12, "Cavalry"), tower(4, "Two", (5.5, 10), 20),
                      tower(5, "Zero", (6, 6.5), 8)],
              [ai("Two", 0, [(4, 5, 3)])]),
        level(10003, [tower(1, "One", (1.5, 1.5), 30), tower(2, "Zero", (5.5, 2), 10), tower(3, "Zero", (3.5, 6), 15),
                      tower(4, "Two", (1.5, 10.5), 20), tower(5, "Three", (6, 10.5), 20, "Pikeman")],
              [ai("Two", 1), ai("Three", 1)], barriers=[("Box", 3.5, 3.8, 0, 2.5, 0.6)], blocked=[(1, 3)]),
        level(10004, [tower(1, "One", (1, 1.5), 30, "Cavalry"), tower(2, "One", (6, 1.5), 15),
                      tower(3, "Zero", (3.5, 5.5), 20, "Infantry", "Defence"), tower(4, "Two", (1, 10.5), 25),
                      tower(5, "Three", (6, 10.5), 25, "Pikeman"), tower(6, "Zero", (3.5, 9), 10)],
              [ai("Two", 1, [(4, 6, 2)]), ai("Three", 2)],
              barriers=[("Circle", 1.5, 6, 0, 1, 1), ("Box", 5.5, 6, 20, 1.5, 0.6)], holes=[(0, 5), (7, 6)]),
        level(10005, [tower(1, "One", (3.5, 1.5), 35), tower(2, "Zero", (1, 5), 10), tower(3, "Zero", (6, 5), 10),
                      tower(4, "Three", (3.5, 10), 30, "Cavalry", "Attack")],
              [ai("Three", 2)]),
        level(10006, [tower(1, "One", (1, 1.5), 30), tower(2, "One", (6, 1.5), 20, "Pikeman"),
                      tower(3, "Zero", (3.5, 4.5), 15), tower(4, "Zero", (3.5, 7.5), 15, "Cavalry", "Attack"),
                      tower(5, "Two", (1, 10.5), 30), tower(6, "Three", (6, 10.5), 30, "Cavalry")],
              [ai("Two", 2), ai("Three", 2)], barriers=[("Box", 3.5, 6, 90, 1.2, 0.6)]),
        level(10007, [tower(1, "One", (3.5, 1), 40), tower(2, "Zero", (1, 4), 12), tower(3, "Zero", (6, 4), 12),
                      tower(4, "Two", (1, 10.5), 25), tower(5, "Three", (6, 10.5), 25, "Pikeman"),
                      tower(6, "Four", (3.5, 7.5), 25, "Cavalry")],
              [ai("Two", 2), ai("Three", 2), ai("Four", 3)]),
        level(10008, [tower(1, "One", (1, 1.5), 35), tower(2, "One", (6, 1.5), 20, "Cavalry"),
                      tower(3, "Zero", (3.5, 6), 25, "Infantry", "Defence"), tower(4, "Two", (1, 10.5), 30),
                      tower(6, "Four", (6, 10.5), 30, "Pikeman", "Attack")],
              [ai("Two", 3), ai("Four", 3)], holes=[(3, 3), (4, 3)]),
        level(10009, [tower(1, "One", (3.5, 1.5), 40, "Pikeman"), tower(2, "Zero", (1, 5.5), 15),
                      tower(3, "Zero", (6, 5.5), 15, "Cavalry"), tower(4, "Three", (1, 10.5), 30),
                      tower(5, "Four", (6, 10.5), 30, "Cavalry", "Attack")],
              [ai("Three", 3), ai("Four", 3)]),
        level(10010, [tower(1, "One", (1, 1.5), 40), tower(2, "One", (6, 1.5), 30, "Cavalry"),
                      tower(3, "Zero", (3.5, 5), 20, "Pikeman", "Defence"), tower(4, "Two", (1, 10.5), 30),
                      tower(5, "Three", (6, 10.5), 30, "Pikeman"), tower(6, "Four", (3.5, 8.5), 30, "Cavalry")],
              [ai("Two", 3), ai("Three", 4), ai("Four", 4)]),
    ]
    write("config", "LevelConfigCategory.json", {"LevelConfigs": designs})


def mesh(name, **fields):
    return {"type": "MeshRenderer", "mesh": name, **fields}


def tower_piece(kind, piece):
    obj = {"components": [{"type": "Floor", "ColorParts": 1}, mesh(f"{kind}_{piece}")]}
    if piece == "Top":
        # The banner starts as the neutral flag; its selector swaps the shape when the side colour changes.
        obj["children"] = [{"name": "Banner", "position": BANNER_ANCHORS[kind],
                            "components": [mesh("Banner_0"), {"type": "BannerSelector"}]}]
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
    tuning()
    levels()
    models()

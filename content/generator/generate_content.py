#!/usr/bin/env python3
"""Writes the sample content tree into a folder, laid out as the content server serves it.

    generate_content.py [--draco-encoder PATH] OUTDIR

The text files under content/ (master files, language files, catalogs) are copied as
they are; models, pictures and sounds are built here, because they are binary and we
do not commit them. The output is the same, byte for byte, on every run.

One sub-model of the world is Draco-compressed by the build's own tool hv-draco-encode
(devserver/tools), found by --draco-encoder, else the environment variable
HV_DRACO_ENCODE, else on PATH.
"""

import argparse
import base64
import gzip
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib
from pathlib import Path

from glb import glb_bytes, pad4
from sample_avatars import CATALOG_ENVS, write_avatars
import humanoid_motion
from emote_thumbnails import emote_thumbnail
from ui_art import write_gem_packs, write_ui_art
import sample_videos

CONTENT_DIR = Path(__file__).resolve().parent.parent

# Top-level folders of content/ that the server serves; everything else (this
# generator, the README) stays behind.
SERVED_FOLDERS = ("worlds", "lms", "avatar", "text", "animation", "legal")

WORLD_DIR = "worlds/novim-skyland"

# Option codes of world nodes ("code" of an "ovra_data" entry).
COLLIDER, DEFAULT, MOVE, ROTATE, SWING, DOOR, PHYSICS, LAUNCH = 0, 1, 2, 3, 4, 5, 6, 7
ANIMATION, WARP, SPAWN, GATE, MEDIA, SCREEN, CHECK_POINT, SWITCH = 9, 10, 11, 12, 13, 14, 15, 16
EMISSION, CAMERA, EFFECT, BILLBOARD, INFO_NFT, IGNORE_AMBIENT, INFO_WEBSITE = 17, 20, 22, 23, 25, 27, 29
OWNER_ONLY, NFT, REMOTE_CONTROL, NFT_OUTLINE, VIDEO, TEXT_BOARD = 30, 31, 32, 33, 34, 36
LOTTERY_RESULT, LOTTERY_PRIZE, TIMER_SWITCH, LOTTERY_GET_PRIZE = 38, 39, 40, 41
EFFECT_TOUCHED_POINT, PLATFORM_VISIBILITY, AUDIBLE_DISTANCE, PLAY_SOUND = 42, 43, 44, 45
CUSTOM_TAG, QUIZ_DESCRIPTION, NAME_PLATE, ADDRESS_PLATE, GUIDE, CHANGE_STATUS = 1002, 1003, 1004, 1005, 1006, 1007
PROFILE_IMAGE, EVENT_BOARD, RANKING_BOARD, OPEN_AREA_MAP = 1008, 1009, 1010, 1011
RANKING_BOARD_UPDATE_SWITCH, ENTRANCE_EVENT_SIGN, FIELD_ITEM, RANDOM_APPEARANCE = 1012, 1013, 1014, 1015
WORD_CHECK, GET_ITEM, ITEM_GOT, ITEM_LIGHT, FIELD_ITEM_EFFECT, GAME_VISIBLE = 1016, 1019, 1020, 1021, 1022, 1023
MATCHING_AREA, KUNAI_RAID_SWITCH, RAID_KILL_ZONE, NOVIM_RUN_DETECTOR = 1025, 3001, 3002, 3003
SHEEP_SPAWN_POINT, SHEEP_SHOP, SHEEP_AREA, QK_RESOURCE, QK_TUTORIAL = 4001, 4002, 4003, 5001, 5002


def entry(code, **data):
    return {"code": code, "data": data} if data else {"code": code}


SOLID = entry(COLLIDER, type="box", player=True, camera=True)
# Walk-through decoration: no player collision, seen through when the camera is behind it.
SEE_THROUGH = entry(COLLIDER, type="mesh", player=False, camera=False, see_through=True)

# Nodes of a model: name, material (None: no mesh), translation, scale, option entries.
# Axis texts are the world's own vocabulary: "z" is up, so "move_z" slides a door upwards
# and a "z" platform rides up and down.
WORLD_NODES = [
    ("Ground", "grass", (0, -0.5, 0), (20, 0.5, 20), [SOLID, entry(DEFAULT)]),
    ("SpawnPoint_Default", None, (0, 0.05, 8), (1, 1, 1), [entry(SPAWN, id="default")]),
    ("SpawnPoint_Plaza", None, (0, 0.05, -6), (1, 1, 1), [entry(SPAWN, id="plaza")]),
    ("Switch_Gate", "accent", (3, 0.5, 2), (0.3, 0.5, 0.3),
     [entry(SWITCH, type="toggle", tag="gate", toggle_angle=30.0, default_status=False, is_synchro=True),
      SOLID]),
    ("Door_Gate", "stone", (0, 1.5, 0), (1.5, 1.5, 0.2),
     [entry(DOOR, type="move_z", distance=3.0, auto_close=False),
      entry(SWITCH, tag="gate", type="switch-on"),
      SOLID]),
    ("Platform_Lift", "accent", (-6, 0.25, -4), (1.5, 0.25, 1.5),
     [entry(MOVE, type="straight", direction="z", distance=4.0, speed=1.0, loop=True, turn=True, delay=0.5,
            stop_behavior="return"),
      SOLID]),
    ("TextBoard_Welcome", "stone", (-3, 2.5, 6), (1.5, 1, 0.5),
     [entry(TEXT_BOARD, color="white", speed=40.0, delay=1.0)]),
    ("Screen_Plaza", "screen", (6, 3, -8), (4, 2.25, 0.05), [entry(SCREEN, id="plaza-screen")]),
    ("Screen_Gallery", "screen", (-6, 3, -8), (2, 1.5, 0.05), [entry(SCREEN, id="gallery-screen")]),
    ("Screen_Chat", "screen", (10, 2, 0), (0.05, 1.5, 2.5), [entry(SCREEN, id="chat-screen")]),
    ("Screen_Auction", "screen", (-10, 2, 0), (0.05, 1.5, 2.5), [entry(SCREEN, id="auction-board")]),
    ("Screen_Visitors", "screen", (0, 4, 9.5), (1.5, 0.5, 0.05), [entry(SCREEN, id="visitor-count")]),
    ("Monitor_Intro", "screen", (8, 1.5, 4), (1, 0.6, 0.05),
     [entry(VIDEO, id="intro-video"),
      entry(SWITCH, tag="gate")]),
    ("Windmill_Blades", "accent", (12, 6, 12), (3, 0.3, 0.1),
     [entry(ROTATE, axis="z", speed=30.0, loop=True, on_touch=False, delay=0.0, stop_behavior="stop"),
      entry(SWITCH, tag="windmill", type="switch-off")]),
    ("Switch_Windmill", "accent", (11, 0.5, 10), (0.3, 0.3, 0.3),
     [entry(SWITCH, type="push", tag="windmill", push_depth=0.1, is_synchro=True), SOLID]),
    ("Bell_Pendulum", "stone", (-12, 5, 12), (0.4, 1.2, 0.4),
     [entry(SWING, axis="x", angle=30, speed=1.5, delay=0.0, stop_behavior="return")]),
    ("Crate_Physics", "wood", (4, 0.5, 6), (0.5, 0.5, 0.5),
     [entry(PHYSICS, mass=2.0, axis="y", max_angle=45), SOLID]),
    ("Launcher_Pad", "accent", (-4, 0.05, 2), (1, 0.05, 1),
     [entry(LAUNCH, direction="z", power=12.0, twist=False),
      entry(EFFECT_TOUCHED_POINT, type="sparkle", scale=1.0),
      entry(COLLIDER, type="box", player=True, camera=False)]),
    ("Bouncer_Pad", "accent", (-8, 0.05, 2), (1, 0.05, 1), [entry(LAUNCH, direction="bounce", power=6.0)]),
    ("Bench_Seat", "wood", (6, 0.4, 8), (1.2, 0.2, 0.4), [entry(ANIMATION, name="sit-chair"), SOLID]),
    ("Stage_Wave", None, (0, 0.05, -2), (1, 1, 1), [entry(ANIMATION, name="wave")]),
    ("Warp_Portal", "glow", (8, 1, -4), (0.8, 1, 0.1), [entry(WARP, id="plaza", fade=True, delay=0.5)]),
    ("Frame_Poster", "screen", (-2, 2, -9.5), (1, 1.4, 0.05), [entry(MEDIA, id="poster")]),
    ("Frame_Art", "screen", (2, 2, -9.5), (1, 1, 0.05), [entry(MEDIA, id="frame-art")]),
    ("Frame_Banner", "screen", (0, 5, -9.5), (3, 0.6, 0.05), [entry(MEDIA, id="banner")]),
    ("CheckPoint_Tower", "glow", (-8, 0.05, -8), (1, 0.05, 1), [entry(CHECK_POINT)]),
    ("Lamp_Street", "glow", (2, 3, 4), (0.2, 0.2, 0.2), [entry(EMISSION, tag="lamps")]),
    ("Switch_Lamps", "accent", (2, 0.5, 5), (0.3, 0.3, 0.3),
     [entry(SWITCH, type="toggle", tag="lamp-switch", toggle_angle=20.0, default_status=True), SOLID]),
    ("Lamp_Remote", "glow", (3, 3, 4), (0.2, 0.2, 0.2),
     [entry(REMOTE_CONTROL, type="switch-on", tag="lamp-switch"), entry(EMISSION, tag="lamps")]),
    ("Camera_Overlook", None, (0, 12, 15), (1, 1, 1), [entry(CAMERA, shortcut_key="c")]),
    ("Fountain", "water", (0, 0.3, 4), (1.5, 0.3, 1.5),
     [entry(EFFECT, type="fountain", scale=1.5, xyz_scale=[1.0, 2.0, 1.0], delay=0.0, power=3.0, loop=True,
            cycle=4.0, additional_effect="bounce", collider_size=1.2)]),
    ("Moon_Unlit", "glow", (-15, 18, -15), (2, 2, 2), [entry(IGNORE_AMBIENT)]),
    ("Kiosk_Guide", "wood", (-2, 1, 8), (0.6, 1, 0.4), [entry(INFO_WEBSITE, id="guide-page"), SOLID]),
    ("Desk_Owner", "wood", (9, 0.5, 8), (1, 0.5, 0.5), [entry(OWNER_ONLY), SOLID]),
    ("Frame_NFT", "screen", (4, 2, -9.5), (1, 1, 0.05),
     [entry(NFT, id="frame-1"), entry(NFT_OUTLINE, id="frame-1")]),
    ("Button_NFT", "accent", (4, 0.8, -9.3), (0.2, 0.1, 0.05), [entry(INFO_NFT)]),
    ("Timer_Start", "accent", (-10, 0.5, 8), (0.3, 0.3, 0.3),
     [entry(TIMER_SWITCH, type="push", timer_control="start", timer_type="count-up", time=60.0,
            push_depth=0.1)]),
    ("Timer_Stop", "accent", (-10, 0.5, 10), (0.3, 0.3, 0.3),
     [entry(TIMER_SWITCH, type="toggle", timer_control="stop", timer_type="count-up", toggle_angle=25.0)]),
    ("Sign_MobileOnly", "wood", (5, 1.5, 9), (0.8, 0.5, 0.05),
     [entry(PLATFORM_VISIBILITY, platform=["android", "ios"])]),
    ("Stage_Mic", "trigger", (0, 1, -2), (3, 1, 3), [entry(AUDIBLE_DISTANCE, distance=25.0)]),
    ("Speaker_Chime", "stone", (-3, 1, 4), (0.3, 0.3, 0.3), [entry(PLAY_SOUND, id="chime")]),
    ("Door_Hall", "wood", (-14, 1.5, 0), (0.2, 1.5, 1),
     [entry(DOOR, type="rotate_left", angle=90, auto_close=True, distance=2.0), SOLID]),
    ("Glass_Wall", "glass", (14, 1.5, 0), (0.1, 1.5, 3), [SEE_THROUGH]),
]

def switch_movement_gimmick_nodes():
    """Switches, doors, seats, warps and checkpoints beyond the plaza's own: an area
    switch that opens a sliding stage door while someone stands on it, a door that
    vanishes on touch, a plain seat, a warp gate pair with a spawn point at each end,
    a second checkpoint and a swing on a switch."""
    return [
        ("Switch_StageArea", "trigger", (-2, 0.1, 12), (1, 0.1, 1),
         [entry(SWITCH, type="area2", tag="stage-door", is_synchro=True)]),
        ("Door_Stage", "stone", (-2, 1.5, 15), (1.2, 1.5, 0.2),
         [entry(DOOR, type="move_x-reverse", distance=2.4, auto_close=False),
          entry(SWITCH, tag="stage-door", type="switch-on"), SOLID]),
        ("Door_Hedge", "grass", (12, 1, -2), (0.2, 1, 1.5), [entry(DOOR, type="hide", auto_close=True), SOLID]),
        ("Stool_Plain", "wood", (7, 0.3, 6), (0.4, 0.3, 0.4), [entry(ANIMATION, name="sit"), SOLID]),
        ("Warp_GateA", "glow", (-12, 1, -6), (0.8, 1, 0.1), [entry(WARP, id="gate-b", fade=True, delay=0.0)]),
        ("SpawnPoint_GateA", None, (-12, 0.05, -4), (1, 1, 1), [entry(SPAWN, id="gate-a")]),
        ("Warp_GateB", "glow", (16, 1, 12), (0.8, 1, 0.1), [entry(WARP, id="gate-a", fade=False, delay=0.5)]),
        ("SpawnPoint_GateB", None, (16, 0.05, 10), (1, 1, 1), [entry(SPAWN, id="gate-b")]),
        ("CheckPoint_Garden", "glow", (8, 0.05, 10), (1, 0.05, 1), [entry(CHECK_POINT)]),
        ("Swing_Ride", "wood", (-12, 4, 4), (0.6, 1.5, 0.2),
         [entry(SWING, axis="x-reverse", angle=50, speed=40.0, delay=0.0, stop_behavior="stop"),
          entry(SWITCH, tag="gate", type="switch-on")]),
    ]


WORLD_NODES += switch_movement_gimmick_nodes()


# The gzip-compressed sub-model: the game corner with the custom games' markers.
GAME_CORNER_NODES = [
    ("Floor_Games", "stone", (0, 0, 0), (4, 0.1, 4), [SOLID]),
    ("Switch_Kunai", "accent", (-2, 0.5, -2), (0.3, 0.3, 0.3), [entry(KUNAI_RAID_SWITCH)]),
    ("Zone_Raid", "trigger", (0, -2, 0), (6, 1, 6), [entry(RAID_KILL_ZONE, power=100.0)]),
    ("Goal_Run", "glow", (2, 0.1, 2), (1, 0.1, 1), [entry(NOVIM_RUN_DETECTOR, type="goal")]),
    ("SheepSpawn_1", None, (-3, 0.1, 3), (1, 1, 1), [entry(SHEEP_SPAWN_POINT, id="1")]),
    ("Shop_Sheep", "wood", (3, 0.5, -3), (0.6, 0.5, 0.4), [entry(SHEEP_SHOP, type="wool")]),
    ("Pen_Sheep", "trigger", (-2, 0.1, 2), (2, 1, 2), [entry(SHEEP_AREA, id="1")]),
    ("Resource_Stone", "stone", (1, 0.3, -1), (0.3, 0.3, 0.3), [entry(QK_RESOURCE, type="stone")]),
    ("Tutorial_Step1", "glow", (0, 0.1, -3), (0.5, 0.1, 0.5), [entry(QK_TUTORIAL, type="step", number=1)]),
    ("Area_Matching", "trigger", (0, 0.1, 0), (3, 1, 3), [entry(MATCHING_AREA, id="101")]),
    ("Item_Star", "glow", (1, 1, 1), (0.2, 0.2, 0.2),
     [entry(FIELD_ITEM, number=3), entry(FIELD_ITEM_EFFECT, number=3)]),
    ("Item_Counter", None, (0, 2, -3), (1, 1, 1), [entry(GET_ITEM), entry(ITEM_GOT), entry(ITEM_LIGHT)]),
    ("Crate_Random", "wood", (-1, 0.3, 1), (0.3, 0.3, 0.3), [entry(RANDOM_APPEARANCE)]),
    ("Marker_GameOnly", "glow", (2, 1, -2), (0.2, 0.2, 0.2), [entry(GAME_VISIBLE)]),
]

# The Draco-compressed sub-model: the plaza's arch with its gate and signs.
PLAZA_ARCH_NODES = [
    ("Arch_Left", "stone", (-2, 2, 0), (0.4, 2, 0.4), [SOLID]),
    ("Arch_Right", "stone", (2, 2, 0), (0.4, 2, 0.4), [SOLID]),
    ("Arch_Top", "stone", (0, 4.2, 0), (2.4, 0.3, 0.4), [entry(GATE), SOLID]),
    ("Sign_Arch", "stone", (0, 3.5, 0.5), (1, 0.3, 0.05), [entry(BILLBOARD)]),
    ("Riddle_Stone", "stone", (0, 0.6, 1.5), (0.5, 0.6, 0.5),
     [entry(WORD_CHECK, id="riddle", tag="riddle"), SOLID]),
    ("Map_Stand", "wood", (1.5, 0.8, 1.5), (0.4, 0.8, 0.1), [entry(OPEN_AREA_MAP)]),
]

# A plain binary sub-model: the notice boards of the plaza.
NOTICE_BOARD_NODES = [
    ("Board_Events", "wood", (0, 1.5, 0), (1.5, 1, 0.1), [entry(EVENT_BOARD)]),
    ("Board_Ranking", "wood", (3.5, 1.5, 0), (1.5, 1, 0.1), [entry(RANKING_BOARD)]),
    ("Switch_RankingUpdate", "accent", (3.5, 0.4, 0.3), (0.2, 0.2, 0.2), [entry(RANKING_BOARD_UPDATE_SWITCH)]),
    ("Sign_Entrance", "wood", (-3.5, 1.5, 0), (1.5, 1, 0.1), [entry(ENTRANCE_EVENT_SIGN)]),
    ("Lottery_Board", "screen", (7, 1.5, 0), (1.5, 1, 0.1),
     [entry(LOTTERY_RESULT), entry(LOTTERY_PRIZE)]),
    ("Lottery_Button", "accent", (7, 0.4, 0.3), (0.2, 0.2, 0.2), [entry(LOTTERY_GET_PRIZE)]),
    ("Tag_Custom", None, (0, 3, 0), (1, 1, 1), [entry(CUSTOM_TAG, tag="notice")]),
    ("Quiz_Text", "wood", (-7, 1.5, 0), (1.5, 1, 0.1), [entry(QUIZ_DESCRIPTION)]),
    ("Plate_Name", "wood", (-7, 3, 0), (1, 0.2, 0.05), [entry(NAME_PLATE)]),
    ("Plate_Address", "wood", (-7, 3.4, 0), (1, 0.2, 0.05), [entry(ADDRESS_PLATE)]),
    ("Guide_Arrow", "glow", (0, 0.1, 2), (0.5, 0.05, 0.5), [entry(GUIDE)]),
    ("Pad_Status", "glow", (3, 0.05, 2), (0.8, 0.05, 0.8), [entry(CHANGE_STATUS)]),
    ("Frame_Profile", "screen", (-3.5, 3, 0), (0.6, 0.6, 0.05), [entry(PROFILE_IMAGE)]),
]

WORLD_MATERIALS = {
    "grass": (0.36, 0.62, 0.33, 1.0),
    "stone": (0.72, 0.70, 0.66, 1.0),
    "accent": (0.93, 0.55, 0.20, 1.0),
    "screen": (0.05, 0.05, 0.08, 1.0),
    "wood": (0.55, 0.38, 0.22, 1.0),
    "glow": (1.0, 0.9, 0.6, 1.0),
    "water": (0.30, 0.55, 0.85, 0.8),
    "glass": (0.85, 0.92, 1.0, 0.3),
    # Volumes that only detect players: transparent with alpha 0, so their renderers are hidden.
    "trigger": (1.0, 1.0, 1.0, 0.0),
}
TRANSLUCENT = {"water", "glass", "trigger"}

# The world's models, below the world folder; "field.json" names them.
WORLD_MODELS = [
    # path, scene name, nodes, how the file is stored
    ("models/novim-skyland.glb", "NovimSkyland", WORLD_NODES, "glb"),
    ("models/sub/game-corner.glb.gz", "GameCorner", GAME_CORNER_NODES, "gzip"),
    ("models/sub/plaza-arch.glb", "PlazaArch", PLAZA_ARCH_NODES, "draco"),
    ("models/sub/notice-boards.glb", "NoticeBoards", NOTICE_BOARD_NODES, "glb"),
]

def box_buffer():
    """A cube from -1 to 1: 24 vertices (flat normals per face), 36 indices."""
    faces = [
        ((1, 0, 0), [(1, -1, -1), (1, 1, -1), (1, 1, 1), (1, -1, 1)]),
        ((-1, 0, 0), [(-1, -1, 1), (-1, 1, 1), (-1, 1, -1), (-1, -1, -1)]),
        ((0, 1, 0), [(-1, 1, -1), (-1, 1, 1), (1, 1, 1), (1, 1, -1)]),
        ((0, -1, 0), [(-1, -1, 1), (-1, -1, -1), (1, -1, -1), (1, -1, 1)]),
        ((0, 0, 1), [(1, -1, 1), (1, 1, 1), (-1, 1, 1), (-1, -1, 1)]),
        ((0, 0, -1), [(-1, -1, -1), (-1, 1, -1), (1, 1, -1), (1, -1, -1)]),
    ]
    positions, normals, indices = bytearray(), bytearray(), bytearray()
    for face, (normal, corners) in enumerate(faces):
        for corner in corners:
            positions += struct.pack("<3f", *corner)
            normals += struct.pack("<3f", *normal)
        base = face * 4
        # Counter-clockwise seen from outside: glTF's front face.
        for i in (0, 1, 2, 0, 2, 3):
            indices += struct.pack("<H", base + i)
    return bytes(positions), bytes(normals), bytes(indices)


def node_document(node, mesh_materials):
    """A glTF node of a node row; its mesh is the box of its material's index."""
    name, material, translation, scale, options = node[:5]
    doc = {"name": name, "translation": [float(v) for v in translation]}
    if len(node) > 5:
        doc["rotation"] = [float(v) for v in node[5]]  # x, y, z, w
    if scale != (1, 1, 1):
        doc["scale"] = [float(v) for v in scale]
    if material is not None:
        doc["mesh"] = mesh_materials.index(material)
    if options:
        doc["extras"] = {"ovra_data": options}
    return doc


def build_gltf(scene_name, nodes, materials):
    positions, normals, indices = box_buffer()
    data = positions + normals + indices
    material_names = sorted(materials)
    doc = {
        "asset": {"version": "2.0", "generator": "hv sample content generator"},
        "scene": 0,
        "scenes": [{"name": scene_name, "nodes": [0]}],
        # One root, so the instantiated model has a single root object.
        "nodes": [{"name": scene_name, "children": list(range(1, len(nodes) + 1))}],
        "meshes": [
            {"name": "Box_" + name,
             "primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1}, "indices": 2,
                             "material": index, "mode": 4}]}
            for index, name in enumerate(material_names)
        ],
        "materials": [
            {"name": name,
             "pbrMetallicRoughness": {"baseColorFactor": list(materials[name]),
                                      "metallicFactor": 0.0, "roughnessFactor": 0.9}}
            for name in material_names
        ],
        "accessors": [
            {"bufferView": 0, "componentType": 5126, "count": 24, "type": "VEC3",
             "min": [-1.0, -1.0, -1.0], "max": [1.0, 1.0, 1.0]},
            {"bufferView": 1, "componentType": 5126, "count": 24, "type": "VEC3"},
            {"bufferView": 2, "componentType": 5123, "count": 36, "type": "SCALAR"},
        ],
        "bufferViews": [
            {"buffer": 0, "byteOffset": 0, "byteLength": len(positions), "target": 34962},
            {"buffer": 0, "byteOffset": len(positions), "byteLength": len(normals),
             "target": 34962},
            {"buffer": 0, "byteOffset": len(positions) + len(normals),
             "byteLength": len(indices), "target": 34963},
        ],
        "buffers": [{
            "byteLength": len(data),
            "uri": "data:application/octet-stream;base64," + base64.b64encode(data).decode("ascii"),
        }],
    }
    doc["nodes"] += [node_document(node, material_names) for node in nodes]
    return json.dumps(doc, indent=2, ensure_ascii=False) + "\n"


def write_text(path, text):
    path.parent.mkdir(parents=True, exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write(text)


def copy_served_files(out_dir):
    for folder in SERVED_FOLDERS:
        for source in sorted((CONTENT_DIR / folder).rglob("*")):
            if source.is_file():
                target = out_dir / source.relative_to(CONTENT_DIR)
                target.parent.mkdir(parents=True, exist_ok=True)
                shutil.copyfile(source, target)


# --- Audio: the app's and the package-common audio masters, their mixers and clips ---
# The catalog "audio/catalog.json" lists every address the audio service loads. The
# clips are synthesised by audio_synth (22 kHz, 16-bit mono WAV): the music is a short
# loop, the interface's taps and dialogs have their own sounds, the jingles rise or
# fall, and every other effect is a short glide of its own pitch.

import audio_synth

AUDIO_DIR = "audio"
PACKAGE_AUDIO = "Packages/com.halvern.av/Runtime/Audio/AutoRegistered"

# The app master's effects in id order: alphabetical, but se_mine_switch, which was
# added last and keeps the last id. The content build keeps seven of them as MP3 files;
# the sample serves every effect as a WAV tone, so those seven keep their ".mp3"
# addresses over ".wav" files (a clip's format comes from its file).
APP_SE_NAMES = [
    "se_action_jump", "se_appear_target", "se_attack_liquid", "se_attack_poison", "se_boss_atk_hipdrop",
    "se_boss_atk_jump", "se_boss_atk_kick", "se_boss_atk_meteor", "se_boss_atk_poison",
    "se_boss_atk_swing_around_1", "se_boss_atk_swing_around_2", "se_boss_atk_swing_down_1",
    "se_boss_atk_swing_down_2", "se_boss_dead", "se_boss_destroy_1", "se_boss_destroy_2", "se_boss_sleeping",
    "se_boss_talk_1", "se_boss_talk_2", "se_boss_talk_3", "se_boss_voice_1", "se_boss_voice_2",
    "se_boss_voice_3", "se_boss_voice_4", "se_boss_voice_5", "se_boss_voice_6", "se_boss_voice_7", "se_burst",
    "se_camera_shutter", "se_chest_open", "se_damage", "se_down", "se_explosion_v1", "se_explosion_v2",
    "se_explosion_v3", "se_explosion_v4", "se_fill", "se_fireworks", "se_gameover", "se_gun",
    "se_item_chest_appear", "se_item_chest_opened", "se_item_drop", "se_item_received",
    "se_jingle_battle_lose", "se_jingle_battle_ready", "se_jingle_battle_start", "se_jingle_battle_win",
    "se_open_door", "se_pick_up_item", "se_player_atk_sword", "se_player_atk_sword_hit",
    "se_player_atk_sword_swing", "se_result_failure", "se_scene_change_01", "se_throw_1", "se_throw_2",
    "se_ui_tap_01", "se_ui_unlock_01", "se_upgrade_end", "se_upgrade_start", "se_water_shot",
    "se_water_splash", "se_mine_switch",
]
APP_SE_MP3 = {"se_boss_atk_hipdrop", "se_boss_atk_swing_around_2", "se_boss_atk_swing_down_2", "se_camera_shutter",
              "se_fireworks", "se_gun", "se_throw_1"}
PACKAGE_SE_FILES = ["se_ui_dialog_close.wav", "se_ui_dialog_open.wav", "se_ui_tap.wav", "se_ui_tap_01.wav"]

AUDIO_MIXER = {
    "groups": ["Master", "Master/BGM", "Master/SE"],
    "exposed": {"MasterVolume": "Master", "BGMVolume": "Master/BGM", "SEVolume": "Master/SE"},
}


def tone_wav(frequency, seconds, rate=8000):
    """A mono 8-bit WAV of a square-ish tone, fading out, integer maths only."""
    frames = int(rate * seconds)
    period = max(2, rate // frequency)
    data = bytearray()
    for i in range(frames):
        level = 40 * (frames - i) // frames
        data.append(128 + (level if (i % period) < period // 2 else -level))
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, rate, rate, 1, 8)
    return header + b"data" + struct.pack("<I", len(data)) + bytes(data)


RISING_JINGLES = {"se_chest_open", "se_item_received", "se_jingle_battle_ready", "se_jingle_battle_start",
                  "se_jingle_battle_win", "se_ui_unlock_01", "se_upgrade_end"}
FALLING_JINGLES = {"se_gameover", "se_jingle_battle_lose", "se_result_failure"}


def effect_wav(name, index):
    if name.startswith("se_ui_tap"):
        return audio_synth.tap()
    if name == "se_ui_dialog_open":
        return audio_synth.dialog_open()
    if name == "se_ui_dialog_close":
        return audio_synth.dialog_close()
    if name in RISING_JINGLES:
        return audio_synth.jingle([72, 76, 79, 84])
    if name in FALLING_JINGLES:
        return audio_synth.jingle([72, 67, 63, 60])
    if name == "se_mine_switch":
        return audio_synth.bell(84, 0.3)
    return audio_synth.blip(48 + (index * 5) % 36, falling=index % 2 == 1)


def write_audio(out_dir):
    root = out_dir / AUDIO_DIR
    assets = []

    def add_clip(address, wav, file=None):
        file = file or address
        path = root / file
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(wav)
        assets.append({"address": address, "type": "audioclip", "file": file})

    def add_json(address, file, document, kind="json"):
        write_text(root / file, json.dumps(document, indent=2) + "\n")
        assets.append({"address": address, "type": kind, "file": file})

    app_se = []
    for i, name in enumerate(APP_SE_NAMES):
        address = "Audio/SE/%s.%s" % (name, "mp3" if name in APP_SE_MP3 else "wav")
        add_clip(address, effect_wav(name, i), file="Audio/SE/%s.wav" % name)
        app_se.append({"assetRef": address, "volume": 1.0})
    add_clip("Audio/BGM/bgm_01.wav", audio_synth.music_loop())
    add_json("Audio/Mixer/AudioMixer.mixer", "Audio/Mixer/AudioMixer.json", dict(AUDIO_MIXER, name="AudioMixer"),
             "audiomixer")
    add_json("Audio/AudioMaster", "Audio/AudioMaster.json", {
        "mixer": "Audio/Mixer/AudioMixer.mixer",
        "bgm": [{"assetRef": "Audio/BGM/bgm_01.wav", "volume": 1.0}],
        "se": app_se,
    })

    package_se = []
    for i, file in enumerate(PACKAGE_SE_FILES):
        address = "%s/AudioAssets/SE/%s" % (PACKAGE_AUDIO, file)
        add_clip(address, effect_wav(file[:-len(".wav")], i))
        package_se.append({"assetRef": address, "volume": 1.0})
    mixer_address = "%s/AudioAssets/Mixer/TestMixer.mixer" % PACKAGE_AUDIO
    add_json(mixer_address, "%s/AudioAssets/Mixer/TestMixer.json" % PACKAGE_AUDIO,
             dict(AUDIO_MIXER, name="TestMixer"), "audiomixer")
    add_json("%s/Master/PackageCommonAudioMaster.asset" % PACKAGE_AUDIO,
             "%s/Master/PackageCommonAudioMaster.json" % PACKAGE_AUDIO,
             {"mixer": mixer_address, "bgm": [], "se": package_se})

    write_text(root / "catalog.json",
               json.dumps({"version": 1, "id": "audio", "assets": assets}, indent=2) + "\n")

# --- end of audio ---


# --- Animation: the assets the emote and motion lists name ---
# "animation/emote/emote.json" and "animation/motion/motion.json" are committed text; the
# catalog "animation/catalog.json" (id "animation") lists an asset for every address they
# name (files under "animation/assets/"): clips and override controllers in the engine's JSON formats, thumbnails as
# pictures of the emote's pose (emote_thumbnails), effect sounds as WAV tones.

ANIMATION_DIR = "animation"

# The character's standard machine, whose clips the motion sets replace by name.
PLAYER_STATES = [("Idle", 2.0, True), ("Walk", 1.0, True), ("Run", 0.7, True), ("Jump", 0.6, False),
                 ("Sit", 1.5, True), ("Attack", 0.8, False), ("Death", 1.2, False), ("KnockBack", 0.5, False)]

# The clips the client's standard movement machine loads ("Motion/Standard/<name>").
STANDARD_MOVEMENT = ("Idle", "Walk", "Run", "Jump")
A_POSE_CLIP = "Motion/Pose/APose"

# Which standard clips each motion set replaces.
MOTION_OVERRIDES = {
    "default-knockback": ["KnockBack"],
    "sword": ["Idle", "Run", "Attack"],
    "chair-sit": ["Sit"],
}


def clip_document(name, length, loop, events=(), motion=None):
    """A clip; `motion` names its humanoid motion (humanoid_motion.MOTIONS), if any."""
    doc = {"name": name, "length": length, "loop": loop, "frameRate": 30, "events": list(events)}
    curves = humanoid_motion.curves_for(motion, length, loop) if motion else []
    if curves:
        doc["curves"] = curves
    return doc


def write_animation(out_dir):
    root = out_dir / ANIMATION_DIR
    assets = []

    def add(address, kind, file, data):
        # Beside the lists' own "emote/" and "motion/" folders, whose names differ only in case.
        file = "assets/" + file
        path = root / file
        path.parent.mkdir(parents=True, exist_ok=True)
        if isinstance(data, bytes):
            path.write_bytes(data)
        else:
            write_text(path, json.dumps(data, indent=2, ensure_ascii=False) + "\n")
        assets.append({"address": address, "type": kind, "file": file})

    emotes = json.loads((CONTENT_DIR / ANIMATION_DIR / "emote/emote.json").read_text(encoding="utf-8"))["emotes"]
    for emote in emotes:
        name = emote["name"]["en"]
        # The emote's effects fire at even steps through the clip.
        events = [{"time": round(0.4 * (i + 1), 2), "functionName": "OnEmoteEffect", "stringParameter": effect["id"]}
                  for i, effect in enumerate(emote["effect"])]
        add(emote["aas_clip"], "animationclip", emote["aas_clip"] + ".clip.json",
            clip_document(name, 2.0, emote["id"] == "dance", events, motion=emote["id"]))
        if emote["aas_clip_intro"]:
            add(emote["aas_clip_intro"], "animationclip", emote["aas_clip_intro"] + ".clip.json",
                clip_document(name + "Intro", 0.5, False, motion=emote["id"]))
        add(emote["aas_thumb"], "sprite", emote["aas_thumb"] + ".png", emote_thumbnail(emote["id"]))
        for i, effect in enumerate(emote["effect"]):
            add(effect["aas_se"], "audioclip", effect["aas_se"] + ".wav", tone_wav(500 + 150 * i, 0.1))

    base = {"name": "Player",
            "parameters": [{"name": "Speed", "type": "float", "default": 0}, {"name": "Jump", "type": "trigger"}],
            "states": [{"name": state, "clip": clip_document(state, length, loop, motion=state)}
                       for state, length, loop in PLAYER_STATES]}
    lengths = {state: length for state, length, _ in PLAYER_STATES}
    # The clips of every player's standard movement, which the client's machine plays by name.
    for state, length, loop in PLAYER_STATES:
        if state in STANDARD_MOVEMENT:
            address = "Motion/Standard/" + state
            add(address, "animationclip", address + ".clip.json", clip_document(state, length, loop, motion=state))
    # The creative world's reference avatar stands in it while its bones are measured.
    add(A_POSE_CLIP, "animationclip", A_POSE_CLIP + ".clip.json", clip_document("APose", 1.0, True, motion="APose"))
    motions = json.loads((CONTENT_DIR / ANIMATION_DIR / "motion/motion.json").read_text(encoding="utf-8"))["motions"]
    for motion in motions:
        prefix = "".join(part.capitalize() for part in motion["id"].split("-"))
        overrides = [{"original": state,
                      "clip": clip_document(prefix + state, lengths[state], state != "Attack",
                                            motion=prefix + state if prefix + state in humanoid_motion.MOTIONS
                                            else state)}
                     for state in MOTION_OVERRIDES[motion["id"]]]
        add(motion["aas_aoc"], "animatoroverridecontroller", motion["aas_aoc"] + ".aoc.json",
            {"base": base, "overrides": overrides})

    write_text(root / "catalog.json",
               json.dumps({"version": 1, "id": "animation", "assets": assets}, indent=2) + "\n")

# --- end of animation ---


# --- The world's binary models (GLB), its pictures and its sounds ---

DRACO_EXTENSION = "KHR_draco_mesh_compression"


def mesh_file(positions, normals, indices16):
    """The input of hv-draco-encode: "HVMS", counts, positions, normals, 32-bit indices."""
    vertices, count = len(positions) // 12, len(indices16) // 2
    indices = struct.unpack("<%dH" % count, indices16)
    return b"HVMS" + struct.pack("<II", vertices, count) + positions + normals + struct.pack("<%dI" % count, *indices)


def draco_encode(encoder, positions, normals, indices):
    """The box compressed by hv-draco-encode, with the Draco ids of its two attributes."""
    with tempfile.TemporaryDirectory(prefix="hv-draco-") as work:
        source, target = Path(work) / "box.mesh", Path(work) / "box.drc"
        source.write_bytes(mesh_file(positions, normals, indices))
        run = subprocess.run([encoder, str(source), str(target)], capture_output=True, text=True)
        if run.returncode != 0:
            raise SystemExit("generate-content: %s failed: %s" % (encoder, run.stderr.strip()))
        return target.read_bytes(), json.loads(run.stdout)


def build_glb(scene_name, nodes, materials, draco_encoder=None):
    """A GLB of boxes, one mesh per material used, the nodes' options in their extras.

    With a Draco encoder the box is stored compressed (KHR_draco_mesh_compression, which
    the file then requires) and its accessors have no buffer view of their own."""
    positions, normals, indices = box_buffer()
    used = sorted({node[1] for node in nodes if node[1] is not None})
    accessors = [
        {"componentType": 5126, "count": 24, "type": "VEC3", "min": [-1.0, -1.0, -1.0], "max": [1.0, 1.0, 1.0]},
        {"componentType": 5126, "count": 24, "type": "VEC3"},
        {"componentType": 5123, "count": 36, "type": "SCALAR"},
    ]
    doc = {"asset": {"version": "2.0", "generator": "hv sample content generator"}}
    primitive = {"attributes": {"POSITION": 0, "NORMAL": 1}, "indices": 2, "mode": 4}
    if draco_encoder is None:
        binary = positions + normals + indices
        views = [(0, len(positions), 34962), (len(positions), len(normals), 34962),
                 (len(positions) + len(normals), len(indices), 34963)]
        doc["bufferViews"] = [{"buffer": 0, "byteOffset": offset, "byteLength": length, "target": target}
                              for offset, length, target in views]
        for index, accessor in enumerate(accessors):
            accessor["bufferView"] = index
    else:
        binary, attribute_ids = draco_encode(draco_encoder, positions, normals, indices)
        doc["extensionsUsed"] = [DRACO_EXTENSION]
        doc["extensionsRequired"] = [DRACO_EXTENSION]
        doc["bufferViews"] = [{"buffer": 0, "byteOffset": 0, "byteLength": len(binary)}]
        primitive["extensions"] = {DRACO_EXTENSION: {"bufferView": 0, "attributes": attribute_ids}}
    doc["accessors"] = accessors
    doc["buffers"] = [{"byteLength": len(binary)}]
    doc["materials"] = []
    for name in used:
        material = {"name": name,
                    "pbrMetallicRoughness": {"baseColorFactor": list(materials[name]),
                                             "metallicFactor": 0.0, "roughnessFactor": 0.9}}
        if name in TRANSLUCENT:
            material["alphaMode"] = "BLEND"
        doc["materials"].append(material)
    doc["meshes"] = [{"name": "Box_" + name, "primitives": [dict(primitive, material=index)]}
                     for index, name in enumerate(used)]
    # One root, so the instantiated model has a single root object.
    doc["nodes"] = [{"name": scene_name, "children": list(range(1, len(nodes) + 1))}]
    doc["nodes"] += [node_document(node, used) for node in nodes]
    doc["scene"] = 0
    doc["scenes"] = [{"name": scene_name, "nodes": [0]}]
    return glb_bytes(doc, binary)


def png_bytes(width, height, pixel):
    """An 8-bit RGB PNG; pixel(x, y) gives (r, g, b)."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # filter: none
        for x in range(width):
            rows += bytes(pixel(x, y))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
            + chunk(b"IEND", b""))


def gif_bytes(width, height, palette, frames, delay_cs, screen=None, first_at=(0, 0)):
    """A looping GIF89a of whole frames over one 4-colour table; frames are lists of
    rows of palette indices. The LZW stream sends a clear code before every pixel, so
    every code keeps 3 bits and no decoder ever grows its table. With `screen`, the
    logical screen is that size and the first frame lies at `first_at` on it."""
    assert len(palette) == 4
    screen_w, screen_h = screen or (width, height)
    out = bytearray(b"GIF89a")
    out += struct.pack("<HHBBB", screen_w, screen_h, 0x80 | 0x01, 0, 0)  # global table of 2^(1+1) colours
    for colour in palette:
        out += bytes(colour)
    out += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"  # loop forever
    clear, end = 4, 5
    for number, frame in enumerate(frames):
        left, top = first_at if number == 0 else (0, 0)
        out += b"\x21\xF9\x04" + struct.pack("<BHBB", 0x04, delay_cs, 0, 0)  # keep the frame, no transparency
        out += b"\x2C" + struct.pack("<HHHHB", left, top, width, height, 0)
        out += b"\x02"  # LZW minimum code size
        codes = []
        for row in frame:
            for index in row:
                codes += [clear, index]
        codes.append(end)
        bits, count, data = 0, 0, bytearray()
        for code in codes:
            bits |= code << count
            count += 3
            while count >= 8:
                data.append(bits & 0xFF)
                bits >>= 8
                count -= 8
        if count:
            data.append(bits & 0xFF)
        for i in range(0, len(data), 255):
            block = data[i:i + 255]
            out += bytes([len(block)]) + block
        out += b"\x00"
    out += b"\x3B"
    return bytes(out)


FRAME_ART_SVG = """<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">
  <title>Skyland islands</title>
  <defs>
    <linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#7fb2ea"/>
      <stop offset="1" stop-color="#d9ecff"/>
    </linearGradient>
  </defs>
  <rect width="256" height="256" fill="url(#sky)"/>
  <circle cx="196" cy="60" r="26" fill="#fff3b0"/>
  <path d="M40 150 Q88 110 136 150 L120 190 Q88 210 56 190 Z" fill="#5c9e54"/>
  <path d="M140 120 Q180 96 220 120 L208 150 Q180 164 152 150 Z" fill="#6fae62"/>
  <rect x="84" y="126" width="10" height="24" fill="#8a5a34"/>
</svg>
"""


def write_world_media(out_dir):
    """The pictures and sounds that the world's master files name."""
    world = out_dir / WORLD_DIR
    images = world / "images"
    images.mkdir(parents=True, exist_ok=True)
    # The key visual (the island in the morning, 16:9) and the festival's poster.
    (images / "keyvisual.png").write_bytes(sample_videos.png_from(sample_videos.world_keyvisual(
        "Novim Skyland", (70, 140, 240), (250, 214, 160), (70, 150, 80)), png_bytes))
    (images / "poster.png").write_bytes(sample_videos.png_from(sample_videos.festival_poster(), png_bytes))
    (images / "frame-art.svg").write_bytes(FRAME_ART_SVG.encode("utf-8"))
    # The riddle's picture (what rises every morning over the islands?): the sun coming
    # up behind the island, in two frames.
    palette = [(110, 170, 240), (255, 214, 90), (60, 130, 70), (255, 255, 255)]

    def sunrise(sun_y):
        def index(x, y):
            top = 16 if 8 <= x < 40 else 99
            if y >= top and y < 16 + max(0, 6 - abs(x - 24) // 3):
                return 2  # the island, flat on top, narrowing below
            if (x - 24) ** 2 + (y - sun_y) ** 2 <= 30:
                return 1
            if (y == 4 and 4 <= x < 14) or (y == 6 and 30 <= x < 42):
                return 3  # clouds
            return 0
        return [[index(x, y) for x in range(48)] for y in range(24)]
    (images / "banner.gif").write_bytes(gif_bytes(48, 24, palette, [sunrise(15), sunrise(10)], 80))

    # The screens' videos of the master files.
    sample_videos.festival_video(world / "media" / "plaza-loop.mp4")
    sample_videos.intro_video(world / "media" / "intro.mp4")

    audio = world / "audio"
    audio.mkdir(parents=True, exist_ok=True)
    (audio / "sky-theme.wav").write_bytes(audio_synth.music_loop())
    (audio / "chime.wav").write_bytes(audio_synth.bell(81, 0.6))
    (audio / "bell.wav").write_bytes(audio_synth.bell(72, 0.8))


def world_theme(world, volume=0.6):
    """The world's music: the plaza's loop, written into the world's own folder, and its
    stage entry."""
    audio = world / "audio"
    audio.mkdir(parents=True, exist_ok=True)
    (audio / "theme.wav").write_bytes(audio_synth.music_loop())
    return {"name": "theme", "type": "bgm", "data": {"enable": True, "uri": "audio/theme.wav", "volume": volume}}


def write_world_models(out_dir, draco_encoder):
    for path, scene_name, nodes, storage in WORLD_MODELS:
        data = build_glb(scene_name, nodes, WORLD_MATERIALS, draco_encoder if storage == "draco" else None)
        if storage == "gzip":
            # A fixed time stamp and no file name in the header: the same bytes every run.
            data = gzip.compress(data, compresslevel=9, mtime=0)
        target = out_dir / WORLD_DIR / path
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_bytes(data)


def find_draco_encoder(given):
    for candidate in (given, os.environ.get("HV_DRACO_ENCODE"), shutil.which("hv-draco-encode")):
        if candidate:
            if not os.access(candidate, os.X_OK):
                raise SystemExit("generate-content: the Draco encoder %s is no executable file" % candidate)
            return candidate
    raise SystemExit("generate-content: the world's Draco-compressed model needs hv-draco-encode: build the target "
                     "hv-draco-encode and pass --draco-encoder PATH or set HV_DRACO_ENCODE")

def launch_text_media_showcase_nodes():
    """More nodes of the launch, move, rotate, text, sound, effect and field-item kinds:
    a throw-arc platform, a touch-started turntable, a spinning launcher, a ticker board,
    a sound and an effect on the gate switch, and a second field item with its glow."""
    return [
        ("Platform_Arc", "accent", (12, 0.25, -4), (1, 0.25, 1),
         [entry(MOVE, type="parabolic", direction="x", distance=6.0, speed=3.0, loop=True, turn=True), SOLID]),
        ("Turntable_Touch", "wood", (12, 0.2, 4), (1.5, 0.2, 1.5),
         [entry(ROTATE, axis="z", speed=90.0, loop=True, on_touch=True), SOLID]),
        ("Launcher_Twist", "accent", (-6, 0.05, 6), (1, 0.05, 1),
         [entry(LAUNCH, direction="z", power=9.0, twist=True)]),
        ("TextBoard_Ticker", "stone", (3, 2.5, 6), (2, 1, 0.4),
         [entry(TEXT_BOARD, color="white", speed=60.0, delay=0.5)]),
        ("Speaker_Gate", "stone", (1, 0.5, 1), (0.2, 0.2, 0.2),
         [entry(PLAY_SOUND, id="chime"), entry(SWITCH, tag="gate", type="switch-on")]),
        ("Effect_Gate", None, (-1, 0.5, 1), (1, 1, 1),
         [entry(EFFECT, type="sparkle", scale=1.0), entry(SWITCH, tag="gate", type="switch-on")]),
        ("Item_Coin", "glow", (-4, 1, -2), (0.25, 0.25, 0.05),
         [entry(FIELD_ITEM, number=4), entry(FIELD_ITEM_EFFECT, number=4), SOLID]),
    ]


WORLD_NODES.extend(launch_text_media_showcase_nodes())

def torch(name, translation):
    """A fire that burns from the load on, in view of an arriving player."""
    return (name, None, translation, (1, 1, 1), [entry(EFFECT, type="fire", scale=1.0, loop=True, cycle=0.0)])


# --- The second area: the tutorial world, joined to the plaza by a pair of gates ---
# Gate nodes name the area they lead to in "id" and the spawn point there in "tag".

TUTORIAL_WORLD_DIR = "worlds/novim-skyland-tutorial"


def tutorial_area(out_dir):
    """The tutorial world (model and master files) and the plaza's gate into it, with
    numbered spawn points beside each gate."""
    gate = entry(COLLIDER, type="box", player=True, camera=False)
    plaza_gate_nodes = [
        ("Gate_Tutorial", "glow", (18, 1, 4), (0.8, 1, 0.1), [entry(GATE, id="novim-skyland-tutorial", tag="1"), gate]),
        ("SpawnPoint_1", None, (18, 0.05, 7), (1, 1, 1), [entry(SPAWN, id="1")]),
    ]
    tutorial_nodes = [
        ("Ground", "grass", (0, -0.5, 0), (10, 0.5, 10), [SOLID, entry(DEFAULT)]),
        ("SpawnPoint_Default", None, (0, 0.05, 0), (1, 1, 1), [entry(SPAWN, id="default")]),
        ("SpawnPoint_1", None, (6, 0.05, 3), (1, 1, 1), [entry(SPAWN, id="1")]),
        ("SpawnPoint_2", None, (-6, 0.05, 3), (1, 1, 1), [entry(SPAWN, id="2")]),
        ("Signpost", "wood", (0, 1, -4), (0.2, 1, 0.2), [SOLID]),
        torch("Torch_Signpost", (1.2, 0.05, -2.5)),
        ("Gate_Plaza", "glow", (6, 1, 6), (0.8, 1, 0.1), [entry(GATE, id="novim-skyland", tag="1"), gate]),
        # The island of the tutorial's castle step, its slots named as in the plaza.
        ("skyland_castle", "stone", (-5, 1, -5), (1, 1, 1), [SOLID]),
        ("skyland_mill_01", "wood", (-2.5, 0.5, -5), (0.7, 0.5, 0.7), [SOLID]),
        ("skyland_tower_01", "stone", (2.5, 1.25, -5), (0.4, 1.25, 0.4), [SOLID]),
        ("skyland_watch_01", "wood", (5, 0.75, -5), (0.4, 0.75, 0.4), [SOLID]),
    ]
    # The island's rim: a low fence, and above it a pane of glass that only the player
    # meets, so that nobody walks or jumps off into the sky.
    edge = entry(COLLIDER, type="box", player=True, camera=False)
    for side, (x, z, sx, sz) in {"North": (0, -9.85, 10, 0.15), "South": (0, 9.85, 10, 0.15),
                                 "West": (-9.85, 0, 0.15, 10), "East": (9.85, 0, 0.15, 10)}.items():
        tutorial_nodes.append((f"Fence_{side}", "wood", (x, 0.35, z), (sx, 0.35, sz), [SOLID]))
        tutorial_nodes.append((f"Rim_{side}", "glass", (x, 2.5, z), (sx, 2.5, sz / 3), [edge]))
    if out_dir is None:
        # A real build gives a node only the shapes its entries ask for: the plaza's warps
        # get the trigger volume that their gimmick needs.
        for name, _, _, _, entries in WORLD_NODES:
            codes = [e["code"] for e in entries]
            if WARP in codes and COLLIDER not in codes:
                entries.append(entry(COLLIDER, type="box", player=True, camera=False))
        return plaza_gate_nodes
    world = out_dir / TUTORIAL_WORLD_DIR
    model = world / "models" / "novim-skyland-tutorial.glb"
    model.parent.mkdir(parents=True, exist_ok=True)
    model.write_bytes(build_glb("NovimSkylandTutorial", tutorial_nodes, WORLD_MATERIALS))
    (world / "images").mkdir(parents=True, exist_ok=True)
    (world / "images" / "keyvisual.png").write_bytes(sample_videos.png_from(sample_videos.world_keyvisual(
        "Tutorial Island", (120, 190, 250), (250, 226, 170), (90, 160, 80)), png_bytes))
    master = world / "master"
    field = {"field": {"base_model": "models/novim-skyland-tutorial.glb", "sub_models": [],
                       "background": {"type": "color", "value": "#E6C878"}},
             "last_update": 1766793600}
    environments = [
        {"name": "dawn-light", "type": "ambient-color", "data": {"color": [240, 210, 170], "intensity": 0.8}},
        {"name": "mist", "type": "fog", "data": {"enable": True, "mode": "linear", "color": [230, 200, 160],
                                                 "intensity": 0.05}},
        {"name": "sky", "type": "background", "data": {"color": [230, 200, 120]}},
        {"name": "dusk", "type": "skybox", "data": {"enable": True, "value": "skybox-virtual"}},
        {"name": "gravity", "type": "gravity", "data": {"strength": 9.81}},
        world_theme(world),
    ]
    write_text(master / "field.json", json.dumps(field, indent=2) + "\n")
    write_text(master / "environment.json",
               json.dumps({"current": {"environments": environments}, "origin": {"environments": environments}},
                          indent=2) + "\n")
    write_text(master / "screen.json", json.dumps({"current": {"screens": []}, "origin": {"screens": []}}) + "\n")
    write_text(master / "field_option.json", json.dumps({"info_list": []}) + "\n")
    return plaza_gate_nodes


WORLD_NODES.extend(tutorial_area(None))


# --- The lobby games' worlds: one small arena each, named as the custom-game host knows
# its areas. A matching area's id is its room number; the spawn point of the same
# number is where a match of that room starts. Every world's rules name "raid-battle"
# (the development server's world information), which turns its custom games on. The
# first matching area lies straight ahead of the default spawn point.

# The volume of a trigger gimmick: the importer makes the box collider a trigger.
TRIGGER_BOX = entry(COLLIDER, type="box", player=True, camera=False)


def lobby_nodes(extra):
    return [
        ("Ground", "grass", (0, -0.5, 0), (16, 0.5, 16), [SOLID, entry(DEFAULT)]),
        ("SpawnPoint_Default", None, (0, 0.05, 10), (1, 1, 1), [entry(SPAWN, id="default")]),
        torch("Torch_Spawn", (1.5, 0.05, 7)),
    ] + extra


LOBBY_WORLDS = {
    "novim-bomb": lobby_nodes([
        ("Area_Matching_1", "trigger", (0, 0.5, 5), (2, 0.5, 2), [entry(MATCHING_AREA, id="1"), TRIGGER_BOX]),
        ("Area_Matching_2", "trigger", (6, 0.5, 5), (2, 0.5, 2), [entry(MATCHING_AREA, id="2"), TRIGGER_BOX]),
        # A match of the first area starts on a low stand that looks over the arena.
        ("Stand_1", "stone", (-8, 1.5, -8), (1.5, 1.5, 1.5), [SOLID]),
        ("SpawnPoint_1", None, (-8, 3.05, -8), (1, 1, 1), [entry(SPAWN, id="1")]),
        ("SpawnPoint_2", None, (8, 0.05, -8), (1, 1, 1), [entry(SPAWN, id="2")]),
        ("Zone_Fall", "trigger", (0, -4, 0), (30, 1, 30), [entry(RAID_KILL_ZONE, power=100.0), TRIGGER_BOX]),
    ]),
    "novim-run": lobby_nodes([
        ("Area_Matching_1", "trigger", (0, 0.5, 6), (2, 0.5, 2), [entry(MATCHING_AREA, id="1"), TRIGGER_BOX]),
        ("SpawnPoint_1", None, (0, 0.05, -12), (1, 1, 1), [entry(SPAWN, id="1")]),
        ("Run_Start", "glow", (0, 0.1, -10), (3, 0.1, 0.5), [entry(NOVIM_RUN_DETECTOR, type="start"), TRIGGER_BOX]),
        ("Run_Goal", "glow", (0, 0.1, 12), (3, 0.1, 0.5), [entry(NOVIM_RUN_DETECTOR, type="goal"), TRIGGER_BOX]),
    ]),
    "novim-sheep": lobby_nodes([
        # Each slot's sheep appear in its pen and its player beside it.
        ("SheepSpawn_1", None, (-8, 0.6, -8), (1, 1, 1), [entry(SHEEP_SPAWN_POINT, id="1")]),
        ("SheepSpawn_2", None, (8, 0.6, -8), (1, 1, 1), [entry(SHEEP_SPAWN_POINT, id="2")]),
        ("SpawnPoint_1", None, (-5, 0.05, -5), (1, 1, 1), [entry(SPAWN, id="1")]),
        ("SpawnPoint_2", None, (5, 0.05, -5), (1, 1, 1), [entry(SPAWN, id="2")]),
        ("Shop_Start", "wood", (6, 0.5, -6), (0.6, 0.5, 0.4), [entry(SHEEP_SHOP, type="start")]),
        ("Shop_End", "wood", (6, 0.5, 6), (0.6, 0.5, 0.4), [entry(SHEEP_SHOP, type="end")]),
        ("Pen_1", "trigger", (-8, 0.1, -8), (2, 1, 2), [entry(SHEEP_AREA, id="1"), TRIGGER_BOX]),
        ("Pen_2", "trigger", (8, 0.1, -8), (2, 1, 2), [entry(SHEEP_AREA, id="2"), TRIGGER_BOX]),
    ]),
}


# Each game world's card: its name as the world list shows it, its sky and its ground.
WORLD_CARDS = {
    "novim-bomb": ("Bomb Arena", (60, 40, 90), (240, 130, 80), (110, 80, 70)),
    "novim-run": ("Sky Run", (90, 170, 250), (200, 240, 255), (90, 170, 90)),
    "novim-sheep": ("Sheep Farm", (130, 200, 250), (240, 250, 210), (110, 180, 80)),
    "novim-kunai": ("Kunai Range", (40, 60, 110), (200, 160, 200), (80, 110, 90)),
    "novim-raid": ("Raid Arena", (70, 20, 40), (230, 90, 60), (90, 70, 60)),
    "novim-craft": ("Craft Studio", (110, 160, 240), (250, 200, 150), (170, 140, 100)),
}


def lobby_worlds(out_dir, worlds=None):
    for world_id, nodes in (LOBBY_WORLDS if worlds is None else worlds).items():
        world = out_dir / "worlds" / world_id
        model = world / "models" / (world_id + ".glb")
        model.parent.mkdir(parents=True, exist_ok=True)
        scene_name = "".join(part.capitalize() for part in world_id.split("-"))
        model.write_bytes(build_glb(scene_name, nodes, WORLD_MATERIALS))
        (world / "images").mkdir(parents=True, exist_ok=True)
        name, top, bottom, ground = WORLD_CARDS[world_id]
        (world / "images" / "keyvisual.png").write_bytes(sample_videos.png_from(
            sample_videos.world_keyvisual(name, top, bottom, ground), png_bytes))
        master = world / "master"
        field = {"field": {"base_model": "models/" + world_id + ".glb", "sub_models": [],
                           "background": {"type": "color", "value": "#C8A078"}},
                 "last_update": 1766793600}
        environments = [
            {"name": "noon", "type": "ambient-color", "data": {"color": [250, 240, 220], "intensity": 1.0}},
            {"name": "sky", "type": "skybox", "data": {"enable": True, "value": "sky-day"}},
            {"name": "gravity", "type": "gravity", "data": {"strength": 9.81}},
            world_theme(world),
        ]
        write_text(master / "field.json", json.dumps(field, indent=2) + "\n")
        write_text(master / "environment.json",
                   json.dumps({"current": {"environments": environments}, "origin": {"environments": environments}},
                              indent=2) + "\n")
        write_text(master / "screen.json", json.dumps({"current": {"screens": []}, "origin": {"screens": []}}) + "\n")
        write_text(master / "field_option.json", json.dumps({"info_list": []}) + "\n")

# --- The kunai world: a throwing range. The player spawns behind the start line (+z);
# past it lies the throwable line, and the targets stand further on, towards -z. The
# start line's quarter turn reads as a yaw of -90 once imported, which makes the game's
# throw heading 0 (it adds 90), so the targets' unturned fronts face the players. Stage n is "Target{n}" with its further candidates
# "Target{n}.001", …; the rock in front of the first stage is an obstacle. The world's
# rule (the development server's world information) names "game-kunai".
START_LINE_TURN = (0.0, 0.70710678, 0.0, 0.70710678)
KUNAI_WORLDS = {
    "novim-kunai": lobby_nodes([
        ("StartLine", "glow", (0, 0.02, 6), (0.08, 0.02, 4), [], START_LINE_TURN),
        ("ThrowableLine", "accent", (0, 0.02, 4), (4, 0.02, 0.08), []),
        ("Target0", "accent", (0, 1.2, -8), (0.6, 0.6, 0.1), [SOLID]),
        ("Target0.001", "accent", (2.5, 1.2, -8), (0.6, 0.6, 0.1), [SOLID]),
        ("Target1", "accent", (-2.5, 1.4, -10), (0.6, 0.6, 0.1), [SOLID]),
        ("Target2", "accent", (0, 1.6, -12), (0.6, 0.6, 0.1), [SOLID]),
        ("Target2.001", "accent", (-3, 1.0, -12), (0.6, 0.6, 0.1), [SOLID]),
        ("Target2.002", "accent", (3, 1.0, -12), (0.6, 0.6, 0.1), [SOLID]),
        ("Rock_Obstacle", "stone", (-1.2, 1.2, -5), (0.5, 0.8, 0.5), [SOLID]),
        ("bullet", "stone", (0, -3, 0), (0.04, 0.04, 0.25), []),
        ("sign.001", "wood", (6, 2, -6), (1.5, 1, 0.1), []),
    ]),
}

# The fortress island of the world's owner: one object per skyland slot of the sample
# master, named by the slot's modelId (the castle, a mill, a tower and a watchtower).
# It stands in the plaza's far corner, away from the open stretch the walking tests use.
WORLD_NODES.extend([
    ("skyland_castle", "stone", (12, 1.5, -16), (1.5, 1.5, 1.5), [SOLID]),
    ("skyland_mill_01", "wood", (8, 0.75, -16), (1, 0.75, 1), [SOLID]),
    ("skyland_tower_01", "stone", (4, 2, -16), (0.6, 2, 0.6), [SOLID]),
    ("skyland_watch_01", "wood", (0, 1.25, -16), (0.5, 1.25, 0.5), [SOLID]),
])

# The raid battle's arena ("novim-raid"): a walled field to fight in, the boss's spawn
# point "2", the minions' spawn points and the target they march on, a fall below the
# field that hurts, and two of the fortress island's slots (castle and mill) whose
# facilities melee and bomb hits damage. Its rules name "raid-battle" like the lobby
# worlds', so the custom-game host gives it the raid.
LOBBY_WORLDS["novim-raid"] = lobby_nodes([
    ("SpawnPoint_2", None, (0, 0.05, -10), (1, 1, 1), [entry(SPAWN, id="2")]),
    ("MinionSpawn_1", None, (-8, 0.05, -8), (1, 1, 1), []),
    ("MinionSpawn_2", None, (8, 0.05, -8), (1, 1, 1), []),
    ("MinionSpawn_3", None, (0, 0.05, -12), (1, 1, 1), []),
    ("RaidTarget", "glow", (0, 0.25, 0), (0.5, 0.25, 0.5), [SOLID]),
    ("Wall_North", "stone", (0, 1, -16), (16, 1, 0.3), [SOLID]),
    ("Wall_West", "stone", (-16, 1, 0), (0.3, 1, 16), [SOLID]),
    ("Wall_East", "stone", (16, 1, 0), (0.3, 1, 16), [SOLID]),
    # Closed all round: the raid blocks the respawn after a fall, and a death waits for the
    # ground, so a player blown off the field would fall for ever.
    ("Wall_South", "stone", (0, 1, 16), (16, 1, 0.3), [SOLID]),
    ("skyland_castle", "stone", (-11, 1.5, -12), (1.5, 1.5, 1.5), [SOLID]),
    ("skyland_mill_01", "wood", (11, 0.75, -12), (1, 0.75, 1), [SOLID]),
    ("Zone_Fall", "trigger", (0, -4, 0), (30, 1, 30), [entry(RAID_KILL_ZONE, power=100.0), TRIGGER_BOX]),
])

# The creative world ("novim-craft"): an open lawn to build on, with a few stones to
# stand creations beside. Its rules name "raid-battle", so the custom-game host creates
# the creative world's game (and the raid's bomb, which blows placed cubes up) here.
LOBBY_WORLDS["novim-craft"] = lobby_nodes([
    ("Stone_West", "stone", (-6, 0.4, -4), (0.6, 0.4, 0.6), [SOLID]),
    ("Stone_East", "stone", (6, 0.4, -4), (0.6, 0.4, 0.6), [SOLID]),
])


# --- end of the world's binary files ---


# --- Skyboxes: the skybox catalog of the resource storage ---
# SkyBoxService adds this catalog when an environment names a skybox address that no
# loaded catalog knows. Each entry is a material file in the engine's material format
# (engine/Render/MaterialAssets.h) on the renderer's gradient sky shader.

SKYBOX_DIR = "skybox/vandu-aas/prod/Android"
SKYBOX_CATALOG = "catalog_v0.0.2.json"
SKYBOXES = {
    "sky-day": {"_SkyTint": [0.45, 0.65, 0.95, 1], "_HorizonColor": [0.85, 0.9, 0.95, 1],
                "_GroundColor": [0.35, 0.33, 0.3, 1]},
    "skybox-virtual": {"_SkyTint": [0.35, 0.2, 0.6, 1], "_HorizonColor": [0.9, 0.5, 0.8, 1],
                       "_GroundColor": [0.1, 0.05, 0.2, 1]},
    "semi-realistic-blue-sky": {"_SkyTint": [0.3, 0.55, 0.9, 1], "_HorizonColor": [0.75, 0.85, 0.95, 1],
                                "_GroundColor": [0.4, 0.38, 0.35, 1]},
}


def write_skybox_catalog(out_dir):
    root = out_dir / SKYBOX_DIR
    assets = []
    for address, colors in SKYBOXES.items():
        file = "materials/" + address + ".json"
        material = {
            "shader": "Skybox/Procedural",
            "floats": {"_Exposure": 1.0, "_Rotation": 0.0, "_TintInfluence": 0.0},
            # The renderer multiplies by the tint as it is: white leaves the gradient whole.
            "colors": dict(colors, _Tint=[1.0, 1.0, 1.0, 1]),
        }
        write_text(root / file, json.dumps(material, indent=2) + "\n")
        assets.append({"address": address, "type": "material", "file": file})
    catalog = {"version": 1, "id": "skybox", "assets": assets}
    write_text(root / SKYBOX_CATALOG, json.dumps(catalog, indent=2) + "\n")


# --- Effects: the effect catalog of the resource storage ---
# The area scene adds this catalog when no loaded catalog knows the effect table. The
# table ("Master/EffectMasterData") pairs each effect type the worlds name with the
# address of its particle template and a sound id (-1: none); each template is built
# from its particle file ("<prefab>/System"): one particle system per entry, the
# first on the root, the others as children at their offsets. Sizes are in metres,
# speeds in metres per second; particles rise in a 25 degree cone about local up.

EFFECT_DIR = "effect/vandu-aas/prod/Android"
EFFECT_CATALOG = "catalog.json"
EFFECT_MASTER = "Master/EffectMasterData"
SE_NONE, SE_UI_UNLOCK, SE_PICK_UP_ITEM = -1, 47, 38


def particle_system(name, color, lifetime, speed, size, rate, looping=True, duration=2.0, offset=(0, 0, 0),
                    max_particles=200):
    return {"name": name, "offset": list(offset), "duration": duration, "looping": looping,
            "playOnAwake": True, "startLifetime": lifetime, "startSpeed": speed, "startSize": size,
            "startColor": list(color), "maxParticles": max_particles, "emissionRate": rate}


# type, prefab address, sound id, particle systems
EFFECTS = [
    ("fountain", "Effect/Fountain", SE_NONE,
     [particle_system("Spray", (0.75, 0.9, 1.0, 0.9), 1.0, 3.2, 0.09, 45),
      particle_system("Mist", (0.9, 0.97, 1.0, 0.5), 1.2, 0.8, 0.15, 6, offset=(0, 0.2, 0))]),
    ("sparkle", "Effect/Sparkle", SE_UI_UNLOCK,
     [particle_system("Sparks", (1.0, 0.92, 0.45, 1.0), 0.6, 2.5, 0.12, 120, looping=False, duration=0.5)]),
    ("fire", "Effect/Fire", SE_NONE,
     [particle_system("Flame", (1.0, 0.55, 0.15, 0.9), 0.8, 1.2, 0.3, 40),
      particle_system("Embers", (1.0, 0.85, 0.3, 1.0), 1.4, 1.8, 0.07, 10)]),
    ("pick-up-aura", "Effect/PickUpAura", SE_PICK_UP_ITEM,
     [particle_system("Aura", (1.0, 0.95, 0.6, 0.85), 0.9, 1.0, 0.22, 80, looping=False, duration=0.8)]),
]


def write_effect_catalog(out_dir):
    root = out_dir / EFFECT_DIR
    assets = [{"address": EFFECT_MASTER, "type": "EffectMasterData", "file": "master/EffectMasterData.json"}]
    table = []
    for kind, prefab, se, systems in EFFECTS:
        file = "particles/" + prefab.split("/")[-1] + ".json"
        write_text(root / file, json.dumps({"systems": systems}, indent=2) + "\n")
        assets.append({"address": prefab + "/System", "type": "particleeffect", "file": file})
        table.append({"type": kind, "prefab": prefab, "seID": se})
    write_text(root / "master/EffectMasterData.json", json.dumps({"effectDataList": table}, indent=2) + "\n")
    catalog = {"version": 1, "id": "effect", "assets": assets}
    write_text(root / EFFECT_CATALOG, json.dumps(catalog, indent=2) + "\n")


# --- The media world ("novim-media"): framed pictures of every format, a video screen
# and a second screen of the same address (one shared projector), an option video, the
# auction board, a chat screen and a visitor count, all on one wall before the spawn
# point. Media nodes stand upright as modelled: a quarter turn about x, their scale
# (width, depth, height), which the media copier reads as the frame's face.

UPRIGHT = (-0.70710678, 0.0, 0.0, 0.70710678)


def upright(name, material, translation, width, height, entries, depth=0.05):
    return (name, material, translation, (width, depth, height), entries, UPRIGHT)


def stand_media_nodes_upright(nodes):
    """The plaza's screens and frames in the same upright form (their boxes look the same)."""
    for i, node in enumerate(nodes):
        codes = {e["code"] for e in node[4]}
        if codes & {SCREEN, MEDIA, VIDEO, NFT} and len(node) == 5:
            x, y, z = node[3]
            nodes[i] = (node[0], node[1], node[2], (x, z, y), node[4], UPRIGHT)


stand_media_nodes_upright(WORLD_NODES)

MEDIA_WORLD_ID = "novim-media"
MEDIA_WORLD_NODES = [
    ("Ground", "grass", (0, -0.5, 0), (12, 0.5, 12), [SOLID, entry(DEFAULT)]),
    ("SpawnPoint_Default", None, (0, 0.05, 2.2), (1, 1, 1), [entry(SPAWN, id="default")]),
    ("Wall", "stone", (0, 1.6, -0.4), (7, 1.6, 0.2), [SOLID]),
    torch("Torch_Gallery", (1.5, 0.05, 1.0)),
    upright("Screen_Video", "screen", (0, 1.45, 0), 1.2, 0.675, [entry(SCREEN, id="media-video")]),
    upright("Screen_VideoMirror", "screen", (-2.6, 1.45, 0), 0.8, 0.45, [entry(SCREEN, id="media-video-mirror")]),
    upright("Monitor_Loop", "screen", (2.6, 1.45, 0), 0.8, 0.45, [entry(VIDEO, id="media-loop")]),
    upright("Frame_Png", "screen", (-3.0, 0.35, 0), 0.3, 0.3, [entry(MEDIA, id="art-png")]),
    upright("Frame_Jpeg", "screen", (-1.8, 0.35, 0), 0.3, 0.3, [entry(MEDIA, id="art-jpeg")]),
    upright("Frame_Gif", "screen", (1.8, 0.35, 0), 0.3, 0.3, [entry(MEDIA, id="art-gif")]),
    upright("Frame_Svg", "screen", (3.0, 0.35, 0), 0.3, 0.3, [entry(MEDIA, id="art-svg")]),
    upright("Screen_Auction", "screen", (-4.6, 1.45, 0), 1.0, 0.5, [entry(SCREEN, id="media-auction")]),
    upright("Screen_Chat", "screen", (4.6, 1.45, 0), 1.0, 0.5, [entry(SCREEN, id="media-chat")]),
    upright("Screen_Visitors", "screen", (0, 2.6, 0), 0.6, 0.27, [entry(SCREEN, id="media-visitors")]),
]

def media_world(out_dir):
    world = out_dir / "worlds" / MEDIA_WORLD_ID
    model = world / "models" / (MEDIA_WORLD_ID + ".glb")
    model.parent.mkdir(parents=True, exist_ok=True)
    model.write_bytes(build_glb("NovimMedia", MEDIA_WORLD_NODES, WORLD_MATERIALS))
    images = world / "images"
    images.mkdir(parents=True, exist_ok=True)
    images.joinpath("keyvisual.png").write_bytes(sample_videos.png_from(sample_videos.world_keyvisual(
        "Media Gallery", (40, 48, 68), (150, 120, 170), (90, 90, 110)), png_bytes))
    images.joinpath("art.png").write_bytes(png_bytes(
        32, 32, lambda x, y: (250, 120 + x * 4, 60) if (x // 8 + y // 8) % 2 else (40, 90, 200)))
    images.joinpath("art.svg").write_bytes(FRAME_ART_SVG.encode("utf-8"))
    palette = [(10, 10, 30), (255, 80, 80), (80, 220, 120), (250, 250, 250)]
    # A 24x24 screen whose first frame (12x12, red and white rings) lies at (8, 4).
    ring = [[1 if max(abs(x - 5.5), abs(y - 5.5)) > 3 else 3 for x in range(12)] for y in range(12)]
    green = [[2] * 12 for _ in range(12)]
    images.joinpath("art.gif").write_bytes(gif_bytes(12, 12, palette, [ring, green], 40, (24, 24), (8, 4)))
    sample_videos.festival_video(world / "media/screen.mp4")
    sample_videos.intro_video(world / "media/loop.mp4")
    # The JPEG is the festival's poster, encoded by FFmpeg.
    subprocess.run([shutil.which("ffmpeg"), "-v", "error", "-y", "-i", "-", "-frames:v", "1", "-map_metadata", "-1",
                    "-fflags", "+bitexact", "-flags:v", "+bitexact", str(images / "art.jpg")],
                   input=sample_videos.png_from(sample_videos.festival_poster(64, 64), png_bytes), check=True)

    master = world / "master"
    field = {"field": {"base_model": "models/" + MEDIA_WORLD_ID + ".glb", "sub_models": [],
                       "background": {"type": "color", "value": "#283044"}},
             "last_update": 1766793600}
    environments = [
        {"name": "gallery", "type": "ambient-color", "data": {"color": [240, 240, 250], "intensity": 1.0}},
        {"name": "sky", "type": "skybox", "data": {"enable": True, "value": "semi-realistic-blue-sky"}},
        {"name": "gravity", "type": "gravity", "data": {"strength": 9.81}},
        world_theme(world, 0.3),
    ]
    video = {"uri": "media/screen.mp4", "volume": 0.6, "state": "play", "loop": True, "seek_time": 0,
             "play_time": 1766793600}
    screens = [
        {"id": "media-video", "displayName": "Gallery screen", "type": "video", "option": video},
        {"id": "media-video-mirror", "displayName": "Gallery mirror", "type": "video", "option": video},
        {"id": "media-auction", "displayName": "Lantern auction", "type": "auction",
         "option": {"message": "300 gems", "status": True, "bidders": [
             {"uid": "3001", "tid": "mika_sky", "name": "Mika", "profile_image": ""},
             {"uid": "3002", "tid": "ren_sky", "name": "Ren", "profile_image": ""}]}},
        {"id": "media-chat", "displayName": "Gallery chat", "type": "chat", "option": {}},
        {"id": "media-visitors", "displayName": "Visitors", "type": "avatar_count",
         "option": {"message": "Visitors now", "count": "12"}},
    ]
    options = {"info_list": [],
               "images": [{"id": "art-png", "url": "images/art.png"}, {"id": "art-jpeg", "url": "images/art.jpg"},
                          {"id": "art-gif", "url": "images/art.gif"}, {"id": "art-svg", "url": "images/art.svg"}],
               "videos": [{"id": "media-loop", "url": "media/loop.mp4", "volume": 0.4, "distance": 12}],
               "se_list": []}
    write_text(master / "field.json", json.dumps(field, indent=2) + "\n")
    write_text(master / "environment.json",
               json.dumps({"current": {"environments": environments}, "origin": {"environments": environments}},
                          indent=2) + "\n")
    write_text(master / "screen.json",
               json.dumps({"current": {"screens": screens}, "origin": {"screens": screens}}, indent=2) + "\n")
    write_text(master / "field_option.json", json.dumps(options, indent=2) + "\n")
    write_text(world / "LICENSE.md",
               "The pictures, videos and sounds of this world are made by the project's content generator "
               "(the text in Noto Sans CJK, SIL Open Font License 1.1) and are free to use without "
               "restriction.\n")


# The avatar shop's tab cells (its grid style), one picture per tab the catalogue names:
# a sample of what the tab sells on the tab's colour (a skin and a hat drawn from their
# models, an icon for the others).
SHOP_TAB_COLOURS = {"avatar": (236, 120, 90), "item": (90, 170, 240), "emote": (250, 200, 70),
                    "gem": (120, 210, 140), "package": (180, 120, 220)}
SHOP_TAB_GLYPHS = {"emote": 0xF118, "gem": 0xF219, "package": 0xF06B}  # smile, diamond, gift


def glyph_tile(colour, glyph=None, side=128, glyph_colour=(255, 255, 255)):
    """A rounded tile of `colour` with an icon font glyph in the middle, drawn four times
    larger and scaled down."""
    from PIL import Image, ImageDraw, ImageFont
    from ui_art import find_icon_font
    scale = 4
    big = Image.new("RGBA", (side * scale, side * scale), (255, 255, 255, 0))
    draw = ImageDraw.Draw(big)
    draw.rounded_rectangle((0, 0, side * scale - 1, side * scale - 1), radius=side * scale // 8, fill=colour + (255,))
    if glyph is not None:
        font = ImageFont.truetype(find_icon_font(), side * scale * 5 // 10, layout_engine=ImageFont.Layout.BASIC)
        left, top, right, bottom = draw.textbbox((0, 0), chr(glyph), font=font)
        x = (side * scale - (right - left)) / 2 - left
        y = (side * scale - (bottom - top)) / 2 - top
        draw.text((x + 8, y + 10), chr(glyph), font=font, fill=(0, 0, 0, 60))
        draw.text((x, y), chr(glyph), font=font, fill=glyph_colour + (255,))
    return big.resize((side, side), Image.LANCZOS)


def image_png(image):
    import io
    out = io.BytesIO()
    image.save(out, format="PNG", optimize=False, compress_level=9)
    return out.getvalue()


# The presents' and gachas' pictures the development server names (shop/art/<id>.png).
SHOP_ART = {
    "gold": ((255, 193, 46), 0xF155, (255, 248, 220)),     # a coin's dollar sign
    "gem": ((66, 200, 244), 0xF219, (255, 255, 255)),      # diamond
    "emote": ((250, 200, 70), 0xF118, (255, 255, 255)),    # smile
    "gacha-gem": ((120, 80, 200), 0xF06B, (255, 214, 90)),  # a gift in gold
    "gacha-free": ((90, 170, 240), 0xF06B, (230, 236, 245)),  # a gift in silver
}


def write_shop_art(out_dir):
    art = out_dir / "shop" / "art"
    art.mkdir(parents=True, exist_ok=True)
    for name, (colour, glyph, glyph_colour) in SHOP_ART.items():
        (art / (name + ".png")).write_bytes(image_png(glyph_tile(colour, glyph, 128, glyph_colour)))


def write_shop_tabs(out_dir):
    import io
    from PIL import Image, ImageDraw
    from sample_avatars import thumbnail
    tabs = out_dir / "shop" / "tabs"
    tabs.mkdir(parents=True, exist_ok=True)
    side = 128
    for tab, (r, g, b) in SHOP_TAB_COLOURS.items():
        image = glyph_tile((r, g, b), SHOP_TAB_GLYPHS.get(tab), side)
        if tab in ("avatar", "item"):
            sample = "avatar-sample_vrm1" if tab == "avatar" else "item-sample_hat"
            picture = Image.open(io.BytesIO(thumbnail(sample, (r, g, b), "256"))).convert("RGBA").resize(
                (side - 16, side - 16), Image.LANCZOS)
            mask = Image.new("L", picture.size, 0)
            ImageDraw.Draw(mask).rounded_rectangle((0, 0, picture.size[0] - 1, picture.size[1] - 1), radius=side // 10,
                                                   fill=255)
            image.paste(picture, (8, 8), mask)
        (tabs / (tab + ".png")).write_bytes(image_png(image))


def main(argv):
    parser = argparse.ArgumentParser(prog="generate-content", description=__doc__.splitlines()[0])
    parser.add_argument("--draco-encoder", help="path of hv-draco-encode")
    parser.add_argument("out_dir", metavar="OUTDIR")
    args = parser.parse_args(argv[1:])
    draco_encoder = find_draco_encoder(args.draco_encoder)
    out_dir = Path(args.out_dir)
    out_dir.mkdir(parents=True, exist_ok=True)
    copy_served_files(out_dir)
    write_world_models(out_dir, draco_encoder)
    write_world_media(out_dir)
    write_shop_tabs(out_dir)
    write_shop_art(out_dir)
    write_audio(out_dir)
    write_animation(out_dir)
    write_ui_art(out_dir)
    write_gem_packs(out_dir)
    write_avatars(out_dir)
    write_skybox_catalog(out_dir)
    write_effect_catalog(out_dir)
    tutorial_area(out_dir)
    lobby_worlds(out_dir)
    lobby_worlds(out_dir, KUNAI_WORLDS)
    media_world(out_dir)
    # The development advertisement network's rewarded video: gems and a count-down.
    sample_videos.gem_ad_video(out_dir / "ads" / "rewarded.mp4")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

#!/usr/bin/env python3
"""Writes the sample content tree into a folder, laid out as the content server serves it.

    generate_content.py OUTDIR

The text files under content/ (master files, language files, catalogs) are copied as
they are; the models are built here, because they carry binary buffers that we do not
commit. The output is the same, byte for byte, on every run.
"""

import base64
import json
import shutil
import struct
import sys
import zlib
from pathlib import Path

CONTENT_DIR = Path(__file__).resolve().parent.parent

# Top-level folders of content/ that the server serves; everything else (this
# generator, the README) stays behind.
SERVED_FOLDERS = ("worlds", "lms", "avatar", "text", "animation")

WORLD_MODEL = "worlds/novim-skyland/models/novim-skyland.gltf"
AVATAR_MODEL = "avatar/vandu-aas/dev/Android/skins/avatar-sample_box.gltf"

# Option codes of world nodes.
COLLIDER, MOVE, DOOR, SPAWN, SCREEN, SWITCH, VIDEO, TEXT_BOARD = 0, 2, 5, 11, 14, 16, 34, 36

SOLID = {"code": COLLIDER, "data": {"type": "box", "player": True, "camera": True}}

# The world's nodes: name, material (None: no mesh), translation, scale, option entries.
# Axis texts are the world's own vocabulary: "z" is up, so "move_z" slides a door upwards
# and a "z" platform rides up and down.
WORLD_NODES = [
    ("Ground", "grass", (0, -0.5, 0), (20, 0.5, 20), [SOLID]),
    ("SpawnPoint_Default", None, (0, 0.05, 8), (1, 1, 1),
     [{"code": SPAWN, "data": {"id": "default"}}]),
    ("Switch_Gate", "accent", (3, 0.5, 2), (0.3, 0.5, 0.3),
     [{"code": SWITCH, "data": {"type": "toggle", "tag": "gate", "toggle_angle": 30.0,
                                "default_status": False, "is_synchro": True}},
      SOLID]),
    ("Door_Gate", "stone", (0, 1.5, 0), (1.5, 1.5, 0.2),
     [{"code": DOOR, "data": {"type": "move_z", "distance": 3.0, "auto_close": False}},
      {"code": SWITCH, "data": {"tag": "gate", "type": "switch-on"}},
      SOLID]),
    ("Platform_Lift", "accent", (-6, 0.25, -4), (1.5, 0.25, 1.5),
     [{"code": MOVE, "data": {"type": "straight", "direction": "z", "distance": 4.0,
                              "speed": 1.0, "loop": True, "turn": True, "delay": 0.5,
                              "stop_behavior": "return"}},
      SOLID]),
    ("TextBoard_Welcome", "stone", (-3, 2.5, 6), (1.5, 1, 0.5),
     [{"code": TEXT_BOARD, "data": {"color": "white", "speed": 40.0, "delay": 1.0}}]),
    ("Screen_Plaza", "screen", (6, 3, -8), (4, 2.25, 0.05),
     [{"code": SCREEN, "data": {"id": "plaza-screen"}}]),
    ("Monitor_Intro", "screen", (8, 1.5, 4), (1, 0.6, 0.05),
     [{"code": VIDEO, "data": {"id": "intro-video"}},
      {"code": SWITCH, "data": {"tag": "gate"}}]),
]

WORLD_MATERIALS = {
    "grass": (0.36, 0.62, 0.33, 1.0),
    "stone": (0.72, 0.70, 0.66, 1.0),
    "accent": (0.93, 0.55, 0.20, 1.0),
    "screen": (0.05, 0.05, 0.08, 1.0),
}

AVATAR_NODES = [
    ("Body", "body", (0, 0.9, 0), (0.3, 0.45, 0.2), []),
    ("Head", "body", (0, 1.6, 0), (0.2, 0.2, 0.2), []),
]

AVATAR_MATERIALS = {"body": (0.85, 0.80, 0.95, 1.0)}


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
        for i in (0, 2, 1, 0, 3, 2):
            indices += struct.pack("<H", base + i)
    return bytes(positions), bytes(normals), bytes(indices)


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
    for name, material, translation, scale, options in nodes:
        node = {"name": name, "translation": [float(v) for v in translation]}
        if scale != (1, 1, 1):
            node["scale"] = [float(v) for v in scale]
        if material is not None:
            node["mesh"] = material_names.index(material)
        if options:
            node["extras"] = {"ovra_data": options}
        doc["nodes"].append(node)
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


# --- Audio: the app's and the package-common audio masters, their mixers and tiny clips ---
# The catalog "audio/catalog.json" lists every address the audio service loads; the
# clips are short generated tones (8 kHz, 8-bit mono WAV), one pitch per entry.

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


def write_audio(out_dir):
    root = out_dir / AUDIO_DIR
    assets = []

    def add_clip(address, frequency, seconds, file=None):
        file = file or address
        path = root / file
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(tone_wav(frequency, seconds))
        assets.append({"address": address, "type": "audioclip", "file": file})

    def add_json(address, file, document, kind="json"):
        write_text(root / file, json.dumps(document, indent=2) + "\n")
        assets.append({"address": address, "type": kind, "file": file})

    app_se = []
    for i, name in enumerate(APP_SE_NAMES):
        address = "Audio/SE/%s.%s" % (name, "mp3" if name in APP_SE_MP3 else "wav")
        add_clip(address, 300 + 20 * i, 0.08, file="Audio/SE/%s.wav" % name)
        app_se.append({"assetRef": address, "volume": 1.0})
    add_clip("Audio/BGM/bgm_01.wav", 220, 1.0)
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
        add_clip(address, 600 + 100 * i, 0.06)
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
# name (files under "animation/assets/"): clips and override controllers in the engine's JSON formats, thumbnails as tiny
# PNG pictures, effect sounds as WAV tones.

ANIMATION_DIR = "animation"

# The character's standard machine, whose clips the motion sets replace by name.
PLAYER_STATES = [("Idle", 2.0, True), ("Walk", 1.0, True), ("Run", 0.7, True), ("Jump", 0.6, False),
                 ("Sit", 1.5, True), ("Attack", 0.8, False), ("Death", 1.2, False), ("KnockBack", 0.5, False)]

# Which standard clips each motion set replaces.
MOTION_OVERRIDES = {
    "default-knockback": ["KnockBack"],
    "sword": ["Idle", "Run", "Attack"],
    "chair-sit": ["Sit"],
}


def png_bytes(width, height, rgb):
    """An RGB PNG of one colour with a lighter diagonal, so that it is not blank."""
    rows = bytearray()
    light = tuple(min(255, c + 80) for c in rgb)
    for y in range(height):
        rows.append(0)  # no filter
        for x in range(width):
            rows += bytes(light if x == y or x == width - 1 - y else rgb)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) +
            chunk(b"IEND", b""))


def clip_document(name, length, loop, events=()):
    return {"name": name, "length": length, "loop": loop, "frameRate": 30, "events": list(events)}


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
    for index, emote in enumerate(emotes):
        name = emote["name"]["en"]
        # The emote's effects fire at even steps through the clip.
        events = [{"time": round(0.4 * (i + 1), 2), "functionName": "OnEmoteEffect", "stringParameter": effect["id"]}
                  for i, effect in enumerate(emote["effect"])]
        add(emote["aas_clip"], "animationclip", emote["aas_clip"] + ".clip.json",
            clip_document(name, 2.0, emote["id"] == "dance", events))
        if emote["aas_clip_intro"]:
            add(emote["aas_clip_intro"], "animationclip", emote["aas_clip_intro"] + ".clip.json",
                clip_document(name + "Intro", 0.5, False))
        add(emote["aas_thumb"], "sprite", emote["aas_thumb"] + ".png",
            png_bytes(16, 16, (60 + 40 * index, 120, 200 - 30 * index)))
        for i, effect in enumerate(emote["effect"]):
            add(effect["aas_se"], "audioclip", effect["aas_se"] + ".wav", tone_wav(500 + 150 * i, 0.1))

    base = {"name": "Player",
            "parameters": [{"name": "Speed", "type": "float", "default": 0}, {"name": "Jump", "type": "trigger"}],
            "states": [{"name": state, "clip": clip_document(state, length, loop)}
                       for state, length, loop in PLAYER_STATES]}
    lengths = {state: length for state, length, _ in PLAYER_STATES}
    motions = json.loads((CONTENT_DIR / ANIMATION_DIR / "motion/motion.json").read_text(encoding="utf-8"))["motions"]
    for motion in motions:
        prefix = "".join(part.capitalize() for part in motion["id"].split("-"))
        overrides = [{"original": state, "clip": clip_document(prefix + state, lengths[state], state != "Attack")}
                     for state in MOTION_OVERRIDES[motion["id"]]]
        add(motion["aas_aoc"], "animatoroverridecontroller", motion["aas_aoc"] + ".aoc.json",
            {"base": base, "overrides": overrides})

    write_text(root / "catalog.json",
               json.dumps({"version": 1, "id": "animation", "assets": assets}, indent=2) + "\n")

# --- end of animation ---


def main(argv):
    if len(argv) != 2:
        print("usage: generate-content OUTDIR", file=sys.stderr)
        return 2
    out_dir = Path(argv[1])
    out_dir.mkdir(parents=True, exist_ok=True)
    copy_served_files(out_dir)
    write_text(out_dir / WORLD_MODEL, build_gltf("NovimSkyland", WORLD_NODES, WORLD_MATERIALS))
    write_text(out_dir / AVATAR_MODEL, build_gltf("AvatarSampleBox", AVATAR_NODES, AVATAR_MATERIALS))
    write_audio(out_dir)
    write_animation(out_dir)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

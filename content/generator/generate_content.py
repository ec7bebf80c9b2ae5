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
from pathlib import Path

CONTENT_DIR = Path(__file__).resolve().parent.parent

# Top-level folders of content/ that the server serves; everything else (this
# generator, the README) stays behind.
SERVED_FOLDERS = ("worlds", "lms", "avatar", "text")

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


def main(argv):
    if len(argv) != 2:
        print("usage: generate-content OUTDIR", file=sys.stderr)
        return 2
    out_dir = Path(argv[1])
    out_dir.mkdir(parents=True, exist_ok=True)
    copy_served_files(out_dir)
    write_text(out_dir / WORLD_MODEL, build_gltf("NovimSkyland", WORLD_NODES, WORLD_MATERIALS))
    write_text(out_dir / AVATAR_MODEL, build_gltf("AvatarSampleBox", AVATAR_NODES, AVATAR_MATERIALS))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

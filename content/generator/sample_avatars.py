"""The sample avatars' binary files: VRM skins, item models and thumbnails.

write_avatars(out_dir) writes, under avatar/vandu-aas/<env>/Android/, every model the
avatar catalogs list (skins/*.vrm, items/*.glb) and, under avatar/thumbnail/, the
thumbnails the master files name ("{0}" is 256 or 512). The master files and
catalogs themselves are committed text under content/avatar/.

The skins are one small humanoid written in both VRM versions: a box for every limb and
trunk bone reaching to the next joint, skinned half and half across each joint so that a
bent limb stays whole, a face and hair on the head whose eyes and mouth carry three morph
targets that the expressions bind, a look-at, first-person annotations, meta and one toon
(MToon) material whose texture is a palette of skin, clothes and hair colours. Each skin is
its own person (LOOKS): its palette, hair style and sleeves. Same bytes every run
(standard library only).
"""

import json
import struct
import zlib

import avatar_thumbnails
from glb import glb_bytes, pad4

CATALOG_ENVS = ("dev", "prod")
CATALOG_DIR = "avatar/vandu-aas/{env}/Android"
THUMBNAIL_DIR = "avatar/thumbnail"
THUMBNAIL_SIZES = ("256", "512")

# Bones: (1.0 name, parent, translation from the parent in glTF axes for a model
# facing +Z, box half-extents or None). The thumb uses 1.0's names; 0.x files rename it.
SKELETON = [
    ("hips", None, (0.0, 0.9, 0.0), (0.12, 0.06, 0.08)),
    ("spine", "hips", (0.0, 0.1, 0.0), (0.11, 0.06, 0.07)),
    ("chest", "spine", (0.0, 0.14, 0.0), (0.12, 0.06, 0.08)),
    ("upperChest", "chest", (0.0, 0.12, 0.0), (0.13, 0.05, 0.08)),
    ("neck", "upperChest", (0.0, 0.12, 0.0), (0.03, 0.03, 0.03)),
    ("head", "neck", (0.0, 0.07, 0.0), (0.09, 0.1, 0.09)),
    ("leftEye", "head", (0.035, 0.06, 0.08), None),
    ("rightEye", "head", (-0.035, 0.06, 0.08), None),
    ("leftUpperLeg", "hips", (0.08, -0.06, 0.0), (0.05, 0.18, 0.05)),
    ("leftLowerLeg", "leftUpperLeg", (0.0, -0.38, 0.0), (0.045, 0.18, 0.045)),
    ("leftFoot", "leftLowerLeg", (0.0, -0.38, 0.0), (0.045, 0.03, 0.07)),
    ("leftToes", "leftFoot", (0.0, -0.04, 0.1), (0.04, 0.02, 0.03)),
    ("rightUpperLeg", "hips", (-0.08, -0.06, 0.0), (0.05, 0.18, 0.05)),
    ("rightLowerLeg", "rightUpperLeg", (0.0, -0.38, 0.0), (0.045, 0.18, 0.045)),
    ("rightFoot", "rightLowerLeg", (0.0, -0.38, 0.0), (0.045, 0.03, 0.07)),
    ("rightToes", "rightFoot", (0.0, -0.04, 0.1), (0.04, 0.02, 0.03)),
    ("leftShoulder", "upperChest", (0.04, 0.09, 0.0), (0.04, 0.03, 0.03)),
    ("leftUpperArm", "leftShoulder", (0.08, 0.0, 0.0), (0.12, 0.035, 0.035)),
    ("leftLowerArm", "leftUpperArm", (0.25, 0.0, 0.0), (0.11, 0.03, 0.03)),
    ("leftHand", "leftLowerArm", (0.23, 0.0, 0.0), (0.04, 0.015, 0.03)),
    ("leftThumbMetacarpal", "leftHand", (0.02, 0.0, 0.03), (0.012, 0.01, 0.01)),
    ("leftThumbProximal", "leftThumbMetacarpal", (0.025, 0.0, 0.012), (0.01, 0.008, 0.008)),
    ("leftThumbDistal", "leftThumbProximal", (0.02, 0.0, 0.005), (0.008, 0.007, 0.007)),
    ("leftIndexProximal", "leftHand", (0.07, 0.0, 0.02), (0.015, 0.008, 0.008)),
    ("rightShoulder", "upperChest", (-0.04, 0.09, 0.0), (0.04, 0.03, 0.03)),
    ("rightUpperArm", "rightShoulder", (-0.08, 0.0, 0.0), (0.12, 0.035, 0.035)),
    ("rightLowerArm", "rightUpperArm", (-0.25, 0.0, 0.0), (0.11, 0.03, 0.03)),
    ("rightHand", "rightLowerArm", (-0.23, 0.0, 0.0), (0.04, 0.015, 0.03)),
    ("rightThumbMetacarpal", "rightHand", (-0.02, 0.0, 0.03), (0.012, 0.01, 0.01)),
    ("rightThumbProximal", "rightThumbMetacarpal", (-0.025, 0.0, 0.012), (0.01, 0.008, 0.008)),
    ("rightThumbDistal", "rightThumbProximal", (-0.02, 0.0, 0.005), (0.008, 0.007, 0.007)),
    ("rightIndexProximal", "rightHand", (-0.07, 0.0, 0.02), (0.015, 0.008, 0.008)),
]

# The bones a low-quality variant keeps (no fingers, toes or eyes).
LOW_BONES = {"hips", "spine", "chest", "neck", "head", "leftUpperLeg", "leftLowerLeg", "leftFoot", "rightUpperLeg",
             "rightLowerLeg", "rightFoot", "leftUpperArm", "leftLowerArm", "leftHand", "rightUpperArm",
             "rightLowerArm", "rightHand", "upperChest", "leftShoulder", "rightShoulder"}

V0_THUMB = {"ThumbMetacarpal": "ThumbProximal", "ThumbProximal": "ThumbIntermediate", "ThumbDistal": "ThumbDistal"}

# Morph targets of the head box: (name, per-corner delta of the box's front face).
MORPH_TARGETS = ("mouthOpen", "eyesClosed", "smile")


def bone_name_v0(name):
    for side in ("left", "right"):
        for v1, v0 in V0_THUMB.items():
            if name == side + v1:
                return side + v0
    return name


def node_name(name):
    return "J_" + name[0].upper() + name[1:]


def f32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


def png(width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows += bytes(pixel(x, y))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
            + chunk(b"IEND", b""))


class Buffer:
    """The binary chunk with its buffer views and accessors."""

    def __init__(self):
        self.data = bytearray()
        self.views = []
        self.accessors = []

    def view(self, payload, target=None, stride=None):
        self.data += b"\0" * (-len(self.data) % 4)
        view = {"buffer": 0, "byteOffset": len(self.data), "byteLength": len(payload)}
        if target:
            view["target"] = target
        if stride:
            view["byteStride"] = stride
        self.data += payload
        self.views.append(view)
        return len(self.views) - 1

    def floats(self, rows, kind, target=None, bounds=False):
        width = len(rows[0])
        payload = b"".join(struct.pack("<%df" % width, *row) for row in rows)
        accessor = {"bufferView": self.view(payload, target), "componentType": 5126, "count": len(rows),
                    "type": kind}
        if bounds:
            accessor["min"] = [min(f32(r[i]) for r in rows) for i in range(width)]
            accessor["max"] = [max(f32(r[i]) for r in rows) for i in range(width)]
        self.accessors.append(accessor)
        return len(self.accessors) - 1

    def ints(self, rows, kind, component, target=None):
        code, fmt = {"u8": (5121, "B"), "u16": (5123, "H")}[component]
        flat = rows if kind == "SCALAR" else [v for row in rows for v in row]
        payload = struct.pack("<%d%s" % (len(flat), fmt), *flat)
        self.accessors.append({"bufferView": self.view(payload, target), "componentType": code,
                               "count": len(rows), "type": kind})
        return len(self.accessors) - 1


BOX_FACES = [
    ((1, 0, 0), [(1, -1, -1), (1, 1, -1), (1, 1, 1), (1, -1, 1)]),
    ((-1, 0, 0), [(-1, -1, 1), (-1, 1, 1), (-1, 1, -1), (-1, -1, -1)]),
    ((0, 1, 0), [(-1, 1, -1), (-1, 1, 1), (1, 1, 1), (1, 1, -1)]),
    ((0, -1, 0), [(-1, -1, 1), (-1, -1, -1), (1, -1, -1), (1, -1, 1)]),
    ((0, 0, 1), [(1, -1, 1), (1, 1, 1), (-1, 1, 1), (-1, -1, 1)]),
    ((0, 0, -1), [(-1, -1, -1), (-1, 1, -1), (1, 1, -1), (1, -1, -1)]),
]


def skeleton(low):
    bones = [b for b in SKELETON if not low or b[0] in LOW_BONES]
    names = [b[0] for b in bones]
    world = {}
    for name, parent, t, _ in bones:
        base = world[parent] if parent else (0.0, 0.0, 0.0)
        world[name] = tuple(base[i] + t[i] for i in range(3))
    return bones, names, world


# Each limb and trunk box spans from its bone's joint to the next joint of its chain, a
# little past it, and the vertices at that end are shared half and half with the next
# bone: bent joints close instead of opening a gap.
CHAIN = {
    "hips": "spine", "spine": "chest", "chest": "upperChest", "upperChest": "neck", "neck": "head",
    "leftUpperLeg": "leftLowerLeg", "leftLowerLeg": "leftFoot", "rightUpperLeg": "rightLowerLeg",
    "rightLowerLeg": "rightFoot", "leftShoulder": "leftUpperArm", "leftUpperArm": "leftLowerArm",
    "leftLowerArm": "leftHand", "rightShoulder": "rightUpperArm", "rightUpperArm": "rightLowerArm",
    "rightLowerArm": "rightHand",
}
OVERLAP = 0.015

# The texture is a palette of flat colours in a 4 × 4 grid; each box's faces take one cell.
PALETTE_CELLS = 4
SKIN, SHIRT, TROUSERS, SHOES, HAIR, EYE, MOUTH = range(7)
PART_COLOUR = {
    "hips": TROUSERS, "spine": SHIRT, "chest": SHIRT, "upperChest": SHIRT, "neck": SKIN, "head": SKIN,
    "leftShoulder": SHIRT, "rightShoulder": SHIRT, "leftUpperArm": SHIRT, "rightUpperArm": SHIRT,
    "leftUpperLeg": TROUSERS, "rightUpperLeg": TROUSERS, "leftLowerLeg": TROUSERS, "rightLowerLeg": TROUSERS,
    "leftFoot": SHOES, "rightFoot": SHOES, "leftToes": SHOES, "rightToes": SHOES,
}
LONG_SLEEVES = {"leftLowerArm": SHIRT, "rightLowerArm": SHIRT}

# The face and hair: boxes on the head (centre from the head joint, half-extents, colour),
# skinned to the head. The morph targets move the eyes' and mouth's corners. The head box
# spans y 0 to 0.2 and x, z ±0.09 from the head joint; the face is its +Z side.
HEAD_CENTRE = (0.0, 0.1, 0.0)
FACE = [
    ("leftEye", (0.035, 0.11, 0.091), (0.013, 0.017, 0.004), EYE),
    ("rightEye", (-0.035, 0.11, 0.091), (0.013, 0.017, 0.004), EYE),
    ("mouth", (0.0, 0.055, 0.091), (0.022, 0.005, 0.004), MOUTH),
]
HAIR_STYLES = {
    "short": [("hair", (0.0, 0.165, -0.01), (0.097, 0.045, 0.1)),
              ("hairBack", (0.0, 0.1, -0.07), (0.097, 0.07, 0.035))],
    # To the shoulders, with locks beside the face.
    "long": [("hair", (0.0, 0.17, -0.005), (0.1, 0.045, 0.1)),
             ("hairBack", (0.0, 0.05, -0.075), (0.1, 0.13, 0.032)),
             ("hairLeft", (0.094, 0.07, 0.0), (0.012, 0.1, 0.08)),
             ("hairRight", (-0.094, 0.07, 0.0), (0.012, 0.1, 0.08))],
    "ponytail": [("hair", (0.0, 0.168, -0.005), (0.097, 0.042, 0.1)),
                 ("hairBack", (0.0, 0.12, -0.07), (0.097, 0.06, 0.035)),
                 ("hairTail", (0.0, 0.06, -0.12), (0.028, 0.09, 0.025))],
    # Cropped close with a fringe over the brow.
    "crop": [("hair", (0.0, 0.18, 0.0), (0.095, 0.03, 0.096)),
             ("hairFringe", (0.0, 0.155, 0.085), (0.09, 0.014, 0.012))],
}


class Look:
    """One person: the palette's colours, the hair style and whether the sleeves are long."""

    def __init__(self, skin, shirt, trousers, shoes, hair, style, long_sleeves=False):
        self.colours = {SKIN: skin, SHIRT: shirt, TROUSERS: trousers, SHOES: shoes, HAIR: hair,
                        EYE: (30, 28, 40), MOUTH: (170, 80, 80)}
        self.style = style
        self.long_sleeves = long_sleeves

    def part_colour(self, part):
        if self.long_sleeves and part in LONG_SLEEVES:
            return LONG_SLEEVES[part]
        return PART_COLOUR.get(part, SKIN)


# The sample people, by skin id.
LOOKS = {
    "avatar-sample_vrm0": Look((238, 200, 170), (225, 130, 70), (60, 66, 92), (70, 48, 38), (62, 44, 36), "short"),
    "avatar-sample_vrm1": Look((222, 178, 146), (120, 160, 210), (226, 220, 204), (52, 60, 80), (28, 28, 36),
                               "long", long_sleeves=True),
    "avatar-sample_lite": Look((246, 216, 192), (150, 200, 140), (104, 80, 60), (150, 60, 50), (196, 110, 56),
                               "ponytail"),
    "avatar-sample_box": Look((176, 124, 92), (217, 204, 242), (64, 64, 72), (235, 235, 235), (232, 204, 120),
                              "crop", long_sleeves=True),
    "avatar-novim_base": Look((200, 200, 200), (128, 128, 128), (96, 96, 96), (72, 72, 72), (80, 80, 80), "crop"),
}


def cell_uv(cell):
    """The middle of a palette cell, in glTF's texture coordinates (V down)."""
    u = (cell % PALETTE_CELLS + 0.5) / PALETTE_CELLS
    v = (cell // PALETTE_CELLS + 0.5) / PALETTE_CELLS
    return (u, v)


def palette_png(look, shade=1.0):
    side = 8 * PALETTE_CELLS

    def pixel(x, y):
        cell = (y // 8) * PALETTE_CELLS + x // 8
        rgb = look.colours.get(cell, look.colours[SHIRT])
        return tuple(int(c * shade) for c in rgb)
    return png(side, side, pixel)


def rigid(bone):
    """The weights of a box that follows one bone alone."""
    return lambda corner: ((bone, 0), (1.0, 0.0))


def box_parts(bones, names, world, look):
    """(name, centre, half, colour, weights of a corner) for every box of the body."""
    parts = []
    by_name = {b[0]: b for b in bones}
    for name, _, _, half in bones:
        if half is None:
            continue
        joint = world[name]
        bone = names.index(name)
        child = CHAIN.get(name)
        if child in by_name:
            offset = tuple(world[child][i] - joint[i] for i in range(3))
            axis = max(range(3), key=lambda i: abs(offset[i]))
            length = abs(offset[axis])
            centre = list(joint)
            centre[axis] += offset[axis] / 2.0
            size = list(half)
            size[axis] = length / 2.0 + OVERLAP
            sign = 1.0 if offset[axis] > 0 else -1.0
            joined = names.index(child)

            def weights(corner, axis=axis, sign=sign, bone=bone, joined=joined):
                return ((bone, joined), (0.5, 0.5)) if corner[axis] * sign > 0 else ((bone, 0), (1.0, 0.0))
        elif name == "head":
            centre = tuple(joint[i] + HEAD_CENTRE[i] for i in range(3))
            size = half
            weights = rigid(bone)
        else:
            # Hands, feet, toes and fingers: a box reaching out from the joint along the
            # way the bone came.
            parent_offset = by_name[name][2]
            axis = max(range(3), key=lambda i: abs(parent_offset[i]))
            centre = list(joint)
            if name.endswith("Foot"):
                centre[1] -= half[1] * 0.5
                centre[2] += half[2] * 0.4
            else:
                centre[axis] += half[axis] * (1.0 if parent_offset[axis] > 0 else -1.0)
            size = half
            weights = rigid(bone)
        parts.append((name, tuple(centre), tuple(size), look.part_colour(name), weights))
    if "head" in names:
        head = rigid(names.index("head"))
        base = world["head"]
        hair = [(part, offset, size, HAIR) for part, offset, size in HAIR_STYLES[look.style]]
        for part, offset, size, colour in FACE + hair:
            centre = tuple(base[i] + offset[i] for i in range(3))
            parts.append((part, centre, size, colour, head))
    return parts


def face_morphs(part, corner, size):
    """The deltas of one corner of a face box under mouthOpen, eyesClosed and smile."""
    none = (0.0, 0.0, 0.0)
    if part == "mouth":
        opened = (0.0, -0.018 if corner[1] < 0 else 0.0, 0.0)
        smiled = (0.006 * corner[0], 0.007, 0.0)
        return opened, none, smiled
    if part in ("leftEye", "rightEye"):
        return none, (0.0, -2.0 * size[1] * 0.85 if corner[1] > 0 else 0.0, 0.0), none
    return none, none, none


def body_mesh(buffer, bones, names, world, flip, look):
    """One skinned mesh of the body's boxes and the face; the face carries the morph targets.

    flip mirrors X and Z (a 0.x model faces -Z)."""
    s = (-1.0, 1.0, -1.0) if flip else (1.0, 1.0, 1.0)
    positions, normals, uvs, joints, weights, indices = [], [], [], [], [], []
    targets = [[] for _ in MORPH_TARGETS]
    for part, centre, half, colour, weigh in box_parts(bones, names, world, look):
        uv = cell_uv(colour)
        for normal, corners in BOX_FACES:
            base = len(positions)
            for corner in corners:
                p = tuple((centre[i] + corner[i] * half[i]) * s[i] for i in range(3))
                positions.append(p)
                normals.append(tuple(normal[i] * s[i] for i in range(3)))
                uvs.append(uv)
                (j0, j1), (w0, w1) = weigh(corner)
                joints.append((j0, j1, 0, 0))
                weights.append((w0, w1, 0.0, 0.0))
                for t, d in zip(targets, face_morphs(part, corner, half)):
                    t.append(tuple(d[i] * s[i] for i in range(3)))
            # Counter-clockwise seen from outside (glTF's front face); flipping X and Z is a
            # half turn, which keeps it.
            indices += [base + i for i in (0, 1, 2, 0, 2, 3)]
    attributes = {
        "POSITION": buffer.floats(positions, "VEC3", 34962, bounds=True),
        "NORMAL": buffer.floats(normals, "VEC3", 34962),
        "TEXCOORD_0": buffer.floats(uvs, "VEC2", 34962),
        "JOINTS_0": buffer.ints(joints, "VEC4", "u8", 34962),
        "WEIGHTS_0": buffer.floats(weights, "VEC4", 34962),
    }
    morphs = [{"POSITION": buffer.floats(t, "VEC3", 34962, bounds=True)} for t in targets]
    primitive = {"attributes": attributes, "indices": buffer.ints(indices, "SCALAR", "u16", 34963),
                 "material": 0, "mode": 4, "targets": morphs}
    return {"name": "Body", "primitives": [primitive], "weights": [0.0] * len(MORPH_TARGETS),
            "extras": {"targetNames": list(MORPH_TARGETS)}}, len(indices) // 3


def inverse_binds(buffer, names, world, flip):
    s = (-1.0, 1.0, -1.0) if flip else (1.0, 1.0, 1.0)
    rows = []
    for name in names:
        x, y, z = (world[name][i] * s[i] for i in range(3))
        rows.append((1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, -x, -y, -z, 1.0))
    return buffer.floats(rows, "MAT4")


def base_document(bones, flip, buffer, look):
    """Nodes, skin, mesh, image and texture common to both versions."""
    s = (-1.0, 1.0, -1.0) if flip else (1.0, 1.0, 1.0)
    names = [b[0] for b in bones]
    nodes = []
    for name, _, t, _ in bones:
        children = [names.index(b[0]) for b in bones if b[1] == name]
        node = {"name": node_name(name), "translation": [t[i] * s[i] for i in range(3)]}
        if children:
            node["children"] = children
        nodes.append(node)
    image = buffer.view(palette_png(look))
    shade = buffer.view(palette_png(look, shade=0.75))
    doc = {
        "asset": {"version": "2.0", "generator": "hv sample content generator"},
        "scene": 0,
        "nodes": nodes,
        "images": [{"name": "Base", "bufferView": image, "mimeType": "image/png"},
                   {"name": "Shade", "bufferView": shade, "mimeType": "image/png"}],
        "samplers": [{"magFilter": 9728, "minFilter": 9728, "wrapS": 10497, "wrapT": 10497}],
        "textures": [{"sampler": 0, "source": 0}, {"sampler": 0, "source": 1}],
    }
    return doc, names


def finish(doc, buffer, mesh, names, world, flip):
    body = len(doc["nodes"])
    doc["nodes"].append({"name": "Body", "mesh": 0, "skin": 0})
    doc["meshes"] = [mesh]
    doc["skins"] = [{"name": "Skeleton", "joints": list(range(len(names))), "skeleton": 0,
                     "inverseBindMatrices": inverse_binds(buffer, names, world, flip)}]
    doc["scenes"] = [{"name": "Avatar", "nodes": [0, body]}]
    doc["accessors"] = buffer.accessors
    doc["bufferViews"] = buffer.views
    doc["buffers"] = [{"byteLength": len(pad4(bytes(buffer.data), b"\0"))}]
    return body


def vrm1(title, look, low=False):
    bones, names, world = skeleton(low)
    buffer = Buffer()
    doc, names = base_document(bones, False, buffer, look)
    mesh, _ = body_mesh(buffer, bones, names, world, False, look)
    doc["materials"] = [{
        "name": "Toon", "alphaMode": "MASK", "alphaCutoff": 0.4, "doubleSided": False,
        "pbrMetallicRoughness": {"baseColorFactor": [1.0, 1.0, 1.0, 1.0], "baseColorTexture": {"index": 0},
                                 "metallicFactor": 0.0, "roughnessFactor": 1.0},
        "emissiveFactor": [0.05, 0.02, 0.0],
        "extensions": {"VRMC_materials_mtoon": {
            "specVersion": "1.0", "transparentWithZWrite": False, "renderQueueOffsetNumber": 0,
            "shadeColorFactor": [0.6, 0.5, 0.7], "shadeMultiplyTexture": {"index": 1},
            "shadingShiftFactor": -0.1, "shadingToonyFactor": 0.85, "giEqualizationFactor": 0.9,
            "matcapFactor": [0.0, 0.0, 0.0], "parametricRimColorFactor": [0.0, 0.0, 0.0],
            "rimLightingMixFactor": 1.0, "outlineWidthMode": "none", "outlineWidthFactor": 0.0,
            "outlineColorFactor": [0.0, 0.0, 0.0], "outlineLightingMixFactor": 1.0,
            "uvAnimationScrollXSpeedFactor": 0.0, "uvAnimationScrollYSpeedFactor": 0.0,
            "uvAnimationRotationSpeedFactor": 0.0}},
    }]
    body = finish(doc, buffer, mesh, names, world, False)
    binds = {"aa": [(0, 1.0)], "blink": [(1, 1.0)], "happy": [(2, 1.0)], "relaxed": [(2, 0.5)],
             "blinkLeft": [(1, 0.5)], "blinkRight": [(1, 0.5)], "oh": [(0, 0.6)]}
    preset = {}
    for name, targets in binds.items():
        expression = {"morphTargetBinds": [{"node": body, "index": i, "weight": w} for i, w in targets],
                      "isBinary": False, "overrideBlink": "none",
                      "overrideLookAt": "none", "overrideMouth": "none"}
        if name == "happy":
            expression["overrideBlink"] = "block"
            expression["overrideMouth"] = "blend"
        preset[name] = expression
    for name in ("lookUp", "lookDown", "lookLeft", "lookRight", "neutral"):
        preset[name] = {"isBinary": False}
    doc["extensionsUsed"] = ["VRMC_materials_mtoon", "VRMC_vrm"]
    doc["extensions"] = {"VRMC_vrm": {
        "specVersion": "1.0",
        "meta": {"name": title, "version": "1.0", "authors": ["hv sample content"],
                 "copyrightInformation": "Sample content of this project", "licenseUrl":
                 "https://vrm.dev/licenses/1.0/", "avatarPermission": "everyone",
                 "allowExcessivelyViolentUsage": False, "allowExcessivelySexualUsage": False,
                 "commercialUsage": "personalNonProfit", "allowPoliticalOrReligiousUsage": False,
                 "allowAntisocialOrHateUsage": False, "creditNotation": "required", "allowRedistribution": False,
                 "modification": "prohibited"},
        "humanoid": {"humanBones": {name: {"node": names.index(name)} for name in names}},
        "firstPerson": {"meshAnnotations": [{"node": body, "type": "auto"}]},
        "lookAt": {"offsetFromHeadBone": [0.0, 0.06, 0.07], "type": "bone",
                   "rangeMapHorizontalInner": {"inputMaxValue": 90.0, "outputScale": 8.0},
                   "rangeMapHorizontalOuter": {"inputMaxValue": 90.0, "outputScale": 12.0},
                   "rangeMapVerticalDown": {"inputMaxValue": 90.0, "outputScale": 10.0},
                   "rangeMapVerticalUp": {"inputMaxValue": 90.0, "outputScale": 10.0}},
        "expressions": {"preset": preset, "custom": {"wink": {
            "morphTargetBinds": [{"node": body, "index": 1, "weight": 0.5}, {"node": body, "index": 2, "weight": 0.3}],
            "isBinary": True, "overrideBlink": "none", "overrideLookAt": "none", "overrideMouth": "none"}}},
    }}
    return glb_bytes(doc, bytes(buffer.data))


def vrm0(title, look):
    bones, names, world = skeleton(False)
    buffer = Buffer()
    doc, names = base_document(bones, True, buffer, look)
    mesh, _ = body_mesh(buffer, bones, names, world, True, look)
    doc["materials"] = [{
        "name": "Toon", "alphaMode": "OPAQUE",
        "pbrMetallicRoughness": {"baseColorFactor": [1.0, 1.0, 1.0, 1.0], "baseColorTexture": {"index": 0},
                                 "metallicFactor": 0.0, "roughnessFactor": 1.0},
        "extensions": {"KHR_materials_unlit": {}},
    }]
    finish(doc, buffer, mesh, names, world, True)
    groups = [("Neutral", "neutral", []), ("A", "a", [(0, 100)]), ("O", "o", [(0, 60)]),
              ("Blink", "blink", [(1, 100)]), ("Blink_L", "blink_l", [(1, 50)]),
              ("Blink_R", "blink_r", [(1, 50)]), ("Joy", "joy", [(2, 100), (0, 30)]),
              ("Fun", "fun", [(2, 50)]), ("Sorrow", "sorrow", []), ("Angry", "angry", []),
              ("LookUp", "lookup", []), ("LookDown", "lookdown", []), ("LookLeft", "lookleft", []),
              ("LookRight", "lookright", []), ("Wink", "unknown", [(1, 50), (2, 30)])]
    doc["extensionsUsed"] = ["KHR_materials_unlit", "VRM"]
    doc["extensions"] = {"VRM": {
        "exporterVersion": "hv sample content generator", "specVersion": "0.0",
        "meta": {"title": title, "version": "0.1", "author": "hv sample content",
                 "contactInformation": "", "reference": "", "texture": 0,
                 "allowedUserName": "Everyone", "violentUssageName": "Disallow", "sexualUssageName": "Disallow",
                 "commercialUssageName": "Disallow", "otherPermissionUrl": "", "licenseName": "CC_BY",
                 "otherLicenseUrl": ""},
        "humanoid": {"humanBones": [{"bone": bone_name_v0(name), "node": names.index(name),
                                     "useDefaultValues": True} for name in names],
                     "armStretch": 0.05, "legStretch": 0.05, "upperArmTwist": 0.5, "lowerArmTwist": 0.5,
                     "upperLegTwist": 0.5, "lowerLegTwist": 0.5, "feetSpacing": 0, "hasTranslationDoF": False},
        "firstPerson": {
            "firstPersonBone": names.index("head"), "firstPersonBoneOffset": {"x": 0, "y": 0.06, "z": 0.07},
            "meshAnnotations": [{"mesh": 0, "firstPersonFlag": "Auto"}], "lookAtTypeName": "BlendShape",
            "lookAtHorizontalInner": {"curve": [0, 0, 0, 1, 1, 1, 1, 0], "xRange": 90, "yRange": 1},
            "lookAtHorizontalOuter": {"curve": [0, 0, 0, 1, 1, 1, 1, 0], "xRange": 90, "yRange": 1},
            "lookAtVerticalDown": {"curve": [0, 0, 0, 1, 1, 1, 1, 0], "xRange": 90, "yRange": 1},
            "lookAtVerticalUp": {"curve": [0, 0, 0, 1, 1, 1, 1, 0], "xRange": 90, "yRange": 1}},
        "blendShapeMaster": {"blendShapeGroups": [
            {"name": name, "presetName": preset, "isBinary": preset == "unknown",
             "binds": [{"mesh": 0, "index": i, "weight": w} for i, w in binds], "materialValues": []}
            for name, preset, binds in groups]},
        "secondaryAnimation": {"boneGroups": [], "colliderGroups": []},
        "materialProperties": [{
            "name": "Toon", "shader": "VRM/MToon", "renderQueue": 2000,
            "floatProperties": {"_Cutoff": 0.5, "_BlendMode": 0, "_CullMode": 2, "_ShadeToony": 0.8,
                                "_ShadeShift": -0.2},
            "vectorProperties": {"_Color": [1, 1, 1, 1], "_ShadeColor": [0.6, 0.5, 0.7, 1],
                                 "_EmissionColor": [0, 0, 0, 1], "_MainTex": [0, 0, 1, 1]},
            "textureProperties": {"_MainTex": 0, "_ShadeTexture": 1},
            "keywordMap": {}, "tagMap": {"RenderType": "Opaque"}}],
    }}
    return glb_bytes(doc, bytes(buffer.data))


def item_glb(name, rgb, half):
    """One box the size of half, its own material: an item model."""
    buffer = Buffer()
    positions, normals, indices = [], [], []
    for normal, corners in BOX_FACES:
        base = len(positions)
        for corner in corners:
            positions.append(tuple(corner[i] * half[i] for i in range(3)))
            normals.append(tuple(float(v) for v in normal))
        indices += [base + i for i in (0, 1, 2, 0, 2, 3)]
    primitive = {"attributes": {"POSITION": buffer.floats(positions, "VEC3", 34962, bounds=True),
                                "NORMAL": buffer.floats(normals, "VEC3", 34962)},
                 "indices": buffer.ints(indices, "SCALAR", "u16", 34963), "material": 0, "mode": 4}
    doc = {"asset": {"version": "2.0", "generator": "hv sample content generator"}, "scene": 0,
           "scenes": [{"name": name, "nodes": [0]}],
           "nodes": [{"name": name, "mesh": 0}],
           "meshes": [{"name": name, "primitives": [primitive]}],
           "materials": [{"name": name, "pbrMetallicRoughness": {
               "baseColorFactor": [c / 255 for c in rgb] + [1.0], "metallicFactor": 0.0, "roughnessFactor": 0.8}}],
           "accessors": buffer.accessors, "bufferViews": buffer.views,
           "buffers": [{"byteLength": len(pad4(bytes(buffer.data), b"\0"))}]}
    return glb_bytes(doc, bytes(buffer.data))


# (file under skins/, writer)
SKINS = [
    ("avatar-sample_vrm0.vrm", lambda: vrm0("Haru", LOOKS["avatar-sample_vrm0"])),
    ("avatar-sample_vrm1.vrm", lambda: vrm1("Sora", LOOKS["avatar-sample_vrm1"])),
    ("avatar-sample_lite.vrm", lambda: vrm1("Midori", LOOKS["avatar-sample_lite"])),
    ("avatar-sample_lite_low.vrm", lambda: vrm1("Midori (low)", LOOKS["avatar-sample_lite"], low=True)),
    ("avatar-sample_box.vrm", lambda: vrm1("Blocky", LOOKS["avatar-sample_box"])),
    # The base skin voxel characters are worn on; no master entry, its key is its id.
    ("avatar-novim_base.vrm", lambda: vrm1("Novim Base", LOOKS["avatar-novim_base"])),
    # The skeleton of the creative world's character previews and thumbnails; no master entry either.
    ("avatar-qk_0000.vrm", lambda: vrm1("QK Frame", LOOKS["avatar-novim_base"])),
]

# (file under items/, node name, colour, box half-extents)
ITEMS = [
    ("item-sample_hat.glb", "Hat", (200, 60, 60), (0.1, 0.04, 0.1)),
    ("item-sample_backpack.glb", "Backpack", (90, 120, 60), (0.1, 0.12, 0.05)),
    ("item-sample_band.glb", "Band", (240, 200, 60), (0.03, 0.02, 0.03)),
]

# Thumbnails: (id, colour).
THUMBNAILS = [
    ("avatar-sample_box", (217, 204, 242)), ("avatar-sample_vrm0", (225, 130, 70)),
    ("avatar-sample_vrm1", (120, 160, 210)), ("avatar-sample_lite", (150, 200, 140)),
    ("item-sample_hat", (200, 60, 60)), ("item-sample_backpack", (90, 120, 60)), ("item-sample_band", (240, 200, 60)),
]


def _background(rgb):
    return (tuple(min(255, c // 3 + 170) for c in rgb), tuple(min(255, c // 2 + 110) for c in rgb))


def thumbnail(avatar_id, rgb, size):
    """The avatar or item itself, drawn from its boxes on a background of rgb."""
    side = int(size)
    if avatar_id.startswith("item-"):
        _, _, colour, half = next(i for i in ITEMS if i[0] == avatar_id + ".glb")
        boxes = [((0.0, 0.0, 0.0), half, colour, None)]
        return avatar_thumbnails.render(boxes, BOX_FACES, side, _background(rgb), yaw=0.6, pitch=0.45)
    look = LOOKS[avatar_id]
    bones, names, world = skeleton(False)
    arms = avatar_thumbnails.arms_down(world)
    boxes = []
    for part, centre, half, colour, _ in box_parts(bones, names, world, look):
        arm = None
        for prefix in ("left", "right"):
            if part.startswith(prefix) and any(k in part for k in ("Arm", "Hand", "Thumb", "Index")):
                arm = arms[prefix]
        boxes.append((centre, half, look.colours[colour], arm))
    return avatar_thumbnails.render(boxes, BOX_FACES, side, _background(rgb))


def write_avatars(out_dir):
    skins = [(name, make()) for name, make in SKINS]
    items = [(name, item_glb(node, rgb, half)) for name, node, rgb, half in ITEMS]
    for env in CATALOG_ENVS:
        folder = out_dir / CATALOG_DIR.format(env=env)
        for sub, files in (("skins", skins), ("items", items)):
            (folder / sub).mkdir(parents=True, exist_ok=True)
            for name, data in files:
                (folder / sub / name).write_bytes(data)
    thumbnails = out_dir / THUMBNAIL_DIR
    thumbnails.mkdir(parents=True, exist_ok=True)
    for avatar_id, rgb in THUMBNAILS:
        for size in THUMBNAIL_SIZES:
            (thumbnails / ("%s_%s.png" % (avatar_id, size))).write_bytes(thumbnail(avatar_id, rgb, size))

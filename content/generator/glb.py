"""The binary glTF container both generators write (standard library only)."""

import json
import struct

GLB_MAGIC, GLB_VERSION = b"glTF", 2
CHUNK_JSON, CHUNK_BIN = 0x4E4F534A, 0x004E4942


def pad4(data, fill):
    return data + fill * (-len(data) % 4)


def glb_bytes(doc, binary):
    """A binary glTF: the 12-byte header, the JSON chunk (space-padded) and the BIN chunk."""
    text = pad4(json.dumps(doc, separators=(",", ":"), ensure_ascii=False).encode("utf-8"), b" ")
    binary = pad4(binary, b"\0")
    total = 12 + 8 + len(text) + 8 + len(binary)
    return (struct.pack("<4sII", GLB_MAGIC, GLB_VERSION, total) + struct.pack("<II", len(text), CHUNK_JSON) + text
            + struct.pack("<II", len(binary), CHUNK_BIN) + binary)

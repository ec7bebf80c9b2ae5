"""The emotes' thumbnails: a figure in the emote's pose, white on a rounded tile of the
emote's colour, drawn four times larger and scaled down (Pillow).

    emote_thumbnail("wave")   # PNG bytes, THUMBNAIL_SIZE pixels square

An emote without a pose of its own here gets the standing figure. Same bytes every run.
"""

import io

THUMBNAIL_SIZE = 128
_SCALE = 4
_RADIUS = 24

# The tile's colour (its foot; the top is lighter), by emote id.
COLOURS = {
    "wave": (58, 136, 222),
    "bow": (118, 98, 210),
    "clap": (232, 132, 40),
    "dance": (222, 72, 132),
}
_DEFAULT_COLOUR = (96, 110, 140)

# The figures, in a 128-unit square: the head (centre, radius) and the limbs as
# polylines of (x, y) with their stroke width; "marks" are thin strokes of motion.
_HEAD = 11
_BODY = 14
_LIMB = 10
_MARK = 4

POSES = {
    "stand": {
        "head": (64, 28),
        "strokes": [
            ([(64, 44), (64, 76)], _BODY),
            ([(64, 50), (52, 76)], _LIMB), ([(64, 50), (76, 76)], _LIMB),
            ([(64, 76), (56, 110)], _LIMB), ([(64, 76), (72, 110)], _LIMB),
        ],
    },
    # The right hand high and to the side, the left hanging; arcs beside the hand.
    "wave": {
        "head": (58, 30),
        "strokes": [
            ([(58, 46), (58, 78)], _BODY),
            ([(58, 52), (46, 78)], _LIMB), ([(58, 52), (80, 48), (90, 22)], _LIMB),
            ([(58, 78), (50, 110)], _LIMB), ([(58, 78), (66, 110)], _LIMB),
        ],
        "marks": [[(100, 12), (106, 20), (108, 30)], [(78, 14), (80, 10)], [(106, 40), (110, 36)]],
    },
    # Seen from the side: bent at the hips, the head low in front, the arms hanging.
    "bow": {
        "head": (92, 60),
        "strokes": [
            ([(56, 76), (82, 56)], _BODY),
            ([(78, 60), (82, 86)], _LIMB),
            ([(56, 76), (54, 110)], _LIMB), ([(56, 76), (62, 110)], _LIMB),
        ],
    },
    # The hands meeting before the chest, a little to the side, with strokes of the clap.
    "clap": {
        "head": (54, 32),
        "strokes": [
            ([(54, 48), (54, 80)], _BODY),
            ([(54, 56), (68, 76), (88, 58)], _LIMB), ([(54, 56), (74, 62), (90, 50)], _LIMB),
            ([(54, 80), (46, 112)], _LIMB), ([(54, 80), (62, 112)], _LIMB),
        ],
        "marks": [[(96, 36), (101, 29)], [(104, 50), (112, 48)], [(100, 64), (106, 70)]],
    },
    # The arms up in a V, the hips turned and one leg kicked out; a beat in the air.
    "dance": {
        "head": (62, 36),
        "strokes": [
            ([(62, 52), (66, 82)], _BODY),
            ([(62, 56), (40, 38), (32, 18)], _LIMB), ([(62, 56), (84, 40), (92, 20)], _LIMB),
            ([(66, 82), (54, 112)], _LIMB), ([(66, 82), (88, 96), (98, 110)], _LIMB),
        ],
        "marks": [[(22, 60), (16, 70)], [(104, 58), (110, 68)]],
    },
}


def _tile(draw, size, colour):
    top = tuple(min(255, c + 70) for c in colour)
    # A vertical blend clipped to the rounded square by a mask drawn beside it.
    for y in range(size):
        t = y / (size - 1)
        draw.line([(0, y), (size, y)], fill=tuple(round(top[i] + (colour[i] - top[i]) * t) for i in range(3)) + (255,))


def _stroke(draw, points, width, fill):
    scaled = [(x * _SCALE, y * _SCALE) for x, y in points]
    w = width * _SCALE
    draw.line(scaled, fill=fill, width=w, joint="curve")
    # Round caps and joints.
    for x, y in scaled:
        draw.ellipse((x - w / 2, y - w / 2, x + w / 2, y + w / 2), fill=fill)


def emote_thumbnail(emote_id):
    from PIL import Image, ImageDraw
    big = THUMBNAIL_SIZE * _SCALE
    colour = COLOURS.get(emote_id, _DEFAULT_COLOUR)
    gradient = Image.new("RGBA", (big, big))
    _tile(ImageDraw.Draw(gradient), big, colour)
    mask = Image.new("L", (big, big), 0)
    ImageDraw.Draw(mask).rounded_rectangle((0, 0, big - 1, big - 1), radius=_RADIUS * _SCALE, fill=255)
    image = Image.new("RGBA", (big, big), colour + (0,))
    image.paste(gradient, (0, 0), mask)

    draw = ImageDraw.Draw(image)
    pose = POSES.get(emote_id, POSES["stand"])
    # A soft shadow under the feet, then the figure in white.
    shade = tuple(int(c * 0.75) for c in colour) + (255,)
    draw.ellipse((40 * _SCALE, 110 * _SCALE, 88 * _SCALE, 118 * _SCALE), fill=shade)
    white = (255, 255, 255, 255)
    for points, width in pose["strokes"]:
        _stroke(draw, points, width, white)
    for points in pose.get("marks", []):
        _stroke(draw, points, _MARK, (255, 255, 255, 220))
    hx, hy = pose["head"]
    r = _HEAD * _SCALE
    draw.ellipse((hx * _SCALE - r, hy * _SCALE - r, hx * _SCALE + r, hy * _SCALE + r), fill=white)

    out = io.BytesIO()
    image.resize((THUMBNAIL_SIZE, THUMBNAIL_SIZE), Image.LANCZOS).save(out, format="PNG", optimize=False,
                                                                      compress_level=9)
    return out.getvalue()

"""Thumbnails of the sample avatars and items, drawn from their own boxes: each face is
projected in a three-quarter view, lit from the front left and painted back to front,
at four times the size and scaled down (Pillow)."""

import io
import math

# The light comes from the viewer's upper left.
LIGHT = (-0.45, 0.6, 0.66)


def _rotate_y(p, angle):
    c, s = math.cos(angle), math.sin(angle)
    return (c * p[0] + s * p[2], p[1], -s * p[0] + c * p[2])


def _rotate_x(p, angle):
    c, s = math.cos(angle), math.sin(angle)
    return (p[0], c * p[1] - s * p[2], s * p[1] + c * p[2])


def _rotate_z_about(p, pivot, angle):
    c, s = math.cos(angle), math.sin(angle)
    x, y = p[0] - pivot[0], p[1] - pivot[1]
    return (pivot[0] + c * x - s * y, pivot[1] + s * x + c * y, p[2])


def _normal(quad):
    a, b, c = quad[0], quad[1], quad[2]
    u = [b[i] - a[i] for i in range(3)]
    v = [c[i] - a[i] for i in range(3)]
    n = (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])
    length = math.sqrt(sum(x * x for x in n)) or 1.0
    return tuple(x / length for x in n)


def render(boxes, faces, side, background, yaw=0.35, pitch=0.12):
    """PNG bytes of `boxes` — (centre, half-extents, rgb, transform of a point or None) —
    seen from +Z, turned by `yaw` and tilted by `pitch`, filling `side` pixels."""
    from PIL import Image, ImageDraw
    big = side * 4
    quads = []
    for centre, half, rgb, move in boxes:
        for _, corners in faces:
            quad = []
            for corner in corners:
                p = tuple(centre[i] + corner[i] * half[i] for i in range(3))
                if move:
                    p = move(p)
                quad.append(_rotate_x(_rotate_y(p, yaw), pitch))
            n = _normal(quad)
            if n[2] <= 0:
                continue  # faces away
            light = max(0.0, sum(n[i] * LIGHT[i] for i in range(3)))
            shade = 0.5 + 0.5 * light
            colour = tuple(min(255, int(c * shade)) for c in rgb)
            depth = sum(q[2] for q in quad) / 4
            quads.append((depth, quad, colour))
    xs = [q[0] for _, quad, _ in quads for q in quad]
    ys = [q[1] for _, quad, _ in quads for q in quad]
    span = max(max(xs) - min(xs), max(ys) - min(ys)) or 1.0
    scale = big * 0.84 / span
    mid_x, mid_y = (max(xs) + min(xs)) / 2, (max(ys) + min(ys)) / 2
    image = Image.new("RGB", (big, big))
    draw = ImageDraw.Draw(image)
    top, bottom = background
    for y in range(big):
        t = y / (big - 1)
        draw.line([(0, y), (big, y)], fill=tuple(round(top[i] + (bottom[i] - top[i]) * t) for i in range(3)))
    # A soft shadow under the figure.
    ground = big / 2 - (min(ys) - mid_y) * scale
    draw.ellipse([big * 0.3, ground - big * 0.025, big * 0.7, ground + big * 0.025],
                 fill=tuple(int(c * 0.8) for c in bottom))
    for _, quad, colour in sorted(quads, key=lambda q: q[0]):
        points = [(big / 2 + (q[0] - mid_x) * scale, big / 2 - (q[1] - mid_y) * scale) for q in quad]
        draw.polygon(points, fill=colour)
    small = image.resize((side, side), Image.LANCZOS)
    out = io.BytesIO()
    small.save(out, format="PNG", optimize=False, compress_level=9)
    return out.getvalue()


def arms_down(world):
    """Turns a T-posed figure's arms down by the shoulders, as it stands in a picture."""
    def move(side_name, sign):
        pivot = world[side_name + "UpperArm"]
        return lambda p: _rotate_z_about(p, pivot, sign * math.radians(68))
    return {"left": move("left", -1), "right": move("right", 1)}

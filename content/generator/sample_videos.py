"""The sample videos: short animations drawn frame by frame with Pillow and encoded by
FFmpeg, with the sample music as their sound.

Every frame is drawn from integer positions only and x264 runs on one thread with
bit-exact flags, so the files are the same bytes on every run. The text is set in
Noto Sans CJK (Debian package fonts-noto-cjk, SIL OFL 1.1).
"""

import functools
import math
import shutil
import subprocess
import tempfile
from pathlib import Path

import audio_synth

FONT_PATHS = [
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
]


def _font(size):
    from PIL import ImageFont
    for path in FONT_PATHS:
        if Path(path).exists():
            return ImageFont.truetype(path, size, layout_engine=ImageFont.Layout.BASIC)
    raise SystemExit("generate-content: the sample videos need fonts-noto-cjk (scripts/setup installs it)")


def _lerp(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def _sky(draw, width, height, top, bottom):
    for y in range(height):
        draw.line([(0, y), (width, y)], fill=_lerp(top, bottom, y / max(1, height - 1)))


def _island(draw, width, height, base_y, colour, trees):
    """A floating island seen from the side: a flat top, a rocky underside."""
    left, right = width // 6, width * 5 // 6
    top = [(left, base_y), (right, base_y)]
    under = [(right, base_y), (right - width // 12, base_y + height // 10), (width // 2 + width // 10, base_y + height // 6),
             (width // 2, base_y + height // 4), (width // 2 - width // 8, base_y + height // 7),
             (left + width // 14, base_y + height // 12), (left, base_y)]
    draw.polygon(top + under, fill=tuple(c * 2 // 3 for c in colour))
    draw.rectangle([left, base_y - max(1, height // 60), right, base_y + max(2, height // 40)], fill=colour)
    for x, h in trees:
        tx = left + (right - left) * x // 100
        draw.polygon([(tx - h // 3, base_y), (tx + h // 3, base_y), (tx, base_y - h)], fill=colour)


def _centred(draw, text, font, y, width, fill, shadow=None):
    box = draw.textbbox((0, 0), text, font=font)
    x = (width - (box[2] - box[0])) // 2
    if shadow:
        draw.text((x + 1, y + 1), text, font=font, fill=shadow)
    draw.text((x, y), text, font=font, fill=fill)


def festival_frames(width=320, height=180, fps=15, seconds=8):
    """The plaza's screen: lanterns rising over the island at dusk, the festival's title."""
    from PIL import Image, ImageDraw
    title, sub, small = _font(height // 6), _font(height // 12), _font(height // 15)
    stars = [((i * 97) % width, (i * 53) % (height // 2)) for i in range(28)]
    lanterns = [((i * 71 + 13) % width, (i * 37) % height, 2 + i % 3) for i in range(14)]
    ticker = "Lanterns at sunset  ·  live music on the stage  ·  gacha prizes all night  ·  "
    frames = []
    for f in range(fps * seconds):
        image = Image.new("RGB", (width, height))
        draw = ImageDraw.Draw(image, "RGBA")
        _sky(draw, width, height, (22, 30, 78), (236, 140, 92))
        for i, (x, y) in enumerate(stars):
            level = 120 + (i * 41 + f * 9) % 120
            draw.point((x, y), fill=(level, level, min(255, level + 30)))
        _island(draw, width, height, height * 3 // 4, (48, 36, 70), [(12, height // 6), (22, height // 8), (84, height // 7)])
        for x, y, size in lanterns:
            rise = (y - f * (1 + size % 2)) % (height + 20) - 10
            sway = round(3 * math.sin((f + x) / 9))
            cx, cy = x + sway, rise
            draw.ellipse([cx - size * 3, cy - size * 3, cx + size * 3, cy + size * 3], fill=(255, 190, 90, 50))
            draw.rounded_rectangle([cx - size, cy - size - 1, cx + size, cy + size + 1], radius=size // 2 + 1,
                                   fill=(255, 150, 60))
        t = f / fps
        fade = min(1.0, t / 1.2)
        _centred(draw, "NOVIM SKYLAND", title, height // 5, width, (255, 255, 255, round(255 * fade)),
                 shadow=(40, 20, 60, round(160 * fade)))
        if t > 1.5:
            _centred(draw, "Sky Festival tonight at the plaza", sub, height // 5 + height // 5, width,
                     (255, 236, 180, round(255 * min(1.0, (t - 1.5) / 1.0))))
        box = draw.textbbox((0, 0), ticker, font=small)
        span = box[2] - box[0]
        offset = (f * 3) % span
        draw.rectangle([0, height - height // 9, width, height], fill=(20, 16, 40, 170))
        for k in range(-1, width // max(1, span) + 2):
            draw.text((k * span - offset, height - height // 9), ticker, font=small, fill=(255, 255, 255))
        frames.append(image.tobytes())
    return frames


def sunrise_frames(width=160, height=90, fps=10, seconds=4):
    """The world's intro: the sun comes up behind the island, and a welcome."""
    from PIL import Image, ImageDraw
    title = _font(height // 5)
    frames = []
    count = fps * seconds
    for f in range(count):
        t = f / max(1, count - 1)
        image = Image.new("RGB", (width, height))
        draw = ImageDraw.Draw(image, "RGBA")
        _sky(draw, width, height, _lerp((40, 50, 110), (110, 170, 240), t), _lerp((240, 120, 90), (250, 220, 160), t))
        sun_y = round(height * 0.78 - height * 0.45 * t)
        r = height // 7
        draw.ellipse([width // 2 - r * 2, sun_y - r * 2, width // 2 + r * 2, sun_y + r * 2], fill=(255, 230, 150, 70))
        draw.ellipse([width // 2 - r, sun_y - r, width // 2 + r, sun_y + r], fill=(255, 236, 170))
        for i in range(3):
            cx = (i * 61 + f * (i + 1)) % (width + 40) - 20
            cy = height // 6 + i * height // 9
            draw.ellipse([cx - 14, cy - 4, cx + 14, cy + 4], fill=(255, 255, 255, 170))
        _island(draw, width, height, height * 7 // 10, (60, 96, 70), [(18, height // 6), (30, height // 8), (80, height // 6)])
        if t > 0.35:
            _centred(draw, "Welcome", title, height // 10, width,
                     (255, 255, 255, round(255 * min(1.0, (t - 0.35) / 0.3))), shadow=(30, 40, 80, 150))
        frames.append(image.tobytes())
    return frames


def gem_ad_frames(width=320, height=180, fps=15, seconds=3):
    """The development advertisement: gems rain down, with a count-down to the reward."""
    from PIL import Image, ImageDraw
    big, mid, digits = _font(height // 6), _font(height // 12), _font(height // 7)
    gems = [((i * 53 + 7) % width, (i * 29) % height, 5 + i % 4) for i in range(18)]
    frames = []
    for f in range(fps * seconds):
        image = Image.new("RGB", (width, height))
        draw = ImageDraw.Draw(image, "RGBA")
        _sky(draw, width, height, (70, 30, 120), (190, 80, 170))
        for x, y, size in gems:
            cy = (y + f * (2 + size % 3)) % (height + 20) - 10
            colour = [(90, 220, 255), (255, 120, 200), (140, 255, 160), (255, 230, 110)][size % 4]
            draw.polygon([(x, cy - size), (x + size, cy), (x, cy + size), (x - size, cy)], fill=colour)
            draw.polygon([(x, cy - size), (x + size // 2, cy - size // 3), (x, cy)], fill=(255, 255, 255, 120))
        _centred(draw, "GEM RUSH", big, height // 6, width, (255, 255, 255), shadow=(50, 10, 70))
        _centred(draw, "Watch to the end and earn gems", mid, height // 6 + height // 5, width, (255, 240, 200))
        left = seconds - f // fps
        r = height // 9
        cx, cy = width - r - 10, height - r - 10
        draw.ellipse([cx - r, cy - r, cx + r, cy + r], fill=(20, 10, 40, 190))
        box = draw.textbbox((0, 0), str(left), font=digits)
        draw.text((cx - (box[2] + box[0]) // 2, cy - (box[3] + box[1]) // 2), str(left), font=digits,
                  fill=(255, 255, 255))
        frames.append(image.tobytes())
    return frames


def _frame_image(frame, width, height):
    from PIL import Image
    return Image.frombytes("RGB", (width, height), frame)


def world_keyvisual(name, top, bottom, ground, width=320, height=180):
    """A world's card in the world list: its island under its own sky, and its name."""
    from PIL import Image, ImageDraw
    image = Image.new("RGB", (width, height))
    draw = ImageDraw.Draw(image, "RGBA")
    _sky(draw, width, height, top, bottom)
    for i in range(3):
        cx, cy = (i * 113 + 40) % width, height // 8 + i * height // 10
        draw.ellipse([cx - 24, cy - 6, cx + 24, cy + 6], fill=(255, 255, 255, 150))
    _island(draw, width, height, height * 5 // 8, ground, [(14, height // 6), (26, height // 8), (86, height // 6)])
    _centred(draw, name, _font(height // 8), height * 3 // 4, width, (255, 255, 255), shadow=(20, 20, 40, 180))
    return image


def festival_poster(width=96, height=128):
    """A poster for the festival: lanterns over the island and the date."""
    from PIL import Image, ImageDraw
    image = Image.new("RGB", (width, height))
    draw = ImageDraw.Draw(image, "RGBA")
    _sky(draw, width, height, (22, 30, 78), (236, 140, 92))
    _island(draw, width, height, height * 4 // 5, (48, 36, 70), [(15, height // 7), (80, height // 8)])
    for i in range(9):
        x, y, size = (i * 37 + 11) % width, (i * 23 + 40) % (height * 3 // 4), 2 + i % 3
        draw.ellipse([x - size * 3, y - size * 3, x + size * 3, y + size * 3], fill=(255, 190, 90, 50))
        draw.rounded_rectangle([x - size, y - size - 1, x + size, y + size + 1], radius=size // 2 + 1, fill=(255, 150, 60))
    big, small = _font(height // 8), _font(height // 12)
    _centred(draw, "SKY", big, height // 12, width, (255, 255, 255), shadow=(40, 20, 60))
    _centred(draw, "FESTIVAL", big, height // 12 + height // 7, width, (255, 255, 255), shadow=(40, 20, 60))
    _centred(draw, "Tonight · Plaza", small, height // 12 + height * 2 // 7 + 4, width, (255, 236, 180))
    return image


def png_from(image, png_bytes):
    """The picture as the generator's own PNG bytes (the same on every run)."""
    width, height = image.size
    data = image.tobytes()
    return png_bytes(width, height, lambda x, y: tuple(data[(y * width + x) * 3:(y * width + x) * 3 + 3]))


def write_video(target, frames, width, height, fps, sound_wav):
    """An H.264/AAC MP4 of the frames with `sound_wav` looped under them."""
    ffmpeg = shutil.which("ffmpeg")
    if not ffmpeg:
        raise SystemExit("generate-content: the sample videos need the ffmpeg tool (scripts/setup installs it)")
    target = Path(target)
    target.parent.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        sound = Path(work) / "sound.wav"
        sound.write_bytes(sound_wav)
        seconds = len(frames) / fps
        subprocess.run([ffmpeg, "-v", "error", "-y", "-f", "rawvideo", "-pix_fmt", "rgb24", "-s", f"{width}x{height}",
                        "-r", str(fps), "-i", "-", "-stream_loop", "-1", "-i", str(sound), "-t", f"{seconds:.3f}",
                        "-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", "-g", str(fps), "-threads", "1",
                        "-c:a", "aac", "-b:a", "32k", "-map_metadata", "-1", "-fflags", "+bitexact",
                        "-flags:v", "+bitexact", "-flags:a", "+bitexact", "-movflags", "+faststart", str(target)],
                       input=b"".join(frames), check=True)


@functools.lru_cache(maxsize=None)
def _encoded(name):
    """Each video is encoded once a run, however many worlds show it."""
    frames, width, height, fps = {
        "festival": (festival_frames, 320, 180, 15),
        "intro": (sunrise_frames, 160, 90, 10),
        "gem-ad": (gem_ad_frames, 320, 180, 15),
    }[name]
    with tempfile.TemporaryDirectory() as work:
        target = Path(work) / "video.mp4"
        write_video(target, frames(width, height, fps), width, height, fps, audio_synth.music_loop())
        return target.read_bytes()


def _write(target, name):
    target = Path(target)
    target.parent.mkdir(parents=True, exist_ok=True)
    target.write_bytes(_encoded(name))


def festival_video(target):
    _write(target, "festival")


def intro_video(target):
    _write(target, "intro")


def gem_ad_video(target):
    _write(target, "gem-ad")

"""The HUD's and the dialogs' art: icons drawn from an open icon font, button frames and
panels drawn as vectors, all white on transparent so that the client tints them.

    write_ui_art(out_dir)   # "ui/catalog.json" (id "ui") and its PNG files under "ui/"

The fortress game's prices and prize display name their pictures in the "QKCommon"
atlas: those are drawn in colour and listed in its folder ("QKCommon/icon_gem.png"),
which the client's atlas loader gathers into the atlas.

The icon font is the Debian package fonts-font-awesome (SIL OFL 1.1); pictures are
drawn with Pillow (python3-pil). Same bytes every run: the PNG encoder gets no time
stamp and the glyphs no hinting that depends on the machine.
"""

import json
from pathlib import Path

UI_DIR = "ui"
SPRITE_DIR = "Packages/com.halvern.view/Runtime/Sprites/AutoRegistered/UI/Hud"
ICON_FONT_PATHS = (
    "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf",
    "/usr/share/fonts/opentype/font-awesome/FontAwesome.otf",
)
ICON_SIZE = 96
GLYPH_SIZE = 60
FRAME_SIZE = 96
FRAME_RADIUS = 22
FRAME_BORDER = 5

# Icon name -> the font's code point. Each name is the short name of an address in
# client/App/Data/AssetAddresses.txt ("icon_<name>.png").
ICONS = {
    "menu": 0xF0C9,          # bars
    "photo": 0xF030,         # camera
    "first_person": 0xF06E,  # eye
    "third_person": 0xF007,  # user
    "home": 0xF015,
    "ai": 0xF086,            # comments
    "craft": 0xF1B2,         # cube
    "chat": 0xF075,          # comment
    "send": 0xF1D8,          # paper plane
    "emote": 0xF118,         # smile
    "customize": 0xF1FC,     # paint brush
    "names_on": 0xF2C1,      # id badge
    "names_off": 0xF070,     # eye slash
    "shop": 0xF07A,          # shopping cart
    "emote_shop": 0xF1AE,    # child
    "workers": 0xF0AD,       # wrench
    "gacha": 0xF005,         # star
    "clan": 0xF132,          # shield
    "friends": 0xF0C0,       # users
    "messages": 0xF0E0,      # envelope
    "presents": 0xF06B,      # gift
    "battles": 0xF0E7,       # bolt
    "mic": 0xF130,
    "mic_off": 0xF131,
    "voice_join": 0xF025,    # headphones
    "voice_leave": 0xF08B,   # sign out
    "sound": 0xF1DE,         # sliders
    "info": 0xF05A,          # info circle
    "info_hide": 0xF077,     # chevron up
    "close": 0xF00D,         # times
    "back": 0xF053,          # chevron left
    "bubbles": 0xF0E6,       # comments outline
    "settings": 0xF013,      # cog
    "logout": 0xF08B,        # sign out
    "upgrade": 0xF0AA,       # arrow circle up
    "area": 0xF0AC,          # globe
    "profile": 0xF2BD,       # user circle
    "voice_off": 0xF026,     # volume off
    "tool_bone": 0xF05B,     # crosshairs
    "tool_move": 0xF047,     # arrows
    "tool_rotate": 0xF01E,   # rotate right
    "tool_scale": 0xF065,    # expand
    "reset": 0xF0E2,         # undo
    "marker": 0xF111,        # circle
    "marker_chosen": 0xF192, # dot in a circle
    "ship": 0xF21A,          # the loading screen's ship
    "arrow_up": 0xF062,      # the world's upgrade marks
    "bomb": 0xF1E2,          # the raid's weapons
}
# The world's marks: a disc with a pointer at its foot, white; the client lays a tinted
# one over a larger white one for its rim.
MARK_SIZE = (96, 120)


# The "QKCommon" atlas: sprite name -> (code point, colour). Currencies, the prize
# boxes' chests and the prizes the development server hands out.
QK_ATLAS = "QKCommon"
GEM = (0x42, 0xC8, 0xF4)
GOLD = (0xFF, 0xC1, 0x2E)
BLUE = (0x3D, 0x7D, 0xF2)
PURPLE = (0xA8, 0x5C, 0xE6)
CHEST = 0xF187  # archive box
CHARACTER = 0xF007  # user
WEAPON = 0xF0E3  # gavel
QK_SPRITES = {
    "icon_gem": (0xF219, GEM),  # diamond
    "icon_gold": (0xF111, GOLD),  # circle, a coin
    "icon_blue": (0xF0C2, BLUE),  # cloud
    "icon_purple": (0xF0D0, PURPLE),  # magic
    "chest_wood": (CHEST, (0x9C, 0x6B, 0x3C)),
    "chest_bronze": (CHEST, (0xCD, 0x7F, 0x32)),
    "chest_silver": (CHEST, (0xC8, 0xCE, 0xD6)),
    "chest_gold": (CHEST, GOLD),
    "chest_gem": (CHEST, GEM),
    "chest_mystery": (0xF059, PURPLE),  # question circle
    "prize_gem": (0xF219, GEM),
    "prize_gold": (0xF111, GOLD),
    "prize_blue": (0xF0C2, BLUE),
    "prize_purple": (0xF0D0, PURPLE),
    "prize_wave": (0xF118, GOLD),  # smile: an emote
    "prize_ch_001": (CHARACTER, (0xEC, 0x78, 0x5A)),
    "prize_ch_002": (CHARACTER, (0x5A, 0xAA, 0xF0)),
    "prize_ch_003": (CHARACTER, (0x78, 0xD2, 0x8C)),
    "prize_wp_001": (WEAPON, (0xC8, 0xCE, 0xD6)),
    "prize_wp_002": (WEAPON, GOLD),
}


def icon_address(name):
    return "%s/icon_%s.png" % (SPRITE_DIR, name)


def frame_address(name):
    return "%s/%s.png" % (SPRITE_DIR, name)


def find_icon_font():
    for path in ICON_FONT_PATHS:
        if Path(path).is_file():
            return path
    raise SystemExit("generate-content: the icon font of fonts-font-awesome is missing "
                     "(scripts/setup installs it): looked for " + ", ".join(ICON_FONT_PATHS))


def png(image):
    import io
    out = io.BytesIO()
    image.save(out, format="PNG", optimize=False, compress_level=9)
    return out.getvalue()


def icon_png(font, code, colour=(255, 255, 255)):
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (ICON_SIZE, ICON_SIZE), colour + (0,))
    draw = ImageDraw.Draw(image)
    glyph = chr(code)
    left, top, right, bottom = draw.textbbox((0, 0), glyph, font=font)
    x = (ICON_SIZE - (right - left)) / 2 - left
    y = (ICON_SIZE - (bottom - top)) / 2 - top
    draw.text((x, y), glyph, font=font, fill=colour + (255,))
    return png(image)


def sword_png():
    """A sword across the icon, its point to the upper right: blade, guard, grip and
    pommel, drawn upright four times larger, turned and scaled down."""
    from PIL import Image, ImageDraw
    scale = 4
    size = ICON_SIZE * scale
    c = size / 2
    image = Image.new("RGBA", (size, size), (255, 255, 255, 0))
    draw = ImageDraw.Draw(image)
    white = (255, 255, 255, 255)
    u = GLYPH_SIZE * scale / 60  # the glyphs' units: a glyph is about 60 of them
    draw.polygon([(c - 8 * u, c + 10 * u), (c - 8 * u, c - 26 * u), (c, c - 38 * u), (c + 8 * u, c - 26 * u),
                  (c + 8 * u, c + 10 * u)], fill=white)
    draw.rounded_rectangle((c - 21 * u, c + 10 * u, c + 21 * u, c + 18 * u), radius=4 * u, fill=white)
    draw.rectangle((c - 4.5 * u, c + 18 * u, c + 4.5 * u, c + 30 * u), fill=white)
    draw.ellipse((c - 7.5 * u, c + 27 * u, c + 7.5 * u, c + 42 * u), fill=white)
    # A groove down the blade, so that it reads as steel and not as a stick.
    draw.line([(c, c - 28 * u), (c, c + 6 * u)], fill=(255, 255, 255, 0), width=int(2.5 * u))
    image = image.rotate(-45, resample=Image.BICUBIC, center=(c, c + 2 * u))
    return png(image.resize((ICON_SIZE, ICON_SIZE), Image.LANCZOS))


def mark_png():
    from PIL import Image, ImageDraw
    scale = 4
    w, h = MARK_SIZE[0] * scale, MARK_SIZE[1] * scale
    image = Image.new("RGBA", (w, h), (255, 255, 255, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse((0, 0, w - 1, w - 1), fill=(255, 255, 255, 255))
    draw.polygon([(w * 0.28, w * 0.8), (w * 0.72, w * 0.8), (w * 0.5, h - 1)], fill=(255, 255, 255, 255))
    return png(image.resize(MARK_SIZE, Image.LANCZOS))


def frame_png(fill_alpha, border_alpha):
    """A rounded square: a soft fill inside a brighter rim, drawn four times larger and
    scaled down for smooth corners."""
    from PIL import Image, ImageDraw
    scale = 4
    size = FRAME_SIZE * scale
    image = Image.new("RGBA", (size, size), (255, 255, 255, 0))
    draw = ImageDraw.Draw(image)
    box = (0, 0, size - 1, size - 1)
    draw.rounded_rectangle(box, radius=FRAME_RADIUS * scale, fill=(255, 255, 255, border_alpha))
    inset = FRAME_BORDER * scale
    draw.rounded_rectangle((inset, inset, size - 1 - inset, size - 1 - inset),
                           radius=(FRAME_RADIUS - FRAME_BORDER) * scale, fill=(255, 255, 255, fill_alpha))
    return png(image.resize((FRAME_SIZE, FRAME_SIZE), Image.LANCZOS))


# The title screen's backdrop: floating islands in an evening sky, the first world's
# look. Drawn twice as large and scaled down; covers the screen at either orientation.
BACKDROP_SIZE = (1280, 720)


def backdrop_png():
    from PIL import Image, ImageDraw, ImageFilter
    scale = 2
    w, h = BACKDROP_SIZE[0] * scale, BACKDROP_SIZE[1] * scale

    def mix(a, b, t):
        return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))

    top, middle, low = (34, 44, 104), (206, 120, 168), (252, 196, 160)
    sky = Image.new("RGB", (1, h))
    for y in range(h):
        t = y / (h - 1)
        sky.putpixel((0, y), mix(top, middle, t / 0.62) if t < 0.62 else mix(middle, low, (t - 0.62) / 0.38))
    image = sky.resize((w, h)).convert("RGBA")

    def layer(draw_on, blur=0, clear=(0, 0, 0)):
        # Blurred layers start from their own colour, transparent, so edges keep no dark fringe.
        over = Image.new("RGBA", (w, h), clear + (0,))
        draw_on(ImageDraw.Draw(over))
        if blur:
            over = over.filter(ImageFilter.GaussianBlur(blur * scale))
        image.alpha_composite(over)

    # The low sun's glow and the clouds' banks.
    layer(lambda d: d.ellipse((w * 0.56, h * 0.44, w * 0.84, h * 0.92), fill=(255, 226, 180, 150)), blur=60,
          clear=(255, 226, 180))
    def clouds(d):
        for cx, cy, rx, ry, a in ((0.12, 0.74, 0.22, 0.05, 150), (0.42, 0.82, 0.30, 0.06, 170),
                                  (0.80, 0.78, 0.26, 0.05, 150), (0.30, 0.30, 0.14, 0.025, 90),
                                  (0.74, 0.22, 0.18, 0.03, 80), (0.55, 0.93, 0.5, 0.08, 200)):
            d.ellipse((w * (cx - rx), h * (cy - ry), w * (cx + rx), h * (cy + ry)), fill=(255, 240, 246, a))
    layer(clouds, blur=10, clear=(255, 240, 246))

    def island(cx, cy, rx, haze, castle=False):
        def draw(d):
            grass, rock, dark = mix((96, 178, 92), middle, haze), mix((132, 92, 66), middle, haze), mix(
                (84, 58, 48), middle, haze)
            ry = rx * 0.16
            # The rock hangs under the grass as a ragged cone.
            d.polygon([(cx - rx, cy), (cx - rx * 0.55, cy + rx * 0.55), (cx - rx * 0.1, cy + rx * 0.95),
                       (cx + rx * 0.25, cy + rx * 0.6), (cx + rx * 0.6, cy + rx * 0.42), (cx + rx, cy)], fill=rock)
            d.polygon([(cx - rx * 0.1, cy + rx * 0.95), (cx + rx * 0.25, cy + rx * 0.6), (cx + rx * 0.6, cy + rx * 0.42),
                       (cx + rx, cy), (cx + rx * 0.2, cy + ry)], fill=dark)
            d.ellipse((cx - rx, cy - ry, cx + rx, cy + ry), fill=grass)
            tree = mix((52, 120, 66), middle, haze)
            for tx, size in ((-0.62, 0.16), (-0.45, 0.12), (0.55, 0.14), (0.7, 0.1)):
                r = rx * size
                d.ellipse((cx + rx * tx - r, cy - ry * 0.4 - r * 1.8, cx + rx * tx + r, cy - ry * 0.4), fill=tree)
            if castle:
                wall = mix((214, 200, 182), middle, haze)
                roof = mix((150, 64, 76), middle, haze)
                base = cy - ry * 0.3
                d.rectangle((cx - rx * 0.3, base - rx * 0.28, cx + rx * 0.3, base), fill=wall)
                for tx in (-0.36, 0.0, 0.36):
                    tw = rx * 0.1
                    top_y = base - rx * (0.52 if tx == 0.0 else 0.4)
                    d.rectangle((cx + rx * tx - tw, top_y, cx + rx * tx + tw, base), fill=wall)
                    d.polygon([(cx + rx * tx - tw * 1.4, top_y), (cx + rx * tx, top_y - rx * 0.2),
                               (cx + rx * tx + tw * 1.4, top_y)], fill=roof)
                d.rectangle((cx - rx * 0.06, base - rx * 0.14, cx + rx * 0.06, base), fill=dark)
        layer(draw)

    island(w * 0.12, h * 0.36, w * 0.07, 0.55)
    island(w * 0.88, h * 0.32, w * 0.08, 0.5)
    island(w * 0.76, h * 0.60, w * 0.09, 0.3)
    island(w * 0.24, h * 0.62, w * 0.08, 0.35)
    island(w * 0.5, h * 0.5, w * 0.15, 0.0, castle=True)
    return png(image.resize(BACKDROP_SIZE, Image.LANCZOS).convert("RGB"))


def write_ui_art(out_dir):
    from PIL import ImageFont
    font = ImageFont.truetype(find_icon_font(), GLYPH_SIZE, layout_engine=ImageFont.Layout.BASIC)
    root = out_dir / UI_DIR
    assets = []

    def add(address, data, border=None, folder="sprites/"):
        file = folder + address.rsplit("/", 1)[-1]
        path = root / file
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)
        entry = {"address": address, "type": "sprite", "file": file}
        if border is not None:
            entry["border"] = [border] * 4
        assets.append(entry)

    for name, code in ICONS.items():
        add(icon_address(name), icon_png(font, code))
    # One the font lacks, drawn as vectors in its manner.
    add(icon_address("sword"), sword_png())
    add(frame_address("mark"), mark_png())
    # The button frame (opaque; the button's colour tints it) and the panel behind
    # groups and lists (see-through, tinted dark by its image).
    # Nine-sliced: the rounded corners keep their shape on frames of any size.
    slice_border = FRAME_RADIUS + FRAME_BORDER + 3
    add(frame_address("frame_button"), frame_png(235, 255), slice_border)
    add(frame_address("frame_panel"), frame_png(200, 255), slice_border)
    add(frame_address("title_backdrop"), backdrop_png())
    for name, (code, colour) in QK_SPRITES.items():
        add("%s/%s.png" % (QK_ATLAS, name), icon_png(font, code, colour), folder="sprites/qk/")
    (root / "catalog.json").write_text(
        json.dumps({"version": 1, "id": "ui", "assets": assets}, indent=2) + "\n", encoding="utf-8")


# The avatar shop's gem packs (its "gem" tab), by the ids of the development server's
# catalogue: the advertisement's gems with a play mark, then piles that grow with the pack.
GEM_PACKS = {"gem-ads": [(0.5, 0.42, 0.62)], "gem-100": [(0.28, 0.55, 0.44), (0.72, 0.55, 0.44)],
             "gem-500": [(0.18, 0.68, 0.32), (0.5, 0.68, 0.32), (0.82, 0.68, 0.32), (0.34, 0.36, 0.32),
                         (0.66, 0.36, 0.32)]}
PACK_SIZE = 160
PLAY = 0xF144  # play circle


def write_gem_packs(out_dir):
    from PIL import Image, ImageDraw, ImageFont
    folder = out_dir / "shop" / "gems"
    folder.mkdir(parents=True, exist_ok=True)
    for pack, gems in GEM_PACKS.items():
        image = Image.new("RGBA", (PACK_SIZE, PACK_SIZE), GEM + (0,))
        draw = ImageDraw.Draw(image)

        def glyph(code, cx, cy, scale, colour):
            font = ImageFont.truetype(find_icon_font(), int(PACK_SIZE * scale), layout_engine=ImageFont.Layout.BASIC)
            left, top, right, bottom = draw.textbbox((0, 0), chr(code), font=font)
            x = cx * PACK_SIZE - (right - left) / 2 - left
            y = cy * PACK_SIZE - (bottom - top) / 2 - top
            draw.text((x, y), chr(code), font=font, fill=colour + (255,))

        for cx, cy, scale in gems:
            glyph(QK_SPRITES["icon_gem"][0], cx, cy, scale, GEM)
        if pack == "gem-ads":
            glyph(PLAY, 0.5, 0.8, 0.3, (0xF4, 0x5B, 0x5B))
        (folder / (pack + ".png")).write_bytes(png(image))


"""The HUD's and the dialogs' art: icons drawn from an open icon font, button frames and
panels drawn as vectors, all white on transparent so that the client tints them.

    write_ui_art(out_dir)   # "ui/catalog.json" (id "ui") and its PNG files under "ui/"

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


def icon_png(font, code):
    from PIL import Image, ImageDraw
    image = Image.new("RGBA", (ICON_SIZE, ICON_SIZE), (255, 255, 255, 0))
    draw = ImageDraw.Draw(image)
    glyph = chr(code)
    left, top, right, bottom = draw.textbbox((0, 0), glyph, font=font)
    x = (ICON_SIZE - (right - left)) / 2 - left
    y = (ICON_SIZE - (bottom - top)) / 2 - top
    draw.text((x, y), glyph, font=font, fill=(255, 255, 255, 255))
    return png(image)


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


def write_ui_art(out_dir):
    from PIL import ImageFont
    font = ImageFont.truetype(find_icon_font(), GLYPH_SIZE, layout_engine=ImageFont.Layout.BASIC)
    root = out_dir / UI_DIR
    assets = []

    def add(address, data, border=None):
        file = "sprites/" + address.rsplit("/", 1)[-1]
        path = root / file
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)
        entry = {"address": address, "type": "sprite", "file": file}
        if border is not None:
            entry["border"] = [border] * 4
        assets.append(entry)

    for name, code in ICONS.items():
        add(icon_address(name), icon_png(font, code))
    # The button frame (opaque; the button's colour tints it) and the panel behind
    # groups and lists (see-through, tinted dark by its image).
    # Nine-sliced: the rounded corners keep their shape on frames of any size.
    slice_border = FRAME_RADIUS + FRAME_BORDER + 3
    add(frame_address("frame_button"), frame_png(235, 255), slice_border)
    add(frame_address("frame_panel"), frame_png(200, 255), slice_border)
    (root / "catalog.json").write_text(
        json.dumps({"version": 1, "id": "ui", "assets": assets}, indent=2) + "\n", encoding="utf-8")

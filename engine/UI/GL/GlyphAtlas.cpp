/*
 * Renders glyphs with FreeType on first request and packs their coverage into square pages,
 * keeping each result for later calls. Get finds the face for the font file, looks up the glyph by
 * face, character and size, and on a miss has Rasterise draw it into the spot that Place reserves.
 * Place fills shelves from left to right on the last page and starts a new page when no shelf
 * fits.
 */
#include "engine/UI/GL/GlyphAtlas.h"

#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"
#include "engine/UI/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

namespace engine {

namespace {
constexpr int kPadding = 1;  // keeps linear filtering from bleeding a neighbour in
}

struct GlyphAtlas::Face {
  FT_Face face = nullptr;
  // The pixel size last set on the face; 0 makes the first request set one.
  int size = 0;
  ~Face() {
    if (face) FT_Done_Face(face);
  }
};

GlyphAtlas::GlyphAtlas(int pageSize) : pageSize_(std::clamp(pageSize, 64, 8192)) {
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) throw InvalidOperationException("FreeType could not start");
  library_ = lib;
}

// Faces are closed before the library, because FT_Done_FreeType frees whatever faces it still
// holds.
GlyphAtlas::~GlyphAtlas() {
  glyphs_.clear();
  faces_.clear();
  FT_Done_FreeType(static_cast<FT_Library>(library_));
}

// Keyed by file and face index, so Font objects loaded from the same face share one entry.
GlyphAtlas::Face& GlyphAtlas::FaceFor(const Font& font) {
  auto key = std::make_pair(font.path(), font.faceIndex());
  auto it = faces_.find(key);
  if (it != faces_.end()) return *it->second;
  auto face = std::make_unique<Face>();
  if (FT_New_Face(static_cast<FT_Library>(library_), font.path().c_str(), font.faceIndex(), &face->face) != 0) {
    throw NotFoundException("the font file " + font.path() + " cannot be opened for drawing");
  }
  return *faces_.emplace(std::move(key), std::move(face)).first->second;
}

const GlyphAtlas::Glyph& GlyphAtlas::Get(const Font& font, char32_t character, int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, 512);
  Face& face = FaceFor(font);
  // The key holds the clamped size, so requests for 600 and 512 pixels share a glyph. The face's
  // address can serve as a key because faces stay in place until the atlas goes.
  auto key = std::make_tuple(static_cast<const Face*>(&face), character, pixelSize);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  // Empty results are stored as well, so a glyph that cannot be drawn is not tried again. A
  // std::map keeps the returned reference valid when more glyphs are added.
  return glyphs_.emplace(key, Rasterise(face, character, pixelSize)).first->second;
}

GlyphAtlas::Glyph GlyphAtlas::Rasterise(Face& f, char32_t character, int pixelSize) {
  Glyph out;
  if (f.size != pixelSize) {
    FT_Set_Pixel_Sizes(f.face, 0, static_cast<FT_UInt>(pixelSize));
    f.size = pixelSize;
  }
  const FT_UInt index = FT_Get_Char_Index(f.face, character);
  if (FT_Load_Glyph(f.face, index, FT_LOAD_DEFAULT) != 0 ||
      FT_Render_Glyph(f.face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
    return out;
  }
  const FT_Bitmap& bm = f.face->glyph->bitmap;
  const int w = static_cast<int>(bm.width);
  const int h = static_cast<int>(bm.rows);
  if (w == 0 || h == 0) return out;
  int page = 0, x = 0, y = 0;
  // The cell has padding on both sides: a 10 by 12 bitmap takes 12 by 14 pixels.
  if (!Place(w + 2 * kPadding, h + 2 * kPadding, page, x, y)) {
    Debug::LogWarning("glyph U+{:04X} at {} px is larger than a glyph page", static_cast<unsigned>(character),
                      pixelSize);
    return out;
  }
  // Taken after Place, which may add a page and so move the vector's elements.
  Page& p = pages_[static_cast<size_t>(page)];
  x += kPadding;
  y += kPadding;
  // FreeType's rows go top down; the page's go bottom up.
  for (int row = 0; row < h; ++row) {
    const uint8_t* src = bm.buffer + static_cast<std::ptrdiff_t>(row) * bm.pitch;
    // With y = 5 and h = 3, source row 0 lands in page row 7 and row 2 in page row 5.
    uint8_t* dst = p.pixels.data() + static_cast<size_t>(y + h - 1 - row) * static_cast<size_t>(p.width) + x;
    std::copy_n(src, w, dst);
  }
  ++p.version;
  out.page = page;
  out.uv = Rect(static_cast<float>(x) / static_cast<float>(p.width), static_cast<float>(y) / static_cast<float>(p.height),
                static_cast<float>(w) / static_cast<float>(p.width), static_cast<float>(h) / static_cast<float>(p.height));
  // bitmap_top measures from the baseline up to the top row, so subtracting the height gives the
  // bottom: 20 - 24 = -4, a glyph reaching 4 pixels below the baseline.
  out.offset = {static_cast<float>(f.face->glyph->bitmap_left), static_cast<float>(f.face->glyph->bitmap_top - h)};
  out.size = {static_cast<float>(w), static_cast<float>(h)};
  return out;
}

bool GlyphAtlas::Place(int w, int h, int& page, int& x, int& y) {
  if (w > pageSize_ || h > pageSize_) return false;
  auto newPage = [this] {
    Page p;
    p.width = p.height = pageSize_;
    p.pixels.assign(static_cast<size_t>(pageSize_) * static_cast<size_t>(pageSize_), 0);
    pages_.push_back(std::move(p));
    shelfY_ = shelfHeight_ = penX_ = 0;
  };
  if (pages_.empty()) newPage();
  // On a 64-pixel page with the pen at 60, a cell 10 wide would end at 70, so it opens a shelf
  // above the tallest cell of the current one.
  if (penX_ + w > pageSize_) {  // next shelf
    shelfY_ += shelfHeight_;
    shelfHeight_ = 0;
    penX_ = 0;
  }
  // Resets the pen and shelf too, so the position read below is the new page's corner. Space left
  // on the earlier page is not revisited.
  if (shelfY_ + h > pageSize_) newPage();
  page = static_cast<int>(pages_.size()) - 1;
  x = penX_;
  y = shelfY_;
  penX_ += w;
  shelfHeight_ = std::max(shelfHeight_, h);
  return true;
}

}  // namespace engine

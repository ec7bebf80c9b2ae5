#pragma once
// GlyphAtlas: rasterised glyphs for drawing labels, packed into single-channel pages
// that the UI pass uploads as textures. Glyphs come from the same font files Label
// measures with (Font::path() and faceIndex()), rendered by FreeType at whole pixel
// sizes; a page that fills up is followed by a new one, so any amount of text
// (Japanese included) fits.
//
//   engine::GlyphAtlas atlas;
//   const engine::GlyphAtlas::Glyph& g = atlas.Get(*engine::Font::Default(), U'あ', 32);
//   // g.page, g.uv (0..1, v up), g.offset and g.size in pixels from the pen on the baseline
//
// Page rows are stored bottom row first, as GL textures are. Main thread only
// (FreeType); the atlas keeps its own FreeType faces, apart from Font's.

#include "engine/Math/Rect.h"
#include "engine/Math/Vector2.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace engine {

class Font;

class GlyphAtlas {
 public:
  struct Glyph {
    int page = -1;       // -1: nothing to draw (a space, a control character)
    Rect uv;             // in the page, 0..1, v up
    Vector2 offset;      // of the bitmap's bottom left from the pen, y up
    Vector2 size;        // of the bitmap in pixels
  };
  struct Page {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // coverage, bottom row first
    uint64_t version = 0;         // bumped when glyphs are added
  };

  explicit GlyphAtlas(int pageSize = 1024);
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // The glyph at a whole pixel size (clamped to 1..512), rasterised on first use.
  const Glyph& Get(const Font& font, char32_t character, int pixelSize);
  const std::vector<Page>& pages() const { return pages_; }
  size_t glyphCount() const { return glyphs_.size(); }

 private:
  struct Face;
  Face& FaceFor(const Font& font);
  Glyph Rasterise(Face& face, char32_t character, int pixelSize);
  bool Place(int w, int h, int& page, int& x, int& y);

  int pageSize_;
  void* library_ = nullptr;  // FT_Library
  std::map<std::pair<std::string, int>, std::unique_ptr<Face>> faces_;
  std::map<std::tuple<const Face*, char32_t, int>, Glyph> glyphs_;
  std::vector<Page> pages_;
  // Shelf packing on the last page: the current shelf's top and height, the pen.
  int shelfY_ = 0;
  int shelfHeight_ = 0;
  int penX_ = 0;
};

}  // namespace engine

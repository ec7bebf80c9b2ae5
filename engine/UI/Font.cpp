/*
 * Finds font files through fontconfig, opens them with FreeType and measures glyph advances from
 * the design data. A request by family goes through Match to a file and face index, and Load turns
 * those into a Font; the default faces take the same path but insist on the exact family. The
 * faces share one FreeType library, created on first use. Load either returns a complete font or
 * throws.
 */
#include "engine/UI/Font.h"

#include "engine/Core/Exception.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <fmt/format.h>

namespace engine {

namespace {

// The static holder is built on the first call and reused after that. If its constructor throws,
// nothing is kept and the next call tries again.
FT_Library Library() {
  struct Holder {
    FT_Library lib = nullptr;
    Holder() {
      if (FT_Init_FreeType(&lib) != 0) throw InvalidOperationException("FreeType could not be initialised.");
    }
    ~Holder() { FT_Done_FreeType(lib); }
  };
  static const Holder holder;
  return holder.lib;
}

// The file and face index fontconfig matches for a family and weight; empty when none.
std::pair<std::string, int> Match(const std::string& family, bool bold, bool requireFamily) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  // Fontconfig expects the substitutions to be applied to the pattern before matching.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  std::pair<std::string, int> out{"", 0};
  if (match) {
    FcChar8* file = nullptr;
    FcChar8* matchedFamily = nullptr;
    int index = 0;
    // FcFontMatch returns the nearest font even when the family is not installed, so a caller that
    // needs that very family has to compare the name of the match.
    const bool familyOk = !requireFamily || (FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
                                             family == reinterpret_cast<const char*>(matchedFamily));
    if (familyOk && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
      // The file name belongs to the match pattern, so it is copied before the pattern is
      // destroyed.
      out = {reinterpret_cast<const char*>(file), index};
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return out;
}

constexpr const char* kDefaultFamily = "Noto Sans CJK JP";

std::shared_ptr<Font> LoadDefault(bool bold) {
  auto [file, index] = Match(kDefaultFamily, bold, /*requireFamily=*/true);
  if (file.empty()) {
    throw NotFoundException(fmt::format(
        "The UI font \"{}\" was not found (install the Debian package fonts-noto-cjk).", kDefaultFamily));
  }
  return Font::Load(file, index);
}

}  // namespace

// Owns the FreeType face, so a Font abandoned halfway through Load still closes it.
struct Font::Face {
  FT_Face face = nullptr;
  ~Face() {
    if (face) FT_Done_Face(face);
  }
};

// Defined here, where Face is a complete type, as the unique_ptr needs for deleting it.
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path, int faceIndex) {
  std::shared_ptr<Font> font(new Font());
  font->face_ = std::make_unique<Face>();
  if (FT_New_Face(Library(), path.c_str(), faceIndex, &font->face_->face) != 0) {
    // Cleared so that the destructor does not try to close a face that was not opened.
    font->face_->face = nullptr;
    throw NotFoundException(fmt::format("Font file \"{}\" (face {}) could not be loaded.", path, faceIndex));
  }
  FT_Face f = font->face_->face;
  font->path_ = path;
  font->faceIndex_ = faceIndex;
  font->family_ = f->family_name ? f->family_name : "";
  font->style_ = f->style_name ? f->style_name : "";
  // Sizes are computed by dividing by the units per em, so a font without them is refused.
  if (!FT_IS_SCALABLE(f) || f->units_per_EM == 0) {
    throw NotSupportedException(fmt::format("Font \"{}\" is not scalable.", path));
  }
  font->unitsPerEm_ = f->units_per_EM;
  font->height_ = f->height;
  font->ascender_ = f->ascender;
  font->descender_ = f->descender;
  return font;
}

std::shared_ptr<Font> Font::FromSystem(const std::string& family, bool bold) {
  auto [file, index] = Match(family, bold, /*requireFamily=*/false);
  if (file.empty()) throw NotFoundException(fmt::format("No system font matches \"{}\".", family));
  return Load(file, index);
}

std::shared_ptr<Font> Font::Default() {
  // Loading calls Library() during this initialiser, so the library holder is finished first and
  // therefore destroyed later than this static.
  static const std::shared_ptr<Font> font = LoadDefault(false);
  return font;
}

std::shared_ptr<Font> Font::DefaultBold() {
  static const std::shared_ptr<Font> font = LoadDefault(true);
  return font;
}

bool Font::HasGlyph(char32_t c) const { return FT_Get_Char_Index(face_->face, c) != 0; }

int Font::AdvanceUnits(char32_t c) const {
  if (auto it = advances_.find(c); it != advances_.end()) return it->second;
  int advance = 0;
  const FT_UInt glyph = FT_Get_Char_Index(face_->face, c);
  // Without scaling, FreeType reports the advance in design units. A missing character has index
  // 0, the missing-glyph box, and a glyph that fails to load is cached with advance 0.
  if (FT_Load_Glyph(face_->face, glyph, FT_LOAD_NO_SCALE) == 0) {
    advance = static_cast<int>(face_->face->glyph->advance.x);
  }
  advances_.emplace(c, advance);
  return advance;
}

// An advance of 500 units in a font of 1000 units per em gives 16 pixels at size 32.
float Font::Advance(char32_t c, float size) const {
  return static_cast<float>(AdvanceUnits(c)) * size / static_cast<float>(unitsPerEm_);
}

}  // namespace engine

#pragma once
// Font: a typeface loaded through FreeType, for measuring text with the real
// advances of its glyphs. The default font is a system font that covers Japanese
// and Latin text (Noto Sans CJK JP from the fonts-noto-cjk package), found through
// fontconfig.
//
//   auto font = engine::Font::Default();                  // loaded once, shared
//   float w = font->Advance(U'W', 32.f);                  // pixels at 32 px
//   bool ok = font->HasGlyph(U'漢');
//   auto mono = engine::Font::FromSystem("DejaVu Sans Mono");
//
// Advances are the unhinted design advances scaled linearly to the size, so that
// widths add up the same at any size. A font is immutable after loading apart from
// its glyph cache; FreeType is not thread-safe, so fonts are used on the main thread
// only. A font that cannot be found is a NotFoundException saying what to install.

#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

class Font {
 public:
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // A face from a font file (faceIndex picks one face of a collection).
  static std::shared_ptr<Font> Load(const std::string& path, int faceIndex = 0);
  // The system font best matching the family name (fontconfig's match).
  static std::shared_ptr<Font> FromSystem(const std::string& family, bool bold = false);
  // The UI's default regular and bold faces, loaded on first use.
  static std::shared_ptr<Font> Default();
  static std::shared_ptr<Font> DefaultBold();

  const std::string& familyName() const { return family_; }
  const std::string& styleName() const { return style_; }
  const std::string& path() const { return path_; }
  int faceIndex() const { return faceIndex_; }
  int unitsPerEm() const { return unitsPerEm_; }

  bool HasGlyph(char32_t c) const;
  // The advance of the character's glyph in pixels at the size; a character the
  // font lacks measures as its missing-glyph box.
  float Advance(char32_t c, float size) const;
  // The advance in font design units.
  int AdvanceUnits(char32_t c) const;
  float LineHeight(float size) const { return static_cast<float>(height_) * size / static_cast<float>(unitsPerEm_); }
  float Ascender(float size) const { return static_cast<float>(ascender_) * size / static_cast<float>(unitsPerEm_); }
  float Descender(float size) const { return static_cast<float>(descender_) * size / static_cast<float>(unitsPerEm_); }

 private:
  struct Face;
  Font() = default;
  std::unique_ptr<Face> face_;
  std::string path_;
  std::string family_;
  std::string style_;
  int faceIndex_ = 0;
  int unitsPerEm_ = 1000;
  int height_ = 0;
  int ascender_ = 0;
  int descender_ = 0;
  mutable std::unordered_map<char32_t, int> advances_;
};

}  // namespace engine

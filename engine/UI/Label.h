#pragma once
// Label: a text graphic, plain or rich (<color>, <b>, <size>, <link>, <sprite>),
// wrapped to its rectangle and aligned in it, measured with the font's real glyph
// advances so that layout and fitting see the size the text will have.
//
//   auto* label = obj->AddComponent<engine::Label>();
//   label->SetFontSize(32);
//   label->SetAlignment(engine::Alignment::MiddleCenter);
//   label->SetText("Tap <link=\"terms\">here</link> to read the terms");
//   float w = label->preferredWidth();            // one line, unwrapped
//   std::string id = label->GetLinkAt(tapPoint);  // "terms" under the tap, else ""
//
// Lines break at '\n', after spaces and around CJK characters, and inside a word
// only when the word alone is wider than the rectangle. Auto-size picks the largest
// whole font size in its range at which the text fits the rectangle. The font is
// Font::Default() unless set. Measurements are cached until the text, style or
// width changes. Main thread only.

#include "engine/Reactive/Callbacks.h"
#include "engine/UI/Font.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/Layout.h"
#include "engine/UI/RichText.h"
#include "engine/UI/Sprite.h"

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Text laid out into lines: the measuring core of Label, usable on its own.
struct TextLayout {
  struct Glyph {
    char32_t character = 0;  // 0 for a sprite
    float x = 0.f;           // from the line's start
    float advance = 0.f;
    int run = 0;
  };
  struct Line {
    std::vector<Glyph> glyphs;
    float width = 0.f;   // without trailing spaces
    float height = 0.f;
    float ascent = 0.f;
  };
  struct Settings {
    const Font* font = nullptr;
    const Font* boldFont = nullptr;
    float size = 32.f;
    float lineSpacing = 1.f;  // multiplies the font's line height
    float maxWidth = std::numeric_limits<float>::infinity();
    const SpriteAtlas* sprites = nullptr;
  };
  std::vector<Line> lines;
  float width = 0.f;   // of the widest line
  float height = 0.f;  // of all lines

  static TextLayout Build(const std::vector<TextRun>& runs, const Settings& settings);
};

class Label : public Graphic {
 public:
  enum class HorizontalOverflow { Wrap, Overflow };
  enum class VerticalOverflow { Truncate, Overflow };

  Label() = default;
  Label(const Label& other) = default;
  HV_CLONEABLE(Label)

  /* TEXT */
  const std::string& text() const { return text_; }
  void SetText(std::string text);
  bool richText() const { return richText_; }
  void SetRichText(bool on);
  // The runs after tags are applied (the text as one run when rich text is off).
  const std::vector<TextRun>& runs() const;
  // The text as shown: tags removed, a sprite as U+FFFC.
  std::string visibleText() const { return RichText::VisibleText(runs()); }

  /* STYLE */
  const std::shared_ptr<Font>& font() const;
  // The face bold runs are measured and drawn with.
  const Font* boldFontUsed() const;
  void SetFont(std::shared_ptr<Font> font, std::shared_ptr<Font> boldFont = nullptr);
  float fontSize() const { return fontSize_; }
  void SetFontSize(float size);
  bool bold() const { return bold_; }
  void SetBold(bool on);
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float s);
  Alignment alignment() const { return alignment_; }
  void SetAlignment(Alignment a) { alignment_ = a; }
  HorizontalOverflow horizontalOverflow() const { return hOverflow_; }
  void SetHorizontalOverflow(HorizontalOverflow o);
  VerticalOverflow verticalOverflow() const { return vOverflow_; }
  void SetVerticalOverflow(VerticalOverflow o) { vOverflow_ = o; }
  bool wordWrap() const { return hOverflow_ == HorizontalOverflow::Wrap; }
  void SetWordWrap(bool on) { SetHorizontalOverflow(on ? HorizontalOverflow::Wrap : HorizontalOverflow::Overflow); }
  // Auto-size: the font size is chosen in [min, max] to fit the rectangle.
  bool autoSize() const { return autoSize_; }
  void SetAutoSize(bool on, float minSize = 10.f, float maxSize = 72.f);
  float autoSizeMin() const { return autoMin_; }
  float autoSizeMax() const { return autoMax_; }
  // The size in use: fontSize, or the fitted size with auto-size.
  float fontSizeUsed() const;
  // Where <sprite name=…> looks its sprites up.
  const std::shared_ptr<SpriteAtlas>& spriteAtlas() const { return spriteAtlas_; }
  void SetSpriteAtlas(std::shared_ptr<SpriteAtlas> atlas);

  /* MEASURES */
  // The unwrapped size of the text at fontSize (auto-size is not applied).
  float preferredWidth() const;
  // The height at the rectangle's width (wrapped when wrapping is on).
  float preferredHeight() const;
  // Lines at the rectangle's width and the size in use.
  int lineCount() const;
  const TextLayout& layout() const;
  float PreferredSize(int axis) const override { return axis == 0 ? preferredWidth() : preferredHeight(); }

  /* LINKS */
  // The id of the link under the screen point, or empty.
  std::string GetLinkAt(Vector2 screenPoint) const;

  Callbacks<const std::string&> textChanged;

 protected:
  void OnEnable() override;

 private:
  void Changed();
  TextLayout Measure(float size, float maxWidth) const;
  float RectWidth() const;
  float WrapWidth() const;
  void ReportMissingSprites() const;

  std::string text_;
  bool richText_ = true;
  std::shared_ptr<Font> font_;
  std::shared_ptr<Font> boldFont_;
  float fontSize_ = 32.f;
  bool bold_ = false;
  float lineSpacing_ = 1.f;
  Alignment alignment_ = Alignment::UpperLeft;
  HorizontalOverflow hOverflow_ = HorizontalOverflow::Wrap;
  VerticalOverflow vOverflow_ = VerticalOverflow::Truncate;
  bool autoSize_ = false;
  float autoMin_ = 10.f;
  float autoMax_ = 72.f;
  std::shared_ptr<SpriteAtlas> spriteAtlas_;

  // Caches, dropped on any change.
  mutable bool runsValid_ = false;
  mutable std::vector<TextRun> runs_;
  mutable bool preferredValid_ = false;
  mutable float preferredWidth_ = 0.f;
  mutable bool layoutValid_ = false;
  mutable float layoutWidth_ = -1.f;
  mutable float layoutSize_ = 0.f;
  mutable TextLayout layout_;
};

}  // namespace engine

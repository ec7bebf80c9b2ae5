/*
 * Measures text into wrapped lines and answers size and link queries from the result. Text is
 * parsed into runs, each run gets a font and size, and TextLayout::Build places their glyphs line
 * by line. Runs, preferred width and layout are cached and rebuilt on demand; setters that affect
 * them call Changed, which drops all three and asks for a layout rebuild. layout() also compares
 * the wrap width, so a change of width is noticed without a setter.
 */
#include "engine/UI/Label.h"

#include "engine/Core/Debug.h"
#include "engine/Scene/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace engine {

namespace {

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u3000'; }

// Characters that may break a line on either side without a space (CJK scripts).
bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Slack for float rounding, so that text exactly as wide as its rectangle does not wrap.
constexpr float kEpsilon = 1e-3f;

}  // namespace

TextLayout TextLayout::Build(const std::vector<TextRun>& runs, const Settings& s) {
  TextLayout out;
  const Font* regular = s.font ? s.font : Font::Default().get();
  const Font* bold = s.boldFont ? s.boldFont : regular;
  std::vector<float> runSize(runs.size());
  std::vector<const Font*> runFont(runs.size());
  for (size_t i = 0; i < runs.size(); ++i) {
    const TextRun& r = runs[i];
    // An absolute size wins over a percentage, and a percentage is of the base size: 50 at base 32
    // gives 16.
    runSize[i] = r.size > 0.f ? r.size : r.sizePercent > 0.f ? s.size * r.sizePercent / 100.f : s.size;
    runFont[i] = r.bold ? bold : regular;
  }

  Line cur;
  float curX = 0.f;
  size_t breakAfter = 0;  // glyphs [0, breakAfter) may end the line; 0: no break yet
  bool any = false;

  auto finish = [&](Line& line) {
    float width = 0.f, height = 0.f, ascent = 0.f;
    for (auto& g : line.glyphs) {
      // Trailing spaces stay in the line as glyphs but add nothing to its width, which alignment
      // and fitting use.
      if (!IsSpace(g.character)) width = g.x + g.advance;
      const size_t run = static_cast<size_t>(g.run);
      height = std::max(height, runFont[run]->LineHeight(runSize[run]) * s.lineSpacing);
      ascent = std::max(ascent, runFont[run]->Ascender(runSize[run]));
    }
    // A blank line still takes the height of the regular font.
    if (line.glyphs.empty()) {
      height = regular->LineHeight(s.size) * s.lineSpacing;
      ascent = regular->Ascender(s.size);
    }
    line.width = width;
    line.height = height;
    line.ascent = ascent;
    out.width = std::max(out.width, width);
    out.height += height;
    out.lines.push_back(std::move(line));
    line = Line{};
  };
  auto startFrom = [&](std::vector<Glyph> rest) {
    cur = Line{};
    curX = 0.f;
    for (auto& g : rest) {
      g.x = curX;
      curX += g.advance;
      cur.glyphs.push_back(g);
    }
    breakAfter = 0;
  };

  auto add = [&](Glyph g) {
    any = true;
    const bool space = IsSpace(g.character);
    // Wraps until the glyph fits or the line is empty; an empty line takes it even when too wide,
    // so the loop ends. A space never starts a wrap. With maxWidth 50 and advances of 10, "ab cde"
    // overflows at 'e' with breakAfter 3: "ab " is finished at width 20, 'c' and 'd' move to x 0
    // and 10, and 'e' lands at 20.
    while (!space && !cur.glyphs.empty() && curX + g.advance > s.maxWidth + kEpsilon) {
      if (breakAfter > 0 && breakAfter < cur.glyphs.size()) {
        std::vector<Glyph> rest(cur.glyphs.begin() + static_cast<std::ptrdiff_t>(breakAfter), cur.glyphs.end());
        cur.glyphs.resize(breakAfter);
        finish(cur);
        startFrom(std::move(rest));
      } else {
        // No break in this line (one long word) or the break is at its end.
        finish(cur);
        startFrom({});
      }
    }
    if (IsCjk(g.character) && !cur.glyphs.empty()) breakAfter = cur.glyphs.size();
    g.x = curX;
    curX += g.advance;
    cur.glyphs.push_back(g);
    if (space || IsCjk(g.character)) breakAfter = cur.glyphs.size();
  };

  for (size_t i = 0; i < runs.size(); ++i) {
    const TextRun& r = runs[i];
    if (!r.sprite.empty()) {
      // Stays 0 for a sprite that is not found; a found one is as high as the font size, so 64 by
      // 32 at size 20 is 40 wide.
      float width = 0.f;
      if (s.sprites) {
        if (auto sp = s.sprites->GetSprite(r.sprite); sp && sp->rect().height > 0.f) {
          width = runSize[i] * sp->rect().width / sp->rect().height;
        }
      }
      add(Glyph{0, 0.f, width, static_cast<int>(i)});
      continue;
    }
    for (char32_t c : r.text) {
      if (c == U'\n') {
        any = true;
        finish(cur);
        startFrom({});
        continue;
      }
      if (c == U'\r') continue;
      add(Glyph{c, 0.f, runFont[i]->Advance(c, runSize[i]), static_cast<int>(i)});
    }
  }
  // Text without glyphs or newlines gives no lines at all, while an 'a' followed by a newline
  // gives two, the second empty.
  if (any) finish(cur);
  return out;
}

/* LABEL */

void Label::OnEnable() { Changed(); }

void Label::Changed() {
  runsValid_ = preferredValid_ = layoutValid_ = false;
  if (owner() && IsCreated()) {
    if (auto* rt = RectTransform::Of(owner())) LayoutRebuilder::MarkLayoutForRebuild(*rt);
  }
}

void Label::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  Changed();
  // Runs after Changed, since it reads runs() and would otherwise see the old parse.
  ReportMissingSprites();
  textChanged.Invoke(text_);
}
void Label::SetRichText(bool on) {
  richText_ = on;
  Changed();
}
void Label::SetFont(std::shared_ptr<Font> font, std::shared_ptr<Font> boldFont) {
  font_ = std::move(font);
  boldFont_ = std::move(boldFont);
  Changed();
}
const std::shared_ptr<Font>& Label::font() const {
  // The default is stored on first use so that a reference to the member can be returned.
  if (!font_) const_cast<Label*>(this)->font_ = Font::Default();
  return font_;
}
void Label::SetFontSize(float size) {
  fontSize_ = size;
  Changed();
}
void Label::SetBold(bool on) {
  bold_ = on;
  Changed();
}
void Label::SetLineSpacing(float s) {
  lineSpacing_ = s;
  Changed();
}
void Label::SetHorizontalOverflow(HorizontalOverflow o) {
  hOverflow_ = o;
  Changed();
}
void Label::SetAutoSize(bool on, float minSize, float maxSize) {
  autoSize_ = on;
  autoMin_ = std::min(minSize, maxSize);
  autoMax_ = std::max(minSize, maxSize);
  Changed();
}
void Label::SetSpriteAtlas(std::shared_ptr<SpriteAtlas> atlas) {
  spriteAtlas_ = std::move(atlas);
  Changed();
  ReportMissingSprites();
}

const std::vector<TextRun>& Label::runs() const {
  if (!runsValid_) {
    runs_ = richText_ ? RichText::Parse(text_) : RichText::Plain(text_);
    if (bold_) {
      for (auto& r : runs_) r.bold = true;
    }
    runsValid_ = true;
  }
  return runs_;
}

void Label::ReportMissingSprites() const {
  if (!richText_) return;
  static const SpriteAtlas kNoAtlas("(none)");
  auto& registry = SpriteAtlasRegistry::Current();
  for (auto& r : runs()) {
    // Called for its report of a missing name; the sprite returned is not used here.
    if (!r.sprite.empty()) registry.GetSprite(spriteAtlas_ ? *spriteAtlas_ : kNoAtlas, r.sprite);
  }
}

const Font* Label::boldFontUsed() const {
  if (boldFont_) return boldFont_.get();
  return font() == Font::Default() ? Font::DefaultBold().get() : font().get();
}

TextLayout Label::Measure(float size, float maxWidth) const {
  TextLayout::Settings s;
  s.font = font().get();
  // The default font has a bold face of its own; a font set without one is used as is.
  s.boldFont = boldFontUsed();
  s.size = size;
  s.lineSpacing = lineSpacing_;
  s.maxWidth = maxWidth;
  s.sprites = spriteAtlas_.get();
  return TextLayout::Build(runs(), s);
}

float Label::RectWidth() const {
  auto* rt = RectTransform::Of(owner());
  // Without a rectangle nothing limits the line, so it never wraps.
  return rt ? rt->rect().width : std::numeric_limits<float>::infinity();
}

float Label::WrapWidth() const { return wordWrap() ? RectWidth() : std::numeric_limits<float>::infinity(); }

float Label::fontSizeUsed() const {
  if (!autoSize_) return fontSize_;
  auto* rt = RectTransform::Of(owner());
  if (!rt) return autoMax_;
  const Rect r = rt->rect();
  auto fits = [&](float size) {
    // Measures directly, since layout() itself calls fontSizeUsed and would recurse.
    TextLayout l = Measure(size, WrapWidth());
    return l.height <= r.height + kEpsilon && l.width <= r.width + kEpsilon;
  };
  int lo = static_cast<int>(std::ceil(autoMin_)), hi = static_cast<int>(std::floor(autoMax_));
  // Also covers a range that holds no whole number: 10.2 to 10.8 gives lo 11 and hi 10.
  if (lo > hi || !fits(static_cast<float>(lo))) return autoMin_;
  while (lo < hi) {
    // Rounds up so that the search ends: with lo 10 and hi 11, mid is 11; rounding down would give
    // 10 and, when it fits, leave lo unchanged forever.
    const int mid = (lo + hi + 1) / 2;
    if (fits(static_cast<float>(mid))) lo = mid;
    else hi = mid - 1;
  }
  return static_cast<float>(lo);
}

const TextLayout& Label::layout() const {
  const float width = WrapWidth();
  if (!layoutValid_ || width != layoutWidth_) {
    layoutSize_ = fontSizeUsed();
    layout_ = Measure(layoutSize_, width);
    layoutWidth_ = width;
    layoutValid_ = true;
  }
  return layout_;
}

float Label::preferredWidth() const {
  if (!preferredValid_) {
    preferredWidth_ = Measure(fontSize_, std::numeric_limits<float>::infinity()).width;
    preferredValid_ = true;
  }
  return preferredWidth_;
}

float Label::preferredHeight() const {
  if (!autoSize_) return layout().height;
  // Measured at fontSize_ instead of the fitted size, which itself depends on the rectangle's
  // height and would make the preference follow the rectangle.
  return Measure(fontSize_, WrapWidth()).height;
}

int Label::lineCount() const { return static_cast<int>(layout().lines.size()); }

std::string Label::GetLinkAt(Vector2 screenPoint) const {
  auto* rt = RectTransform::Of(owner());
  Vector2 local;
  if (!rt || !rt->ScreenPointToLocalPoint(screenPoint, nullptr, local)) return {};
  const Rect r = rt->rect();
  const TextLayout& l = layout();
  const auto& rs = runs();
  // y grows upwards, so lines are walked from the top down. A 40-high text in a 100-high rectangle
  // with fraction 0.5 starts 30 below the top.
  float top = r.yMax() - (r.height - l.height) * AlignmentFraction(alignment_, 1);
  for (const auto& line : l.lines) {
    const float bottom = top - line.height;
    if (local.y <= top && local.y >= bottom) {
      const float x0 = r.xMin() + (r.width - line.width) * AlignmentFraction(alignment_, 0);
      for (const auto& g : line.glyphs) {
        if (local.x >= x0 + g.x && local.x < x0 + g.x + g.advance) return rs[static_cast<size_t>(g.run)].link;
      }
      // The point is on this line but beside its glyphs, so later lines are not searched.
      return {};
    }
    top = bottom;
  }
  return {};
}

}  // namespace engine

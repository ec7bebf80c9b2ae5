/*
 * Turns a label's tagged text into styled runs by way of one list of tokens. Parse first cuts the
 * text up, asking ParseTag whether each bracketed piece is a tag, then settles which tags pair up,
 * and last walks the tokens with a stack of styles to emit the runs. The order matters: the last
 * pass pops a style for each close it meets, so unpaired closes must have become text by then.
 * Tokens hold views into the caller's text and do not outlive the call.
 */
#include "engine/UI/RichText.h"

#include "engine/Text/Unicode.h"

#include <charconv>
#include <optional>

namespace engine {

namespace {

enum class Kind { Text, Open, Close, Sprite };
enum class TagName { Color, Bold, Size, Link };

// Which fields count depends on the kind: value is a link id or a sprite name, color and size
// belong to their own open tags, and source is what gets shown if the token is or becomes text.
struct Token {
  Kind kind = Kind::Text;
  TagName tag = TagName::Bold;
  std::string_view source;  // the tag as written
  std::string value;
  Color color;
  float size = 0.f;
  bool percent = false;
};

// Strips one pair of matching quotes. A lone or mismatched quote stays in the value, so a colour
// or size written that way fails to parse.
std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
  return v;
}

std::optional<Color> ParseColor(std::string_view v) {
  v = Unquote(v);
  if (!v.empty() && v[0] == '#') {
    auto hex = v.substr(1);
    auto digit = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    // Every digit is checked before the length picks a form, so byte and nibble cannot meet a bad
    // one.
    for (char c : hex) {
      if (digit(c) < 0) return std::nullopt;
    }
    auto byte = [&](size_t i) { return static_cast<float>(digit(hex[i]) * 16 + digit(hex[i + 1])) / 255.f; };
    // A single digit counts as itself doubled: 8 * 17 = 136 = 0x88 and F gives 255, so #F80 equals
    // #FF8800.
    auto nibble = [&](size_t i) { return static_cast<float>(digit(hex[i]) * 17) / 255.f; };
    if (hex.size() == 3) return Color(nibble(0), nibble(1), nibble(2), 1.f);
    if (hex.size() == 6) return Color(byte(0), byte(2), byte(4), 1.f);
    if (hex.size() == 8) return Color(byte(0), byte(2), byte(4), byte(6));
    return std::nullopt;
  }
  struct Named {
    std::string_view name;
    Color color;
  };
  static const Named kNames[] = {
      {"red", Color::Red()},         {"green", Color::Green()},          {"blue", Color::Blue()},
      {"white", Color::White()},     {"black", Color::Black()},          {"yellow", Color::Yellow()},
      {"orange", {1.f, 0.5f, 0.f}},  {"purple", {0.627f, 0.125f, 0.941f}}, {"grey", Color::Grey()},
      {"gray", Color::Gray()},
  };
  for (auto& n : kNames) {
    if (n.name == v) return n.color;
  }
  return std::nullopt;
}

// Takes the text between the brackets. An empty result tells Parse to leave the piece as text.
std::optional<Token> ParseTag(std::string_view inner) {
  Token t;
  if (inner.empty()) return std::nullopt;
  if (inner[0] == '/') {
    auto name = inner.substr(1);
    t.kind = Kind::Close;
    if (name == "color") t.tag = TagName::Color;
    else if (name == "b") t.tag = TagName::Bold;
    else if (name == "size") t.tag = TagName::Size;
    else if (name == "link") t.tag = TagName::Link;
    else return std::nullopt;
    return t;
  }
  const auto eq = inner.find('=');
  // The name ends at the first '=' or blank. The eq tests below then demand the '=' right after
  // the name, so "color =red" is refused.
  const auto name = inner.substr(0, std::min(eq, inner.find(' ')));
  const auto value = eq == std::string_view::npos ? std::string_view{} : inner.substr(eq + 1);
  t.kind = Kind::Open;
  if (inner == "b") {
    t.tag = TagName::Bold;
    return t;
  }
  if (name == "color" && eq == 5) {
    auto c = ParseColor(value);
    if (!c) return std::nullopt;
    t.tag = TagName::Color;
    t.color = *c;
    return t;
  }
  if (name == "size" && eq == 4) {
    auto v = Unquote(value);
    t.percent = !v.empty() && v.back() == '%';
    // The '%' goes first and then a "px", so "80%" gives 80 with percent set and "24px" gives 24.
    // A bare "px" is left whole and fails the number check.
    if (t.percent) v.remove_suffix(1);
    if (!v.empty() && v.back() == 'x' && v.size() > 2 && v[v.size() - 2] == 'p') v.remove_suffix(2);
    float f = 0.f;
    auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), f);
    // The number must use up the whole value and be above zero, since a zero size in a run means
    // the label's own.
    if (ec != std::errc() || ptr != v.data() + v.size() || f <= 0.f) return std::nullopt;
    t.tag = TagName::Size;
    t.size = f;
    return t;
  }
  if (name == "link" && eq == 4) {
    t.tag = TagName::Link;
    t.value = std::string(Unquote(value));
    return t;
  }
  if (name == "sprite") {
    const auto at = inner.find("name=");
    if (at == std::string_view::npos || at < 7) return std::nullopt;
    auto v = inner.substr(at + 5);
    // A quoted name ends at its closing quote (further attributes such as tint follow);
    // a bare one at the next blank.
    if (!v.empty() && (v.front() == '"' || v.front() == '\'')) {
      const auto close = v.find(v.front(), 1);
      if (close == std::string_view::npos) return std::nullopt;
      v = v.substr(1, close - 1);
    } else if (auto space = v.find(' '); space != std::string_view::npos) {
      v = v.substr(0, space);
    }
    if (v.empty()) return std::nullopt;
    t.kind = Kind::Sprite;
    t.value = std::string(v);
    return t;
  }
  return std::nullopt;
}

}  // namespace

// Gives one run even for empty text, where Parse gives none.
std::vector<TextRun> RichText::Plain(std::string_view text) {
  std::vector<TextRun> runs(1);
  runs[0].text = Unicode::ToCodePoints(text);
  return runs;
}

std::vector<TextRun> RichText::Parse(std::string_view text) {
  // 1. Tokens: text pieces and recognised tags.
  std::vector<Token> tokens;
  size_t textStart = 0;
  auto flushText = [&](size_t end) {
    if (end > textStart) tokens.push_back(Token{Kind::Text, TagName::Bold, text.substr(textStart, end - textStart)});
  };
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '<') continue;
    const size_t close = text.find('>', i + 1);
    // With no '>' left, no later '<' can start a tag either; the rest is flushed as text after the
    // loop.
    if (close == std::string_view::npos) break;
    const size_t nextOpen = text.find('<', i + 1);
    if (nextOpen < close) continue;  // "<" without its own ">": text
    if (text.substr(i + 1, close - i - 1) == "lt") {
      // The escape of a literal '<' (see Escape).
      flushText(i);
      tokens.push_back(Token{Kind::Text, TagName::Bold, std::string_view("<")});
      textStart = close + 1;
      i = close;
      continue;
    }
    auto tag = ParseTag(text.substr(i + 1, close - i - 1));
    // textStart stays where it is, so an unrecognised tag remains part of the text piece around
    // it.
    if (!tag) continue;
    flushText(i);
    // Kept so that a close tag left unpaired can be shown as it was written.
    tag->source = text.substr(i, close - i + 1);
    tokens.push_back(std::move(*tag));
    textStart = close + 1;
    i = close;
  }
  flushText(text.size());

  // 2. Balance: a close pairs with the innermost open tag of its kind only when
  //    that tag is the innermost of all; a tag still open at the end holds to the end
  //    (texts such as a price's "<size=80%><color=…>+15 bonus" leave theirs open);
  //    every other unpaired tag becomes text.
  std::vector<size_t> stack;
  std::vector<bool> paired(tokens.size(), false);
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind == Kind::Open) {
      stack.push_back(i);
    } else if (tokens[i].kind == Kind::Close) {
      // Take an open bold, an open colour, "x", a closing bold and a closing colour. The closing
      // bold meets colour on top, so it stays unpaired and shows as text; the closing colour
      // pairs, and bold holds to the end.
      if (!stack.empty() && tokens[stack.back()].tag == tokens[i].tag) {
        paired[stack.back()] = paired[i] = true;
        stack.pop_back();
      }
    }
  }
  // An open tag was either popped as paired or is still on the stack here, so after this only
  // closes can be unpaired.
  for (size_t open : stack) paired[open] = true;
  for (size_t i = 0; i < tokens.size(); ++i) {
    if ((tokens[i].kind == Kind::Open || tokens[i].kind == Kind::Close) && !paired[i]) tokens[i].kind = Kind::Text;
  }

  // 3. Runs under the style stack.
  std::vector<TextRun> runs;
  // The bottom entry is the label's plain style. Each close that survived balancing has its own
  // earlier open, so popping does not reach it.
  std::vector<TextRun> styles(1);
  std::vector<TagName> open;
  for (auto& t : tokens) {
    switch (t.kind) {
      case Kind::Text: {
        const TextRun& s = styles.back();
        // Neighbouring text of the same style joins one run: an escaped '<' between two letters
        // makes three tokens but a single run. A sprite in between starts a new one.
        if (runs.empty() || !runs.back().sprite.empty() || runs.back().bold != s.bold ||
            runs.back().hasColor != s.hasColor || !(runs.back().color == s.color) || runs.back().size != s.size ||
            runs.back().sizePercent != s.sizePercent || runs.back().link != s.link) {
          runs.push_back(s);
          runs.back().text.clear();
        }
        runs.back().text += Unicode::ToCodePoints(t.source);
        break;
      }
      case Kind::Open: {
        TextRun s = styles.back();
        if (t.tag == TagName::Bold) s.bold = true;
        if (t.tag == TagName::Color) {
          s.hasColor = true;
          s.color = t.color;
        }
        if (t.tag == TagName::Size) {
          // Both fields are written so the inner size replaces an outer one of either form. 50%
          // inside 20 pixels is half the label's size, not 10 pixels.
          s.size = t.percent ? 0.f : t.size;
          s.sizePercent = t.percent ? t.size : 0.f;
        }
        if (t.tag == TagName::Link) s.link = t.value;
        styles.push_back(std::move(s));
        break;
      }
      case Kind::Close:
        styles.pop_back();
        break;
      case Kind::Sprite: {
        TextRun s = styles.back();
        s.text.clear();
        s.sprite = t.value;
        runs.push_back(std::move(s));
        break;
      }
    }
  }
  return runs;
}

std::string RichText::Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '<') {
      out += "<lt>";
    } else {
      out += c;
    }
  }
  return out;
}

// A sprite counts as one character whatever the length of its name.
std::string RichText::VisibleText(const std::vector<TextRun>& runs) {
  std::string out;
  for (auto& r : runs) {
    if (!r.sprite.empty()) {
      Unicode::AppendUtf8(out, U'\uFFFC');
    } else {
      for (char32_t c : r.text) Unicode::AppendUtf8(out, c);
    }
  }
  return out;
}

}  // namespace engine

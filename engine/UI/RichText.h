#pragma once
// RichText: splits a label's text into styled runs from its tags — <color=…>,
// <b>, <size=…>, <link=…> with their closing tags, and <sprite name=…>.
//
//   auto runs = engine::RichText::Parse("Tap <link=\"help\"><color=#4CBEE6>here</color></link> <sprite name=coin>");
//   // runs: "Tap " | "here" (colour, link "help") | " " | sprite "coin"
//
// Colours are #RGB, #RRGGBB, #RRGGBBAA or a name (red, green, blue, white, black,
// yellow, orange, purple, grey); sizes are pixels or a percentage of the label's
// size. A tag never closed holds to the end of the text; one that is unknown,
// malformed or closes what is not open is shown as the text it is. <lt> shows a literal '<': Escape(text) writes
// every '<' so, and text from other people (names, chat) goes through it before it
// reaches a rich-text label, so that "<color=red>" typed by a peer reads as typed.
// Stateless and thread-safe.

#include "engine/Math/Color.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct TextRun {
  std::u32string text;  // empty for a sprite
  std::string sprite;   // the sprite's name, for a sprite run
  std::string link;     // the link id the run belongs to, or empty
  bool bold = false;
  bool hasColor = false;
  Color color;
  float size = 0.f;         // pixels; 0 means the label's size
  float sizePercent = 0.f;  // a percentage of the label's size, when not 0
};

class RichText {
 public:
  static std::vector<TextRun> Parse(std::string_view text);
  // The whole text as one plain run (rich text off).
  static std::vector<TextRun> Plain(std::string_view text);
  // The text with every '<' written as <lt>: Parse shows it exactly as given.
  static std::string Escape(std::string_view text);
  // The text the runs show, tags removed; sprites as U+FFFC.
  static std::string VisibleText(const std::vector<TextRun>& runs);
};

}  // namespace engine

#pragma once
// SpriteText: writes a text into a label as picture glyphs, one inline sprite per
// character; in mixed mode only digits and a few symbols become sprites, so that
// prices mix words and picture digits. Main thread only.

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Label.h"

#include <string>
#include <string_view>
#include <vector>

namespace hv {

class SpriteText : public engine::Behaviour {
 public:
  // The markup of one sprite, named by its character and tinted with the label's colour.
  static constexpr std::string_view Format = "<sprite name=\"{0}\" tint=1>";
  // The symbols drawn as sprites in mixed mode.
  static const std::vector<char32_t> SpriteChars;

  SpriteText() = default;
  SpriteText(const SpriteText& other) = default;
  HV_CLONEABLE(SpriteText)

  engine::Label* label() const { return label_.Get(); }
  // The label to write to; the label on the same object unless set.
  void SetLabel(engine::Label* label) { label_ = label; }
  bool isMixedText = false;

  // Stores the text and writes it in the authored mode.
  void SetText(std::string text);
  // Writes `text` in mixed mode whatever isMixedText says; markup tags pass
  // through untouched, digits inside them included. The text is not stored.
  void SetMixedText(std::string_view text);
  const std::string& text() const { return text_; }

 protected:
  void OnCreate() override;

 private:
  void SetTextImpl();
  void AppendSprite(char32_t c);
  engine::Label* TargetLabel();

  engine::Ref<engine::Label> label_;
  std::string text_;
  std::string builder_;
};

}  // namespace hv

#include "Core/Services/Widgets/SpriteText.h"

#include "engine/Scene/SceneObject.h"
#include "engine/Text/Unicode.h"

#include <algorithm>

namespace hv {

const std::vector<char32_t> SpriteText::SpriteChars = {U'+', U'-', U'/', U'=', U':', U'.', U'%', U'\u00D7'};

void SpriteText::OnCreate() {
  if (!label_) label_ = GetComponent<engine::Label>();
}

engine::Label* SpriteText::TargetLabel() {
  if (!label_ && owner()) label_ = GetComponent<engine::Label>();
  return label_.Get();
}

void SpriteText::AppendSprite(char32_t c) {
  // Without a picture for the character the label's own font draws it, so that a score
  // or price never shows as a blank.
  auto* target = TargetLabel();
  const auto& atlas = target ? target->spriteAtlas() : nullptr;
  std::string name;
  engine::Unicode::AppendUtf8(name, c);
  if (!atlas || !atlas->GetSprite(name)) {
    builder_.append(name);
    return;
  }
  const size_t at = Format.find("{0}");
  builder_.append(Format.substr(0, at));
  builder_.append(name);
  builder_.append(Format.substr(at + 3));
}

void SpriteText::SetText(std::string text) {
  text_ = std::move(text);
  SetTextImpl();
}

void SpriteText::SetTextImpl() {
  if (isMixedText) {
    SetMixedText(text_);
    return;
  }
  builder_.clear();
  // Code points rather than UTF-16 units: a sprite cannot be named by half a surrogate pair.
  for (char32_t c : engine::Unicode::ToCodePoints(text_)) AppendSprite(c);
  if (auto* target = TargetLabel()) target->SetText(builder_);
}

void SpriteText::SetMixedText(std::string_view text) {
  builder_.clear();
  bool inTag = false;
  for (char32_t c : engine::Unicode::ToCodePoints(text)) {
    if (c == U'>') {
      builder_.push_back('>');
      inTag = false;
    } else if (c == U'<') {
      builder_.push_back('<');
      inTag = true;
    } else if (inTag || !(engine::Unicode::IsDigit(c) ||
                          std::find(SpriteChars.begin(), SpriteChars.end(), c) != SpriteChars.end())) {
      engine::Unicode::AppendUtf8(builder_, c);
    } else {
      AppendSprite(c);
    }
  }
  if (auto* target = TargetLabel()) target->SetText(builder_);
}

}  // namespace hv

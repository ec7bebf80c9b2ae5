#pragma once
// The parts the privacy dialogs' templates share: localised labels and buttons with a
// localised text, in the shape of the app's other dialogs.

#include "Localize/LocalizedText.h"
#include "View/UI/DialogTemplates.h"

#include <string>

namespace hv::privacy_templates {

using namespace dialog_templates;

inline engine::Label* Text(engine::SceneObject* parent, const std::string& name, engine::Vector2 position,
                           engine::Vector2 size, float fontSize, const std::string& key) {
  auto* o = MakeRect(name, parent);
  Rect(o).SetAnchoredPosition(position);
  Rect(o).SetSizeDelta(size);
  auto* label = o->AddComponent<engine::Label>();
  label->SetColor(kTextColor);
  label->SetFontSize(fontSize);
  label->SetAlignment(engine::Alignment::MiddleCenter);
  label->SetRaycastTarget(false);
  if (!key.empty()) o->AddComponent<LocalizedText>()->SetKey(key);
  return label;
}

inline engine::Button* Button(engine::SceneObject* parent, const std::string& name, engine::Vector2 position,
                              engine::Vector2 size, const std::string& key) {
  auto* button = MakeButton(name, parent, position);
  Rect(&button->object()).SetSizeDelta(size);
  auto* label = Text(&button->object(), "Text", {0, 0}, size, 26, key);
  label->SetColor(engine::Color::White());
  return button;
}

}  // namespace hv::privacy_templates

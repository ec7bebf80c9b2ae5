#pragma once
// HudNote: a game's note on the HUD (who hosts, the weapon in hand, how many wait):
// light text on a dark plate, as the HUD's own labels stand, so that it reads as part
// of the HUD and not as bare text standing in the world behind it.
//
//   LocalizedText* host = hv::MakeHudNote("HostView", canvas, {280, 40}, 24, "LOBBY_HOST");
//   host->object().SetActive(false);  // the plate and its text show and hide as one
//
// The returned text sits on the plate's object; its label is the plate's child "Text".

#include "Localize/LocalizedText.h"
#include "View/UI/DialogTemplates.h"

#include "engine/UI/Image.h"
#include "engine/UI/Label.h"

#include <string>

namespace hv {

// The plate alone, for a text the caller writes itself: returns the plate's label.
inline engine::Label* MakeHudPlate(const std::string& name, engine::SceneObject* parent, engine::Vector2 size,
                                   float fontSize) {
  using namespace dialog_templates;
  auto* plate = MakeRect(name, parent);
  Rect(plate).SetSizeDelta(size);
  auto* image = plate->AddComponent<engine::Image>();
  image->SetColor({0.08f, 0.09f, 0.12f, 0.72f});
  image->SetRaycastTarget(false);
  auto* textObject = MakeRect("Text", plate);
  Stretch(textObject);
  auto* label = textObject->AddComponent<engine::Label>();
  label->SetColor(engine::Color::White());
  label->SetFontSize(fontSize);
  label->SetAlignment(engine::Alignment::MiddleCenter);
  label->SetRaycastTarget(false);
  return label;
}

inline LocalizedText* MakeHudNote(const std::string& name, engine::SceneObject* parent, engine::Vector2 size,
                                  float fontSize, const std::string& key = "") {
  engine::Label* label = MakeHudPlate(name, parent, size, fontSize);
  auto* text = label->transform().parent()->object().AddComponent<LocalizedText>();
  text->SetTextLabel(label);
  if (!key.empty()) text->SetKey(key);
  return text;
}

}  // namespace hv

#pragma once
// Parts of the fortress game's templates built in code, in the shape of the app's
// dialog templates (View/UI/DialogTemplates.h): labels, captioned buttons, price texts,
// gem balances and price buttons. Main thread only.

#include "Core/QuarryKnights/Widgets/PriceText.h"
#include "Core/QuarryKnights/Widgets/PurchaseButton.h"
#include "Localize/LocalizedText.h"
#include "View/UI/DialogTemplates.h"

#include <string>

namespace hv::qk_widgets {

inline engine::Label* MakeLabel(const std::string& name, engine::SceneObject* parent, engine::Vector2 position,
                                engine::Vector2 size = {500, 60}) {
  using namespace dialog_templates;
  auto* o = MakeRect(name, parent);
  Rect(o).SetAnchoredPosition(position);
  Rect(o).SetSizeDelta(size);
  auto* label = o->AddComponent<engine::Label>();
  label->SetColor(kTextColor);
  label->SetAlignment(engine::Alignment::MiddleCenter);
  label->SetRaycastTarget(false);
  return label;
}

// The caption label over a button, light on its colour.
inline engine::Label* AddCaption(engine::Button* button) {
  auto* label = MakeLabel("Caption", &button->object(), {0, 0}, {200, 80});
  label->SetColor(engine::Color::White());
  return label;
}

inline engine::Button* MakeCaptionedButton(const std::string& name, engine::SceneObject* parent,
                                           engine::Vector2 position, const std::string& caption) {
  auto* button = dialog_templates::MakeButton(name, parent, position);
  AddCaption(button)->SetText(caption);
  return button;
}

// A captioned button whose caption is the localised text of `captionKey`.
inline engine::Button* MakeLocalizedButton(const std::string& name, engine::SceneObject* parent,
                                           engine::Vector2 position, const std::string& captionKey) {
  auto* button = dialog_templates::MakeButton(name, parent, position);
  AddCaption(button)->object().AddComponent<LocalizedText>()->SetKey(captionKey);
  return button;
}

// A label that shows the localised text of the key it is given.
inline LocalizedText* MakeLocalizedLabel(const std::string& name, engine::SceneObject* parent,
                                         engine::Vector2 position, engine::Vector2 size = {500, 60}) {
  auto* label = MakeLabel(name, parent, position, size);
  auto* text = label->object().AddComponent<LocalizedText>();
  text->SetTextLabel(label);
  return text;
}

// An icon left of the amount, or of a localised text in its place.
inline PriceText* MakePriceText(const std::string& name, engine::SceneObject* parent, engine::Vector2 position) {
  using namespace dialog_templates;
  auto* o = MakeRect(name, parent);
  Rect(o).SetAnchoredPosition(position);
  Rect(o).SetSizeDelta({200, 60});
  auto* icon = MakeRect("Icon", o);
  Rect(icon).SetSizeDelta({48, 48});
  Rect(icon).SetAnchoredPosition({-70, 0});
  auto* image = icon->AddComponent<engine::Image>();
  image->SetRaycastTarget(false);
  auto* label = MakeLabel("Amount", o, {PriceText::TextBesideIcon, 0}, {140, 60});
  auto* price = o->AddComponent<PriceText>();
  price->SetParts(image, label, MakeLocalizedLabel("KeyText", o, {PriceText::TextBesideIcon, 0}, {140, 60}));
  return price;
}

// A gem balance: the number, with the gem icon at its left.
inline engine::Label* MakeWalletLabel(const std::string& name, engine::SceneObject* parent, engine::Vector2 position,
                                      engine::Vector2 size) {
  using namespace dialog_templates;
  auto* label = MakeLabel(name, parent, position, size);
  auto* icon = MakeRect("GemIcon", &label->object());
  Rect(icon).SetSizeDelta({48, 48});
  Rect(icon).SetAnchoredPosition({-size.x / 2.f + 24.f, 0});
  auto* image = icon->AddComponent<engine::Image>();
  image->SetRaycastTarget(false);
  image->SetSprite(PriceText::AtlasTag, std::string(PriceText::IconName(CurrencyType::Gem)));
  return label;
}

// A button with its price and, above it, the remaining count.
inline PurchaseButton* MakePurchaseButton(const std::string& name, engine::SceneObject* parent,
                                          engine::Vector2 position) {
  auto* button = dialog_templates::MakeButton(name, parent, position);
  auto* price = MakePriceText("Price", &button->object(), {0, 0});
  auto* stock = MakeLocalizedLabel("Stock", &button->object(), {0, 60}, {200, 40});
  auto* purchase = button->object().AddComponent<PurchaseButton>();
  purchase->SetParts(button, price, stock);
  purchase->textColor = engine::Color::White();
  price->SetTextColor(engine::Color::White());
  return purchase;
}

}  // namespace hv::qk_widgets

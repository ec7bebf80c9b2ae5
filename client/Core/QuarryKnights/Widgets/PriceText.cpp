/*
 * Switches one price display between an amount and a localised key, with an icon beside either.
 * SetPrice sets the icon and the position of both texts, then shows one of them; ShowKey swaps in
 * a key afterwards and leaves icon and position alone. The parts are held by reference and each is
 * checked before use, so a display lacking one still updates the others.
 */
#include "Core/QuarryKnights/Widgets/PriceText.h"

#include "engine/UI/RectTransform.h"

namespace hv {

std::string_view PriceText::IconName(CurrencyType currencyType) {
  switch (currencyType) {
    // Coins are bought with gems in the fortress shops: both show the gem.
    case CurrencyType::Coin:
    case CurrencyType::Gem: return "icon_gem";
    case CurrencyType::Gold: return "icon_gold";
    case CurrencyType::Blue: return "icon_blue";
    case CurrencyType::Purple: return "icon_purple";
    case CurrencyType::IAP:
    case CurrencyType::Ads: break;
  }
  return {};
}

void PriceText::SetPrice(CurrencyType currencyType, std::int32_t price) {
  // Recorded even when there is no image part, so IconShown and the text position follow the
  // currency alone.
  iconShown_ = std::string(IconName(currencyType));
  if (auto* icon = icon_.Get()) {
    if (!iconShown_.empty()) icon->SetSprite(AtlasTag, iconShown_);
    icon->object().SetActive(!iconShown_.empty());
  }
  // Beside the icon, or in the middle where there is none.
  const float x = iconShown_.empty() ? 0.f : TextBesideIcon;
  // Both texts move although one is hidden, so a later ShowKey finds its text already in place.
  // Only x changes; the template's height is kept.
  for (engine::Component* text : {static_cast<engine::Component*>(amount_.Get()), static_cast<engine::Component*>(keyText_.Get())}) {
    auto* rect = text != nullptr ? engine::RectTransform::Of(&text->object()) : nullptr;
    if (rect != nullptr) rect->SetAnchoredPosition({x, rect->anchoredPosition().y});
  }
  if (currencyType == CurrencyType::Ads) {
    ShowKey(AdsKey);
    return;
  }
  // Undoes an earlier ShowKey, which would otherwise leave the key lying over the amount.
  if (auto* keyText = keyText_.Get()) keyText->object().SetActive(false);
  if (auto* amount = amount_.Get()) {
    amount->SetText(std::to_string(price));
    amount->object().SetActive(true);
  }
}

void PriceText::ShowKey(std::string key) {
  if (auto* amount = amount_.Get()) amount->object().SetActive(false);
  if (auto* keyText = keyText_.Get()) {
    keyText->object().SetActive(true);
    keyText->SetKey(std::move(key));
  }
}

void PriceText::SetTextColor(engine::Color color) {
  if (auto* amount = amount_.Get()) amount->SetColor(color);
  if (auto* keyText = keyText_.Get()) {
    if (auto* label = keyText->TextLabel()) label->SetColor(color);
  }
}

std::string PriceText::AmountShown() const {
  auto* amount = amount_.Get();
  // The object's own active flag decides, so a price under a hidden parent still reports its
  // amount.
  return amount && amount->object().IsActiveSelf() ? amount->text() : std::string();
}

std::string PriceText::KeyShown() const {
  auto* keyText = keyText_.Get();
  return keyText && keyText->object().IsActiveSelf() ? keyText->Key() : std::string();
}

}  // namespace hv

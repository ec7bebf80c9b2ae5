#pragma once
// PriceText: a price as the shops and upgrade screens show it — the currency's icon
// and the amount, or, for an advertisement price, the localised text of "K-RHFY".
//
//   priceText->SetPrice(hv::CurrencyType::Gem, 300);   // gem icon, "300"
//   priceText->SetPrice(hv::CurrencyType::Ads, 0);     // no icon, the advertisement text
//   priceText->ShowKey("K-C0BO");                       // a text in place of the amount
//
// The icon is named in the "QKCommon" atlas and bound when the atlas is there. Main
// thread only.

#include "Core/Records/Constants/CurrencyType.h"
#include "Localize/LocalizedText.h"

#include "engine/Math/Color.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Image.h"
#include "engine/UI/Label.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

class PriceText : public engine::Behaviour {
 public:
  static constexpr const char* AtlasTag = "QKCommon";
  static constexpr const char* AdsKey = "K-RHFY";
  // The amount's or key's centre right of the middle while the icon shows at its left.
  static constexpr float TextBesideIcon = 24;

  // The icon of a currency in the atlas; empty for a currency shown without one.
  static std::string_view IconName(CurrencyType currencyType);

  void SetPrice(CurrencyType currencyType, std::int32_t price);
  // The localised text of `key` in place of the amount, keeping the icon as it is.
  void ShowKey(std::string key);
  void SetTextColor(engine::Color color);

  // What is shown: the icon's sprite name (empty when the icon is hidden), the amount
  // (empty while a key shows) and the key (empty while the amount shows).
  const std::string& IconShown() const { return iconShown_; }
  std::string AmountShown() const;
  std::string KeyShown() const;

  /* TEMPLATE PARTS */
  void SetParts(engine::Image* icon, engine::Label* amount, LocalizedText* keyText) {
    icon_ = icon;
    amount_ = amount;
    keyText_ = keyText;
  }

 private:
  engine::Ref<engine::Image> icon_;
  engine::Ref<engine::Label> amount_;
  engine::Ref<LocalizedText> keyText_;
  std::string iconShown_;
};

}  // namespace hv

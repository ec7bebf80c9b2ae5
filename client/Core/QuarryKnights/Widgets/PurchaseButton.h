#pragma once
// PurchaseButton: the price button of a shop item or an upgrade: the price (through
// PriceText), "free" for a gem price of 0, and the remaining stock — sold out (greyed,
// not tappable) at 0, a remaining count from 1, nothing for no limit (negative).
//
//   button->SetPrice(hv::CurrencyType::Ads, 0, 3);    // the advertisement text, "3 left today" ("K-4WJ2")
//   button->OnClickedButton().Subscribe([this](engine::Unit) { Buy(); }).AddTo(this);
//
// Main thread only.

#include "Core/Records/Constants/CurrencyType.h"
#include "Core/QuarryKnights/Widgets/PriceText.h"
#include "Localize/LocalizedText.h"

#include "engine/Math/Color.h"
#include "engine/Reactive/Disposable.h"
#include "engine/Reactive/Subject.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"
#include "engine/UI/Label.h"

#include <cstdint>

namespace hv {

class PurchaseButton : public engine::Behaviour {
 public:
  static constexpr const char* FreeKey = "K-P5HX";
  static constexpr const char* SoldOutKey = "K-C0BO";
  static constexpr const char* AdsRemainingKey = "K-4WJ2";
  static constexpr const char* RemainingKey = "K-YQ8A";
  static constexpr engine::Color DisabledTextColor{0.6f, 0.6f, 0.6f, 1.f};

  // stock: the remaining count, negative for no limit.
  void SetPrice(CurrencyType currencyType, std::int32_t price, std::int32_t stock = -1);

  engine::Observable<engine::Unit> OnClickedButton() const { return clicked_.AsObservable(); }

  bool IsClickable() const;
  // The remaining-count text's key and count ("" and 0 while it is hidden).
  std::string StockKeyShown() const;
  std::string StockCountShown() const;
  PriceText* Price() const { return priceText_.Get(); }

  /* TEMPLATE PARTS AND SETTINGS */
  void SetParts(engine::Button* button, PriceText* priceText, LocalizedText* stockText);
  engine::Color textColor{1.f, 1.f, 1.f, 1.f};

 private:
  engine::Ref<engine::Button> button_;
  engine::Ref<PriceText> priceText_;
  engine::Ref<LocalizedText> stockText_;
  engine::Subject<engine::Unit> clicked_;
  engine::SerialDisposable clickWatch_;
};

}  // namespace hv

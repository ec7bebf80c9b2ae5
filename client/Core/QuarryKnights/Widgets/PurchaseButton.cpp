/*
 * Combines price, stock and tap state into one button. SetPrice lets PriceText draw the price
 * first, then replaces the amount with a key where needed and sets the colour, the tap state and
 * the stock text. Taps are passed on through clicked_, so subscribers need not know the button
 * part.
 */
#include "Core/QuarryKnights/Widgets/PurchaseButton.h"

#include <string>

namespace hv {

void PurchaseButton::SetParts(engine::Button* button, PriceText* priceText, LocalizedText* stockText) {
  button_ = button;
  priceText_ = priceText;
  stockText_ = stockText;
  // Setting the watch again drops the listener of the previous button; a null button leaves none.
  clickWatch_.Set(button ? button->onClick.AddListener([this] { clicked_.OnNext(engine::Unit{}); })
                         : engine::Disposable{});
}

void PurchaseButton::SetPrice(CurrencyType currencyType, std::int32_t price, std::int32_t stock) {
  const bool soldOut = stock == 0;
  if (auto* priceText = priceText_.Get()) {
    priceText->SetPrice(currencyType, price);
    // Sold out is tested before free, so a gem price of 0 with stock 0 shows the sold-out key.
    // Either key must follow SetPrice, which hides the key text.
    if (soldOut) {
      priceText->ShowKey(SoldOutKey);
    } else if (currencyType == CurrencyType::Gem && price == 0) {
      priceText->ShowKey(FreeKey);
    }
    priceText->SetTextColor(soldOut ? DisabledTextColor : textColor);
  }
  if (auto* button = button_.Get()) button->SetInteractable(!soldOut);
  if (auto* stockText = stockText_.Get()) {
    // A negative stock means no limit, so it hides the count just as 0 does.
    stockText->object().SetActive(stock > 0);
    if (stock > 0) {
      stockText->SetParam("count", std::to_string(stock));
      stockText->SetKey(currencyType == CurrencyType::Ads ? AdsRemainingKey : RemainingKey);
    }
  }
}

bool PurchaseButton::IsClickable() const {
  auto* button = button_.Get();
  return button && button->interactable();
}

std::string PurchaseButton::StockKeyShown() const {
  auto* stockText = stockText_.Get();
  return stockText && stockText->object().IsActiveSelf() ? stockText->Key() : std::string();
}

std::string PurchaseButton::StockCountShown() const {
  auto* stockText = stockText_.Get();
  if (!stockText || !stockText->object().IsActiveSelf()) return {};
  auto it = stockText->Values().find("count");
  return it == stockText->Values().end() ? std::string() : it->second;
}

}  // namespace hv

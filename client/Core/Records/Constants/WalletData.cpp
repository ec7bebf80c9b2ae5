/*
 * Reads a currency text into a currency value and maps that value to a localised name, a coin type
 * and a game project. Unknown text becomes Undefined, which the mappings turn into an empty name
 * or None.
 */
#include "Core/Records/Constants/WalletData.h"

#include "Localize/ILocalizationService.h"

#include <charconv>

namespace hv {

WalletData::Currency WalletData::GetCurrency(std::string_view text) {
  if (text == "Undefined") return Currency::Undefined;
  if (text == "coin") return Currency::coin;
  if (text == "shuriken") return Currency::shuriken;
  int32_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The number must fill the whole text: "2x" stops before the end and is refused, and "-1" parses
  // but is out of range.
  if (!text.empty() && ec == std::errc() && ptr == end && value >= 0 && value <= 2) {
    return static_cast<Currency>(value);
  }
  return Currency::Undefined;
}

std::string WalletData::GetCurrencyNameJP(ILocalizationService& texts, Currency currency) {
  // With no default label, compilers can warn when a new currency is not handled; Undefined leaves
  // the switch for the empty result.
  switch (currency) {
    case Currency::shuriken:
      return texts.GetLocalizedValue("K-I9KP");
    case Currency::coin:
      return texts.GetLocalizedValue("K-JTL8");
    case Currency::Undefined:
      break;
  }
  return {};
}

CoinType CoinTypeExtensions::GetType(WalletData::Currency currency) {
  switch (currency) {
    case WalletData::Currency::coin:
      return CoinType::OvraCoin;
    case WalletData::Currency::shuriken:
      return CoinType::Shuriken;
    case WalletData::Currency::Undefined:
      break;
  }
  return CoinType::None;
}

std::optional<std::string> GameProjectData::GetTypeStr(GameProjectType type) {
  switch (type) {
    case GameProjectType::Pellit:
      return std::string(Pellit);
    case GameProjectType::Tessel:
      return std::string(Tessel);
    case GameProjectType::None:
      break;
  }
  return std::nullopt;
}

GameProjectType GameProjectData::GetType(WalletData::Currency currency) {
  // Coin belongs to no single project, so it gives None just as Undefined does.
  return currency == WalletData::Currency::shuriken ? GameProjectType::Tessel : GameProjectType::None;
}

}  // namespace hv

/*
 * Converts currency values to texts and back through one shared table, scanned from the top in
 * both directions, with Coin as the fallback on either side.
 */
#include "Core/Records/Constants/CurrencyType.h"

#include <array>
#include <utility>

namespace hv {

namespace {

// A currency without a row here would read as Coin and print as "coin".
constexpr std::array<std::pair<CurrencyType, std::string_view>, 7> kTexts{{
    {CurrencyType::Coin, "coin"},
    {CurrencyType::IAP, "iap"},
    {CurrencyType::Ads, "ads"},
    {CurrencyType::Gem, "gem"},
    {CurrencyType::Gold, "gold"},
    {CurrencyType::Blue, "blue"},
    {CurrencyType::Purple, "purple"},
}};

}  // namespace

CurrencyType CurrencyTypeExtensions::ToCurrencyType(std::optional<std::string_view> text) {
  if (!text) return CurrencyType::Coin;
  for (const auto& [type, name] : kTexts) {
    if (name == *text) return type;
  }
  return CurrencyType::Coin;
}

std::string CurrencyTypeExtensions::ToCurrencyString(CurrencyType type) {
  for (const auto& [member, name] : kTexts) {
    if (member == type) return std::string(name);
  }
  return "coin";
}

}  // namespace hv

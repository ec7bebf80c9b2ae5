#pragma once
// CurrencyType: the price currencies of shops and upgrades, read from the server's
// currency texts ("coin", "iap", "ads", "gem", "gold", "blue", "purple").

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hv {

enum class CurrencyType : int32_t { Coin = 0, IAP = 1, Ads = 2, Gem = 3, Gold = 4, Blue = 5, Purple = 6 };

class CurrencyTypeExtensions {
 public:
  CurrencyTypeExtensions() = delete;
  // Exact, case-sensitive match; any other text (or none) is Coin.
  static CurrencyType ToCurrencyType(std::optional<std::string_view> text);
  // A value outside the enumeration gives "coin".
  static std::string ToCurrencyString(CurrencyType type);
};

}  // namespace hv

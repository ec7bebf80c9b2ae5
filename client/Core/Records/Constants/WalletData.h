#pragma once
// WalletData: one currency balance of the older per-project wallets, with the coin
// kinds and game projects those currencies map to and their display names.

#include "engine/Data/RecordJson.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hv {

class ILocalizationService;

enum class CoinType : int32_t { None = 0, OvraCoin = 5, Shuriken = 6, Heart = 7 };

enum class GameProjectType : int32_t { None = 0, Tessel = 1, Pellit = 2 };

struct WalletData {
  // Member names are the server's currency texts, hence lower case.
  enum class Currency : int32_t { Undefined = 0, coin = 1, shuriken = 2 };

  std::string currency;
  int32_t free = 0;
  int32_t ios = 0;
  int32_t android = 0;
  int32_t web = 0;
  int32_t amount = 0;

  Currency GetCurrency() const { return GetCurrency(currency); }
  // The member of that exact name, or of that decimal value; anything else Undefined.
  static Currency GetCurrency(std::string_view text);
  // The localised display name of the currency; empty for Undefined.
  static std::string GetCurrencyNameJP(ILocalizationService& texts, Currency currency);
};
HV_RECORD(WalletData, currency, free, ios, android, web, amount)

class CoinTypeExtensions {
 public:
  CoinTypeExtensions() = delete;
  static CoinType GetType(WalletData::Currency currency);
};

class GameProjectData {
 public:
  GameProjectData() = delete;
  static constexpr std::string_view Tessel = "tessel";
  static constexpr std::string_view Pellit = "pellit";

  // None (no text) for GameProjectType::None and unknown values.
  static std::optional<std::string> GetTypeStr(GameProjectType type);
  static GameProjectType GetType(WalletData::Currency currency);
};

}  // namespace hv

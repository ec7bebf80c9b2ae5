#pragma once
// PlatformIconMasterData: the icon shown next to a player id for each platform;
// CoinSpriteData: the sprite of each coin kind.

#include "Core/Records/Constants/WalletData.h"

#include "engine/Data/RecordJson.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

class PlatformIconMasterData {
 public:
  struct PlatformIconData {
    // The engine's platform text ("android", "linux"...).
    std::string platform;
    // Address of the sprite.
    std::string icon;
  };

  // The icon of the first entry with that platform, or none.
  std::optional<std::string> GetIcon(std::string_view platform) const {
    for (const PlatformIconData& entry : platformIcons) {
      if (entry.platform == platform) return entry.icon;
    }
    return std::nullopt;
  }

  HV_RECORD_FIELDS(platformIcons)

 private:
  std::vector<PlatformIconData> platformIcons;
};
HV_RECORD(PlatformIconMasterData::PlatformIconData, platform, icon)

class CoinSpriteData {
 public:
  // One dictionary entry: {"key": <CoinType number>, "value": <sprite address>}.
  struct CoinIconEntry {
    CoinType key = CoinType::None;
    std::string value;
  };

  // The sprite addresses by coin kind, read-only (a later entry of a kind wins).
  std::map<CoinType, std::string> CoinIcons() const {
    std::map<CoinType, std::string> icons;
    for (const CoinIconEntry& entry : coinIcons) icons[entry.key] = entry.value;
    return icons;
  }
  std::optional<std::string> GetCoinIcon(CoinType coinType) const {
    const auto icons = CoinIcons();
    const auto it = icons.find(coinType);
    return it == icons.end() ? std::nullopt : std::optional<std::string>(it->second);
  }

  HV_RECORD_FIELDS(coinIcons)

 private:
  std::vector<CoinIconEntry> coinIcons;
};
HV_RECORD(CoinSpriteData::CoinIconEntry, key, value)

}  // namespace hv

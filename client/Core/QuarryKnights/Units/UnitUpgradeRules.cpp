/*
 * Answers the upgrade screens' questions without keeping state: each call reads the master,
 * balances or clock it is handed. A caller gets the rarity from RarityOf first, because NextStep
 * finds the step by rarity and level together. GetCanUpgrade then holds that step's cost against
 * the balance, while RemainingMs counts down on the clock ServerNowMs picks.
 */
#include "Core/QuarryKnights/Units/UnitUpgradeRules.h"

#include "Core/Services/Download/IUnixtimeService.h"
#include "Core/Services/QuarryKnights/QKMasterDataService.h"
#include "Core/Services/QuarryKnights/QKUserDataService.h"
#include "Core/Services/QuarryKnights/UpgradingStatusService.h"

#include <algorithm>
#include <chrono>

namespace hv::unit_upgrade {

CurrencyType CostCurrency(const std::string& assetType) {
  // Every type but "weapon" falls to purple, whereas GetCanUpgrade refuses a type it does not
  // know.
  return assetType == "weapon" ? CurrencyType::Blue : CurrencyType::Purple;
}

std::int32_t RarityOf(const QKMasterDataService& master, const proto::UserAsset& asset) {
  if (asset.assettype() == "character") {
    if (auto row = master.GetCharacterData(asset.assetid())) return row->rarity();
  } else if (asset.assettype() == "weapon") {
    if (auto row = master.GetWeaponData(asset.assetid())) return row->rarity();
  }
  return 0;
}

std::optional<proto::AssetUpgradeLevelData> NextStep(const QKMasterDataService& master, std::int32_t rarity,
                                                     std::int32_t level) {
  // The master takes the level before the rarity, the reverse of this function's order; swapped
  // integers would still compile.
  return master.GetAssetUpgradeLevelData(level, rarity);
}

bool GetCanUpgrade(const QKMasterDataService& master, const QKUserDataService& balances, std::int32_t rarity,
                   std::int32_t level, const std::string& type) {
  const auto step = NextStep(master, rarity, level);
  if (!step) return false;
  // A balance equal to the cost is enough.
  if (type == "character") return balances.Purple().Value() >= step->upgradecost();
  if (type == "weapon") return balances.Blue().Value() >= step->upgradecost();
  return false;
}

std::int64_t ServerNowMs(const IUnixtimeService* clock) {
  // None before the server's clock is known (and in tests without one): the device's.
  if (clock) return clock->UnixtimeMsecOnServer();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::int64_t RemainingMs(const google::protobuf::Timestamp& endAt, const IUnixtimeService* clock) {
  const std::int64_t end = UpgradingStatusService::ToUnixMs(endAt);
  if (end == 0) return 0;
  // An end of 5000 at 3500 leaves 1500; at 6000 the difference of -1000 becomes 0.
  return std::max<std::int64_t>(0, end - ServerNowMs(clock));
}

}  // namespace hv::unit_upgrade

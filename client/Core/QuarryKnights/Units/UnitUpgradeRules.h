#pragma once
// The rules the unit upgrade screens share: what an asset's next step costs, whether
// the balance reaches it, and the server clock the countdowns run on.
//
//   bool mark = hv::unit_upgrade::GetCanUpgrade(*master, *balances, rarity, asset.level(), asset.assettype());
//
// Main thread only.

#include "Core/Records/Constants/CurrencyType.h"

#include "qk-master.pb.h"
#include "qk-user-asset.pb.h"

#include <cstdint>
#include <optional>
#include <string>

namespace hv {
class IUnixtimeService;
class QKMasterDataService;
class QKUserDataService;
}  // namespace hv

namespace hv::unit_upgrade {

// Purple pays for a character, blue for a weapon.
CurrencyType CostCurrency(const std::string& assetType);
// The master rarity of a held "character" or "weapon"; 0 when the master has no row.
std::int32_t RarityOf(const QKMasterDataService& master, const proto::UserAsset& asset);
// The step from `level` to the next for that rarity; none when there is no next level.
std::optional<proto::AssetUpgradeLevelData> NextStep(const QKMasterDataService& master, std::int32_t rarity,
                                                     std::int32_t level);
// True when the displayed purple (character) or blue (weapon) balance reaches the
// step's cost; false without a step or for another type.
bool GetCanUpgrade(const QKMasterDataService& master, const QKUserDataService& balances, std::int32_t rarity,
                   std::int32_t level, const std::string& type);
// Server Unix milliseconds from `clock`; the device's clock without one (before the
// server's is known).
std::int64_t ServerNowMs(const IUnixtimeService* clock);
// Milliseconds left until `endAt` on ServerNowMs(clock): never below 0; 0 when absent.
std::int64_t RemainingMs(const google::protobuf::Timestamp& endAt, const IUnixtimeService* clock);

}  // namespace hv::unit_upgrade

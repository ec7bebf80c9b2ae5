#pragma once
// FortressMaster: the fortress game's sample master tables, the one place the server's
// fortress commands read them, and the rules the server prices by. The tables are
// parsed once and never change while the server runs.
//
//   Json answer = fortress::MasterInitialGetAnswer();        // the MasterInitialGetResponse
//   int gems = fortress::UpgradeNowCost(hoursLeft);          // what the client must pay
//   auto step = fortress::AssetUpgradeStep(rarity, level);   // none at the last level
//
// The price rules compute as the client does (single precision, the bands in table
// order), so that a client that pays the price it shows is never refused for a
// rounding. Thread-safe: everything here is read only.

#include "devserver/api/ApiDispatcher.h"

#include <optional>
#include <string>
#include <string_view>

namespace hv::devserver::fortress {

// The whole sample master: the tables of MasterInitialGetResponse, without
// `success` and `note`.
const Json& SampleMaster();
Json MasterInitialGetAnswer();

// Gems to finish an upgrade at once with `hoursLeft` remaining, by the cost bands.
int UpgradeNowCost(double hoursLeft);
// The advertisement reduction rate for `minutesLeft` remaining; 0 outside every band.
int UpgradeReduceRate(double minutesLeft);

struct UpgradeStep {
  int upgradeCost = 0;
  int upgradeTime = 0;  // seconds
  int upgradeExp = 0;
};
// The step from `level` of a character or weapon of `rarity`.
std::optional<UpgradeStep> AssetUpgradeStep(int rarity, int level);
// The rarity of a character ("character") or weapon ("weapon") of the master; none
// for an id the master does not hold as public.
std::optional<int> AssetRarity(std::string_view assetType, std::string_view assetId);
// The player level of an experience total, by the level table.
int LevelForExp(int exp);

// The step of the facility on skyland slot `modelId` from `level` to the next: what
// the next level row asks and costs. None for a slot the master does not hold, or at
// the kind's last level.
struct FacilityStep {
  std::string facilityId;
  int unlockLevel = 0;           // the slot's
  int upgradeNeedsUserLevel = 0;  // the next row's
  std::string upgradeCostType;
  int upgradeCost = 0;
  int upgradeTime = 0;  // seconds
  int upgradeExp = 0;
};
std::optional<FacilityStep> FacilityUpgradeStep(std::string_view modelId, int level);
// The facility kind of skyland slot `modelId`; none for a slot the master does not hold.
std::optional<std::string> SlotFacilityId(std::string_view modelId);

}  // namespace hv::devserver::fortress

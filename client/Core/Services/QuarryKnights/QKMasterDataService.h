#pragma once
// QKMasterDataService: the fortress game's master tables, fetched once at start-up with
// MasterInitialGetRequest and kept for the run, and the look-ups the game makes in them.
//
//   auto* master = hv::ServiceLocator::Get<hv::QKMasterDataService>();
//   auto fetching = master->GetAndCacheMasterData(ct);
//   co_await fetching;                                   // throws MasterDataRefused
//   auto row = master->GetCharacterLevelData("ch_001", 2);   // std::nullopt when absent
//
// An answer is checked whole before anything of it is stored: one whose `success` is
// false, that holds no level rows or that repeats a level is refused and the tables of
// the previous answer stay, so the cache is never half filled. Only "public" character
// and weapon rows are kept. Look-ups take the first matching row in the order the
// server sent them. Main thread only.

#include "Base/HVCoreException.h"
#include "Base/ServiceLocator.h"
#include "Core/Services/Network/ProtoAPIService.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"

#include "qk-master.pb.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

// A master answer the client cannot run on; the start-up offers a retry.
class MasterDataRefused : public HVCoreException {
 public:
  explicit MasterDataRefused(std::string message) : HVCoreException(std::move(message)) {}
};

class QKMasterDataService final : public Service<QKMasterDataService> {
 public:
  using Dependencies = engine::Deps<AppService<ProtoAPIService>>;
  explicit QKMasterDataService(ProtoAPIService* api) : api_(api) {}

  // Fetches and caches the tables. Transport and parse failures and a refused answer
  // end the task with their error, leaving the earlier tables as they were.
  engine::Task<void> GetAndCacheMasterData(engine::CancellationToken ct = {});
  // Checks `response` and replaces the cache with it; throws MasterDataRefused.
  void CacheMasterData(const proto::MasterInitialGetResponse& response);
  bool IsCached() const { return cached_; }

  const std::vector<proto::CharacterData>& GetCharacterDataList() const { return characters_; }
  const std::vector<proto::WeaponData>& GetWeaponDataList() const { return weapons_; }
  const std::vector<proto::SkylandData>& GetSkylandDataList() const { return skylands_; }
  const std::vector<proto::FacilityData>& GetFacilityDataList() const { return facilities_; }
  const std::vector<proto::UpgradeCostData>& GetUpgradeCostDataList() const { return upgradeCosts_; }
  const std::vector<proto::UpgradeReduceData>& GetUpgradeReduceDataList() const { return upgradeReduces_; }
  const std::vector<proto::AssetUpgradeRarityData>& GetAssetUpgradeRarityDataList() const { return assetUpgrades_; }
  const std::map<std::int32_t, proto::LevelData>& GetLevelDataDic() const { return levels_; }

  std::optional<proto::CharacterData> GetCharacterData(std::string_view characterId) const;
  std::optional<proto::WeaponData> GetWeaponData(std::string_view weaponId) const;
  std::optional<proto::FacilityData> GetFacilityData(std::string_view facilityId) const;
  std::optional<proto::CharacterLevel> GetCharacterLevelData(std::string_view characterId, std::int32_t level) const;
  std::optional<proto::WeaponLevel> GetWeaponLevelData(std::string_view weaponId, std::int32_t level) const;
  // The row of `facilityId` at `level`; the next row of a facility is level + 1.
  std::optional<proto::FacilityLevel> GetFacilityLevelData(std::string_view facilityId, std::int32_t level) const;

  // Hit points of a unit: `hp` of its character (the id after the last "::" of the
  // avatar address) at its character level; attack: `attack` of its weapon at its
  // weapon level. 0 when the master lacks the row.
  std::int32_t GetUnitHp(std::string_view avatarAddress, std::int32_t avatarLevel) const;
  std::int32_t GetUnitAttack(std::string_view weaponAddress, std::int32_t weaponLevel) const;
  // For any unit record with the fields avatarAddress, avatarLevel, weaponAddress and
  // weaponLevel.
  template <class Unit>
  std::int32_t GetUnitHp(const Unit& unit) const {
    return GetUnitHp(unit.avatarAddress, unit.avatarLevel);
  }
  template <class Unit>
  std::int32_t GetUnitAttack(const Unit& unit) const {
    return GetUnitAttack(unit.weaponAddress, unit.weaponLevel);
  }

  // The player level of an experience total: the highest level whose requiredExp `exp`
  // reaches, the lowest level's when it reaches none; 1 without a table.
  std::int32_t GetCurrentLevel(std::int32_t exp) const;
  // Gems to finish an upgrade with `remainingTimeHour` left, by the cost bands in the
  // order received.
  std::int32_t GetUpgradeNowCost(float remainingTimeHour) const;
  // The advertisement reduction rate of the first band with start < minutes <= end; 0 when none.
  std::int32_t GetUpgradeReduceRate(float remainingTimeMin) const;
  // The upgrade step from `level` of an asset of `rarity`; none at the last level.
  std::optional<proto::AssetUpgradeLevelData> GetAssetUpgradeLevelData(std::int32_t level, std::int32_t rarity) const;

  // The id after the last "::" of an asset address; the whole text when it has none.
  static std::string_view AssetIdOf(std::string_view address);

 private:
  ProtoAPIService* api_;
  bool cached_ = false;
  std::vector<proto::CharacterData> characters_;
  std::vector<proto::WeaponData> weapons_;
  std::vector<proto::SkylandData> skylands_;
  std::vector<proto::FacilityData> facilities_;
  std::vector<proto::UpgradeCostData> upgradeCosts_;
  std::vector<proto::UpgradeReduceData> upgradeReduces_;
  std::vector<proto::AssetUpgradeRarityData> assetUpgrades_;
  std::map<std::int32_t, proto::LevelData> levels_;
};

}  // namespace hv

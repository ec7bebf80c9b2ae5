/*
 * Downloads the fortress master tables, checks the answer, replaces the cached tables and answers
 * look-ups from them. GetAndCacheMasterData fetches and CacheMasterData checks and stores; until
 * that has succeeded once, the look-ups run on empty tables and give their fallback values. Row
 * look-ups scan linearly and return copies, so a result stays valid after the tables are replaced.
 * The unit look-ups reduce an asset address to its id and then go through the level look-ups.
 */
#include "Core/Services/QuarryKnights/QKMasterDataService.h"

#include "Core/Services/Network/ProtoAPIService.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace hv {

namespace {

constexpr std::string_view kPublic = "public";

// The pointer reaches into `rows` and is good only until that table is replaced, so the callers
// copy from it before returning.
template <class Row, class Id>
const Row* FirstWithId(const std::vector<Row>& rows, std::string_view id, Id idOf) {
  for (const Row& row : rows) {
    if (idOf(row) == id) return &row;
  }
  return nullptr;
}

// Compares the level field rather than indexing, so rows may have gaps or come in any order.
template <class Level, class Levels>
std::optional<Level> FirstAtLevel(const Levels& levels, std::int32_t level) {
  for (const Level& row : levels) {
    if (row.level() == level) return row;
  }
  return std::nullopt;
}

template <class Row, class Rows>
std::vector<Row> PublicRows(const Rows& rows) {
  std::vector<Row> kept;
  for (const Row& row : rows) {
    if (row.status() == kPublic) kept.push_back(row);
  }
  return kept;
}

template <class Row, class Rows>
std::vector<Row> AllRows(const Rows& rows) {
  return std::vector<Row>(rows.begin(), rows.end());
}

// Clamps to the 32-bit range, so an oversized total becomes the largest value instead of wrapping
// to a negative one.
std::int32_t Saturated(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

// Nothing after the wait touches `this`, since the instance that started the fetch may be gone by
// then; keep it so when adding steps. A failed request throws at the co_await, before any table is
// changed.
engine::Task<void> QKMasterDataService::GetAndCacheMasterData(engine::CancellationToken ct) {
  proto::MasterInitialGetRequest request;
  engine::Task<proto::MasterInitialGetResponse> requesting =
      api_->RequestAsync<proto::MasterInitialGetResponse>(request, ct);
  proto::MasterInitialGetResponse response = co_await requesting;
  // The service lives as long as the app; after the wait it may be a new instance.
  ServiceLocator::Get<QKMasterDataService>()->CacheMasterData(response);
}

void QKMasterDataService::CacheMasterData(const proto::MasterInitialGetResponse& response) {
  // Everything is checked and built aside first, so that a refusal leaves the earlier
  // tables whole.
  if (!response.success()) {
    throw MasterDataRefused("master data refused by the server: " + response.note());
  }
  // Levels are the one table that must not be empty. The others may be, and their look-ups then
  // find nothing.
  if (response.levels().empty()) throw MasterDataRefused("master data holds no level rows");
  std::map<std::int32_t, proto::LevelData> levels;
  for (const proto::LevelData& row : response.levels()) {
    // emplace leaves an existing key alone and reports false, which is how a repeated level is
    // noticed.
    if (!levels.emplace(row.level(), row).second) {
      throw MasterDataRefused("master data repeats level " + std::to_string(row.level()));
    }
  }
  // A character or weapon that is not public becomes unknown from here on, so GetUnitHp or
  // GetUnitAttack gives 0 for it.
  characters_ = PublicRows<proto::CharacterData>(response.characters());
  weapons_ = PublicRows<proto::WeaponData>(response.weapons());
  skylands_ = AllRows<proto::SkylandData>(response.skylandobjects());
  facilities_ = AllRows<proto::FacilityData>(response.facilities());
  upgradeCosts_ = AllRows<proto::UpgradeCostData>(response.upgradecosts());
  upgradeReduces_ = AllRows<proto::UpgradeReduceData>(response.upgradereduces());
  assetUpgrades_ = AllRows<proto::AssetUpgradeRarityData>(response.assetupgrades());
  levels_ = std::move(levels);
  // Never reset: a later refused answer throws before this point, and the tables it leaves behind
  // are still usable.
  cached_ = true;
}

std::optional<proto::CharacterData> QKMasterDataService::GetCharacterData(std::string_view characterId) const {
  const auto* row = FirstWithId(characters_, characterId, [](const auto& r) { return r.characterid(); });
  return row ? std::optional(*row) : std::nullopt;
}

std::optional<proto::WeaponData> QKMasterDataService::GetWeaponData(std::string_view weaponId) const {
  const auto* row = FirstWithId(weapons_, weaponId, [](const auto& r) { return r.weaponid(); });
  return row ? std::optional(*row) : std::nullopt;
}

std::optional<proto::FacilityData> QKMasterDataService::GetFacilityData(std::string_view facilityId) const {
  const auto* row = FirstWithId(facilities_, facilityId, [](const auto& r) { return r.facilityid(); });
  return row ? std::optional(*row) : std::nullopt;
}

// An unknown character and a known one without this level both give std::nullopt; the caller
// cannot tell them apart.
std::optional<proto::CharacterLevel> QKMasterDataService::GetCharacterLevelData(std::string_view characterId,
                                                                                std::int32_t level) const {
  const auto* row = FirstWithId(characters_, characterId, [](const auto& r) { return r.characterid(); });
  if (row == nullptr) return std::nullopt;
  return FirstAtLevel<proto::CharacterLevel>(row->levels(), level);
}

std::optional<proto::WeaponLevel> QKMasterDataService::GetWeaponLevelData(std::string_view weaponId,
                                                                          std::int32_t level) const {
  const auto* row = FirstWithId(weapons_, weaponId, [](const auto& r) { return r.weaponid(); });
  if (row == nullptr) return std::nullopt;
  return FirstAtLevel<proto::WeaponLevel>(row->levels(), level);
}

std::optional<proto::FacilityLevel> QKMasterDataService::GetFacilityLevelData(std::string_view facilityId,
                                                                              std::int32_t level) const {
  const auto* row = FirstWithId(facilities_, facilityId, [](const auto& r) { return r.facilityid(); });
  if (row == nullptr) return std::nullopt;
  return FirstAtLevel<proto::FacilityLevel>(row->levels(), level);
}

// "a::b::ch_001" gives "ch_001", and an address ending in "::" gives an empty id. The result is a
// view into `address`, so that text must outlive it.
std::string_view QKMasterDataService::AssetIdOf(std::string_view address) {
  const auto separator = address.rfind("::");
  return separator == std::string_view::npos ? address : address.substr(separator + 2);
}

std::int32_t QKMasterDataService::GetUnitHp(std::string_view avatarAddress, std::int32_t avatarLevel) const {
  const auto row = GetCharacterLevelData(AssetIdOf(avatarAddress), avatarLevel);
  return row ? row->hp() : 0;
}

std::int32_t QKMasterDataService::GetUnitAttack(std::string_view weaponAddress, std::int32_t weaponLevel) const {
  const auto row = GetWeaponLevelData(AssetIdOf(weaponAddress), weaponLevel);
  return row ? row->attack() : 0;
}

// Walks the levels in ascending order, which the map guarantees, and stops at the first one `exp`
// does not reach; this relies on requiredExp rising with the level. With 0, 100 and 250 required
// for levels 1 to 3, 120 stops at level 3 and gives 2, while 250 gives 3. An `exp` below the first
// row gives 1.
std::int32_t QKMasterDataService::GetCurrentLevel(std::int32_t exp) const {
  if (levels_.empty()) return 1;
  const proto::LevelData* reached = nullptr;
  for (const auto& [level, row] : levels_) {
    if (row.requiredexp() > exp) return reached ? reached->level() : 1;
    reached = &row;
  }
  // Not null here: the table is not empty, so the loop has set it at least once.
  return reached->level();
}

// Adds whole bands until it meets the one that ends after the remaining time, then adds the
// started part of that band, rounded up. With 0–2 h at 10 and 2–5 h at 6 per hour, 3.5 h costs 20
// + 1.5 × 6 = 29. Bands are not sorted here, so they must arrive in ascending order. Time beyond
// the last band adds nothing, and without bands the price is 0.
std::int32_t QKMasterDataService::GetUpgradeNowCost(float remainingTimeHour) const {
  std::int64_t price = 0;
  for (const proto::UpgradeCostData& band : upgradeCosts_) {
    if (static_cast<float>(band.endhour()) > remainingTimeHour) {
      // Single precision as the price the server expects is computed; a time before the
      // band's start adds nothing rather than taking gems off.
      const float part = (remainingTimeHour - static_cast<float>(band.starthour())) *
                         static_cast<float>(band.costperhour());
      price += std::max<std::int64_t>(0, static_cast<std::int64_t>(std::ceil(part)));
      break;
    }
    // Widened before multiplying, so a large band cannot overflow; Saturated narrows the sum at
    // the end.
    price += static_cast<std::int64_t>(band.costperhour()) *
             (static_cast<std::int64_t>(band.endhour()) - band.starthour());
  }
  return Saturated(price);
}

// The start is exclusive and the end inclusive, so neighbouring bands never both match: with 0–30
// and 30–60, exactly 30 minutes falls in the first. Exactly 0 minutes misses a band that starts at
// 0.
std::int32_t QKMasterDataService::GetUpgradeReduceRate(float remainingTimeMin) const {
  for (const proto::UpgradeReduceData& band : upgradeReduces_) {
    if (static_cast<float>(band.startremainmin()) < remainingTimeMin &&
        remainingTimeMin <= static_cast<float>(band.endremainmin())) {
      return band.reducetimerate();
    }
  }
  return 0;
}

std::optional<proto::AssetUpgradeLevelData> QKMasterDataService::GetAssetUpgradeLevelData(std::int32_t level,
                                                                                          std::int32_t rarity) const {
  for (const proto::AssetUpgradeRarityData& table : assetUpgrades_) {
    // The first table of this rarity decides: if it lacks the level, the result is empty and no
    // later table is tried.
    if (table.rarity() == rarity) return FirstAtLevel<proto::AssetUpgradeLevelData>(table.levels(), level);
  }
  return std::nullopt;
}

}  // namespace hv

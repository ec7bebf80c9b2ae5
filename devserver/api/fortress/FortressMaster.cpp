#include "devserver/api/fortress/FortressMaster.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>

namespace hv::devserver::fortress {

namespace {

// Player levels: the first three are the thresholds the level rule is told by.
constexpr int kRequiredExp[] = {0, 100, 250, 500, 900, 1400, 2000, 2800, 3800, 5000};

Json Levels() {
  Json rows = Json::array();
  for (int i = 0; i < static_cast<int>(std::size(kRequiredExp)); ++i) {
    rows.push_back({{"level", i + 1}, {"requiredExp", kRequiredExp[i]}});
  }
  return rows;
}

// Finish-now price bands (start hour, end hour, gems per hour) and the advertisement's
// reduction bands (start minute exclusive, end minute inclusive, rate).
Json UpgradeCosts() {
  return Json::array({{{"startHour", 0}, {"endHour", 1}, {"costPerHour", 30}},
                      {{"startHour", 1}, {"endHour", 24}, {"costPerHour", 20}}});
}

Json UpgradeReduces() {
  return Json::array({{{"startRemainMin", 0}, {"endRemainMin", 60}, {"reduceTimeRate", 50}},
                      {{"startRemainMin", 60}, {"endRemainMin", 1440}, {"reduceTimeRate", 30}}});
}

// Unit upgrade steps by rarity: levels 1 to 4 have a step, so level 5 is the last
// whatever maxLevel says.
Json AssetUpgrades() {
  Json tables = Json::array();
  for (int rarity = 1; rarity <= 3; ++rarity) {
    Json steps = Json::array();
    for (int level = 1; level <= 4; ++level) {
      steps.push_back({{"level", level},
                       {"upgradeCost", 100 * rarity * level},
                       {"upgradeTime", 60 * level * rarity},
                       {"upgradeExp", 10 * rarity * level}});
    }
    tables.push_back({{"rarity", rarity}, {"maxLevel", 10}, {"levels", steps}});
  }
  return tables;
}

struct Unit {
  const char* id;
  const char* status;
  int rarity;
  int base;  // hit points (characters) or attack (weapons) at level 1
  int type = 0;       // weapons: the kind (Sword 0, Bow 1, Axe 2, Hammer 3, Spear 4, BombGrenade 5, TwinSword 6)
  int attribute = 0;  // weapons: the element (None 0, Fire 1, Ice 2)
};
// One row of each list is not "public" and must never reach the client's cache.
constexpr Unit kCharacters[] = {{"ch_001", "public", 1, 100},
                                {"ch_002", "public", 2, 80},
                                {"ch_003", "public", 3, 70},
                                {"ch_900", "draft", 1, 999}};
// A plain sword, a fire axe and an ice spear.
constexpr Unit kWeapons[] = {{"wp_001", "public", 1, 12, 0, 0},
                             {"wp_002", "public", 2, 15, 2, 1},
                             {"wp_003", "public", 3, 18, 4, 2},
                             {"wp_900", "Public", 1, 999}};
constexpr int kUnitLevels = 5;

Json Characters() {
  Json rows = Json::array();
  for (const Unit& unit : kCharacters) {
    Json levels = Json::array();
    for (int level = 1; level <= kUnitLevels; ++level) {
      levels.push_back({{"level", level}, {"hp", unit.base + (level - 1) * unit.base / 5}});
    }
    rows.push_back({{"status", unit.status}, {"characterId", unit.id}, {"rarity", unit.rarity}, {"levels", levels}});
  }
  return rows;
}

Json Weapons() {
  Json rows = Json::array();
  for (const Unit& unit : kWeapons) {
    Json levels = Json::array();
    for (int level = 1; level <= kUnitLevels; ++level) {
      levels.push_back({{"level", level}, {"attack", unit.base + (level - 1) * 3}});
    }
    rows.push_back({{"status", unit.status}, {"weaponId", unit.id}, {"type", unit.type}, {"attribute", unit.attribute},
                    {"rarity", unit.rarity}, {"levels", levels}});
  }
  return rows;
}

Json FacilityLevel(int level, int needsUserLevel, const char* costType, int cost, int hp, int recoverTime) {
  return {{"level", level},
          {"name", "FACILITY_NAME"},
          {"description", "FACILITY_DESCRIPTION"},
          {"breakable", level > 0},
          {"upgradeNeedsUserLevel", needsUserLevel},
          {"upgradeExp", 20 * level},
          {"upgradeTime", 120 * level},
          {"upgradeCostType", costType},
          {"upgradeCost", cost},
          {"hp", hp},
          {"recoverTime", recoverTime},
          {"recoverCost", 5 * level}};
}

// Level rows by kind. A new account's castle (level 1) can go to level 2 at once: the
// tutorial asks the player to upgrade it. The tower is built of stone; its first level
// asks for player level 3, but its slot unlocks at 10, so 10 is what it needs; the
// watchtower has no level-0 row, so an unbuilt slot of it shows nothing.
Json Facilities() {
  auto kind = [](const char* id, const char* type, Json levels) {
    // Each kind's rows name it by a language key of its own ("FACILITY_NAME_CASTLE").
    std::string key = std::string("FACILITY_NAME_") + id;
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::toupper(c); });
    for (Json& row : levels) row["name"] = key;
    return Json{{"facilityId", id}, {"facilityType", type}, {"levels", std::move(levels)}};
  };
  return Json::array(
      {kind("Castle", "Castle",
            Json::array({FacilityLevel(0, 0, "gold", 0, 500, 60), FacilityLevel(1, 1, "gold", 100, 1000, 60),
                         FacilityLevel(2, 1, "gold", 300, 1500, 90), FacilityLevel(3, 4, "gold", 900, 2200, 120)})),
       kind("Lumbermill", "Mine",
            Json::array({FacilityLevel(0, 0, "gold", 0, 0, 0), FacilityLevel(1, 1, "gold", 50, 300, 30),
                         FacilityLevel(2, 2, "blue", 40, 450, 0)})),
       kind("Tower", "Defence",
            Json::array({FacilityLevel(0, 0, "gold", 0, 0, 0), FacilityLevel(1, 3, "stone", 200, 600, 45),
                         FacilityLevel(2, 5, "stone", 400, 800, 45)})),
       kind("Watchtower", "Defence", Json::array({FacilityLevel(1, 1, "gold", 80, 400, 30)}))});
}

Json SkylandObjects() {
  auto slot = [](const char* modelId, const char* facilityId, int unlockLevel) {
    return Json{{"modelId", modelId}, {"facilityId", facilityId}, {"unlockLevel", unlockLevel}};
  };
  return Json::array({slot("skyland_castle", "Castle", 1), slot("skyland_mill_01", "Lumbermill", 1),
                      slot("skyland_tower_01", "Tower", 10), slot("skyland_watch_01", "Watchtower", 2)});
}

Json BuildMaster() {
  return Json{{"cacheRemainingTime", 3600},   {"levels", Levels()},
              {"assetUpgrades", AssetUpgrades()}, {"upgradeCosts", UpgradeCosts()},
              {"upgradeReduces", UpgradeReduces()}, {"skylandObjects", SkylandObjects()},
              {"facilities", Facilities()},     {"characters", Characters()},
              {"weapons", Weapons()}};
}

}  // namespace

const Json& SampleMaster() {
  static const Json master = BuildMaster();
  return master;
}

Json MasterInitialGetAnswer() {
  Json answer = SampleMaster();
  answer["success"] = true;
  answer["note"] = "";
  return answer;
}

int UpgradeNowCost(double hoursLeft) {
  // Single precision and the same steps as the client, so both arrive at one price.
  const float hours = static_cast<float>(hoursLeft);
  std::int64_t price = 0;
  for (const Json& band : SampleMaster()["upgradeCosts"]) {
    const int start = band.value("startHour", 0);
    const int end = band.value("endHour", 0);
    const int perHour = band.value("costPerHour", 0);
    if (static_cast<float>(end) > hours) {
      const float part = (hours - static_cast<float>(start)) * static_cast<float>(perHour);
      price += std::max<std::int64_t>(0, static_cast<std::int64_t>(std::ceil(part)));
      break;
    }
    price += static_cast<std::int64_t>(perHour) * (end - start);
  }
  return static_cast<int>(std::min<std::int64_t>(price, INT32_MAX));
}

int UpgradeReduceRate(double minutesLeft) {
  const float minutes = static_cast<float>(minutesLeft);
  for (const Json& band : SampleMaster()["upgradeReduces"]) {
    if (static_cast<float>(band.value("startRemainMin", 0)) < minutes &&
        minutes <= static_cast<float>(band.value("endRemainMin", 0))) {
      return band.value("reduceTimeRate", 0);
    }
  }
  return 0;
}

std::optional<UpgradeStep> AssetUpgradeStep(int rarity, int level) {
  for (const Json& table : SampleMaster()["assetUpgrades"]) {
    if (table.value("rarity", 0) != rarity) continue;
    for (const Json& step : table["levels"]) {
      if (step.value("level", 0) == level) {
        return UpgradeStep{step.value("upgradeCost", 0), step.value("upgradeTime", 0), step.value("upgradeExp", 0)};
      }
    }
    return std::nullopt;
  }
  return std::nullopt;
}

std::optional<int> AssetRarity(std::string_view assetType, std::string_view assetId) {
  const char* list = assetType == "character" ? "characters" : assetType == "weapon" ? "weapons" : nullptr;
  if (list == nullptr) return std::nullopt;
  const char* idKey = assetType == "character" ? "characterId" : "weaponId";
  for (const Json& row : SampleMaster()[list]) {
    if (row.value("status", "") == "public" && row.value(idKey, "") == assetId) return row.value("rarity", 0);
  }
  return std::nullopt;
}

int LevelForExp(int exp) {
  int level = 1;
  for (const Json& row : SampleMaster()["levels"]) {
    if (row.value("requiredExp", 0) > exp) break;
    level = row.value("level", 1);
  }
  return level;
}

std::optional<std::string> SlotFacilityId(std::string_view modelId) {
  for (const Json& slot : SampleMaster()["skylandObjects"]) {
    if (slot.value("modelId", "") == modelId) return slot.value("facilityId", "");
  }
  return std::nullopt;
}

std::optional<FacilityStep> FacilityUpgradeStep(std::string_view modelId, int level) {
  // The first matching row everywhere, as the client looks them up.
  const Json* slot = nullptr;
  for (const Json& row : SampleMaster()["skylandObjects"]) {
    if (row.value("modelId", "") == modelId) {
      slot = &row;
      break;
    }
  }
  if (slot == nullptr) return std::nullopt;
  const std::string facilityId = slot->value("facilityId", "");
  for (const Json& kind : SampleMaster()["facilities"]) {
    if (kind.value("facilityId", "") != facilityId) continue;
    for (const Json& row : kind["levels"]) {
      if (row.value("level", 0) != level + 1) continue;
      return FacilityStep{.facilityId = facilityId,
                          .unlockLevel = slot->value("unlockLevel", 0),
                          .upgradeNeedsUserLevel = row.value("upgradeNeedsUserLevel", 0),
                          .upgradeCostType = row.value("upgradeCostType", ""),
                          .upgradeCost = row.value("upgradeCost", 0),
                          .upgradeTime = row.value("upgradeTime", 0),
                          .upgradeExp = row.value("upgradeExp", 0)};
    }
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace hv::devserver::fortress

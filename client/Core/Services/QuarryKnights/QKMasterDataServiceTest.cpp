/*
 * Checks how cached master tables turn into levels, prices, reduction rates and unit values, and
 * how facility hit points fall and recover. Most master data tests convert a small hand-written
 * answer into a response, cache it and query the service; the last fixture fetches the development
 * server's own tables instead. Both groups expect the same worked numbers, so a change to a rule
 * or to the sample tables has to keep the two in step. Refused answers are checked from both
 * sides: older tables stay as they were, and a fetch ends with an error.
 */
#include "Core/Services/QuarryKnights/QKMasterDataService.h"

#include "Core/Services/Network/ProtoAPIService.h"
#include "Core/Services/QuarryKnights/QKFacilityHealth.h"
#include "Core/Services/User/SessionTestSupport.h"

#include "devserver/api/fortress/FortressMaster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace hv {
namespace {

// The tables go through JSON text, so they are parsed in the form a server body has. Success is
// filled in only when the caller left it out, which lets a test send an explicit false.
proto::MasterInitialGetResponse Answer(devserver::Json tables) {
  if (!tables.contains("success")) tables["success"] = true;
  return ProtoAPIService::ToResponse<proto::MasterInitialGetResponse>(tables.dump());
}

// The tables the rules are told by; the level rows out of order on purpose.
devserver::Json WorkedTables() {
  // Rows that must lose sit behind rows that must win: the second level 4 step costs 99 against
  // 40, and the draft knight has 999 hp against 120. Reordering such rows changes what the
  // first-match tests expect.
  return {
      {"levels", {{{"level", 3}, {"requiredExp", 250}}, {{"level", 1}, {"requiredExp", 0}},
                  {{"level", 2}, {"requiredExp", 100}}}},
      {"upgradeCosts", {{{"startHour", 0}, {"endHour", 1}, {"costPerHour", 30}},
                        {{"startHour", 1}, {"endHour", 24}, {"costPerHour", 20}}}},
      {"upgradeReduces", {{{"startRemainMin", 0}, {"endRemainMin", 60}, {"reduceTimeRate", 50}},
                          {{"startRemainMin", 60}, {"endRemainMin", 1440}, {"reduceTimeRate", 30}}}},
      {"assetUpgrades",
       {{{"rarity", 2},
         {"maxLevel", 9},
         {"levels",
          {{{"level", 1}, {"upgradeCost", 10}},
           {{"level", 4}, {"upgradeCost", 40}},
           {{"level", 4}, {"upgradeCost", 99}}}}},
        {{"rarity", 2}, {"levels", {{{"level", 5}, {"upgradeCost", 50}}}}}}},
      {"characters",
       {{{"status", "public"}, {"characterId", "knight"}, {"rarity", 2}, {"levels", {{{"level", 3}, {"hp", 120}}}}},
        {{"status", "Public"}, {"characterId", "shouty"}, {"levels", {{{"level", 1}, {"hp", 1}}}}},
        {{"status", ""}, {"characterId", "blank"}, {"levels", {{{"level", 1}, {"hp", 1}}}}},
        {{"status", "draft"}, {"characterId", "knight"}, {"levels", {{{"level", 3}, {"hp", 999}}}}}}},
      {"weapons",
       {{{"status", "public"},
         {"weaponId", "sword"},
         {"levels", {{{"level", 2}, {"attack", 14}}, {{"level", 2}, {"attack", 99}}}}},
        {{"status", "public "}, {"weaponId", "axe"}, {"levels", {{{"level", 1}, {"attack", 1}}}}}}},
      {"facilities",
       {{{"facilityId", "Castle"}, {"facilityType", "Castle"}, {"levels", {{{"level", 0}, {"hp", 500}}}}},
        {{"facilityId", "Castle"}, {"facilityType", "Other"}, {"levels", {{{"level", 0}, {"hp", 1}}}}}}},
      {"skylandObjects", {{{"modelId", "slot_a"}, {"facilityId", "Castle"}, {"unlockLevel", 10}}}},
  };
}

class QKMasterDataRulesTest : public ::testing::Test {
 protected:
  void SetUp() override { master_->CacheMasterData(Answer(WorkedTables())); }

  // Members are initialised in the order they are declared, so the loop and the service scope must
  // stand above master_, whose initialiser already asks the locator.
  engine::testing::TestLoop loop_;
  testing::ServiceLocatorTestScope services_;
  QKMasterDataService* master_ = ServiceLocator::Get<QKMasterDataService>();
};

TEST_F(QKMasterDataRulesTest, TheLevelOfAnExperienceTotalIsTheLastThresholdItReaches) {
  // The thresholds are 0, 100 and 250, and reaching one exactly counts: 249 is still level 2, 250
  // is level 3. Totals past the last row stay at 3 and a negative one gives 1. The rows arrive as
  // 3, 1, 2, so the result must not depend on their order.
  const std::vector<std::pair<int, int>> cases = {{0, 1}, {99, 1}, {100, 2}, {249, 2}, {250, 3}, {10'000, 3}, {-5, 1}};
  for (auto [exp, level] : cases) EXPECT_EQ(master_->GetCurrentLevel(exp), level) << "exp " << exp;

  // Below the lowest threshold of a table that starts above level 1.
  master_->CacheMasterData(
      Answer({{"levels", {{{"level", 2}, {"requiredExp", 100}}, {{"level", 3}, {"requiredExp", 250}}}}}));
  // 50 reaches no row, and the answer is 1 although the table has no row for level 1.
  EXPECT_EQ(master_->GetCurrentLevel(50), 1);
  EXPECT_EQ(master_->GetCurrentLevel(100), 2);
}

// The remaining time reaches the rules as the upgrade dialog makes it: milliseconds in
// single precision, divided without rounding.
float Hours(std::int64_t ms) { return static_cast<float>(ms) / 3'600'000.0f; }
// The cast comes before the division so that part of a minute survives. 60 minutes and 30 seconds
// become 60.5 and fall in the second reduction band; whole-number division would give 60 and leave
// them in the first.
float Minutes(std::int64_t ms) { return static_cast<float>(ms) / 60'000.0f; }
constexpr std::int64_t kSecond = 1000, kMinute = 60 * kSecond, kHour = 60 * kMinute;

TEST_F(QKMasterDataRulesTest, TheFinishNowPriceWalksTheCostBandsAndRoundsThePartBandUp) {
  // The first hour costs 30 and each later one 20. 2 hours 15 minutes make 30 + 1.25 * 20 = 55,
  // and one second, 30 / 3600, rounds up to 1. The bands end at hour 24, so 30 hours cost the same
  // 30 + 23 * 20 = 490 as 24.
  const std::vector<std::pair<std::int64_t, int>> cases = {
      {0, 0}, {kSecond, 1}, {30 * kMinute, 15}, {kHour, 30}, {kHour + 30 * kMinute, 40},
      {2 * kHour + 15 * kMinute, 55}, {24 * kHour, 490}, {30 * kHour, 490}};
  for (auto [left, gems] : cases) EXPECT_EQ(master_->GetUpgradeNowCost(Hours(left)), gems) << left << " ms";

  // The server prices by the same rule from its own tables.
  for (auto [left, gems] : cases) {
    // kHour is an integer, so without the cast to double the part hours would be lost before the
    // server's rule sees them.
    EXPECT_EQ(devserver::fortress::UpgradeNowCost(static_cast<double>(left) / kHour), gems) << left << " ms";
  }
}

TEST_F(QKMasterDataRulesTest, TheReductionRateIsThatOfTheBandOpenBelowAndClosedAbove) {
  // Exactly 60 minutes still belong to the first band, and 30 seconds more to the second. 0 lies
  // in no band because the lower end is excluded, and 1441 lies past the last one; both give a
  // rate of 0.
  const std::vector<std::pair<std::int64_t, int>> cases = {{0, 0},           {kSecond, 50},
                                                           {60 * kMinute, 50}, {60 * kMinute + 30 * kSecond, 30},
                                                           {1440 * kMinute, 30}, {1441 * kMinute, 0}};
  for (auto [left, rate] : cases) EXPECT_EQ(master_->GetUpgradeReduceRate(Minutes(left)), rate) << left << " ms";
}

TEST_F(QKMasterDataRulesTest, EmptyBandTablesPriceNothing) {
  // The single level row is needed: an answer without level rows is refused, and the worked tables
  // would stay in place.
  master_->CacheMasterData(Answer({{"levels", {{{"level", 1}}}}}));
  EXPECT_EQ(master_->GetUpgradeNowCost(5.0f), 0);
  EXPECT_EQ(master_->GetUpgradeReduceRate(5.0f), 0);
  EXPECT_EQ(master_->GetCurrentLevel(1'000), 1);
}

TEST_F(QKMasterDataRulesTest, AnUpgradeStepIsTheFirstOfTheFirstTableOfItsRarity) {
  // The look-up yields something that tests false when no row matches, so this must hold before
  // the lines below read through it.
  ASSERT_TRUE(master_->GetAssetUpgradeLevelData(4, 2));
  // The arguments are the level, then the rarity. Two rows have level 4, and the first one, at 40,
  // answers.
  EXPECT_EQ(master_->GetAssetUpgradeLevelData(4, 2)->upgradecost(), 40);
  EXPECT_EQ(master_->GetAssetUpgradeLevelData(1, 2)->upgradecost(), 10);
  // Level 5 is only in a later table of the same rarity, and maxLevel says nothing.
  EXPECT_FALSE(master_->GetAssetUpgradeLevelData(5, 2));
  EXPECT_FALSE(master_->GetAssetUpgradeLevelData(1, 3)) << "no table of that rarity";
}

TEST_F(QKMasterDataRulesTest, OnlyPublicRowsAreCachedAndLookUpsTakeTheFirstMatch) {
  // The status has to equal "public" exactly: a capital letter, an empty status or a trailing
  // space drops the row. The size is asserted first because the next line reads element 0.
  ASSERT_EQ(master_->GetCharacterDataList().size(), 1u);
  EXPECT_EQ(master_->GetCharacterDataList()[0].characterid(), "knight");
  ASSERT_EQ(master_->GetWeaponDataList().size(), 1u);
  for (const char* hidden : {"shouty", "blank"}) EXPECT_FALSE(master_->GetCharacterLevelData(hidden, 1)) << hidden;
  EXPECT_FALSE(master_->GetWeaponLevelData("axe", 1));
  // The draft "knight" behind the public one never answers.
  EXPECT_EQ(master_->GetCharacterLevelData("knight", 3)->hp(), 120);
  EXPECT_EQ(master_->GetWeaponLevelData("sword", 2)->attack(), 14);
  EXPECT_FALSE(master_->GetCharacterLevelData("knight", 4));
  // Two facilities share this id. The first supplies both the type and the level row, 500 hp
  // instead of 1, and level 0 is an ordinary level here.
  EXPECT_EQ(master_->GetFacilityData("Castle")->facilitytype(), "Castle");
  EXPECT_EQ(master_->GetFacilityLevelData("Castle", 0)->hp(), 500);
  EXPECT_FALSE(master_->GetFacilityLevelData("Castle", 1)) << "the top row has no next one";
  EXPECT_EQ(master_->GetSkylandDataList().at(0).unlocklevel(), 10);
  EXPECT_EQ(master_->GetLevelDataDic().size(), 3u);
}

struct Unit {
  std::string avatarAddress;
  int avatarLevel;
  std::string weaponAddress;
  int weaponLevel;
};

TEST_F(QKMasterDataRulesTest, AUnitsValuesComeFromTheIdsAfterTheLastSeparatorOfItsAddresses) {
  // Hit points come from the avatar's address and level, attack from the weapon's: knight at 3
  // gives 120, sword at 2 gives 14.
  const Unit unit{"common::skin::Skin::knight", 3, "common::item::Item::sword", 2};
  EXPECT_EQ(master_->GetUnitHp(unit), 120);
  EXPECT_EQ(master_->GetUnitAttack(unit), 14);
  // A unit without a weapon, or at a level the master lacks, has nothing to read.
  EXPECT_EQ(master_->GetUnitAttack(Unit{"common::skin::Skin::knight", 3, "", 1}), 0);
  EXPECT_EQ(master_->GetUnitHp(Unit{"common::skin::Skin::knight", 9, "", 1}), 0);
  EXPECT_EQ(QKMasterDataService::AssetIdOf("a::b::c"), "c");
  // Without a separator the whole address is the id.
  EXPECT_EQ(QKMasterDataService::AssetIdOf("plain"), "plain");
}

// A refused answer leaves every table of the answer before it.
TEST_F(QKMasterDataRulesTest, AnAnswerTheClientCannotRunOnIsRefusedWholeBeforeAnythingIsStored) {
  // Two of the bad answers also carry an emptied list, characters here and skyland objects in the
  // levelless one. If anything were stored before the refusal, the size checks below would show
  // it.
  devserver::Json repeated = WorkedTables();
  repeated["levels"].push_back({{"level", 2}, {"requiredExp", 150}});
  repeated["characters"] = devserver::Json::array();
  devserver::Json failed = WorkedTables();
  failed["success"] = false;
  failed["note"] = "maintenance";
  devserver::Json levelless = WorkedTables();
  levelless.erase("levels");
  levelless["skylandObjects"] = devserver::Json::array();

  const std::vector<std::pair<const char*, devserver::Json>> refused = {
      {"a repeated level", repeated}, {"success false", failed}, {"no level rows", levelless}};
  for (const auto& [what, tables] : refused) {
    EXPECT_THROW(master_->CacheMasterData(Answer(tables)), MasterDataRefused) << what;
    EXPECT_EQ(master_->GetCharacterDataList().size(), 1u) << what;
    EXPECT_EQ(master_->GetSkylandDataList().size(), 1u) << what;
    EXPECT_EQ(master_->GetLevelDataDic().size(), 3u) << what;
    // 100 is the worked threshold; 150 would mean that the repeated row had replaced it.
    EXPECT_EQ(master_->GetLevelDataDic().at(2).requiredexp(), 100) << what;
  }
}

TEST(QKFacilityHealthTest, DamagePercentAndRecoveryFollowTheTruncatedRules) {
  using namespace qk_facility;
  struct Case {
    int current, full, damage;
  };
  // Damage is 100 minus the truncated percentage left. 999 of 1000 leaves 99.9, cut to 99, so the
  // damage is 1; 1 of 3 leaves 33, so it is 67. 1 of 1000 already shows 100 although a point
  // remains, and a full value of 0 gives 0 instead of a division by zero.
  for (const Case& c : std::vector<Case>{{1000, 1000, 0}, {999, 1000, 1}, {1, 1000, 100}, {0, 1000, 100},
                                         {1, 3, 67}, {0, 0, 0}, {5, 0, 0}}) {
    EXPECT_EQ(DamagePercent(c.current, c.full), c.damage) << c.current << "/" << c.full;
  }
  // Elapsed time is in milliseconds, the recovery time in seconds. 59,999 of 60,000 is cut to 99,
  // so 100 appears only once the whole time has passed.
  EXPECT_EQ(RecoveryPercent(59'999, 60), 99);
  EXPECT_EQ(RecoveryPercent(60'000, 60), 100);
  EXPECT_EQ(RecoveryPercent(3'600'000, 0), 0) << "recoverTime 0 never recovers by time";
  EXPECT_EQ(RecoveryPercent(-10, 60), 0);
  // The arguments are full hit points, damage percent and recovery percent: 100 - 40 + 10 = 70
  // percent of 1000. With 90 percent recovered the sum would be 150, and the result stops at the
  // full value.
  EXPECT_EQ(RecoveredHp(1000, 40, 10), 700);
  EXPECT_EQ(RecoveredHp(1000, 40, 90), 1000);
  EXPECT_EQ(RecoveryDurationMs(60), 60'000);
  EXPECT_EQ(TeamIdOf("Castle", 0), "follower");
  EXPECT_EQ(TeamIdOf("Mine", 0), "");
  EXPECT_EQ(TeamIdOf("Mine", 1), "follower");
}

proto::FacilityLevel Row(int hp, int recoverTime, bool breakable = true) {
  proto::FacilityLevel row;
  row.set_level(1);
  row.set_hp(hp);
  row.set_recovertime(recoverTime);
  row.set_breakable(breakable);
  return row;
}

TEST(QKFacilityHealthTest, AFacilityBreaksAtZeroAndMendsByTimeOnlyOnceFullyRecovered) {
  QKFacilityHealth health(Row(1000, 60), "Mine", true);
  EXPECT_TRUE(health.Damage(400, 1'000));
  EXPECT_EQ(health.DamagePercent(), 40);
  health.Recover(1'000 + 6'000);  // 10 percent back
  // The recovered share is taken from the full hit points, not from the missing ones: 600 + 100 =
  // 700, where a tenth of the missing 400 would give 640.
  EXPECT_EQ(health.CurrentHp(), 700);
  // The hit is larger than the 700 left, and hit points stop at 0.
  EXPECT_TRUE(health.Damage(5'000, 10'000));
  EXPECT_EQ(health.CurrentHp(), 0);
  EXPECT_TRUE(health.IsBroken());
  EXPECT_FALSE(health.Damage(1, 10'001)) << "a broken facility takes no more hits";
  health.Recover(10'000 + 59'990);
  EXPECT_TRUE(health.IsBroken());
  // The time counts from the breaking hit at 10,000. Had the refused hit at 10,001 restarted it,
  // only 59,999 ms would have passed and the facility would still be broken.
  health.Recover(10'000 + 60'000);
  EXPECT_FALSE(health.IsBroken());
  EXPECT_EQ(health.CurrentHp(), 1000);
}

TEST(QKFacilityHealthTest, HitsThatMustNotLowerHitPointsLeaveThemAlone) {
  // Each of these ignores hits for a different reason: a row that is not breakable, a false last
  // argument, and a row with 0 hit points. The last must not count as broken even though it has
  // none.
  QKFacilityHealth unbreakable(Row(1000, 60, false), "Mine", true);
  QKFacilityHealth others(Row(1000, 60), "Mine", false);
  QKFacilityHealth noHp(Row(0, 0), "Mine", true);
  for (QKFacilityHealth* health : {&unbreakable, &others, &noHp}) {
    EXPECT_FALSE(health->Damage(10, 1));
    EXPECT_FALSE(health->IsBroken());
  }
  // Never recovering by time: broken until the paid repair.
  QKFacilityHealth stuck(Row(100, 0), "Mine", true);
  // Even with 86,400,000 ms, a whole day, passed in, a recovery time of 0 gives 0 percent back.
  stuck.SetCondition(100, 0, 86'400'000);
  EXPECT_TRUE(stuck.IsBroken());
  EXPECT_EQ(stuck.CurrentHp(), 0);
}

// The development server's own tables, through the real pipeline.
class QKMasterDataServerTest : public testing::SessionFixture {};

TEST_F(QKMasterDataServerTest, TheServersSampleMasterIsFetchedWithAnEmptyRequestAndHoldsTheWorkedExamples) {
  auto* master = ServiceLocator::Get<QKMasterDataService>();
  Await(master->GetAndCacheMasterData({}));
  ASSERT_TRUE(master->IsCached());
  const devserver::Json data = LastData("MasterInitialGetRequest");
  // The key "basic" is the only one sent, so the fetch adds no parameter of its own.
  EXPECT_EQ(data.size(), 1u) << data.dump();
  EXPECT_TRUE(data.contains("basic"));
  EXPECT_TRUE(shown_.empty());

  for (const auto& character : master->GetCharacterDataList()) EXPECT_EQ(character.status(), "public");
  for (const auto& weapon : master->GetWeaponDataList()) EXPECT_EQ(weapon.status(), "public");
  EXPECT_FALSE(master->GetCharacterData("ch_900"));
  EXPECT_FALSE(master->GetWeaponData("wp_900"));
  // With an empty character list, the status loop above and the step loop below would pass without
  // checking anything.
  ASSERT_FALSE(master->GetCharacterDataList().empty());
  ASSERT_FALSE(master->GetFacilityDataList().empty());

  for (auto [exp, level] : std::vector<std::pair<int, int>>{{0, 1}, {99, 1}, {100, 2}, {249, 2}, {250, 3}}) {
    EXPECT_EQ(master->GetCurrentLevel(exp), level) << exp;
  }
  EXPECT_EQ(master->GetUpgradeNowCost(Hours(2 * kHour + 15 * kMinute)), 55);
  EXPECT_EQ(master->GetUpgradeNowCost(Hours(30 * kHour)), 490);
  EXPECT_EQ(master->GetUpgradeReduceRate(Minutes(60 * kMinute + 30 * kSecond)), 30);
  // Every public character and weapon has a step at level 1 and none at 5, and a row
  // for each level a unit can reach.
  for (const auto& character : master->GetCharacterDataList()) {
    EXPECT_TRUE(master->GetAssetUpgradeLevelData(1, character.rarity())) << character.characterid();
    EXPECT_FALSE(master->GetAssetUpgradeLevelData(5, character.rarity())) << character.characterid();
    for (int level = 1; level <= 5; ++level) EXPECT_TRUE(master->GetCharacterLevelData(character.characterid(), level));
  }
  // The slot whose unlock level outweighs its facility's first level.
  const auto& slots = master->GetSkylandDataList();
  const auto tower = std::find_if(slots.begin(), slots.end(), [](const auto& s) { return s.unlocklevel() == 10; });
  // The search gives end() when no slot unlocks at 10, and the next line reads through the
  // iterator.
  ASSERT_NE(tower, slots.end());
  EXPECT_EQ(master->GetFacilityLevelData(tower->facilityid(), 1)->upgradeneedsuserlevel(), 3);
}

TEST_F(QKMasterDataServerTest, AFailedOrEmptyAnswerEndsTheFetchWithAnError) {
  const std::vector<std::pair<const char*, std::string>> answers = {
      {"success false", R"({"success": false, "note": "closed for repairs"})"},
      {"no level rows", R"({"success": true, "characters": []})"}};
  auto* master = ServiceLocator::Get<QKMasterDataService>();
  for (const auto& [what, body] : answers) {
    // Both bodies come with status 200, so the refusal has to come from their content and not from
    // the transport.
    Server().Api().ScriptAnswer("MasterInitialGetRequest", {200, body});
    auto fetching = master->GetAndCacheMasterData({});
    // Waiting for completion does not take the result, so the exception comes out at Result(),
    // where it is expected.
    ASSERT_TRUE(engine::testing::RunUntilReal([&] { return fetching.IsCompleted(); })) << what;
    EXPECT_THROW(fetching.Result(), MasterDataRefused) << what;
    EXPECT_FALSE(master->IsCached()) << what;
  }
  // Only the first body has a note. The one without level rows is refused too, but shows nothing.
  EXPECT_EQ(shown_, std::vector<std::string>{"closed for repairs"});
}

}  // namespace
}  // namespace hv

/*
 * Checks both stage groups of the battle start through the dispatcher: the enemies and waves of
 * known stages, the refusal of unknown ones and of strangers, and a fresh battle id for each
 * start.
 */
#include "devserver/api/fortress/FortressBattles.h"
#include "devserver/testing/TestAccounts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace hv::devserver {
namespace {

class FortressBattlesTest : public ::testing::Test {
 protected:
  // The fixture is built anew for each test, so the battle numbers start again at 1 in each of
  // them.
  void SetUp() override {
    api_.SetAccountOfToken(TestAccounts());
    battles_.Register(api_);
  }
  // The token defaults to a known account, so a test names one only when the caller matters.
  Json Start(int group, int stage, const std::string& token = "a") {
    Json data = {{"stageGroupId", group}, {"stageId", stage}, {"worldId", "novim-skyland-tutorial"}};
    data["basic"] = {{"atoken", token}, {"platform", "android"}, {"version", "1.0.0"}};
    return Json::parse(api_.Dispatch(Json{{"command", "BattleStartRequest"}, {"data", data}}.dump()).body);
  }

  ApiDispatcher api_;
  FortressBattles battles_;
};

TEST_F(FortressBattlesTest, TheTutorialStagesStartWithTheirEnemiesAndOtherStagesAreRefused) {
  const Json first = Start(1, 1);
  ASSERT_TRUE(first["success"]) << first;
  EXPECT_EQ(first["stageInfo"]["stageId"], 1);
  // An assertion that stops the test here, because the loop below reads element 0 of the array.
  ASSERT_FALSE(first["stageInfo"]["enemyGroups"].empty());
  for (const Json& enemy : first["stageInfo"]["enemyGroups"][0]["enemies"]) {
    EXPECT_GT(enemy["hp"].get<int>(), 0);
    EXPECT_FALSE(enemy["characterId"].get<std::string>().empty());
  }
  const Json defend = Start(1, 2);
  ASSERT_TRUE(defend["success"]) << defend;
  // The stage has two groups, which satisfies the bound of more than one; adding waves would not
  // break this.
  EXPECT_GT(defend["stageInfo"]["enemyGroups"].size(), 1u) << "the defence comes in waves";
  EXPECT_NE(first["battleId"], defend["battleId"]) << "each start is a battle of its own";

  // Covers an unknown stage in each known group, an unknown group, and both ids at 0.
  for (auto [group, stage] : {std::pair{1, 3}, std::pair{2, 3}, std::pair{3, 1}, std::pair{0, 0}}) {
    const Json refused = Start(group, stage);
    EXPECT_FALSE(refused["success"]) << group << "/" << stage;
    // The note is compared word for word with the text of the Refusal, so the two change together.
    EXPECT_EQ(refused["note"], "no such stage");
  }
  EXPECT_FALSE(Start(1, 1, "stranger")["success"]) << "signed-in only";
}

TEST_F(FortressBattlesTest, ACastleStageAnswersItsWavesAtTheArenasSpawnPointsAndANewBattleEachTime) {
  const Json first = Start(2, 2);
  ASSERT_TRUE(first["success"]) << first;
  const Json& stage = first["stageInfo"];
  EXPECT_EQ(stage["stageGroupId"], 2);
  EXPECT_EQ(stage["stageId"], 2);
  ASSERT_EQ(stage["enemyGroups"].size(), 3u);
  // The first castle wave enters at 0, so the comparison has to begin below it.
  int previous = -1;
  std::set<int> points;
  for (const Json& group : stage["enemyGroups"]) {
    EXPECT_GT(group["spawnTime"].get<int>(), previous) << "waves enter one after another";
    previous = group["spawnTime"];
    points.insert(group["spawnPoint"].get<int>());
    for (const Json& enemy : group["enemies"]) {
      EXPECT_GT(enemy["hp"].get<int>(), 0);
      EXPECT_FALSE(enemy["characterId"].get<std::string>().empty());
    }
  }
  EXPECT_EQ(points, (std::set<int>{1, 2, 3})) << "the arena's three spawn points";
  const Json second = Start(2, 2, "b");
  ASSERT_TRUE(second["success"]);
  // Two users and two numbers go into the ids, so they differ twice over.
  EXPECT_NE(first["battleId"], second["battleId"]);
}

}  // namespace
}  // namespace hv::devserver

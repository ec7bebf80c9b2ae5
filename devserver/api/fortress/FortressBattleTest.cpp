/*
 * Runs battle starts through a real ApiDispatcher as request text and checks the parsed reply, so
 * registration, sign-in and the stage data are tested together.
 */
#include "devserver/api/fortress/FortressBattle.h"
#include "devserver/testing/TestAccounts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace hv::devserver {
namespace {

class FortressBattleTest : public ::testing::Test {
 protected:
  // The accounts are set before a request is sent, since the handler is registered for signed-in
  // callers.
  void SetUp() override {
    api_.SetAccountOfToken(TestAccounts());
    battles_.Register(api_);
  }
  // Sends the same JSON envelope for each case; only token, group and stage vary.
  Json Start(const std::string& token, int group, int stage) {
    Json data = {{"basic", {{"atoken", token}, {"platform", "android"}, {"version", "1.0.0"}}},
                 {"stageGroupId", group},
                 {"stageId", stage},
                 {"worldId", "novim-raid"}};
    return Json::parse(api_.Dispatch(Json{{"command", "BattleStartRequest"}, {"data", data}}.dump()).body);
  }

  ApiDispatcher api_;
  FortressBattle battles_;
};

TEST_F(FortressBattleTest, AStartAnswersTheStageWithItsEnemyWavesAndANewBattleEachTime) {
  const Json first = Start("a", 1, 2);
  ASSERT_TRUE(first["success"]) << first;
  const Json& stage = first["stageInfo"];
  EXPECT_EQ(stage["stageGroupId"], 1);
  EXPECT_EQ(stage["stageId"], 2);
  ASSERT_EQ(stage["enemyGroups"].size(), 3u);
  // Starts below 0 so that the first wave, which enters at 0, passes the strict comparison.
  int previous = -1;
  // A set drops repeated points, so the later comparison checks which points are used and not how
  // often.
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
  const Json second = Start("b", 1, 2);
  ASSERT_TRUE(second["success"]);
  // The ids differ in the user part and in the running number.
  EXPECT_NE(first["battleId"], second["battleId"]);
}

TEST_F(FortressBattleTest, AnUnknownStageOrACallerNotSignedInIsRefused) {
  // Each case breaks one condition: a stage that group 1 lacks, a group that does not exist, and a
  // token expected to belong to no account.
  for (const auto& [token, group, stage] : {std::tuple{"a", 1, 9}, {"a", 2, 1}, {"nobody", 1, 1}}) {
    const Json answer = Start(token, group, stage);
    EXPECT_FALSE(answer["success"]) << token << " " << group << "-" << stage;
    EXPECT_FALSE(answer["note"].get<std::string>().empty());
  }
}

}  // namespace
}  // namespace hv::devserver

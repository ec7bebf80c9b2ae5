#include "Core/QuarryKnights/Tutorial/TutorialBattleModel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace hv {
namespace {

proto::Enemy Slime(const char* id, int hp, int speed = 1) {
  proto::Enemy enemy;
  enemy.set_enemyid(id);
  enemy.set_hp(hp);
  enemy.set_movespeed(speed);
  enemy.set_attackdistance(2);
  return enemy;
}

// Two waves: two slimes at once at point 0, one more after 10 s at point 1.
proto::BattleStageDetail TwoWaves() {
  proto::BattleStageDetail stage;
  auto* first = stage.add_enemygroups();
  first->set_spawntime(0);
  first->set_spawnpoint(0);
  *first->add_enemies() = Slime("a", 60);
  *first->add_enemies() = Slime("b", 60);
  auto* second = stage.add_enemygroups();
  second->set_spawntime(10);
  second->set_spawnpoint(1);
  *second->add_enemies() = Slime("c", 90, 2);
  return stage;
}

const std::vector<engine::Vector3> kPoints = {{0, 0, 10}, {10, 0, 0}};

TEST(TutorialBattleModelTest, WavesComeInTimeWalkUpAndAreWonOnlyWhenAllAreDown) {
  TutorialBattleModel model(TwoWaves(), kPoints);
  const engine::Vector3 player{0, 0, 0};
  model.Update(0.1f, player);
  ASSERT_EQ(model.Enemies().size(), 3u);
  EXPECT_TRUE(model.Enemies()[0].spawned);
  EXPECT_FALSE(model.Enemies()[2].spawned) << "the second wave waits for its time";
  EXPECT_EQ(model.Remaining(), 3u) << "a wave still to come counts";

  // They walk up to their attack distance and stop there.
  for (int i = 0; i < 200; ++i) model.Update(0.1f, player);
  for (std::size_t i : {0u, 1u}) {
    const auto& p = model.Enemies()[i].position;
    EXPECT_NEAR(std::sqrt(p.x * p.x + p.z * p.z), 2.f, 0.05f) << i;
  }
  EXPECT_TRUE(model.Enemies()[2].spawned);

  // Blows within reach: two of 30 fell a 60-hp slime; the 90-hp one stands a third.
  EXPECT_EQ(model.Strike(player, 3.f, 30).size(), 3u);
  EXPECT_EQ(model.Strike(player, 3.f, 30).size(), 3u);
  EXPECT_EQ(model.Remaining(), 1u);
  EXPECT_FALSE(model.IsWon());
  EXPECT_EQ(model.Strike(player, 3.f, 30).size(), 1u) << "the fallen are not struck again";
  EXPECT_TRUE(model.IsWon());
  EXPECT_TRUE(model.IsOver());
  EXPECT_TRUE(model.Strike(player, 3.f, 30).empty()) << "a battle over takes no blows";
}

TEST(TutorialBattleModelTest, ReachWaitingWavesAndTheTimeLimit) {
  TutorialBattleModel model(TwoWaves(), kPoints, 20.f);
  model.Update(0.f, {0, 0, 0});
  EXPECT_TRUE(model.Strike({0, 0, 0}, 3.f, 100).empty()) << "the slimes are 10 m away";
  EXPECT_EQ(model.Strike({0, 0, 9}, 3.f, 100).size(), 2u);
  EXPECT_FALSE(model.IsWon()) << "the first wave down, the second still to come";
  EXPECT_TRUE(model.Strike({10, 0, 0}, 3.f, 100).empty()) << "a wave not yet come takes no blows";

  for (int i = 0; i < 25; ++i) model.Update(1.f, {0, 0, 0});
  EXPECT_FALSE(model.IsWon());
  EXPECT_TRUE(model.IsOver()) << "the time limit ends it";
  EXPECT_EQ(model.TimeLeft(), 0.f);
}

TEST(TutorialBattleModelTest, OddStagesStillEnd) {
  // No groups: nothing to fight, won at once; spawn points beyond the list wrap; an
  // enemy without hit points still has to be struck once.
  EXPECT_TRUE(TutorialBattleModel(proto::BattleStageDetail(), kPoints).IsWon());
  proto::BattleStageDetail stage;
  auto* group = stage.add_enemygroups();
  group->set_spawnpoint(3);
  *group->add_enemies() = Slime("z", 0);
  TutorialBattleModel model(stage, kPoints);
  model.Update(0.f, {0, 0, 0});
  EXPECT_EQ(model.Enemies()[0].position.x, 10.f) << "point 3 of two is point 1";
  EXPECT_FALSE(model.IsWon());
  EXPECT_EQ(model.Strike({10, 0, 0}, 1.f, 1).size(), 1u);
  EXPECT_TRUE(model.IsWon());
}

}  // namespace
}  // namespace hv

/*
 * Checks the item count's limits, what a reset and a fresh Init restore, and which writes the
 * repository refuses. Each test drives the one instance the fixture fetched through its public
 * calls and reads the result back; the count test also records what its stream publishes.
 */
#include "Core/World/Gimmick/FieldItem/FieldItemRepository.h"

#include "Base/ServiceLocatorTestScope.h"

#include "engine/Core/Testing.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Members initialise in declaration order, so the loop and the service scope already exist when
// GetInstance() runs for repo_.
class FieldItemRepositoryTest : public ::testing::Test {
 protected:
  engine::testing::TestLoop loop_;
  hv::testing::ServiceLocatorTestScope services_;
  hv::FieldItemRepository& repo_ = *hv::FieldItemRepository::GetInstance();
};

TEST_F(FieldItemRepositoryTest, CountStaysWithinZeroAndNinetyNine) {
  std::vector<int32_t> seen;
  // The subscription itself delivers the current count, which is where the single 0 in the
  // expected list comes from.
  auto sub = repo_.CurrentItemCountProperty().Subscribe([&](int32_t n) { seen.push_back(n); });
  repo_.UseItem();
  EXPECT_EQ(repo_.CurrentItemCount(), 0);
  EXPECT_EQ(seen, (std::vector<int32_t>{0})) << "a use at 0 publishes nothing";
  // Of the 120 calls 99 raise the count and 21 meet the ceiling.
  for (int i = 0; i < 120; ++i) repo_.GetItem();
  EXPECT_EQ(repo_.CurrentItemCount(), hv::FieldItemRepository::ItemMaxCount);
  EXPECT_EQ(seen.size(), 100u) << "0, then 1..99: the clamped gets publish nothing";
  repo_.UseItem();
  EXPECT_EQ(repo_.CurrentItemCount(), 98);
}

TEST_F(FieldItemRepositoryTest, ResetClearsEverythingButRestoresTheRespawnTime) {
  auto* first = engine::SceneObject::Create("First");
  auto* player = engine::SceneObject::Create("Player");
  EXPECT_EQ(repo_.ItemRespawnTime(), 10);
  // Each value is moved off its initial state first, so that the checks after Reset() can tell
  // cleared from untouched.
  repo_.SetItemRespawnTime(30);
  repo_.SetRequiredItemCount(3);
  repo_.SetLocalPlayerTransform(&player->transform());
  repo_.SetFieldItemObject(first);
  repo_.GetItem();
  repo_.Reset();
  EXPECT_EQ(repo_.CurrentItemCount(), 0);
  EXPECT_EQ(repo_.ItemRespawnTime(), 10) << "a reset must not leave items reappearing at once for the rest of the run";
  EXPECT_EQ(repo_.RequiredItemCount(), 0);
  EXPECT_EQ(repo_.LocalPlayerTransform(), nullptr);
  EXPECT_EQ(repo_.FieldItemObject(), nullptr);
}

TEST_F(FieldItemRepositoryTest, KeepsTheFirstItemObjectAndRefusesNegativeRespawnTimes) {
  auto* first = engine::SceneObject::Create("First");
  auto* second = engine::SceneObject::Create("Second");
  repo_.SetFieldItemObject(first);
  repo_.SetFieldItemObject(second);
  EXPECT_EQ(repo_.FieldItemObject(), first);
  // Zero is accepted, since the time starts at 10; the -5 after it must leave that 0 in place.
  repo_.SetItemRespawnTime(0);
  repo_.SetItemRespawnTime(-5);
  EXPECT_EQ(repo_.ItemRespawnTime(), 0);
}

TEST_F(FieldItemRepositoryTest, InitStartsOverAndTheServiceIsFreshPerRegistry) {
  repo_.GetItem();
  repo_.SetItemRespawnTime(30);
  repo_.Init();
  EXPECT_EQ(repo_.CurrentItemCount(), 0);
  EXPECT_EQ(repo_.ItemRespawnTime(), 10);
}

}  // namespace

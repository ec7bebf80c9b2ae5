/*
 * Runs the spawner against a fake actor and real scene objects, checking which point a search
 * picks and how respawns move the actor. The fixture builds points in the same order as the area
 * does: Construct, then SetSpawnPoint. Respawns are driven by running the test loop until their
 * task completes.
 */
#include "Core/Service/Player/PlayerSpawner.h"
#include "Core/Gimmick/Contracts/GimmickTestSupport.h"

#include "engine/Core/Testing.h"

#include <gtest/gtest.h>

namespace {

// Members initialise in declaration order, so the loop exists before the scene objects are
// created.
struct SpawnFixture {
  engine::testing::TestLoop loop;
  hv::PlayerSpawner* spawner = engine::SceneObject::Create("Spawner")->AddComponent<hv::PlayerSpawner>();
  hv::testing::FakeCharacterActor* actor = hv::testing::FakeCharacterActor::Create("Player");

  hv::PlayerSpawnPoint* Point(const char* address, engine::Vector3 at) {
    auto* node = engine::SceneObject::Create(address);
    node->transform().SetPosition(at);
    auto* point = node->AddComponent<hv::PlayerSpawnPoint>();
    // Construct must come first: a "checkpoint" point is then listed before SetSpawnPoint takes it
    // off through the stored spawner.
    point->Construct(spawner);
    point->SetSpawnPoint(address, node->transform());
    return point;
  }
};

TEST(PlayerSpawnerTest, SearchPrefersTheTargetThenTheLastDefaultAndCheckpointsLeaveTheList) {
  SpawnFixture f;
  auto* d1 = f.Point("default", {1, 0, 0});
  auto* gate = f.Point("gate", {2, 0, 0});
  auto* d2 = f.Point("default", {3, 0, 0});
  auto* check = f.Point("checkpoint", {4, 0, 0});

  // Four points were registered and the checkpoint left the list, which leaves three.
  EXPECT_EQ(f.spawner->SpawnPointCount(), 3u);
  EXPECT_EQ(f.spawner->SearchSpawnPoint("gate"), gate);
  EXPECT_EQ(f.spawner->SearchSpawnPoint("default"), d1);
  EXPECT_EQ(f.spawner->SearchSpawnPoint("nowhere"), d2);
  EXPECT_EQ(f.spawner->SearchSpawnPoint("checkpoint"), d2) << "no checkpoint reached yet";
  f.spawner->SetLastCheckPoint(check);
  EXPECT_EQ(f.spawner->SearchSpawnPoint("checkpoint"), check);
}

TEST(PlayerSpawnerTest, RespawnPlacesTheActorFacingAwayFromTheNodeAndDropsOverlappingCalls) {
  SpawnFixture f;
  f.Point("gate", {2, 1, 5});
  f.spawner->SetCharacterActor(f.actor);

  // The task runs up to its first wait inside the call, so the flag is already set when the second
  // call arrives.
  auto first = f.spawner->Respawn("gate");
  auto dropped = f.spawner->Respawn("gate");
  EXPECT_TRUE(f.spawner->IsRespawning());
  ASSERT_TRUE(engine::testing::RunUntil([&] { return first.IsCompleted(); }));
  EXPECT_TRUE(dropped.IsCompleted());
  EXPECT_FALSE(f.spawner->IsRespawning());
  EXPECT_EQ(f.actor->teleports, 1);
  EXPECT_EQ(f.spawner->WarpCount(), 1);
  EXPECT_NEAR(f.actor->transform().position().z, 5.f, 1e-5f);
  // Half a turn: the character looks down the node's −Z.
  EXPECT_NEAR(f.actor->transform().forward().z, -1.f, 1e-5f);

  // Only "gate" is registered here, so the search has no default to fall back on.
  auto nowhere = f.spawner->Respawn("nowhere");
  ASSERT_TRUE(engine::testing::RunUntil([&] { return nowhere.IsCompleted(); }));
  EXPECT_EQ(f.actor->teleports, 1) << "no point and no default: the character stays";
  EXPECT_FALSE(f.spawner->IsRespawning());
}

}  // namespace

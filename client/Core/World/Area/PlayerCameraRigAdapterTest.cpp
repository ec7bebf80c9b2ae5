// The spawner's view of the orbit rig: recentring maps onto the rig's X axis, and the
// three rings' dampings reach the rig as their largest component.
#include "Core/World/Area/PlayerCameraRigAdapter.h"

#include "engine/Core/Testing.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

TEST(PlayerCameraRigAdapterTest, RecentringAndDampingReachTheRigAndZeroingAllRingsSnapsIt) {
  engine::testing::TestLoop loop;
  auto* camera = engine::SceneObject::Create("Camera");
  auto* rig = camera->AddComponent<engine::OrbitRig>();
  rig->positionDamping = 0.4f;
  auto* adapter = camera->AddComponent<PlayerCameraRigAdapter>();
  adapter->SetRig(rig);

  EXPECT_EQ(adapter->OrbitDamping(1), engine::Vector3(0.4f, 0.4f, 0.4f)) << "every ring starts at the rig's damping";
  adapter->SetHeadingRecentering(true);
  adapter->SetRecenteringWaitTime(0.f);
  adapter->SetRecenteringTime(0.25f);
  EXPECT_TRUE(rig->xRecentering.enabled);
  EXPECT_TRUE(rig->headingFromTarget);
  EXPECT_FLOAT_EQ(adapter->RecenteringTime(), 0.25f);

  for (int orbit = 0; orbit < IPlayerCameraRig::OrbitCount; ++orbit) adapter->SetOrbitDamping(orbit, {});
  EXPECT_FLOAT_EQ(rig->positionDamping, 0.f);
  adapter->SetOrbitDamping(2, {0.1f, 0.7f, 0.2f});
  EXPECT_FLOAT_EQ(rig->positionDamping, 0.7f);
  EXPECT_EQ(adapter->OrbitDamping(5), engine::Vector3()) << "no such ring";

  engine::DestroyNow(rig);
  adapter->SetOrbitDamping(0, {1, 1, 1});  // the rig is gone: nothing to write
  EXPECT_EQ(adapter->Rig(), nullptr);
}

// A turned camera must not turn with the player once the spawn's recentring is over:
// the player steers by the camera and would run in circles.
TEST(PlayerCameraRigAdapterTest, OnlyTheRecentringCountsTheHeadingFromThePlayerAndTheCameraStaysPut) {
  engine::testing::TestLoop loop;
  auto* player = engine::SceneObject::Create("Player");
  player->transform().SetRotation(engine::Quaternion::Euler(0, 30, 0));
  auto* camera = engine::SceneObject::Create("Camera");
  auto* rig = camera->AddComponent<engine::OrbitRig>();
  rig->SetFollow(&player->transform());
  rig->xAxis.value = 50.f;
  auto* adapter = camera->AddComponent<PlayerCameraRigAdapter>();
  adapter->SetRig(rig);
  const auto at = [rig] {
    engine::Vector3 p;
    EXPECT_TRUE(rig->OrbitPosition(p));
    return p;
  };
  const auto expectNear = [](engine::Vector3 a, engine::Vector3 b, const char* what) {
    EXPECT_LT((a - b).magnitude(), 1e-3f) << what;
  };

  engine::Vector3 before = at();
  adapter->SetHeadingRecentering(true);
  EXPECT_TRUE(rig->headingFromTarget);
  expectNear(at(), before, "switching on does not move the camera");
  rig->xAxis.value = 0.f;  // recentred: behind the player
  before = at();
  adapter->SetHeadingRecentering(false);
  EXPECT_FALSE(rig->xRecentering.enabled);
  expectNear(at(), before, "switching off does not move the camera");

  // The walk's turn, then the player turning towards where it walks.
  rig->xAxis.value += 90.f;
  before = at();
  player->transform().SetRotation(engine::Quaternion::Euler(0, 120, 0));
  expectNear(at(), before, "the camera does not turn with the player");
  engine::DestroyNow(camera);
  engine::DestroyNow(player);
}

}  // namespace
}  // namespace hv

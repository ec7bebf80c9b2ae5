#include "engine/CameraRig/CameraDirector.h"
#include "engine/CameraRig/OrbitRig.h"

#include "engine/Core/Testing.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <cmath>

// In the namespace, not a using-directive: gmock's headers in the same unity unit
// would see engine::testing beside ::testing.
namespace engine {
namespace {

void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// A rig camera standing still at a point.
RigCamera* StillCamera(const char* name, Vector3 at, int priority, float fov = 60.f) {
  auto* obj = SceneObject::Create(name);
  obj->transform().SetPosition(at);
  auto* cam = obj->AddComponent<RigCamera>();
  cam->SetPriority(priority);
  cam->fieldOfView = fov;
  return cam;
}

}  // namespace

TEST(CameraDirector, ShowsTheHighestPriorityAndBlendsOnChange) {
  engine::testing::TestLoop loop(0.125);
  auto* real = SceneObject::Create("Main");
  auto* camera = real->AddComponent<Camera>();
  auto* director = real->AddComponent<CameraDirector>();
  director->defaultBlend = {CameraBlendStyle::EaseInOut, 1.f};
  auto* wide = StillCamera("Wide", {0, 0, 0}, 10, 40);
  auto* other = StillCamera("Other", {0, 50, 0}, 10);  // the same priority, enabled later: wins
  engine::testing::RunFrames(1);
  EXPECT_EQ(director->liveCamera(), other);
  EXPECT_FALSE(director->isBlending());  // the first live camera cuts in
  other->SetEnabled(false);
  wide->SetEnabled(false);
  wide->SetEnabled(true);
  auto* close = StillCamera("Close", {8, 0, 0}, 5, 80);
  engine::testing::RunFrames(1);
  EXPECT_EQ(director->liveCamera(), wide);
  // Away from the disabled camera, from its last pose.
  EXPECT_TRUE(director->isBlending());
  ExpectNear(real->transform().position(), {0, 50, 0});
  engine::testing::RunFrames(8);
  EXPECT_FALSE(director->isBlending());

  close->SetPriority(20);
  engine::testing::RunFrames(1);  // the blend starts from Wide
  EXPECT_EQ(director->liveCamera(), close);
  EXPECT_TRUE(director->isBlending());
  ExpectNear(real->transform().position(), {0, 0, 0});
  // Ease in-out: 3t² - 2t³ of the elapsed fraction.
  for (auto [frames, eased] : {std::pair{2, 0.15625f}, {2, 0.5f}, {2, 0.84375f}}) {
    engine::testing::RunFrames(frames);
    ExpectNear(real->transform().position(), {8 * eased, 0, 0});
    EXPECT_NEAR(camera->fieldOfView(), 40 + 40 * eased, 1e-3f);
  }
  engine::testing::RunFrames(2);
  EXPECT_FALSE(director->isBlending());
  ExpectNear(real->transform().position(), {8, 0, 0});

  director->defaultBlend.style = CameraBlendStyle::Cut;
  close->SetEnabled(false);
  engine::testing::RunFrames(1);
  EXPECT_EQ(director->liveCamera(), wide);
  ExpectNear(real->transform().position(), {0, 0, 0});
}

TEST(RigCamera, DampingClosesTheGapExponentiallyAndLooksAtItsTarget) {
  engine::testing::TestLoop loop(0.125);
  auto* target = SceneObject::Create("Target");
  auto* cam = SceneObject::Create("Cam")->AddComponent<RigCamera>();
  cam->SetFollow(&target->transform());
  cam->SetLookAt(&target->transform());
  cam->followOffset = {0, 0, -5};
  cam->offsetInTargetSpace = false;
  cam->positionDamping = 1.f;
  auto* director = SceneObject::Create("Main")->AddComponent<CameraDirector>();
  engine::testing::RunFrames(1);  // the first pose snaps
  ExpectNear(cam->state().position, {0, 0, -5});
  target->transform().SetPosition({10, 0, 0});
  engine::testing::RunFrames(8);  // one damping time: 1% of the gap is left
  EXPECT_NEAR(cam->state().position.x, 10 - 0.1f, 1e-3f);
  engine::testing::RunFrames(16);
  EXPECT_NEAR(cam->state().position.x, 10 - 1e-5f, 1e-4f);
  ExpectNear(director->transform().forward(), {0, 0, 1}, 1e-3f);
  EXPECT_FLOAT_EQ(DampFraction(0, 0.1f), 1.f);
  EXPECT_FLOAT_EQ(DampFraction(2, 0), 0.f);
}

TEST(OrbitRig, SplineAndAxesPlaceTheCameraOnHandComputedPoints) {
  engine::testing::TestLoop loop(0.125);
  auto* target = SceneObject::Create("Target");
  target->transform().SetPosition({10, 0, 0});
  auto* rig = SceneObject::Create("Rig")->AddComponent<OrbitRig>();
  rig->SetFollow(&target->transform());
  rig->orbits = {{{4, 2}, {2, 4}, {0.5f, 1}}};  // (height, radius): top, middle, bottom
  rig->splineCurvature = 0;
  struct Point {
    float y, radius, height;
  };
  for (const Point& p : {Point{0, 1, 0.5f}, {0.5f, 4, 2}, {1, 2, 4}, {0.25f, 2.5f, 1.25f}, {0.75f, 3, 3}}) {
    const Vector2 rh = rig->SplinePoint(p.y);
    EXPECT_NEAR(rh.x, p.radius, 1e-5f) << p.y;
    EXPECT_NEAR(rh.y, p.height, 1e-5f) << p.y;
  }
  // Curvature bends the segments: mid + c/8 (chord - (top - bottom) / 2).
  rig->splineCurvature = 0.5f;
  const Vector2 bent = rig->SplinePoint(0.25f);
  EXPECT_NEAR(bent.x, 2.5f + 0.0625f * 2.5f, 1e-5f);
  EXPECT_NEAR(bent.y, 1.25f - 0.0625f * 0.25f, 1e-5f);

  // X turns around the target: 90 degrees puts the camera on the target's -X side.
  rig->splineCurvature = 0;
  rig->xAxis.value = 90;
  rig->yAxis.value = 0.25f;
  Vector3 at;
  ASSERT_TRUE(rig->OrbitPosition(at));
  ExpectNear(at, {10 - 2.5f, 1.25f, 0});

  // Input: full speed at once without acceleration, 300°/s × 0.5 × 1/8 s per frame.
  rig->xAxis.accelTime = rig->xAxis.decelTime = 0;
  rig->yAxis.accelTime = rig->yAxis.decelTime = 0;
  SceneObject::Create("Main")->AddComponent<CameraDirector>();
  rig->xAxis.inputValue = 0.5f;
  engine::testing::RunFrames(1);
  EXPECT_NEAR(rig->xAxis.value, 108.75f, 1e-4f);
  rig->xAxis.invert = true;
  engine::testing::RunFrames(2);
  EXPECT_NEAR(rig->xAxis.value, 71.25f, 1e-4f);
  rig->yAxis.inputValue = -1;
  rig->yAxis.invert = true;  // up, clamped at the top ring
  engine::testing::RunFrames(4);
  EXPECT_FLOAT_EQ(rig->yAxis.value, 1.f);
  // Acceleration: a quarter of max speed after a quarter of accelTime.
  rig->xAxis.inputValue = 0;
  engine::testing::RunFrames(1);
  rig->xAxis.invert = false;
  rig->xAxis.accelTime = 0.5f;
  rig->xAxis.inputValue = 1;
  const float before = rig->xAxis.value;
  engine::testing::RunFrames(1);
  EXPECT_NEAR(rig->xAxis.speed, 75.f, 1e-3f);
  EXPECT_NEAR(rig->xAxis.value, before + 75.f * 0.125f, 1e-3f);
}

TEST(OrbitRig, RecentresAfterTheWaitTime) {
  engine::testing::TestLoop loop(0.125);
  auto* target = SceneObject::Create("Target");
  auto* rig = SceneObject::Create("Rig")->AddComponent<OrbitRig>();
  rig->SetFollow(&target->transform());
  rig->xRecentering = {true, 1.f, 2.f};
  rig->xAxis.value = 90;
  SceneObject::Create("Main")->AddComponent<CameraDirector>();
  engine::testing::RunFrames(7);  // 0.875 s without input: still waiting
  EXPECT_FLOAT_EQ(rig->xAxis.value, 90.f);
  engine::testing::RunFrames(1 + 16);  // then 2 s of recentring leaves 1%
  EXPECT_NEAR(rig->xAxis.value, 0.9f * std::pow(0.01f, 0.125f / 2.f), 1e-3f);
  rig->xAxis.inputValue = 0.1f;  // input stops it and restarts the wait
  rig->xAxis.accelTime = 0;
  engine::testing::RunFrames(1);
  rig->xAxis.inputValue = 0;
  rig->xAxis.decelTime = 0;
  const float held = (engine::testing::RunFrames(1), rig->xAxis.value);
  engine::testing::RunFrames(6);
  EXPECT_FLOAT_EQ(rig->xAxis.value, held);
}

TEST(RigCamera, ObstaclesPullTheCameraInAndItEasesBackOut) {
  engine::testing::TestLoop loop(0.125);
  auto* target = SceneObject::Create("Target");
  auto* rig = SceneObject::Create("Rig")->AddComponent<OrbitRig>();
  rig->SetFollow(&target->transform());
  rig->orbits = {{{0, 6}, {0, 6}, {0, 6}}};  // a flat ring of radius 6: the camera at (0, 0, -6)
  bool wall = true;
  int seenMask = 0;
  float seenRadius = 0;
  rig->obstacleLayerMask = 1 << 3;
  rig->obstacleRadius = 0.3f;
  rig->obstacleRecovery = 1.f;
  rig->obstacleQuery = [&](const Ray& ray, float radius, float maxDistance, int mask, float* hit) {
    seenMask = mask;
    seenRadius = radius;
    EXPECT_NEAR(ray.direction().z, -1.f, 1e-5f);  // from the target towards the camera
    if (!wall || maxDistance < 2.f) return false;
    *hit = 2.f;  // a wall 2 m behind the target
    return true;
  };
  SceneObject::Create("Main")->AddComponent<CameraDirector>();
  engine::testing::RunFrames(1);
  EXPECT_EQ(seenMask, 1 << 3);
  EXPECT_FLOAT_EQ(seenRadius, 0.3f);
  ExpectNear(rig->state().position, {0, 0, -2});
  wall = false;
  engine::testing::RunFrames(8);  // one recovery time: 1% of the 4 m is left
  ExpectNear(rig->state().position, {0, 0, -6 + 0.04f}, 1e-3f);
  wall = true;
  engine::testing::RunFrames(1);  // in again at once
  ExpectNear(rig->state().position, {0, 0, -2});
}

}  // namespace engine

#include "engine/Core/Testing.h"
#include "engine/Physics/Collider.h"
#include "engine/Physics/RigidBody.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Tween/BodyTweens.h"
#include "engine/Tween/PathTweens.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

// Frames of 0.1 s, so that a 1 s tween takes ten frames.
class PathTweenTest : public ::testing::Test {
 protected:
  engine::testing::TestLoop loop{0.1};
  SceneObject* obj = SceneObject::Create("Mover");
};

}  // namespace

TEST_F(PathTweenTest, LinearPathMovesAtAnEvenSpeedThroughItsWaypoints) {
  obj->transform().SetPosition({0, 0, 0});
  auto t = TweenPath(obj->transform(), {{2, 0, 0}, {2, 0, 2}}, 4.f, {.orientToPath = true});
  t->SetEase(Ease::Linear);
  struct Expect {
    int frames;  // since the last row
    Vector3 at;
    float yaw;
  };
  for (Expect e : {Expect{10, {1, 0, 0}, 90}, Expect{10, {2, 0, 0}, 45}, Expect{10, {2, 0, 1}, 0},
                   Expect{10, {2, 0, 2}, 0}}) {
    engine::testing::RunFrames(e.frames);
    EXPECT_EQ(obj->transform().position(), e.at);
    if (e.yaw != 45) {  // at the corner the direction is ambiguous
      EXPECT_NEAR(obj->transform().eulerDegrees().y, e.yaw, 1.f);
    }
  }
  EXPECT_FALSE(t->IsActive());
}

TEST_F(PathTweenTest, CatmullRomPassesThroughEveryWaypointAndRelativePathsStartHere) {
  obj->transform().SetPosition({10, 0, 0});
  PathCurve curve({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, PathType::CatmullRom, 10);
  float nearest = 1e9f;
  bool curved = false;
  for (int i = 0; i <= 100; ++i) {
    const Vector3 p = curve.PointAt(i / 100.f);
    nearest = std::min(nearest, Vector3::Distance(p, {1, 1, 0}));
    if (i == 25 && p.y > 0.55f) curved = true;  // above the straight line from (0,0) to (1,1)
  }
  EXPECT_LT(nearest, 1e-3f);
  EXPECT_TRUE(curved);
  EXPECT_EQ(curve.PointAt(0), Vector3(0, 0, 0));
  EXPECT_EQ(curve.PointAt(1), Vector3(2, 0, 0));

  auto t = TweenPath(obj->transform(), {{0, 1, 0}, {0, 1, 1}}, 1.f, {.type = PathType::CatmullRom, .relative = true});
  engine::testing::RunFrames(12);
  EXPECT_EQ(obj->transform().position(), Vector3(10, 1, 1));
}

TEST_F(PathTweenTest, JumpHopsAtItsPowerAndLandsOnTheEnd) {
  obj->transform().SetPosition({0, 0, 0});
  auto t = TweenJump(obj->transform(), {4, 0, 0}, 3.f, 2, 2.f);
  t->SetEase(Ease::Linear);
  engine::testing::RunFrames(5);  // 0.5 s: the top of the first hop
  EXPECT_EQ(obj->transform().position(), Vector3(1, 3, 0));
  engine::testing::RunFrames(5);  // 1 s: between the hops, on the line
  EXPECT_EQ(obj->transform().position(), Vector3(2, 0, 0));
  engine::testing::RunFrames(10);
  EXPECT_EQ(obj->transform().position(), Vector3(4, 0, 0));
  EXPECT_FALSE(t->IsActive());
}

TEST_F(PathTweenTest, BodyTweensMoveKinematicBodiesInTheFixedStepThroughTheirParent) {
  auto* parent = SceneObject::Create("Parent");
  parent->transform().SetPosition({0, 5, 0});
  parent->transform().SetEulerDegrees({0, 90, 0});
  obj->transform().SetParent(&parent->transform(), false);
  obj->AddComponent<BoxCollider>();
  auto* body = obj->AddComponent<RigidBody>();
  body->SetKinematic(true);
  auto move = TweenBodyLocalMove(*body, {0, 0, 2}, 1.f);
  auto turn = TweenBodyLocalRotate(*body, {0, 45, 0}, 1.f, RotationMode::LocalAxisAdd);
  EXPECT_EQ(move->UpdateKind(), TweenUpdate::FixedStep);
  engine::testing::RunFrames(12);
  // Local +z of a parent turned 90° about y is world +x.
  EXPECT_EQ(obj->transform().position(), Vector3(2, 5, 0));
  EXPECT_EQ(obj->transform().localPosition(), Vector3(0, 0, 2));
  EXPECT_NEAR(obj->transform().eulerDegrees().y, 135.f, 0.01f);
  EXPECT_FALSE(move->IsActive());

  // A jump of the body ends where it was sent, also in the fixed step.
  auto jump = TweenBodyJump(*body, {6, 5, 0}, 1.f, 1, 0.5f);
  engine::testing::RunFrames(7);
  EXPECT_EQ(obj->transform().position(), Vector3(6, 5, 0));
  // A destroyed body ends its tweens.
  auto path = TweenBodyPath(*body, {{0, 0, 0}}, 5.f);
  engine::testing::RunFrames(2);
  DestroyNow(obj);
  engine::testing::RunFrames(2);
  EXPECT_FALSE(path->IsActive());
}

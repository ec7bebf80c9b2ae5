/*
 * Checks that a kinematic body's requested moves wait for the fixed step and then reach the
 * transform.
 */
#include "engine/Core/Testing.h"
#include "engine/Physics/RigidBody.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(RigidBody, MovesTakeEffectAtTheNextFixedStep) {
  engine::testing::TestLoop loop;
  auto* obj = SceneObject::Create("Platform");
  auto* body = obj->AddComponent<RigidBody>();
  body->SetKinematic(true);
  body->SetVelocity({1, 0, 0});
  body->MovePosition({0, 1, 0});
  body->MovePosition({0, 2, 0});  // the last move wins
  body->MoveRotation(Quaternion::Euler({0, 90, 0}));
  // The two views differ until the step: the transform is untouched, while the body already
  // reports the last request.
  EXPECT_EQ(obj->transform().position(), Vector3::Zero());
  EXPECT_EQ(body->position(), Vector3(0, 2, 0));
  // Runs at most 10 frames, since a single frame need not contain a fixed step.
  ASSERT_TRUE(engine::testing::RunUntil([&] { return !body->HasPendingMove(); }, 10));
  EXPECT_EQ(obj->transform().position(), Vector3(0, 2, 0));
  EXPECT_NEAR(obj->transform().eulerDegrees().y, 90.f, 1e-3f);
  EXPECT_TRUE(body->isKinematic());
  EXPECT_EQ(body->velocity(), Vector3(1, 0, 0));
  DestroyNow(obj);  // unregisters: later steps must not touch it
  engine::testing::RunFrames(3);
}

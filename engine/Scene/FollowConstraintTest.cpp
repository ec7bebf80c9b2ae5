/*
 * Checks that a follow constraint takes its pose from its sources only while switched on, stays
 * put once its source is destroyed, and averages several sources by weight. The first test lets
 * RunFrames drive the constraint through the frame loop, while the second calls Apply directly and
 * runs no frame.
 */
#include "engine/Scene/FollowConstraint.h"

#include "engine/Core/Testing.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

namespace {

TEST(FollowConstraint, FollowsItsSourceOnlyWhileActiveAndDropsDestroyedSources) {
  engine::testing::TestLoop loop;
  auto* target = engine::SceneObject::Create("Target");
  auto* parent = engine::SceneObject::Create("Parent");
  parent->transform().SetPosition({0, 10, 0});
  target->transform().SetParent(&parent->transform(), false);
  // The parent sits at y = 10, so this local offset puts the target at world (1, 10, 0). The
  // follower must reach that point, which shows that it follows the world position and not the
  // local one.
  target->transform().SetLocalPosition({1, 0, 0});
  target->transform().SetRotation(engine::Quaternion::Euler(0, 90, 0));

  auto* follower = engine::SceneObject::Create("Follower");
  auto* follow = follower->AddComponent<engine::FollowConstraint>();
  follow->SetSources({{engine::Ref<engine::Transform>(&target->transform()), 1.f}});
  engine::testing::RunFrames(1);
  EXPECT_EQ(follower->transform().position(), engine::Vector3(0, 0, 0)) << "inactive until switched on";

  follow->SetConstraintActive(true);
  engine::testing::RunFrames(1);
  EXPECT_EQ(follower->transform().position(), engine::Vector3(1, 10, 0));
  EXPECT_NEAR(follower->transform().eulerDegrees().y, 90.f, 1e-3f);

  engine::DestroyNow(target);
  engine::testing::RunFrames(1);
  EXPECT_EQ(follower->transform().position(), engine::Vector3(1, 10, 0)) << "stays where the source left it";
}

TEST(FollowConstraint, BlendsPositionsByWeight) {
  engine::testing::TestLoop loop;
  auto* a = engine::SceneObject::Create("A");
  auto* b = engine::SceneObject::Create("B");
  b->transform().SetPosition({4, 0, 0});
  auto* follow = engine::SceneObject::Create("F")->AddComponent<engine::FollowConstraint>();
  follow->AddSource({engine::Ref<engine::Transform>(&a->transform()), 3.f});
  follow->AddSource({engine::Ref<engine::Transform>(&b->transform()), 1.f});
  follow->Apply();
  // (3 * 0 + 1 * 4) / (3 + 1) = 1 on x.
  EXPECT_EQ(follow->transform().position(), engine::Vector3(1, 0, 0));
}

}  // namespace

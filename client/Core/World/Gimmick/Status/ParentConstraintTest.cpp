/*
 * Checks that the constraint composes offsets in the source's frame, stays still without a source,
 * follows in each update type and keeps its last finite offsets. The fixture builds a turned
 * source and a separate item carrying the constraint. Tests either call Apply for an immediate
 * result or run frames so that the engine callbacks do the work.
 */
#include "Core/World/Gimmick/Status/ParentConstraint.h"

#include "engine/Core/Testing.h"
#include "engine/Math/MathTestSupport.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;

class ParentConstraintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    source_ = SceneObject::Create("Bone");
    // The source is both moved and turned, so an offset wrongly applied in world axes would end at
    // (3, 1, 0) instead of (2, 1, -1).
    source_->transform().SetPosition({2, 1, 0});
    source_->transform().SetEulerDegrees({0, 90, 0});
    item_ = SceneObject::Create("Item");
    constraint_ = item_->AddComponent<hv::ParentConstraint>();
  }
  engine::testing::TestLoop loop_;
  SceneObject* source_ = nullptr;
  SceneObject* item_ = nullptr;
  hv::ParentConstraint* constraint_ = nullptr;
};

TEST_F(ParentConstraintTest, OffsetIsInTheSourceFrame) {
  constraint_->SetSourceTransform(&source_->transform());
  constraint_->SetTranslationOffset({1, 0, 0});
  constraint_->SetRotationOffset(Quaternion::Euler({0, 0, 30}));
  constraint_->Apply();
  // +x of a source turned 90 degrees about y is world -z.
  EXPECT_TRUE(engine::mathtest::Near(item_->transform().position(), Vector3(2, 1, -1)));
  EXPECT_TRUE(engine::mathtest::SameRotation(item_->transform().rotation(),
                                            Quaternion::Euler({0, 90, 0}) * Quaternion::Euler({0, 0, 30})));
}

TEST_F(ParentConstraintTest, WithoutSourceNothingMoves) {
  item_->transform().SetPosition({5, 5, 5});
  constraint_->Apply();
  engine::testing::RunFrames(2);
  EXPECT_TRUE(engine::mathtest::Near(item_->transform().position(), Vector3(5, 5, 5)));
}

TEST_F(ParentConstraintTest, FollowsTheSourceInEveryMode) {
  constraint_->SetSourceTransform(&source_->transform());
  for (auto type : {hv::ParentConstraint::UpdateType::PerFrame, hv::ParentConstraint::UpdateType::AfterFrame,
                    hv::ParentConstraint::UpdateType::PhysicsStep}) {
    constraint_->SetUpdateType(type);
    // The source moves on before each round, its x going from 2 to 3, 4 and 5. A mode that never
    // ran would leave the item a unit behind instead of passing on the previous round's position.
    source_->transform().SetPosition(source_->transform().position() + Vector3(1, 0, 0));
    engine::testing::RunFrames(3);
    EXPECT_TRUE(engine::mathtest::Near(item_->transform().position(), source_->transform().position()))
        << static_cast<int>(type);
  }
}

TEST_F(ParentConstraintTest, RefusesNonFiniteOffsets) {
  // A finite offset other than the default goes in first, so the check tells a kept value from one
  // reset to zero.
  constraint_->SetTranslationOffset({1, 0, 0});
  constraint_->SetTranslationOffset({std::numeric_limits<float>::infinity(), 0, 0});
  constraint_->SetRotationOffset({std::numeric_limits<float>::quiet_NaN(), 0, 0, 1});
  EXPECT_TRUE(engine::mathtest::Near(constraint_->PositionOffset(), Vector3(1, 0, 0)));
  EXPECT_TRUE(engine::mathtest::SameRotation(constraint_->RotationOffset(), Quaternion::Identity()));
}

}  // namespace

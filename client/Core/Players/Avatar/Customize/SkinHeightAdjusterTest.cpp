// The chest-height anchor of the local avatar.
#include "Core/Players/Avatar/Customize/SkinHeightAdjuster.h"

#include "engine/Animation/Animator.h"
#include "engine/Core/Testing.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

TEST(SkinHeightAdjusterTest, FollowsANamedChestCentredAndNeverBelowTheMinimum) {
  engine::testing::TestLoop loop;
  auto* root = engine::SceneObject::Create("Avatar");
  auto* animator = root->AddComponent<engine::Animator>();
  auto* body = engine::SceneObject::Create("Body", root);
  // Lower-case and two levels below the animator's object, so the search has to accept the second
  // spelling and go deeper than direct children.
  auto* chest = engine::SceneObject::Create("chest", body);
  auto* anchor = engine::SceneObject::Create("Anchor", root);
  auto* adjuster = anchor->AddComponent<SkinHeightAdjuster>();
  adjuster->SetTargetAnimator(animator);

  // The first chest is off-centre, so x 0.2 and z 0.1 must be dropped while 1.2 is kept; the
  // second, at 0.2, must be raised to 0.31.
  struct Case {
    engine::Vector3 chest;
    float height;
  } cases[] = {{{0.2f, 1.2f, 0.1f}, 1.2f}, {{0.f, 0.2f, 0.f}, SkinHeightAdjuster::kMinHeight}};
  for (const auto& c : cases) {
    chest->transform().SetLocalPosition(c.chest);
    adjuster->AdjustHeight();
    const engine::Vector3 p = anchor->transform().localPosition();
    EXPECT_FLOAT_EQ(p.x, 0.f);
    EXPECT_FLOAT_EQ(p.z, 0.f);
    EXPECT_FLOAT_EQ(p.y, c.height);
  }
  // Without a chest the anchor stays where it is.
  engine::DestroyNow(body);
  // Non-zero on x and z, so that any write by AdjustHeight would show: even a clamped one would
  // zero both.
  anchor->transform().SetLocalPosition({1, 2, 3});
  adjuster->AdjustHeight();
  EXPECT_EQ(anchor->transform().localPosition(), (engine::Vector3{1, 2, 3}));
  engine::DestroyNow(root);
}

}  // namespace
}  // namespace hv

/*
 * Walks one machine through its life: built with placeholders, blended by speed, filled from the
 * sample content, then taken off the ground and back.
 */
#include "Core/Players/Motion/StandardMovement.h"

#include "Core/Players/Emote/AnimationContentTestSupport.h"

#include "engine/Animation/Animator.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hv {
namespace {

class StandardMovementTest : public testing::AnimationContentFixture {};

TEST_F(StandardMovementTest, ItBlendsBySpeedJumpsOffTheGroundAndPlaysTheSampleContentsMotions) {
  auto machine = std::make_shared<engine::AnimatorController>("Movement");
  machine->AddParameter("PlanarSpeed", engine::AnimatorParameterType::Float);
  machine->AddParameter("Grounded", engine::AnimatorParameterType::Bool, 1.f);
  StandardMovement::AddStates(*machine, "PlanarSpeed", "Grounded");
  auto movement = StandardMovement::Wrap(machine);
  auto* animator = engine::SceneObject::Create("Avatar")->AddComponent<engine::Animator>();
  animator->SetController(movement);
  // A step of no length is enough to enter the default state, which must be the blend tree.
  animator->Update(0);
  EXPECT_EQ(animator->GetCurrentStateInfo().name, "Idle");

  const engine::BlendTree& tree = *machine->FindState("Idle")->blendTree;
  std::vector<float> weights;
  tree.ComputeWeights(StandardMovement::kWalkSpeed, 0, weights);
  EXPECT_EQ(weights, (std::vector<float>{0, 1, 0})) << "the walk, whole, at walking speed";
  // 8 m/s lies above the last threshold, so the run holds the full weight and nothing is
  // extrapolated.
  tree.ComputeWeights(StandardMovement::kRunSpeed + 2, 0, weights);
  EXPECT_EQ(weights, (std::vector<float>{0, 0, 1}));

  Await(StandardMovement::LoadClipsAsync(movement, engine::Ref<engine::Animator>(animator), {}));
  for (const std::string clip : {"Idle", "Walk", "Run", "Jump"}) {
    auto loaded = movement->GetOverride(clip);
    ASSERT_NE(loaded, nullptr) << clip;
    ASSERT_FALSE(loaded->curves().empty()) << clip << " moves no bone";
    EXPECT_GE(loaded->curves()[0].humanBone, 0) << clip << ": by humanoid bone, for any avatar";
  }
  // The tree still holds its placeholder; only the override controller leads from it to the loaded
  // walk.
  EXPECT_EQ(movement->Resolve(tree.children[1].clip), movement->GetOverride("Walk"));

  auto play = [&](float seconds) {
    // Steps of 0.05 s, as a frame loop would give. Half a second outlasts both blends, 0.15 s into
    // the jump and 0.12 s back, so each check sees the state after the change.
    for (float t = 0; t < seconds; t += 0.05f) animator->Update(0.05f);
  };
  animator->SetBool("Grounded", false);
  play(0.5f);
  EXPECT_EQ(animator->GetCurrentStateInfo().name, "Jump");
  animator->SetBool("Grounded", true);
  play(0.5f);
  EXPECT_EQ(animator->GetCurrentStateInfo().name, "Idle");
}

}  // namespace
}  // namespace hv

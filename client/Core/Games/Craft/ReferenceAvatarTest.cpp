// The creative world's reference avatar: it wears the voxel base skin, is put in the
// view's A-pose a second later, and the bones a saved character keeps are measured on
// it, not on the walking local avatar.
#include "Core/Games/Craft/NovimCraftPresenter.h"

#include "Core/Players/Avatar/AvatarTestSupport.h"
#include "Core/Players/Voxel/PreviewAvatar.h"

#include "engine/Animation/Animator.h"
#include "engine/Core/Testing.h"
#include "engine/Math/Quaternion.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <cmath>

namespace hv::testing {
namespace {

// The arms lowered 45 degrees from the T-pose (the avatar's left at -x).
std::shared_ptr<engine::AnimationClip> APoseClip() {
  auto clip = std::make_shared<engine::AnimationClip>("APose", 1.f, true);
  for (auto [bone, degrees] : {std::pair{engine::HumanoidBone::LeftUpperArm, 45.f},
                               std::pair{engine::HumanoidBone::RightUpperArm, -45.f}}) {
    const engine::Quaternion q = engine::Quaternion::AngleAxis(degrees, engine::Vector3::Forward());
    engine::AnimationCurve curve;
    curve.property = engine::AnimatedProperty::Rotation;
    curve.components = 4;
    curve.humanBone = static_cast<int>(bone);
    curve.times = {0.f, 1.f};
    curve.values = {q.x, q.y, q.z, q.w, q.x, q.y, q.z, q.w};
    clip->AddCurve(curve);
  }
  return clip;
}

class ReferenceAvatarTest : public AvatarContentFixture {
 protected:
  // The bone entry's height, as stored.
  static double Height(const google::protobuf::Value& bones, int entry) {
    return bones.list_value().values(entry).list_value().values(2).number_value();
  }
};

TEST_F(ReferenceAvatarTest, SavedBonesAreMeasuredOnTheReferenceAvatarInAPose) {
  auto* root = engine::SceneObject::Create("novim-craft");
  auto* view = root->AddComponent<NovimCraftView>();
  view->SetAPoseAnimatorController(NovimCraftView::MakeAPoseAnimatorController());
  view->APoseAnimatorController()->SetOverride(NovimCraftView::kAPoseState, APoseClip());
  OnlinePlayerAvatar* reference = BuildPreviewAvatar(root, "ReferenceAvatar");
  auto* presenter = root->AddComponent<NovimCraftPresenter>();
  presenter->SetParts({view, nullptr, nullptr, nullptr, nullptr, nullptr, reference, nullptr});
  OnlinePlayerCustomize* avatar = reference->Customize();

  // In the base skin at once, still in its T-pose and its scale for a second.
  ASSERT_TRUE(engine::testing::RunUntilReal(
      [&] { return avatar->CurrentSkin().Address == PlayerCustomize::NovimBaseAddress && !avatar->IsLoadingSkin(); }));
  avatar->PlayerPivotTransform()->SetLocalScale({2, 2, 2});
  engine::testing::RunFrames(2);
  EXPECT_EQ(avatar->Animator()->controller(), nullptr);
  const google::protobuf::Value tPose = presenter->GetBonePositionData();
  ASSERT_EQ(tPose.list_value().values_size(), 10);

  engine::testing::AdvanceSeconds(1.1);
  engine::testing::RunFrames(2);
  EXPECT_EQ(avatar->Animator()->controller(), view->APoseAnimatorController());
  EXPECT_EQ(avatar->PlayerPivotTransform()->localScale(), engine::Vector3(1, 1, 1));
  const google::protobuf::Value aPose = presenter->GetBonePositionData();
  // The hands (entries 4 and 8) hang lower; the head (entry 1) does not move.
  EXPECT_LT(Height(aPose, 3), Height(tPose, 3) / 2 - 0.1);
  EXPECT_LT(Height(aPose, 7), Height(tPose, 7) / 2 - 0.1);
  EXPECT_NEAR(Height(aPose, 0), Height(tPose, 0) / 2, 0.02);
  // Positions are the avatar's own: moving it leaves them as they were.
  reference->transform().SetPosition({30, 40, 50});
  engine::testing::RunFrames(1);
  EXPECT_NEAR(Height(presenter->GetBonePositionData(), 3), Height(aPose, 3), 0.011);
}

}  // namespace
}  // namespace hv::testing

// The avatar eye model on the sample avatars: which avatars it drives, the camera
// tests, and the modes kept across a skin change.
#include "Core/Players/Avatar/Customize/AvatarEyeModel.h"

#include "Core/Players/Avatar/AvatarRepository.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Players/Avatar/AvatarTestSupport.h"
#include "Core/Players/Avatar/Customize/CustomizeTestSupport.h"
#include "Core/Players/Avatar/Customize/LocalPlayerCustomize.h"

#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <string>

namespace hv {
namespace {

// Address of the sample skin that the first test changes to: the eye model finds one VRM 0 part on
// it and no VRM 1.0 instance.
const std::string kVrm0 = "common::skin::Skin::avatar-sample_vrm0";

class AvatarEyeModelTest : public testing::AvatarContentFixture {
 protected:
  void SetUp() override {
    AvatarContentFixture::SetUp();
    UserRepository::Init();
    ServiceLocator::Get<AvatarRepository>()->Init();
    avatar_ = testing::MakeAvatarObjects("Player");
    customize_ = testing::MakeAvatar<LocalPlayerCustomize>(avatar_);
    customize_->Constructor(nullptr);
    camera_ = engine::SceneObject::Create("MainCamera");
    Settle();
  }
  void TearDown() override {
    engine::DestroyNow(avatar_.root);
    engine::DestroyNow(camera_);
    engine::testing::RunFrames(2);
    AvatarContentFixture::TearDown();
  }
  // Runs real frames until the customize component has been idle for seven of them. The && stops
  // before the increment while a skin loads, so loading frames do not count.
  void Settle() {
    int settled = 0;
    EXPECT_TRUE(engine::testing::RunUntilReal([&] {
      engine::testing::RunFrames(1);
      return !customize_->IsLoadingSkin() && ++settled > 6;
    }));
  }
  // Waits for the request itself and then for the idle frames, so that a test sees the finished
  // skin. The ASSERT at the end leaves only this helper; the calling test runs on after a failure.
  void Wear(const std::string& skin) {
    auto wearing = customize_->RequestUpdateSkin(skin, nullptr);
    EXPECT_TRUE(engine::testing::RunUntilReal([&] { return wearing.IsCompleted(); }));
    Settle();
    ASSERT_EQ(customize_->CurrentSkin().Address, skin);
  }
  engine::Transform* Pivot() { return &avatar_.pivot->transform(); }

  testing::TestAvatar avatar_;
  LocalPlayerCustomize* customize_ = nullptr;
  engine::SceneObject* camera_ = nullptr;
};

TEST_F(AvatarEyeModelTest, AModeIsAppliedOnceAndRefreshKeepsItForTheNewSkin) {
  Wear(testing::kSampleVrm1);
  AvatarEyeModel eyes(&camera_->transform(), Pivot());
  ASSERT_NE(eyes.vrm10Instance(), nullptr);
  EXPECT_EQ(eyes.lookAtTargetType(), AvatarEyeModel::TargetType::None);
  eyes.LookAtMainCamera();
  eyes.LookAtMainCamera();
  // The second call finds the mode in place and sets no target again, so two calls count as one.
  EXPECT_EQ(eyes.targetSets(), 1);
  EXPECT_EQ(eyes.lookAtTargetType(), AvatarEyeModel::TargetType::Camera);

  Wear(kVrm0);
  // The model was built while the first skin was worn. Refresh makes it look up the eyes of the
  // new one and apply the kept mode there, which raises the count from 1 to 2.
  eyes.Refresh();
  EXPECT_EQ(eyes.lookAtTargetType(), AvatarEyeModel::TargetType::Camera);
  EXPECT_EQ(eyes.targetSets(), 2);  // the new skin's eyes turned to the camera
  EXPECT_EQ(eyes.vrm10Instance(), nullptr);
  EXPECT_EQ(eyes.vrm0Count(), 1u);
  eyes.Update();

  eyes.LookAtForward();
  eyes.LookAtForward();
  EXPECT_EQ(eyes.lookAtTargetType(), AvatarEyeModel::TargetType::Forward);
  // Going to Forward changes the type but is not counted as a target set, so the count stays at 2.
  EXPECT_EQ(eyes.targetSets(), 2);
}

TEST_F(AvatarEyeModelTest, TheCameraIsBehindOnlyBeyondTheSideLineAndNearWithinATenth) {
  Wear(testing::kSampleVrm1);
  AvatarEyeModel eyes(&camera_->transform(), Pivot());
  const engine::Vector3 at = Pivot()->position();
  struct Case {
    engine::Vector3 offset;
    // Offsets are in the pivot's own axes, z being forward. Exactly on the side line (z = 0) is
    // still not behind, while z = -0.01 is, whatever the height.
    bool behind;
  } sides[] = {{{0, 0, 2}, false}, {{2, 0, 0}, false}, {{0, 1, -0.01f}, true}};
  for (const auto& c : sides) {
    // Turning the offset by the pivot's rotation keeps the cases valid whichever way the avatar
    // faces.
    camera_->transform().SetPosition(at + Pivot()->rotation() * c.offset);
    EXPECT_EQ(eyes.IsBehindCamera(), c.behind) << c.offset.x << "," << c.offset.z;
  }
  const engine::Vector3 head = eyes.vrm10Instance()->GetBoneTransform(engine::HumanoidBone::Head)->position();
  // Nearness is measured from the head bone, not from the pivot that the loop above used: 0.1 is
  // still near, 0.11 is not.
  camera_->transform().SetPosition(head + engine::Vector3{0, 0, 0.1f});
  EXPECT_TRUE(eyes.IsNearCamera());
  camera_->transform().SetPosition(head + engine::Vector3{0, 0, 0.11f});
  EXPECT_FALSE(eyes.IsNearCamera());
}

TEST(AvatarEyeModelWithoutAvatarTest, EveryCallIsAcceptedAndDoesNothing) {
  engine::testing::TestLoop loop;
  auto* pivot = engine::SceneObject::Create("Pivot");
  auto* camera = engine::SceneObject::Create("Camera");
  // One model has no transforms at all, the other has a pivot with no avatar under it. The loop
  // copies each model because the elements of an initializer list are const.
  for (AvatarEyeModel eyes : {AvatarEyeModel(), AvatarEyeModel(&camera->transform(), &pivot->transform())}) {
    eyes.LookAtMainCamera();
    eyes.Update();
    eyes.LookAtForward();
    eyes.LookAt(5.f, 5.f);
    eyes.Refresh();
    EXPECT_FALSE(eyes.IsNearCamera());
    EXPECT_EQ(eyes.vrm10Instance(), nullptr);
  }
  engine::DestroyNow(pivot);
  engine::DestroyNow(camera);
}

}  // namespace
}  // namespace hv

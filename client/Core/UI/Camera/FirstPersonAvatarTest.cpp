// The first-person camera on a real VRM avatar: switching on makes the head-less
// copies on the first-person layer (which the main camera then draws, and the head's
// layer it stops drawing), the look target stands at the avatar's eyes, and a new skin
// is prepared too.
#include "Core/UI/Camera/FirstPersonCameraPresenter.h"

#include "Core/UI/Camera/FirstPersonCameraModel.h"
#include "Core/Players/Avatar/AvatarRepository.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Players/Avatar/AvatarTestSupport.h"
#include "Core/Players/Avatar/Customize/CustomizeTestSupport.h"
#include "Core/Players/Avatar/Customize/LocalPlayerCustomize.h"
#include "Core/Players/Camera/FirstPerson/FirstPersonCameraTarget.h"
#include "Core/Players/Camera/FirstPerson/FirstPersonLayers.h"
#include "Core/Players/Local/LocalPlayer.h"

#include "engine/CameraRig/RigCamera.h"
#include "engine/Physics/CharacterActor.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Renderer.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

using engine::SceneObject;

class FirstPersonAvatarTest : public testing::AvatarContentFixture {};

// Takes one avatar through third person, first person and a skin change. The mode is switched
// through the shared model, as the buttons do it, so the presenter's subscription is tested along
// with its effects.
TEST_F(FirstPersonAvatarTest, SwitchingOnShowsTheHeadlessCopiesAndPutsTheLookAtTheEyes) {
  UserRepository::Init();
  ServiceLocator::Get<AvatarRepository>()->Init();
  auto* cam = SceneObject::Create("Main Camera");
  // The presenter looks up the main camera once, in OnStart, so it has to exist before the
  // presenter's first frame; otherwise the culling mask would stay as it is.
  cam->SetTag("MainCamera");
  auto* mainCamera = cam->AddComponent<engine::Camera>();

  testing::TestAvatar a = testing::MakeAvatarObjects("Local");
  auto* actor = a.root->AddComponent<engine::CharacterActor>();
  auto* customize = testing::MakeAvatar<LocalPlayerCustomize>(a);
  customize->Constructor(nullptr);
  auto* player = a.root->AddComponent<LocalPlayer>();
  // The presenter reaches both through the player: the actor for the facing, the customize for the
  // head-less copies and skin changes.
  player->Construct(nullptr, customize, nullptr, actor, nullptr, ServiceLocator::Get<AudioService>(),
                 ServiceLocator::Get<UserRepositorySlot>());
  ASSERT_TRUE(engine::testing::RunUntilReal([&] {
    // Each poll runs a frame itself, so that loading can go on while the test waits for the first
    // skin and items to settle.
    engine::testing::RunFrames(1);
    return !customize->IsLoadingSkin() && !customize->GetItemCustomizer().IsLoadingItem();
  }));
  Await(customize->RequestUpdateSkin("common::skin::Skin::avatar-sample_vrm1", nullptr));
  engine::Vector3 eyes;
  ASSERT_TRUE(customize->TryGetEyePosition(eyes));

  auto* rig = SceneObject::Create("FirstPersonRig");
  // The target needs the rig as its parent: the look moves the parent to the eyes, which is why
  // the rig's position is checked below.
  auto* target = SceneObject::Create("Target", rig)->AddComponent<FirstPersonCameraTarget>();
  target->SetLocalPlayer(player);
  auto* presenter = SceneObject::Create("Presenter")->AddComponent<FirstPersonCameraPresenter>();
  presenter->SetLocalPlayer(player);
  // The looking target and the name plate stay unset here; SetEnabled passes over references that
  // are empty.
  presenter->firstPersonCameraTarget = target;
  presenter->virtualCamera = SceneObject::Create("FirstPersonCamera")->AddComponent<engine::RigCamera>();
  engine::testing::RunFrames(1);
  const auto headless = [&] {
    std::vector<engine::Renderer*> copies;
    // Reads the current skin at each call, so after the skin change the same lambda collects the
    // new skin's copies.
    for (auto* r : customize->CurrentSkin().SkinObject->GetComponentsInChildren<engine::Renderer>(true)) {
      if (r->object().name().find("_headless_") != std::string::npos) copies.push_back(r);
    }
    return copies;
  };
  // Even third person prepares the copies, and the presenter names the layers first.
  engine::testing::RunFrames(1);
  const int fp = FirstPersonLayers::FirstPersonOnly();
  const int tp = FirstPersonLayers::ThirdPersonOnly();
  // Without this the loop below would pass on an empty list.
  ASSERT_FALSE(headless().empty());
  for (auto* copy : headless()) EXPECT_EQ(copy->object().layer(), fp) << copy->object().name();

  FirstPersonCameraModel::GetOrRegister()->IsEnabled().SetValue(true);
  engine::testing::RunFrames(2);
  EXPECT_TRUE(presenter->virtualCamera->enabled());
  EXPECT_TRUE((static_cast<uint32_t>(mainCamera->cullingMask()) >> fp) & 1u);
  EXPECT_FALSE((static_cast<uint32_t>(mainCamera->cullingMask()) >> tp) & 1u);
  // The eyes are read again because the avatar may have moved in the frames since; the squared
  // tolerance of 1e-6 allows a distance of 0.001.
  ASSERT_TRUE(customize->TryGetEyePosition(eyes));
  EXPECT_LT((rig->transform().position() - eyes).squaredLength(), 1e-6f);

  // A new skin while in first person gets its own head-less copies.
  Await(customize->RequestUpdateSkin("common::skin::Skin::avatar-sample_vrm0", nullptr));
  // The presenter starts the copies' set-up without awaiting it, so it gets two frames to finish.
  engine::testing::RunFrames(2);
  ASSERT_FALSE(headless().empty());
  for (auto* copy : headless()) EXPECT_EQ(copy->object().layer(), fp) << copy->object().name();

  // First person is still on here. Destroying the presenter takes the model out of the registry,
  // so the mode does not outlive the test.
  engine::DestroyNow(&presenter->object());
  engine::DestroyNow(a.root);
  engine::testing::RunFrames(2);
}

}  // namespace
}  // namespace hv

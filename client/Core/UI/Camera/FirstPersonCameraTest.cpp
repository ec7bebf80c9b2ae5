// The first-person camera: the buttons and the presenter follow the shared mode, and
// the look eases toward the steered angles the short way round.
#include "Core/UI/Camera/FirstPersonButtonPresenter.h"
#include "Core/Players/Character/NormalMovementTestSupport.h"
#include "Core/UI/Camera/FirstPersonCameraPresenter.h"

#include "Base/ServiceLocatorTestScope.h"
#include "Core/UI/Camera/FirstPersonCameraModel.h"
#include "Core/Players/Camera/FirstPerson/FirstPersonCameraTarget.h"
#include "Core/Players/Camera/FirstPerson/FirstPersonLayers.h"
#include "Core/Players/Camera/FirstPerson/FirstPersonLookingTarget.h"
#include "Core/Players/Character/NormalMovement.h"
#include "Core/Players/Local/LocalPlayer.h"
#include "Core/UI/PlayerID/PlayerIDView.h"

#include "engine/CameraRig/RigCamera.h"
#include "engine/Core/Testing.h"
#include "engine/Physics/CharacterActor.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Button.h"
#include "engine/UI/Canvas.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;
using engine::testing::RunFrames;

bool HasLayer(int32_t mask, int layer) { return (static_cast<uint32_t>(mask) >> layer) & 1u; }

class FirstPersonCameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* cam = SceneObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    mainCamera = cam->AddComponent<engine::Camera>();

    auto* player = SceneObject::Create("LocalPlayer");
    actor = player->AddComponent<engine::CharacterActor>();
    movement = hv::testing::WireNormalMovement(player->AddComponent<NormalMovement>());
    localPlayer = player->AddComponent<LocalPlayer>();
    localPlayer->Construct(nullptr, nullptr, nullptr, actor, nullptr, ServiceLocator::Get<AudioService>(),
                 ServiceLocator::Get<UserRepositorySlot>());

    auto* rig = SceneObject::Create("FirstPersonRig");
    auto* targetObject = SceneObject::Create("Target", rig);
    target = targetObject->AddComponent<FirstPersonCameraTarget>();
    virtualCamera = SceneObject::Create("FirstPersonCamera")->AddComponent<engine::RigCamera>();
    virtualCamera->SetFollow(&target->transform());
    looking = SceneObject::Create("LookingTarget", targetObject)->AddComponent<FirstPersonLookingTarget>();
    looking->SetNormalMovement(movement);
    auto* plate = SceneObject::Create("NamePlate");
    group = plate->AddComponent<engine::CanvasGroup>();
    namePlate = plate->AddComponent<PlayerIDView>();

    auto* hud = SceneObject::Create("Hud");
    buttons = hud->AddComponent<FirstPersonButtonPresenter>();
    fpButton = SceneObject::Create("FirstPerson", hud)->AddComponent<engine::Button>();
    tpButton = SceneObject::Create("ThirdPerson", hud)->AddComponent<engine::Button>();
    buttons->firstPersonButton = fpButton;
    buttons->thirdPersonButton = tpButton;

    presenter = SceneObject::Create("FirstPersonCameraPresenter")->AddComponent<FirstPersonCameraPresenter>();
    presenter->SetLocalPlayer(localPlayer);
    presenter->virtualCamera = virtualCamera;
    presenter->firstPersonCameraTarget = target;
    presenter->firstPersonLookingTarget = looking;
    presenter->playerIdView = namePlate;
    presenter->firstPersonCameraSettings.mobileSettings.speed = 120.f;
    presenter->firstPersonCameraSettings.mobileSettings.inversedY = true;
    RunFrames(2);
  }

  bool FirstPersonShown() const { return fpButton->object().IsActiveSelf(); }
  bool ThirdPersonShown() const { return tpButton->object().IsActiveSelf(); }

  engine::testing::TestLoop loop;
  testing::ServiceLocatorTestScope services;
  engine::Camera* mainCamera = nullptr;
  engine::CharacterActor* actor = nullptr;
  NormalMovement* movement = nullptr;
  LocalPlayer* localPlayer = nullptr;
  FirstPersonCameraTarget* target = nullptr;
  engine::RigCamera* virtualCamera = nullptr;
  FirstPersonLookingTarget* looking = nullptr;
  engine::CanvasGroup* group = nullptr;
  PlayerIDView* namePlate = nullptr;
  FirstPersonButtonPresenter* buttons = nullptr;
  engine::Button* fpButton = nullptr;
  engine::Button* tpButton = nullptr;
  FirstPersonCameraPresenter* presenter = nullptr;
};

TEST_F(FirstPersonCameraTest, TheButtonsSwitchTheCameraTheHeadAndTheNamePlate) {
  const int fp = FirstPersonLayers::FirstPersonOnly();
  const int tp = FirstPersonLayers::ThirdPersonOnly();
  ASSERT_GE(fp, 0);
  ASSERT_GE(tp, 0);
  ASSERT_NE(fp, tp);
  // The scene starts in third person.
  EXPECT_TRUE(FirstPersonShown());
  EXPECT_FALSE(ThirdPersonShown());
  EXPECT_FALSE(virtualCamera->enabled());
  EXPECT_FALSE(looking->object().IsActiveSelf());
  EXPECT_TRUE(namePlate->IsVisible());
  EXPECT_FALSE(HasLayer(mainCamera->cullingMask(), fp));
  EXPECT_TRUE(HasLayer(mainCamera->cullingMask(), tp));
  EXPECT_EQ(movement->lookingDirectionParameters.lookingDirectionMode, LookingDirectionMode::Movement);
  // The presenter hands the mobile settings to the look every frame.
  EXPECT_EQ(target->Speed, 120.f);
  EXPECT_TRUE(target->InverseY);

  actor->SetRotation(Quaternion::Euler(0, 135, 0));
  fpButton->onClick.Invoke();
  RunFrames(1);
  ASSERT_TRUE(FirstPersonCameraModel::GetOrRegister()->IsEnabled().Value());
  EXPECT_FALSE(FirstPersonShown());
  EXPECT_TRUE(ThirdPersonShown());
  EXPECT_TRUE(virtualCamera->enabled());
  EXPECT_TRUE(HasLayer(mainCamera->cullingMask(), fp));
  EXPECT_FALSE(HasLayer(mainCamera->cullingMask(), tp));
  EXPECT_FALSE(namePlate->IsVisible());
  EXPECT_EQ(group->alpha(), 0.f);
  EXPECT_FALSE(group->interactable());
  // The avatar turns to where the camera looks; the look starts from its facing, level.
  EXPECT_TRUE(looking->object().IsActiveSelf());
  EXPECT_EQ(movement->lookingDirectionParameters.lookingDirectionMode, LookingDirectionMode::Target);
  EXPECT_EQ(movement->lookingDirectionParameters.target.Get(), &looking->transform());
  EXPECT_NEAR(target->targetRotAxisY(), 135.f, 1e-3f);
  EXPECT_EQ(target->targetPitch(), 0.f);

  // A teleport while in first person restarts the look from the new facing.
  actor->Teleport({5, 0, 5}, Quaternion::Euler(0, 270, 0));
  EXPECT_NEAR(target->currentRotAxisY(), 270.f, 1e-3f);
  EXPECT_EQ(target->currentPitch(), 0.f);

  tpButton->onClick.Invoke();
  RunFrames(1);
  EXPECT_TRUE(FirstPersonShown());
  EXPECT_FALSE(ThirdPersonShown());
  EXPECT_FALSE(virtualCamera->enabled());
  EXPECT_FALSE(HasLayer(mainCamera->cullingMask(), fp));
  EXPECT_TRUE(HasLayer(mainCamera->cullingMask(), tp));
  EXPECT_TRUE(namePlate->IsVisible());
  EXPECT_EQ(group->alpha(), 1.f);
  EXPECT_FALSE(looking->object().IsActiveSelf());
  EXPECT_EQ(movement->lookingDirectionParameters.lookingDirectionMode, LookingDirectionMode::Movement);
  EXPECT_EQ(movement->lookingDirectionParameters.target.Get(), nullptr);
}

TEST_F(FirstPersonCameraTest, ThePresenterOwnsTheSharedModel) {
  auto model = FirstPersonCameraModel::GetOrRegister();
  EXPECT_EQ(ModelLocator::Get<FirstPersonCameraModel>(), model);
  engine::DestroyNow(&presenter->object());
  EXPECT_EQ(ModelLocator::Get<FirstPersonCameraModel>(), nullptr);
  // The next scene's components register a fresh one, in third person.
  EXPECT_FALSE(FirstPersonCameraModel::GetOrRegister()->IsEnabled().Value());
}

// The look alone: the parent at the eyes turns by yaw, the target by pitch.
class FirstPersonLookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    parent = SceneObject::Create("Rig");
    target = SceneObject::Create("Target", parent)->AddComponent<FirstPersonCameraTarget>();
    target->lerpTimePerSeconds = 10.f;
    target->Speed = 200.f;
  }
  engine::testing::TestLoop loop;
  SceneObject* parent = nullptr;
  FirstPersonCameraTarget* target = nullptr;
};

TEST_F(FirstPersonLookTest, TheYawTakesTheShortWayAndThePitchStopsAt89) {
  // 0.1 s frames: t = 1, so the current angle takes the whole step at once.
  target->SetRotation(Quaternion::Euler(0, 10, 0));
  target->Look({1, 2, 3}, {-1.75f, 0}, 0.1f);  // the target yaw goes 35° back, to -25°
  EXPECT_EQ(parent->transform().position(), (Vector3{1, 2, 3}));
  EXPECT_NEAR(target->currentRotAxisY(), -25.f, 1e-3f);

  // A target 350° ahead is 10° behind.
  target->SetRotation(Quaternion::Identity());
  target->Look({0, 0, 0}, {17.5f, 0}, 0.1f);
  EXPECT_NEAR(target->targetRotAxisY(), 350.f, 1e-3f);
  EXPECT_NEAR(target->currentRotAxisY(), -10.f, 1e-3f);
  EXPECT_NEAR(parent->transform().localRotation().eulerDegrees().y, 350.f, 1e-2f);

  // Holding the input up: the shown pitch stops at 89 while the target runs on.
  target->SetRotation(Quaternion::Identity());
  for (int i = 0; i < 6; ++i) target->Look({0, 0, 0}, {0, 1}, 0.1f);  // +20° a frame
  EXPECT_NEAR(target->targetPitch(), 120.f, 1e-3f);
  EXPECT_NEAR(target->currentPitch(), 89.f, 1e-3f);
  EXPECT_NEAR(target->transform().localRotation().eulerDegrees().x, 89.f, 1e-2f);
  // More than 180° ahead of the shown pitch, the short way turns the other way.
  for (int i = 0; i < 9; ++i) target->Look({0, 0, 0}, {0, 1}, 0.1f);  // target 300°
  EXPECT_NEAR(target->targetPitch(), 300.f, 1e-3f);
  EXPECT_NEAR(target->currentPitch(), -60.f, 1e-3f);

  // Inverted axes steer the other way; a slow frame eases only part of the way.
  target->SetRotation(Quaternion::Identity());
  target->InverseX = true;
  target->Look({0, 0, 0}, {1, 0}, 0.05f);  // target -10°, t = 0.5
  EXPECT_NEAR(target->targetRotAxisY(), -10.f, 1e-3f);
  EXPECT_NEAR(target->currentRotAxisY(), -5.f, 1e-3f);
}

TEST_F(FirstPersonLookTest, WithoutEyesNothingMovesAndAnglesWrapOnce) {
  // No local player (or an avatar without a humanoid head): the frame does nothing.
  target->SetRotation(Quaternion::Euler(0, 90, 0));
  parent->transform().SetPosition({4, 0, 0});
  RunFrames(3);
  EXPECT_EQ(parent->transform().position(), (Vector3{4, 0, 0}));
  EXPECT_NEAR(target->currentRotAxisY(), 90.f, 1e-3f);

  struct Case {
    float angle, clamped, rounded;
  } cases[] = {{-400, -40, -40}, {400, 40, 40}, {120, 89, 120}, {-100, -89, -100}, {30, 30, 30}};
  for (const Case& c : cases) {
    EXPECT_EQ(FirstPersonCameraTarget::ClampAngle(c.angle, -89, 89), c.clamped) << c.angle;
    EXPECT_EQ(FirstPersonCameraTarget::RoundAngle(c.angle), c.rounded) << c.angle;
  }
}

}  // namespace
}  // namespace hv

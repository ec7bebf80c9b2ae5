// The local character in the sample plaza, driven by the desktop's keyboard and mouse
// through the engine's input: walking, turning the camera, jumping, crouching, zooming.
#include "App/AppShellTestSupport.h"
#include "App/Scenes/Area/AreaScene.h"
#include "Core/World/Area/LoadingScreenPresenter.h"
#include "Core/World/Gimmick/Contracts/MovementParameters.h"
#include "Core/World/Area/IAreaSceneLoader.h"
#include "Core/Players/Camera/CameraZoomController.h"
#include "Core/Players/Camera/ViewpointInputHandler.h"
#include "Core/Players/Character/CharacterStateController.h"
#include "Core/Players/Character/NormalMovement.h"
#include "Core/Players/Player/CharacterBrain.h"

#include "Core/Players/Input/LegacyInput.h"
#include "Core/Players/Input/PCInputHandlerForMultiple.h"
#include "engine/Animation/Animator.h"
#include "engine/App/WindowInput.h"
#include "engine/CameraRig/OrbitRig.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Input/Input.h"
#include "engine/Physics/CharacterActor.h"
#include "engine/Render/Camera.h"
#include "engine/UI/Screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace hv::testing {
namespace {

using engine::Vector3;

class LocalCharacterTest : public SignedInShellFixture {
 protected:
  LocalCharacterTest() : SignedInShellFixture("local-character-token", 7011, "Ilo") {}

  void TearDown() override {
    auto& in = engine::Input::State();
    for (auto key : {engine::Key::W, engine::Key::Space, engine::Key::C}) in.ReleaseKey(key);
    in.ReleaseMouseButton(engine::MouseButton::Left);
    SignedInShellFixture::TearDown();
  }

  // In the plaza, built, its loading view gone and the character standing.
  void EnterPlaza() {
    EnterArea([] {
      auto* loading = Find<LoadingScreenPresenter>();
      return Built() && loading && !loading->IsShowingProgress();
    });
    ASSERT_FALSE(HasFailure()) << "the plaza did not build";
    actor = Find<engine::CharacterActor>();
    controller = Find<CharacterStateController>();
    walk = controller ? controller->GetState<NormalMovement>() : nullptr;
    rig = Find<engine::OrbitRig>();
    ASSERT_TRUE(actor && controller && walk && rig);
    animator = controller->Animator();
    ASSERT_NE(animator, nullptr) << "the avatar's animator";
    // An open stretch of the plaza's ground, clear of its objects for a few metres.
    actor->Teleport({14, 0.05f, -12});
    Steps(25);
    ASSERT_TRUE(actor->isGrounded());
  }

  // Physics steps, one per frame.
  static void Steps(int n) { engine::testing::RunFrames(n, engine::Time::fixedDeltaTime()); }
  static float Step() { return static_cast<float>(engine::Time::fixedDeltaTime()); }
  static Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }
  Vector3 CameraForward() const { return Flat(Find<engine::Camera>()->transform().forward()).normalized(); }
  // The ground distance of `steps` steps from rest at the run's limit and stable acceleration.
  static float RunDistance(int steps) {
    const float limit = ServiceLocator::Get<PlanarMovementLimits>()->BoostSpeedLimit;
    const float accel = PlanarMovementParameters::DefaultStableGroundedAcceleration;
    float v = 0, d = 0;
    for (int i = 0; i < steps; ++i) {
      v = std::min(limit, v + accel * Step());
      d += v * Step();
    }
    return d;
  }
  // Holds W for `steps` and checks the walk went away from the camera, as far as the run
  // goes; `loose` for a walk whose camera swings with the character's turn: only the
  // bounds the run's speed and the camera's side give.
  void WalkForward(int steps, const char* what, bool loose = false) {
    const Vector3 from = actor->position();
    const Vector3 ahead = CameraForward();
    engine::Input::State().PressKey(engine::Key::W);
    Steps(steps);
    const Vector3 moved = Flat(actor->position() - from);
    const float speed = std::min(ServiceLocator::Get<PlanarMovementLimits>()->BoostSpeedLimit,
                                 PlanarMovementParameters::DefaultStableGroundedAcceleration * Step() * steps);
    if (loose) {
      EXPECT_GT(moved.magnitude(), 0.5f * RunDistance(steps)) << what;
      EXPECT_LT(moved.magnitude(), RunDistance(steps) + 0.05f) << what;
      EXPECT_GT(Vector3::Dot(moved.normalized(), ahead), 0.7f) << what << ": away from the camera";
      EXPECT_GT(animator->GetFloat(walk->PlanarSpeedParameter()), 0.5f * speed) << what;
    } else {
      EXPECT_NEAR(moved.magnitude(), RunDistance(steps), 0.35f) << what;
      EXPECT_GT(Vector3::Dot(moved.normalized(), ahead), 0.97f) << what << ": away from the camera";
      EXPECT_NEAR(animator->GetFloat(walk->PlanarSpeedParameter()), speed, 0.3f) << what;
    }
    EXPECT_GT(animator->GetFloat(walk->VerticalAxisParameter()), 0.9f) << what;
    engine::Input::State().ReleaseKey(engine::Key::W);
    Steps(20);
    EXPECT_LT(Flat(actor->velocity()).magnitude(), 0.05f) << what << ": stopped after the release";
  }

  engine::CharacterActor* actor = nullptr;
  CharacterStateController* controller = nullptr;
  NormalMovement* walk = nullptr;
  engine::OrbitRig* rig = nullptr;
  engine::Animator* animator = nullptr;
};

TEST_F(LocalCharacterTest, KeyboardAndMouseWalkTurnJumpCrouchAndZoomTheCharacterAndCamera) {
  ASSERT_NO_FATAL_FAILURE(EnterPlaza());
  auto& in = engine::Input::State();
  EXPECT_EQ(controller->CurrentState(), walk) << "normal movement from the start";
  EXPECT_TRUE(animator->GetBool(walk->GroundedParameter()));

  // W runs (no shift): 0.5 s from rest, away from the camera.
  ASSERT_NO_FATAL_FAILURE(WalkForward(25, "first walk"));

  // A drag on the screen turns the camera round the character; W then follows it.
  const float yawBefore = rig->xAxis.value;
  const Vector3 aheadBefore = CameraForward();
  const engine::Vector2 centre{engine::Screen::width() / 2.f, engine::Screen::height() / 2.f};
  in.SetMousePosition(centre);
  Steps(1);
  in.PressMouseButton(engine::MouseButton::Left);
  Steps(1);
  for (int i = 1; i <= 15; ++i) {
    in.SetMousePosition({centre.x + 6.f * i, centre.y});
    Steps(1);
  }
  in.ReleaseMouseButton(engine::MouseButton::Left);
  Steps(15);
  EXPECT_GT(std::fabs(rig->xAxis.value - yawBefore), 20.f) << "the orbit turned by the mouse";
  EXPECT_LT(Vector3::Dot(CameraForward(), aheadBefore), 0.95f) << "the camera looks another way";
  EXPECT_TRUE(engine::Input::cursorVisible()) << "the cursor is back after the drag";
  // Short: the orbit counts from the character's heading, which turns towards the walk.
  ASSERT_NO_FATAL_FAILURE(WalkForward(6, "walk after the turn", true));

  // Space held: a jump from the ground; again in the air: the one air jump, higher still.
  const float groundY = actor->position().y;
  const auto& vertical = walk->verticalMovementParameters();
  in.PressKey(engine::Key::Space);
  Steps(3);
  EXPECT_FALSE(actor->isGrounded());
  EXPECT_FALSE(animator->GetBool(walk->GroundedParameter()));
  EXPECT_GT(animator->GetFloat(walk->VerticalSpeedParameter()), 0.f);
  float apex = groundY;
  for (int i = 0; i < 40 && actor->verticalVelocity() > 0.f; ++i) {
    Steps(1);
    apex = std::max(apex, actor->position().y);
  }
  // Up at the jump speed under twice the default gravity: v² / 2g above the ground.
  const float singleApex = vertical.jumpSpeed * vertical.jumpSpeed / (2 * 2 * 9.81f);
  EXPECT_NEAR(apex - groundY, singleApex, 0.4f);
  EXPECT_EQ(walk->notGroundedJumpsLeft(), vertical.availableNotGroundedJumpsCount);
  in.ReleaseKey(engine::Key::Space);
  Steps(1);
  in.PressKey(engine::Key::Space);
  Steps(2);
  EXPECT_EQ(walk->notGroundedJumpsLeft(), vertical.availableNotGroundedJumpsCount - 1);
  EXPECT_GT(actor->verticalVelocity(), 0.f) << "the air jump goes up again";
  float secondApex = actor->position().y;
  for (int i = 0; i < 40 && actor->verticalVelocity() > 0.f; ++i) {
    Steps(1);
    secondApex = std::max(secondApex, actor->position().y);
  }
  EXPECT_GT(secondApex, apex + 1.f);
  in.ReleaseKey(engine::Key::Space);
  ASSERT_TRUE(engine::testing::RunUntil([&] { return actor->isGrounded(); }, 200));
  Steps(5);
  EXPECT_NEAR(actor->position().y, groundY, 0.05f);
  EXPECT_TRUE(animator->GetBool(walk->GroundedParameter()));
  EXPECT_EQ(walk->notGroundedJumpsLeft(), vertical.availableNotGroundedJumpsCount) << "landing gives the air jump back";
  EXPECT_EQ(controller->CurrentState(), walk);

  // C held crouches to the height ratio; released, the character stands up again.
  in.PressKey(engine::Key::C);
  Steps(1);
  Steps(29);
  EXPECT_TRUE(walk->isCrouched());
  const float standing = actor->defaultBodySize().y;
  EXPECT_NEAR(animator->GetFloat(walk->HeightParameter()), standing * walk->crouchParameters.heightRatio, 0.05f);
  in.ReleaseKey(engine::Key::C);
  Steps(30);
  EXPECT_FALSE(walk->isCrouched());
  EXPECT_NEAR(animator->GetFloat(walk->HeightParameter()), standing, 0.05f);

  // The wheel zooms out: two units are +0.2 on every orbit's radius coefficient.
  auto* zoom = Find<CameraZoomController>();
  ASSERT_NE(zoom, nullptr);
  const auto first = zoom->FirstOrbits();
  in.ScrollMouse({0, 2});
  Steps(2);
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_NEAR(rig->orbits[i].radius, first[i].radius * 1.2f, 1e-3f) << "orbit " << i;
  }
}

// A desktop window's events reach the character through the window's input feed (what
// the SDL window calls), the same engine input the keyboard test scripts.
TEST_F(LocalCharacterTest, TheWindowsKeysMouseAndWheelDriveTheSameCharacterAndCamera) {
  ASSERT_NO_FATAL_FAILURE(EnterPlaza());
  engine::WindowInput window;
  const engine::Vector2 size{static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
  window.Resized(size, size);

  const Vector3 from = actor->position();
  const Vector3 ahead = CameraForward();
  window.KeyChanged(engine::Key::W, true);
  Steps(25);
  const Vector3 moved = Flat(actor->position() - from);
  EXPECT_NEAR(moved.magnitude(), RunDistance(24), 0.4f) << "W held in the window runs";
  EXPECT_GT(Vector3::Dot(moved.normalized(), ahead), 0.97f);
  window.KeyChanged(engine::Key::W, false);
  Steps(20);
  EXPECT_LT(Flat(actor->velocity()).magnitude(), 0.05f);

  // Window points have y down; a drag to the right turns the orbit as the scripted one does.
  const float yawBefore = rig->xAxis.value;
  window.MouseMoved({size.x / 2, size.y / 2});
  Steps(1);
  window.MouseButton(engine::MouseButton::Left, true);
  Steps(1);
  for (int i = 1; i <= 15; ++i) {
    window.MouseMoved({size.x / 2 + 6.f * i, size.y / 2});
    Steps(1);
  }
  window.MouseButton(engine::MouseButton::Left, false);
  Steps(15);
  EXPECT_GT(std::fabs(rig->xAxis.value - yawBefore), 20.f) << "the orbit turned by the window's mouse";

  auto* zoom = Find<CameraZoomController>();
  ASSERT_NE(zoom, nullptr);
  const float radius = rig->orbits[0].radius;
  window.Wheel({0, 2});
  Steps(2);
  EXPECT_GT(rig->orbits[0].radius, radius + 1e-3f) << "the window's wheel zooms";
  window.ReleaseAll();
  Steps(1);
}

}  // namespace
}  // namespace hv::testing


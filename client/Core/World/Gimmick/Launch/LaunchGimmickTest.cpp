/*
 * Drives LaunchGimmick with a fake character and checks the velocity it gets, the refused
 * settings, the spin and the effect of a moving parent. The trigger hooks are called directly
 * instead of through collisions. Tests that depend on the moving-parent check or on the finished
 * set-up call CompleteImport after Init; the others work with what Init computes at once. Expected
 * velocities assume a jump speed of 10 from the test services, except where a test changes it.
 */
#include "Core/World/Gimmick/Launch/LaunchGimmick.h"
#include "Core/World/Gimmick/Launch/RotateGimmick.h"

#include "Core/World/Gimmick/Contracts/GimmickTestSupport.h"
#include "Core/World/Gimmick/Contracts/MovementParameters.h"
#include "Core/World/Gimmick/Shared/GimmickService.h"

#include "Base/ServiceLocatorTestScope.h"

#include "engine/Core/Testing.h"
#include "engine/Math/MathTestSupport.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Tween/TweenManager.h"

#include <gtest/gtest.h>

namespace {

using engine::SceneObject;
using engine::Vector3;
using engine::mathtest::Near;
using Axis = hv::ExtraOptions::Axis::AxisType;

// Calls the stay hook in every physics step, as the trigger events would.
struct StayEveryStep : engine::Behaviour {
  // Both pointers must be set before the next physics step, since OnFixedStep uses them unchecked.
  hv::LaunchGimmick* launcher = nullptr;
  hv::testing::FakeCharacterActor* actor = nullptr;
  int steps = 0;
  void OnFixedStep() override {
    ++steps;
    launcher->CharacterTriggerStay(*actor);
  }
};

// Holds the frame loop, the services, the import flag and one character for a test. The loop is
// declared first, so it is built before the other members and destroyed after them.
class LaunchGimmickTest : public ::testing::Test {
 protected:
  // Leaves Init to the test. The angles are set here because Init reads them for the velocity, and
  // a launcher on a static parent does not read them again.
  hv::LaunchGimmick* MakeLauncher(Axis axis, float power, Vector3 euler = {}, SceneObject* parent = nullptr) {
    auto* node = SceneObject::Create("Pad", parent);
    node->transform().SetEulerDegrees(euler);
    auto* launcher = hv::testing::Injected(node->AddComponent<hv::LaunchGimmick>());
    launcher->SetDirection(axis);
    launcher->SetPower(power);
    return launcher;
  }
  void CompleteImport() {
    complete_.SetValue(true);
    // The set-up coroutines wait on the flag and need frames to resume after it changes.
    engine::testing::RunFrames(2);
  }

  engine::testing::TestLoop loop_;
  hv::testing::ServiceLocatorTestScope services_;
  engine::ReactiveProperty<bool> complete_{false};
  hv::testing::FakeCharacterActor* actor_ = hv::testing::FakeCharacterActor::Create("Player");
};

// Covers the axis, the node's angles, the power and the jump speed one after another. The third
// case is sqrt(4) * 10 = 20 along -X.
TEST_F(LaunchGimmickTest, VelocityIsTheTurnedAxisTimesRootPowerTimesJumpSpeed) {
  struct Case {
    Axis axis;
    float power;
    Vector3 euler;
    Vector3 expected;
  };
  const Case cases[] = {
      {Axis::Y, 1.f, {}, {0, 10, 0}},
      {Axis::Y, 4.f, {}, {0, 20, 0}},
      // Y turned +90 degrees about Z (left-handed, Y up) points along -X.
      {Axis::Y, 4.f, {0, 0, 90}, {-20, 0, 0}},
      // Z turned +90 degrees about Y points along +X.
      {Axis::Z, 9.f, {0, 90, 0}, {30, 0, 0}},
      {Axis::X_Reverse, 1.f, {}, {-10, 0, 0}},
      {Axis::None, 4.f, {}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    auto* launcher = MakeLauncher(c.axis, c.power, c.euler);
    launcher->Init(complete_);
    EXPECT_TRUE(Near(launcher->LaunchVelocity(), c.expected)) << static_cast<int>(c.axis) << " power " << c.power;
  }
  // The jump speed is read at the time of the calculation, so no Init is needed here: sqrt(4) * 5
  // = 10.
  hv::ServiceLocator::Get<hv::VerticalMovementParameters>()->jumpSpeed = 5.f;
  EXPECT_TRUE(Near(MakeLauncher(Axis::Y, 4.f)->CalculateAddVelocity(), Vector3(0, 10, 0)));
}

TEST_F(LaunchGimmickTest, TouchReplacesTheVelocityAndLeavesTheGround) {
  auto* launcher = MakeLauncher(Axis::Y, 1.f);
  launcher->Init(complete_);
  // All three components start non-zero, so adding the launch to the old velocity instead of
  // replacing it would show.
  actor_->velocity = {3, -7, 2};
  launcher->CharacterTriggerEnter(*actor_, nullptr);
  EXPECT_TRUE(Near(actor_->velocity, Vector3(0, 10, 0)));
  EXPECT_EQ(actor_->notGroundedSteps, 3);
  EXPECT_TRUE(Near(actor_->transform().eulerDegrees(), Vector3(0, 0, 0))) << "no twist, no turn";
}

// The three refused values come after a valid 4, which has to survive them.
TEST_F(LaunchGimmickTest, RefusesNonFiniteAndNegativePower) {
  auto* launcher = MakeLauncher(Axis::Y, 4.f);
  launcher->SetPower(std::numeric_limits<float>::infinity());
  launcher->SetPower(std::numeric_limits<float>::quiet_NaN());
  launcher->SetPower(-1.f);
  EXPECT_FLOAT_EQ(launcher->Power(), 4.f);
}

TEST_F(LaunchGimmickTest, StayingLaunchesEveryStepWithOneSpinUntilLanding) {
  auto* launcher = MakeLauncher(Axis::Y, 1.f);
  launcher->SetTwist(true);
  launcher->Init(complete_);
  CompleteImport();
  auto* stayer = SceneObject::Create("Stay")->AddComponent<StayEveryStep>();
  stayer->launcher = launcher;
  stayer->actor = actor_;
  // In the air, because a grounded character would have its spin killed at the first loop end.
  actor_->grounded = false;
  int maxActive = 0;
  for (int i = 0; i < 30; ++i) {
    // Cleared before the frame, so that the final velocity can only come from a launch in the last
    // one.
    actor_->velocity = {};
    engine::testing::RunFrames(1);
    maxActive = std::max(maxActive, engine::TweenManager::Current().ActiveCount());
  }
  EXPECT_GE(stayer->steps, 30) << "a second of physics steps";
  EXPECT_TRUE(Near(actor_->velocity, Vector3(0, 10, 0))) << "relaunched in the last step";
  EXPECT_EQ(maxActive, 1) << "one spin, however many steps the character stays";
  EXPECT_FALSE(Near(actor_->transform().eulerDegrees(), Vector3(0, 0, 0))) << "it spins";

  // The stay calls must end before the landing; otherwise the next step would start a new spin.
  engine::Destroy(&stayer->object());
  actor_->grounded = true;
  // Half a second spans several loops of 0.15 s, and the grounded check runs at a loop end.
  engine::testing::AdvanceSeconds(0.5);
  EXPECT_EQ(engine::TweenManager::Current().ActiveCount(), 0) << "landing stops the spin at the end of a turn";
}

TEST_F(LaunchGimmickTest, OnlyALauncherOnAMovingParentRecomputesItsDirection) {
  auto* movingParent = SceneObject::Create("Rotor");
  auto* rotor = hv::testing::Injected(movingParent->AddComponent<hv::RotateGimmick>());
  // Registered before the import completes, since the set-up looks the parent up once and keeps
  // the answer.
  hv::ServiceLocator::Get<hv::GimmickService>()->AddGimmick(rotor);
  auto* staticParent = SceneObject::Create("Plinth");
  auto* onRotor = MakeLauncher(Axis::Z, 1.f, {}, movingParent);
  auto* onPlinth = MakeLauncher(Axis::Z, 1.f, {}, staticParent);
  onRotor->Init(complete_);
  onPlinth->Init(complete_);
  CompleteImport();
  EXPECT_TRUE(onRotor->IsParentMoving());
  EXPECT_FALSE(onPlinth->IsParentMoving());
  // Both parents turn after the set-up. Z turned +90 degrees about Y points along +X, so a
  // recomputed launch gives (10, 0, 0) and a kept one (0, 0, 10).
  movingParent->transform().SetEulerDegrees({0, 90, 0});
  staticParent->transform().SetEulerDegrees({0, 90, 0});
  onRotor->CharacterTriggerEnter(*actor_, nullptr);
  EXPECT_TRUE(Near(actor_->velocity, Vector3(10, 0, 0)));
  onPlinth->CharacterTriggerEnter(*actor_, nullptr);
  EXPECT_TRUE(Near(actor_->velocity, Vector3(0, 0, 10))) << "a static parent keeps the set-up direction";
}

TEST_F(LaunchGimmickTest, TweenIdNamesTheNodeAndDestroyStopsTheSpin) {
  auto* launcher = MakeLauncher(Axis::Y, 1.f);
  launcher->SetTwist(true);
  launcher->Init(complete_);
  EXPECT_EQ(launcher->TweenId(), "TwistCharacterAnimPad");
  actor_->grounded = false;
  // The import has not completed here: launching and spinning do not wait for it.
  launcher->CharacterTriggerEnter(*actor_, nullptr);
  EXPECT_EQ(engine::TweenManager::Current().ActiveCount(), 1);
  engine::DestroyNow(&launcher->object());
  EXPECT_EQ(engine::TweenManager::Current().ActiveCount(), 0);
}

}  // namespace

/*
 * Checks the moving and rotating gimmicks and the path helper against positions worked out by
 * hand. A fixed clock replaces the wall clock, so the phase a mover starts in is known. Most tests
 * make a mover, call Init, complete the import and then either jump the tween to a time or let
 * seconds pass. MotionPath is tested alone, without the frame loop or services.
 */
#include "Core/World/Gimmick/Launch/MotionPath.h"
#include "Core/World/Gimmick/Launch/MoveGimmick.h"
#include "Core/World/Gimmick/Launch/RotateGimmick.h"

#include "Core/World/Gimmick/Contracts/GimmickTestSupport.h"
#include "Core/World/Gimmick/Shared/GimmickWallClockTestSupport.h"

#include "Base/ServiceLocatorTestScope.h"

#include "engine/Core/Testing.h"
#include "engine/Math/MathTestSupport.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

namespace {

using engine::SceneObject;
using engine::Vector3;
using engine::mathtest::Near;

using FixedClock = hv::testing::FixedGimmickClock;

// Shares the frame loop, services, clock and import flag among the helpers. The loop is declared
// first and so outlives the other members.
class MoveRotateGimmickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock_ = new FixedClock();
    // Registered before a test makes its gimmicks, so they find this clock.
    hv::ServiceLocator::Add<hv::GimmickWallClock>(clock_);
  }
  // Puts the node at (1, 2, 3), away from the origin, so that mixing up offsets and absolute
  // positions would show. Init is left to the test.
  hv::MoveGimmick* MakeMover(const char* type, float distance, float speed, bool loop, bool turn) {
    auto* node = SceneObject::Create("Lift");
    node->transform().SetLocalPosition({1, 2, 3});
    auto* move = hv::testing::Injected(node->AddComponent<hv::MoveGimmick>());
    move->SetDirection("x");  // the world's x: the engine's -X
    move->SetType(type);
    move->SetDistance(distance);
    move->SetSpeed(speed);
    move->SetLoop(loop);
    move->SetTurn(turn);
    return move;
  }
  void Complete() {
    complete_.SetValue(true);
    engine::testing::RunFrames(2);
  }
  // Needs a forward tween, so it may be called only after the set-up has built one. The frame
  // after the jump lets the body carry the node to the new position.
  Vector3 At(hv::MoveGimmick* move, double seconds) {
    move->SelfTween()->Goto(static_cast<float>(seconds), true);
    engine::testing::RunFrames(1);
    return move->transform().localPosition();
  }

  engine::testing::TestLoop loop_;
  hv::testing::ServiceLocatorTestScope services_;
  FixedClock* clock_ = nullptr;
  engine::ReactiveProperty<bool> complete_{false};
};

// At 2 m/s along -X from x = 1, the mover is at -1 after 1 s, at the far end -3 after 2 s, and
// back at -1 after 3 s. 41 s is ten periods of 4 s plus 1 s.
TEST_F(MoveRotateGimmickTest, StraightLoopingMoverGoesOutAndBackForever) {
  auto* move = MakeMover("straight", 4, 2, true, true);
  move->Init(complete_);
  EXPECT_EQ(move->SelfTween(), nullptr) << "nothing moves before the import completes";
  Complete();
  ASSERT_NE(move->SelfTween(), nullptr);
  // Duration(false) is a single trip; the period with the way back is twice that.
  EXPECT_FLOAT_EQ(move->SelfTween()->Duration(false), 2.f);
  EXPECT_FLOAT_EQ(move->LoopPeriod(), 4.f);
  EXPECT_TRUE(move->SelfTween()->IsPlaying());
  EXPECT_TRUE(Near(At(move, 1), Vector3(-1, 2, 3)));
  EXPECT_TRUE(Near(At(move, 2), Vector3(-3, 2, 3)));
  EXPECT_TRUE(Near(At(move, 3), Vector3(-1, 2, 3)));
  EXPECT_TRUE(Near(At(move, 41), Vector3(-1, 2, 3))) << "ten periods later, the same phase";
}

TEST_F(MoveRotateGimmickTest, WithoutLoopOneTripEndsAtTheFarEnd) {
  for (bool turn : {false, true}) {
    auto* move = MakeMover("straight", 4, 2, false, turn);
    move->Init(complete_);
    Complete();
    // Five seconds is well past the 2 s trip, and would also show a way back if turn added one.
    engine::testing::AdvanceSeconds(5);
    EXPECT_TRUE(Near(move->transform().localPosition(), Vector3(-3, 2, 3))) << "turn " << turn;
    EXPECT_FALSE(move->SelfTween()->IsPlaying());
    engine::DestroyNow(&move->object());
    // Lowered again so that the second mover also starts with an import that is not complete.
    complete_.SetValue(false);
  }
}

TEST_F(MoveRotateGimmickTest, PhaseComesFromTheWallClock) {
  clock_->seconds = 37.5;  // 37.5 mod 4 = 1.5 s into the period
  auto* move = MakeMover("straight", 4, 2, true, true);
  move->Init(complete_);
  Complete();
  // The tolerance leaves room for the frames that run after the phase is set.
  EXPECT_NEAR(move->SelfTween()->Elapsed(), 1.5f, 0.1f);
}

TEST_F(MoveRotateGimmickTest, ParabolaPinsTheWorldConventions) {
  // A pitch of 30 degrees, speed 5, t = 1 s: y = 5 * 1 * 0.5 - 4.905.
  EXPECT_TRUE(Near(hv::MoveGimmick::CalculateParabolicPath(30, 5, 1, 5, 0), Vector3(5, -2.405f, 0)));
  // With no pitch the throw only falls: 0.5 * 9.81 * 2 * 2 = 19.62.
  EXPECT_TRUE(Near(hv::MoveGimmick::CalculateParabolicPath(0, 5, 2, 1, 2), Vector3(1, -19.62f, 2)));

  auto* move = MakeMover("parabolic", 10, 5, false, false);
  move->SetDirection("x-reverse");  // the engine's +X
  // Set before Init, which records the rotation to hold. A pitch about x leaves the x direction of
  // travel as it is.
  move->transform().SetLocalEulerDegrees({30, 0, 0});
  move->Init(complete_);
  Complete();
  ASSERT_NE(move->SelfTween(), nullptr);
  EXPECT_FLOAT_EQ(move->SelfTween()->Duration(false), 2.f);
  // The path ends at point 99: x = 9.9, t = 1.98 s.
  const float t = 1.98f;
  // The factor 0.5 is the sine of 30 degrees, and 4.905 is half of 9.81.
  const Vector3 end = Vector3(1, 2, 3) + Vector3(9.9f, 5 * t * 0.5f - 4.905f * t * t, 0);
  EXPECT_TRUE(Near(At(move, 2), end, 1e-3f));
}

// Three movers share one import: one without speed, one linked to a switch by its tag, and one
// destroyed while its set-up is still waiting.
TEST_F(MoveRotateGimmickTest, NoSpeedOrSwitchMeansNoMotionAndAnEarlyDestroyIsQuiet) {
  auto* still = MakeMover("straight", 4, 0, true, false);
  still->Init(complete_);
  auto* linked = MakeMover("straight", 4, 2, true, false);
  linked->SetTag("gate");
  linked->Init(complete_);
  auto* gone = MakeMover("straight", 4, 2, true, false);
  gone->Init(complete_);
  // Destroyed before the flag rises, so the waiting set-up must end without touching the node.
  engine::DestroyNow(&gone->object());
  Complete();
  EXPECT_EQ(still->SelfTween(), nullptr);
  EXPECT_EQ(linked->SelfTween(), nullptr) << "a switch-linked mover rests until its switch plays it";
  engine::testing::AdvanceSeconds(1);
  EXPECT_TRUE(Near(still->transform().localPosition(), Vector3(1, 2, 3)));
  EXPECT_TRUE(Near(linked->transform().localPosition(), Vector3(1, 2, 3)));
}

TEST_F(MoveRotateGimmickTest, ReturnRunsBackAtSpeedAndLandsExactlyHome) {
  auto* move = MakeMover("straight", 4, 2, true, false);
  move->Init(complete_);
  Complete();
  // 1.5 s at 2 m/s is 3 m, so the way back at the same speed also lasts 1.5 s.
  At(move, 1.5);  // 3 m out
  move->SetupOffAnimation();
  EXPECT_EQ(move->SelfTween(), nullptr);
  ASSERT_NE(move->SelfOffTween(), nullptr);
  EXPECT_NEAR(move->SelfOffTween()->Duration(false), 1.5f, 1e-3f);
  move->SelfOffTween()->Play();
  engine::testing::AdvanceSeconds(2);
  // Compared exactly and not with Near, because the end of the way back writes the home position
  // itself.
  EXPECT_EQ(move->transform().localPosition(), Vector3(1, 2, 3));
}

TEST_F(MoveRotateGimmickTest, CopyTakesOnlyTheSameKind) {
  auto* source = MakeMover("parabolic", 7, 3, true, true);
  source->SetTag("t");
  // Every setting differs from the source, so one that was not copied would show.
  auto* target = MakeMover("straight", 1, 1, false, false);
  target->CopyFrom(*source);
  EXPECT_EQ(target->Type(), source->Type());
  EXPECT_FLOAT_EQ(target->Distance(), 7);
  EXPECT_FLOAT_EQ(target->Speed(), 3);
  EXPECT_TRUE(target->Loop() && target->Turn());
  EXPECT_EQ(target->Tag(), "t");

  auto* rotor = hv::testing::Injected(SceneObject::Create("Rotor")->AddComponent<hv::RotateGimmick>());
  rotor->SetSpeed(45);
  // The source is another kind of gimmick, so the speed of 45 and the empty tag must remain.
  rotor->CopyFrom(*source);
  EXPECT_FLOAT_EQ(rotor->Speed(), 45) << "a move gimmick's settings do not go onto a rotator";
  EXPECT_EQ(rotor->Tag(), "");
}

// At 90 degrees per second a full turn takes 360 / 90 = 4 s, so 1 s gives 90 degrees. The second
// rotator has the same speed but starts only when a character enters its trigger.
TEST_F(MoveRotateGimmickTest, RotatorTurnsOncePerThreeSixtyOverSpeedAndOnTouchWaits) {
  auto* node = SceneObject::Create("Wheel");
  auto* rotor = hv::testing::Injected(node->AddComponent<hv::RotateGimmick>());
  rotor->SetAxis("z");  // the world's z: the engine's +Y
  rotor->SetSpeed(90);
  rotor->SetLoop(true);
  rotor->Init(complete_);
  auto* touchNode = SceneObject::Create("Door");
  auto* onTouch = hv::testing::Injected(touchNode->AddComponent<hv::RotateGimmick>());
  onTouch->SetAxis("z");
  onTouch->SetSpeed(90);
  onTouch->SetOnTouch(true);
  onTouch->Init(complete_);
  Complete();
  engine::testing::RunFrames(2);
  ASSERT_NE(rotor->SelfTween(), nullptr);
  EXPECT_FLOAT_EQ(rotor->SelfTween()->Duration(false), 4.f);
  rotor->SelfTween()->Goto(1.f, true);
  engine::testing::RunFrames(1);
  // The body takes the turn at the next physics step: within a frame of 90 degrees.
  EXPECT_NEAR(node->transform().localEulerDegrees().y, 90.f, 3.5f);

  // The touch rotator does have its tween after the import; it is merely not playing.
  ASSERT_NE(onTouch->SelfTween(), nullptr);
  EXPECT_FALSE(onTouch->SelfTween()->IsPlaying());
  // A second without a touch comes first, to show that time alone does not turn the door.
  engine::testing::AdvanceSeconds(1);
  EXPECT_NEAR(touchNode->transform().localEulerDegrees().y, 0.f, 1e-3f);
  auto* actor = hv::testing::FakeCharacterActor::Create("Player");
  onTouch->CharacterTriggerEnter(*actor, nullptr);
  engine::testing::AdvanceSeconds(1);
  EXPECT_NEAR(touchNode->transform().localEulerDegrees().y, 90.f, 3.5f);
}

// The segments are 1 and 3 long. Fraction 0.25 falls exactly on the corner, and 0.5 is 2 along the
// path, one unit up the second segment. Fraction 2 is clamped to the end, and a path without
// points gives the zero vector.
TEST(MotionPathTest, WalksThePolylineAtConstantSpeed) {
  hv::MotionPath path({{0, 0, 0}, {1, 0, 0}, {1, 3, 0}});
  EXPECT_FLOAT_EQ(path.Length(), 4.f);
  EXPECT_TRUE(Near(path.At(0.f), Vector3(0, 0, 0)));
  EXPECT_TRUE(Near(path.At(0.25f), Vector3(1, 0, 0)));
  EXPECT_TRUE(Near(path.At(0.5f), Vector3(1, 1, 0)));
  EXPECT_TRUE(Near(path.At(2.f), Vector3(1, 3, 0)));
  EXPECT_TRUE(Near(hv::MotionPath({}).At(0.5f), Vector3()));
}

}  // namespace

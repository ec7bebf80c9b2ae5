/*
 * Moves a tweened gimmick through the shared switch state and checks where it stands after set
 * spans of loop time. A probe subclass supplies a one-metre linear slide, so local x reads
 * directly as the share of the slide that has played. Gimmicks made by the fixture's helper all
 * listen to the switch "s", so one call to the manager reaches each of them. The remaining tests
 * cover the clock phase arithmetic and how a gimmick treats a scaled or a moving parent.
 */
#include "Core/World/Gimmick/Switch/SwitchGimmickBase.h"
#include "Core/World/Gimmick/Contracts/GimmickTestSupport.h"

#include "Base/ServiceLocatorTestScope.h"
#include "Core/World/Gimmick/Shared/GimmickService.h"
#include "Core/World/Gimmick/Shared/SwitchGimmickManager.h"

#include "engine/Core/Testing.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Tween/TransformTweens.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace hv;

// Slides 1 m along +x in 1 s when on, back in 1 s when off.
class SlideGimmick : public SwitchGimmickBase {
 public:
  using SwitchGimmickBase::IsParentMoving;
  using SwitchGimmickBase::NormalizeParentAspect;
  using SwitchGimmickBase::SetUpSwitch;
  // Tells a resumed tween from a rebuilt one: resuming leaves the count as it was, starting afresh
  // raises it.
  int onAnimations = 0;

 protected:
  void SetupAnimation() override {
    ++onAnimations;
    selfTween_ = engine::TweenLocalMove(transform(), {1, 0, 0}, 1.f);
    selfTween_->SetEase(engine::Ease::Linear);
    // Paused here, so that building the tween does not by itself move the object.
    selfTween_->Pause();
  }
  void SetupOffAnimation() override {
    // Runs from wherever the object stands to x = 0 and takes one second for any distance, so a
    // return from halfway moves at half the speed.
    selfOffTween_ = engine::TweenLocalMove(transform(), {0, 0, 0}, 1.f);
    selfOffTween_->SetEase(engine::Ease::Linear);
    selfOffTween_->Pause();
  }
};

// The smallest possible platform: it never moves, and Owner() is the transform the rider is placed
// under in the last test.
class MovingParent : public engine::Behaviour, public IGimmick, public IMovingPlatformGimmick {
 public:
  engine::Transform& Owner() override { return transform(); }
};

struct BaseFixture : ::testing::Test {
  SlideGimmick* Slide(const char* condition, const char* stop, float delay = 0) {
    auto* g = hv::testing::Injected(engine::SceneObject::Create("Slide")->AddComponent<SlideGimmick>());
    g->SetTag("s");
    g->SetConditionTypeString(condition);
    g->SetStopType(stop);
    g->SetDelay(delay);
    // Comes last, so that the setup finds the tag, condition, stop type and delay already in
    // place.
    g->SetUpSwitch();
    return g;
  }
  void Set(bool on) { ServiceLocator::Get<SwitchGimmickManager>()->SetSwitchState("s", on); }
  float X(SlideGimmick* g) { return g->transform().localPosition().x; }

  // Declared ahead of the services, so it is destroyed after them and still exists while they are
  // torn down.
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services;
};

TEST_F(BaseFixture, SwitchOffConditionStartsOnOffAndStopsOnOn) {
  auto* g = Slide("switch-off", "return");
  Set(true);  // effective off: nothing to return from
  engine::testing::AdvanceSeconds(0.5);
  EXPECT_FLOAT_EQ(X(g), 0.f);
  Set(false);
  engine::testing::AdvanceSeconds(0.5);
  EXPECT_NEAR(X(g), 0.5f, 0.05f);
  Set(true);
  // Longer than the one-second return, so the way back is over wherever it began.
  engine::testing::AdvanceSeconds(1.1);
  EXPECT_NEAR(X(g), 0.f, 0.01f) << "the return plays";
}

TEST_F(BaseFixture, StopHaltsInPlaceAndResumesWhileReturnRestartsAfresh) {
  // Both listen to the same switch and differ only in their stop type, so each step below shows
  // the two side by side.
  auto* stop = Slide("switch-on", "stop");
  auto* ret = Slide("switch-on", "return");
  Set(true);
  engine::testing::AdvanceSeconds(0.5);
  Set(false);
  engine::testing::AdvanceSeconds(0.25);
  EXPECT_NEAR(X(stop), 0.5f, 0.05f) << "stop halts where it is";
  // The return started at 0.5 and has played a quarter of its second: 0.5 * (1 - 0.25) = 0.375.
  EXPECT_NEAR(X(ret), 0.375f, 0.05f) << "return plays the way back";
  Set(true);
  engine::testing::AdvanceSeconds(0.25);
  EXPECT_NEAR(X(stop), 0.75f, 0.05f) << "and goes on from there";
  EXPECT_EQ(stop->onAnimations, 1);
  EXPECT_EQ(ret->onAnimations, 2) << "switching on during the return starts afresh";
  EXPECT_EQ(ret->SelfOffTween(), nullptr) << "the return was killed";
}

TEST_F(BaseFixture, ASwitchFlippedBackWithinTheDelayStartsNothing) {
  auto* g = Slide("switch-on", "return", /*delay=*/1.f);
  Set(true);
  engine::testing::AdvanceSeconds(0.5);
  Set(false);
  // Runs well past the one-second delay, so a start that was still pending would show up in the
  // count.
  engine::testing::AdvanceSeconds(2);
  EXPECT_EQ(g->onAnimations, 0);
  Set(true);
  // One second goes to the delay and the other 0.5 s to the slide, hence x near 0.5.
  engine::testing::AdvanceSeconds(1.5);
  EXPECT_EQ(g->onAnimations, 1);
  EXPECT_NEAR(X(g), 0.5f, 0.1f);
}

TEST_F(BaseFixture, PauseHoldsTheMotionUntilResumedWhileTheSwitchIsOn) {
  auto* g = Slide("switch-on", "return");
  Set(true);
  engine::testing::AdvanceSeconds(0.25);
  g->Pause();
  engine::testing::AdvanceSeconds(0.5);
  // Only the 0.25 s before the pause counts; the 0.5 s spent paused adds nothing.
  EXPECT_NEAR(X(g), 0.25f, 0.05f);
  g->Resume();
  engine::testing::AdvanceSeconds(0.25);
  EXPECT_NEAR(X(g), 0.5f, 0.05f);
}

TEST(SwitchGimmickBaseTest, ClockPhaseIsTheSameSinglePrecisionRemainderOnEveryClient) {
  struct Case {
    double seconds;
    float duration;
    float phase;
  };
  // A duration of 0 has to give phase 0, where a plain fmod would give NaN. The large times need
  // the remainder taken in double: as a float, 31535999.75 rounds to 31536000, and its phase over
  // 2 would be 0 instead of 1.75.
  for (Case c : {Case{85, 10, 5}, Case{85, 0, 0}, Case{0, 10, 0}, Case{31535999.75, 2, 1.75f},
                 Case{12345678.5, 7, static_cast<float>(std::fmod(12345678.5, 7.0))}}) {
    EXPECT_NEAR(SwitchGimmickBase::PassedTime(c.seconds, c.duration), c.phase, 1e-3f) << c.seconds << " % " << c.duration;
  }
}

TEST_F(BaseFixture, UnevenParentScaleGetsANewParentThatUndoesItAndMovingParentsAreSeen) {
  auto* even = engine::SceneObject::Create("Even");
  even->transform().SetLocalScale({2, 2, 2});
  auto* a = hv::testing::Injected(engine::SceneObject::Create("A", even)->AddComponent<SlideGimmick>());
  a->NormalizeParentAspect();
  // A uniform scale does not distort the child, so no extra parent is put in between.
  EXPECT_EQ(a->transform().parent(), &even->transform());

  auto* uneven = engine::SceneObject::Create("Uneven");
  uneven->transform().SetLocalScale({2, 1, 1});
  auto* b = hv::testing::Injected(engine::SceneObject::Create("B", uneven)->AddComponent<SlideGimmick>());
  // Placed before the call, so that there is a world pose for the change of parent to preserve.
  b->transform().SetPosition({3, 1, 0});
  b->NormalizeParentAspect();
  engine::Transform* np = b->transform().parent();
  ASSERT_NE(np, nullptr);
  EXPECT_EQ(np->object().name(), "NewParent");
  EXPECT_EQ(np->parent(), &uneven->transform());
  // The new parent holds the inverse of the uneven scale: 1 / 2 = 0.5 on x and 1 / 1 = 1 on y.
  EXPECT_NEAR(np->localScale().x, 0.5f, 1e-6f);
  EXPECT_NEAR(np->localScale().y, 1.f, 1e-6f);
  EXPECT_NEAR(b->transform().position().x, 3.f, 1e-5f) << "the world pose is kept";
  EXPECT_NEAR(b->transform().worldScale().x, 2.f, 1e-5f) << "and so is its size";
  EXPECT_NEAR(np->worldScale().x, 1.f, 1e-5f) << "the new parent's frame is unscaled";

  auto* platform = engine::SceneObject::Create("Platform")->AddComponent<MovingParent>();
  auto* rider = hv::testing::Injected(engine::SceneObject::Create("Rider", &platform->object())->AddComponent<SlideGimmick>());
  // Having the platform component on the parent is not enough; the parent counts as moving once
  // GimmickService knows it.
  EXPECT_FALSE(rider->IsParentMoving()) << "not registered";
  ServiceLocator::Get<GimmickService>()->AddGimmick(platform);
  EXPECT_TRUE(rider->IsParentMoving());
}

}  // namespace

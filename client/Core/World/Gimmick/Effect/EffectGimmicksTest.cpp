/*
 * Tests both effect gimmicks against a clock moved by hand, with particle copies put in place
 * directly so that no asset has to load. The usual path is MakeEffect, then options, Init, and
 * Complete, which raises the shared import flag that SetUp waits for. Engine time and the wall
 * clock are separate here: PlaysOver advances them together, while Complete runs frames without
 * moving the clock. Play instants are therefore compared with a tolerance. Switch tests change the
 * shared switch state and run a frame before counting plays.
 */
#include "Core/World/Gimmick/Effect/EffectGimmick.h"
#include "Core/World/Gimmick/Effect/EffectWhereTouchedPointGimmick.h"

#include "Core/World/Gimmick/Contracts/GimmickTestSupport.h"
#include "Core/World/Gimmick/Shared/GimmickWallClockTestSupport.h"
#include "Core/World/Gimmick/Shared/SwitchGimmickManager.h"

#include "AV/SoundEffectServiceFake.h"
#include "Base/ServiceLocatorTestScope.h"

#include "engine/Core/Testing.h"
#include "engine/Physics/Collider.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

namespace {

using engine::SceneObject;
using engine::Vector3;

using FixedClock = hv::testing::FixedGimmickClock;

// Holds the test loop, the service scope and the import flag complete_. That one flag is passed to
// every EffectGimmick in a test, so a single Complete releases them all.
class EffectGimmicksTest : public ::testing::Test {
 protected:
  // The clock and the sound service are registered before any gimmick is created, because Injected
  // has to find them when it supplies the gimmick's services.
  void SetUp() override {
    clock_ = new FixedClock();
    hv::ServiceLocator::Add<hv::GimmickWallClock>(clock_);
    sounds_ = new hv::SoundEffectServiceFake();
    hv::ServiceLocator::Add<hv::ISoundEffectService>(sounds_);
  }
  // An effect gimmick with its particle copy in place (as the effect table would give it).
  hv::EffectGimmick* MakeEffect() {
    auto* obj = SceneObject::Create("Fireworks");
    auto* effect = hv::testing::Injected(obj->AddComponent<hv::EffectGimmick>());
    auto* particle = SceneObject::Create("Particles", obj)->AddComponent<engine::ParticleRenderer>();
    // A short effect that does not loop dies out by itself, which the switch test needs in order
    // to see a restart.
    particle->SetLooping(false);
    particle->SetDuration(1);
    particle->SetStartLifetime(1);
    effect->SetSelfEffect(particle);
    effect->SetEffectType("fire");
    return effect;
  }
  void Complete() {
    complete_.SetValue(true);
    // Setting the flag is not enough: frames must run before the waiting SetUp coroutine notices
    // it and goes on.
    engine::testing::RunFrames(2);
  }
  // The clock instants (seconds of the year) at which the effect played, over `seconds`.
  std::vector<double> PlaysOver(hv::EffectGimmick* effect, double seconds) {
    std::vector<double> at;
    // Starts from the present count, so plays before this call are not reported.
    int last = effect->PlayCount();
    const double end = clock_->seconds + seconds;
    while (clock_->seconds < end) {
      engine::testing::RunFrames(1);
      // The clock moves by exactly the length of the frame just run. A play is recorded after this
      // step, so its instant can be up to a frame late.
      clock_->seconds += loop_.FrameSeconds();
      if (effect->PlayCount() != last) {
        last = effect->PlayCount();
        at.push_back(clock_->seconds);
      }
    }
    return at;
  }

  engine::testing::TestLoop loop_;
  hv::testing::ServiceLocatorTestScope services_;
  FixedClock* clock_ = nullptr;
  hv::SoundEffectServiceFake* sounds_ = nullptr;
  engine::ReactiveProperty<bool> complete_{false};
};

// Checks that plays depend on the clock and not on when the gimmick started. From 37.5 the next
// multiple of 10 is 40, and a delay of 3 shifts the series to 43, 53 and 63. A start at 44 has
// missed 40 and joins at 50.
TEST_F(EffectGimmicksTest, LoopPlaysAtMultiplesOfTheCycleOfTheYearsClock) {
  struct Case {
    float delay;
    double startedAt;
    std::vector<double> expected;
  };
  const Case cases[] = {
      {0.f, 37.5, {40, 50, 60}},
      {3.f, 37.5, {43, 53, 63}},
      {0.f, 44.0, {50, 60}},  // a client started later plays at the same instants
  };
  for (const Case& c : cases) {
    clock_->seconds = c.startedAt;
    auto* effect = MakeEffect();
    effect->SetLoop(true);
    effect->SetCycle(10);
    effect->SetDelay(c.delay);
    effect->Init(complete_);
    Complete();
    // Each case runs until the clock shows 64.5: 27 s from 37.5, or 20.5 s from 44. That is past
    // the last expected play at 63 and well before 70.
    const std::vector<double> plays = PlaysOver(effect, 64.5 - c.startedAt);
    ASSERT_EQ(plays.size(), c.expected.size()) << "delay " << c.delay << " from " << c.startedAt;
    for (size_t i = 0; i < plays.size(); ++i) EXPECT_NEAR(plays[i], c.expected[i], 0.1) << i;
    engine::DestroyNow(&effect->object());
    // Lowering the flag makes the next gimmick wait for its own Complete.
    complete_.SetValue(false);
  }
}

// Covers the three ways out of SetUp when no timed loop runs: play at once, follow a switch, or
// stay silent for remote control.
TEST_F(EffectGimmicksTest, LoopWithCycleZeroPlaysOnceOrWaitsForItsSwitchOrRemote) {
  auto* single = MakeEffect();
  single->SetLoop(true);
  auto* linked = MakeEffect();
  linked->SetTag("party");
  auto* remote = MakeEffect();
  remote->SetIsRemoteControl(true);
  for (auto* e : {single, linked, remote}) e->Init(complete_);
  Complete();
  EXPECT_EQ(single->PlayCount(), 1);
  EXPECT_EQ(linked->PlayCount(), 0);
  EXPECT_EQ(remote->PlayCount(), 0);

  auto& switches = *hv::ServiceLocator::Get<hv::SwitchGimmickManager>();
  switches.SetSwitchState("party", true);
  engine::testing::RunFrames(1);
  EXPECT_EQ(linked->PlayCount(), 1);
  // Switching off only stops emission, so the particles already out remain alive although the
  // system no longer plays.
  switches.SetSwitchState("party", false);
  EXPECT_TRUE(linked->SelfEffect()->IsAlive()) << "turning off lets the particles fade";
  EXPECT_FALSE(linked->SelfEffect()->isPlaying());
  switches.SetSwitchState("party", true);
  engine::testing::RunFrames(1);
  EXPECT_EQ(linked->PlayCount(), 1) << "particles still alive: no restart";
  switches.SetSwitchState("party", false);
  // Particles live for 1 s, so after 1.5 s none are left, and switching on counts as a new play.
  engine::testing::AdvanceSeconds(1.5);
  switches.SetSwitchState("party", true);
  engine::testing::RunFrames(1);
  EXPECT_EQ(linked->PlayCount(), 2);
}

// The copies start at scale 1, so the results equal the factors. The per-axis list wins over the
// uniform 5, while the refused list {2, 1} leaves the uniform 3 in charge.
TEST_F(EffectGimmicksTest, ScaleIsUniformOrPerAxis) {
  auto* uniform = MakeEffect();
  uniform->SetScale(2);
  auto* perAxis = MakeEffect();
  perAxis->SetScale(5);
  perAxis->SetXYZ_Scale({2, 1, 1});
  auto* tooFew = MakeEffect();
  tooFew->SetScale(3);
  tooFew->SetXYZ_Scale({2, 1});
  for (auto* e : {uniform, perAxis, tooFew}) e->Init(complete_);
  Complete();
  EXPECT_EQ(uniform->SelfEffect()->transform().localScale(), Vector3(2, 2, 2));
  EXPECT_EQ(perAxis->SelfEffect()->transform().localScale(), Vector3(2, 1, 1));
  EXPECT_EQ(tooFew->SelfEffect()->transform().localScale(), Vector3(3, 3, 3)) << "too few values: Scale applies";
}

// The first play, near 10, comes from SynchroMove, which does not touch the flag; the second, near
// 20, comes from RunLoop, which raises it. The checks fall at about 10.4, 20.1 and 20.7, so the
// last two lie inside and after the half-second pulse.
TEST_F(EffectGimmicksTest, BouncePulsesItsCollidersForHalfASecondOnEveryLaterLoopPlay) {
  clock_->seconds = 9.9;
  auto* effect = MakeEffect();
  effect->SetLoop(true);
  effect->SetCycle(10);
  effect->SetAdditionalEffect("bounce");
  effect->SetColliderSize(1);
  effect->Init(complete_);
  Complete();
  ASSERT_NE(effect->BounceCollider(), nullptr);
  EXPECT_FLOAT_EQ(effect->BounceCollider()->radius(), 2.5f);
  EXPECT_FALSE(effect->BounceCollider()->isTrigger());
  EXPECT_FLOAT_EQ(effect->BounceTrigger()->radius(), 2.25f);
  EXPECT_TRUE(effect->BounceTrigger()->isTrigger());
  PlaysOver(effect, 0.5);
  EXPECT_EQ(effect->PlayCount(), 1);
  EXPECT_FALSE(effect->BounceCollider()->enabled()) << "the first play fires no pulse";
  PlaysOver(effect, 9.7);
  EXPECT_EQ(effect->PlayCount(), 2);
  EXPECT_TRUE(effect->BounceCollider()->enabled());
  EXPECT_TRUE(effect->BounceTrigger()->enabled());
  PlaysOver(effect, 0.6);
  EXPECT_FALSE(effect->BounceCollider()->enabled());
  EXPECT_FALSE(effect->BounceTrigger()->enabled());
}

TEST_F(EffectGimmicksTest, TouchedPointPlaysWhereTouchedAndIgnoresTouchesWhilePlaying) {
  auto* node = SceneObject::Create("Drum");
  // Without a collider Init would return early, before the table lookup checked below.
  node->AddComponent<engine::BoxCollider>();
  auto* gimmick = hv::testing::Injected(node->AddComponent<hv::EffectWhereTouchedPointGimmick>());
  auto* particle = SceneObject::Create("Ripple")->AddComponent<engine::ParticleRenderer>();
  // A playing effect makes the gimmick ignore touches, so it has to be stopped before the first
  // one.
  particle->Stop();
  gimmick->SetSelfEffect(particle);
  gimmick->SetType("ripple");
  auto table = std::make_shared<hv::EffectMasterData>();
  gimmick->SetEffectMasterData(table);
  gimmick->Init();
  EXPECT_FALSE(node->IsActiveSelf()) << "a type the table does not hold hides the node";
  // Init made the collider a trigger before it hid the node, so reactivating the node is enough to
  // go on.
  node->SetActive(true);
  EXPECT_TRUE(node->GetComponent<engine::BoxCollider>()->isTrigger());

  auto* actor = hv::testing::FakeCharacterActor::Create("Player");
  actor->transform().SetPosition({0, 0, 3});
  actor->transform().SetLocalEulerDegrees({0, 45, 0});
  gimmick->CharacterTriggerEnter(*actor, nullptr);
  EXPECT_TRUE(particle->isPlaying());
  EXPECT_NEAR(particle->transform().localEulerDegrees().y, 45.f, 1e-3f);
  // Moves the effect to a place no touch would choose; if the second touch were handled, the
  // effect would jump back to the character.
  particle->transform().SetPosition({9, 9, 9});
  engine::testing::RunFrames(1);
  gimmick->CharacterTriggerEnter(*actor, nullptr);
  EXPECT_EQ(particle->transform().position(), Vector3(9, 9, 9)) << "a touch while it plays is ignored";
}

}  // namespace

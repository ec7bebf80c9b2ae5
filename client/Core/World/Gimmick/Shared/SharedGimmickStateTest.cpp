/*
 * Checks the shared gimmick services: registry lookups, named switches, gravity priorities, the
 * timer and the fade wait. Each test opens a ServiceLocatorTestScope before it asks ServiceLocator
 * for its service. All but the gravity test also create a TestLoop first, and the timer and fade
 * tests step it with RunFrames.
 */
#include "Core/World/Gimmick/Contracts/IGimmick.h"
#include "Core/World/Gimmick/Shared/GimmickService.h"
#include "Core/World/Gimmick/Shared/FadeManager.h"
#include "Core/World/Gimmick/Shared/PhysicsService.h"
#include "Core/World/Gimmick/Shared/SwitchGimmickManager.h"
#include "Core/World/Gimmick/Shared/TimerService.h"

#include "Base/ServiceLocatorTestScope.h"

#include "engine/Core/Testing.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

// Both bases are needed: AddGimmick casts to the component side, and lookups compare Owner.
class MarkerA : public engine::Behaviour, public hv::IGimmick {
 public:
  engine::Transform& Owner() override { return transform(); }
};
// Derives from MarkerA so that a lookup for MarkerA matches both types, while one for MarkerB
// leaves a plain MarkerA out.
class MarkerB : public MarkerA {};

TEST(GimmickServiceTest, LooksUpByOwnerAndTypeInRegistrationOrderAndForgetsTheDead) {
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services;
  auto& gimmicks = *hv::ServiceLocator::Get<hv::GimmickService>();
  auto* node = engine::SceneObject::Create("Node");
  auto* a = node->AddComponent<MarkerA>();
  auto* b = node->AddComponent<MarkerB>();
  auto* other = engine::SceneObject::Create("Other")->AddComponent<MarkerB>();
  // b is registered before a, though it was added to the node after it, so getting b back below
  // shows that registration order decides.
  gimmicks.AddGimmick(b);
  gimmicks.AddGimmick(a);
  gimmicks.AddGimmick(other);

  EXPECT_EQ(gimmicks.GetGimmick<MarkerA>(&node->transform()), b) << "first registered that matches";
  EXPECT_EQ(gimmicks.GetGimmick<MarkerB>(&other->transform()), other);
  EXPECT_EQ(gimmicks.GetGimmick<MarkerA>(nullptr), nullptr);
  EXPECT_EQ(gimmicks.GetGimmickList<MarkerB>(), (std::vector<MarkerB*>{b, other}));
  EXPECT_TRUE(gimmicks.GetGimmickList<hv::IPausableGimmick>().empty());

  // The entry stays in the registry until Reset; its dead reference alone keeps it out of the
  // list.
  engine::DestroyNow(&other->object());
  EXPECT_EQ(gimmicks.GetGimmickList<MarkerB>(), (std::vector<MarkerB*>{b}));
  gimmicks.Reset();
  EXPECT_TRUE(gimmicks.GetGimmickList<MarkerA>().empty());
}

TEST(SwitchGimmickManagerTest, SwitchesStartOffDeliverChangesOnlyAndTheEmptyNameStaysOff) {
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services;
  auto& switches = *hv::ServiceLocator::Get<hv::SwitchGimmickManager>();
  std::vector<bool> gate, none;
  // Subscribing delivers the current value at once, so both lists begin with false.
  auto s1 = switches.GetSwitchObservable("gate").Subscribe([&](bool v) { gate.push_back(v); });
  auto s2 = switches.GetSwitchObservable("").Subscribe([&](bool v) { none.push_back(v); });

  switches.SetSwitchState("gate", true);
  switches.SetSwitchState("gate", true);
  switches.SetSwitchState("Gate", false);  // names are case-sensitive
  // The empty name is assigned false, which it already holds, so its list does not grow.
  switches.SetSwitchState("", true);
  EXPECT_EQ(gate, (std::vector<bool>{false, true}));
  EXPECT_EQ(none, (std::vector<bool>{false}));
  EXPECT_TRUE(switches.GetSwitchState("gate"));
  EXPECT_FALSE(switches.GetSwitchState(""));

  // The next call creates a new "gate" switch. The subscriber s1 is still tied to the old one, so
  // its count stays at 2.
  switches.ClearSwitches();
  switches.SetSwitchState("gate", false);
  EXPECT_FALSE(switches.GetSwitchState("gate"));
  EXPECT_EQ(gate.size(), 2u) << "old subscribers keep their forgotten switch";
}

TEST(PhysicsServiceTest, LowestPriorityPresentDecidesAndNearDefaultRequestsWithdraw) {
  hv::testing::ServiceLocatorTestScope services;
  using P = hv::PhysicsService::PriorityType;
  auto& physics = *hv::ServiceLocator::Get<hv::PhysicsService>();
  auto g = [&] { return physics.Gravity().Value(); };

  // 9.7 is 0.11 away from 9.81, just far enough to be stored.
  physics.SetGravity(9.7f, P::AvatarItem);
  EXPECT_FLOAT_EQ(g(), 9.7f);
  physics.SetGravity(9.85f, P::AvatarItem);  // within 0.1 of 9.81: withdrawn
  EXPECT_FLOAT_EQ(g(), 9.81f);

  // Admin is 0 and AvatarItem 2, so 5 wins although 1.62 is requested later. The 1.62 stays stored
  // and takes over when Admin withdraws.
  physics.SetGravity(5.f, P::Admin);
  physics.SetGravity(1.62f, P::AvatarItem);
  EXPECT_FLOAT_EQ(g(), 5.f);
  physics.ResetGravity(P::Admin);
  EXPECT_FLOAT_EQ(g(), 1.62f);
  // Stores 9.81 under priority 1 instead of erasing the entry, so it outranks the 1.62 held under
  // priority 2.
  physics.ForceSetDefaultGravity(P::KunaiGame);
  EXPECT_FLOAT_EQ(g(), 9.81f);
  physics.ResetGravity(P::KunaiGame);
  EXPECT_FLOAT_EQ(g(), 1.62f);
  // This erases the last entry, and an empty table means the default.
  physics.SetGravity(std::numeric_limits<float>::quiet_NaN(), P::AvatarItem);
  EXPECT_FLOAT_EQ(g(), 9.81f) << "a non-finite request withdraws";
}

TEST(TimerServiceTest, CountDownStopsAtZeroPausesWhileInactiveAndUnknownTypesHoldTheTime) {
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services;
  auto& timer = *hv::ServiceLocator::Get<hv::TimerService>();
  std::vector<float> shown;
  auto sub = timer.TimeObservable().Subscribe([&](float t) { shown.push_back(t); });

  timer.SetTimerActive(true);
  timer.SetTimer(0.5f);
  // Frames of 0.2 take 0.5 to 0.3, 0.1 and then 0, since -0.1 is clamped. The fourth frame assigns
  // 0 again, which is no change and is not delivered.
  timer.StartTimer(1);
  engine::testing::RunFrames(4, 0.2);
  ASSERT_EQ(shown.size(), 5u) << "0 at subscription, 0.5 set, then three frames; the fourth stays at 0";
  EXPECT_NEAR(shown[2], 0.3f, 1e-5f);
  EXPECT_NEAR(shown[3], 0.1f, 1e-5f);
  EXPECT_EQ(shown[4], 0.f);
  EXPECT_EQ(timer.Time(), 0.f);

  timer.SetTimer(1.f);
  timer.StartTimer(0);
  // The frame subscription keeps running while inactive, but skipped time is not made up: one
  // active frame later the value is 1.2, not 1.8.
  timer.SetTimerActive(false);
  engine::testing::RunFrames(3, 0.2);
  EXPECT_FLOAT_EQ(timer.Time(), 1.f) << "inactive frames are skipped";
  timer.SetTimerActive(true);
  engine::testing::RunFrames(1, 0.2);
  EXPECT_NEAR(timer.Time(), 1.2f, 1e-5f);

  // An unknown type still subscribes to the frames, so the first StopTimer reports a running timer
  // although the time never moved.
  timer.StartTimer(2);
  engine::testing::RunFrames(3, 0.2);
  EXPECT_NEAR(timer.Time(), 1.2f, 1e-5f);
  EXPECT_TRUE(timer.StopTimer());
  EXPECT_FALSE(timer.StopTimer());
}

TEST(FadeManagerTest, WaitsWhileTheViewFadesAndEndsAtOnceWithoutOne) {
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services;
  auto& fades = *hv::ServiceLocator::Get<hv::FadeManager>();

  auto alone = fades.PlayFadeAsync(true, 0.5f, {});
  engine::testing::RunFrames(1);
  EXPECT_TRUE(alone.IsCompleted()) << "nobody fades: no wait";

  std::vector<bool> requests;
  // Plays the part of the view. It raises the flag while the request is being published, so the
  // flag is already up when PlayFadeAsync starts to wait.
  auto view = fades.OnFadeChanged().Subscribe([&](const hv::FadeRequest& r) {
    requests.push_back(r.isFadeOut);
    fades.SetFading(true);
  });
  auto fade = fades.PlayFadeAsync(false, 1.1f, {});
  engine::testing::RunFrames(5);
  EXPECT_FALSE(fade.IsCompleted());
  fades.SetFading(false);
  engine::testing::RunFrames(1);
  EXPECT_TRUE(fade.IsCompleted());
  // The first request went out before this subscription and is not replayed.
  EXPECT_EQ(requests, (std::vector<bool>{false}));
}

}  // namespace

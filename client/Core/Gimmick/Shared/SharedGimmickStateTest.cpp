/*
 * Checks the two services through which gimmicks find each other and share switch states. Each
 * test opens its own loop and service scope before it fetches a service, so registrations and
 * switches do not carry over from one test to the next.
 */
#include "Core/Gimmick/Contracts/IGimmick.h"
#include "Core/Gimmick/Shared/GimmickService.h"
#include "Core/Gimmick/Shared/SwitchGimmickManager.h"

#include "Base/ServiceLocatorTestScope.h"

#include "engine/Core/Testing.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class MarkerA : public engine::Behaviour, public hv::IGimmick {
 public:
  engine::Transform& Owner() override { return transform(); }
};
// Derives from MarkerA so that a lookup for MarkerA matches both types and the registration order
// has to decide.
class MarkerB : public MarkerA {};

TEST(GimmickServiceTest, LooksUpByOwnerAndTypeInRegistrationOrderAndForgetsTheDead) {
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services;
  auto& gimmicks = *hv::ServiceLocator::Get<hv::GimmickService>();
  auto* node = engine::SceneObject::Create("Node");
  auto* a = node->AddComponent<MarkerA>();
  auto* b = node->AddComponent<MarkerB>();
  auto* other = engine::SceneObject::Create("Other")->AddComponent<MarkerB>();
  // The second component goes in first, so the lookup below can tell registration order from the
  // order on the node.
  gimmicks.AddGimmick(b);
  gimmicks.AddGimmick(a);
  gimmicks.AddGimmick(other);

  EXPECT_EQ(gimmicks.GetGimmick<MarkerA>(&node->transform()), b) << "first registered that matches";
  EXPECT_EQ(gimmicks.GetGimmick<MarkerB>(&other->transform()), other);
  EXPECT_EQ(gimmicks.GetGimmick<MarkerA>(nullptr), nullptr);
  EXPECT_EQ(gimmicks.GetGimmickList<MarkerB>(), (std::vector<MarkerB*>{b, other}));
  EXPECT_TRUE(gimmicks.GetGimmickList<hv::IPausableGimmick>().empty());

  // The marker is not unregistered by hand: destroying its object is enough for the list to drop
  // it.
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
  auto s1 = switches.GetSwitchObservable("gate").Subscribe([&](bool v) { gate.push_back(v); });
  auto s2 = switches.GetSwitchObservable("").Subscribe([&](bool v) { none.push_back(v); });

  switches.SetSwitchState("gate", true);
  // A repeated value is not delivered. The subscriber sees false on subscribing and true once,
  // hence the two entries expected below.
  switches.SetSwitchState("gate", true);
  switches.SetSwitchState("Gate", false);  // names are case-sensitive
  switches.SetSwitchState("", true);
  EXPECT_EQ(gate, (std::vector<bool>{false, true}));
  EXPECT_EQ(none, (std::vector<bool>{false}));
  EXPECT_TRUE(switches.GetSwitchState("gate"));
  EXPECT_FALSE(switches.GetSwitchState(""));

  switches.ClearSwitches();
  // The old switch stood at true, so a false on it would have reached the subscriber as a third
  // value. The size of 2 shows that the name now leads to a new switch.
  switches.SetSwitchState("gate", false);
  EXPECT_FALSE(switches.GetSwitchState("gate"));
  EXPECT_EQ(gate.size(), 2u) << "old subscribers keep their forgotten switch";
}

}  // namespace

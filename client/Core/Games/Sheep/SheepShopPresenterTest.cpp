// The sheep shop's belt: the same sheep for every player of a room, a bought sheep off
// the belt and pooled once, and a world without its markers refused.
#include "Core/Games/Sheep/SheepShopPresenter.h"

#include "Base/ServiceLocator.h"
#include "Core/World/Gimmick/Markers/MarkerGimmicks.h"
#include "Core/World/Gimmick/Shared/GimmickService.h"

#include "engine/Core/Exception.h"
#include "engine/Core/Testing.h"
#include "engine/Physics/Collider.h"
#include "engine/Physics/RigidBody.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace hv {
namespace {

SheepController* MakeShopSheep(SheepType type, engine::SceneObject& parent) {
  auto* object = engine::SceneObject::Create("ShopSheep", &parent);
  object->SetTag(SheepController::kTag);
  object->AddComponent<engine::RigidBody>();
  object->AddComponent<engine::BoxCollider>();
  auto* sheep = object->AddComponent<SheepController>();
  sheep->sheepData().sheepType = type;
  sheep->sheepData().buyPrice = 3;
  return sheep;
}

class SheepShopPresenterTest : public ::testing::Test {
 protected:
  SheepShopPresenterTest() { ServiceLocator::Get<GimmickService>()->Reset(); }
  ~SheepShopPresenterTest() override { ServiceLocator::Get<GimmickService>()->Reset(); }

  void AddMarker(const char* type, engine::Vector3 position) {
    auto* marker = engine::SceneObject::Create("Belt")->AddComponent<SheepShopGimmick>();
    marker->Init(type);
    marker->transform().SetPosition(position);
    ServiceLocator::Get<GimmickService>()->AddGimmick(marker);
  }
  SheepShopPresenter* MakeShop() {
    auto* shop = engine::SceneObject::Create("Shop")->AddComponent<SheepShopPresenter>();
    shop->SetSheepMaker(MakeShopSheep);
    shop->Setup(ServiceLocator::Get<GimmickService>(), kSeed, [this] { return serverMs; });
    return shop;
  }

  static constexpr uint32_t kSeed = 77;
  engine::testing::TestLoop loop;
  int64_t serverMs = 1'000'000'001'000;  // a third of the way into an interval
};

TEST_F(SheepShopPresenterTest, PlayersOfOneRoomSeeTheSameBeltAndABoughtSheepIsPooledOnce) {
  AddMarker("start", {0, 0, 0});
  AddMarker("end", {9, 0, 0});  // 3 s of ride
  SheepShopPresenter* mine = MakeShop();
  SheepShopPresenter* theirs = MakeShop();
  engine::testing::RunFrames(2);
  EXPECT_TRUE(mine->ActiveSheep().empty());  // joined mid-interval: the next one is the first

  const int64_t index = serverMs / SheepShopPresenter::IntervalMs + 1;
  serverMs = index * SheepShopPresenter::IntervalMs;
  engine::testing::RunFrames(1);
  ASSERT_EQ(mine->ActiveSheep().size(), 1u);
  ASSERT_EQ(theirs->ActiveSheep().size(), 1u);
  SheepController* sheep = mine->ActiveSheep()[0];
  EXPECT_EQ(sheep->sheepData().sheepType, SheepShopPresenter::TypeAt(kSeed, index));
  EXPECT_EQ(theirs->ActiveSheep()[0]->sheepData().sheepType, sheep->sheepData().sheepType);
  EXPECT_EQ(sheep->CurrentState(), SheepController::SheepState::Shop);

  // Bought halfway: off the belt, hidden, pooled once; its ride does not go on.
  engine::testing::AdvanceSeconds(1.5);
  int bought = 0;
  auto sub = mine->OnBuySheepAsObservable().Subscribe([&](SheepController*) { ++bought; });
  sheep->PlayerTouched();
  ASSERT_EQ(bought, 1);
  mine->ReturnSheep(sheep);
  mine->ReturnSheep(sheep);
  EXPECT_TRUE(mine->ActiveSheep().empty());
  EXPECT_EQ(mine->PooledCount(), 1u);
  EXPECT_FALSE(sheep->object().IsActiveSelf());
  const engine::Vector3 at = sheep->transform().position();
  EXPECT_GT(at.x, 3.f);  // it was riding
  engine::testing::AdvanceSeconds(2.0);
  EXPECT_EQ(sheep->transform().position(), at);
  EXPECT_EQ(mine->PooledCount(), 1u);
  // The other player's sheep rode to the end and went back by itself.
  EXPECT_TRUE(theirs->ActiveSheep().empty());
  EXPECT_EQ(theirs->PooledCount(), 1u);
  sub.Dispose();
}

TEST_F(SheepShopPresenterTest, AWorldWithoutBothMarkersIsRefused) {
  AddMarker("start", {0, 0, 0});
  try {
    MakeShop();
    FAIL() << "set up without an end";
  } catch (const engine::InvalidOperationException& e) {
    EXPECT_EQ(std::string(e.what()), SheepShopPresenter::BadSetupMessage);
  }
}

}  // namespace
}  // namespace hv

// The built-in sheep: the player walking up to one is a touch the game hears, and
// bumping into it shears it.
#include "Core/Games/Sheep/SheepGameTemplate.h"

#include "Core/Games/Sheep/SheepGamePresenter.h"

#include "engine/Core/Testing.h"
#include "engine/Physics/Collider.h"
#include "engine/Physics/RigidBody.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

TEST(SheepGameTemplateTest, APlayerWithinReachTouchesTheSheepAndBumpingIntoItShearsIt) {
  engine::testing::TestLoop loop;
  auto* pen = engine::SceneObject::Create("Pen");
  SheepController* sheep = MakeSheep(SheepType::Red, *pen);
  ASSERT_NE(sheep, nullptr);
  EXPECT_EQ(sheep->sheepData().woolValue, 2);
  sheep->sheepData().slotNumber = 1;
  sheep->SetLocalPlayerSlot(1);
  sheep->Rb()->SetUseGravity(false);
  sheep->Activate();
  sheep->Rb()->SetUseGravity(false);
  int touches = 0, wool = 0;
  auto t = sheep->OnTouchBeginAsObservable().Subscribe([&](engine::Unit) { ++touches; });
  auto w = sheep->OnGetWoolAsObservable().Subscribe([&](int32_t value) { wool += value; });

  auto* player = engine::SceneObject::Create("Player");
  player->SetTag(SheepController::kPlayerTag);
  player->AddComponent<engine::BoxCollider>();
  player->transform().SetPosition({0, 0, 1.6f});  // within reach, not touching
  engine::testing::AdvanceSeconds(0.2);
  EXPECT_EQ(touches, 1);
  EXPECT_EQ(wool, 0);
  player->transform().SetPosition({0, 0, 0.5f});
  engine::testing::AdvanceSeconds(0.2);
  EXPECT_EQ(wool, 2);
  EXPECT_TRUE(sheep->IsRecovering());
  EXPECT_FALSE(sheep->WoolObject()->IsActiveSelf());
}

// A throw on the real physics: a sheep let go at hand height lands some 8 m ahead, as
// far as a pen lies from the players' spots, and does not fly off the island.
TEST(SheepGameTemplateTest, AThrownSheepLandsAFewMetresAheadOnTheRealPhysics) {
  engine::testing::TestLoop loop;
  auto* ground = engine::SceneObject::Create("Ground");
  ground->AddComponent<engine::BoxCollider>()->SetSize({200, 1, 200});
  ground->transform().SetPosition({0, -0.5f, 0});
  auto* pen = engine::SceneObject::Create("Pen");
  SheepController* sheep = MakeSheep(SheepType::White, *pen);
  ASSERT_NE(sheep, nullptr);
  sheep->transform().SetPosition({0, 1.2f, 0});
  SheepGamePresenter::Throw(*sheep->Rb(), engine::Vector3::Forward());
  engine::testing::AdvanceSeconds(0.3);
  EXPECT_GT(sheep->transform().position().y, 1.5f) << "it rises first";
  // Where it comes down: its box's half height above the ground.
  float landed = -1;
  for (int frame = 0; frame < 90 && landed < 0; ++frame) {
    engine::testing::RunFrames(1);
    if (sheep->transform().position().y < 0.5f) landed = sheep->transform().position().z;
  }
  EXPECT_GT(landed, 5.f) << "it came down at once or never";
  EXPECT_LT(landed, 12.f) << "a throw, not a launch";
}

TEST(SheepGameTemplateTest, EverySheepOnTheBeltHasAPrice) {
  for (int n = 0; n < kSheepTypeCount; ++n) {
    const auto record = SheepTemplateRecord(static_cast<SheepType>(n));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->buyPrice, 5 * (n + 1)) << n;
  }
}

}  // namespace
}  // namespace hv

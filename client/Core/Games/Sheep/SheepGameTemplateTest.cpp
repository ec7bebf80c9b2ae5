// The built-in sheep: the player walking up to one is a touch the game hears, and
// bumping into it shears it.
#include "Core/Games/Sheep/SheepGameTemplate.h"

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

}  // namespace
}  // namespace hv

// The sample world's gimmicks with a character actor of the physics engine: built from
// the generated world model's node options, stepped at the fixed step. A scripted
// player stands on an area switch and the stage door opens, bumps into a stool and
// sits on it, and walks through a warp gate to the gate at the other end. The same player rides the lift, is thrown up by the launcher pad and picks up the
// coin, which comes back after the respawn time.
#include "Base/ServiceLocatorTestScope.h"
#include "Base/TemplateLifetimeScope.h"
#include "AV/SoundEffectServiceFake.h"
#include "AV/VibrationServiceFake.h"
#include "Core/World/Area/PlayerSpawner.h"
#include "Core/Players/PlayerBindings.h"
#include "Core/Records/Area/ObjectExtraAttributeSearcher.h"
#include "Core/World/Gimmick/Contracts/KitCharacterActor.h"
#include "Core/World/Gimmick/Contracts/GimmickTestSupport.h"
#include "Core/World/Gimmick/Door/ChairGimmick.h"
#include "Core/World/Gimmick/Door/DoorGimmick.h"
#include "Core/World/Gimmick/FieldItem/FieldItemGimmick.h"
#include "Core/World/Gimmick/FieldItem/FieldItemRepository.h"
#include "Core/World/Gimmick/FieldItem/GetItemHandler.h"
#include "Core/World/Gimmick/GimmickImporter.h"
#include "Core/World/Gimmick/Launch/LaunchGimmick.h"
#include "Core/World/Gimmick/Launch/MoveGimmick.h"
#include "Core/World/Gimmick/Movement/WarpGimmick.h"
#include "Core/World/Gimmick/Shared/ActionGimmickManager.h"
#include "Core/World/Gimmick/Shared/GimmickWallClock.h"
#include "Core/World/Gimmick/Shared/SwitchGimmickManager.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Players/Player/CharacterBrain.h"
#include "Core/Players/Player/CharacterStateController.h"
#include "Core/Players/Player/EmoteController.h"
#include "Core/Players/Local/GimmickWorldTestSupport.h"
#include "Core/Players/Local/SampleWorldTestSupport.h"
#include "Localize/StandInLocalizationService.h"

#include "engine/Core/Testing.h"
#include "engine/Physics/CharacterActor.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace hv {

using Option = ExtraOptions::OptionType::Type;

namespace testing {

void ScriptedWalker::OnFixedStep() {
  auto* actor = GetComponent<engine::CharacterActor>();
  if (!actor) return;
  const float dt = static_cast<float>(engine::Time::fixedDeltaTime());
  engine::Vector3 planar;
  if (target && brain && brain->IsInputEnabled()) {
    engine::Vector3 to = *target - transform().position();
    to.y = 0;
    if (to.magnitude() > 0.05f) planar = to.normalized() * speed;
  }
  actor->SetPlanarVelocity(planar);
  actor->SetVerticalVelocity(actor->isGrounded() ? 0.f : actor->verticalVelocity() - 9.81f * dt);
}

Area::Area(std::shared_ptr<WSClientSender> sender, std::shared_ptr<WSClientReceiver> receiver) {
  auto* scene = engine::SceneObject::Create("Area");
  importer = scene->AddComponent<GimmickImporter>();
  spawner = TemplateLifetimeScope::Inject(scene->AddComponent<PlayerSpawner>());
  auto* actions = engine::SceneObject::Create("Actions");
  actions->SetTag("Actions");
  brain = actions->AddComponent<CharacterBrain>();
  brain->Construct(ServiceLocator::Get<InputSettingsRepository>());
  sit = TemplateLifetimeScope::Inject(actions->AddComponent<CharacterStateController>()->AddState<SitInChair>());
  auto* emotes = actions->AddComponent<EmoteController>();
  emotes->Construct(ServiceLocator::Get<UserRepositorySlot>(), DeferredAppService<EmoteResourceService>{});
  importer->Constructor(std::move(sender), std::move(receiver), brain, nullptr, emotes);
  importer->SetPlayerSpawner(spawner);
  scene->AddComponent<hv::testing::ImporterTestScope<GimmickImporter>>();
  // The area's scope would hand field items their handler; here it is done by hand.
  itemHandler = scene->AddComponent<GetItemHandler>();
  itemHandler->Construct(ServiceLocator::Get<FieldItemRepository>(), ServiceLocator::Get<ISoundEffectService>(),
                       ServiceLocator::Get<IVibrationService>(), ServiceLocator::Get<UserRepositorySlot>());
  auto* itemTemplate = engine::SceneObject::Create("FieldItem");
  itemTemplate->AddComponent<FieldItemGimmick>();
  importer->SetGimmickAssets(OvraGimmickAssets{engine::Ref<engine::SceneObject>(itemTemplate), {}, {}, {}});
  world = testing::SampleWorld::Build(testing::SampleWorld::Nodes(),
                                      [&](const testing::SampleWorldNode& node, engine::SceneObject* obj) {
                                        // The area build's spawn points, then the gimmicks.
                                        for (const auto& e : node.options->ovra_data) {
                                          if (ExtraOptions::OptionType::ToEnum(e.code) != Option::Spawn) continue;
                                          auto* point = obj->AddComponent<PlayerSpawnPoint>();
                                          point->Construct(spawner);
                                          point->SetSpawnPoint(e.data.id, obj->transform());
                                        }
                                        auto import = importer->Import(
                                            nullptr, ObjectExtraAttributeSearcher::Search(*node.options),
                                            &obj->transform(), node.options, complete.AsReadOnly());
                                        EXPECT_TRUE(import.IsCompleted()) << node.name;
                                      });
  for (const auto& [node, copy] : importer->FieldItemGimmickDic()) {
    if (auto* item = copy ? copy->GetComponent<FieldItemGimmick>() : nullptr) {
      item->Construct(itemHandler, ServiceLocator::Get<FieldItemRepository>(), ServiceLocator::Get<ISoundEffectService>(),
                      ServiceLocator::Get<IVibrationService>());
    }
  }
  complete.SetValue(true);

  player = engine::SceneObject::Create("Player");
  player->AddComponent<engine::CharacterActor>();
  actor = player->AddComponent<KitCharacterActor>();
  walker = player->AddComponent<ScriptedWalker>();
  walker->brain = engine::Ref<CharacterBrain>(brain);
  // A placed player stops walking: the script walks again from where it was put.
  player->GetComponent<engine::CharacterActor>()->OnTeleport([w = engine::Ref<ScriptedWalker>(walker)](
      engine::Vector3, engine::Vector3) {
    if (w) w->target.reset();
  }).AddTo(walker);
  brain->SetActor(actor);
  spawner->SetCharacterActor(actor);
}

engine::SceneObject* Area::Node(const char* name) const {
  engine::Transform* t = world->transform().Find(name);
  return t ? &t->object() : nullptr;
}
void Area::Walk(engine::Vector3 from, engine::Vector3 to, double seconds) {
  actor->Teleport(from, engine::Quaternion::Identity());
  walker->target = to;
  engine::testing::AdvanceSeconds(seconds);
}

}  // namespace testing

namespace {

using testing::Area;

TEST(GimmickWorldTest, APlayerOpensTheStageDoorSitsDownAndWarpsThroughTheGate) {
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services{BindPlayerServices};
  StandInLocalizationService::Install();
  // What the launcher pad and the coin are made with.
  ServiceLocator::Add<ISoundEffectService>(new SoundEffectServiceFake());
  ServiceLocator::Add<IVibrationService>(new VibrationServiceFake());
  UserRepository::Init();  // the warp count lives with the user
  Area area(nullptr, nullptr);
  engine::testing::RunFrames(3);
  auto* door = area.Node("Door_Stage");
  ASSERT_NE(door, nullptr);
  const float doorX = door->transform().position().x;

  // Standing on the area switch opens the stage door (2 s); stepping off closes it.
  area.Walk({2, 0.05f, 9.5f}, {2, 0, 12}, 3.5);
  EXPECT_TRUE(ServiceLocator::Get<SwitchGimmickManager>()->GetSwitchState("stage-door"));
  EXPECT_NEAR(door->transform().position().x, doorX + 2.4f, 0.05f);
  EXPECT_TRUE(door->GetComponent<DoorGimmick>()->IsOpen());
  area.Walk({2, 0.05f, 12}, {2, 0, 9.5f}, 3.5);
  EXPECT_FALSE(ServiceLocator::Get<SwitchGimmickManager>()->GetSwitchState("stage-door"));
  EXPECT_NEAR(door->transform().position().x, doorX, 0.05f);

  // Bumping into the stool offers the seat; the action seats the player on it.
  area.Walk({-7, 0.05f, 4}, {-7, 0, 6}, 1.5);
  auto& button = *ServiceLocator::Get<ActionGimmickManager>();
  ASSERT_TRUE(button.IsActionButtonEnabled());
  button.CurrentActionButtonData()->Action();
  EXPECT_TRUE(area.sit->canSit);
  EXPECT_EQ(area.sit->Chair(), area.Node("Stool_Plain")->GetComponent<ChairGimmick>());
  EXPECT_EQ(area.sit->animationType, ExtraOptions::CharacterAnimation::AnimationType::Sit);

  // Gate A leads to the spawn point of gate B, facing away from it.
  area.Walk({12, 0.05f, -4}, {12, 0, -7}, 2.5);
  const engine::Vector3 at = area.player->transform().position();
  EXPECT_NEAR(at.x, -16.f, 0.6f);
  EXPECT_NEAR(at.z, 10.f, 0.6f);
  EXPECT_TRUE(area.brain->IsInputEnabled());
  EXPECT_EQ(area.spawner->WarpCount(), 1);
  EXPECT_FALSE(area.Node("Warp_GateA")->GetComponent<WarpGimmick>()->IsWarping());
}

// Looping motions take their phase from the wall clock: a fixed one keeps runs alike.
struct FixedWallClock : GimmickWallClock {
  double SecondsSinceYearStartUtc() const override { return 0; }
  int LocalSecond() const override { return 0; }
};

TEST(GimmickWorldTest, APlayerRidesTheLiftIsLaunchedAndPicksUpACoinThatComesBack) {
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services{BindPlayerServices};
  StandInLocalizationService::Install();
  ServiceLocator::Add<GimmickWallClock>(new FixedWallClock());
  auto* sounds = new SoundEffectServiceFake();
  ServiceLocator::Add<ISoundEffectService>(sounds);
  ServiceLocator::Add<IVibrationService>(new VibrationServiceFake());
  Area area(nullptr, nullptr);
  engine::SceneObject* coin = area.Node("Item_Coin");  // found before its item takes its place
  ASSERT_NE(coin, nullptr);
  engine::testing::RunFrames(3);
  auto& p = area.player->transform();
  auto* body = area.player->GetComponent<engine::CharacterActor>();

  // Standing on the lift, the player rises and sinks with it.
  auto* lift = area.Node("Platform_Lift");
  ASSERT_NE(lift->GetComponent<MoveGimmick>(), nullptr);
  const float top = lift->transform().localScale().y;
  area.actor->Teleport(lift->transform().position() + engine::Vector3(0, top + 0.05f, 0),
                       engine::Quaternion::Identity());
  engine::testing::AdvanceSeconds(0.5);
  ASSERT_TRUE(body->isGrounded());
  float liftTravel = 0;
  for (int stretch = 0; stretch < 4; ++stretch) {
    const engine::Vector3 liftFrom = lift->transform().position();
    const engine::Vector3 from = p.position();
    engine::testing::AdvanceSeconds(1.5);
    const engine::Vector3 liftMoved = lift->transform().position() - liftFrom;
    const engine::Vector3 moved = p.position() - from;
    liftTravel += std::fabs(liftMoved.y);
    EXPECT_NEAR(moved.y, liftMoved.y, 0.1f) << stretch;
    EXPECT_NEAR(p.position().x, lift->transform().position().x, 0.3f) << stretch;
    EXPECT_NEAR(p.position().z, lift->transform().position().z, 0.3f) << stretch;
  }
  EXPECT_GT(liftTravel, 3.f) << "the lift carried the player for a stretch";

  // Walking onto the twisting launcher throws the player along its launch velocity.
  // (The plain pad also plays a touch effect, and without an effect table its node is
  // switched off.)
  auto* pad = area.Node("Launcher_Twist")->GetComponent<LaunchGimmick>();
  ASSERT_NE(pad, nullptr);
  const engine::Vector3 launch = pad->LaunchVelocity();
  ASSERT_GT(launch.y, 10.f);
  area.actor->Teleport({6, 0.05f, 8.5f}, engine::Quaternion::Identity());
  area.walker->target = engine::Vector3{6, 0, 6};
  ASSERT_TRUE(engine::testing::RunUntil([&] { return area.actor->Velocity().y > 10.f; }, 300)) << "never launched";
  const engine::Vector3 thrown = area.actor->Velocity();
  EXPECT_FALSE(body->isGrounded());
  EXPECT_GT(engine::Vector3::Dot(thrown.normalized(), launch.normalized()), 0.98f);
  EXPECT_NEAR(thrown.y, launch.y, 0.5f) << "the launch replaces the walk's velocity";
  const float launchedAt = p.position().y;
  area.walker->target = engine::Vector3{6, 0, 10};  // steer off the pad, or landing throws again
  engine::testing::AdvanceSeconds(0.5);
  EXPECT_GT(p.position().y, launchedAt + 5.f);
  ASSERT_TRUE(engine::testing::RunUntil([&] { return body->isGrounded(); }, 1200)) << "never landed";

  // Touching the coin takes it: hidden at once, back after the respawn time of 10 s.
  ASSERT_EQ(area.importer->FieldItemGimmickDic().count(coin), 1u);
  auto* item = area.importer->FieldItemGimmickDic().at(coin)->GetComponent<FieldItemGimmick>();
  ASSERT_TRUE(item->IsRegistered());
  ASSERT_EQ(item->FieldItemObject(), coin);
  ASSERT_EQ(FieldItemRepository::GetInstance()->ItemRespawnTime(), 10);
  const engine::Vector3 coinAt = coin->transform().position();
  area.actor->Teleport({4, 0.05f, 0}, engine::Quaternion::Identity());
  area.walker->target = engine::Vector3{4, 0, -3};
  ASSERT_TRUE(engine::testing::RunUntil([&] { return !coin->IsActiveSelf(); }, 300)) << "never taken";
  EXPECT_TRUE(item->IsCooldown());
  EXPECT_EQ(FieldItemRepository::GetInstance()->CurrentItemCount(), 1);
  EXPECT_TRUE(std::any_of(sounds->Calls().begin(), sounds->Calls().end(), [](const auto& c) { return c.seId == 49; }))
      << "the pick-up sound";
  area.actor->Teleport({0, 0.05f, 8}, engine::Quaternion::Identity());
  engine::testing::AdvanceSeconds(9.8);
  EXPECT_FALSE(coin->IsActiveSelf()) << "back before its respawn time";
  engine::testing::AdvanceSeconds(0.4);
  EXPECT_TRUE(coin->IsActiveSelf());
  EXPECT_TRUE(item->IsGettable());
  engine::testing::AdvanceSeconds(0.7);
  EXPECT_LT((coin->transform().position() - coinAt).magnitude(), 1e-3f) << "risen back to its place";
  EXPECT_EQ(FieldItemRepository::GetInstance()->CurrentItemCount(), 1);
}

}  // namespace
}  // namespace hv

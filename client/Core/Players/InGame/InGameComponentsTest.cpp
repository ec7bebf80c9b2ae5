// The area scene's small components: the avatar held still during the build, the
// respawn after a long fall, and the debug menu's cache buttons.
#include "Core/Players/InGame/CacheManager.h"
#include "Core/Players/Character/NormalMovementTestSupport.h"
#include "Core/Players/InGame/PlayerRespawner.h"
#include "Core/Players/InGame/UserManager.h"

#include "Base/ServiceLocatorTestScope.h"
#include "Core/World/Area/AreaBuilderBase.h"
#include "Core/Services/SaveData/UserDataKey.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Services/Cache/CacheService.h"
#include "Core/Services/Debug/ICacheDebugMenuClicks.h"
#include "Core/Players/Character/NormalMovement.h"
#include "Core/Services/SaveData/SaveDataService.h"

#include "engine/Core/Testing.h"
#include "engine/Physics/CharacterActor.h"
#include "engine/Reactive/Subject.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Storage/Preferences.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace hv {
namespace {

using engine::SceneObject;
using engine::testing::AdvanceSeconds;
using engine::testing::RunFrames;

// A builder whose area is "built" when the test says so.
class FinishedByHand : public AreaBuilderBase {
 public:
  // Lets a test choose the moment at which everything waiting for the build goes on.
  void Finish() { Complete(); }
};

// Puts one player in mid-air with nothing below, so that its time without stable ground grows as
// soon as frames run. The builder starts unfinished, and each test decides whether it ever
// completes.
class InGameComponentsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    builder = SceneObject::Create("Builder")->AddComponent<FinishedByHand>();
    auto* player = SceneObject::Create("LocalPlayer");
    player->transform().SetPosition({0, 50, 0});  // in the air, over nothing
    actor = player->AddComponent<engine::CharacterActor>();
    movement = hv::testing::WireNormalMovement(player->AddComponent<NormalMovement>());
    // Respawns are seen only through the teleports they cause, so the tests count these.
    actor->OnTeleport([this](engine::Vector3, engine::Vector3) { ++teleports; }).AddTo(subscriptions);
  }
  // The teleport handler writes to a member of this fixture, so it is cut off before the members
  // are destroyed.
  void TearDown() override { subscriptions.Dispose(); }

  // Declared first and so destroyed last: the services below are gone before the loop ends.
  engine::testing::TestLoop loop;
  testing::ServiceLocatorTestScope services;
  FinishedByHand* builder = nullptr;
  engine::CharacterActor* actor = nullptr;
  NormalMovement* movement = nullptr;
  int teleports = 0;
  engine::CompositeDisposable subscriptions;
};

TEST_F(InGameComponentsTest, TheAvatarIsHeldStillUntilTheAreaIsBuilt) {
  auto* manager = SceneObject::Create("UserManager")->AddComponent<UserManager>();
  manager->Constructor(actor, builder);
  RunFrames(2);
  EXPECT_TRUE(actor->isKinematic());
  // Three more seconds without a finished build show that the hold depends on the builder and not
  // on a time limit.
  AdvanceSeconds(3);
  EXPECT_TRUE(actor->isKinematic());
  builder->Finish();
  RunFrames(2);
  EXPECT_FALSE(actor->isKinematic());

  // A manager destroyed during the build leaves the lock as it is and ends quietly.
  auto* early = SceneObject::Create("UserManager")->AddComponent<UserManager>();
  // This manager needs a builder of its own: the fixture's one is already complete and would not
  // keep it waiting.
  early->Constructor(actor, SceneObject::Create("Builder2")->AddComponent<FinishedByHand>());
  RunFrames(2);
  EXPECT_TRUE(actor->isKinematic());
  // The frames after the destruction give the abandoned wait a chance to end; the test passes if
  // nothing fails while they run.
  engine::Destroy(&early->object());
  RunFrames(2);
}

TEST_F(InGameComponentsTest, TheTutorialSceneDoesNotHoldTheAvatar) {
  auto& scenes = engine::SceneManager::Instance();
  // An empty scene is enough, since only its name matters here. It is loaded additively to keep
  // the objects the fixture has made.
  scenes.RegisterScene(UserManager::TutorialSceneName, [](engine::Scene&) {});
  ASSERT_NE(scenes.LoadScene(UserManager::TutorialSceneName, engine::LoadSceneMode::Additive), nullptr);
  auto* manager = SceneObject::Create("UserManager")->AddComponent<UserManager>();
  manager->Constructor(actor, builder);
  RunFrames(2);
  // The builder was never finished, so the avatar is free because of the loaded scene and not
  // because a build ended.
  EXPECT_FALSE(actor->isKinematic());
}

// Two clocks run here: the fall starts with the first frame, the respawner's delay only with the
// finished build. After 10 s of loading and 49.5 s more, the fall has lasted about 59.5 s but the
// delay only 49.5 s, so nothing may happen yet. One more second takes the delay past 50 s.
TEST_F(InGameComponentsTest, AFallOfMoreThanFiftySecondsRespawnsButNotBeforeFiftySecondsAfterTheBuild) {
  // As the app loads: its default reason blocks respawning until a world is built.
  NormalMovement::Init(ServiceLocator::Get<RespawnAvailability>(), ServiceLocator::Get<VerticalMovementParameters>(),
                       ServiceLocator::Get<PhysicsService>());
  ASSERT_FALSE(ServiceLocator::Get<RespawnAvailability>()->IsRespawnAvailable());
  auto* respawner = SceneObject::Create("Respawner")->AddComponent<PlayerRespawner>();
  respawner->Construct(movement, actor, builder, ServiceLocator::Get<RespawnAvailability>());
  AdvanceSeconds(10);  // falling all along, the area still loading
  builder->Finish();
  // The respawner notices the finished build by polling, so it needs a frame before its delay can
  // start.
  RunFrames(1);
  ASSERT_GT(actor->notStableGroundedTime(), 10.f);
  AdvanceSeconds(49.5);
  EXPECT_GT(actor->notStableGroundedTime(), 50.f);
  EXPECT_EQ(teleports, 0) << "the respawner waits 50 s from the build";
  EXPECT_FALSE(respawner->IsChecking());
  AdvanceSeconds(1);
  EXPECT_TRUE(respawner->IsChecking());
  // Once checking is on, every update may respawn, so the test asks for at least one teleport and
  // not for an exact number.
  EXPECT_GE(teleports, 1);
}

// The builder is never finished, so the respawner does not start checking by itself and each
// teleport comes from a direct call to Respawn. The calls fall at about 0, 45 and 51 s of falling,
// on both sides of the 50 s limit.
TEST_F(InGameComponentsTest, RespawnNeedsMoreThanFiftySecondsWithoutStableGround) {
  auto* respawner = SceneObject::Create("Respawner")->AddComponent<PlayerRespawner>();
  respawner->Construct(movement, actor, builder, ServiceLocator::Get<RespawnAvailability>());
  RunFrames(1);
  respawner->Respawn();
  EXPECT_EQ(teleports, 0) << "just started falling";
  AdvanceSeconds(45);
  respawner->Respawn();
  EXPECT_EQ(teleports, 0);
  AdvanceSeconds(6);
  respawner->Respawn();
  EXPECT_EQ(teleports, 1);
  // A respawn-blocking reason is obeyed.
  auto* respawn = ServiceLocator::Get<RespawnAvailability>();
  respawn->SetRespawnAvailable(false, NormalMovement::RespawnAvailableFilters::JumpCount);
  respawner->Respawn();
  EXPECT_EQ(teleports, 1);
  respawn->SetRespawnAvailable(true, NormalMovement::RespawnAvailableFilters::JumpCount);
}

// Each button is a subject the test can fire: OnNext on it stands for one click.
class FakeCacheMenu final : public ICacheDebugMenuClicks {
 public:
  engine::Observable<engine::Unit> OnClickClearAvatarCache() const override { return avatar.AsObservable(); }
  engine::Observable<engine::Unit> OnClickClearBuildingCache() const override { return building.AsObservable(); }
  engine::Observable<engine::Unit> OnClickClearFirstPlayFlag() const override { return firstPlay.AsObservable(); }
  engine::Observable<engine::Unit> OnClickClearUserID() const override { return userId.AsObservable(); }
  engine::Observable<engine::Unit> OnClickClearAllCache() const override { return all.AsObservable(); }
  engine::Subject<engine::Unit> avatar, building, firstPlay, userId, all;
};

TEST(CacheManagerTest, TheDebugButtonsClearWhatTheyNameAndEndWithTheScope) {
  engine::testing::TestLoop loop;
  testing::ServiceLocatorTestScope services;
  auto* menu = new FakeCacheMenu();
  ServiceLocator::Add<ICacheDebugMenuClicks>(menu);
  auto* saveData = ServiceLocator::Get<SaveDataService>();
  saveData->Save(UserDataKey::GetIsFirstPlayKey(), 1);
  saveData->Save(UserDataKey::GetUsernameKey(), std::string("Rin"));
  // No single button names this key, so its removal later shows that clearing everything reaches
  // further than the separate buttons do.
  saveData->Save(UserDataKey::GetLotteryKey(), 7);
  const std::filesystem::path avatars = CacheManager::AvatarCachePath();
  std::filesystem::create_directories(avatars / "skins");
  // A file inside a subfolder makes sure the clearing removes a whole tree and not just an empty
  // folder.
  std::ofstream(avatars / "skins" / "a.vrm") << "model";

  CacheManager manager(saveData, ServiceLocator::Get<CacheService>(), menu);
  manager.Start();
  menu->avatar.OnNext({});
  // This can be checked without running a frame, because the handler does its work inside the
  // click.
  EXPECT_FALSE(std::filesystem::exists(avatars));
  menu->avatar.OnNext({});  // no folder: nothing happens
  menu->firstPlay.OnNext({});
  EXPECT_FALSE(engine::Preferences::Default().HasKey(UserDataKey::GetIsFirstPlayKey()));
  // The name must outlive the click on the first-play button: each button removes only its own
  // key.
  EXPECT_EQ(saveData->Load<std::string>(UserDataKey::GetUsernameKey()), "Rin");
  menu->userId.OnNext({});
  // The repository is read again: the user is nameless now.
  EXPECT_EQ(saveData->Load<std::string>(UserDataKey::GetUsernameKey()), "");
  ASSERT_NE(ServiceLocator::Get<UserRepositorySlot>()->current, nullptr);
  EXPECT_EQ(ServiceLocator::Get<UserRepositorySlot>()->current->UserData()->Username(), "");

  // Everything, on a fresh install without an avatar folder: no error.
  auto clearing = manager.ClearAllCache();
  // The file cache finishes on a worker, so the test waits in real time and keeps running frames
  // until the task is complete.
  ASSERT_TRUE(engine::testing::RunUntilReal([&] {
    RunFrames(1);
    return clearing.IsCompleted();
  }));
  clearing.Result();
  EXPECT_FALSE(engine::Preferences::Default().HasKey(UserDataKey::GetLotteryKey()));

  manager.Dispose();
  // Clearing everything has removed this key, so it is saved again to give the click after Dispose
  // something it could wrongly delete.
  saveData->Save(UserDataKey::GetIsFirstPlayKey(), 1);
  menu->firstPlay.OnNext({});
  EXPECT_TRUE(engine::Preferences::Default().HasKey(UserDataKey::GetIsFirstPlayKey())) << "disposed: no longer follows";
  // Empties the preferences so that the keys saved here do not reach a later test.
  engine::Preferences::Default().DeleteAll();
}

// A null menu makes Start return before it subscribes to anything. The key that survives the late
// menu's click proves that Start does not look for a menu again.
TEST(CacheManagerTest, WithoutADebugMenuItFollowsNothing) {
  engine::testing::TestLoop loop;
  testing::ServiceLocatorTestScope services;
  // TryGet hands over null here, as no menu has been added yet.
  CacheManager manager(ServiceLocator::Get<SaveDataService>(), ServiceLocator::Get<CacheService>(),
                       ServiceLocator::TryGet<ICacheDebugMenuClicks>());
  manager.Start();
  EXPECT_EQ(ServiceLocator::TryGet<ICacheDebugMenuClicks>(), nullptr) << "the optional menu is not made";
  // A menu that comes later is not followed: the manager looked for one at its start.
  auto* menu = new FakeCacheMenu();
  ServiceLocator::Add<ICacheDebugMenuClicks>(menu);
  auto* saveData = ServiceLocator::Get<SaveDataService>();
  saveData->Save(UserDataKey::GetIsFirstPlayKey(), 1);
  menu->firstPlay.OnNext({});
  EXPECT_TRUE(engine::Preferences::Default().HasKey(UserDataKey::GetIsFirstPlayKey()));
  manager.Dispose();
  engine::Preferences::Default().DeleteAll();
}

}  // namespace
}  // namespace hv

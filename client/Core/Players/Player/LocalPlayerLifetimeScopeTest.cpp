// The local player's template wired by its scope below a world scope that holds the
// room channel's sender and receiver, as the world scene's scope does.
#include "AV/SoundEffectServiceFake.h"
#include "AV/VibrationServiceFake.h"
#include "Base/ServiceLocatorTestScope.h"
#include "Core/Players/PlayerBindings.h"
#include "Core/Players/Player/LocalPlayerLifetimeScope.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/World/Area/IAreaScenePreProcesses.h"
#include "Core/Players/Local/LocalPlayerAnimationSender.h"
#include "Core/Players/Local/LocalPlayerEventSenders.h"
#include "Core/Players/Local/LocalPlayerInfoSender.h"
#include "Core/Players/Local/LocalPlayerJumpSender.h"
#include "Core/Players/Local/LocalPlayerMoveSender.h"
#include "Core/Room/Socket/RoomChannelTestSupport.h"
#include "Core/Room/Socket/RoomPartsTestSupport.h"
#include "Localize/StandInLocalizationService.h"

#include "engine/Core/Testing.h"
#include "engine/Reactive/Subject.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace hv {
namespace {

// Stands in for the avatar that the scope looks up by interface; without one under the player the
// build would throw. It has no pivot and ignores scaling.
class TemplateAvatar : public engine::Behaviour, public ILocalPlayerAvatar {
 public:
  engine::Transform* PlayerPivotTransform() const override { return nullptr; }
  void UpdateScale(float) override {}
};

// One object plays both the source and the report of status taps, so the world scope can register
// the same pointer under each interface.
struct Taps : IPlayerStatusTapSource, IPlayerStatusTapReport {
  engine::Subject<engine::SceneObject*> taps;
  engine::Observable<engine::SceneObject*> RaycastTargetSubject() const override { return taps.AsObservable(); }
  void OnClickedLocalPlayerStatusButton(std::shared_ptr<const IReaderUserData>) override {}
};

struct NoPreProcesses final : IAreaScenePreProcesses {
  void AddPreProcess(std::function<engine::Task<void>()>) override {}
};

// What the world scene's scope gives the players below it.
class WorldScope : public engine::LifetimeScope {
 public:
  // Static because AddComponent creates the scope without arguments. SetUp fills these before it
  // adds the scope, and Configure reads them.
  static inline std::shared_ptr<WSClientSender> sender;
  static inline std::shared_ptr<WSClientReceiver> receiver;
  static inline Taps* taps = nullptr;

 protected:
  void Configure(engine::ScopeBuilder& b) override {
    b.AddInstance(sender);
    b.AddInstance(receiver);
    // Looked up among the components, so the handler has to be on the world object before this
    // scope is added.
    b.AddComponentFound<GetItemHandler>();
    b.AddInstance<IPlayerStatusTapSource>(taps);
    b.AddInstance<IPlayerStatusTapReport>(taps);
  }
};

class LocalPlayerLifetimeScopeTest : public ::testing::Test {
 protected:
  // Services come first, then the user repository, then the channel's two ends, and the world
  // last, because its scope registers what the earlier lines made.
  void SetUp() override {
    ServiceLocator::Add<IRoomChannel>(channel);
    ServiceLocator::Add<IAreaScenePreProcesses>(new NoPreProcesses());
    StandInLocalizationService::Install();
    // What the world's pick-up handler is handed.
    ServiceLocator::Add<ISoundEffectService>(new SoundEffectServiceFake());
    ServiceLocator::Add<IVibrationService>(new VibrationServiceFake());
    UserRepository::Init();
    data = std::make_shared<WSClientData>();
    WorldScope::sender = std::make_shared<WSClientSender>(data, hv::testing::SenderCollaborators());
    WorldScope::receiver = std::make_shared<WSClientReceiver>(engine::FrameLoop::Current().GetPostTarget(),
        hv::testing::ReceiverCollaborators());
    WorldScope::taps = &taps;
    world = engine::SceneObject::Create("World");
    world->AddComponent<GetItemHandler>();
    world->AddComponent<WorldScope>();
  }
  void TearDown() override {
    // The world goes before the statics are reset, so players ending with it can still reach the
    // sender. A test that destroyed the world itself has set the pointer to null.
    if (world) engine::DestroyNow(world);
    // Statics outlive the fixture; without the resets the next test would start with this one's
    // sender and receiver still held.
    WorldScope::sender.reset();
    WorldScope::receiver.reset();
    data.reset();
  }

  // The template's objects, inactive until its scope is on (as a template instance).
  engine::SceneObject* Template(bool withEmotes = true) {
    auto* player = engine::SceneObject::Create("LocalPlayer", world);
    // Switched off before any component is added, so none of them starts before the scope has
    // injected it.
    player->SetActive(false);
    player->AddComponent<engine::CharacterActor>();
    player->AddComponent<LocalPlayer>();
    player->AddComponent<TemplateAvatar>();
    // The one optional part: leaving it out gives the incomplete template for the failing build.
    if (withEmotes) player->AddComponent<EmoteController>();
    player->AddComponent<NormalMovement>();
    player->AddComponent<CharacterStateController>();
    player->AddComponent<PlayerStatusManager>();
    player->AddComponent<LocalPlayerInfoSender>();
    player->AddComponent<LocalPlayerMoveSender>();
    player->AddComponent<LocalPlayerJumpSender>();
    player->AddComponent<LocalPlayerAnimationSender>();
    player->AddComponent<LocalPlayerEmoteSender>();
    player->AddComponent<LocalPlayerCustomizeSender>();
    player->AddComponent<LocalPlayerGachaExecuteSender>();
    player->AddComponent<LocalPlayerWeakPointDamageMultiplierSender>();
    player->AddComponent<LocalPlayerGetter>();
    player->AddComponent<LocalPlayerStatusButton>();
    return player;
  }

  engine::testing::TestLoop loop;
  // Declared after the loop and before the rest, so the player services are bound by the time
  // SetUp adds its fakes.
  hv::testing::ServiceLocatorTestScope services{BindPlayerServices};
  testing::FakeRoomChannel* channel = new testing::FakeRoomChannel();
  Taps taps;
  std::shared_ptr<WSClientData> data;
  engine::SceneObject* world = nullptr;
};

TEST_F(LocalPlayerLifetimeScopeTest, TheScopeWiresThePlayerAndItsSendersWithTheWorldsChannel) {
  auto* player = Template();
  // The scope is added last, when all the parts it looks up are already on the object.
  auto* scope = player->AddComponent<LocalPlayerLifetimeScope>();
  player->SetActive(true);
  ASSERT_TRUE(scope->IsBuilt());

  auto* local = player->GetComponent<LocalPlayer>();
  // Resolving by interface must give the very component on the player, not a second instance.
  EXPECT_EQ(scope->Resolve<IPlayer>(), static_cast<IPlayer*>(local));
  EXPECT_EQ(scope->Resolve<WSClientSender>(), WorldScope::sender.get());
  // Compares addresses: the scope passes on the repository's own user data, not a copy.
  EXPECT_EQ(scope->Resolve<IReaderUserData>(), ServiceLocator::Get<UserRepositorySlot>()->current->UserData().get());
  EXPECT_EQ(local->LocalCharacterActor(), player->GetComponent<engine::CharacterActor>());
  // The getter is not registered by the scope. It knows the player only because the scope injects
  // the other components of the template as well.
  EXPECT_EQ(player->GetComponent<LocalPlayerGetter>()->GetLocalPlayer(), local);

  // The senders were handed the world's sender: the multiplier goes out at start.
  engine::testing::AdvanceSeconds(1.1);
  bool sawMultiplier = false;
  for (const auto& frame : channel->FramesOf("bmsg")) {
    // The quotes are searched with backslashes because the message is JSON text carried as a
    // string inside the frame's data.
    sawMultiplier |= frame.data.find(R"(\"ua\":112)") != std::string::npos;
  }
  EXPECT_TRUE(sawMultiplier);

  // The world ends with the player in it (at size 2): the size is restored and told
  // while the world's sender lives, and the player's own end sends nothing after it.
  local->ResizePlayer(2.f);
  // Destroying the world takes the player below it along, which ends both scopes in one call.
  engine::DestroyNow(world);
  // Keeps TearDown from destroying the same object again.
  world = nullptr;
  // The user repository is held by the service slot, not the world, so the restored size can still
  // be read.
  EXPECT_EQ(ServiceLocator::Get<UserRepositorySlot>()->current->UserData()->Size(), 1.f);
}

TEST_F(LocalPlayerLifetimeScopeTest, ATemplateWithoutAPartFailsItsBuildNamingIt) {
  auto* player = Template(/*withEmotes=*/false);
  auto* scope = player->AddComponent<LocalPlayerLifetimeScope>();
  // Without this, adding or activating the scope could build it outside the try block. The
  // explicit Build puts the exception where the test catches it.
  scope->SetBuildOnCreate(false);
  try {
    scope->Build();
    FAIL() << "built without an EmoteController";
  } catch (const engine::InvalidOperationException& e) {
    // Checks for the type's name in the message, since a bare failure would not tell a template's
    // builder which part is absent.
    EXPECT_NE(std::string(e.what()).find("EmoteController"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace hv

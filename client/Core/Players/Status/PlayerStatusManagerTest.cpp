/*
 * Drives PlayerStatusManager through the shared status repository and checks three results: the
 * speed limits, the particle effects and the status records handed to the room channel. The
 * fixture builds a player with a movement component and stopped effects; a test then calls Wire,
 * sets flags on the repository and reads the limits through Now. Sent lets one send tick pass,
 * decodes the channel's frames and empties them, so a call reports only what came since the last
 * one.
 */
#include "Base/ServiceLocatorTestScope.h"
#include "Core/Players/Character/NormalMovementTestSupport.h"
#include "Core/Players/PlayerBindings.h"
#include "Core/Records/Player/PlayerRecordReader.h"
#include "Core/Records/Socket/RecordText.h"
#include "Core/World/Gimmick/Contracts/MovementParameters.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Players/Status/PlayerStatusManager.h"
#include "Core/Room/Socket/RoomChannelTestSupport.h"
#include "Core/Room/Socket/WSClientSender.h"
#include "Core/Room/Socket/RoomPartsTestSupport.h"
#include "Localize/StandInLocalizationService.h"

#include "engine/Core/Testing.h"
#include "engine/Physics/CharacterActor.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace hv {
namespace {

struct Speeds {
  float run;
  float walk;
  float jump;
};

class PlayerStatusManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ServiceLocator::Add<IRoomChannel>(channel);
    StandInLocalizationService::Install();
    UserRepository::Init();
    ServiceLocator::Get<UserRepositorySlot>()->current->SetUID(42);
    data = std::make_shared<WSClientData>();
    sender = std::make_shared<WSClientSender>(data, hv::testing::SenderCollaborators());
    player = engine::SceneObject::Create("LocalPlayer");
    player->AddComponent<engine::CharacterActor>();
    walk = hv::testing::WireNormalMovement(player->AddComponent<NormalMovement>());
    // The walking limit that must be back once the effects have ended.
    walk->planarMovementParameters->baseSpeedLimit = 4.f;
    poison = engine::SceneObject::Create("Poison", player)->AddComponent<engine::ParticleRenderer>();
    // A child of the poison effect, there to show that starting and stopping reach nested
    // renderers too.
    poisonChild = engine::SceneObject::Create("Bubbles", &poison->object())->AddComponent<engine::ParticleRenderer>();
    fire = engine::SceneObject::Create("Fire", player)->AddComponent<engine::ParticleRenderer>();
    // All effects start stopped, so one found playing later was started by a status change.
    for (auto* fx : {poison, poisonChild, fire}) fx->Stop();
  }
  void TearDown() override {
    // The player goes before the sender, because its manager holds the sender as a raw pointer. A
    // test that has destroyed the player itself sets the pointer to null, which skips this step.
    if (player) engine::DestroyNow(player);
    sender.reset();
    data.reset();
  }

  // Called by the tests and not by SetUp, so that a test can change a limit first and have the
  // manager take that value as its default. The effects are handed over before Construct, and one
  // frame runs before the manager is used.
  PlayerStatusManager* Wire() {
    auto* manager = player->AddComponent<PlayerStatusManager>();
    manager->SetEffects(poison, fire);
    manager->Construct(walk, sender.get(), ServiceLocator::Get<PlanarMovementLimits>(),
                       ServiceLocator::Get<VerticalMovementParameters>());
    engine::testing::RunFrames(1);
    return manager;
  }
  // Run and jump come from the services and stay readable after the player is destroyed; walk then
  // reads 0.
  Speeds Now() const {
    // The walking limit is the movement's own: gone with the player.
    return {ServiceLocator::Get<PlanarMovementLimits>()->BoostSpeedLimit,
            player ? walk->planarMovementParameters->baseSpeedLimit : 0.f,
            ServiceLocator::Get<VerticalMovementParameters>()->jumpSpeed};
  }
  // The Change_Status records handed to the channel, in order.
  std::vector<std::pair<PlayerStatusType, bool>> Sent() {
    engine::testing::AdvanceSeconds(1.1);  // one send tick without a world socket
    std::vector<std::pair<PlayerStatusType, bool>> out;
    for (const auto& frame : channel->FramesOf("bmsg")) {
      std::vector<std::string> records;
      // A frame may carry several records. Frames that are no batch and records of other types are
      // passed over, so the expected lists hold status changes alone.
      if (SplitRecordText(frame.data, records) != RecordTextKind::Batch) continue;
      for (const auto& r : records) {
        if (ReadRecordHeader(r)->ua != static_cast<int32_t>(WSDataType::Change_Status)) continue;
        auto status = WSSyncData<SyncPlayerStatusData>::ConvertTo(r);
        out.emplace_back(status.playerStatusType, status.isActive);
      }
    }
    // Without this a second call would report the same records again.
    channel->frames.clear();
    return out;
  }
  static PlayerStatusRepository* Status() { return PlayerStatusRepository::GetOrCreateInstance(); }

  // Declared first and so destroyed last, after the service scope and the shared pointers below.
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services{BindPlayerServices};
  testing::FakeRoomChannel* channel = new testing::FakeRoomChannel();
  std::shared_ptr<WSClientData> data;
  std::shared_ptr<WSClientSender> sender;
  NormalMovement* walk = nullptr;
  engine::SceneObject* player = nullptr;
  engine::ParticleRenderer* poison = nullptr;
  engine::ParticleRenderer* poisonChild = nullptr;
  engine::ParticleRenderer* fire = nullptr;
};

TEST_F(PlayerStatusManagerTest, SpeedsComeBackOnlyWhenEveryEffectHasEnded) {
  Wire();
  using T = PlayerStatusType;
  Status()->SetStatus(T::Poison, true);
  EXPECT_TRUE(poison->isPlaying());
  EXPECT_TRUE(poisonChild->isPlaying());
  EXPECT_FALSE(fire->isPlaying());
  // Both limits land on one value: 8 / 3 is a third of the run limit 8 and two thirds of the walk
  // limit 4. The jump speed is halved, from 10 to 5.
  EXPECT_NEAR(Now().run, 8.f / 3.f, 1e-5f);
  EXPECT_NEAR(Now().walk, 8.f / 3.f, 1e-5f);
  EXPECT_FLOAT_EQ(Now().jump, 5.f);

  Status()->SetStatus(T::Fire, true);
  // Ending one effect while another is on must not bring the default speeds back.
  Status()->SetStatus(T::Fire, false);
  // Poison is still on: the player stays slowed.
  EXPECT_TRUE(poison->isPlaying());
  EXPECT_FALSE(fire->isPlaying());
  EXPECT_NEAR(Now().run, 8.f / 3.f, 1e-5f);
  EXPECT_FLOAT_EQ(Now().jump, 5.f);

  Status()->SetStatus(T::Poison, false);
  EXPECT_FALSE(poison->isPlaying());
  EXPECT_FALSE(poisonChild->isPlaying());
  EXPECT_FLOAT_EQ(Now().run, 8.f);
  EXPECT_FLOAT_EQ(Now().walk, 4.f);
  EXPECT_FLOAT_EQ(Now().jump, 10.f);

  // A flag set to the value it has still repeats the record.
  Status()->SetStatus(T::Poison, false);
  // Five SetStatus calls, five records in the order of the calls.
  EXPECT_EQ(Sent(), (std::vector<std::pair<T, bool>>{
                        {T::Poison, true}, {T::Fire, true}, {T::Fire, false}, {T::Poison, false}, {T::Poison, false}}));
}

TEST_F(PlayerStatusManagerTest, DefaultsAreTheSpeedsAtWiringAndLeavingTheAreaRestoresThem) {
  // A game slowed the run limit before the player was wired: that is the default.
  ServiceLocator::Get<PlanarMovementLimits>()->BoostSpeedLimit = 6.f;
  auto* manager = Wire();
  EXPECT_FLOAT_EQ(manager->DefaultRunSpeed(), 6.f);
  Status()->SetStatus(PlayerStatusType::Fire, true);
  // A third of the default taken at wiring: 6 / 3 = 2.
  EXPECT_FLOAT_EQ(Now().run, 2.f);

  // The player leaves the area burning: the run's speeds are not left slowed, and the
  // next area starts without the flags.
  engine::DestroyNow(player);
  // Keeps Now from reading the destroyed movement and TearDown from destroying the player twice.
  player = nullptr;
  EXPECT_FLOAT_EQ(Now().run, 6.f);
  EXPECT_FLOAT_EQ(Now().jump, 10.f);
  EXPECT_FALSE(Status()->GetStatus(PlayerStatusType::Fire));
  // Only the flag set by the test was sent: clearing it when the player goes adds no record.
  EXPECT_EQ(Sent().size(), 1u);
}

}  // namespace
}  // namespace hv

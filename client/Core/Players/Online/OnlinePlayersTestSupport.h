#pragma once
// Test support of the remote players: a server clock that follows the test loop's
// manual clock, an animator controller with the parameters the replays drive, record
// texts as peers write them, and an area (receivers, generator with the standard
// template, online users table) on a fake room channel.
//
//   hv::testing::OnlinePlayersArea area;                 // after the loop and the services
//   area.Deliver(7, hv::WSDataType::Info, area.InfoJson(7, "Rin", area.MoveText({1, 0, 2})));
//   engine::testing::RunFrames(1);                       // the receiver posts; the frame publishes
//   ASSERT_NE(area.users->Find(7), nullptr);
//
// Test support only (header only).

#include "Core/Records/Player/PlayerRecords.h"
#include "Core/Records/Player/SyncPlayerMoveData.h"
#include "Core/Records/Socket/WSSyncData.h"
#include "Core/Players/Player/OnlinePlayerTemplate.h"
#include "Core/Services/Download/IUnixtimeService.h"
#include "Core/Players/Online/OnlinePlayer.h"
#include "Core/Players/Online/OnlinePlayerGenerator.h"
#include "Core/Players/Online/OnlinePlayerState.h"
#include "Core/Players/Online/OnlineUsersManager.h"
#include "Core/Players/Online/RemoteMovementParameters.h"
#include "Core/Room/Socket/RoomChannelTestSupport.h"
#include "Core/Room/Socket/WSClientOnlinePlayerReceiver.h"
#include "Core/Room/Socket/WSClientReceiver.h"
#include "Core/Room/Socket/RoomPartsTestSupport.h"

#include "engine/Animation/AnimatorController.h"
#include "engine/Core/Testing.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Data/RecordJson.h"
#include "engine/Scene/SceneObject.h"

#include <cstdint>
#include <memory>
#include <string>

namespace hv::testing {

// Server ms = a fixed base + the test loop's clock + `offsetMs`.
class LoopServerClock final : public IUnixtimeService {
 public:
  static constexpr int64_t kBaseMs = 1'767'225'600'000;
  int64_t UnixtimeMsecOnServer() const override {
    return kBaseMs + offsetMs + static_cast<int64_t>(engine::testing::TestLoop::Current()->Clock().Now() * 1000.0 + 1e-6);
  }
  int64_t UnixtimeSecOnServer() const override { return UnixtimeMsecOnServer() / 1000; }
  int64_t DiffServerTimeMsec() const override { return 0; }
  std::shared_ptr<const ServerTimeReading> Reading() const override { return reading_; }
  int64_t offsetMs = 0;

 private:
  std::shared_ptr<ServerTimeReading> reading_ = std::make_shared<ServerTimeReading>();
};

// A controller with every parameter the remote replays set, one state per listed name.
inline std::shared_ptr<engine::AnimatorController> RemotePlayerController(const std::string& name) {
  auto ctl = std::make_shared<engine::AnimatorController>(name);
  for (const char* f : {"PlanarSpeed", "Height", "AttackID", "ContinuousAttackPhase", "IsFront", "IsBlowAway", "Random"}) {
    ctl->AddParameter(f, engine::AnimatorParameterType::Float);
  }
  ctl->AddParameter("Grounded", engine::AnimatorParameterType::Bool, 1);
  ctl->AddParameter("Stable", engine::AnimatorParameterType::Bool, 1);
  for (const char* t : {"Dozeroz", "Rirozaz", "Minion", "Default", "BlowAway", "Throw"}) {
    ctl->AddParameter(t, engine::AnimatorParameterType::Trigger);
  }
  ctl->AddState("Idle", nullptr);
  ctl->AddState("BeforeAttack", nullptr);
  ctl->AddState("SitLoops", nullptr);
  return ctl;
}

inline std::string MoveText(engine::Vector3 position, engine::Vector3 velocity, int32_t warpCount, int64_t tms,
                            engine::Quaternion rotation = engine::Quaternion::Identity()) {
  return SyncPlayerMoveDataExtension::ConvertTo(position, velocity, rotation, warpCount, tms)->ToString();
}

inline SyncPlayerInfoData Info(uint32_t uid, std::string name, std::string move) {
  SyncPlayerInfoData info;
  info.uid = uid;
  info.userID = static_cast<int32_t>(uid) * 10;
  info.username = std::move(name);
  info.move = std::move(move);
  return info;
}

template <class T>
std::string RecordText(WSDataType kind, uint32_t uid, const T& data, int64_t time = 1) {
  return engine::RecordJson::ToJson(WSSyncData<T>{kind, uid, time, data});
}

class TestAreaScope : public engine::LifetimeScope {
 public:
  TestAreaScope(std::shared_ptr<WSClientReceiver> receiver, std::shared_ptr<WSClientOnlinePlayerReceiver> online)
      : receiver_(std::move(receiver)), online_(std::move(online)) {}

 protected:
  void Configure(engine::ScopeBuilder& b) override {
    b.AddInstance(receiver_);
    b.AddInstance(online_);
    b.AddComponentFound<OnlinePlayerGenerator>();
    b.AddComponentFound<OnlineUsersManager>();
    if (localActor) b.AddComponent(localActor);
    if (areaBuilder) b.AddComponent(areaBuilder);
  }

 public:
  // What the area's own scope hands the players, when a test has them.
  KitCharacterActor* localActor = nullptr;
  AreaBuilderBase* areaBuilder = nullptr;

 private:
  std::shared_ptr<WSClientReceiver> receiver_;
  std::shared_ptr<WSClientOnlinePlayerReceiver> online_;
};

// The area's remote-player parts on a FakeRoomChannel and a LoopServerClock, both
// registered by the constructor. Declare it after the loop and the service scope.
class OnlinePlayersArea {
 public:
  OnlinePlayersArea() : OnlinePlayersArea(nullptr, nullptr) {}
  // With the local actor and the area builder that the area's scope hands the players.
  OnlinePlayersArea(KitCharacterActor* localActor, AreaBuilderBase* areaBuilder,
                    std::shared_ptr<RemoteMovementParameters> movementParams = nullptr) {
    channel = new FakeRoomChannel();
    ServiceLocator::Add<IRoomChannel>(channel);
    clock = new LoopServerClock();
    ServiceLocator::Add<IUnixtimeService>(clock);
    Build(std::make_shared<WSClientReceiver>(engine::FrameLoop::Current().GetPostTarget(),
        hv::testing::ReceiverCollaborators()), localActor, areaBuilder, std::move(movementParams));
  }
  // On the room channel and server clock already registered, with the scene's receiver.
  explicit OnlinePlayersArea(std::shared_ptr<WSClientReceiver> sceneReceiver) { Build(std::move(sceneReceiver)); }
  ~OnlinePlayersArea() {
    if (root.Get()) engine::DestroyNow(root.Get());
    online.reset();
    receiver.reset();
  }
  OnlinePlayersArea(const OnlinePlayersArea&) = delete;
  OnlinePlayersArea& operator=(const OnlinePlayersArea&) = delete;

  static int64_t NowMs() { return ServiceLocator::Get<IUnixtimeService>()->UnixtimeMsecOnServer(); }

  // A record as the server relays it from `sender`; `claimedUid` is what the text says.
  void DeliverText(uint32_t sender, std::string text) { channel->Deliver(std::move(text), sender); }
  template <class T>
  void Deliver(uint32_t sender, WSDataType kind, const T& data, uint32_t claimedUid = 0) {
    DeliverText(sender, RecordText(kind, claimedUid ? claimedUid : sender, data, NowMs()));
  }
  // Delivers and lets the receiver publish (it posts; a frame runs what was posted).
  template <class T>
  void Receive(uint32_t sender, WSDataType kind, const T& data, uint32_t claimedUid = 0) {
    Deliver(sender, kind, data, claimedUid);
    engine::testing::RunFrames(1);
  }

  FakeRoomChannel* channel = nullptr;  // none on a real channel
  LoopServerClock* clock = nullptr;
  std::shared_ptr<WSClientReceiver> receiver;
  std::shared_ptr<WSClientOnlinePlayerReceiver> online;
  std::shared_ptr<RemoteMovementParameters> movement;
  engine::Ref<engine::SceneObject> root;
  OnlinePlayerGenerator* generator = nullptr;
  OnlineUsersManager* users = nullptr;

 private:
  // `movementParams`: the template's as given (the area's own hands it none); without
  // them, a "Walk" controller of the test's.
  void Build(std::shared_ptr<WSClientReceiver> sceneReceiver, KitCharacterActor* localActor = nullptr,
             AreaBuilderBase* areaBuilder = nullptr, std::shared_ptr<RemoteMovementParameters> movementParams = nullptr) {
    receiver = std::move(sceneReceiver);
    online = std::make_shared<WSClientOnlinePlayerReceiver>(*receiver);
    movement = std::move(movementParams);
    if (!movement) {
      movement = std::make_shared<RemoteMovementParameters>();
      movement->normalMovementController = RemotePlayerController("Walk");
    }
    engine::SceneObject* area = engine::SceneObject::Create("Area");
    root = area;
    area->SetActive(false);
    generator = engine::SceneObject::Create("OnlinePlayers", area)->AddComponent<OnlinePlayerGenerator>();
    generator->SetTemplate(CreateOnlinePlayerTemplate(&generator->object(), movement));
    users = area->AddComponent<OnlineUsersManager>();
    auto* scope = area->AddComponent<TestAreaScope>(receiver, online);
    scope->localActor = localActor;
    scope->areaBuilder = areaBuilder;
    area->SetActive(true);
  }
};

}  // namespace hv::testing

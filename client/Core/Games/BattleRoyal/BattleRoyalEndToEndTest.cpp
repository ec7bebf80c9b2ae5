// Three players of the battle royal against the in-process development server, in its
// battle-royal world: one through the client's own room channel, its game made by the
// custom-game host from the world's rules, two on sockets of their own accounts. They
// match into one group, the lowest uid hosts, the match starts on all of them, the last
// one standing wins, and the host brings the game back 3 s after its end. A fourth
// socket plays a member that is not host and tries to steer the group.
#include "Core/World/Area/PlayerSpawnerTestSupport.h"
#include "Core/UI/CoreServiceBindings.h"
#include "Core/Records/Socket/RoomChannelFrames.h"
#include "Core/Games/BattleRoyal/BattleRoyalPresenter.h"
#include "Core/Games/Host/CustomGameHandler.h"
#include "Core/World/MiniGame/MiniGameFlags.h"
#include "Core/Room/Online/RoomChannelTestSupport.h"
#include "Core/Room/Online/WSClientService.h"
#include "Core/Room/Socket/RoomPartsTestSupport.h"

#include "engine/Assets/AssetRegistry.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Testing.h"
#include "engine/Net/WebSocket.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace hv {
namespace {

using WSType = MatchingGamePresenterBase::WSType;

constexpr const char* kWorld = "novim-bomb";

// A lobby channel on a socket of its own account: the frames the client's channel
// writes, and the server's replies read with the client's own frame reader, handed to
// the lobby on the main thread as the engine's socket delivers them.
class SocketMatchingChannel : public IMatchingChannel {
 public:
  SocketMatchingChannel(std::string url, std::string token, std::string room, uint32_t uid)
      : socket_(std::move(url)), room_(std::move(room)), uid_(uid) {
    socket_.SetHandshakeHeader("Authorization", "Bearer " + token);
    listening_ = socket_.AddMessageListener([this](std::span<const uint8_t> bytes) {
      OnFrame(std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    });
  }

  // Connects and announces the player in the room; ends once the server has answered.
  engine::Task<void> Open() {
    auto connect = socket_.Connect();
    co_await connect;
    auto status = socket_.Send(nlohmann::json{{"action", "status"}, {"env", "dev"}, {"uid", std::to_string(uid_)},
                                              {"userId", 0}, {"userName", "Rin"}, {"profileImageUrl", ""},
                                              {"worldId", room_}, {"worldName", "w"}}
                                   .dump());
    co_await status;
    auto answered = engine::WaitUntil([this] { return present_; });
    co_await answered;
  }

  engine::Task<void> SendGroupMatching(WSMatchingType type, std::string groupId, std::string json) override {
    auto send = SendRaw("group-matching", ToKebabName(type), std::move(groupId), std::move(json));
    co_await send;
  }
  engine::Task<void> SendRoomMatching(WSMatchingType type, std::string json) override {
    auto send = SendRaw("room-matching", ToKebabName(type), "", std::move(json));
    co_await send;
  }
  engine::Observable<GroupMatchingData::Data> OnGroupMessageObservable() const override {
    return group_.AsObservable();
  }
  engine::Observable<RoomMatchingData::Data> OnRoomMessageObservable() const override {
    return roomMatching_.AsObservable();
  }
  uint32_t LocalUid() const override { return uid_; }

  engine::Task<void> SendRaw(std::string action, std::string type, std::string groupId, std::string json) {
    const std::string data = engine::RecordJson::ToJson(GroupMatchingData::Data(type, groupId, json));
    auto send = socket_.Send(
        nlohmann::json{{"action", action}, {"room", room_}, {"hn", std::to_string(uid_)}, {"data", data}}.dump());
    co_await send;
  }

 private:
  void OnFrame(const std::string& text) {
    const auto action = RoomChannelFrames::FindAction(text);
    if (!action) return;
    if (*action == "status" && text.find(R"("success":true)") != std::string::npos) present_ = true;
    if (*action != "group-matching") return;
    auto frame = RoomChannelFrames::ReadRelayed(text, false);
    if (!frame || frame->data.empty()) return;
    auto data = engine::RecordJson::FromJson<GroupMatchingData::Data>(frame->data.front());
    data.sender_uid = frame->senderUid.value_or(0);
    group_.OnNext(data);
  }

  engine::WebSocket socket_;
  engine::Disposable listening_;
  std::string room_;
  uint32_t uid_;
  bool present_ = false;
  engine::Subject<GroupMatchingData::Data> group_;
  engine::Subject<RoomMatchingData::Data> roomMatching_;
};

using Spawner = testing::RecordingPlayerSpawner;

// The other players run on devices of their own: the raid battle's app-wide switch of
// this process is the own player's alone, so theirs leave it be.
class OtherDeviceBattleRoyal : public BattleRoyalPresenter {
 public:
  void Setup() override {
    MatchingGamePresenterBase::Setup();
    gameType = GameType;
    maxWaitingTime = MaxWaitingTime;
    maxMembers = MaxMembers;
  }
};

struct Player {
  engine::Ref<BattleRoyalPresenter> presenter;
  std::shared_ptr<UserData> user = std::make_shared<UserData>();
  std::shared_ptr<SocketMatchingChannel> socket;  // none for the client's own channel
  Spawner* spawner = nullptr;
  double startedAt = -1;
};

class BattleRoyalEndToEndTest : public testing::RoomChannelFixture {
 protected:
  // The own player's uid is the highest: it is a guest that the host's frames steer
  // through the client's own channel, by the server's stamp.
  static constexpr uint32_t kOwnUid = 3003;
  static constexpr uint32_t kHostUid = 3001;

  BattleRoyalEndToEndTest() : RoomChannelFixture(hv::BindCoreServices) {}
  void TearDown() override {
    for (auto& p : players) {
      if (auto* presenter = p.presenter.Get()) engine::DestroyNow(&presenter->object());
    }
    if (host) engine::DestroyNow(&host->object());
    players.clear();
    sender.reset();
    data.reset();
    RoomChannelFixture::TearDown();
  }

  // A battle-royal game object as the template builds it, on `channel`.
  template <class Presenter>
  Presenter* BuildGame(engine::SceneObject* parent, std::shared_ptr<IMatchingChannel> channel, Player& player) {
    auto* root = engine::SceneObject::Create("battle-royal", parent);
    auto* view = root->AddComponent<BattleRoyalView>();
    view->SetParts(engine::SceneObject::Create("Host", root), engine::SceneObject::Create("Start", root),
                   engine::SceneObject::Create("Win", root));
    auto* presenter = root->AddComponent<Presenter>();
    presenter->Constructor(std::move(channel), nullptr, nullptr,
                           {ServiceLocator::Get<GimmickService>(), ServiceLocator::Get<UserRepositorySlot>(),
                            ServiceLocator::Get<MiniGameFlags>()});
    presenter->SetLocalUser(player.user);
    presenter->SetMatchingGameView(view);
    return presenter;
  }

  // Another player on a socket of a new account of its own, present in the room.
  std::shared_ptr<SocketMatchingChannel> Join(const std::string& name, uint32_t uid) {
    auto channel = std::make_shared<SocketMatchingChannel>(Server().WebSocketUrl(), SignUpTestUser(name), room, uid);
    auto open = channel->Open();
    EXPECT_TRUE(PumpUntil([&] { return open.IsCompleted(); })) << name;
    open.Result();
    return channel;
  }

  // Frames of 1/30 s with the network let in after each, until pred holds or `seconds`
  // of clock have passed.
  bool RunFor(double seconds, const std::function<bool()>& pred = [] { return false; }) {
    constexpr double kFrame = 1.0 / 30.0;
    for (double passed = 0; passed < seconds - 1e-9; passed += kFrame) {
      engine::testing::RunFrames(1, kFrame);
      std::this_thread::sleep_for(std::chrono::microseconds(300));
      engine::testing::RunFrames(1, 0.0);
      for (auto& p : players) {
        if (p.startedAt < 0 && p.presenter && p.presenter->IsGameStarted()) p.startedAt = engine::Time::time();
      }
      if (pred()) return true;
    }
    return pred();
  }
  bool All(const std::function<bool(BattleRoyalPresenter&)>& pred) {
    return std::all_of(players.begin(), players.end(), [&](Player& p) { return p.presenter && pred(*p.presenter); });
  }

  std::string room;
  std::shared_ptr<WSClientData> data;
  std::shared_ptr<WSClientSender> sender;
  std::vector<Player> players = std::vector<Player>(3);
  CustomGameHandler* host = nullptr;
  int gamesMade = 0;
  int othersMade = 0;
};

TEST_F(BattleRoyalEndToEndTest, ThreePlayersMatchTheEarliestMemberHostsTheLastOneWinsAndTheGameComesBack) {
  ASSERT_TRUE(EnterWorld("Mika", kWorld));
  room = AreaInformationService::CurrentWorldInfo()->socket().room();
  ASSERT_EQ(room, kWorld);
  auto user = ServiceLocator::Get<UserRepositorySlot>()->current;
  user->SetUID(kOwnUid);
  user->SetCurrentAddress(std::make_shared<Address>(kWorld, ""));
  data = std::make_shared<WSClientData>();
  data->SetRoomID(room);
  sender = std::make_shared<WSClientSender>(data, hv::testing::SenderCollaborators());
  Await(WSClientSender::SendStatus(ServiceLocator::Get<IRoomChannel>(), "area", room));
  data->SetPresentRoom(room);

  auto& assets = engine::AssetRegistry::Instance();
  assets.RegisterTemplate("CustomGame/battle-royal.template", [this](engine::SceneObject* parent) {
    ++gamesMade;
    players[0].user->SetUID(kOwnUid);
    auto channel = std::make_shared<RoomMatchingChannel>(sender.get(), ServiceLocator::Get<WSClientService>());
    auto* p = BuildGame<BattleRoyalPresenter>(parent, std::move(channel), players[0]);
    players[0].presenter = p;
    players[0].startedAt = -1;
    return &p->object();
  });
  for (const char* other : {"novim-craft", "raid-battle"}) {
    assets.RegisterTemplate(CustomGameHandler::TemplateAddress(other), [this, other](engine::SceneObject* parent) {
      ++othersMade;
      return engine::SceneObject::Create(other, parent);
    });
  }
  // The host starts with the world's rules and the area of the address: the battle royal
  // first, then the area's other games (empty here).
  host = engine::SceneObject::Create("Host")->AddComponent<CustomGameHandler>();
  host->Construct(ServiceLocator::Get<UserRepositorySlot>());
  players[0].spawner = engine::SceneObject::Create("Spawner")->AddComponent<Spawner>();
  host->SetPlayerSpawner(players[0].spawner);
  ASSERT_TRUE(RunFor(1.0, [&] { return gamesMade == 1 && othersMade == 2; }));

  for (uint32_t i = 1; i < 3; ++i) {
    players[i].user->SetUID(kHostUid + i - 1);
    players[i].socket = Join("Player" + std::to_string(i), kHostUid + i - 1);
    players[i].spawner = engine::SceneObject::Create("Spawner")->AddComponent<Spawner>();
    auto* p = BuildGame<OtherDeviceBattleRoyal>(nullptr, players[i].socket, players[i]);
    auto param = std::make_shared<CustomGameBase::Param>();
    param->PlayerSpawner = ComponentRef<IPlayerSpawner>(players[i].spawner);
    p->SetParam(param);
    p->Setup();
    players[i].presenter = p;
  }

  // A player with a unit stands on the raid's follower team until a match starts.
  user->SetTeamId("follower");
  // The first to walk in hosts, as the server says.
  players[1].presenter->OnEnterMatchingArea(1);
  ASSERT_TRUE(RunFor(3.0, [&] { return players[1].presenter->Members().size() == 1; }));
  for (auto& p : players) p.presenter->OnEnterMatchingArea(1);
  ASSERT_TRUE(RunFor(3.0, [&] { return All([](auto& p) { return p.Members().size() == 3; }); }));
  EXPECT_TRUE(players[1].presenter->IsHost()) << "the earliest member";
  EXPECT_FALSE(players[0].presenter->IsHost());
  EXPECT_FALSE(players[2].presenter->IsHost());

  // A member that is not host says that it waited long and that the match starts now.
  auto rogue = Join("Rogue", kOwnUid + 50);
  rogue->SendRaw("group-matching", "group-matching-join", "matching-battle_Royal-1", "").Forget();
  RunFor(1.5);
  rogue->SendRaw("group-matching", "group-matching-msg", "",
                 MatchingGamePresenterBase::WriteWSData({WSType::Waiting, 29, "matching-battle_Royal-1"}))
      .Forget();
  rogue->SendRaw("group-matching", "group-matching-msg", "",
                 MatchingGamePresenterBase::WriteWSData({WSType::Start, 0, "hijacked"}))
      .Forget();
  RunFor(1.0);
  for (auto& p : players) {
    EXPECT_FALSE(p.presenter->IsGameReady()) << p.user->UID();
    EXPECT_LT(p.presenter->WaitingTime(), 25) << p.user->UID();
  }
  rogue->SendRaw("group-matching", "group-matching-leave", "matching-battle_Royal-1", "").Forget();

  ASSERT_TRUE(RunFor(40.0, [&] { return All([](auto& p) { return p.IsGameStarted(); }); }));
  const std::string match = players[1].presenter->CurrentGroupID();
  EXPECT_EQ(match.size(), 36u);
  double first = 1e9, last = -1e9;
  for (auto& p : players) {
    EXPECT_EQ(p.presenter->CurrentGroupID(), match);
    EXPECT_EQ(p.spawner->targets, std::vector<std::string>{"1"});
    first = std::min(first, p.startedAt);
    last = std::max(last, p.startedAt);
  }
  // A record may wait a frame or two in the receiver's per-frame budget on a loaded machine.
  EXPECT_LE(last - first, 1.0 + 2.0 / 30) << "every player starts within one send tick";
  EXPECT_TRUE(ServiceLocator::Get<MiniGameFlags>()->IsRaidGameActive());
  EXPECT_FALSE(user->UserData()->TeamId()) << "in a match every other player is an opponent";

  // Two fall; the own player is the last one in the match group.
  players[1].user->AddHP(-1000);
  players[2].user->AddHP(-1000);
  ASSERT_TRUE(RunFor(3.0, [&] { return players[0].presenter->View()->WinView()->IsActiveSelf(); }));
  ASSERT_TRUE(RunFor(6.0, [&] { return All([](auto& p) { return p.CurrentGroupID().empty(); }); }));
  EXPECT_EQ(players[0].presenter->WinCount(), 1);
  EXPECT_EQ(players[1].presenter->WinCount(), 0);
  EXPECT_EQ(players[2].presenter->WinCount(), 0);
  EXPECT_EQ(players[0].spawner->targets.back(), "default");
  EXPECT_EQ(players[1].spawner->targets.size(), 1u) << "the fallen stay where they fell";
  EXPECT_FALSE(ServiceLocator::Get<MiniGameFlags>()->IsRaidGameActive());

  // The game ends (its object goes); the host makes it again 3 s later.
  engine::Destroy(&players[0].presenter->object());
  RunFor(2.8);
  EXPECT_EQ(gamesMade, 1);
  ASSERT_TRUE(RunFor(0.5, [&] { return gamesMade == 2; }));
  EXPECT_NE(players[0].presenter.Get(), nullptr);
}

}  // namespace
}  // namespace hv

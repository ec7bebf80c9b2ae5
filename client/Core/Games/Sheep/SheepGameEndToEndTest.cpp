// The sheep game between players through the in-process development server: this
// process's game (presenters, sheep objects, the room channel) against a second player
// on a plain socket that runs the same rules, and a third that sends forged records.
#include "Core/Games/Sheep/SheepGamePresenter.h"

#include "Core/World/Gimmick/Contracts/MovementParameters.h"
#include "Core/World/Gimmick/Markers/MarkerGimmicks.h"
#include "Core/World/Gimmick/Shared/GimmickService.h"
#include "Core/Room/Online/RoomChannelTestSupport.h"
#include "Core/Room/Online/WSClientService.h"
#include "Core/Room/Socket/WSClient.h"

#include "engine/Physics/Collider.h"
#include "engine/Physics/RigidBody.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace hv {
namespace {

using devserver::testing::TestWebSocket;
using Json = nlohmann::json;

constexpr uint32_t kUidB = 2002;
constexpr uint32_t kUidC = 3003;

// White pays 1 and is free; every other colour pays 2 and costs 3.
std::optional<SheepData> Template(SheepType type) {
  SheepData data;
  data.sheepType = type;
  data.woolValue = type == SheepType::White ? 1 : 2;
  data.buyPrice = type == SheepType::White ? 0 : 3;
  return data;
}

SheepController* MakePenSheep(SheepType type, engine::SceneObject& parent) {
  auto* object = engine::SceneObject::Create("Sheep", &parent);
  object->SetTag(SheepController::kTag);
  object->AddComponent<engine::RigidBody>();
  object->AddComponent<engine::BoxCollider>();
  engine::SceneObject::Create(SheepController::kWoolName, object);
  auto* sheep = object->AddComponent<SheepController>();
  sheep->SetSheepData(*Template(type));
  return sheep;
}

std::vector<std::string> Ids(const std::vector<SheepData>& pen) {
  std::vector<std::string> ids;
  for (const SheepData& s : pen) ids.push_back(s.sheepID);
  std::sort(ids.begin(), ids.end());
  return ids;
}

// A player on a plain socket of its own that plays by the same rules.
struct SocketPlayer : SheepGameState::Listener {
  SocketPlayer(std::unique_ptr<TestWebSocket> socket, std::string room, uint32_t uid)
      : socket(std::move(socket)), room(std::move(room)), uid(uid), state(Template, *this) {
    for (int32_t s = 1; s <= 3; ++s) state.AddPen(s);
  }
  void OnSheepShown(const SheepData&) override {}
  void OnSheepRemoved(const SheepData&) override {}
  bool OnSheepCarried(uint32_t, const SheepData&) override { return true; }
  void OnSheepReturned(const SheepData&) override {}

  bool SendMatching(const std::string& type, const std::string& json) {
    const std::string request =
        engine::RecordJson::ToJson(GroupMatchingData::Data(type, "", json));
    return socket->Send(Json{{"action", "room-matching"}, {"room", room}, {"hn", std::to_string(uid)}, {"data", request}}.dump());
  }
  // Joins the matching room and starts with the slot the server gave.
  bool Join() {
    if (!SendMatching("room-matching-join", "")) return false;
    for (int i = 0; i < 20; ++i) {
      auto data = ReadMatching();
      if (data && data->type == "room-matching-joined" && data->slot_number >= 0) {
        state.Start(data->slot_number + 1, uid);
        return true;
      }
    }
    return false;
  }
  void SendState(const SheepWSData& data) {
    SendMatching("room-matching-msg", engine::RecordJson::ToJson(data));
  }
  std::optional<RoomMatchingData::Data> ReadMatching(std::chrono::milliseconds timeout = std::chrono::milliseconds(500)) {
    auto frame = socket->Read(timeout);
    if (!frame) return std::nullopt;
    const Json parsed = Json::parse(*frame, nullptr, false);
    if (!parsed.is_object() || parsed.value("action", "") != "room-matching") return RoomMatchingData::Data{};
    auto data = engine::RecordJson::FromJson<RoomMatchingData::Data>(parsed.value("data", ""));
    data.sender_uid = static_cast<uint32_t>(std::stoul(parsed.value("hn", "0")));
    return data;
  }
  // Applies the next `count` records of the room, as the game does: the sender is the
  // stamp. A read that times out closes the socket, so only records sent are waited for.
  bool Receive(int count) {
    while (count > 0) {
      auto data = ReadMatching(std::chrono::seconds(5));
      if (!data) return false;
      if (data->type != "room-matching-msg") continue;
      --count;
      auto slot = SheepWSPresenter::SlotOf(*data, data->sender_uid);
      if (!slot) continue;
      state.Receive(engine::RecordJson::FromJson<SheepWSData>(data->json), data->sender_uid, *slot);
    }
    return true;
  }

  std::unique_ptr<TestWebSocket> socket;
  std::string room;
  uint32_t uid;
  SheepGameState state;
};

class SheepGameEndToEndTest : public testing::RoomChannelPartsFixture {
 protected:
  void TearDown() override {
    if (game) engine::DestroyNow(game);
    if (world) engine::DestroyNow(world);
    if (area) engine::DestroyNow(area);
    testing::RoomChannelPartsFixture::TearDown();
  }

  // The area's channel, and the sheep corner of the world: three pens, the shop's belt.
  std::string EnterArea(bool settle = true) {
    if (EnterAsFirstPlayer().empty()) return {};
    area = engine::SceneObject::Create("Area");
    area->AddComponent<WSClient>()->Construct(data, *hv::ServiceLocator::Get<hv::IRoomChannel>());
    if (settle) Advance(5.1);  // the room set-up, then the status with the room
    world = engine::SceneObject::Create("World");
    auto* gimmicks = ServiceLocator::Get<GimmickService>();
    for (int32_t slot = 1; slot <= 3; ++slot) {
      auto* point = engine::SceneObject::Create("SheepSpawn", world)->AddComponent<SheepSpawnPoint>();
      point->Init(std::to_string(slot));
      point->transform().SetPosition({10.f * slot, 0, 0});
      gimmicks->AddGimmick(point);
    }
    pen = engine::SceneObject::Create("Pen", world)->AddComponent<SheepArea>();
    pen->Init("1");
    gimmicks->AddGimmick(pen);
    for (const char* type : {"start", "end"}) {
      auto* marker = engine::SceneObject::Create("Belt", world)->AddComponent<SheepShopGimmick>();
      marker->Init(type);
      marker->transform().SetPosition({0, 0, type[0] == 's' ? -10.f : 10.f});
      gimmicks->AddGimmick(marker);
    }
    playerBody = engine::SceneObject::Create("Me", world);
    playerBody->SetTag(SheepController::kPlayerTag);
    playerCollider = playerBody->AddComponent<engine::BoxCollider>();
    playerBody->transform().SetPosition({0, -50, 0});  // touches only what a test hands it
    return AreaInformationService::CurrentWorldInfo()->socket().room();
  }

  // This process's game, joined first: slot 1.
  bool StartGame() {
    BuildGame();
    if (!PumpUntil([&] { return presenter->State() != nullptr; })) return false;
    ws->OnRegularlyEventAsObservable().Subscribe([this](engine::Unit) { ++sent; }).AddTo(subs_);
    return true;
  }

  void BuildGame() {
    game = engine::SceneObject::Create("game-sheep");
    view = game->AddComponent<SheepGameView>();
    auto* grab = engine::SceneObject::Create("Grab", game)->AddComponent<engine::Button>();
    auto* toss = engine::SceneObject::Create("Throw", game)->AddComponent<engine::Button>();
    auto* money = engine::SceneObject::Create("Money", game)->AddComponent<engine::Label>();
    view->SetParts(money, grab, toss);
    shop = engine::SceneObject::Create("Shop", game)->AddComponent<SheepShopPresenter>();
    ws = engine::SceneObject::Create("Room", game)->AddComponent<SheepWSPresenter>();
    ws->Constructor(std::make_shared<RoomMatchingChannel>(sender.get(), ServiceLocator::Get<WSClientService>()),
                    nullptr, nullptr,
                    {ServiceLocator::Get<GimmickService>(), ServiceLocator::Get<UserRepositorySlot>(),
                     ServiceLocator::Get<MiniGameFlags>()});
    presenter = game->AddComponent<SheepGamePresenter>();
    presenter->Constructor(nullptr, nullptr);
    presenter->Construct(ServiceLocator::Get<UserRepositorySlot>(), ServiceLocator::Get<GimmickService>(),
                         ServiceLocator::Get<SheepGameScript>(), ServiceLocator::Get<VerticalMovementParameters>(),
                         ServiceLocator::Get<PlanarMovementLimits>(), ServiceLocator::Get<IRoomChannel>());
    presenter->SetParts(view, shop, ws);
    presenter->SetSheepTemplates(MakePenSheep, Template);
    presenter->SetParam(std::make_shared<CustomGameBase::Param>());
    presenter->Setup();
  }

  std::unique_ptr<SocketPlayer> Join(const std::string& room, uint32_t uid, const std::string& name) {
    auto socket = JoinOnPlainSocket(SignUpTestUser(name), room, uid);
    if (!socket) return nullptr;
    auto player = std::make_unique<SocketPlayer>(std::move(socket), room, uid);
    if (!player->Join()) return nullptr;
    return player;
  }

  // One second: A sends on its regular event, B takes in what A sent and answers, and A
  // takes B's record in.
  void Tick(SocketPlayer& b) {
    Advance(1.0);
    Pump(std::chrono::milliseconds(100));
    ASSERT_TRUE(b.Receive(sent - received));
    received = sent;
    b.SendState(b.state.SendData());
    b.state.MarkSent();
    Pump(std::chrono::milliseconds(300));
  }

  const SheepGameState& A() const { return *presenter->State(); }

  void Touch(SheepController* sheep) { sheep->OnTriggerBegin(*playerCollider); }

  engine::SceneObject* area = nullptr;
  engine::SceneObject* world = nullptr;
  engine::SceneObject* game = nullptr;
  engine::SceneObject* playerBody = nullptr;
  engine::Collider* playerCollider = nullptr;
  SheepArea* pen = nullptr;
  SheepGameView* view = nullptr;
  SheepShopPresenter* shop = nullptr;
  SheepWSPresenter* ws = nullptr;
  SheepGamePresenter* presenter = nullptr;
  int sent = 0, received = 0;  // A's records, and those B has read
};

TEST_F(SheepGameEndToEndTest, TwoPlayersShearBuyStealAndSeeTheSamePens) {
  const std::string room = EnterArea();
  ASSERT_FALSE(room.empty());
  ASSERT_TRUE(StartGame());
  ASSERT_EQ(presenter->SelfSlot(), 1);
  EXPECT_EQ(ServiceLocator::Get<UserRepositorySlot>()->current->CurrentAddress()->spawnPointAddress, "1");
  auto b = Join(room, kUidB, "Rin");
  ASSERT_TRUE(b);
  ASSERT_EQ(b->state.SelfSlot(), 2);
  Tick(*b);
  Tick(*b);
  ASSERT_EQ(A().Pen(1).size(), 3u);
  EXPECT_EQ(Ids(b->state.Pen(1)), Ids(A().Pen(1)));
  EXPECT_EQ(Ids(A().Pen(2)), Ids(b->state.Pen(2)));
  for (const SheepData& s : A().Pen(2)) EXPECT_NE(presenter->SheepObject(2, s.sheepID), nullptr);

  // Shearing: an own sheep pays its wool once per regrowth; B's pays nothing.
  SheepController* mine = presenter->SheepObject(1, A().Pen(1)[0].sheepID);
  mine->PlayerTouched();
  mine->PlayerTouched();
  presenter->SheepObject(2, A().Pen(2)[0].sheepID)->PlayerTouched();
  EXPECT_EQ(A().CurrentMoney(), 1);
  EXPECT_EQ(view->CurrentMoneyText()->text(), "1 $");
  Advance(3.1);
  mine->PlayerTouched();
  EXPECT_EQ(A().CurrentMoney(), 2);

  // Buying from the belt: one sheep per 3 s of server time; with the money it is ours.
  ASSERT_TRUE(PumpUntil([&] {
    Advance(0.5);
    for (SheepController* s : shop->ActiveSheep())
      if (s->sheepData().buyPrice <= A().CurrentMoney()) return true;
    return false;
  }));
  SheepController* onBelt = nullptr;
  for (SheepController* s : shop->ActiveSheep())
    if (s->sheepData().buyPrice <= A().CurrentMoney()) onBelt = s;
  const int32_t before = A().CurrentMoney();
  onBelt->PlayerTouched();
  ASSERT_EQ(A().Pen(1).size(), 4u);
  EXPECT_EQ(A().CurrentMoney(), before - onBelt->sheepData().buyPrice);
  EXPECT_EQ(A().Pen(1).back().sheepType, onBelt->sheepData().sheepType);
  // Bought: off the belt and into the pool once, hidden until the belt takes it again.
  const std::vector<SheepController*> riding = shop->ActiveSheep();
  EXPECT_TRUE(std::find(riding.begin(), riding.end(), onBelt) == riding.end());
  EXPECT_FALSE(onBelt->object().IsActiveSelf());
  const size_t pooled = shop->PooledCount();
  shop->ReturnSheep(onBelt);
  EXPECT_EQ(shop->PooledCount(), pooled);
  Tick(*b);
  EXPECT_EQ(Ids(b->state.Pen(1)), Ids(A().Pen(1)));

  // A steals one of B's: touch, grab (carried, slower), throw, and it lands in A's pen.
  const std::string y = A().Pen(2)[0].sheepID;
  SheepController* theirs = presenter->SheepObject(2, y);
  Touch(theirs);
  EXPECT_TRUE(view->GrabButton()->object().IsActiveSelf());
  view->GrabButton()->onClick.Invoke();
  EXPECT_EQ(theirs->CurrentState(), SheepController::SheepState::Grabbed);
  EXPECT_FLOAT_EQ(ServiceLocator::Get<PlanarMovementLimits>()->BoostSpeedLimit, SheepGamePresenter::CarryBoostSpeedLimit);
  EXPECT_EQ(ServiceLocator::Get<VerticalMovementParameters>()->availableNotGroundedJumpsCount, 0);
  EXPECT_FALSE(view->GrabButton()->object().IsActiveSelf());
  EXPECT_TRUE(view->ThrowButton()->object().IsActiveSelf());
  Tick(*b);
  EXPECT_EQ(b->state.CarrierOf(y), kFirstUid);
  view->ThrowButton()->onClick.Invoke();
  EXPECT_EQ(ServiceLocator::Get<VerticalMovementParameters>()->availableNotGroundedJumpsCount, 1);
  EXPECT_FALSE(theirs->Rb()->isKinematic());
  pen->ColliderEntered(theirs->object());
  EXPECT_EQ(presenter->SheepObject(1, y), theirs);
  Tick(*b);
  Tick(*b);
  EXPECT_EQ(Ids(b->state.Pen(1)), Ids(A().Pen(1)));
  EXPECT_EQ(Ids(A().Pen(2)), Ids(b->state.Pen(2)));
  EXPECT_EQ(A().Pen(1).size(), 5u);
  EXPECT_EQ(b->state.Pen(2).size(), 2u);
  // Its wool is ours now.
  const int32_t money = A().CurrentMoney();
  theirs->PlayerTouched();
  EXPECT_EQ(A().CurrentMoney(), money + 1);

  // B claims one of ours within one second, grabbed and thrown into its pen; B is no
  // player in A's world, so A never saw it carried: A keeps its sheep.
  const std::string x = A().Pen(1)[0].sheepID;
  b->state.TouchBegin(1, x);
  ASSERT_FALSE(b->state.Grab().empty());
  b->state.Release();
  ASSERT_TRUE(b->state.EnterOwnPen(1, x));
  Tick(*b);
  Tick(*b);
  EXPECT_NE(presenter->SheepObject(1, x), nullptr);
  EXPECT_EQ(presenter->SheepObject(2, x), nullptr);
  EXPECT_EQ(A().Pen(1).size(), 5u);
}

TEST_F(SheepGameEndToEndTest, AGameSetUpBeforeTheStatusNamedTheRoomWaitsForItAndGetsItsSlot) {
  // The world's games start with the area, before the channel's status names the room;
  // the server answers matching requests only to a connection present in a room.
  ASSERT_FALSE(EnterArea(/*settle=*/false).empty());
  BuildGame();
  Pump(std::chrono::milliseconds(300));
  EXPECT_EQ(presenter->State(), nullptr);
  Advance(5.1);
  ASSERT_TRUE(PumpUntil([&] { return presenter->State() != nullptr; }));
  EXPECT_EQ(presenter->SelfSlot(), 1);
}

TEST_F(SheepGameEndToEndTest, AForgedRecordFromAnotherPeerChangesNothing) {
  const std::string room = EnterArea();
  ASSERT_FALSE(room.empty());
  ASSERT_TRUE(StartGame());
  auto b = Join(room, kUidB, "Rin");
  ASSERT_TRUE(b);
  auto c = Join(room, kUidC, "Kai");
  ASSERT_TRUE(c);
  ASSERT_EQ(c->state.SelfSlot(), 3);
  Tick(*b);
  Tick(*b);
  const auto penA = Ids(A().Pen(1)), penB = Ids(A().Pen(2));
  ASSERT_EQ(penB.size(), 3u);

  // C speaks as B and as A: B's pen emptied, one of A's claimed as stolen, A's listed as C's.
  SheepWSData forged;
  forged.uid = kUidB;
  forged.slot_number = 2;
  forged.robbed_sheep = A().Pen(1)[0];
  c->SendState(forged);
  forged.uid = kFirstUid;
  forged.slot_number = 1;
  forged.owned_sheep_list = A().Pen(1);
  c->SendState(forged);
  Pump(std::chrono::milliseconds(500));
  EXPECT_EQ(Ids(A().Pen(1)), penA);
  EXPECT_EQ(Ids(A().Pen(2)), penB);
  EXPECT_TRUE(A().Pen(3).empty());
  for (const std::string& id : penA) EXPECT_NE(presenter->SheepObject(1, id), nullptr);
}

TEST_F(SheepGameEndToEndTest, AHitWhileCarryingDropsTheSheepAndFreesTheHands) {
  const std::string room = EnterArea();
  ASSERT_FALSE(room.empty());
  ASSERT_TRUE(StartGame());
  SheepController* first = presenter->SheepObject(1, A().Pen(1)[0].sheepID);
  SheepController* second = presenter->SheepObject(1, A().Pen(1)[1].sheepID);
  Touch(first);
  presenter->OnGrabButton();
  ASSERT_EQ(first->CurrentState(), SheepController::SheepState::Grabbed);
  ServiceLocator::Get<UserRepositorySlot>()->current->AddHP(-10);
  EXPECT_NE(first->CurrentState(), SheepController::SheepState::Grabbed);
  EXPECT_EQ(first->transform().position(), engine::Vector3(10, 0, 0));
  EXPECT_FALSE(view->ThrowButton()->object().IsActiveSelf());
  EXPECT_EQ(ServiceLocator::Get<VerticalMovementParameters>()->availableNotGroundedJumpsCount, 1);
  // The next sheep can be grabbed at once.
  Touch(second);
  EXPECT_TRUE(view->GrabButton()->object().IsActiveSelf());
  presenter->OnGrabButton();
  EXPECT_EQ(second->CurrentState(), SheepController::SheepState::Grabbed);
}

}  // namespace
}  // namespace hv

// The local player's records on the real room channel: this process's player and its
// senders in the Skyland world of the in-process development server, and a second
// player on a plain socket of its own account who reads what arrives.
#include "Core/Records/Player/PlayerRecordReader.h"
#include "Core/Players/Character/NormalMovementTestSupport.h"
#include "Core/Records/Socket/RecordText.h"
#include "Core/Room/Online/RoomChannelTestSupport.h"
#include "Core/Players/Player/EmoteController.h"
#include "Core/Players/Local/LocalPlayer.h"
#include "Core/Players/Local/LocalPlayerEventSenders.h"
#include "Core/Players/Local/LocalPlayerInfoSender.h"
#include "Core/Players/Local/LocalPlayerJumpSender.h"
#include "Core/Players/Local/LocalPlayerMoveSender.h"
#include "Core/Players/Status/PlayerStatusManager.h"
#include "Core/Room/Socket/WSClient.h"
#include "Core/Room/Socket/WSClientReceiver.h"
#include "Core/Room/Socket/WSClientSender.h"

#include "engine/Physics/Collider.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace hv {
namespace {

using devserver::testing::TestWebSocket;
using Json = nlohmann::json;

using testing::kUidA;
using testing::kUidB;

// Gives the move sender a pivot that stays where the test puts it. UpdateScale does nothing, so a
// resize cannot move the pivot and alter the expected pose.
class StillAvatar : public engine::Behaviour, public ILocalPlayerAvatar {
 public:
  engine::Transform* PlayerPivotTransform() const override { return pivot.Get(); }
  void UpdateScale(float) override {}
  engine::Ref<engine::Transform> pivot;
};

// One record as the second player read it, with the stamp of the frame it came in.
struct Heard {
  // Taken from the frame, not from the record inside it, so all records of one batch share the
  // same `hn` and operator mark.
  std::string hn;
  bool fromOperator = false;
  std::string text;
};

// Joins two players to one room and lets the second act as witness. The order is Enter,
// JoinAsSecondPlayer with the room it returned, then AddPlayer, which hangs the floor and the
// player under the area Enter made. A test then changes something, advances the clock and groups
// what the witness read with ReadRecords and ByKind.
class LocalPlayerRoomChannelTest : public testing::RoomChannelPartsFixture {
 protected:
  void TearDown() override {
    // The area goes first, with the floor and player below it: their components hold raw pointers
    // to the sender and receiver, and LocalPlayer sends a last size when it is destroyed.
    if (area) engine::DestroyNow(area);
    testing::RoomChannelPartsFixture::TearDown();
  }

  // Mika in the world with its room presence; returns the room (empty on failure).
  std::string Enter() {
    if (EnterAsFirstPlayer().empty()) return {};
    area = engine::SceneObject::Create("Area");
    area->AddComponent<WSClient>()->Construct(data, *hv::ServiceLocator::Get<hv::IRoomChannel>());
    Advance(5.1);
    return data->RoomID();
  }

  std::unique_ptr<TestWebSocket> JoinAsSecondPlayer(const std::string& room) {
    return JoinOnPlainSocket(SignUpTestUser("Rin"), room, kUidB);
  }

  // The player on a floor: actor, pivot, emotes and the local player's parts.
  void AddPlayer() {
    // A box 1 high centred at y -0.5 has its top at y 0, so the player, put at 0.02, starts just
    // above the floor.
    auto* floor = engine::SceneObject::Create("Floor", area);
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->SetSize({100, 1, 100});
    player = engine::SceneObject::Create("LocalPlayer", area);
    player->transform().SetPosition({0, 0.02f, 0});
    actor = player->AddComponent<engine::CharacterActor>();
    avatar = player->AddComponent<StillAvatar>();
    pivot = engine::SceneObject::Create("Pivot", player);
    avatar->pivot = engine::Ref<engine::Transform>(&pivot->transform());
    emotes = player->AddComponent<EmoteController>();
    emotes->Construct(ServiceLocator::Get<UserRepositorySlot>(), DeferredAppService<EmoteResourceService>{});
    emotes->SetIsMoving([] { return false; });
    local = player->AddComponent<LocalPlayer>();
    local->Construct(receiver.get(), avatar, sender.get(), actor, emotes, ServiceLocator::Get<AudioService>(),
                 ServiceLocator::Get<UserRepositorySlot>());
  }

  // The records of the relayed batches and messages B reads within `frames` reads.
  static std::vector<Heard> ReadRecords(TestWebSocket& b, int frames) {
    std::vector<Heard> out;
    for (int i = 0; i < frames; ++i) {
      // Ends at the first read that brings nothing within 300 ms, so `frames` is an upper limit on
      // reads; frames of other kinds use up reads as well.
      auto frame = b.Read(std::chrono::milliseconds(300));
      if (!frame) break;
      const Json parsed = Json::parse(*frame, nullptr, false);
      if (!parsed.is_object()) continue;
      const std::string action = parsed.value("action", "");
      const std::string hn = parsed.value("hn", "");
      const bool op = parsed.value("operator", false);
      if (action == "bmsg" && parsed["data"].is_array()) {
        for (const auto& text : parsed["data"]) out.push_back({hn, op, text.get<std::string>()});
      } else if (action == "msg") {
        out.push_back({hn, op, parsed.value("data", "")});
      }
    }
    return out;
  }
  // Groups by the header's `ua` and keeps arrival order within a kind. Text without a readable
  // header is dropped, so a damaged record shows up in a test as a missing one.
  static std::map<int32_t, std::vector<Heard>> ByKind(const std::vector<Heard>& heard) {
    std::map<int32_t, std::vector<Heard>> out;
    for (const auto& h : heard) {
      if (auto header = ReadRecordHeader(h.text)) out[header->ua].push_back(h);
    }
    return out;
  }
  // The envelope this client writes around `payload`, at the record's own time.
  static std::string Expected(const std::string& record, const std::string& payload) {
    // Kind and time are copied from the record itself, since the real clock cannot be known
    // beforehand. What the comparison proves is the uid, the payload and the exact text, key order
    // included.
    const auto header = ReadRecordHeader(record);
    return R"({"ua":)" + std::to_string(header->ua) + R"(,"uid":)" + std::to_string(kUidA) + R"(,"time":)" +
           std::to_string(header->time) + R"(,"data":)" + payload + "}";
  }
  static int64_t TimeOf(const std::string& record) { return ReadRecordHeader(record)->time; }

  engine::SceneObject* area = nullptr;
  engine::SceneObject* player = nullptr;
  engine::SceneObject* pivot = nullptr;
  engine::CharacterActor* actor = nullptr;
  StillAvatar* avatar = nullptr;
  EmoteController* emotes = nullptr;
  LocalPlayer* local = nullptr;
};

// Wires the senders side by side, triggers them and checks the exact text the second player reads.
// Kinds other than Move must come exactly once, so a sender that repeats itself fails here as much
// as a silent one.
TEST_F(LocalPlayerRoomChannelTest, EachSenderReachesAnotherPlayerExactlyAndStampedAsTheLocalPlayer) {
  const std::string room = Enter();
  ASSERT_FALSE(room.empty());
  auto second = JoinAsSecondPlayer(room);
  ASSERT_TRUE(second);
  AddPlayer();
  player->AddComponent<LocalPlayerJumpSender>()->Construct(sender.get(), actor, DeferredAppService<IRoomChannel>{});
  player->AddComponent<LocalPlayerMoveSender>()->Construct(sender.get(), actor, avatar,
                                                           ServiceLocator::Get<UserRepositorySlot>(),
                                                           DeferredAppService<IRoomChannel>{});
  auto* emoteSender = player->AddComponent<LocalPlayerEmoteSender>();
  emoteSender->SetEmoteController(emotes);
  emoteSender->Construct(sender.get(), DeferredAppService<IRoomChannel>{});
  player->AddComponent<LocalPlayerWeakPointDamageMultiplierSender>()->Construct(
      sender.get(), ServiceLocator::Get<UserRepositorySlot>());
  player->AddComponent<LocalPlayerInfoSender>()->Construct(sender.get(),
                                                          ServiceLocator::TryGet<IAreaScenePreProcesses>());
  auto* status = player->AddComponent<PlayerStatusManager>();
  auto* walk = hv::testing::WireNormalMovement(player->AddComponent<NormalMovement>());
  status->Construct(walk, sender.get(), ServiceLocator::Get<PlanarMovementLimits>(),
                    ServiceLocator::Get<VerticalMovementParameters>());
  // Time for the player to settle on the floor, which sends the one Jump, and for the starting
  // values to go out before the changes below.
  Advance(0.2);

  // These values sit halfway between encoded steps of a tenth: 2.5, 17.5 and -2.5 come out as 2,
  // 18 and -2 below, so halves go to the even number.
  pivot->transform().SetPosition({0.25f, 1.75f, -0.25f});
  local->ResizePlayer(2.f);
  ASSERT_TRUE(emotes->Play("emote-wave", true));
  PlayerStatusRepository::GetOrCreateInstance()->SetStatus(PlayerStatusType::Fire, true);
  // Only one Info is due: 0.2 s and 4.5 s end at 4.7 s after wiring, and the second would come at
  // 6 s.
  Advance(4.5);  // past the first Info (3 s) and the send tick after it

  auto kinds = ByKind(ReadRecords(*second, 20));
  for (const auto& [kind, heard] : kinds) {
    for (const Heard& h : heard) {
      EXPECT_EQ(h.hn, std::to_string(kUidA)) << h.text;
      EXPECT_FALSE(h.fromOperator);
    }
  }
  // Indexing a kind that never came creates an empty list, so a missing record fails the count of
  // 1 and gives an empty text.
  auto one = [&](WSDataType kind) -> std::string {
    const auto& heard = kinds[static_cast<int32_t>(kind)];
    EXPECT_EQ(heard.size(), 1u) << MemberName(kind);
    return heard.empty() ? std::string() : heard[0].text;
  };
  const std::string jump = one(WSDataType::Jump);
  EXPECT_EQ(jump, Expected(jump, R"({"jump":false,"tms":)" + std::to_string(TimeOf(jump)) + "}"));
  const std::string size = one(WSDataType::Change_PlayerSize);
  EXPECT_EQ(size, Expected(size, "2.0"));
  const std::string emote = one(WSDataType::Animation);
  // An animation's `tms` lies 10000 ms before its envelope's time. Its `data` is JSON packed into
  // a string, which is why the inner quotes are escaped.
  EXPECT_EQ(emote, Expected(emote, R"({"type":1,"tms":)" + std::to_string(TimeOf(emote) - 10000) +
                                       R"(,"data":"{\"id\":\"emote-wave\",\"name\":\"\",\"counter\":1}"})"));
  const std::string fire = one(WSDataType::Change_Status);
  EXPECT_EQ(fire, Expected(fire, R"({"playerStatusType":1,"isActive":true})"));
  const std::string weak = one(WSDataType::Change_WeakPointDamageMultiplier);
  EXPECT_EQ(weak, Expected(weak, R"({"weakPointDamageMultiplier":1.0})"));

  // The pivot stood still after it moved: at the world's send interval Moves may come
  // before the move too, but the last one carries the encoded pose as its text.
  const auto& moves = kinds[static_cast<int32_t>(WSDataType::Move)];
  ASSERT_FALSE(moves.empty());
  const std::string move = moves.back().text;
  auto moved = ReadMoveRecord(move);
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->Position(), (std::vector<int32_t>{2, 18, -2}));
  // A Move's payload is a JSON string, not an object, so the expected text needs the quotes that
  // dump adds.
  EXPECT_EQ(move, Expected(move, Json(moved->ToString()).dump()));

  // The Info carries the latest move and animation.
  const std::string info = one(WSDataType::Info);
  auto infoData = ReadPlayerRecord<SyncPlayerInfoData>(info);
  ASSERT_TRUE(infoData);
  EXPECT_EQ(infoData->uid, kUidA);
  EXPECT_EQ(infoData->avatarSize, 2.f);
  EXPECT_EQ(infoData->move, moved->ToString());
  EXPECT_EQ(infoData->animation.type, PlayerAnimationType::Emote);
}

// Sends the same kind of command first through the second player's socket and then through the
// operator's endpoint. Only the latter may change the size, and the change must then be told to
// the room by the player itself.
TEST_F(LocalPlayerRoomChannelTest, TheOperatorResizesThePlayerAndAnotherPlayerCannot) {
  const std::string room = Enter();
  ASSERT_FALSE(room.empty());
  auto second = JoinAsSecondPlayer(room);
  ASSERT_TRUE(second);
  AddPlayer();
  Advance(0.2);

  // B sends the command as a player: it is not obeyed.
  const std::string order = R"({"ua":201,"uid":2002,"time":1,"data":{"scale":3}})";
  ASSERT_TRUE(second->Send(Json{{"action", "msg"}, {"room", room}, {"hn", std::to_string(kUidB)}, {"data", order}}.dump()));
  // An unchanged size proves nothing if the order never arrived, so the socket gets 300 ms and the
  // engine 1.1 s first.
  Pump(std::chrono::milliseconds(300));
  Advance(1.1);
  EXPECT_EQ(ServiceLocator::Get<UserRepositorySlot>()->current->UserData()->Size(), 1.f);

  // The operator door: the player grows, and tells the room.
  const auto sent = Http("POST", "/operator/room",
                         Json{{"room", room}, {"action", "msg"}, {"uid", 1},
                              {"data", R"({"ua":201,"uid":1,"time":1,"data":{"scale":2}})"}}
                             .dump(),
                         {{"Authorization", "Bearer " + Server().OperatorToken()}});
  ASSERT_EQ(sent.Status(), 200u) << sent.Body();
  ASSERT_TRUE(PumpUntil([] { return ServiceLocator::Get<UserRepositorySlot>()->current->UserData()->Size() == 2.f; }));
  EXPECT_FLOAT_EQ(actor->bodySize().y, 3.8f);
  Advance(1.1);
  auto kinds = ByKind(ReadRecords(*second, 20));
  const auto& sizes = kinds[static_cast<int32_t>(WSDataType::Change_PlayerSize)];
  // Exactly one size record: the refused order sent none. Its stamp is the first player, not the
  // operator, because the player's own sender told the room.
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_EQ(sizes[0].hn, std::to_string(kUidA));
  EXPECT_EQ(sizes[0].text, Expected(sizes[0].text, "2.0"));
}

}  // namespace
}  // namespace hv

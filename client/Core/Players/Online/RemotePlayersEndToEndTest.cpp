// Remote players through the in-process development server: raw room clients, each on
// an account of its own, send records as peers write them; this process's room channel,
// receivers and online users table replay them.
#include "Core/Players/Online/OnlinePlayerAnimation.h"
#include "Core/Players/Online/OnlinePlayersTestSupport.h"

#include "Core/Room/Online/RoomChannelTestSupport.h"
#include "Core/Room/Socket/WSClient.h"
#include "Core/Room/Socket/RoomPartsTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace hv {
namespace {

using devserver::testing::TestWebSocket;
using engine::Vector3;
using Json = nlohmann::json;

using testing::kUidA;
using testing::kUidB;
constexpr uint32_t kUidC = 3003;

class RemotePlayersEndToEndTest : public testing::RoomChannelFixture, public ::testing::WithParamInterface<int32_t> {
 protected:
  void TearDown() override {
    area.reset();
    if (root) engine::DestroyNow(root);
    receiver.reset();
    data.reset();
    testing::RoomChannelFixture::TearDown();
  }

  // This process's player in the world (whose player delay is the test's), in its room.
  std::string Enter(int32_t playerDelayMs) {
    if (!EnterWorld("Mika")) return {};
    auto info = std::make_shared<proto::WorldInfoResponse>(*AreaInformationService::CurrentWorldInfo());
    info->mutable_socket()->set_playerdelaymsec(playerDelayMs);
    AreaInformationService::ApplyWorldInfoResponse(info);
    auto user = ServiceLocator::Get<UserRepositorySlot>()->current;
    user->SetUID(kUidA);
    user->SetCurrentAddress(std::make_shared<Address>("novim-skyland", ""));
    data = std::make_shared<WSClientData>();
    receiver = std::make_shared<WSClientReceiver>(engine::FrameLoop::Current().GetPostTarget(),
        hv::testing::ReceiverCollaborators());
    for (WSDataType kind : {WSDataType::Info, WSDataType::Move, WSDataType::Jump, WSDataType::Animation}) {
      receiver->Subscribe(kind, [this](const WSSyncDataWithRawData&) { ++arrived; }).AddTo(subs_);
    }
    root = engine::SceneObject::Create("Room");
    root->AddComponent<WSClient>()->Construct(data, *hv::ServiceLocator::Get<hv::IRoomChannel>());
    area.emplace(receiver);
    Advance(5.1);  // the 5-second status with the room
    if (data->RoomID() != AreaInformationService::CurrentWorldInfo()->socket().room()) return "";
    // Taken by the server before another member joins: a relay that overtook it missed
    // this process.
    if (!PumpUntil([&] { return Server().RoomMemberCount(data->RoomID()) > 0; })) return "";
    return data->RoomID();
  }

  std::unique_ptr<TestWebSocket> Join(const std::string& name, const std::string& room, uint32_t uid) {
    auto ws = std::make_unique<TestWebSocket>(Server().Port(),
                                              devserver::testing::TestWebSocketOptions{.token = SignUpTestUser(name)});
    if (!ws->Connected()) return nullptr;
    ws->Send(Json{{"action", "status"}, {"env", "dev"}, {"uid", std::to_string(uid)}, {"userId", 0},
                  {"userName", name}, {"profileImageUrl", ""}, {"worldId", room}, {"worldName", "w"}}
                 .dump());
    if (ws->Read().value_or("").find(R"("success":true)") == std::string::npos) return nullptr;
    return ws;
  }

  // One batch of record texts from a raw client; waits until `expected` of them reached
  // this process's receiver (0: lets the network work a while instead).
  void SendBatch(TestWebSocket& ws, uint32_t hn, const std::vector<std::string>& records, int expected) {
    WSSyncDataList batch;
    batch.data = records;
    const int before = arrived;
    ASSERT_TRUE(ws.Send(Json{{"action", "bmsg"}, {"room", data->RoomID()}, {"hn", std::to_string(hn)},
                             {"data", engine::RecordJson::ToJson(batch)}}
                            .dump()));
    if (expected > 0) {
      ASSERT_TRUE(PumpUntil([&] { return arrived >= before + expected; }));
    } else {
      Pump(std::chrono::milliseconds(300));
    }
  }
  static int64_t Now() { return testing::OnlinePlayersArea::NowMs(); }
  template <class T>
  static std::string Record(WSDataType kind, uint32_t uid, const T& payload) {
    return testing::RecordText(kind, uid, payload, Now());
  }

  std::shared_ptr<WSClientData> data;
  std::shared_ptr<WSClientReceiver> receiver;
  engine::SceneObject* root = nullptr;
  std::optional<testing::OnlinePlayersArea> area;
  int arrived = 0;
};

// B's walk, sampled every 100 ms: 2 s along +x at 2 m/s, then a quarter turn and 1 s
// along +z; it jumps at sample 5 and lands at sample 10.
constexpr int kSamples = 31;
Vector3 PathAt(int k) {
  if (k < 0) k = 0;
  return k <= 20 ? Vector3{0.2f * static_cast<float>(k), 0, 0} : Vector3{4, 0, 0.2f * static_cast<float>(k - 20)};
}
Vector3 VelocityAt(int k) { return k < 20 ? Vector3{2, 0, 0} : Vector3{0, 0, 2}; }
engine::Quaternion RotationAt(int k) {
  return k < 20 ? engine::Quaternion::Identity() : engine::Quaternion::Euler(0, 90, 0);
}

TEST_P(RemotePlayersEndToEndTest, ARemotePlayerFollowsTheWalkJumpAndTurnItsRecordsDescribe) {
  const int32_t delayMs = GetParam();
  const std::string room = Enter(delayMs);
  ASSERT_FALSE(room.empty());
  auto b = Join("Rin", room, kUidB);
  ASSERT_TRUE(b);

  // B's first Info (standing, warp count 0) makes the player, hidden.
  SendBatch(*b, kUidB,
            {Record(WSDataType::Info, kUidB, testing::Info(kUidB, "Rin", testing::MoveText({0, 0, 0}, {0, 0, 0}, 0, Now())))},
            1);
  engine::testing::RunFrames(1, 0.0);
  OnlinePlayer* rin = area->users->Find(kUidB);
  ASSERT_NE(rin, nullptr);
  ASSERT_EQ(area->users->CurrentOnlinePlayerCount(), 1);
  const int64_t infoSec = ServiceLocator::Get<IUnixtimeService>()->UnixtimeSecOnServer();
  rin->State()->SetVisibleAvatarByOptimize(true);
  EXPECT_FALSE(rin->State()->IsAvatarVisibility().Value());
  engine::Animator* animator = rin->State()->Animator();
  ASSERT_NE(animator, nullptr);

  const int lag = delayMs / 100;  // samples the replay runs behind
  float worst = 0;
  for (int k = 0; k < kSamples; ++k) {
    std::vector<std::string> records{
        Record(WSDataType::Move, kUidB, testing::MoveText(PathAt(k), VelocityAt(k), 1, Now(), RotationAt(k)))};
    if (k == 5) records.push_back(Record(WSDataType::Jump, kUidB, SyncPlayerJumpData{true, Now()}));
    if (k == 10) records.push_back(Record(WSDataType::Jump, kUidB, SyncPlayerJumpData{false, Now()}));
    SendBatch(*b, kUidB, records, static_cast<int>(records.size()));
    Advance(0.1);
    // Now is sample k+1's time; the player shows the path `lag` samples back (the
    // real-time replay runs on by the last velocity, which is where the path goes).
    const int shown = k + 1 - lag;
    if (shown >= 1) {
      const Vector3 at = rin->transform().position();
      const float error = (at - PathAt(shown)).magnitude();
      worst = std::max(worst, error);
      EXPECT_LT(error, 0.12f) << "sample " << k << " delay " << delayMs;
    }
    if (shown == 3 || shown == 13) {
      EXPECT_TRUE(animator->GetBool("Grounded")) << "sample " << k;
    }
    if (shown == 8) {
      EXPECT_FALSE(animator->GetBool("Grounded")) << "sample " << k;
    }
  }
  Advance(0.6);
  EXPECT_LT((rin->transform().position() - PathAt(kSamples - 1)).magnitude(), 0.01f) << "it stops at the last record";
  EXPECT_NEAR(rin->transform().eulerDegrees().y, 90.f, 1.f);
  EXPECT_TRUE(rin->State()->IsAvatarVisibility().Value()) << "a warp count above 0 shows the player";
  ::testing::Test::RecordProperty("worstErrorMm", static_cast<int>(worst * 1000));

  // An attack record waits for the player delay, then switches the controller.
  auto attackCtl = testing::RemotePlayerController("Attack");
  rin->GetComponent<OnlinePlayerAnimation>()->SetRuntimeAnimatorControllers(area->movement->normalMovementController,
                                                                            attackCtl, nullptr, nullptr, nullptr);
  AttackData attack;
  attack.attackType = static_cast<AttackType>(3);
  attack.dataId = 11;
  SendBatch(*b, kUidB,
            {Record(WSDataType::Animation, kUidB,
                    SyncPlayerAnimationData(PlayerAnimationType::Attack, Now(), engine::RecordJson::ToJson(attack)))},
            1);
  engine::testing::RunFrames(1, 0.0);
  if (delayMs > 0) {
    Advance(delayMs / 1000.0 - 0.1);
    EXPECT_NE(animator->controller(), attackCtl);
  }
  Advance(0.2);
  EXPECT_EQ(animator->controller(), attackCtl);
  EXPECT_FLOAT_EQ(animator->GetFloat("AttackID"), 3.f);

  // A warp (a new warp count) to a far place: there within the delay and 200 ms.
  SendBatch(*b, kUidB, {Record(WSDataType::Move, kUidB, testing::MoveText({50, 0, 50}, {0, 0, 0}, 2, Now()))}, 1);
  Advance(delayMs / 1000.0 + 0.2);
  EXPECT_LT((rin->transform().position() - Vector3{50, 0, 50}).magnitude(), 0.01f);

  // A hostile client: records in B's name, a payload naming B, an operator kind and
  // numbers out of range change nothing of B.
  auto c = Join("Eve", room, kUidC);
  ASSERT_TRUE(c);
  const Vector3 before = rin->transform().position();
  SyncPlayerInfoData forged = testing::Info(kUidB, "Eve as Rin", testing::MoveText({9, 9, 9}, {0, 0, 0}, 1, Now()));
  SyncChangeHPData hp;
  hp.hp = 1;
  hp.maxHP = 1;
  const std::string nan = R"({"ua":112,"uid":3003,"time":1,"data":{"weakPointDamageMultiplier":NaN}})";
  const std::string huge = R"({"ua":4,"uid":3003,"time":1,"data":"{\"pos\":[1e30,0,0],\"vel\":[0,0,0],\"rot\":[0,0,0,10],\"wc\":1,\"tms\":1}"})";
  SendBatch(*c, kUidC,
            {Record(WSDataType::Move, kUidB, testing::MoveText({-5, 0, -5}, {0, 0, 0}, 3, Now() + 1)),
             Record(WSDataType::Change_HP, kUidB, hp), Record(WSDataType::Info, kUidC, forged),
             Record(WSDataType::ForceSceneChange, kUidC, std::string("title")),
             Record(WSDataType::Move, kUidC,
                    SyncPlayerMoveData({0, 0, 0}, {0, 0, 0}, {0, 0, 0, 10}, 1, std::numeric_limits<int64_t>::max())
                        .ToString()),
             nan, huge},
            0);
  Advance(1.0);
  EXPECT_LT((rin->transform().position() - before).magnitude(), 1e-4f);
  EXPECT_EQ(rin->UserData()->Username(), "Rin");
  EXPECT_NE(rin->UserData()->HP(), 1);
  ASSERT_NE(area->users->Find(kUidC), nullptr) << "C's own Info makes C, under C's uid";
  EXPECT_EQ(area->users->Find(kUidC)->UserData()->UID(), kUidC);
  EXPECT_EQ(area->users->OnlinePlayers().size(), 2u);

  // B falls silent: it stays through 15 s after its Info and is gone after 16.
  const int64_t sinceInfo = ServiceLocator::Get<IUnixtimeService>()->UnixtimeSecOnServer() - infoSec;
  Advance(static_cast<double>(14 - sinceInfo));
  EXPECT_NE(area->users->Find(kUidB), nullptr);
  Advance(3.0);
  EXPECT_EQ(area->users->Find(kUidB), nullptr);
}

// The socket hands its frames over in the Input phase; a Move record in one of them
// reaches its player in that frame's Update, yet only after the delivery has returned.
TEST_F(RemotePlayersEndToEndTest, AMoveRecordReachesItsPlayerInTheFrameItArrived) {
  const std::string room = Enter(0);
  ASSERT_FALSE(room.empty());
  auto b = Join("Rin", room, kUidB);
  ASSERT_TRUE(b);
  SendBatch(*b, kUidB,
            {Record(WSDataType::Info, kUidB, testing::Info(kUidB, "Rin", testing::MoveText({0, 0, 0}, {0, 0, 0}, 1, Now())))},
            1);
  engine::testing::RunFrames(1, 0.0);
  OnlinePlayer* rin = area->users->Find(kUidB);
  ASSERT_NE(rin, nullptr);
  Advance(0.5);  // standing at the origin
  const Vector3 before = rin->transform().position();

  // Subscribed after the receiver: it has run once the whole delivery has.
  int64_t arrivedIn = -1, reachedIn = -1;
  bool deliveryReturned = false;
  ServiceLocator::Get<IRoomChannel>()
      ->OnMessageObservable()
      .Subscribe([&](const RoomChannelText&) { arrivedIn = engine::Time::frameCount(); })
      .AddTo(subs_);
  area->online
      ->SubscribeMove(kUidB,
                      [&](const WSSyncDataWithRawData&) {
                        reachedIn = engine::Time::frameCount();
                        deliveryReturned = arrivedIn == reachedIn;
                      })
      .AddTo(subs_);
  WSSyncDataList batch;
  batch.data = {Record(WSDataType::Move, kUidB, testing::MoveText({3, 0, 0}, {0, 0, 0}, 1, Now()))};
  ASSERT_TRUE(b->Send(Json{{"action", "bmsg"}, {"room", room}, {"hn", std::to_string(kUidB)},
                           {"data", engine::RecordJson::ToJson(batch)}}
                          .dump()));
  // Frames of 1/30 s, as the app runs them, until the socket has handed it over.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (arrivedIn < 0 && std::chrono::steady_clock::now() < deadline) {
    engine::testing::RunFrames(1, 1.0 / 30.0);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  ASSERT_GE(arrivedIn, 0);
  EXPECT_EQ(reachedIn, arrivedIn);
  EXPECT_TRUE(deliveryReturned);
  EXPECT_GT((rin->transform().position() - before).magnitude(), 0.01f) << "it set off towards the record in that frame";
}

INSTANTIATE_TEST_SUITE_P(PlayerDelay, RemotePlayersEndToEndTest, ::testing::Values(0, 500),
                         [](const ::testing::TestParamInfo<int32_t>& info) {
                           return info.param == 0 ? std::string("RealTime") : "Delayed" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace hv

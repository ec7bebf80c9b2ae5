// Two clients in one room through the in-process development server: this process's
// full room channel (service, sender, receiver, presence, chat) and a second player on a
// plain WebSocket of its own account.
#include "Core/Records/Socket/RecordText.h"
#include "Core/Services/ModelLocator/ModelLocator.h"
#include "Core/Room/Online/RoomChannelTestSupport.h"
#include "Core/Room/Socket/WSClient.h"
#include "Core/Room/Socket/WSClientReceiver.h"
#include "Core/Room/Socket/WSClientSender.h"
#include "Core/Room/Socket/WSClientTextChat.h"

#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace hv {
namespace {

using devserver::testing::TestWebSocket;
using Json = nlohmann::json;

constexpr uint32_t kUidA = testing::RoomChannelPartsFixture::kFirstUid;
constexpr uint32_t kUidB = 2002;

std::string RecordOf(WSDataType kind, uint32_t uid, const std::string& data) {
  return R"({"ua":)" + std::to_string(static_cast<int32_t>(kind)) + R"(,"uid":)" + std::to_string(uid) +
         R"(,"time":1,"data":)" + data + "}";
}

std::string ClientFrame(const std::string& action, const std::string& room, const std::string& data) {
  return Json{{"action", action}, {"room", room}, {"hn", std::to_string(kUidB)}, {"data", data}}.dump();
}

class RoomRecordsEndToEndTest : public testing::RoomChannelPartsFixture {
 protected:
  // The second player: its own account on a plain socket, present in `room`.
  std::unique_ptr<TestWebSocket> JoinAsSecondPlayer(const std::string& token, const std::string& room,
                                                    uint32_t uid = kUidB) {
    return JoinOnPlainSocket(token, room, uid);
  }
};

TEST_F(RoomRecordsEndToEndTest, TwoPlayersSeeEachOthersRecordsAndChatAndForgeriesChangeNothing) {
  const std::string room = EnterAsFirstPlayer();
  ASSERT_FALSE(room.empty());

  std::vector<WSSyncDataWithRawData> got;
  engine::CompositeDisposable subs;
  for (WSDataType kind : AllWSDataTypes()) {
    receiver->Subscribe(kind, [&](const WSSyncDataWithRawData& r) { got.push_back(r); }).AddTo(subs);
  }
  auto* root = engine::SceneObject::Create("Area");
  root->AddComponent<WSClient>()->Construct(data, *hv::ServiceLocator::Get<hv::IRoomChannel>());
  auto* chat = root->AddComponent<WSClientTextChat>();
  chat->Construct(sender, receiver, *hv::ServiceLocator::Get<hv::UserRepositorySlot>());
  Advance(5.1);  // the room set-up, then the 5-second status with the room
  ASSERT_EQ(data->RoomID(), room);

  // The second player joins the room with its own account.
  auto second = JoinAsSecondPlayer(SignUpTestUser("Rin"), room);
  ASSERT_TRUE(second);
  TestWebSocket& b = *second;

  // A's Info record and chat line reach B.
  sender->SendSelfInfo();
  auto line = chat->SendAsync("hello from Mika");
  Advance(1.1);
  ASSERT_TRUE(PumpUntil([&] { return line.IsCompleted(); }));
  EXPECT_TRUE(line.Result());
  bool sawInfo = false;
  bool sawChat = false;
  for (int i = 0; i < 10 && !(sawInfo && sawChat); ++i) {
    auto frame = b.Read();
    if (!frame) break;
    const Json parsed = Json::parse(*frame, nullptr, false);
    const std::string action = parsed.value("action", "");
    if (action == "bmsg") {
      for (const auto& text : parsed["data"]) {
        const auto header = ReadRecordHeader(text.get<std::string>());
        if (header && header->ua == static_cast<int32_t>(WSDataType::Info) && header->uid == kUidA) sawInfo = true;
      }
    } else if (action == "chat") {
      sawChat = WSSyncData<TextChatData>::ConvertTo(parsed.value("data", "")).msg == "hello from Mika";
    }
  }
  EXPECT_TRUE(sawInfo);
  EXPECT_TRUE(sawChat);

  // B's records and chat line reach A; a record claiming a third uid and a scene change
  // sent by a player do not act as such.
  std::vector<std::string> heard;
  ModelLocator::Get<TextChatModel>()
      ->OnReceiveAsObservable()
      .Subscribe([&](const TextChatData& l) { heard.push_back(l.msg); })
      .AddTo(subs);
  WSSyncDataList batch;
  batch.data = {RecordOf(WSDataType::Info, kUidB, R"({"uid":2002,"username":"Rin"})"),
                RecordOf(WSDataType::Jump, 3003, "{}"), RecordOf(WSDataType::ForceSceneChange, kUidB, R"("title")")};
  ASSERT_TRUE(b.Send(ClientFrame("bmsg", room, engine::RecordJson::ToJson(batch))));
  TextChatData bLine;
  bLine.msg = "hi from Rin";
  ASSERT_TRUE(b.Send(ClientFrame("chat", WSClientData::MainRoomOf(room),
                                 engine::RecordJson::ToJson(WSSyncData<TextChatData>{WSDataType::TextChat, kUidB, 1, bLine}))));
  ASSERT_TRUE(b.Send(ClientFrame("msg", room, RecordOf(WSDataType::Admin_Message, kUidB, R"("obey")"))));
  ASSERT_TRUE(PumpUntil([&] { return heard.size() == 1 && got.size() >= 2; }));
  Pump(std::chrono::milliseconds(200));
  EXPECT_EQ(heard, (std::vector<std::string>{"hi from Rin"}));
  for (const auto& r : got) {
    EXPECT_EQ(r.uid, kUidB) << r.rawData;
    EXPECT_FALSE(IsOperatorKind(r.ua)) << r.rawData;
    EXPECT_FALSE(r.fromOperator);
  }
  ASSERT_GE(got.size(), 1u);
  EXPECT_EQ(got[0].ua, WSDataType::Info);

  // The same kind through the server's operator door acts.
  got.clear();
  const std::string order = RecordOf(WSDataType::ForceSceneChange, 1, R"("title")");
  const auto sent = Http("POST", "/operator/room",
                         Json{{"room", room}, {"action", "msg"}, {"uid", 1}, {"data", order}}.dump(),
                         {{"Authorization", "Bearer " + Server().OperatorToken()}});
  ASSERT_EQ(sent.Status(), 200u) << sent.Body();
  ASSERT_TRUE(PumpUntil([&] { return !got.empty(); }));
  EXPECT_EQ(got[0].ua, WSDataType::ForceSceneChange);
  EXPECT_TRUE(got[0].fromOperator);
  engine::DestroyNow(root);
}

TEST_F(RoomRecordsEndToEndTest, AChatLineTypedWhileTheServerIsDownGoesOutAfterTheReconnect) {
  const std::string room = EnterAsFirstPlayer();
  ASSERT_FALSE(room.empty());
  auto* root = engine::SceneObject::Create("Area");
  root->AddComponent<WSClient>()->Construct(data, *hv::ServiceLocator::Get<hv::IRoomChannel>());
  auto* chat = root->AddComponent<WSClientTextChat>();
  chat->Construct(sender, receiver, *hv::ServiceLocator::Get<hv::UserRepositorySlot>());
  Advance(5.1);
  const std::string token = SignUpTestUser("Rin");

  StopServer();
  ASSERT_TRUE(PumpUntil([&] { return !Channel()->IsAlive(); }));
  auto line = chat->SendAsync("typed while away");
  Advance(1.0);
  EXPECT_FALSE(line.IsCompleted());

  RestartServer();
  auto b = JoinAsSecondPlayer(token, room);
  ASSERT_TRUE(b);
  // The 5-second check reconnects; the line goes out on the new connection, after the
  // presence that makes the server relay it.
  for (int i = 0; i < 12 && !line.IsCompleted(); ++i) {
    Advance(1.0);
    Pump(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(line.IsCompleted());
  EXPECT_TRUE(line.Result());
  EXPECT_EQ(ChatLinesRead(*b, 10), (std::vector<std::string>{"typed while away"}));
  engine::DestroyNow(root);
}

// A block holds the account: the same user back under a new uid (a relaunch) stays
// blocked, while another account's records still arrive.
TEST_F(RoomRecordsEndToEndTest, ABlockedUserStaysBlockedUnderANewUid) {
  const std::string room = EnterAsFirstPlayer();
  ASSERT_FALSE(room.empty());
  std::vector<uint32_t> senders;
  auto sub = receiver->Subscribe(WSDataType::Info, [&](const WSSyncDataWithRawData& r) { senders.push_back(r.uid); });
  auto* root = engine::SceneObject::Create("Area");
  root->AddComponent<WSClient>()->Construct(data, *hv::ServiceLocator::Get<hv::IRoomChannel>());
  Advance(5.1);
  auto sendInfo = [&](TestWebSocket& ws, uint32_t uid) {
    return ws.Send(ClientFrame("msg", room, RecordOf(WSDataType::Info, uid, "{}")));
  };

  const std::string rin = SignUpTestUser("Rin");
  auto first = JoinAsSecondPlayer(rin, room);
  ASSERT_TRUE(first);
  ASSERT_TRUE(sendInfo(*first, kUidB));
  ASSERT_TRUE(PumpUntil([&] { return !senders.empty(); }));
  receiver->AddBlockedUser(kUidB);
  first.reset();

  constexpr uint32_t kRinAgain = 2003, kSora = 4004;
  auto again = JoinAsSecondPlayer(rin, room, kRinAgain);
  auto sora = JoinAsSecondPlayer(SignUpTestUser("Sora"), room, kSora);
  ASSERT_TRUE(again && sora);
  senders.clear();
  ASSERT_TRUE(sendInfo(*again, kRinAgain));
  ASSERT_TRUE(sendInfo(*sora, kSora));
  ASSERT_TRUE(PumpUntil([&] { return !senders.empty(); }));
  Pump(std::chrono::milliseconds(200));
  EXPECT_EQ(senders, (std::vector<uint32_t>{kSora}));
  sub.Dispose();
  engine::DestroyNow(root);
}

}  // namespace
}  // namespace hv

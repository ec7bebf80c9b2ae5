/*
 * Checks how records leave and enter a room, with a fake channel in place of the socket and a test
 * loop in place of real time. Outgoing records pass from WSClientSender through the queue in
 * WSClientData to the fake's `frames`. Incoming ones are put in with the Deliver calls, judged
 * against the stamp at that moment, posted to the loop and published to subscribers when a frame
 * runs. Tests therefore alternate between calls and RunFrames or AdvanceSeconds, and what holds
 * before a frame differs from what holds after it. Blocked users and own AI uids are shared
 * between receivers, not held by a single one.
 */
#include "Base/ServiceLocatorTestScope.h"
#include "Core/Room/RoomChannelBindings.h"
#include "Core/Records/Player/PlayerRecordReader.h"
#include "Core/Records/Socket/RecordText.h"
#include "Core/Services/ModelLocator/ModelLocator.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Services/User/AreaInformationService.h"
#include "Core/Room/Socket/IOnlineUsersManager.h"
#include "Core/Room/Socket/RoomChannelTestSupport.h"
#include "Core/Room/Socket/RoomSenderFilter.h"
#include "Core/Room/Socket/WSClient.h"
#include "Core/Room/Socket/WSClientOnlinePlayerReceiver.h"
#include "Core/Room/Socket/WSClientReceiver.h"
#include "Core/Room/Socket/WSClientSender.h"
#include "Core/Room/Socket/WSClientTextChat.h"
#include "Core/Room/Socket/RoomPartsTestSupport.h"
#include "Localize/StandInLocalizationService.h"

#include "engine/Core/Testing.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace hv;
using engine::RecordJson;
using hv::testing::FakeRoomChannel;

// The local user's uid. It appears as "42" in the `hn` of outgoing frames, and incoming records
// that carry it count as this client's own.
constexpr uint32_t kOwnUid = 42;

// Builds the text by hand, so `data` must already be JSON: a string payload needs its own quotes.
// Record(WSDataType::Jump, 7) gives {"ua":11,"uid":7,"time":5,"data":{}}.
std::string Record(WSDataType kind, uint32_t uid, const std::string& data = "{}") {
  return R"({"ua":)" + std::to_string(static_cast<int32_t>(kind)) + R"(,"uid":)" + std::to_string(uid) +
         R"(,"time":5,"data":)" + data + "}";
}

// The records go in unchecked as strings, so a broken record can sit inside a batch that is itself
// well formed.
std::string Batch(const std::vector<std::string>& records) {
  WSSyncDataList list;
  list.data = records;
  return RecordJson::ToJson(list);
}

// A text that is not a batch fails the test here but does not stop it, so callers assert the size
// before they index the result.
std::vector<std::string> RecordsOf(const std::string& batchText) {
  std::vector<std::string> records;
  EXPECT_EQ(SplitRecordText(batchText, records), RecordTextKind::Batch) << batchText;
  return records;
}

class RoomChannelRecordsTest : public ::testing::Test {
 protected:
  // The channel is registered before a test builds a sender or receiver, and the repository is
  // initialised before user() reads it from its slot.
  void SetUp() override {
    ServiceLocator::Add<IRoomChannel>(channel);
    StandInLocalizationService::Install();
    UserRepository::Init();
    user()->SetUID(kOwnUid);
    user()->SetUserID(4200);
    user()->SetUsername("Mika");
  }

  // Looks the slot up on each call instead of keeping a pointer, so it returns whichever
  // repository is current at that moment.
  std::shared_ptr<UserRepository> user() { return ServiceLocator::Get<UserRepositorySlot>()->current; }

  // Enters an area of a world whose socket names `room` (none: no socket part).
  void EnterWorld(std::optional<std::string> room, int sendIntervalMsec = 100) {
    // No room and an empty room are different cases: std::nullopt leaves the socket part unset,
    // while "" gives a world with a socket whose room name is empty.
    proto::WorldInfoResponse world;
    // Calling the mutable accessor is enough to mark the system info as present, with default
    // values.
    world.mutable_systeminfo();
    world.mutable_info()->set_worldid("novim-skyland");
    if (room) {
      world.mutable_socket()->set_ws("ws://127.0.0.1/ws");
      world.mutable_socket()->set_room(*room);
      world.mutable_socket()->set_sendintervalmsec(sendIntervalMsec);
    }
    AreaInformationService::ApplyWorldInfoResponse(std::make_shared<const proto::WorldInfoResponse>(world));
    user()->SetCurrentAddress(std::make_shared<Address>("novim-skyland", ""));
  }

  // Members are built in this order and destroyed in reverse, so the loop exists before the
  // services are bound and is still there when their scope ends.
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services{BindRoomChannelServices};
  // SetUp hands this pointer to the service locator. The tests keep it to steer the connection
  // (`alive`, `refuseNext`, `nowMs`) and to read what was sent.
  FakeRoomChannel* channel = new FakeRoomChannel();
};

/* SENDING */

TEST_F(RoomChannelRecordsTest, ATickSendsOneBatchWithTheNewestMoveLast) {
  EnterWorld("novim-skyland_3", 100);
  auto data = std::make_shared<WSClientData>();
  WSClientSender sender(data, hv::testing::SenderCollaborators());
  engine::testing::RunFrames(1);
  EXPECT_EQ(data->RoomID(), "novim-skyland_3");
  EXPECT_EQ(user()->WSRoomNumberObservable().Value(), 3);

  // The Jump and Customize records are queued, but a move has a single slot: "b" replaces "a". The
  // slot is added after the queue at the tick, so the move comes last although Customize was sent
  // after it. Four calls give three records.
  sender.Send(WSDataType::Jump, std::string("j"));
  sender.SetMoveData("a");
  sender.SetMoveData("b");
  sender.Send(WSDataType::Customize, TextChatData{});
  engine::testing::AdvanceSeconds(0.1);

  auto batches = channel->FramesOf("bmsg");
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(batches[0].room, "novim-skyland_3");
  EXPECT_EQ(batches[0].hn, "42");
  auto records = RecordsOf(batches[0].data);
  ASSERT_EQ(records.size(), 3u);
  // The time comes from the fake channel's clock, which this test leaves at its starting value, so
  // the whole text can be compared.
  EXPECT_EQ(records[0], R"({"ua":11,"uid":42,"time":1700000000000,"data":"j"})");
  EXPECT_EQ(ReadRecordHeader(records[1])->ua, static_cast<int32_t>(WSDataType::Customize));
  EXPECT_EQ(records[2], R"({"ua":10,"uid":42,"time":1700000000000,"data":"b"})");
  // Flushing the move clears what is pending but not this cache, which BuildInfoData reads when it
  // describes the player to others.
  EXPECT_EQ(data->CacheLatestInfo().move, "b");

  // Nothing queued, no pending move: the next ticks send nothing.
  engine::testing::AdvanceSeconds(0.5);
  EXPECT_EQ(channel->FramesOf("bmsg").size(), 1u);
  // An empty move counts as no move: the ticks after it find nothing to send.
  sender.SetMoveData("");
  engine::testing::AdvanceSeconds(0.2);
  EXPECT_EQ(channel->FramesOf("bmsg").size(), 1u);
}

TEST_F(RoomChannelRecordsTest, TheTickFollowsTheWorldsIntervalZeroMeaningEveryFrame) {
  struct Case {
    std::optional<std::string> room;
    int interval;
    double seconds;
    std::size_t batches;
  };
  const Case cases[] = {
      {"r", 0, 10.0 / 30.0, 10},          // one flush per frame
      {std::nullopt, 0, 2.05, 2},         // no world socket: every 1,000 ms
      {"r", -5, 2.05, 2},                 // a negative interval is taken as none
      {"r", 500, 2.05, 4},
  };
  for (const Case& c : cases) {
    // The channel is shared by all the cases, so its frames are cleared, while the data and sender
    // are new in each round and gone at its end.
    channel->frames.clear();
    EnterWorld(c.room, c.interval);
    auto data = std::make_shared<WSClientData>();
    WSClientSender sender(data, hv::testing::SenderCollaborators());
    // No move is set yet, so this frame sends nothing and the count starts with the loop below: at
    // interval 0, ten frames with a move give ten batches.
    engine::testing::RunFrames(1);
    // A move every frame: each tick has something to send.
    const int frames = static_cast<int>(c.seconds * 30 + 0.5);
    // The frame count is the duration at 30 frames a second. A little over two seconds holds two
    // ticks of 1,000 ms or four of 500 ms; the extra 0.05 s keeps the last tick from falling right
    // on the end.
    for (int i = 0; i < frames; ++i) {
      sender.SetMoveData("m" + std::to_string(i));
      engine::testing::RunFrames(1);
    }
    EXPECT_EQ(channel->FramesOf("bmsg").size(), c.batches) << c.interval << " ms";
  }
}

TEST_F(RoomChannelRecordsTest, RecordsQueuedWhileDownLeaveTogetherOnceUpAndNothingAfterDispose) {
  EnterWorld("novim-skyland_1", 100);
  auto data = std::make_shared<WSClientData>();
  auto sender = std::make_unique<WSClientSender>(data, hv::testing::SenderCollaborators());
  channel->alive = false;
  engine::testing::RunFrames(1);
  sender->SendSelfInfo();  // down: no Info is queued
  // The ticks go on while the channel is down and must not use up the queue. Five Jump records
  // pile up, while the five moves collapse into "move4".
  for (int i = 0; i < 5; ++i) {
    sender->Send(WSDataType::Jump, std::to_string(i));
    sender->SetMoveData("move" + std::to_string(i));
    engine::testing::AdvanceSeconds(0.1);
  }
  EXPECT_TRUE(channel->frames.empty());

  channel->alive = true;
  // Now that the channel is up the Info record is queued, behind the five Jumps. With the move at
  // the end that makes 5 + 1 + 1 = 7 records, all in one batch.
  sender->SendSelfInfo();
  engine::testing::RunFrames(2);
  auto batches = channel->FramesOf("bmsg");
  ASSERT_EQ(batches.size(), 1u);
  auto records = RecordsOf(batches[0].data);
  ASSERT_EQ(records.size(), 7u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(WSSyncData<std::string>::ConvertTo(records[i]), std::to_string(i));
  EXPECT_EQ(ReadRecordHeader(records[5])->ua, static_cast<int32_t>(WSDataType::Info));
  EXPECT_EQ(WSSyncData<std::string>::ConvertTo(records[6]), "move4");

  // The Info record carries the user and the cached move and animation, stamped now.
  channel->nowMs = 1700000009999;
  const SyncPlayerInfoData info = sender->BuildInfoData();
  EXPECT_EQ(info.uid, kOwnUid);
  EXPECT_EQ(info.userID, 4200);
  EXPECT_EQ(info.username, "Mika");
  EXPECT_EQ(info.move, "move4");
  EXPECT_EQ(info.animation.tms, 1700000009999);
  ASSERT_EQ(info.items.size(), 1u);  // the skin entry, empty without an avatar

  // After Dispose a queued send is discarded, and of the two matching frames only the leave goes
  // out, so a client can still withdraw while its area is being torn down. The second that follows
  // gives a late join or batch time to show up.
  sender->Dispose();
  sender->Send(WSDataType::Jump, std::string("late"));
  EXPECT_TRUE(data->SyncDataList().data.empty());
  auto leave = sender->SendRoomMatching(WSMatchingType::RoomMatchingLeave);
  auto join = sender->SendRoomMatching(WSMatchingType::RoomMatchingJoin);
  engine::testing::AdvanceSeconds(1);
  auto matching = channel->FramesOf("room-matching");
  ASSERT_EQ(matching.size(), 1u);
  EXPECT_EQ(matching[0].data, "room-matching-leave");
  EXPECT_EQ(channel->FramesOf("bmsg").size(), 1u);
}

TEST_F(RoomChannelRecordsTest, InfoBeforeAnyMovementOrAnimationCarriesPlainMovementStampedNow) {
  EnterWorld("novim-skyland_1", 100);
  auto data = std::make_shared<WSClientData>();
  WSClientSender sender(data, hv::testing::SenderCollaborators());
  // The clock moves after the sender is built, so the expected stamp shows that the time is taken
  // when the info is built and not at construction.
  channel->nowMs = 1700000004321;
  const SyncPlayerInfoData info = sender.BuildInfoData();
  EXPECT_EQ(info.animation.type, PlayerAnimationType::NormalMovement);
  EXPECT_EQ(info.animation.data, "");
  EXPECT_EQ(info.animation.tms, 1700000004321);
  EXPECT_EQ(info.move, "");

  // A peer reads it whole, and finds no movement in it yet.
  const auto read = ReadPlayerRecord<SyncPlayerInfoData>(
      RecordJson::ToJson(WSSyncData<SyncPlayerInfoData>{WSDataType::Info, kOwnUid, channel->nowMs, info}));
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->uid, kOwnUid);
  EXPECT_EQ(read->animation.tms, 1700000004321);
  // The empty move converts to no value, so a reader of an Info record has to cope with a player
  // that has no position.
  EXPECT_FALSE(SyncPlayerMoveDataExtension::ConvertTo(read->move));
}

// The main room is the text before the first underscore and the number is the text after the last
// one, so "a_b_12" gives "a" and 12. Without an underscore the whole name serves as both, as with
// "17". A number that does not parse, or does not fit in int32_t like 99999999999, becomes 0.
TEST_F(RoomChannelRecordsTest, RoomsSplitIntoMainRoomAndNumber) {
  struct Case {
    std::string room;
    std::string main;
    int32_t number;
  };
  const Case cases[] = {{"novim-skyland_3", "novim-skyland", 3}, {"a_b_12", "a", 12}, {"17", "17", 17},
                        {"word", "word", 0},                     {"a_x", "a", 0},       {"a_99999999999", "a", 0},
                        {"", "", 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(WSClientData::MainRoomOf(c.room), c.main) << c.room;
    EXPECT_EQ(WSClientData::RoomNumberOf(c.room), c.number) << c.room;
  }
  // An empty room leaves the number as it was.
  user()->SetWSRoomNumber(9);
  // RoomNumberOf("") is 0, so writing the number without looking at the room first would overwrite
  // the 9 set above.
  EnterWorld(std::string(""));
  auto data = std::make_shared<WSClientData>();
  engine::testing::RunFrames(2);
  EXPECT_EQ(user()->WSRoomNumberObservable().Value(), 9);
}

// These sends bypass the tick's batch. Each waits for the channel by itself, and its result tells
// the caller what became of it: true once sent, cancelled if the sender is disposed during the
// wait, false if it was disposed before the call.
TEST_F(RoomChannelRecordsTest, ImmediateSendsWaitForTheChannelAndEndWithTheSender) {
  EnterWorld("novim-skyland_2");
  auto data = std::make_shared<WSClientData>();
  auto sender = std::make_unique<WSClientSender>(data, hv::testing::SenderCollaborators());
  engine::testing::RunFrames(1);
  channel->alive = false;
  auto noDelay = sender->SendNoDelay(WSDataType::Switch_Gimmick, std::string("s"));
  auto dm = sender->SendDirectMessage(77, WSDataType::Profile, std::string("p"));
  auto chat = sender->SendTextChat(TextChatData{});
  engine::testing::RunFrames(3);
  EXPECT_TRUE(channel->frames.empty());

  channel->alive = true;
  // A single frame after the channel comes up is enough to release all three waiting sends.
  engine::testing::RunFrames(1);
  ASSERT_TRUE(chat.IsCompleted());
  EXPECT_TRUE(chat.Result());
  EXPECT_EQ(channel->FramesOf("msg").size(), 1u);
  auto dms = channel->FramesOf("dm");
  ASSERT_EQ(dms.size(), 1u);
  // In a direct message the `room` field carries the recipient's uid as text, not a room name.
  EXPECT_EQ(dms[0].room, "77");
  auto chats = channel->FramesOf("chat");
  ASSERT_EQ(chats.size(), 1u);
  // Chat is addressed to the main room, without the number, while batches go to the full name
  // "novim-skyland_2".
  EXPECT_EQ(chats[0].room, "novim-skyland");

  // A chat frame the channel drops under the call goes again in the next frame.
  channel->refuseNext = 1;
  auto again = sender->SendTextChat(TextChatData{});
  EXPECT_FALSE(again.IsCompleted());
  engine::testing::RunFrames(1);
  ASSERT_TRUE(again.IsCompleted());
  // One chat frame from before plus the retry: the refused attempt is not among the recorded
  // frames.
  EXPECT_EQ(channel->FramesOf("chat").size(), 2u);

  channel->alive = false;
  // This send is already waiting when Dispose comes and is cancelled, while the one after Dispose
  // completes at once with false. Callers must handle both endings.
  auto waiting = sender->SendTextChat(TextChatData{});
  sender->Dispose();
  EXPECT_TRUE(waiting.IsCanceled());
  auto after = sender->SendTextChat(TextChatData{});
  ASSERT_TRUE(after.IsCompleted());
  EXPECT_FALSE(after.Result());
}

/* RECEIVING */

class ReceiverTest : public RoomChannelRecordsTest {
 protected:
  // The base SetUp runs first, because the receiver's collaborators come from the services it
  // registers.
  void SetUp() override {
    RoomChannelRecordsTest::SetUp();
    receiver = std::make_unique<WSClientReceiver>(engine::FrameLoop::Current().GetPostTarget(),
        hv::testing::ReceiverCollaborators());
    // One handler for each kind puts whatever is published into `got`, so a record that should
    // have been filtered shows up whatever its kind.
    for (WSDataType kind : AllWSDataTypes()) {
      receiver->Subscribe(kind, [this](const WSSyncDataWithRawData& r) { got.push_back(r); }).AddTo(subscriptions);
    }
  }
  std::vector<uint32_t> GotUids() const {
    std::vector<uint32_t> out;
    for (const auto& r : got) out.push_back(r.uid);
    return out;
  }

  std::unique_ptr<WSClientReceiver> receiver;
  // Filled in publishing order. Tests clear it between steps so that indexes and counts start
  // again from zero.
  std::vector<WSSyncDataWithRawData> got;
  engine::CompositeDisposable subscriptions;
};

// Seven records go in and three come out. A bad record costs only itself: the ones after it are
// still published, in their original order.
TEST_F(ReceiverTest, ABatchIsDispatchedInOrderFromTheMainContextWithItsBadRecordsSkipped) {
  const std::vector<std::string> records = {
      Record(WSDataType::Move, 7, R"("1:2")"), "garbage", Record(WSDataType::Jump, 7),
      R"({"ua":8,"uid":7,"time":1,"data":{}})",  // no such kind
      R"({"ua":2,"uid":7,"time":1.5})",           // time out of type
      R"({"ua":11,"uid":7)",                      // truncated
      Record(WSDataType::Info, 7, R"({"deep":[[[[]]]]})")};
  channel->Deliver(Batch(records), 7, 70);
  EXPECT_TRUE(got.empty());  // never inside the channel's delivery
  engine::testing::RunFrames(1);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].ua, WSDataType::Move);
  EXPECT_EQ(got[0].rawData, records[0]);
  EXPECT_EQ(got[1].ua, WSDataType::Jump);
  EXPECT_EQ(got[2].ua, WSDataType::Info);
  // The account, 70, is not in the record's text; it comes from the stamp given with the delivery.
  EXPECT_EQ(got[2].senderUserId, 70);

  // A single record, and texts that are nothing at all.
  channel->Deliver(Record(WSDataType::TextChat, 7), 7, 70);
  channel->Deliver("", 7);
  channel->Deliver("{", 7);
  channel->Deliver(R"({"data":[]})", 7);
  // 200,000 opening brackets check that extreme nesting is turned down like other bad text instead
  // of exhausting the reader.
  channel->Deliver(std::string(200000, '['), 7);
  engine::testing::RunFrames(1);
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[3].ua, WSDataType::TextChat);
}

// A record whose payload is a string that makes the record `bytes` long.
std::string RecordOfSize(WSDataType kind, uint32_t uid, std::size_t bytes) {
  // Measures the record with an empty string payload and fills the rest with letters. A Jump
  // record of uid 7 is 36 bytes bare, so asking for 100 adds 64. `bytes` must not be below the
  // bare size, or the unsigned subtraction wraps round.
  const std::size_t bare = Record(kind, uid, R"("")").size();
  return Record(kind, uid, "\"" + std::string(bytes - bare, 'a') + "\"");
}

TEST_F(ReceiverTest, RecordsAreFilteredByTheServersStampNotByWhatTheyClaim) {
  // The limit applies to the length of the whole record text, not just the message, and is
  // inclusive: a record of exactly this size passes and one byte more is dropped. It binds the
  // operator too, but not other kinds such as Info.
  constexpr std::size_t kChatLimit = WSClientReceiver::kMaxTextChatRecordBytes;
  struct Case {
    const char* what;
    std::string text;
    uint32_t stampUid;
    int64_t stampUser;
    bool fromOperator;
    bool dispatched;
  };
  const Case cases[] = {
      {"a plain record of its sender", Record(WSDataType::Jump, 7), 7, 70, false, true},
      {"a record claiming another uid", Record(WSDataType::Jump, 8), 7, 70, false, false},
      {"a record without a stamp", Record(WSDataType::Jump, 7), 0, 0, false, false},
      {"a record of uid 0", Record(WSDataType::Jump, 0), 0, 0, false, false},
      {"this client's own record", Record(WSDataType::Jump, kOwnUid), kOwnUid, 4200, false, false},
      {"a scene change from a player", Record(WSDataType::ForceSceneChange, 7), 7, 70, false, false},
      {"a mute from a player", Record(WSDataType::Change_Mute, 7), 7, 70, false, false},
      {"an admin message from a player", Record(WSDataType::Admin_Message, 7), 7, 70, false, false},
      {"a graphic from a player", Record(WSDataType::Graphic, 7), 7, 70, false, false},
      {"a screen master from a player", Record(WSDataType::Screen, 7), 7, 70, false, false},
      {"an auction price from a player", Record(WSDataType::Auction, 7), 7, 70, false, false},
      {"a visitor count from a player", Record(WSDataType::Avatar_Count, 7), 7, 70, false, false},
      {"a screen master from the operator", Record(WSDataType::Screen, 0), 0, 0, true, true},
      {"a player's record that says it is a notification",
       Record(WSDataType::Jump, 7, R"({"action":"notification"})"), 7, 70, false, true},
      {"a scene change from the operator", Record(WSDataType::ForceSceneChange, 0), 0, 0, true, true},
      {"an admin message from the operator", Record(WSDataType::Admin_Message, 0), 0, 0, true, true},
      {"a chat record at the limit", RecordOfSize(WSDataType::TextChat, 7, kChatLimit), 7, 70, false, true},
      {"a chat record past the limit", RecordOfSize(WSDataType::TextChat, 7, kChatLimit + 1), 7, 70, false, false},
      {"an operator's chat record past the limit", RecordOfSize(WSDataType::TextChat, 0, 100000), 0, 0, true, false},
      {"an Info record past the chat limit", RecordOfSize(WSDataType::Info, 7, 100000), 7, 70, false, true},
  };
  for (const Case& c : cases) {
    got.clear();
    // The neighbour claims uid 9 under the case's stamp, so it falls with a player's stamp of 7
    // and passes with the operator's. The separate delivery below has a matching stamp and must
    // get through whatever happened to the batch.
    channel->Deliver(Batch({c.text, Record(WSDataType::Run, 9)}), c.stampUid, c.stampUser, c.fromOperator);
    channel->Deliver(Record(WSDataType::Run, 9), 9, 90);
    engine::testing::RunFrames(1);
    // The neighbour of the same sender goes with it; a record of another sender always goes.
    const bool neighbourGoes = c.fromOperator || (c.stampUid == 9);
    // A plain record gives 1 + 0 + 1 = 2, a scene change from the operator 1 + 1 + 1 = 3, and the
    // operator's oversized chat record 0 + 1 + 1 = 2.
    const std::size_t expected = (c.dispatched ? 1u : 0u) + (neighbourGoes ? 1u : 0u) + 1u;
    EXPECT_EQ(got.size(), expected) << c.what;
    // Order within a batch is kept, so a dispatched case record is the first entry. A rejected one
    // leaves a Run record there, which is why the check is skipped.
    if (c.dispatched && !got.empty()) {
      EXPECT_EQ(got[0].ua, static_cast<WSDataType>(ReadRecordHeader(c.text)->ua)) << c.what;
      EXPECT_EQ(got[0].fromOperator, c.fromOperator) << c.what;
    }
  }
}

// Another client's minions: the server marks their frames, each record keeps its
// minion's uid and names its simulating client; our own minions' copies are dropped.
TEST_F(ReceiverTest, AIRecordsKeepTheirUidAndNameTheClientThatSimulatesThem) {
  receiver->AddEnemyAIUid(600);  // one of ours
  // Only 500 and 501 survive. The others name the sending client itself (7), no one (0), this
  // client (42) and a minion registered as ours (600).
  channel->DeliverAI(Batch({Record(WSDataType::Move, 500), Record(WSDataType::Move, 7), Record(WSDataType::Move, 0),
                            Record(WSDataType::Move, kOwnUid), Record(WSDataType::Move, 600),
                            Record(WSDataType::Change_HP, 501)}),
                     7, 70);
  // Our own frame coming back, and an unmarked frame naming a minion's uid.
  channel->DeliverAI(Batch({Record(WSDataType::Move, 502)}), kOwnUid, 4200);
  // Without the AI mark the usual rule applies: the record claims 503, the stamp says 7, and it is
  // dropped.
  channel->Deliver(Batch({Record(WSDataType::Move, 503)}), 7, 70);
  engine::testing::RunFrames(1);
  EXPECT_EQ(GotUids(), (std::vector<uint32_t>{500, 501}));
  // The owner is the uid in the frame's stamp, so a receiver can tell which client runs a minion
  // although the record carries the minion's own uid.
  for (const auto& r : got) EXPECT_EQ(r.aiOwnerUid, 7u);

  // A blocked sender's minions go with it.
  got.clear();
  WSClientReceiver::AddBlockedUser(7);
  channel->DeliverAI(Batch({Record(WSDataType::Move, 500)}), 7, 70);
  engine::testing::RunFrames(1);
  EXPECT_TRUE(got.empty());
}

TEST_F(ReceiverTest, BlockingHoldsTheAccountAcrossUidsAndOnlyFromTheNextText) {
  // Filtering happens at delivery, so this record has passed before the block and is still
  // published later. The block is given uid 7 but must hold account 70, and only the deliveries'
  // stamps link the two.
  channel->Deliver(Record(WSDataType::Jump, 7), 7, 70);
  WSClientReceiver::AddBlockedUser(7);  // its first record is already posted
  channel->Deliver(Record(WSDataType::Jump, 7), 7, 70);
  // The same account after a relaunch, with a new uid; and another account.
  channel->Deliver(Record(WSDataType::Jump, 1007), 1007, 70);
  channel->Deliver(Record(WSDataType::Jump, 8), 8, 80);
  engine::testing::RunFrames(1);
  // The 7 is the record posted before the block. The second one of uid 7 and the one of uid 1007
  // share account 70 and are gone.
  EXPECT_EQ(GotUids(), (std::vector<uint32_t>{7, 8}));

  // Our own AI players' records are dropped until a receiver goes; blocks stay.
  got.clear();
  receiver->AddEnemyAIUid(5);
  channel->Deliver(Record(WSDataType::Move, 5), 5, 80);
  engine::testing::RunFrames(1);
  EXPECT_TRUE(got.empty());
  // The set of AI uids is shared: disposing this second receiver empties it for the first one too,
  // so uid 5 is heard again. The block on account 70 survives, so uid 7 stays silent.
  WSClientReceiver other(engine::FrameLoop::Current().GetPostTarget(), hv::testing::ReceiverCollaborators());
  other.Dispose();
  channel->Deliver(Record(WSDataType::Move, 5), 5, 80);
  channel->Deliver(Record(WSDataType::Move, 7), 7, 70);
  engine::testing::RunFrames(1);
  EXPECT_EQ(GotUids(), (std::vector<uint32_t>{5}));

  // Ghost mode lets this client's own records through.
  got.clear();
  receiver->SwitchGhostMode();
  channel->Deliver(Record(WSDataType::Move, kOwnUid), kOwnUid, 4200);
  engine::testing::RunFrames(1);
  EXPECT_EQ(GotUids(), (std::vector<uint32_t>{kOwnUid}));
}

TEST_F(ReceiverTest, AFailingHandlerStopsNeitherItsBatchNorLocalMessagesAreFiltered) {
  int thrown = 0;
  // This handler is added after the one from SetUp, so the Jump is recorded and then the exception
  // is thrown. The Run behind it in the batch must still be published, which makes two records.
  receiver->Subscribe(WSDataType::Jump, [&](const WSSyncDataWithRawData&) {
            ++thrown;
            throw std::runtime_error("handler fault");
          }).AddTo(subscriptions);
  channel->Deliver(Batch({Record(WSDataType::Jump, 7), Record(WSDataType::Run, 7)}), 7, 70);
  engine::testing::RunFrames(1);
  EXPECT_EQ(thrown, 1);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].ua, WSDataType::Run);

  got.clear();
  // Local messages skip the sender filter: this one is published although its uid is both our own
  // and blocked. The kind and the JSON are still checked, so the next two texts are dropped
  // without an error.
  WSClientReceiver::AddBlockedUser(kOwnUid);
  receiver->SendLocalMessage(Record(WSDataType::Game, kOwnUid));  // published before returning
  receiver->SendLocalMessage(Record(static_cast<WSDataType>(8), 1));
  receiver->SendLocalMessage("not json");
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].ua, WSDataType::Game);
  // Subscribing to an unknown kind does not throw. It returns a subscription that is already
  // disposed.
  EXPECT_TRUE(receiver->Subscribe(static_cast<WSDataType>(8), [](const WSSyncDataWithRawData&) {}).IsDisposed());

  // Posts still queued when the receiver goes are published.
  got.clear();
  channel->Deliver(Record(WSDataType::Run, 7), 7, 70);
  // The queued post outlives the receiver, so a subscriber may still be called after the receiver
  // is destroyed and must not rely on it in its handler.
  receiver.reset();
  engine::testing::RunFrames(1);
  EXPECT_EQ(got.size(), 1u);
}

TEST_F(ReceiverTest, RemotePlayersHearOnlyTheirOwnUid) {
  WSClientOnlinePlayerReceiver online(*receiver);
  std::vector<std::string> seen;
  engine::CompositeDisposable players;
  // Player 7 listens only for moves and player 8 only for info. Of the four records delivered, the
  // Info of 7 and the Move of 9 have no listener, which leaves two lines.
  online.SubscribeMove(7, [&](const WSSyncDataWithRawData& r) { seen.push_back("7 " + r.rawData); }).AddTo(players);
  online.SubscribeInfo(8, [&](const WSSyncDataWithRawData&) { seen.push_back("8 info"); }).AddTo(players);
  channel->Deliver(Batch({Record(WSDataType::Move, 7, "\"m\""), Record(WSDataType::Info, 7)}), 7, 70);
  channel->Deliver(Record(WSDataType::Info, 8), 8, 80);
  channel->Deliver(Record(WSDataType::Move, 9), 9, 90);
  engine::testing::RunFrames(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"7 " + Record(WSDataType::Move, 7, "\"m\""), "8 info"}));
}

// A flood of 5,000 senders (one account, as the probe ran it): each frame publishes at
// most its budget, in arrival order, and a peer flooding alone fills no more than its
// share of the queue, so that another sender's record still gets through.
TEST_F(ReceiverTest, AFloodIsPublishedWithinEachFramesBudgetInOrderAndNoSenderTakesTheWholeQueue) {
  constexpr uint32_t kFlood = 5000;
  // Each sender has its own account here, so the per-sender bound does not apply and all 5,000
  // records must fit in the queue. The count must also exceed one frame's budget, or the second
  // frame would have nothing to add.
  for (uint32_t i = 0; i < kFlood; ++i) channel->Deliver(Record(WSDataType::Move, 10000 + i), 10000 + i, 10000 + i);
  // The time budget may end a frame's share early on a loaded machine, never late.
  engine::testing::RunFrames(1);
  ASSERT_GT(got.size(), 0u);
  ASSERT_LE(got.size(), WSClientReceiver::kRecordsPerFrame);
  const size_t first = got.size();
  engine::testing::RunFrames(1);
  ASSERT_GT(got.size(), first);
  ASSERT_LE(got.size(), first + WSClientReceiver::kRecordsPerFrame);
  ASSERT_TRUE(engine::testing::RunUntil([&] { return got.size() == kFlood; }, 100));
  for (uint32_t i = 0; i < kFlood; ++i) ASSERT_EQ(got[i].uid, 10000 + i) << "order kept";
  EXPECT_EQ(receiver->PendingCount(), 0u);

  // One account's many connections share one bound; a bystander is not crowded out.
  got.clear();
  // The uids differ but the account is 666 throughout, and the bound counts by account. What
  // exceeds it is dropped at delivery, so the pending count is right before a frame has run. The
  // flood must be at least as large as the bound for this to hold.
  for (uint32_t i = 0; i < kFlood; ++i) channel->Deliver(Record(WSDataType::Move, 20000 + i), 20000 + i, 666);
  channel->Deliver(Record(WSDataType::Jump, 8), 8, 80);
  EXPECT_EQ(receiver->PendingCount(), WSClientReceiver::kMaxPendingPerSender + 1);
  ASSERT_TRUE(engine::testing::RunUntil([&] { return receiver->PendingCount() == 0; }, 100));
  ASSERT_EQ(got.size(), WSClientReceiver::kMaxPendingPerSender + 1);
  // The bystander arrived after the flood and keeps its place in the order, so it is published
  // last.
  EXPECT_EQ(got.back().uid, 8u);
  EXPECT_EQ(got.back().ua, WSDataType::Jump);
}

// A direct message skips the room's fan-out: it counts only from a player standing in
// this area, so a peer elsewhere can neither inject a player nor a chat line.
TEST_F(ReceiverTest, ADirectMessageIsTakenOnlyFromAPlayerPresentInTheArea) {
  // Only the uid matters for the presence check; the other members are there to satisfy the
  // interface.
  struct Player final : IOnlinePlayer {
    uint32_t UserId() const override { return 7; }
    engine::Vector3 AvatarPosition() const override { return {}; }
    void PlayGetItemEffect() override {}
  };
  struct Present final : IOnlineUsersManager {
    // The method is const but the interface returns mutable pointers, hence the cast. They point
    // into this object and are valid only as long as it lives.
    std::vector<IOnlinePlayer*> OnlinePlayers() const override { return {const_cast<Player*>(&player)}; }
    Player player;
  };
  // Presence is judged at delivery. The table is registered before the frame runs, yet this
  // message stays dropped, so only one record of uid 7 is expected below.
  channel->DeliverDirect(Record(WSDataType::TextChat, 7), 7, 70);  // no area table yet
  ServiceLocator::Add<IOnlineUsersManager>(new Present());
  channel->DeliverDirect(Batch({Record(WSDataType::Info, 9), Record(WSDataType::TextChat, 9)}), 9, 90);
  channel->DeliverDirect(Record(WSDataType::TextChat, 7), 7, 70);
  channel->Deliver(Record(WSDataType::Info, 9), 9, 90);  // the room's own relay still counts
  engine::testing::RunFrames(1);
  EXPECT_EQ(GotUids(), (std::vector<uint32_t>{7, 9}));
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].ua, WSDataType::TextChat);
  EXPECT_EQ(got[1].ua, WSDataType::Info);
}

/* PRESENCE AND CHAT */

TEST_F(RoomChannelRecordsTest, PresenceIsAnnouncedAtStartEveryFiveSecondsOnEachOpenAndWithdrawnOnLeaving) {
  EnterWorld("novim-skyland_1");
  auto data = std::make_shared<WSClientData>();
  auto* root = engine::SceneObject::Create("Area");
  auto* presence = root->AddComponent<WSClient>();
  presence->Construct(data, *hv::ServiceLocator::Get<hv::IRoomChannel>());
  engine::testing::RunFrames(1);
  auto statuses = channel->FramesOf("status");
  ASSERT_GE(statuses.size(), 1u);
  EXPECT_EQ(statuses[0].roomKey, "area");
  EXPECT_EQ(channel->reconnectChecks, 1);

  // The extra 0.05 s lets the ten-second announcement fall inside the span: one at the start, one
  // at 5 s and one at 10 s make three.
  engine::testing::AdvanceSeconds(10.05);
  statuses = channel->FramesOf("status");
  EXPECT_EQ(statuses.size(), 3u);
  EXPECT_EQ(statuses.back().room, "novim-skyland_1");

  channel->alive = false;
  channel->Open();  // a new connection: announced at once
  // No frame runs between Open and this check, so the announcement has to be made within the call.
  EXPECT_EQ(channel->FramesOf("status").size(), 4u);

  // Leaving sends a fifth status, with an empty room, and completes without waiting for a frame.
  auto leave = presence->PreLoadNextAreaProcess();
  ASSERT_TRUE(leave.IsCompleted());
  EXPECT_EQ(channel->FramesOf("status").back().room, "");
  EXPECT_EQ(channel->joined, "");
  // After leaving, neither a new connection nor the timer may announce the player again. Eleven
  // seconds would hold two more announcements, yet the count stays at five.
  channel->Open();
  engine::testing::AdvanceSeconds(11);
  EXPECT_EQ(channel->FramesOf("status").size(), 5u);
  engine::DestroyNow(root);
}

TEST_F(RoomChannelRecordsTest, EachChatLineCarriesItsOwnTextAndNoneIsLostSilently) {
  EnterWorld("novim-skyland_1");
  auto data = std::make_shared<WSClientData>();
  auto sender = std::make_shared<WSClientSender>(data, hv::testing::SenderCollaborators());
  auto receiver = std::make_shared<WSClientReceiver>(engine::FrameLoop::Current().GetPostTarget(),
      hv::testing::ReceiverCollaborators());
  auto* root = engine::SceneObject::Create("Area");
  auto* chat = root->AddComponent<WSClientTextChat>();
  chat->Construct(sender, receiver, *hv::ServiceLocator::Get<hv::UserRepositorySlot>());
  engine::testing::RunFrames(1);
  auto model = ModelLocator::Get<TextChatModel>();
  ASSERT_TRUE(model);
  std::vector<std::string> sentStream, modelSent, modelReceived, failed;
  engine::CompositeDisposable subs;
  // This stream fires when a line is typed, while the model's send stream waits until the line has
  // gone out. With the channel down the two differ, as the checks below show.
  chat->OnSendTextChatObservable().Subscribe([&](const TextChatData& l) { sentStream.push_back(l.msg); }).AddTo(subs);
  model->OnSendAsObservable().Subscribe([&](const TextChatData& l) { modelSent.push_back(l.msg); }).AddTo(subs);
  model->OnReceiveAsObservable().Subscribe([&](const TextChatData& l) { modelReceived.push_back(l.msg); }).AddTo(subs);
  model->OnSendFailedAsObservable().Subscribe([&](const TextChatData& l) { failed.push_back(l.msg); }).AddTo(subs);

  // Two lines typed while the channel is down: both wait, each with its own text.
  channel->alive = false;
  auto first = chat->SendAsync("first");
  auto system = chat->SendSystemLogAsync("raid starts", "", 0, "", "");
  engine::testing::RunFrames(3);
  EXPECT_EQ(sentStream, (std::vector<std::string>{"first", "raid starts"}));
  EXPECT_TRUE(modelSent.empty());
  channel->alive = true;
  engine::testing::RunFrames(2);
  EXPECT_EQ(modelSent, (std::vector<std::string>{"first", "raid starts"}));
  auto chats = channel->FramesOf("chat");
  ASSERT_EQ(chats.size(), 2u);
  EXPECT_EQ(WSSyncData<TextChatData>::ConvertTo(chats[0].data).msg, "first");
  EXPECT_EQ(WSSyncData<TextChatData>::ConvertTo(chats[0].data).name, "Mika");
  const TextChatData systemLine = WSSyncData<TextChatData>::ConvertTo(chats[1].data);
  EXPECT_EQ(systemLine.msg, "raid starts");
  EXPECT_EQ(systemLine.userID, 0);
  EXPECT_FALSE(systemLine.isQKSystemChat);

  // Incoming lines from the room and local lines reach the model's receive stream.
  TextChatData other;
  other.msg = "hello";
  channel->Deliver(RecordJson::ToJson(WSSyncData<TextChatData>{WSDataType::TextChat, 7, 1, other}), 7, 70);
  // The record is valid and passes the receiver, but its payload is a string and not a chat line,
  // so the chat component drops it.
  channel->Deliver(Record(WSDataType::TextChat, 7, R"("not a line")"), 7, 70);
  ModelLocator::Get<LocalTextChatModel>()->Send(TextChatData{0, "", "local", "", "", false});
  engine::testing::RunFrames(1);
  // The local line comes first although it was sent last: it reaches the model at once, while the
  // delivered one waits for the next frame.
  EXPECT_EQ(modelReceived, (std::vector<std::string>{"local", "hello"}));

  // A line still waiting when the area ends is reported as not sent.
  channel->alive = false;
  auto lost = chat->SendAsync("while away");
  engine::testing::RunFrames(2);
  // Destroying the object ends the wait. The text must come out on the failure stream, and the
  // count of chat frames stays at two.
  engine::DestroyNow(root);
  EXPECT_EQ(failed, (std::vector<std::string>{"while away"}));
  EXPECT_EQ(channel->FramesOf("chat").size(), 2u);
}

}  // namespace

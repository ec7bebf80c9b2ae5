/*
 * Checks how received frames are routed to the database's streams, how echo replies move the
 * liveness mark, and how a reconnect gets past a close that is not answered. The fixture feeds
 * frame texts straight into HandleFrameText and sets server time by hand, so routing and liveness
 * need no peer. The last test runs against a loopback server instead, pumping frames in real time
 * until the socket's events arrive.
 */
#include "Core/Room/Online/OvraWebSocket.h"

#include "engine/Core/Testing.h"
#include "engine/Net/NetTestPeers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <thread>
#include <stdexcept>
#include <vector>

namespace hv {
namespace {

// A connection without a socket: frames are handed to it as the drain would.
class OvraWebSocketTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before Initialize, because setting the address restarts the liveness window from this
    // clock.
    time_->SetLocal(1'000'000);
    socket_.Initialize("ws://127.0.0.1:9/ws", &database_);  // refused at once; nothing listens there
    database_.OnMessageSubject()
        .AsObservable()
        .Subscribe([this](const RoomChannelText& t) {
          messages_.push_back(t.data);
          direct_.push_back(t.direct);
        })
        .AddTo(subs_);
  }

  // Members are built in this order and destroyed in reverse: the loop outlives what runs on it,
  // and database_ outlives socket_, which keeps a plain pointer to it.
  engine::testing::TestLoop loop_;
  std::shared_ptr<ServerTimeReading> time_ = std::make_shared<ServerTimeReading>();
  std::shared_ptr<ChannelLiveness> liveness_ = std::make_shared<ChannelLiveness>(time_);
  OvraWebSocketDatabase database_;
  OvraWebSocket socket_{{}, liveness_};
  std::vector<std::string> messages_;
  std::vector<bool> direct_;
  engine::CompositeDisposable subs_;
};

TEST_F(OvraWebSocketTest, RelayedFramesOfTheJoinedRoomsAreDeliveredInOrderWhateverTheirCase) {
  database_.SetRoom("area", "Novim-Skyland_2");
  // A batch becomes one message per element, in list order; the empty batch after it adds none.
  socket_.HandleFrameText(R"({"action":"bmsg","room":"novim-skyland_2","data":["a","b","c"],"hn":"5"})");
  socket_.HandleFrameText(R"({"action":"bmsg","room":"novim-skyland_2","data":[]})");
  socket_.HandleFrameText(R"({"action":"msg","room":"NOVIM-SKYLAND_2","hn":"5","data":"d"})");
  socket_.HandleFrameText(R"({"action":"msg","room":"other","hn":"5","data":"lost"})");
  socket_.HandleFrameText(R"({"action":"dm","room":"77","hn":"5","data":"e"})");  // any room
  socket_.HandleFrameText(R"({"action":"chat","room":"novim-skyland_2","hn":"5","data":"f"})");
  EXPECT_EQ(messages_, (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
  // Only the direct message says so: the receiver takes it only from a player present.
  EXPECT_EQ(direct_, (std::vector<bool>{false, false, false, false, true, false}));
}

TEST_F(OvraWebSocketTest, AnEmptyRoomPassesForChatOnly) {
  // The area room is still the empty text.
  socket_.HandleFrameText(R"({"action":"bmsg","room":"","data":["a"]})");
  // IsCurrentRoom("") is true here, so the room comparison alone would let this frame and the
  // batch through; both must be refused for the empty room itself.
  socket_.HandleFrameText(R"({"action":"msg","room":"","data":"b"})");
  socket_.HandleFrameText(R"({"action":"chat","room":"","data":"c"})");
  EXPECT_EQ(messages_, (std::vector<std::string>{"c"}));
}

TEST_F(OvraWebSocketTest, EveryFrameIsCountedAndABadOneEndsOnlyItself) {
  database_.SetRoom("area", "r");
  std::vector<int32_t> counts;
  database_.OnReceivedPacketCountPerSecSubject().AsObservable().Subscribe([&](int32_t n) { counts.push_back(n); }).AddTo(subs_);
  std::vector<std::string> times, notifications;
  database_.OnTimeMessageSubject().AsObservable().Subscribe([&](const std::string& t) { times.push_back(t); }).AddTo(subs_);
  database_.OnNotificationSubject().AsObservable().Subscribe([&](const std::string& t) { notifications.push_back(t); }).AddTo(subs_);
  // Throws once only. The fixture subscribed first, in SetUp, so "boom" is already recorded when
  // the fault is raised, and the later messages show that the stream still delivers.
  bool thrown = false;
  database_.OnMessageSubject().AsObservable().Subscribe([&](const RoomChannelText& t) {
    if (t.data == "boom" && !thrown) {
      thrown = true;
      throw std::runtime_error("subscriber fault");
    }
  }).AddTo(subs_);

  const char* frames[] = {
      R"({ "action": "msg", "room": "r", "data": "spaced" })",  // not recognised
      R"({"action":"status","success":true})",                   // ignored
      "not json at all",
      R"({"action":"bmsg","room":"r","data":"not a list"})",
      R"({"action":"msg","room":"r","data":"boom"})",
      R"({"action":"time","data":"diff,1,2"})",
      R"({"action":"notification","title":"t","action2":"x"})",
      R"({"action":"msg","room":"r","data":"{\"action\":\"notification\"}"})",
      R"({"x":{"action":"notification"},"action":"msg","room":"r","data":"nested"})",
  };
  for (const char* frame : frames) socket_.HandleFrameText(frame);
  engine::testing::AdvanceSeconds(1.0);
  socket_.HandleFrameText(R"({"action":"msg","room":"r","data":"after"})");
  engine::testing::AdvanceSeconds(1.0);

  // All nine frames count, including the unreadable, ignored and faulting ones; the tenth falls
  // into the second interval because the count restarts at 0.
  EXPECT_EQ(counts, (std::vector<int32_t>{9, 1}));
  EXPECT_EQ(times, (std::vector<std::string>{"diff,1,2"}));
  ASSERT_EQ(notifications.size(), 1u);  // what merely mentions a notification is none
  EXPECT_EQ(messages_, (std::vector<std::string>{"boom", R"({"action":"notification"})", "nested", "after"}));
}

TEST_F(OvraWebSocketTest, AnEchoReplyKeepsTheChannelAliveForTenSecondsFromItsSendTime) {
  liveness_->SetOpen(true);  // as an open connection would
  socket_.SetWebSocketUri("ws://127.0.0.1:9/ws");
  EXPECT_TRUE(socket_.IsAlive());
  // The reply carries its send time, 1'003'000, so the round trip is 1'004'000 - 1'003'000 = 1000
  // ms. The mark becomes the send time, not the arrival time: the age is 9'999 at 1'012'999 and
  // still alive, but 10'000 at 1'013'000, which is no longer below the threshold.
  time_->SetLocal(1'004'000);
  socket_.HandleFrameText(R"({"action":"echo","room":"","hn":"","data":"1003000"})");
  EXPECT_EQ(database_.EchoResponseTime().Value(), 1000);
  time_->SetLocal(1'012'999);
  EXPECT_TRUE(socket_.IsAlive());
  time_->SetLocal(1'013'000);
  EXPECT_FALSE(socket_.IsAlive());

  // A send time still to come changes nothing; one far in the past neither overflows
  // nor keeps the channel alive.
  socket_.HandleFrameText(R"({"action":"echo","data":"9223372036854775807"})");
  // Taken as the mark, this future time would give a negative age, which is below the threshold,
  // and the channel would look alive.
  EXPECT_EQ(database_.EchoResponseTime().Value(), 1000);
  EXPECT_FALSE(socket_.IsAlive());
  socket_.HandleFrameText(R"({"action":"echo","data":"-9223372036854775808"})");
  // The difference does not fit in 64 bits, so the response time stops at the largest int32_t and
  // IsAlive counts the overflow as too old.
  EXPECT_EQ(database_.EchoResponseTime().Value(), std::numeric_limits<int32_t>::max());
  EXPECT_FALSE(socket_.IsAlive());
  // Reading just the leading 12 would give 1'012'988 ms, so the unchanged maximum shows that the
  // whole text was rejected.
  socket_.HandleFrameText(R"({"action":"echo","data":"12ab"})");  // not a number: nothing changes
  EXPECT_EQ(database_.EchoResponseTime().Value(), std::numeric_limits<int32_t>::max());
}

TEST_F(OvraWebSocketTest, MatchingRepliesReachTheirStreams) {
  std::vector<GroupMatchingData::Data> groups;
  std::vector<RoomMatchingData::Data> rooms;
  database_.OnGroupMessageSubject().AsObservable().Subscribe([&](const auto& d) { groups.push_back(d); }).AddTo(subs_);
  database_.OnRoomMessageSubject().AsObservable().Subscribe([&](const auto& d) { rooms.push_back(d); }).AddTo(subs_);
  // The data is itself JSON inside a string, hence the escaped quotes and a second parse. Room "r"
  // was not joined, so matching replies are not filtered by room.
  socket_.HandleFrameText(
      R"({"action":"group-matching","room":"r","data":"{\"members\":[\"1\",\"2\"],\"type\":\"group-matching-info\",\"group_id\":\"g\",\"json\":\"\"}"})");
  socket_.HandleFrameText(
      R"({"action":"room-matching","room":"r","hn":"2","data":"{\"type\":\"room-matching-joined\",\"success\":true,\"sender_uid\":7,\"players\":[{\"slot_number\":1,\"player_id\":\"2\",\"is_occupied\":true}]}"})");
  // A text where "success" needs a boolean fails the inner parse, so nothing is published and
  // rooms keeps one entry.
  socket_.HandleFrameText(R"({"action":"room-matching","room":"r","data":"{\"success\":\"yes\"}"})");  // wrong kind
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].members, (std::vector<std::string>{"1", "2"}));
  ASSERT_EQ(rooms.size(), 1u);
  // The data claims sender 7 while the frame's hn is "2"; the published value must come from hn.
  EXPECT_EQ(rooms[0].players.at(0).player_id, "2");
  // The sender is the server's stamp, never a member of the data.
  EXPECT_EQ(rooms[0].sender_uid, 2u);
}

// Frames without clock time, so that only the network and the socket's own time-outs move.
bool PumpUntil(const std::function<bool()>& pred) {
  // Real time, since the frames below advance the loop's clock by 0. Ten seconds leaves room for
  // the 5 s connect time-out used below to run out first.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    if (pred()) return true;
    engine::testing::RunFrames(1, 0.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Asked once more, as the last frame may have met the condition just as the deadline passed.
  return pred();
}

TEST(OvraWebSocketCloseTest, ACloseThatIsNeverAnsweredEndsAtItsTimeOutAndTheReconnectGoesOn) {
  // Takes the upgrade, then never reads again: a close frame gets no answer.
  engine::nettest::LoopbackServer deaf([](engine::nettest::PeerSocket& socket, const std::atomic<bool>& stopping) {
    engine::nettest::WsServerSide ws(socket);
    ws.Accept();
    while (!stopping) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  });
  engine::testing::TestLoop loop;
  auto time = std::make_shared<ServerTimeReading>();
  // The clock stays here for the whole test, so a mark reset on opening has age 0 and the channel
  // is alive without an echo reply.
  time->SetLocal(1'000'000);
  OvraWebSocketDatabase database;
  OvraWebSocket socket({.connectTimeout = std::chrono::seconds(5), .closeTimeout = std::chrono::milliseconds(200)},
                       std::make_shared<ChannelLiveness>(time));
  int opened = 0, closed = 0;
  engine::CompositeDisposable subs;
  database.OnOpenedSubject().AsObservable().Subscribe([&](engine::Unit) { ++opened; }).AddTo(subs);
  database.OnClosedSubject().AsObservable().Subscribe([&](engine::Unit) { ++closed; }).AddTo(subs);
  socket.Initialize("ws://127.0.0.1:" + std::to_string(deaf.Port()) + "/ws", &database);
  // The connection must be open first: ReconnectAsync is skipped while an attempt is under way,
  // and there would be no close to time out.
  ASSERT_TRUE(PumpUntil([&] { return opened == 1; }));

  auto reconnecting = socket.ReconnectAsync();
  ASSERT_TRUE(PumpUntil([&] { return reconnecting.IsCompleted(); }));
  reconnecting.Result();
  // The timed-out close is still reported, exactly once, and the two openings are the first
  // connection and the reconnect. The first connection is not counted as a reconnect, so that
  // count is 1 while the server has accepted 2.
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(opened, 2);
  EXPECT_TRUE(socket.IsAlive());
  EXPECT_EQ(database.ReconnectCountProperty().Value(), 1);
  EXPECT_EQ(deaf.Accepted(), 2);
}

}  // namespace
}  // namespace hv

#include "Core/Room/Online/RoomChannelTestSupport.h"

#include "engine/Text/DateTime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace hv {
namespace {

using devserver::Json;
using devserver::testing::SilentListener;
using devserver::testing::TestWebSocket;
using devserver::testing::TestWebSocketOptions;

class WSClientServiceTest : public testing::RoomChannelFixture {
 protected:
  // Another player of the room, on a raw connection of its own account.
  std::unique_ptr<TestWebSocket> JoinPeer(const std::string& uid, const std::string& room) {
    auto peer = std::make_unique<TestWebSocket>(Port(), TestWebSocketOptions{.token = SignUpTestUser("peer")});
    EXPECT_TRUE(peer->Connected());
    peer->Send(Json{{"action", "status"}, {"uid", uid}, {"worldId", room}}.dump());
    EXPECT_NE(peer->Read().value_or("").find("\"success\":true"), std::string::npos);
    return peer;
  }
  // The peer's next frame but the presence of others coming and going.
  static std::optional<std::string> ReadRelay(TestWebSocket& peer) {
    while (true) {
      std::optional<std::string> text = peer.Read();
      if (!text || text->find(R"("action":"status")") == std::string::npos) return text;
    }
  }
  void Send(engine::Task<void> task) {
    ASSERT_TRUE(PumpUntil([&] { return task.IsCompleted(); }));
    task.Result();
  }
  // Whether the frame went out.
  bool Sent(engine::Task<bool> task) {
    EXPECT_TRUE(PumpUntil([&] { return task.IsCompleted(); }));
    return task.IsCompleted() && task.Result();
  }
};

TEST_F(WSClientServiceTest, BeforeTheChannelExistsSendsAreDroppedButTheRoomIsKept) {
  WSClientService* ws = Channel();  // no domains yet: it waits
  engine::testing::RunFrames(3);
  EXPECT_FALSE(ws->IsInitialized());
  EXPECT_FALSE(ws->IsAlive());
  Send(ws->SendStatus("area", "Novim-Skyland", "1001", 1, "Mika", "novim-skyland", "Skyland", AppEnvironment::Develop));
  EXPECT_EQ(ws->CurrentRooms().at("area"), "Novim-Skyland");
  EXPECT_EQ(ws->HandleName(), "1001");
  EXPECT_FALSE(Sent(ws->Send("novim-skyland", "1001", R"({"data":[]})")));
  EXPECT_FALSE(Sent(ws->SendNoDelay("novim-skyland", "1001", "{}")));
  EXPECT_EQ(Server().RoomConnectionCount(), 0u);
}

TEST_F(WSClientServiceTest, ConnectsToTheWorldsSocketAndKeepsTheEchoAlive) {
  ASSERT_TRUE(EnterWorld());
  WSClientService* ws = Channel();
  EXPECT_TRUE(ws->IsInitialized());
  EXPECT_EQ(ServiceLocator::Get<IRoomChannel>(), static_cast<IRoomChannel*>(ws)) << "the channel is the service";
  EXPECT_EQ(ws->WebSocketUri(), Server().WebSocketUrl());
  // Replies keep it alive well past the 10-second window of the open.
  for (int i = 0; i < 15; ++i) {
    Advance(1.0);
    Pump(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(ws->IsAlive());
  EXPECT_EQ(ws->ReconnectCountProperty().Value(), 0);
  EXPECT_EQ(ws->Echo1ResponseTime().Value(), 0);
}

// Quitting while connected closes the channel quietly: the close frame is a courtesy,
// and the socket going with the service is no failure to report.
TEST_F(WSClientServiceTest, DestroyedWhileConnectedItReportsNoFailure) {
  ASSERT_TRUE(EnterWorld());
  std::vector<std::string> unobserved;
  const int id = engine::UnobservedExceptions::Subscribe(
      [&](const std::exception_ptr& e) { unobserved.push_back(engine::DescribeException(e)); });
  engine::DestroyNow(&Channel()->object());
  engine::testing::RunFrames(3);
  engine::UnobservedExceptions::Unsubscribe(id);
  EXPECT_TRUE(unobserved.empty()) << unobserved.front();
}

TEST_F(WSClientServiceTest, RoomsKeepTheirCaseHereAndGoLowerCasedToTheServerAndBack) {
  ASSERT_TRUE(EnterWorld());
  WSClientService* ws = Channel();
  auto peer = JoinPeer("2002", "novim-skyland");
  std::vector<RoomChannelText> received;
  ws->OnMessageObservable().Subscribe([&](const RoomChannelText& m) { received.push_back(m); }).AddTo(subs_);

  Send(ws->SendStatus("area", "Novim-Skyland", "1001", 1, "Mika", "novim-skyland", "Skyland", AppEnvironment::Develop));
  EXPECT_EQ(ws->CurrentRooms().at("area"), "Novim-Skyland");

  // Ours reaches the peer lower-cased, as a batch (the world's action type).
  EXPECT_TRUE(Sent(ws->Send("Novim-Skyland", "1001", R"({"data":["{\"ua\":10,\"uid\":1001,\"time\":1,\"data\":\"m\"}"]})")));
  std::optional<std::string> relayed = ReadRelay(*peer);
  ASSERT_TRUE(relayed);
  Json frame = Json::parse(*relayed);
  EXPECT_EQ(frame["action"], "bmsg");
  EXPECT_EQ(frame["room"], "novim-skyland");

  // A world that names "msg" as its batch action gets its batches sent that way.
  auto info = std::make_shared<proto::WorldInfoResponse>(*AreaInformationService::CurrentWorldInfo());
  info->mutable_socket()->set_actiontype("msg");
  AreaInformationService::ApplyWorldInfoResponse(info);
  EXPECT_TRUE(Sent(ws->Send("novim-skyland", "1001", R"({"ua":10,"uid":1001,"time":2,"data":"m"})")));
  relayed = ReadRelay(*peer);
  ASSERT_TRUE(relayed);
  EXPECT_EQ(Json::parse(*relayed)["action"], "msg");
  // A direct message names its target's uid as the room.
  EXPECT_TRUE(Sent(ws->SendDirectMessage(2002, "1001", R"({"ua":2,"uid":1001,"time":3,"data":{}})")));
  relayed = ReadRelay(*peer);
  ASSERT_TRUE(relayed);
  EXPECT_EQ(Json::parse(*relayed)["action"], "dm");
  EXPECT_EQ(Json::parse(*relayed)["room"], "2002");

  // The peer's record claims another uid; it arrives stamped with the peer's.
  peer->Send(R"({"action":"msg","room":"novim-skyland","hn":"1001","data":"{\"ua\":6,\"uid\":1001,\"time\":1,\"data\":{}}"})");
  ASSERT_TRUE(PumpUntil([&] { return !received.empty(); }));
  EXPECT_EQ(received[0].senderUid, 2002u);
  EXPECT_FALSE(received[0].fromOperator);
  EXPECT_EQ(Json::parse(received[0].data)["uid"], 2002);
}

TEST_F(WSClientServiceTest, OperatorFramesArriveWithTheServersMarkAndStamp) {
  ASSERT_TRUE(EnterWorld());
  WSClientService* ws = Channel();
  std::vector<RoomChannelText> received;
  ws->OnMessageObservable().Subscribe([&](const RoomChannelText& m) { received.push_back(m); }).AddTo(subs_);
  Send(ws->SendStatus("area", "novim-skyland", "1001", 1, "Mika", "novim-skyland", "Skyland", AppEnvironment::Develop));
  ASSERT_TRUE(PumpUntil([&] { return Server().RoomConnectionCount() == 1; }));
  Pump(std::chrono::milliseconds(50));  // the status has been taken

  const Json body{{"room", "novim-skyland"}, {"action", "bmsg"}, {"uid", 7},
                  {"data", R"({"data":["{\"ua\":200,\"uid\":7,\"time\":1,\"data\":{}}"]})"}};
  auto reply = Http("POST", "/operator/room", body.dump(),
                    {{"Authorization", "Bearer " + Server().OperatorToken()}});
  ASSERT_EQ(reply.Status(), 200u) << reply.Body();
  ASSERT_TRUE(PumpUntil([&] { return !received.empty(); }));
  EXPECT_TRUE(received[0].fromOperator);
  EXPECT_EQ(received[0].senderUid, 7u);
  EXPECT_EQ(Json::parse(received[0].data)["ua"], 200);
}

TEST_F(WSClientServiceTest, MeasuresTheServerClockOnceTheChannelIsAlive) {
  ASSERT_TRUE(EnterWorld());
  auto* clock = ServiceLocator::Get<UnixtimeService>();
  clock->Initialize(nullptr);  // Core alone has no area scenes
  ASSERT_TRUE(PumpUntil([&] { return clock->LastRoundTripMsec().has_value(); }));
  // The manual local clock starts at 2026-01-01; the server reads the wall clock.
  const int64_t expected = engine::DateTime::UtcNow().UnixMilliseconds() - testing::ManualUnixClock::kBaseUnixMs;
  EXPECT_NEAR(static_cast<double>(clock->DiffServerTimeMsec()), static_cast<double>(expected), 5000.0);
  EXPECT_NEAR(static_cast<double>(clock->UnixtimeMsecOnServer()),
              static_cast<double>(engine::DateTime::UtcNow().UnixMilliseconds()), 5000.0);
  EXPECT_EQ(*clock->LastRoundTripMsec(), 0);  // no manual time passed on the way
}

TEST_F(WSClientServiceTest, AServerRestartedOnItsPortIsNoticedAndReconnectedAtTheNextCheck) {
  ASSERT_TRUE(EnterWorld());
  WSClientService* ws = Channel();
  int opened = 0, closed = 0;
  ws->OnOpenedObservable().Subscribe([&](engine::Unit) { ++opened; }).AddTo(subs_);
  ws->OnClosedObservable().Subscribe([&](engine::Unit) { ++closed; }).AddTo(subs_);
  // Other subsystems ask from worker threads.
  std::atomic<bool> stop{false};
  std::atomic<int> asked{0};
  std::thread worker([&] {
    while (!stop) {
      (void)ws->IsAlive();
      ++asked;
    }
  });

  StopServer();
  ASSERT_TRUE(PumpUntil([&] { return !ws->IsAlive(); }));
  EXPECT_EQ(closed, 1);
  RestartServer();
  Advance(4.0);
  Pump(std::chrono::milliseconds(50));
  EXPECT_FALSE(ws->IsAlive());  // a connection just made waits for the 5-second check
  Advance(1.0);
  EXPECT_TRUE(PumpUntil([&] { return ws->IsAlive(); }));
  EXPECT_EQ(ws->ReconnectCountProperty().Value(), 1);
  EXPECT_EQ(opened, 1);
  stop = true;
  worker.join();
  EXPECT_GT(asked.load(), 0);
}

// A connection that had been up for a check period and is closed by the server is
// tried again with the heartbeat, every second for 10 s: a restart is rejoined within
// about a second of the server being back wherever the 5-second check stands. A long
// outage is tried at the 5-second check alone once those 10 s are over.
TEST_F(WSClientServiceTest, AServerRestartUnderALastingConnectionIsRejoinedWithinASecond) {
  ASSERT_TRUE(EnterWorld());
  WSClientService* ws = Channel();
  Advance(5.5);  // up for longer than a check period; the next check is 4.5 s away
  ASSERT_TRUE(ws->IsAlive());

  StopServer();
  ASSERT_TRUE(PumpUntil([&] { return !ws->IsAlive(); }));
  RestartServer();
  Advance(1.0);
  EXPECT_TRUE(PumpUntil([&] { return ws->IsAlive(); }));
  EXPECT_EQ(ws->ReconnectCountProperty().Value(), 1);

  // Up again for a check period, then down for good.
  Advance(5.0);
  ASSERT_TRUE(ws->IsAlive());
  StopServer();
  ASSERT_TRUE(PumpUntil([&] { return !ws->IsAlive(); }));
  Advance(10.5);
  const int quick = ws->ReconnectCountProperty().Value();
  EXPECT_GE(quick, 1 + 8);  // a try each second of the 10
  Advance(10.0);
  EXPECT_EQ(ws->ReconnectCountProperty().Value(), quick + 2) << "two 5-second checks, no more";
}

// The probe's 92-second reconnect: a flood the main thread had not taken yet stood
// between the server's close and its report. The close passes the backlog, and the next
// 5-second check reconnects.
TEST_F(WSClientServiceTest, AServerCloseBehindAFloodIsSeenAtOnceAndReconnectedAtTheNextCheck) {
  Channel()->SetConnectionOptions({.framesPerDispatch = 16});
  ASSERT_TRUE(EnterWorld());
  WSClientService* ws = Channel();
  Send(ws->SendStatus("area", "novim-skyland", "1001", 1, "Mika", "novim-skyland", "Skyland", AppEnvironment::Develop));
  auto peer = JoinPeer("2002", "novim-skyland");
  int delivered = 0, closed = 0;
  ws->OnMessageObservable().Subscribe([&](const RoomChannelText&) { ++delivered; }).AddTo(subs_);
  ws->OnClosedObservable().Subscribe([&](engine::Unit) { ++closed; }).AddTo(subs_);

  for (int i = 0; i < 150; ++i) {
    peer->Send(R"({"action":"msg","room":"novim-skyland","hn":"2002","data":"{\"ua\":6,\"uid\":2002,\"time\":1,\"data\":{}}"})");
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // relayed, not yet taken
  StopServer();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  engine::testing::RunFrames(1, 0.0);
  EXPECT_EQ(closed, 1) << "the close waits for no backlog";
  EXPECT_LE(delivered, 16);
  EXPECT_FALSE(ws->IsAlive());

  RestartServer();
  Advance(5.0);
  EXPECT_TRUE(PumpUntil([&] { return ws->IsAlive(); }));
  EXPECT_EQ(ws->ReconnectCountProperty().Value(), 1);
}

TEST_F(WSClientServiceTest, AConnectThatNeverAnswersEndsAtItsTimeOutAndIsTriedAgain) {
  SilentListener silent;
  Channel()->SetConnectionOptions({.connectTimeout = std::chrono::milliseconds(200), .closeTimeout = std::chrono::milliseconds(200)});
  SignUpAndFetchWorld();
  SetSocketAddress("ws://127.0.0.1:" + std::to_string(silent.Port()) + "/ws");
  WSClientService* ws = Channel();
  int closed = 0;
  ws->OnClosedObservable().Subscribe([&](engine::Unit) { ++closed; }).AddTo(subs_);
  ASSERT_TRUE(PumpUntil([&] { return ws->IsInitialized(); }));
  ASSERT_TRUE(PumpUntil([&] { return closed == 1; }));
  EXPECT_FALSE(ws->IsAlive());
  // The next check tries again instead of waiting on the first attempt for ever; a
  // world that now names the real server gets the channel up.
  SetSocketAddress(Server().WebSocketUrl());
  Advance(5.0);
  EXPECT_TRUE(PumpUntil([&] { return ws->IsAlive(); }));
  EXPECT_EQ(ws->ReconnectCountProperty().Value(), 1);
}

TEST_F(WSClientServiceTest, ReconnectIfNeededMovesOnlyToAnotherAddress) {
  ASSERT_TRUE(EnterWorld());
  WSClientService* ws = Channel();
  Send(ws->ReconnectIfNeeded());
  EXPECT_EQ(ws->ReconnectCountProperty().Value(), 0);
  // The same server under another spelling of its address is another address.
  const std::string other = "ws://localhost:" + std::to_string(Port()) + "/ws";
  SetSocketAddress(other);
  Send(ws->ReconnectIfNeeded());
  EXPECT_TRUE(PumpUntil([&] { return ws->IsAlive(); }));
  EXPECT_EQ(ws->WebSocketUri(), other);
  EXPECT_EQ(ws->ReconnectCountProperty().Value(), 1);
}

}  // namespace
}  // namespace hv

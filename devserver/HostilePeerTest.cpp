// The room channel against peers that try to freeze, kick or spy on others: each case
// runs against the real server, with limits small enough to reach quickly.

#include "devserver/transport/BoundedJson.h"
#include "devserver/rooms/RoomChannel.h"

#include "devserver/testing/DevServerFixture.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <chrono>
#include <thread>

namespace hv::devserver {
namespace {

using testing::DevServerFixture;
using testing::TestWebSocket;

std::string Status(std::uint32_t uid, std::string_view room, std::string_view name = "n") {
  return Json{{"action", "status"}, {"uid", std::to_string(uid)}, {"userName", name}, {"worldId", room}}.dump();
}

std::string Record(std::uint32_t uid, std::string_view payload) {
  return fmt::format(R"({{"ua":2,"uid":{},"time":0,"data":{}}})", uid, payload);
}

std::string Frame(std::string_view action, std::string_view room, std::string_view data) {
  return Json{{"action", action}, {"room", room}, {"hn", "1"}, {"data", data}}.dump();
}

std::string GroupRequest(std::string_view type, std::string_view group, std::string_view json = "") {
  return Frame("group-matching", "world_1", Json{{"type", type}, {"group_id", group}, {"json", json}}.dump());
}

class HostilePeerTest : public DevServerFixture {
 protected:
  std::unique_ptr<TestWebSocket> Open(std::string token = {}, int receiveBufferBytes = 0) {
    if (token.empty()) token = SignUpTestUser();
    return std::make_unique<TestWebSocket>(Port(), testing::TestWebSocketOptions{
                                                       .token = std::move(token), .receiveBufferBytes = receiveBufferBytes});
  }
  std::unique_ptr<TestWebSocket> Join(std::uint32_t uid, std::string_view room, std::string token = {},
                                      int receiveBufferBytes = 0) {
    auto ws = Open(std::move(token), receiveBufferBytes);
    EXPECT_TRUE(ws->Send(Status(uid, room)));
    EXPECT_EQ(ws->Read().value_or(""), R"({"action":"status","success":true})");
    return ws;
  }
  // The next frame that is not another's presence.
  static Json Next(TestWebSocket& ws, std::chrono::milliseconds timeout = std::chrono::seconds(3)) {
    while (true) {
      auto text = ws.Read(timeout);
      if (!text) return Json::object();  // nothing came: an empty object
      Json frame = Json::parse(*text, nullptr, false);
      if (frame.value("action", "") == "status" && !frame.contains("success")) continue;  // one presence or several
      return frame;
    }
  }
  // Reads until its echo comes back, whatever came before.
  static void Sync(TestWebSocket& ws) {
    ASSERT_TRUE(ws.Send(R"({"action":"echo","room":"","hn":"0","data":"sync"})"));
    for (Json got = Next(ws); !got.empty(); got = Next(ws)) {
      if (got.value("data", "") == "sync") return;
    }
    ADD_FAILURE() << "no echo; closed with " << ws.CloseCode();
  }
  static void ExpectNothingPending(TestWebSocket& ws) {
    ASSERT_TRUE(ws.Send(R"({"action":"echo","room":"","hn":"0","data":"probe"})"));
    EXPECT_EQ(Next(ws).value("data", ""), "probe");
  }
  // Waits until the server counts `count` room connections.
  bool WaitForConnections(std::size_t count) {
    for (int i = 0; i < 1000; ++i) {
      if (Server().RoomConnectionCount() == count) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
};

// A peer in another room of the same world injected a player into the victim's world.
TEST_F(HostilePeerTest, DirectMessagesReachTheTargetOnlyFromItsOwnRoom) {
  auto victim = Join(101, "world_1");
  auto neighbour = Join(202, "world_1");
  auto sideRoom = Join(303, "world_2");  // the same main room, another room
  auto roomless = Open();
  ASSERT_TRUE(roomless->Send(Status(404, "")));
  ASSERT_TRUE(roomless->Read().has_value());

  ASSERT_TRUE(sideRoom->Send(Frame("dm", "101", Record(303, "{}"))));
  ASSERT_TRUE(roomless->Send(Frame("dm", "101", Record(404, "{}"))));
  ASSERT_TRUE(neighbour->Send(Frame("dm", "101", Record(202, "{}"))));
  Json got = Next(*victim);
  EXPECT_EQ(got.value("action", ""), "dm");
  EXPECT_EQ(got.value("hn", ""), "202") << "only the one from its own room";
  ExpectNothingPending(*victim);
}

// Names were bounded on profile updates only: sign-up and presence took a megabyte.
TEST_F(HostilePeerTest, EveryWayInTakesNamesOfSixteenUtf16UnitsAtMost) {
  const std::string sixteen = "\xF0\x9F\x98\x80" + std::string(14, 'a');  // a surrogate pair and 14 units
  struct Case {
    std::string name;
    bool taken;
  };
  const Case cases[] = {{sixteen, true}, {sixteen + "b", false}, {std::string(1000000, 'x'), false}};
  auto call = [&](const char* command, Json data, const std::string& token) {
    data["basic"] = {{"atoken", token}, {"platform", "android"}, {"version", "1.0.0"}};
    return Json::parse(PostApi(Json{{"command", command}, {"data", data}}.dump()).Body(), nullptr, false);
  };
  auto observer = Join(909, "world_1");
  std::vector<std::unique_ptr<TestWebSocket>> present;
  std::uint32_t uid = 500;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.size());
    const std::string device = "device-" + std::to_string(c.name.size());
    Json fetched = call("UserGetRequest", {{"uuid", device}}, "");
    const std::string token = fetched["userDetail"]["userCredential"].value("atoken", "");
    Json signedUp = call("UserSignupRequest",
                         {{"uuid", device}, {"userName", c.name}, {"birthYear", 2000}, {"birthMonth", 1}}, token);
    EXPECT_EQ(signedUp.value("success", !c.taken), c.taken);
    EXPECT_EQ(call("UserProfileUpdateRequest", {{"userName", c.name}}, token).value("success", !c.taken), c.taken);

    present.push_back(Open());
    ASSERT_TRUE(present.back()->Send(Status(++uid, "world_1", c.name)));
    EXPECT_EQ(Next(*present.back()).value("success", !c.taken), c.taken);
    // The observer's next frame: the presence when it was taken, else its own echo.
    ASSERT_TRUE(observer->Send(R"({"action":"echo","room":"","hn":"0","data":"probe"})"));
    Json seen = Json::parse(observer->Read().value_or("{}"));
    if (c.taken) {
      EXPECT_EQ(seen.value("userName", ""), c.name);
      EXPECT_EQ(Json::parse(observer->Read().value_or("{}")).value("data", ""), "probe");
    } else {
      EXPECT_EQ(seen.value("data", ""), "probe") << "nothing of it relayed";
    }
  }
}

// Records of 400,000 elements took the network thread for 176 ms each.
TEST_F(HostilePeerTest, RecordsAndFramesOfTooManyValuesAreRefusedBeforeTheyAreParsed) {
  auto sender = Join(101, "world_1");
  auto reader = Join(202, "world_1");
  auto many = [](std::size_t count) {
    std::string text = "[0";
    for (std::size_t i = 1; i < count; ++i) text += ",0";
    return text + "]";
  };

  ASSERT_TRUE(sender->Send(Frame("msg", "world_1", Record(101, many(kMaxRoomJsonElements + 1)))));
  ASSERT_TRUE(sender->Send(Frame("msg", "world_1", Record(101, many(100)))));
  Json got = Next(*reader);
  EXPECT_EQ(Json::parse(got.value("data", "{}"))["data"].size(), 100u) << "the oversized record was dropped";

  // A frame that is itself too many values closes its own connection only.
  ASSERT_TRUE(sender->Send(
      Json{{"action", "msg"}, {"room", "world_1"}, {"data", "{}"}, {"pad", Json::parse(many(kMaxRoomJsonElements))}}.dump()));
  while (sender->Read()) {
  }
  EXPECT_EQ(sender->CloseCode(), 1007);
  ExpectNothingPending(*reader);
}

// Large frames are parsed off the network thread: still sealed with the sender's uid,
// in order with what the sender sends next, and a breach still closes the sender only.
TEST_F(HostilePeerTest, LargeFramesAreSealedInOrderAndABreachClosesOnlyItsSender) {
  auto sender = Join(101, "world_1");
  auto reader = Join(202, "world_1");
  const std::string pad = Json(std::string(200 * 1024, 'p')).dump();
  for (const char* action : {"msg", "chat", "bmsg"}) {
    ASSERT_TRUE(sender->Send(Frame(action, action == std::string("chat") ? "world" : "world_1", Record(202, pad))));
    ASSERT_TRUE(sender->Send(Frame("msg", "world_1", Record(101, "1"))));
    const Json large = Next(*reader);
    ASSERT_EQ(large.value("action", ""), action) << large.dump().substr(0, 200);
    EXPECT_EQ(large.value("hn", ""), "101");
    const Json record = large["data"].is_array() ? Json::parse(large["data"][0].get<std::string>())
                                                 : Json::parse(large.value("data", "{}"));
    EXPECT_EQ(record["uid"], 101) << "sealed with the sender's uid, not the one it claimed";
    EXPECT_EQ(record["data"].get<std::string>().size(), 200u * 1024);
    EXPECT_EQ(Json::parse(Next(*reader).value("data", "{}"))["data"], 1) << "after the large one";
  }
  // A large frame naming a key twice closes its sender, and nothing of it is relayed.
  std::string twice = Frame("msg", "world_1", Record(101, pad));
  twice.insert(1, R"("room":"world_1",)");
  ASSERT_TRUE(sender->Send(twice));
  while (sender->Read()) {
  }
  EXPECT_EQ(sender->CloseCode(), 1008);
  ExpectNothingPending(*reader);
}

class RoomFairnessTest : public HostilePeerTest {
 protected:
  void ConfigureServer(DevServerOptions& options) override {
    options.maxRoomFramesPerSecond = 2000;
    options.roomFrameBurst = 2000;
    options.relayBytesPerSecond = 16 * 1024;
    options.relayBurstBytes = 256 * 1024;
  }
};

// Bursts of large chat records within the frame rate used to get their receiver dropped.
TEST_F(RoomFairnessTest, ASenderPastItsByteAllowanceLosesItsOwnFramesAndNobodyIsDropped) {
  testing::CapturedLog log("dropping relays of user");
  auto flooder = Join(101, "world_1");
  auto reader = Join(202, "world_1");
  auto honest = Join(303, "world_1");
  const std::size_t members = Server().RoomConnectionCount();

  const std::string big = Record(101, Json(std::string(100 * 1024, 'c')).dump());
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(flooder->Send(Frame("chat", "world", big)));
  Sync(*flooder);  // handled, and the flooder is still connected
  ASSERT_TRUE(honest->Send(Frame("chat", "world", Record(303, R"("hi")"))));
  int flooded = 0;
  for (Json got = Next(*reader); !got.empty(); got = Next(*reader)) {
    if (got.value("hn", "") == "303") break;
    ++flooded;
  }
  EXPECT_GE(flooded, 2);  // the burst passes
  EXPECT_LE(flooded, 3);  // the rest does not, but for what the rate refills meanwhile
  EXPECT_EQ(Server().RoomConnectionCount(), members);
  EXPECT_FALSE(log.Lines().empty());
  EXPECT_LT(log.Lines().size(), 5u) << "a line for a run of drops, not one each";

  // Small records pass again once the allowance has refilled a little.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_TRUE(flooder->Send(Frame("msg", "world_1", Record(101, "1"))));
  EXPECT_EQ(Next(*reader).value("hn", ""), "101");

  // A sender at the edge of its allowance starts a run of drops at every refill; the
  // log names it once in a while, not once a run.
  const std::size_t lines = log.Lines().size();
  const std::string bigger = Record(101, Json(std::string(200 * 1024, 'c')).dump());  // past what refills meanwhile
  for (int round = 0; round < 3; ++round) {
    ASSERT_TRUE(flooder->Send(Frame("chat", "world", bigger)));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(flooder->Send(Frame("msg", "world_1", Record(101, std::to_string(round + 2)))));
    const Json got = Next(*reader);
    EXPECT_EQ(got.value("hn", ""), "101");
    EXPECT_LT(got.dump().size(), 1000u) << "the big one passed";
  }
  EXPECT_EQ(log.Lines().size(), lines);
}

class RoomQueueShareTest : public HostilePeerTest {
 protected:
  void ConfigureServer(DevServerOptions& options) override {
    options.maxRoomFramesPerSecond = 5000;
    options.roomFrameBurst = 5000;
    options.relayBytesPerSecond = 1e9;
    options.relayBurstBytes = 1e9;
    options.maxQueuedBytes = 256 * 1024;
    options.maxQueuedFrames = 4096;
    options.maxQueuedBytesPerSender = 64 * 1024;
    options.roomWriteStall = std::chrono::milliseconds(1500);
    options.roomSendBufferBytes = 4096;  // so that the queue, not the kernel, holds what a reader leaves
  }
};

// What one sender sends fills only its share of a slow reader's queue: its frames are
// dropped, the reader stays and gets the others'. A reader whose queue stands still
// past the stall time is the one dropped.
TEST_F(RoomQueueShareTest, AFullQueueDropsTheSendersFramesAndOnlyAStalledReaderIsDropped) {
  testing::CapturedLog drops("dropped a relay of user");
  auto flooder = Join(101, "world_1");
  auto slow = Join(202, "world_1", {}, 4096);

  // Until the kernel's buffers are full and the queue holds the sender's share.
  const std::string record = Record(101, Json(std::string(16 * 1024, 'f')).dump());
  auto flood = [&] {
    const std::size_t before = drops.Lines().size();
    for (int sent = 0; sent < 4000 && drops.Lines().size() == before; sent += 20) {
      for (int i = 0; i < 20; ++i) ASSERT_TRUE(flooder->Send(Frame("msg", "world_1", record)));
      Sync(*flooder);
    }
  };
  flood();
  ASSERT_FALSE(drops.Lines().empty()) << "the kernel buffers took all of it";
  auto honest = Join(303, "world_1");
  ASSERT_TRUE(honest->Send(Frame("msg", "world_1", Record(303, R"("mine")"))));
  ExpectNothingPending(*honest);
  EXPECT_EQ(Server().RoomConnectionCount(), 3u);

  // Reading again, the slow member gets the honest record after what was kept of the flood.
  int kept = 0;
  bool honestArrived = false;
  for (Json got = Next(*slow); !got.empty(); got = Next(*slow)) {
    if (got.value("hn", "") == "303") {
      honestArrived = true;
      break;
    }
    ++kept;
  }
  EXPECT_TRUE(honestArrived);
  EXPECT_GT(kept, 0);
  EXPECT_EQ(Server().RoomConnectionCount(), 3u);

  // A member that never reads again is dropped once its queue stood still too long.
  slow.reset();
  honest.reset();
  ASSERT_TRUE(WaitForConnections(1));
  auto stalled = Join(404, "world_1", {}, 4096);
  flood();
  std::this_thread::sleep_for(std::chrono::milliseconds(1700));
  ASSERT_TRUE(flooder->Send(Frame("msg", "world_1", record)));
  EXPECT_TRUE(WaitForConnections(1)) << "the stalled member goes";
  Sync(*flooder);
}

class RoomQueueFramesTest : public RoomQueueShareTest {
 protected:
  void ConfigureServer(DevServerOptions& options) override {
    RoomQueueShareTest::ConfigureServer(options);
    options.maxQueuedFrames = 64;
    options.maxQueuedBytesPerSender = 1024 * 1024;
    options.roomWriteStall = std::chrono::seconds(30);
  }
};

// A crowd's small records fill a reading member's queue to its frame bound: the
// server's own answer to that member must not drop it for what the others sent. Its
// own answers past the bound do.
TEST_F(RoomQueueFramesTest, AQueueFullOfOthersRelaysKeepsTheMemberAndOnlyItsOwnAnswersPastTheBoundDropIt) {
  testing::CapturedLog drops("dropped a relay of user");
  auto flooder = Join(101, "world_1");
  auto member = Join(202, "world_1", {}, 4096);
  const std::string record = Record(101, Json(std::string(1024, 'f')).dump());
  for (int sent = 0; sent < 4000 && drops.Lines().empty(); sent += 20) {
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(flooder->Send(Frame("msg", "world_1", record)));
    Sync(*flooder);
  }
  ASSERT_FALSE(drops.Lines().empty()) << "the queue never filled";

  ASSERT_TRUE(member->Send(R"({"action":"echo","room":"","hn":"0","data":"mine"})"));
  Sync(*flooder);
  EXPECT_EQ(Server().RoomConnectionCount(), 2u) << "dropped for the flooder's relays";
  bool answered = false;
  for (Json got = Next(*member); !got.empty() && !answered; got = Next(*member)) answered = got.value("data", "") == "mine";
  EXPECT_TRUE(answered);

  // Filled again, then asking without reading: its own answers fill their bound.
  for (int sent = 0; sent < 4000 && drops.Lines().size() < 2; sent += 20) {
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(flooder->Send(Frame("msg", "world_1", record)));
    Sync(*flooder);
  }
  for (int i = 0; i < 80; ++i) ASSERT_TRUE(member->Send(R"({"action":"echo","room":"","hn":"0","data":"again"})"));
  EXPECT_TRUE(WaitForConnections(1)) << "the member's own answers past the bound";
}

class RoomConnectionCapTest : public HostilePeerTest {
 protected:
  void ConfigureServer(DevServerOptions& options) override { options.maxRoomConnectionsPerAccount = 3; }
};

TEST_F(RoomConnectionCapTest, AnAccountHoldsAFewConnectionsAndGetsOneBackWhenOneGoes) {
  const std::string token = SignUpTestUser("many");
  std::vector<std::unique_ptr<TestWebSocket>> open;
  for (int i = 0; i < 3; ++i) {
    open.push_back(Open(token));
    ASSERT_EQ(open.back()->HandshakeStatus(), 101u);
  }
  // The answer to an upgrade may come before the server counts the connection.
  ASSERT_TRUE(WaitForConnections(3));
  EXPECT_EQ(Open(token)->HandshakeStatus(), 429u);
  EXPECT_EQ(Open()->HandshakeStatus(), 101u) << "another account is not affected";
  ASSERT_TRUE(WaitForConnections(3));
  open.pop_back();
  ASSERT_TRUE(WaitForConnections(2));
  // The account's tally drops when the session's last handler lets it go, which may
  // come a little after the channel lets the member go.
  unsigned status = 0;
  for (int i = 0; i < 200 && status != 101u; ++i) {
    if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    status = Open(token)->HandshakeStatus();
  }
  EXPECT_EQ(status, 101u);
}

// Any connection joined any voice channel by name and heard its members' states.
TEST_F(HostilePeerTest, OnlyMembersOfAVoiceChannelsRoomJoinItAndHearIt) {
  auto login = [](TestWebSocket& ws, const char* participant) {
    ASSERT_TRUE(ws.Send(Json{{"action", "voice-login"}, {"participant", participant}}.dump()));
    EXPECT_EQ(Next(ws).value("success", false), true);
  };
  // The member's voice has a connection of its own, as the client's does; its account's
  // presence is what counts.
  const std::string account = SignUpTestUser("member");
  auto presence = Join(101, "world_1", account);
  auto member = Open(account);
  auto spy = Join(202, "world_2");
  login(*member, "pa");
  login(*spy, "ps");
  ASSERT_TRUE(member->Send(R"({"action":"voice-join","channel":"world_1"})"));
  EXPECT_EQ(Next(*member).value("action", ""), "voice-joined");

  ASSERT_TRUE(spy->Send(R"({"action":"voice-join","channel":"world_1"})"));
  ASSERT_TRUE(member->Send(R"({"action":"voice-state","muted":false,"speech":true,"energy":0.5})"));
  ExpectNothingPending(*spy);
  ExpectNothingPending(*member);  // nobody was added

  // Its join is done once its presence is in the channel's room, and undone when it
  // leaves the room.
  ASSERT_TRUE(spy->Send(Status(202, "world_1")));
  EXPECT_EQ(Next(*spy).value("success", false), true);
  Json joined = Next(*spy);
  EXPECT_EQ(joined.value("action", ""), "voice-joined");
  EXPECT_EQ(joined["participants"].size(), 2u);
  EXPECT_EQ(Next(*member).value("action", ""), "voice-added");
  ASSERT_TRUE(spy->Send(Status(202, "world_2")));
  EXPECT_EQ(Next(*spy).value("success", false), true);
  EXPECT_EQ(Next(*spy).value("action", ""), "voice-left");
  EXPECT_EQ(Next(*member).value("action", ""), "voice-removed");
  ASSERT_TRUE(member->Send(R"({"action":"voice-state","muted":true})"));
  ExpectNothingPending(*spy);

  // When the member's presence goes, so does its voice.
  presence.reset();
  EXPECT_EQ(Next(*member).value("action", ""), "voice-left");
}

// One account's many connections filled the lobby's groups and could be their host;
// a match's group was open to whoever knew its id.
TEST_F(HostilePeerTest, AnAccountHoldsOneMatchingPlaceAndMatchGroupsOpenOnlyToTheStartedGroup) {
  auto members = [](const Json& frame) { return Json::parse(frame.value("data", "{}")).value("members", Json::array()); };
  const std::string hoarder = SignUpTestUser("hoarder");
  auto first = Join(11, "world_1", hoarder);
  auto second = Join(12, "world_1", hoarder);
  auto host = Join(20, "world_1");
  auto guest = Join(30, "world_1");
  auto outsider = Join(40, "world_1");

  ASSERT_TRUE(first->Send(GroupRequest("group-matching-join", "matching-battle-1")));
  EXPECT_EQ(members(Next(*first)), Json::array({"11"}));
  ASSERT_TRUE(second->Send(GroupRequest("group-matching-join", "matching-battle-1")));
  EXPECT_EQ(members(Next(*second)), Json::array({"12"})) << "the account's earlier place was given up";
  ASSERT_TRUE(second->Send(GroupRequest("group-matching-leave", "matching-battle-1")));
  Next(*second);

  ASSERT_TRUE(host->Send(GroupRequest("group-matching-join", "matching-battle-2")));
  EXPECT_EQ(members(Next(*host)), Json::array({"20"}));
  ASSERT_TRUE(guest->Send(GroupRequest("group-matching-join", "matching-battle-2")));
  EXPECT_EQ(members(Next(*guest)), Json::array({"20", "30"}));
  EXPECT_EQ(members(Next(*host)), Json::array({"20", "30"}));

  // A guess at a match group's id joins nothing, before or after its start.
  const std::string match = "6f1c2b1e-0000-4000-8000-000000000001";
  for (int attempt = 0; attempt < 2; ++attempt) {
    ASSERT_TRUE(outsider->Send(GroupRequest("group-matching-join", match)));
    EXPECT_EQ(members(Next(*outsider)), Json::array());
    if (attempt == 0) {
      // A start from a guest is not even relayed, and names no group; the host's does.
      ASSERT_TRUE(guest->Send(GroupRequest("group-matching-msg", "matching-battle-2",
                                           R"({"type":1,"count":0,"groupID":"6f1c2b1e-0000-4000-8000-000000000002"})")));
      ExpectNothingPending(*host);
      ASSERT_TRUE(host->Send(
          GroupRequest("group-matching-msg", "matching-battle-2", R"({"type":1,"count":0,"groupID":")" + match + R"("})")));
      Next(*guest);
    }
  }
  ASSERT_TRUE(guest->Send(GroupRequest("group-matching-join", "6f1c2b1e-0000-4000-8000-000000000002")));
  EXPECT_EQ(members(Next(*guest)), Json::array()) << "a guest's start grants nothing";
  ASSERT_TRUE(guest->Send(GroupRequest("group-matching-join", match)));
  EXPECT_EQ(members(Next(*guest)), Json::array({"30"}));
  EXPECT_EQ(members(Next(*host)), Json::array({"20"}));  // the old group without the guest
  ASSERT_TRUE(host->Send(GroupRequest("group-matching-join", match)));
  EXPECT_EQ(members(Next(*host)), Json::array({"20", "30"}));
}

// A peer naming uid 1 became host of any lobby group it walked into, started matches at
// will, had a start with an empty group id relayed, and alone in a fresh lobby group
// granted itself any match group (a running one too).
TEST_F(HostilePeerTest, TheHostOfAGroupIsItsEarliestMemberAndOnlyItsRealStartsAreRelayed) {
  auto data = [](const Json& frame) { return Json::parse(frame.value("data", "{}")); };
  auto start = [](const std::string& group) { return R"({"type":1,"count":0,"groupID":")" + group + R"("})"; };
  auto honest = Join(500, "world_1");
  auto rival = Join(600, "world_1");
  auto lowball = Join(1, "world_1");
  ASSERT_TRUE(honest->Send(GroupRequest("group-matching-join", "matching-battle-3")));
  EXPECT_EQ(data(Next(*honest)).value("host", ""), "500");
  ASSERT_TRUE(lowball->Send(GroupRequest("group-matching-join", "matching-battle-3")));
  const Json joined = data(Next(*lowball));
  EXPECT_EQ(joined.value("members", Json::array()), Json::array({"1", "500"}));
  EXPECT_EQ(joined.value("host", ""), "500") << "the earliest member, not the lowest uid";
  Next(*honest);

  // The low uid's waiting count and start go nowhere; the host's count does.
  const std::string match = "6f1c2b1e-0000-4000-8000-000000000010";
  ASSERT_TRUE(lowball->Send(GroupRequest("group-matching-msg", "matching-battle-3", R"({"type":0,"count":29,"groupID":""})")));
  ASSERT_TRUE(lowball->Send(GroupRequest("group-matching-msg", "matching-battle-3", start(match))));
  ExpectNothingPending(*honest);
  ASSERT_TRUE(honest->Send(GroupRequest("group-matching-msg", "matching-battle-3", start(""))));
  ExpectNothingPending(*lowball);
  ASSERT_TRUE(honest->Send(GroupRequest("group-matching-msg", "matching-battle-3", R"({"type":0,"count":3,"groupID":""})")));
  EXPECT_EQ(data(Next(*lowball)).value("json", ""), R"({"type":0,"count":3,"groupID":""})");

  // Alone in a fresh lobby group, the low uid grants itself no group: neither a new one
  // nor the match the others start next.
  ASSERT_TRUE(lowball->Send(GroupRequest("group-matching-join", "matching-battle-4")));
  EXPECT_EQ(data(Next(*lowball)).value("host", ""), "1");
  Next(*honest);  // the old group without it
  ASSERT_TRUE(rival->Send(GroupRequest("group-matching-join", "matching-battle-3")));
  Next(*rival);
  Next(*honest);
  ASSERT_TRUE(lowball->Send(GroupRequest("group-matching-msg", "matching-battle-4", start(match))));
  ASSERT_TRUE(honest->Send(GroupRequest("group-matching-msg", "matching-battle-3", start(match))));
  EXPECT_EQ(data(Next(*rival)).value("json", ""), start(match));
  ASSERT_TRUE(honest->Send(GroupRequest("group-matching-join", match)));
  EXPECT_EQ(data(Next(*honest)).value("members", Json::array()), Json::array({"500"}));
  Next(*rival);
  ASSERT_TRUE(lowball->Send(GroupRequest("group-matching-join", match)));
  EXPECT_EQ(data(Next(*lowball)).value("members", Json::array()), Json::array()) << "refused";
  // A start naming the running match grants nothing either.
  ASSERT_TRUE(lowball->Send(GroupRequest("group-matching-join", "matching-battle-3")));
  Next(*lowball);
  Next(*rival);
  ASSERT_TRUE(rival->Send(GroupRequest("group-matching-msg", "matching-battle-3", start(match))));
  ExpectNothingPending(*lowball);
}

}  // namespace
}  // namespace hv::devserver

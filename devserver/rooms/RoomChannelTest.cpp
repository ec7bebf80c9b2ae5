#include "devserver/rooms/RoomChannel.h"
#include "devserver/transport/BoundedJson.h"
#include "devserver/rooms/RoomFrames.h"

#include "devserver/testing/DevServerFixture.h"

#include "engine/Core/Debug.h"

#include <gtest/gtest.h>

#include <atomic>

#include <fmt/format.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <thread>
#include <utility>

namespace hv::devserver {
namespace {

using testing::DevServerFixture;
using testing::TestWebSocket;

// Frames are written the way the client writes them: a blank after every colon.
std::string Status(std::uint32_t uid, std::string_view room) {
  return fmt::format(
      R"({{ "action": "status", "env": "dev", "uid": "{}", "userId": 7, "userName": "n", "profileImageUrl": "", )"
      R"("worldId": "{}", "worldName": "World" }})",
      uid, room);
}

std::string Record(std::uint32_t uid, int ua, std::string_view payload) {
  return fmt::format(R"({{"ua":{},"uid":{},"time":1700000000000,"data":{}}})", ua, uid, payload);
}

std::string Frame(std::string_view action, std::string_view room, std::string_view hn, std::string_view data) {
  return Json{{"action", action}, {"room", room}, {"hn", hn}, {"data", data}}.dump(-1);
}

std::string Batch(const std::vector<std::string>& records) { return Json{{"data", records}}.dump(); }

class RoomChannelTest : public DevServerFixture {
 protected:
  // A connection of a newly signed-up account (unless the options name a token).
  std::unique_ptr<TestWebSocket> Open(testing::TestWebSocketOptions options = {}) {
    if (options.token.empty()) options.token = SignUpTestUser();
    return std::make_unique<TestWebSocket>(Port(), std::move(options));
  }

  // Connects and announces presence; returns the connection once the status is answered.
  std::unique_ptr<TestWebSocket> Join(std::uint32_t uid, std::string_view room,
                                      testing::TestWebSocketOptions options = {}) {
    auto ws = Open(std::move(options));
    EXPECT_TRUE(ws->Connected()) << ws->Error().message();
    EXPECT_TRUE(ws->Send(Status(uid, room)));
    auto answer = ws->Read();
    EXPECT_EQ(answer.value_or(""), R"({"action":"status","success":true})");
    return ws;
  }

  // The next frame, parsed, passing over the presence of others coming and going.
  static Json Next(TestWebSocket& ws) {
    while (true) {
      auto text = ws.Read();
      if (!text) return Json();
      Json frame = Json::parse(*text, nullptr, false);
      if (frame.value("action", "") == "status" && !frame.contains("success")) continue;  // one presence or several
      return frame;
    }
  }

  // Proves that nothing else is queued for `ws`: its echo answer is the next frame.
  static void ExpectNothingPending(TestWebSocket& ws) {
    ASSERT_TRUE(ws.Send(R"({ "action": "echo", "room": "", "hn": "0", "data": "probe" })"));
    EXPECT_EQ(Next(ws).value("data", ""), "probe");
  }
};

TEST_F(RoomChannelTest, MembersOfARoomSeeEachOthersBatches) {
  auto a = Join(101, "World_1");  // rooms are compared lower-cased
  auto b = Join(202, "world_1");
  auto elsewhere = Join(303, "world_2");

  const std::vector<std::string> records = {Record(101, 2, R"({"username":"a"})"), Record(101, 10, R"("1:2:3")")};
  ASSERT_TRUE(a->Send(Frame("bmsg", "world_1", "101", Batch(records))));

  Json got = Next(*b);
  EXPECT_EQ(got.value("action", ""), "bmsg");
  EXPECT_EQ(got.value("room", ""), "world_1");
  EXPECT_EQ(got["data"], Json(records));  // each record text unchanged
  EXPECT_TRUE(got["timestamp"].is_string());

  ASSERT_TRUE(b->Send(Frame("bmsg", "world_1", "202", Batch({Record(202, 11, "{}")}))));
  EXPECT_EQ(Next(*a)["data"], Json({Record(202, 11, "{}")}));

  ExpectNothingPending(*a);  // a sender does not get its own batch back
  ExpectNothingPending(*elsewhere);
}

TEST_F(RoomChannelTest, RecordsGoOnWithTheSendersBoundUidWhateverTheySay) {
  auto a = Join(101, "world_1");
  auto b = Join(202, "world_1");

  // A forged sender is replaced and a missing one added; an honest record goes on
  // byte for byte.
  ASSERT_TRUE(a->Send(Frame("bmsg", "world_1", "101",
                            Batch({Record(999, 2, "{}"), Record(101, 10, R"("m")"), R"({"ua":6,"data":"x"})"}))));
  Json got = Next(*b);
  ASSERT_EQ(got["data"].size(), 3u) << got.dump();
  Json forged = Json::parse(got["data"][0].get<std::string>());
  EXPECT_EQ(forged["uid"], 101);
  EXPECT_EQ(forged["ua"], 2);
  EXPECT_EQ(got["data"][1], Record(101, 10, R"("m")"));
  EXPECT_EQ(Json::parse(got["data"][2].get<std::string>())["uid"], 101);

  // The frame's own "hn" is not trusted either; unreadable records relay nothing.
  ASSERT_TRUE(a->Send(Frame("msg", "world_1", "101", "not a record")));
  ASSERT_TRUE(a->Send(Frame("msg", "world_1", "999", Record(202, 14, "{}"))));
  got = Next(*b);
  EXPECT_EQ(got.value("action", ""), "msg");
  EXPECT_EQ(got.value("hn", ""), "101");
  EXPECT_GT(got.value("userId", std::int64_t{0}), 0);  // the sender's account beside its uid
  EXPECT_EQ(Json::parse(got.value("data", "{}"))["uid"], 101);
  ExpectNothingPending(*b);
}

// A parser keeps one of two equal keys, and which one differs between parsers: the
// server checked one sender and the receivers read another.
TEST_F(RoomChannelTest, RecordsNamingAKeyTwiceAreDroppedAndFramesDoingSoClose) {
  testing::CapturedLog drops("dropped");
  auto a = Join(101, "world_1");
  auto b = Join(202, "world_1");
  const char* repeated[] = {
      R"({"ua":2,"uid":999,"uid":101,"data":{}})",
      R"({"ua":2,"uid":999,"\u0075id":101,"data":{}})",
      R"({"ua":2,"uid":101,"data":{"who":{"uid":1,"uid":2}}})",
      R"({"ua":2,"uid":101,"data":[{"n":"a","\u006e":"b"}]})",
  };
  for (const char* record : repeated) {
    SCOPED_TRACE(record);
    ASSERT_TRUE(a->Send(Frame("msg", "world_1", "101", record)));
    ASSERT_TRUE(a->Send(Frame("bmsg", "world_1", "101", Batch({record, Record(101, 10, "{}")}))));
    Json got = Next(*b);  // the batch's other record goes on alone
    EXPECT_EQ(got.value("action", ""), "bmsg");
    EXPECT_EQ(got["data"], Json({Record(101, 10, "{}")}));
  }
  // A batch naming its own "data" twice goes nowhere.
  const std::string twice = R"({"data":[)" + Json(Record(101, 2, "{}")).dump() + R"(],"data":[]})";
  ASSERT_TRUE(a->Send(Frame("bmsg", "world_1", "101", twice)));
  ExpectNothingPending(*b);
  EXPECT_EQ(drops.Lines().size(), 2 * std::size(repeated) + 1);

  ASSERT_TRUE(a->Send(R"({ "action": "msg", "room": "world_1", "room": "world_2", "hn": "101", "data": "{}" })"));
  EXPECT_TRUE(Next(*a).is_null());  // closed
  EXPECT_EQ(a->CloseCode(), 1008);
  ExpectNothingPending(*b);
}

TEST_F(RoomChannelTest, RelaysOnlyForConnectionsThatAnnouncedPresenceInThatRoom) {
  auto b = Join(202, "world_1");
  auto anonymous = Open();
  ASSERT_TRUE(anonymous->Send(Status(0, "world_1")));  // uid 0 names nobody
  EXPECT_EQ(Next(*anonymous).value("success", true), false);
  ASSERT_TRUE(anonymous->Send(Frame("bmsg", "world_1", "0", Batch({R"({"ua":2,"data":{}})"}))));
  ExpectNothingPending(*anonymous);  // its echo answer shows the batch was handled
  auto outsider = Join(303, "world_2");
  ASSERT_TRUE(outsider->Send(Frame("bmsg", "world_1", "303", Batch({Record(303, 2, "{}")}))));
  ExpectNothingPending(*outsider);
  // A status with an empty room leaves the room.
  auto leaver = Join(404, "world_1");
  ASSERT_TRUE(leaver->Send(Status(404, "")));
  EXPECT_EQ(Next(*leaver).value("success", false), true);
  ASSERT_TRUE(leaver->Send(Frame("bmsg", "world_1", "404", Batch({Record(404, 2, "{}")}))));
  ExpectNothingPending(*leaver);
  ExpectNothingPending(*b);
}

// Any page or program on this machine could join as anybody.
TEST_F(RoomChannelTest, UpgradesWithoutTheAccessTokenOfAnAccountAnswer401) {
  const std::string token = SignUpTestUser();
  struct Case {
    const char* name;
    std::string token;
    unsigned status;
  };
  const Case cases[] = {
      {"none", "", 401},
      {"made up", "0123456789abcdef0123456789abcdef", 401},
      {"another's cut short", token.substr(0, token.size() - 1), 401},
      {"an account's", token, 101},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestWebSocket ws(Port(), {.token = c.token});
    EXPECT_EQ(ws.HandshakeStatus(), c.status);
    EXPECT_EQ(ws.Connected(), c.status == 101) << ws.Error().message();
  }
  const auto raw = testing::RawExchange(
      Port(), "GET /ws HTTP/1.1\r\nHost: x\r\nConnection: Upgrade\r\nUpgrade: websocket\r\n"
              "Sec-WebSocket-Version: 13\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
              "Authorization: Basic " + token + "\r\n\r\n", std::chrono::seconds(1));
  EXPECT_TRUE(raw.starts_with("HTTP/1.1 401")) << raw;
  EXPECT_NE(raw.find("WWW-Authenticate: Bearer"), std::string::npos) << raw;
}

// The uid of a connection's first status is the one it plays as; before, any
// connection could take any uid, and with it another player's direct messages.
TEST_F(RoomChannelTest, AConnectionKeepsTheUidOfItsFirstStatusAndNoOtherAccountGetsIt) {
  const std::string owner = SignUpTestUser("owner");
  auto a = Join(101, "world_1", {.token = owner});
  auto b = Join(202, "world_1");

  ASSERT_TRUE(a->Send(Status(303, "world_1")));  // another uid later
  EXPECT_EQ(Next(*a).value("success", true), false);
  ASSERT_TRUE(a->Send(Status(101, "world_2")));  // the same uid may change rooms
  EXPECT_EQ(Next(*a).value("success", false), true);
  ASSERT_TRUE(a->Send(Status(101, "world_1")));
  EXPECT_EQ(Next(*a).value("success", false), true);

  auto thief = Open();
  ASSERT_TRUE(thief->Send(Status(101, "world_1")));  // a uid another account plays as
  EXPECT_EQ(Next(*thief).value("success", true), false);
  std::string longName = Status(404, "world_1");
  longName.replace(longName.find(R"("userName": "n")"), 15, R"("userName": ")" + std::string(17, 'x') + "\"");
  ASSERT_TRUE(thief->Send(longName));  // a name beyond the profile's 16 units
  EXPECT_EQ(Next(*thief).value("success", true), false);
  auto second = Join(101, "world_1", {.token = owner});  // the same account, another device

  // Direct messages to 101 reach the owner's connections only; a's records still
  // carry 101.
  ASSERT_TRUE(b->Send(Frame("dm", "101", "202", Record(202, 2, "{}"))));
  EXPECT_EQ(Json::parse(Next(*a).value("data", "{}"))["uid"], 202);
  EXPECT_EQ(Json::parse(Next(*second).value("data", "{}"))["uid"], 202);
  ExpectNothingPending(*thief);
  auto elsewhere = Join(505, "plaza");  // not in the owner's world: its messages stay away
  ASSERT_TRUE(elsewhere->Send(Frame("dm", "101", "505", Record(505, 2, "{}"))));
  ASSERT_TRUE(b->Send(Frame("dm", "101", "202", Record(202, 2, "{}"))));
  EXPECT_EQ(Json::parse(Next(*a).value("data", "{}"))["uid"], 202) << "the one from the same world";
  EXPECT_EQ(Json::parse(Next(*second).value("data", "{}"))["uid"], 202);
  ASSERT_TRUE(a->Send(Frame("msg", "world_1", "303", Record(303, 2, "{}"))));
  EXPECT_EQ(Json::parse(Next(*b).value("data", "{}"))["uid"], 101);

  // Nor once its player has left.
  const std::size_t before = Server().RoomConnectionCount();
  a.reset();
  second.reset();
  for (int i = 0; i < 300 && Server().RoomConnectionCount() > before - 2; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(Server().RoomConnectionCount(), before - 2);
  ASSERT_TRUE(thief->Send(Status(101, "world_1")));
  EXPECT_EQ(Next(*thief).value("success", true), false);
}

TEST_F(RoomChannelTest, ChatGoesToTheMainRoomAndDirectMessagesToTheTargetUser) {
  auto a = Join(101, "world_1");
  auto b = Join(202, "world_2");
  auto c = Join(303, "world_1");

  const std::string line = Record(101, 6, R"({"userID":7,"name":"a","msg":"hi"})");
  ASSERT_TRUE(a->Send(Frame("chat", "world", "101", line)));
  for (auto* peer : {b.get(), c.get()}) {
    Json got = Next(*peer);
    EXPECT_EQ(got.value("action", ""), "chat");
    EXPECT_EQ(got.value("room", ""), "world");
    EXPECT_EQ(got.value("data", ""), line);
  }

  // A chat record past the limit goes nowhere; a record of another kind as long goes on.
  const std::string filler = R"({"msg":")" + std::string(hv::devserver::kMaxTextChatRecordBytes, 'x') + R"("})";
  ASSERT_TRUE(a->Send(Frame("chat", "world", "101", Record(101, 6, filler))));
  ASSERT_TRUE(a->Send(Frame("msg", "world_1", "101", Record(101, 2, filler))));
  EXPECT_EQ(Next(*c).value("data", ""), Record(101, 2, filler));

  // A direct message reaches its target in the sender's own room only.
  ASSERT_TRUE(a->Send(Frame("dm", "202", "101", Record(101, 2, "{}"))));
  ASSERT_TRUE(a->Send(Frame("dm", "303", "101", Record(101, 2, "{}"))));
  Json dm = Next(*c);
  EXPECT_EQ(dm.value("action", ""), "dm");
  EXPECT_EQ(dm.value("data", ""), Record(101, 2, "{}"));
  ExpectNothingPending(*b);
}

TEST_F(RoomChannelTest, AnswersEchoTimeAndSendsNotifications) {
  auto a = Join(101, "world_1");

  // Answers are compact: the client finds "action":"<word>" without blanks.
  const std::string echo = R"({ "action": "echo", "room": "world_1", "hn": "101", "data": "1700000000123" })";
  ASSERT_TRUE(a->Send(echo));
  EXPECT_EQ(a->Read().value_or(""), R"({"action":"echo","room":"world_1","hn":"101","data":"1700000000123"})");

  using namespace std::chrono;
  const auto before = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  ASSERT_TRUE(a->Send(R"({ "action": "time", "data": "diff,1234," })"));
  Json time = Next(*a);
  const auto after = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  EXPECT_EQ(time.value("action", ""), "time");
  const std::string data = time.value("data", "");
  ASSERT_TRUE(data.starts_with("diff,1234,")) << data;
  const long long serverMs = std::stoll(data.substr(10));
  EXPECT_GE(serverMs, before);
  EXPECT_LE(serverMs, after);

  ASSERT_TRUE(a->Send(R"({ "action": "time", "data": "diff,abc," })"));  // not a clock text: no answer
  ASSERT_TRUE(a->Send(R"({ "action": "time", "data": "diff_debug,5," })"));
  EXPECT_TRUE(Next(*a).value("data", "").starts_with("diff_debug,5,"));

  EXPECT_EQ(Server().SendNotification(101, Json{{"type", 3}, {"title", "t"}}), 1);
  Json note = Next(*a);
  EXPECT_EQ(note.value("action", ""), "notification");
  EXPECT_EQ(note.value("type", 0), 3);
}

// A page open in the developer's browser could otherwise join rooms as anybody. The
// native client sends no Origin.
TEST_F(RoomChannelTest, TakesUpgradesWithoutAnOriginOrFromThisMachinesPagesOnly) {
  struct Case {
    std::string origin;  // none when empty
    unsigned status;
  };
  const Case cases[] = {
      {"", 101},
      {"http://127.0.0.1:8080", 101},
      {"http://localhost", 101},
      {"https://LOCALHOST:3000", 101},
      {"http://[::1]:9000", 101},
      {"http://127.1.2.3", 101},
      {"https://game.example", 403},
      {"http://localhost.game.example", 403},
      {"http://127.0.0.1.game.example", 403},
      {"http://127.0.0.1@game.example", 403},
      {"http://128.0.0.1", 403},
      {"http://localhost:80/path", 403},
      {"http://localhost:port", 403},
      {"null", 403},
      {"file://", 403},
  };
  const std::string token = SignUpTestUser();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.origin);
    TestWebSocket ws(Port(), {.token = token, .origin = c.origin});
    EXPECT_EQ(ws.HandshakeStatus(), c.status);
    EXPECT_EQ(ws.Connected(), c.status == 101) << ws.Error().message();
  }
}

// Copying or writing a tree recurses per level: a frame, or a record inside one, nested
// deep enough took the whole server down with a stack overflow.
TEST_F(RoomChannelTest, OverDeepFramesCloseThatConnectionAndOverDeepRecordsAreDropped) {
  auto a = Join(101, "world_1");
  auto b = Join(202, "world_1");
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');

  // A record nested too deep is unreadable: dropped, and its connection stays.
  ASSERT_TRUE(a->Send(Frame("msg", "world_1", "101", R"({"ua":2,"data":)" + deep + "}")));
  ASSERT_TRUE(a->Send(Frame("bmsg", "world_1", "101", Batch({R"({"ua":2,"data":)" + deep + "}"}))));
  ExpectNothingPending(*b);
  ExpectNothingPending(*a);

  // A frame nested too deep is no frame: only its own connection closes.
  ASSERT_TRUE(a->Send(R"({ "action": "echo", "room": "", "hn": "0", "data": )" + deep + " }"));
  EXPECT_FALSE(a->Read().has_value());
  EXPECT_EQ(a->CloseCode(), 1007);
  ExpectNothingPending(*b);
}

TEST_F(RoomChannelTest, InvalidOrOversizedFramesCloseOnlyThatConnection) {
  auto good = Join(101, "world_1");
  struct Case {
    const char* name;
    std::string frame;
    bool binary;
    int closeCode;
  };
  const Case cases[] = {
      {"oversized", std::string(1024 * 1024 + 1, 'x'), false, 1009},
      {"not JSON", "hello", false, 1007},
      {"no action", R"({"room": "world_1"})", false, 1007},
      {"binary", "{}", true, 1003},
  };
  const std::string token = SignUpTestUser();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestWebSocket bad(Port(), {.token = token});
    ASSERT_TRUE(bad.Connected());
    bad.Send(c.frame, c.binary);
    EXPECT_FALSE(bad.Read().has_value());
    EXPECT_EQ(bad.CloseCode(), c.closeCode);
    ExpectNothingPending(*good);
  }
}

TEST_F(RoomChannelTest, PresenceIsRelayedToTheRoomAndEveryRelayCarriesTheSendersStamp) {
  auto a = Join(101, "world_1");
  auto b = Join(202, "World_1");
  EXPECT_EQ(a->Read().value_or(""), R"({"action":"status","room":"world_1","hn":"202","userName":"n"})");
  // A status that stays in the room is not relayed again.
  ASSERT_TRUE(b->Send(Status(202, "world_1")));
  EXPECT_EQ(Next(*b).value("success", false), true);

  for (const char* action : {"bmsg", "msg", "chat"}) {
    SCOPED_TRACE(action);
    const std::string data = std::string(action) == "bmsg" ? Batch({Record(999, 10, "{}")}) : Record(999, 10, "{}");
    ASSERT_TRUE(b->Send(Frame(action, "world_1", "999", data)));
    auto text = a->Read();
    ASSERT_TRUE(text);
    Json got = Json::parse(*text);
    EXPECT_EQ(got.value("hn", ""), "202");
    EXPECT_FALSE(got.contains("operator"));
    EXPECT_NE(text->find(R"(\"uid\":202)"), std::string::npos) << *text;
  }

  ASSERT_TRUE(b->Send(Status(202, "world_2")));
  EXPECT_EQ(a->Read().value_or(""), R"({"action":"status","room":"","hn":"202","userName":"n"})");
  ASSERT_TRUE(b->Send(Status(202, "world_1")));
  EXPECT_EQ(Next(*b).value("success", false), true);
  b.reset();  // leaving by going away
  std::optional<std::string> last;
  for (int i = 0; i < 3 && last.value_or("").find(R"("room":"")") == std::string::npos; ++i) last = a->Read();
  EXPECT_EQ(last.value_or(""), R"({"action":"status","room":"","hn":"202","userName":"n"})");
}

TEST_F(RoomChannelTest, OperatorFramesNeedTheTokenFileAndArriveMarked) {
  std::ifstream file(DataDir() / "operator-token");
  std::string token;
  std::getline(file, token);
  ASSERT_EQ(token, Server().OperatorToken());
  EXPECT_EQ(std::filesystem::status(DataDir() / "operator-token").permissions() & std::filesystem::perms::group_all,
            std::filesystem::perms::none);

  auto a = Join(101, "world_1");
  auto b = Join(202, "world_1");
  auto post = [&](const std::string& bearer, const Json& body) {
    return Http("POST", "/operator/room", body.dump(),
                {{"Authorization", "Bearer " + bearer}, {"Content-Type", "application/json"}});
  };
  const Json frame{{"room", "World_1"}, {"action", "msg"}, {"uid", 1}, {"data", Record(101, 200, R"({"a":1})")}};
  EXPECT_EQ(post("wrong", frame).Status(), 401u);
  EXPECT_EQ(post(token + "x", frame).Status(), 401u);
  EXPECT_EQ(post(token, Json{{"room", "world_1"}, {"action", "dm"}, {"uid", 1}, {"data", "{}"}}).Status(), 400u);
  EXPECT_EQ(post(token, Json{{"room", "world_1"}, {"action", "msg"}, {"uid", "1"}, {"data", "{}"}}).Status(), 400u);
  auto sent = post(token, frame);
  ASSERT_EQ(sent.Status(), 200u) << sent.Body();
  EXPECT_EQ(Json::parse(sent.Body())["sent"], 2);
  for (auto* peer : {a.get(), b.get()}) {
    Json got = Next(*peer);
    EXPECT_EQ(got.value("action", ""), "msg");
    EXPECT_EQ(got.value("operator", false), true);
    EXPECT_EQ(got.value("hn", ""), "1");
    EXPECT_EQ(Json::parse(got.value("data", "{}")).value("uid", 0), 1);
  }
  // What a client writes there is not passed on.
  ASSERT_TRUE(a->Send(R"({"action":"msg","room":"world_1","hn":"101","operator":true,"data":"{\"ua\":200,\"uid\":101}"})"));
  EXPECT_FALSE(Next(*b).contains("operator"));
}

TEST_F(RoomChannelTest, GroupMatchingKeepsMembersByGroupIdWithinTheRoom) {
  auto a = Join(101, "world_1");
  auto b = Join(202, "world_1");
  auto c = Join(303, "world_2");
  auto request = [](const char* type, const char* group, const char* json = "") {
    return Frame("group-matching", "world_1", "0", Json{{"type", type}, {"group_id", group}, {"json", json}}.dump());
  };
  auto data = [](const Json& frame) { return Json::parse(frame.value("data", "{}")); };

  ASSERT_TRUE(a->Send(request("group-matching-join", "matching-test-1")));
  EXPECT_EQ(data(Next(*a))["members"], Json::array({"101"}));
  ASSERT_TRUE(b->Send(request("group-matching-join", "matching-test-1")));
  ASSERT_TRUE(c->Send(request("group-matching-join", "matching-test-1")));  // another room: another group
  for (auto* member : {a.get(), b.get()}) {
    Json got = Next(*member);
    EXPECT_EQ(got.value("action", ""), "group-matching");
    EXPECT_EQ(data(got)["type"], "group-matching-join");
    EXPECT_EQ(data(got)["group_id"], "matching-test-1");
    EXPECT_EQ(data(got)["members"], Json::array({"101", "202"}));
    EXPECT_EQ(data(got)["host"], "101");
  }
  EXPECT_EQ(data(Next(*c))["members"], Json::array({"303"}));

  ASSERT_TRUE(a->Send(request("group-matching-msg", "matching-test-1", R"({"type":0,"count":1,"groupID":""})")));
  Json msg = Next(*b);
  EXPECT_EQ(msg.value("hn", ""), "101");
  EXPECT_EQ(data(msg)["json"], R"({"type":0,"count":1,"groupID":""})");

  // A member that is no host keeps sending them: each is dropped, and the log names only
  // the 1st, 10th and 100th, so that it cannot fill the server's log.
  std::atomic<int> logged{0};
  const int sink = engine::Debug::AddSink([&](engine::LogLevel, const std::string& line) {
    if (line.find("dropped lobby message") != std::string::npos) ++logged;
  });
  for (int i = 0; i < 100; ++i) {
    ASSERT_TRUE(b->Send(request("group-matching-msg", "matching-test-1", R"({"type":0,"count":2,"groupID":""})")));
  }
  ASSERT_TRUE(b->Send(request("group-matching-info", "matching-test-1")));  // answered after all of them
  EXPECT_EQ(data(Next(*b))["type"], "group-matching-info");
  engine::Debug::RemoveSink(sink);
  EXPECT_EQ(logged.load(), 3);
  ExpectNothingPending(*a);

  a.reset();  // a member that goes leaves its group
  Json left = Next(*b);
  EXPECT_EQ(data(left)["type"], "group-matching-leave");
  EXPECT_EQ(data(left)["members"], Json::array({"202"}));
  ExpectNothingPending(*c);
}

TEST_F(RoomChannelTest, RoomMatchingFillsSlotsAndTellsEachPlayerItsOwn) {
  auto a = Join(303, "world_1");
  auto b = Join(101, "world_1");
  auto c = Join(202, "world_1");
  auto request = [](const char* type, const char* json = "") {
    return Frame("room-matching", "world_1", "0", Json{{"type", type}, {"group_id", ""}, {"json", json}}.dump());
  };
  auto data = [](const Json& frame) { return Json::parse(frame.value("data", "{}")); };

  ASSERT_TRUE(a->Send(request("room-matching-join", R"({"maxPlayers":2})")));
  Json first = data(Next(*a));
  EXPECT_EQ(first["type"], "room-matching-joined");
  EXPECT_EQ(first["total_players"], 1);
  EXPECT_EQ(first["available_slots"], 1);
  ASSERT_TRUE(b->Send(request("room-matching-join", R"({"maxPlayers":2})")));
  Json forA = data(Next(*a));
  Json forB = data(Next(*b));
  EXPECT_EQ(forA["room_id"], first["room_id"]);
  EXPECT_EQ(forB["room_id"], first["room_id"]);
  EXPECT_EQ(forA["slot_number"], 0);
  EXPECT_EQ(forB["slot_number"], 1);
  EXPECT_EQ(forB["total_players"], 2);
  EXPECT_EQ(forB["available_slots"], 0);
  EXPECT_EQ(forB["players"], Json::parse(R"([{"slot_number":0,"player_id":"303","is_occupied":true},)"
                                         R"({"slot_number":1,"player_id":"101","is_occupied":true}])"));

  // The room is full: the third player opens another.
  ASSERT_TRUE(c->Send(request("room-matching-join", R"({"maxPlayers":2})")));
  Json forC = data(Next(*c));
  EXPECT_NE(forC["room_id"], first["room_id"]);
  EXPECT_EQ(forC["slot_number"], 0);

  ASSERT_TRUE(a->Send(request("room-matching-leave")));
  Json out = data(Next(*a));
  EXPECT_EQ(out["type"], "room-matching-leave");
  EXPECT_EQ(out["success"], false);
  Json info = data(Next(*b));
  EXPECT_EQ(info["type"], "room-matching-info");
  EXPECT_EQ(info["total_players"], 1);
  EXPECT_EQ(info["slot_number"], 1);
  // Joining again fills the freed slot of the oldest room with one.
  ASSERT_TRUE(a->Send(request("room-matching-join", R"({"maxPlayers":2})")));
  Json back = data(Next(*a));
  EXPECT_EQ(back["room_id"], first["room_id"]);
  EXPECT_EQ(back["slot_number"], 0);
}

TEST_F(RoomChannelTest, ARoomMessageCarriesItsSendersStampAndSlotsAndStaysInItsMatchingRoom) {
  auto a = Join(303, "world_1");
  auto b = Join(101, "world_1");
  auto outsider = Join(202, "world_1");  // in the world's room, in no matching room
  auto request = [](const char* type, const char* hn, const char* json = "") {
    return Frame("room-matching", "world_1", hn, Json{{"type", type}, {"group_id", ""}, {"json", json}}.dump());
  };
  auto data = [](const Json& frame) { return Json::parse(frame.value("data", "{}")); };
  ASSERT_TRUE(a->Send(request("room-matching-join", "303")));
  // A join without a size, as the lobby sends it, seats the sheep game's 8.
  EXPECT_EQ(data(Next(*a))["available_slots"], 7);
  ASSERT_TRUE(b->Send(request("room-matching-join", "101")));
  Next(*a);
  Next(*b);

  // B claims to be A in the frame and in the payload: the stamp is B's, and the slots
  // that come with it tell B's slot.
  ASSERT_TRUE(b->Send(request("room-matching-msg", "303", R"({"uid":303,"slot_number":1})")));
  Json msg = Next(*a);
  EXPECT_EQ(msg.value("hn", ""), "101");
  EXPECT_EQ(data(msg)["type"], "room-matching-msg");
  EXPECT_EQ(data(msg)["json"], R"({"uid":303,"slot_number":1})");
  EXPECT_EQ(data(msg)["players"][1]["player_id"], "101");
  ExpectNothingPending(*b);

  // A player of no matching room reaches nobody and hears nothing.
  ASSERT_TRUE(outsider->Send(request("room-matching-msg", "303", R"({"uid":303})")));
  ASSERT_TRUE(a->Send(request("room-matching-msg", "303", R"({"uid":303})")));
  EXPECT_EQ(Next(*b).value("hn", ""), "303");
  ExpectNothingPending(*a);
  ExpectNothingPending(*outsider);
}

class RoomFloodTest : public RoomChannelTest {
 protected:
  void ConfigureServer(DevServerOptions& options) override {
    options.maxRoomFramesPerSecond = 5;
    options.roomFrameBurst = 10;
  }
};

TEST_F(RoomFloodTest, AConnectionThatFloodsIsClosedAloneAndAnEvenOneIsNot) {
  auto good = Join(101, "world_1");
  auto flood = Join(202, "world_1");
  for (int i = 0; i < 40; ++i) {
    if (!flood->Send(R"({ "action": "echo", "room": "", "hn": "202", "data": "1" })")) break;
  }
  std::optional<std::string> text;
  do {
    text = flood->Read();
  } while (text);
  EXPECT_EQ(flood->CloseCode(), 1008);
  // Within the rate: one frame every quarter second is never refused.
  for (int i = 0; i < 12; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    ExpectNothingPending(*good);
  }
}

class RoomQueueBoundTest : public RoomChannelTest {
 protected:
  void ConfigureServer(DevServerOptions& options) override {
    options.maxQueuedBytes = 1024 * 1024;
    options.maxQueuedFrames = 16;
  }
};

class RoomPresenceMergeTest : public RoomChannelTest {
 protected:
  void ConfigureServer(DevServerOptions& options) override { options.roomSendBufferBytes = 4096; }
};

// A crowd coming in told each member of each arrival, one frame each: a member behind on
// its reading gets the presences waiting in its queue as one frame instead, with each
// member's latest state only.
TEST_F(RoomPresenceMergeTest, PresencesWaitingForAMemberMergeWithEachMembersLatest) {
  auto behind = Join(100, "world_1", {.receiveBufferBytes = 4096});
  constexpr std::uint32_t kCrowd = 300;
  std::vector<std::unique_ptr<TestWebSocket>> crowd;
  std::string token;
  for (std::uint32_t i = 0; i < kCrowd; ++i) {
    if (i % 8 == 0) token = SignUpTestUser();  // the most connections an account may hold
    crowd.push_back(Join(1000 + i, "world_1", {.token = token}));
  }
  crowd.front().reset();  // and goes again
  for (int i = 0; i < 500 && Server().RoomConnectionCount() != kCrowd; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(Server().RoomConnectionCount(), kCrowd);

  std::map<std::string, std::string> rooms;  // by uid, the last room told
  int frames = 0;
  while (auto text = behind->Read(std::chrono::milliseconds(1000))) {
    const Json frame = Json::parse(*text);
    ASSERT_EQ(frame.value("action", ""), "status") << *text;
    ++frames;
    const Json members = frame.contains("data") ? frame["data"] : Json::array({frame});
    for (const Json& member : members) rooms[member.value("hn", "")] = member.value("room", "?");
  }
  ASSERT_EQ(rooms.size(), kCrowd);
  EXPECT_EQ(rooms["1000"], "");
  for (std::uint32_t i = 1; i < kCrowd; ++i) EXPECT_EQ(rooms[std::to_string(1000 + i)], "world_1") << i;
  EXPECT_LT(frames, static_cast<int>(kCrowd) * 3 / 4) << "merged";
}

// A member that stopped reading used to grow the server by everything sent to it.
TEST_F(RoomQueueBoundTest, AMemberThatNeverReadsIsDroppedOnceItsQueueIsFull) {
  testing::CapturedLog drops("send queue");
  auto reader = Join(101, "world_1");
  struct Case {
    const char* name;
    std::uint32_t uid;
    std::size_t frameBytes;
    const char* queued;  // what the queue held when the next frame did not fit
  };
  const Case cases[] = {
      {"past the bytes", 202, 512 * 1024, "(frames: 1, "},  // a second frame would not fit
      {"past the frames", 303, 48 * 1024, "(frames: 16, "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Reads its status answer, then nothing more.
    auto idle = Join(c.uid, "world_1", {.receiveBufferBytes = 4096});
    const std::size_t members = Server().RoomConnectionCount();
    const Json note{{"pad", std::string(c.frameBytes, 'p')}};
    // The sockets' kernel buffers fill before the queue grows.
    std::size_t sentBytes = 0;
    while (sentBytes < 64 * 1024 * 1024 && Server().RoomConnectionCount() == members) {
      Server().SendNotification(c.uid, note);
      sentBytes += c.frameBytes;
    }
    EXPECT_EQ(Server().RoomConnectionCount(), members - 1) << sentBytes << " bytes sent";
    EXPECT_EQ(Server().SendNotification(c.uid, note), 0);
    // Relays to the room go on without it.
    ASSERT_TRUE(reader->Send(Frame("msg", "world_1", "101", Record(101, 2, "{}"))));
    auto lines = drops.Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find(c.queued), std::string::npos) << lines.back();
  }
  EXPECT_EQ(drops.Lines().size(), 2u);  // once per member
  ExpectNothingPending(*reader);
}

}  // namespace
}  // namespace hv::devserver

namespace hv::devserver {
namespace {

class RoomChannelAITest : public DevServerFixture {
 protected:
  std::unique_ptr<TestWebSocket> Join(std::uint32_t uid, std::string_view room) {
    testing::TestWebSocketOptions options;
    options.token = SignUpTestUser();
    auto ws = std::make_unique<TestWebSocket>(Port(), std::move(options));
    EXPECT_TRUE(ws->Send(fmt::format(R"({{ "action": "status", "uid": "{}", "userName": "n", "worldId": "{}" }})",
                                     uid, room)));
    EXPECT_EQ(ws->Read().value_or(""), R"({"action":"status","success":true})");
    return ws;
  }
  static Json Next(TestWebSocket& ws) {
    while (true) {
      auto text = ws.Read();
      if (!text) return Json();
      Json frame = Json::parse(*text, nullptr, false);
      if (frame.value("action", "") == "status" && !frame.contains("success")) continue;  // one presence or several
      return frame;
    }
  }
  static std::string AI(std::uint32_t uid) {
    return fmt::format(R"({{"ua":10,"uid":{},"time":0,"data":"m"}})", uid);
  }
  static std::string AIFrame(const std::vector<std::string>& records) {
    return Json{{"action", "bmsg"}, {"room", "world_1"}, {"hn", "0"}, {"data", Json{{"data", records}}.dump()}}.dump();
  }
  static std::vector<std::uint32_t> Uids(const Json& frame) {
    std::vector<std::uint32_t> out;
    for (const auto& text : frame["data"]) out.push_back(Json::parse(text.get<std::string>())["uid"]);
    return out;
  }
};

// The minions a client simulates keep their own uids through the server, and only
// that client may speak for them while it is connected.
TEST_F(RoomChannelAITest, AnAIUidIsOwnedByItsFirstSenderUntilItsConnectionEnds) {
  auto a = Join(101, "world_1");
  auto b = Join(202, "world_1");
  auto c = Join(303, "world_1");

  // Its own uid, a player's, 0 and a uid beyond 32 bits are not AI uids.
  ASSERT_TRUE(a->Send(AIFrame({AI(900), AI(101), AI(202), R"({"ua":10,"uid":0,"data":"m"})",
                               R"({"ua":10,"uid":4294967296,"data":"m"})", AI(901)})));
  Json got = Next(*b);
  EXPECT_EQ(got.value("hn", ""), "101");
  EXPECT_EQ(got.value("ai", false), true);
  EXPECT_EQ(Uids(got), (std::vector<std::uint32_t>{900, 901}));
  EXPECT_EQ(Uids(Next(*c)), (std::vector<std::uint32_t>{900, 901}));

  // Another client cannot speak for a's minions, but may own new ones.
  ASSERT_TRUE(c->Send(AIFrame({AI(900), AI(950)})));
  EXPECT_EQ(Uids(Next(*b)), (std::vector<std::uint32_t>{950}));

  // Once a is gone its uids are free.
  a.reset();
  ASSERT_TRUE(c->Send(AIFrame({AI(900)})));
  EXPECT_EQ(Uids(Next(*b)), (std::vector<std::uint32_t>{900}));

  // Without the AI mark a record naming another uid is sealed to its sender as ever.
  ASSERT_TRUE(c->Send(Json{{"action", "bmsg"}, {"room", "world_1"}, {"hn", "303"}, {"data", Json{{"data", {AI(900)}}}.dump()}}.dump()));
  got = Next(*b);
  EXPECT_FALSE(got.contains("ai"));
  EXPECT_EQ(Uids(got), (std::vector<std::uint32_t>{303}));
}

// The room channel alone, its members recording what they are sent: who receives a
// relay follows each member's room as it changes and ends with its connection.
class RecordingPeer : public RoomPeer {
 public:
  void SendText(std::string text) override { texts.push_back(std::move(text)); }
  // The actions and senders it was sent since the last call, as "action:hn".
  std::vector<std::string> Take() {
    std::vector<std::string> got;
    for (const auto& text : texts) {
      const Json frame = Json::parse(text);
      if (frame.contains("hn")) got.push_back(frame.value("action", "") + ":" + frame.value("hn", ""));
    }
    texts.clear();
    return got;
  }
  std::vector<std::string> texts;
};

// The log said "not a JSON object, too deep or a key named twice" whatever was wrong.
TEST(RoomFramesTest, RefusedRecordsAreCountedByWhatIsWrongWithThem) {
  std::string deep(200, '[');
  deep += std::string(200, ']');
  std::string many = "{\"a\":[";
  for (std::size_t i = 0; i < kMaxRoomJsonElements + 10; ++i) many += i ? ",1" : "1";
  many += "]}";
  const std::string chat = Json{{"ua", kTextChatKind}, {"t", std::string(kMaxTextChatRecordBytes, 'x')}}.dump();
  const Json batch = {{"data", {"{\"a\":1}", "nope", "[1]", "{\"a\":1,\"a\":2}", deep, many, chat, "{\"b\":2}"}}};
  const RelayPayload payload = ParseRelayPayload(batch.dump(), 7);
  EXPECT_EQ(payload.records.size(), 2u);
  EXPECT_EQ(payload.refused, 6u);
  EXPECT_EQ(payload.DescribeFaults(),
            "1 not JSON, 1 nested too deep, 1 of too many values, 1 not a JSON object, 1 naming a key twice, "
            "1 a chat line over its bound");

  const RelayPayload ai = ParseAIRelayPayload(R"({"uid":5})", [](std::uint32_t) { return false; });
  EXPECT_EQ(ai.DescribeFaults(), "1 with a uid the sender may not own");
}

// A frame is parsed and searched for repeated keys in one read: a key named twice is
// found at any depth and however it is escaped, keys of sibling objects are not
// repeats, and text that is malformed as well stays malformed.
TEST(RoomFramesTest, AKeyNamedTwiceAnywhereRefusesTheFrame) {
  struct Case {
    const char* text;
    RoomFrameRead read;
  };
  const std::vector<Case> cases = {
      {R"({"action":"msg","a":1,"a":2})", RoomFrameRead::RepeatedKey},
      {R"({"action":"msg","a":1,"\u0061":2})", RoomFrameRead::RepeatedKey},
      {R"({"action":"msg","d":[1,{"x":{"y":1,"y":[2]}}]})", RoomFrameRead::RepeatedKey},
      {R"({"action":"msg","d":[{"y":1},{"y":2}],"e":{"y":3}})", RoomFrameRead::Ok},
      {R"({"action":"msg","a":1,"a":2)", RoomFrameRead::Malformed},
      {R"({"action":"msg","action":"chat"})", RoomFrameRead::RepeatedKey},
      {R"([{"action":"msg"}])", RoomFrameRead::Malformed},
  };
  for (const auto& test : cases) {
    const ParsedRoomFrame parsed = ParseRoomFrame(test.text);
    EXPECT_EQ(parsed.result, test.read) << test.text;
    if (parsed.result == RoomFrameRead::Ok) {
      EXPECT_EQ(parsed.frame, RoomFrame::parse(test.text)) << test.text;
      EXPECT_EQ(parsed.action, "msg");
    }
  }
}

TEST(RoomChannelMembersTest, RelaysFollowEachMembersRoomAndConnection) {
  RoomChannel channel;
  RecordingPeer a, b, c, a2;
  channel.Connect(a, 1);
  channel.Connect(b, 2);
  channel.Connect(c, 3);
  auto say = [&](RoomPeer& from, const std::string& action, const std::string& room) {
    return channel.HandleFrame(from, Json{{"action", action}, {"room", room}, {"hn", "1"}, {"data", R"({"ua":6})"}}.dump(), 0);
  };
  channel.HandleFrame(a, Status(101, "w_1"), 0);
  channel.HandleFrame(b, Status(102, "w_1"), 0);
  channel.HandleFrame(c, Status(103, "w"), 0);
  for (auto* peer : {&a, &b, &c}) peer->Take();

  struct Case {
    const char* what;
    std::function<void()> act;
    std::vector<std::string> a, b, c;
  };
  const std::vector<Case> cases = {
      {"a room's record reaches its members only", [&] { say(a, "msg", "w_1"); }, {}, {"msg:101"}, {}},
      {"main-room chat reaches the rooms' members and the main room's",
       [&] { say(c, "chat", "w"); }, {"chat:103"}, {"chat:103"}, {}},
      {"a direct message reaches its target in the sender's room", [&] { say(a, "dm", "102"); }, {}, {"dm:101"}, {}},
      {"and not in another room of the world", [&] { say(c, "dm", "101"); }, {}, {}, {}},
      {"a move to another room is told to both rooms' members",
       [&] { channel.HandleFrame(b, Status(102, "w_2"), 0); }, {"status:102"}, {}, {}},
      {"the old room's records no longer reach the one gone", [&] { say(a, "msg", "w_1"); }, {}, {}, {}},
      {"its direct messages follow it", [&] { say(a, "dm", "102"); }, {}, {}, {}},
      {"the main room still reaches it", [&] { say(c, "chat", "w"); }, {"chat:103"}, {"chat:103"}, {}},
      {"a leave is told to its room", [&] { channel.Disconnect(a); }, {}, {}, {}},
  };
  for (const auto& test : cases) {
    test.act();
    EXPECT_EQ(a.Take(), test.a) << test.what;
    EXPECT_EQ(b.Take(), test.b) << test.what;
    EXPECT_EQ(c.Take(), test.c) << test.what;
  }
  // The account's next connection takes the uid back, and with it its direct messages.
  channel.Connect(a2, 1);
  channel.HandleFrame(a2, Status(101, "w_2"), 0);
  EXPECT_EQ(b.Take(), (std::vector<std::string>{"status:101"}));
  say(b, "dm", "101");
  EXPECT_EQ(a2.Take(), (std::vector<std::string>{"dm:102"}));
  EXPECT_EQ(channel.AccountOfUid(101), 1);
  EXPECT_EQ(channel.NotifyUser(1, Json{{"kind", "x"}}), 1);
  channel.Disconnect(a2);
  EXPECT_EQ(channel.AccountOfUid(101), std::nullopt);
  EXPECT_EQ(channel.Notify(101, Json{{"kind", "x"}}), 0);
}

// A member that keeps what it is sent, and which of it came as a relay's shared text.
class SharingPeer : public RoomPeer {
 public:
  void SendText(std::string text) override { texts.push_back(std::move(text)); }
  void SendRelayed(std::shared_ptr<const std::string> text, std::int64_t /*senderUserId*/) override {
    texts.push_back(*text);
    shared.push_back(std::move(text));
  }
  std::vector<std::string> Take() {
    shared.clear();
    return std::exchange(texts, {});
  }
  std::vector<std::string> texts;
  std::vector<std::shared_ptr<const std::string>> shared;
};

// Answers are written in parts and one text goes to all a group's members. They must be
// the bytes the JSON writer made of each answer, for text that needs escaping too, and
// reach no member that has left.
TEST(RoomChannelMatchingTest, AnswersAreTheWritersBytesSharedByTheirReceiversAndMissWhoLeft) {
  RoomChannel channel;
  SharingPeer a, b, c;
  channel.Connect(a, 1);
  channel.Connect(b, 2);
  channel.Connect(c, 3);
  const std::string room = "w\xc3\xa9_1";  // lower-cased as it is: UTF-8
  for (auto [peer, uid] : {std::pair{&a, 101u}, {&b, 303u}, {&c, 202u}}) {
    channel.HandleFrame(*peer, Status(uid, room), 0);
  }
  for (auto* peer : {&a, &b, &c}) peer->Take();
  const std::string group = "matching-\"q\\\xc3\xa9";
  const std::string odd = "{\"n\":\"\\\n\x01\x7f\xc3\xa9\"}";  // escapes, a control, DEL and UTF-8
  auto send = [&](RoomPeer& from, const char* action, const char* type, const std::string& json) {
    const std::string data = Json{{"members", Json::array()}, {"type", type}, {"group_id", group}, {"json", json}}
                                 .dump(-1, ' ', false, Json::error_handler_t::replace);
    channel.HandleFrame(from, Frame(action, room, "0", data), 0);
  };
  // An answer as the JSON writer makes it: its data written, then the frame.
  auto written = [&](const char* action, const char* hn, const RoomFrame& data) {
    RoomFrame out;
    out["action"] = action;
    out["room"] = room;
    out["hn"] = hn;
    out["data"] = WriteRoomFrame(data);
    return WriteRoomFrame(out);
  };
  auto groupAnswer = [&](std::vector<std::string> members, const char* type, const std::string& json,
                         const char* host, const char* hn) {
    RoomFrame data;
    data["members"] = members;
    data["type"] = type;
    data["group_id"] = group;
    data["json"] = json;
    data["host"] = host;
    return written("group-matching", hn, data);
  };
  using Texts = std::vector<std::string>;

  send(a, "group-matching", "group-matching-join", odd);
  send(b, "group-matching", "group-matching-join", odd);
  send(c, "group-matching", "group-matching-join", odd);
  a.Take();
  b.Take();
  ASSERT_EQ(c.shared.size(), 0u);  // the sender's own answer is its own
  const std::string joined = groupAnswer({"101", "202", "303"}, "group-matching-join", odd, "101", "202");
  EXPECT_EQ(c.Take(), Texts{joined});

  send(a, "group-matching", "group-matching-join", odd);  // a join again: one text for the others
  ASSERT_EQ(b.shared.size(), 1u);
  ASSERT_EQ(c.shared.size(), 1u);
  EXPECT_EQ(b.shared[0], c.shared[0]);
  const std::string again = groupAnswer({"101", "202", "303"}, "group-matching-join", odd, "101", "101");
  for (auto* peer : {&a, &b, &c}) EXPECT_EQ(peer->Take(), Texts{again});

  send(b, "group-matching", "group-matching-leave", "");  // the leaver hears what the others do
  const std::string left = groupAnswer({"101", "202"}, "group-matching-leave", "", "101", "303");
  for (auto* peer : {&a, &b, &c}) EXPECT_EQ(peer->Take(), Texts{left});
  const std::string count = R"({"type":0,"count":3,"groupID":""})";
  send(a, "group-matching", "group-matching-msg", count);
  EXPECT_EQ(c.Take(), Texts{groupAnswer({"101", "202"}, "group-matching-msg", count, "101", "101")});
  EXPECT_EQ(b.Take(), Texts{});
  EXPECT_EQ(a.Take(), Texts{});

  // Matching rooms: each receiver's own slot in an answer otherwise the same.
  auto roomAnswer = [&](const char* type, const std::string& json, int own, std::vector<const char*> slots,
                        const char* hn) {
    RoomFrame data;
    data["type"] = type;
    data["success"] = true;
    data["room_id"] = room + "-match-1";
    data["slot_number"] = own;
    int occupied = 0;
    RoomFrame players = RoomFrame::array();
    for (std::size_t slot = 0; slot < slots.size(); ++slot) {
      occupied += *slots[slot] != '\0';
      players.push_back(RoomFrame{{"slot_number", static_cast<int>(slot)}, {"player_id", slots[slot]},
                                  {"is_occupied", *slots[slot] != '\0'}});
    }
    data["total_players"] = occupied;
    data["available_slots"] = static_cast<int>(slots.size()) - occupied;
    data["json"] = json;
    data["players"] = players;
    return written("room-matching", hn, data);
  };
  const std::string seats = R"({"maxPlayers":3,"x":"é\u0001"})";
  send(a, "room-matching", "room-matching-join", seats);
  send(b, "room-matching", "room-matching-join", seats);
  EXPECT_EQ(a.Take(), (Texts{roomAnswer("room-matching-joined", seats, 0, {"101", "", ""}, "101"),
                             roomAnswer("room-matching-joined", seats, 0, {"101", "303", ""}, "303")}));
  EXPECT_EQ(b.Take(), Texts{roomAnswer("room-matching-joined", seats, 1, {"101", "303", ""}, "303")});
  send(b, "room-matching", "room-matching-leave", "");
  EXPECT_EQ(a.Take(), Texts{roomAnswer("room-matching-info", seats, 0, {"101", "", ""}, "303")});
  b.Take();
  send(a, "room-matching", "room-matching-msg", odd);
  EXPECT_EQ(b.Take(), Texts{});

  channel.Disconnect(a);  // a member that goes leaves its group, and its host passes on
  const Texts gone = c.Take();
  ASSERT_EQ(gone.size(), 2u);  // and then its presence
  EXPECT_EQ(gone[0], groupAnswer({"202"}, "group-matching-leave", "", "202", "101"));
  EXPECT_EQ(b.Take().size(), 1u);
}

// Five senders of megabyte records in a room of 200 took the server's sending from
// everyone else. A relay costs its size times its receivers: the large frames a room of
// two takes in full reach a crowded room a few times only, and one past the whole burst
// passes while the allowance is full, which then owes it.
// A request's data is read for its type, group id and payload only, as a JSON tree
// would hold them: missing or null is empty, any other value than a string refuses
// it, the last of a key named twice counts, and members deeper down are not its own.
TEST(RoomChannelMatchingTest, ARequestIsItsTopMembersAsTheTreeHoldsThem) {
  const std::string info = R"("type":"group-matching-info")";
  const std::vector<std::pair<std::string, bool>> cases = {
      {"{" + info + "}", true},
      {"{" + info + R"(,"group_id":null,"json":null})", true},
      {R"({"type":"group-matching-leave",)" + info + "}", true},
      {R"({"type":1,)" + info + "}", true},
      {R"({"members":[{"type":1}],"x":{"json":2},)" + info + "}", true},
      {"{" + info + R"(,"group_id":7})", false},
      {"{" + info + R"(,"json":{"a":"b"}})", false},
      {"{" + info + R"(,"json":["a"]})", false},
      {"{" + info + R"(,"type":true})", false},
      {"[{" + info + "}]", false},
      {"{" + info + "} {}", false},
      {"{" + info + ",}", false},
      {Json("{" + info + "}").dump(), false},
      {"{" + info + R"(,"n":)" + std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']') + "}", false},
  };
  for (const auto& [data, answered] : cases) {
    RoomChannel channel;
    SharingPeer a;
    channel.Connect(a, 1);
    channel.HandleFrame(a, Status(101, "w_1"), 0);
    a.Take();
    EXPECT_EQ(channel.HandleFrame(a, Frame("group-matching", "w_1", "0", data), 0), FrameVerdict::Handled) << data;
    EXPECT_EQ(a.Take().size(), answered ? 1u : 0u) << data;
  }
}

TEST(RoomChannelFanOutTest, ASendersRelaysAreBoundedByWhatTheyCostTheirReceiversTogether) {
  struct Case {
    const char* what;
    std::size_t readers;
    std::size_t recordBytes;
    int sent;
    int relayed;
    bool smallAfter;  // whether a small record of the sender passes right after
  };
  const std::vector<Case> cases = {
      {"a room of two takes them all", 1, 10 * 1024, 6, 6, true},
      {"a room of five the burst's worth", 4, 10 * 1024, 6, 2, true},
      {"a frame past the whole burst passes once, and is owed", 4, 30 * 1024, 3, 1, false},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    RoomChannel channel;
    // Not what they take in bounds them; and the fan-out barely refills meanwhile.
    channel.SetRelayAllowance(
        {.bytesPerSecond = 1e12, .burstBytes = 1e12, .fanOutBytesPerSecond = 100, .fanOutBurstBytes = 100 * 1024});
    RecordingPeer sender;
    std::vector<RecordingPeer> readers(test.readers);
    channel.Connect(sender, 1);
    channel.HandleFrame(sender, Status(101, "w_1"), 0);
    for (std::size_t i = 0; i < readers.size(); ++i) {
      channel.Connect(readers[i], static_cast<std::int64_t>(2 + i));
      channel.HandleFrame(readers[i], Status(static_cast<std::uint32_t>(102 + i), "w_1"), 0);
    }
    sender.Take();
    for (auto& reader : readers) reader.Take();

    const std::string payload = Json(std::string(test.recordBytes, 'x')).dump();
    const std::string big = Frame("msg", "w_1", "101", Record(101, 10, payload));
    int throttled = 0;
    for (int i = 0; i < test.sent; ++i) throttled += channel.HandleFrame(sender, big, 0) == FrameVerdict::Throttled;
    EXPECT_EQ(throttled, test.sent - test.relayed);
    const FrameVerdict small = channel.HandleFrame(sender, Frame("msg", "w_1", "101", Record(101, 10, "1")), 0);
    EXPECT_EQ(small, test.smallAfter ? FrameVerdict::Handled : FrameVerdict::Throttled);
    const std::vector<std::string> relayed(static_cast<std::size_t>(test.relayed + test.smallAfter), "msg:101");
    for (auto& reader : readers) EXPECT_EQ(reader.Take(), relayed);
    // The others' allowances are their own: a reader's record still reaches the room.
    const std::string other = Frame("msg", "w_1", "102", Record(102, 10, "2"));
    EXPECT_EQ(channel.HandleFrame(readers[0], other, 0), FrameVerdict::Handled);
    EXPECT_EQ(sender.Take(), std::vector<std::string>{"msg:102"});
  }
}

class RoomThreadsTest : public RoomChannelTest {
 protected:
  void ConfigureServer(DevServerOptions& options) override { options.roomThreads = 4; }
};

// Members spread over several room threads: each gets every other member's records, in
// the order each sent them and with its stamp, and its own echo after what it sent.
TEST_F(RoomThreadsTest, MembersOnSeveralThreadsGetEveryRecordInEachSendersOrder) {
  constexpr std::uint32_t kMembers = 12;
  constexpr int kRecords = 20;
  std::vector<std::unique_ptr<TestWebSocket>> members;
  for (std::uint32_t i = 0; i < kMembers; ++i) members.push_back(Join(500 + i, "world_1"));
  for (int n = 0; n < kRecords; ++n) {
    for (std::uint32_t i = 0; i < kMembers; ++i) {
      ASSERT_TRUE(members[i]->Send(Frame("msg", "world_1", std::to_string(500 + i), Record(500 + i, 10, std::to_string(n)))));
    }
  }
  for (std::uint32_t i = 0; i < kMembers; ++i) {
    SCOPED_TRACE(i);
    std::map<std::string, int> next;  // by sender stamp, the record expected next
    for (int got = 0; got < kRecords * static_cast<int>(kMembers - 1); ++got) {
      const Json frame = Next(*members[i]);
      ASSERT_EQ(frame.value("action", ""), "msg") << frame.dump();
      const std::string hn = frame.value("hn", "");
      const Json record = Json::parse(frame.value("data", "{}"));
      EXPECT_EQ(std::to_string(record.value("uid", 0)), hn);
      EXPECT_EQ(record["data"], next[hn]++) << "from " << hn;
    }
    EXPECT_EQ(next.size(), kMembers - 1);
    EXPECT_EQ(next.count(std::to_string(500 + i)), 0u) << "its own records came back";
    ExpectNothingPending(*members[i]);
  }
}

}  // namespace
}  // namespace hv::devserver

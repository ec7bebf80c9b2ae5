// The steps aimed at the server, with the victim and the bystanders in the room: what
// an attacker sends costs the attacker, never the others, and the server's caps
// refuse what they must.

#include "HostileRun.h"

#include "devserver/api/creations/NovimCreations.h"

#include <fmt/format.h>

#include <atomic>
#include <thread>

namespace hv::hostile {

namespace {

using namespace std::chrono_literals;

// Runs `attack` over and over on a thread of its own for the options' seconds (and to
// the end of the round then under way); the victim must stay on its connection and the
// bystanders in the room, their echoes within the bound.
// `attack` is one round; it looks at `stop` between its frames.
Outcome UnderAttack(HostileRun& run, const std::function<void(const std::atomic<bool>& stop)>& attack,
                    const std::string& what) {
  const int connects = run.victim->Connects();
  std::vector<double> quiet;
  run.BystandersStayed();
  std::this_thread::sleep_for(1s);
  run.BystandersStayed(&quiet);
  std::atomic<bool> stop{false};
  std::atomic<int> rounds{0};
  std::thread attacker([&] {
    while (!stop) {
      attack(stop);
      ++rounds;
    }
  });
  std::this_thread::sleep_for(run.options.StepSeconds());
  stop = true;
  attacker.join();
  std::vector<double> echoes;
  const bool stayed = run.BystandersStayed(&echoes);
  const std::string figures =
      fmt::format("{} in {} rounds; bystanders' echo p50 {:.1f} ms, p95 {:.1f} ms, p99 {:.1f} ms (quiet p99 {:.1f} "
                  "ms), max {:.1f} ms",
                  what, rounds.load(), Percentile(echoes, 0.5), Percentile(echoes, 0.95), Percentile(echoes, 0.99),
                  Percentile(quiet, 0.99), echoes.empty() ? 0 : echoes.back());
  if (auto well = run.VictimWell(connects); !well.passed) return {false, well.detail + "; " + figures};
  if (!stayed) return {false, "a bystander was dropped; " + figures};
  if (echoes.empty() || Percentile(echoes, 0.95) > Limits::kEchoP95Ms) return {false, "echoes too slow; " + figures};
  return {true, figures};
}

std::unique_ptr<TestWebSocket> Attacker(HostileRun& run, std::uint32_t uid) {
  auto ws = JoinRoom(run.Port(), run.NewAccount("Attacker"), uid, run.presence.room);
  if (!ws) throw std::runtime_error("the attacker could not join");
  return ws;
}

// Bursts of 30 chat records of 700 KB, within the frame rate, once a second.
Outcome ChatBursts(HostileRun& run) {
  const std::uint32_t uid = run.NextUid();
  auto attacker = Attacker(run, uid);
  const std::string big =
      Frame("chat", MainRoomOf(run.presence.room), uid, ChatRecord(uid, "Burst", std::string(700 * 1024, 'c')));
  return UnderAttack(
      run,
      [&](const std::atomic<bool>& stop) {
        // The server reads a sender past its allowance later: a send may wait for it.
        for (int i = 0; i < 30 && !stop; ++i) attacker->Send(big);
        std::this_thread::sleep_for(1s);
      },
      "bursts of 30 chat records of 700 KB");
}

// Records of 400,000 values, seven a second.
Outcome HugeArrays(HostileRun& run) {
  const std::uint32_t uid = run.NextUid();
  auto attacker = Attacker(run, uid);
  std::string values = "[0";
  for (int i = 1; i < 400000; ++i) values += ",0";
  values += "]";
  const std::string frame = Frame("msg", run.presence.room, uid, Record(10, uid, Json::parse(values)));
  return UnderAttack(
      run,
      [&](const std::atomic<bool>&) {
        attacker->Send(frame);
        std::this_thread::sleep_for(140ms);
      },
      fmt::format("records of 400,000 values ({} KB)", frame.size() / 1024));
}

// Each bad frame closes its own connection with its own code; the others stay.
Outcome FrameLimitsAndDeepNesting(HostileRun& run) {
  const int connects = run.victim->Connects();
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  struct Case {
    const char* name;
    std::vector<std::string> frames;
    bool binary;
    int closeCode;
  };
  std::vector<Case> cases = {
      {"oversized", {std::string(1024 * 1024 + 1, 'x')}, false, 1009},
      {"not JSON", {"hello"}, false, 1007},
      {"binary", {"{}"}, true, 1003},
      {"a key twice", {R"({"action":"echo","action":"msg","room":"","data":""})"}, false, 1008},
      {"deeply nested", {R"({"action":"echo","room":"","hn":"0","data":)" + deep + "}"}, false, 1007},
      {"past the frame rate", std::vector<std::string>(400, R"({"action":"echo","room":"","hn":"0","data":"x"})"),
       false, 1008},
  };
  std::string detail;
  for (const Case& c : cases) {
    auto bad = Attacker(run, run.NextUid());
    for (const std::string& frame : c.frames) {
      if (!bad->Send(frame, c.binary)) break;
    }
    while (bad->Read(2s)) {
    }
    if (bad->CloseCode() != c.closeCode) {
      return {false, fmt::format("{}: closed with {}, not {}", c.name, bad->CloseCode(), c.closeCode)};
    }
    detail += fmt::format("{} {}, ", c.name, c.closeCode);
  }
  // A record nested too deep inside a good frame is dropped; its sender stays.
  const std::uint32_t uid = run.NextUid();
  auto sender = Attacker(run, uid);
  sender->Send(Frame("msg", run.presence.room, uid, R"({"ua":2,"uid":1,"data":)" + deep + "}"));
  if (!EchoRoundTrip(*sender, "after-deep-record")) return {false, "a deep record closed its sender"};
  if (auto well = run.VictimWell(connects); !well.passed) return well;
  if (!run.BystandersStayed()) return {false, "a bystander was dropped"};
  return {true, detail + "a deep record dropped with its sender kept"};
}

// A member that does not read, while another floods the room: the flooder's frames
// are dropped for it, the honest members get theirs at once.
Outcome SlowMembersIsolated(HostileRun& run) {
  const std::uint32_t flooderUid = run.NextUid();
  auto flooder = Attacker(run, flooderUid);
  auto slow = JoinRoom(run.Port(), run.NewAccount("Slow"), run.NextUid(), run.presence.room, 4096);
  if (!slow) return {false, "the slow member could not join"};
  const std::string record = Frame("msg", run.presence.room, flooderUid,
                                   Record(10, flooderUid, Json(std::string(16 * 1024, 'f'))));
  Outcome outcome = UnderAttack(
      run,
      [&](const std::atomic<bool>&) {
        for (int i = 0; i < 10; ++i) flooder->Send(record);
        std::this_thread::sleep_for(100ms);
      },
      "16 KB records at 100 a second past a member that does not read");
  if (!outcome.passed) return outcome;
  // The slow member is still there: only a queue that stands still for the stall time goes.
  if (!EchoRoundTrip(*slow, "slow-but-here", 10s)) return {false, "the slow member was dropped within seconds"};
  return outcome;
}

Outcome ConnectionsPerAccount(HostileRun& run) {
  const std::string token = run.NewAccount("Hoarder");
  std::vector<std::unique_ptr<TestWebSocket>> open;
  for (int i = 0; i < 8; ++i) {
    open.push_back(std::make_unique<TestWebSocket>(run.Port(), devserver::testing::TestWebSocketOptions{.token = token}));
    if (open.back()->HandshakeStatus() != 101) return {false, fmt::format("connection {} refused", i + 1)};
  }
  TestWebSocket ninth(run.Port(), {.token = token});
  TestWebSocket other(run.Port(), {.token = run.NewAccount("Other")});
  if (ninth.HandshakeStatus() != 429) return {false, fmt::format("the ninth answered {}", ninth.HandshakeStatus())};
  if (other.HandshakeStatus() != 101) return {false, "another account was refused"};
  open.pop_back();
  bool again = false;
  for (int i = 0; i < 50 && !again; ++i) {
    std::this_thread::sleep_for(20ms);
    again = TestWebSocket(run.Port(), {.token = token}).HandshakeStatus() == 101;
  }
  if (!again) return {false, "a connection given back was not given again"};
  return {true, "8 connections of one account, the ninth 429, another account 101, one back once one closed"};
}

Outcome Uploads(HostileRun& run) {
  const std::string token = run.NewAccount("Uploader");
  auto address = [&] {
    const Json answer = CallApi(run.Port(), "UserProfileImageUploadRequest", Json::object(), token);
    const std::string url = answer.value("uploadUrl", "");
    return url.substr(std::min(url.size(), run.server->BaseUrl().size()));
  };
  const std::string first = address();
  if (!first.starts_with("/upload/")) return {false, "no upload address"};
  const unsigned junk = devserver::testing::HttpRequest(run.Port(), "PUT", first, std::string(4 * 1024 * 1024, 'x')).Status();
  const std::string second = address();
  const unsigned stale =
      devserver::testing::HttpRequest(run.Port(), "PUT", first, devserver::testing::TestPng(4, 4)).Status();
  const unsigned png =
      devserver::testing::HttpRequest(run.Port(), "PUT", second, devserver::testing::TestPng(4, 4)).Status();
  if (junk != 415) return {false, fmt::format("4 MB that are no PNG answered {}", junk)};
  if (stale != 404) return {false, fmt::format("the earlier address still took a file ({})", stale)};
  if (png != 200) return {false, fmt::format("a PNG answered {}", png)};
  return {true, "not a PNG 415, one pending address per account (the earlier 404), a PNG 200"};
}

Outcome LoginCodeGuesses(HostileRun& run) {
  const std::string email = "victim@example.test";
  const std::string token = run.NewAccount("Mailed");
  if (!CallApi(run.Port(), "UserAccountEmailConnectRequest", {{"email", email}, {"slot", 1}}, token).value("success", false)) {
    return {false, "the e-mail address could not be linked"};
  }
  // From many addresses, as one attacker with a range of them would: through the API's
  // dispatcher, which is what the HTTP door hands each request with its address.
  auto call = [&](const std::string& command, Json data, const std::string& from) {
    data["basic"] = {{"atoken", ""}, {"platform", "android"}, {"version", "1.0.0"}};
    return Json::parse(run.server->Api().Dispatch(Json{{"command", command}, {"data", data}}.dump(), from).body);
  };
  int accepted = 0;
  std::string note;
  for (int i = 0; i < 40 && note.empty(); ++i) {
    const std::string from = fmt::format("10.7.{}.{}", i / 200, i % 200 + 1);
    call("UserLoginByEmailReserveRequest", {{"email", email}}, from);
    const std::string code = run.server->LatestLoginCode(email).value_or("000000");
    const std::string wrong = code[0] == '0' ? "1" + code.substr(1) : "0" + code.substr(1);
    const Json answer = call("UserLoginByEmailConfirmRequest", {{"email", email}, {"code", wrong}}, from);
    if (answer.value("note", "").starts_with("too many")) note = answer.value("note", "");
    else ++accepted;
  }
  if (note.empty()) return {false, "40 wrong codes from 40 addresses were all tried"};
  call("UserLoginByEmailReserveRequest", {{"email", email}}, "10.9.0.1");
  const Json right = call("UserLoginByEmailConfirmRequest",
                          {{"email", email}, {"code", run.server->LatestLoginCode(email).value_or("")}}, "10.9.0.1");
  if (right.value("success", false)) return {false, "the right code still passed after the limit"};
  // From this machine's loopback: one account is paced, and its guesses lock no other
  // local user out.
  std::string loopback;
  for (int i = 0; i < 12 && loopback.empty(); ++i) {
    const Json answer = CallApi(run.Port(), "UserLoginByEmailConfirmRequest", {{"email", "x@example.test"}, {"code", "1"}}, "");
    if (answer.value("note", "").starts_with("too many")) loopback = answer.value("note", "");
  }
  if (loopback.empty()) return {false, "12 confirmations a minute for one account from loopback were all taken"};
  const Json neighbour =
      CallApi(run.Port(), "UserLoginByEmailConfirmRequest", {{"email", "y@example.test"}, {"code", "1"}}, "");
  if (neighbour.value("note", "").starts_with("too many")) {
    return {false, "one local account's guesses locked another out: " + neighbour.value("note", "")};
  }
  return {true, fmt::format("{} wrong codes from as many addresses, then \"{}\" and the right code refused too; "
                            "one account on loopback stopped with \"{}\", another still answered",
                            accepted, note, loopback.substr(0, 60))};
}

Outcome VoiceRoomCheck(HostileRun& run) {
  auto login = [](TestWebSocket& ws, const char* participant) {
    ws.Send(Json{{"action", "voice-login"}, {"participant", participant}}.dump());
    for (int i = 0; i < 20; ++i) {
      const Json got = Json::parse(ws.Read(2s).value_or("{}"), nullptr, false);
      if (got.is_object() && got.contains("success")) return got.value("success", false);
    }
    return false;
  };
  // Whether a frame of `action` came before an echo.
  auto came = [](TestWebSocket& ws, const std::string& action) {
    const auto before = ReadUntilEcho(ws, "voice-" + action);
    if (!before) return false;
    for (const std::string& text : *before) {
      const Json got = Json::parse(text, nullptr, false);
      if (got.is_object() && got.value("action", "") == action) return true;
    }
    return false;
  };
  const std::string channel = Json{{"action", "voice-join"}, {"channel", run.presence.room}}.dump();
  auto member = JoinRoom(run.Port(), run.NewAccount("Speaker"), run.NextUid(), run.presence.room);
  // Another world's room: a channel named after a world's main room counts for all its
  // numbered rooms, as its chat does.
  auto spy = JoinRoom(run.Port(), run.NewAccount("Spy"), run.NextUid(), "novim-raid_3");
  if (!member || !spy || !login(*member, "pm") || !login(*spy, "ps")) return {false, "voice log-in failed"};
  member->Send(channel);
  if (!came(*member, "voice-joined")) return {false, "a member of the room could not join its channel"};
  spy->Send(channel);
  if (came(*spy, "voice-joined")) return {false, "a connection of another room joined the channel"};
  member->Send(R"({"action":"voice-state","muted":false,"speech":true,"energy":0.5})");
  if (came(*spy, "voice-updated")) return {false, "the spy heard a member's state"};
  if (!spy->Connected()) return {false, "the spy's connection went"};
  return {true, "the room's member joined its channel; one of another world's room neither joined nor heard it"};
}

Outcome LobbyMatching(HostileRun& run) {
  auto request = [&](TestWebSocket& ws, std::uint32_t uid, const std::string& type, const std::string& group) {
    ws.Send(Frame("group-matching", run.presence.room, uid,
                  Json{{"type", type}, {"group_id", group}, {"json", ""}}.dump()));
    const auto end = std::chrono::steady_clock::now() + 3s;
    while (std::chrono::steady_clock::now() < end) {
      const Json got = Json::parse(ws.Read(1s).value_or("{}"), nullptr, false);
      if (got.is_object() && got.value("action", "") == "group-matching") {
        return Json::parse(got.value("data", "{}"), nullptr, false).value("members", Json::array());
      }
    }
    return Json(nullptr);
  };
  const std::string hoarder = run.NewAccount("Lobbyist");
  const std::uint32_t a = run.NextUid(), b = run.NextUid(), c = run.NextUid();
  auto first = JoinRoom(run.Port(), hoarder, a, run.presence.room);
  auto second = JoinRoom(run.Port(), hoarder, b, run.presence.room);
  auto outsider = JoinRoom(run.Port(), run.NewAccount("Guesser"), c, run.presence.room);
  if (!first || !second || !outsider) return {false, "the lobby's members could not join"};
  const Json one = request(*first, a, "group-matching-join", "matching-battle-hostile");
  const Json two = request(*second, b, "group-matching-join", "matching-battle-hostile");
  if (two != Json::array({std::to_string(b)})) {
    return {false, "one account holds two places in a group: " + two.dump() + " after " + one.dump()};
  }
  const Json guessed = request(*outsider, c, "group-matching-join", "6f1c2b1e-0000-4000-8000-00000000abcd");
  if (guessed != Json::array()) return {false, "a guessed match group took a member: " + guessed.dump()};
  return {true, "a second connection of an account took its earlier place; a guessed group id joined nothing"};
}

// A peer naming uid 1 hosted any lobby group it walked into, started matches at will,
// had a start naming no group relayed, and alone in a fresh lobby group granted itself
// any match group.
Outcome LobbyHost(HostileRun& run) {
  const std::string room = run.presence.room;
  auto send = [&](TestWebSocket& ws, std::uint32_t uid, const std::string& type, const std::string& group,
                  const std::string& json = "") {
    ws.Send(Frame("group-matching", room, uid, Json{{"type", type}, {"group_id", group}, {"json", json}}.dump()));
  };
  // The group frames that came before an echo (each its data).
  auto frames = [](TestWebSocket& ws) {
    std::vector<Json> out;
    for (const std::string& text : ReadUntilEcho(ws, "lobby-host").value_or(std::vector<std::string>{})) {
      const Json got = Json::parse(text, nullptr, false);
      if (got.is_object() && got.value("action", "") == "group-matching") {
        out.push_back(Json::parse(got.value("data", "{}"), nullptr, false));
      }
    }
    return out;
  };
  auto start = [](const std::string& group) { return Json{{"type", 1}, {"count", 0}, {"groupID", group}}.dump(); };
  const std::uint32_t honestUid = run.NextUid();
  auto honest = JoinRoom(run.Port(), run.NewAccount("Honest host"), honestUid, room);
  // The lowest uid the server still gives out.
  std::uint32_t low = 0;
  std::unique_ptr<TestWebSocket> lowball;
  const std::string lowToken = run.NewAccount("Lowball");
  for (std::uint32_t uid = 1; uid < 50 && !lowball; ++uid) {
    lowball = JoinRoom(run.Port(), lowToken, uid, room);
    low = uid;
  }
  if (!honest || !lowball) return {false, "the lobby's members could not join"};
  const std::string lobby = "matching-battle_Royal-hostile", match = "6f1c2b1e-0000-4000-8000-00000000beef";
  send(*honest, honestUid, "group-matching-join", lobby);
  frames(*honest);
  send(*lowball, low, "group-matching-join", lobby);
  const auto joined = frames(*lowball);
  frames(*honest);
  const std::string host = joined.empty() ? "?" : joined.back().value("host", "?");
  if (host != std::to_string(honestUid)) return {false, fmt::format("uid {} joined and the host is {}", low, host)};
  send(*lowball, low, "group-matching-msg", lobby, start(match));
  const auto lowStarts = frames(*honest);
  send(*honest, honestUid, "group-matching-msg", lobby, start(""));
  const auto emptyStarts = frames(*lowball);
  // Alone in a fresh lobby group it starts a match and walks into it.
  send(*lowball, low, "group-matching-join", lobby + "-2");
  frames(*lowball);
  send(*lowball, low, "group-matching-msg", lobby + "-2", start(match));
  frames(*lowball);
  send(*lowball, low, "group-matching-join", match);
  const auto granted = frames(*lowball);
  if (!lowStarts.empty()) return {false, "the low uid's start reached the host"};
  if (!emptyStarts.empty()) return {false, "a start naming no group was relayed"};
  if (granted.empty() || !granted.back().value("members", Json::array()).empty()) {
    return {false, "a peer alone in its group granted itself a match group"};
  }
  return {true, fmt::format("uid {} joined a group and uid {} stayed its host; the low uid's start and a start naming "
                            "no group went nowhere; alone in a group it granted itself no match",
                            low, honestUid)};
}

Outcome NameBounds(HostileRun& run) {
  const std::string sixteen = "\xF0\x9F\x98\x80" + std::string(14, 'a');  // a surrogate pair and 14 units
  struct Case {
    std::string name;
    bool taken;
  };
  const Case cases[] = {{sixteen, true}, {sixteen + "b", false}, {std::string(1000000, 'x'), false}};
  int device = 0;
  for (const Case& c : cases) {
    const std::string uuid = "names-" + std::to_string(++device);
    const Json fetched = CallApi(run.Port(), "UserGetRequest", {{"uuid", uuid}}, "");
    const std::string token = fetched["userDetail"]["userCredential"].value("atoken", "");
    const bool signedUp =
        CallApi(run.Port(), "UserSignupRequest",
                {{"uuid", uuid}, {"userName", c.name}, {"birthYear", 2000}, {"birthMonth", 1}}, token)
            .value("success", false);
    TestWebSocket ws(run.Port(), {.token = run.NewAccount("Namer")});
    ws.Send(Status(run.NextUid(), run.presence.room, c.name));
    const bool present = Json::parse(ws.Read().value_or("{}"), nullptr, false).value("success", false);
    if (signedUp != c.taken || present != c.taken) {
      return {false, fmt::format("a name of {} bytes: sign-up {}, presence {}", c.name.size(), signedUp, present)};
    }
  }
  return {true, "16 UTF-16 units taken; 17 and 1,000,000 refused at sign-up and in the room's presence"};
}

Outcome HttpAndOperatorHardening(HostileRun& run) {
  using devserver::testing::HttpRequest;
  struct Case {
    const char* name;
    unsigned status;
  };
  const std::string operatorBody = Json{{"room", run.presence.room}, {"action", "msg"}, {"uid", 1}, {"data", "{}"}}.dump();
  const Case cases[] = {
      {"an API body over 1 MiB", HttpRequest(run.Port(), "POST", "/api", std::string(2 * 1024 * 1024, '{'),
                                             {{"Content-Type", "application/json"}})
                                     .Status()},
      {"a content path out of the content", HttpRequest(run.Port(), "GET", "/content/../data/accounts.json").Status()},
      {"an encoded path out of the content",
       HttpRequest(run.Port(), "GET", "/content/%2e%2e/data/operator-token").Status()},
      {"the operator door without a token", HttpRequest(run.Port(), "POST", "/operator/room", operatorBody).Status()},
      {"the operator door with a wrong token",
       HttpRequest(run.Port(), "POST", "/operator/room", operatorBody, {{"Authorization", "Bearer nope"}}).Status()},
      {"an upgrade without a token", TestWebSocket(run.Port(), {}).HandshakeStatus()},
      {"an upgrade from a page elsewhere",
       TestWebSocket(run.Port(), {.token = run.observerToken, .origin = "https://game.example"}).HandshakeStatus()},
  };
  std::string detail;
  for (const Case& c : cases) {
    // Any refusal passes: what matters is that none is served or crashes the server.
    if (c.status < 400 || c.status >= 500) return {false, fmt::format("{} answered {}", c.name, c.status)};
    detail += fmt::format("{} {}; ", c.name, c.status);
  }
  return {true, detail};
}

// One account within its rights took every other member's time and the server's
// memory with voxel creations, and deleted anyone's placement by id.
Outcome VoxelQuotas(HostileRun& run) {
  const std::string builder = run.NewAccount("Builder");
  const std::string hoarder = run.NewAccount("Hoarder");
  const std::string stranger = run.NewAccount("Stranger");
  // The count: small cubes until the account holds as many as it may (the bytes, 32 MiB
  // of 1 MiB cubes, are the server test's: under the sanitizers each takes seconds).
  const Json small = {{"voxels", Json::array({Json::array({0.125, 0.25, 0.5, 0.25, 0.25, 0.25, 0.9, 0.1, 0.1, 1})})}};
  std::size_t made = 0;
  std::string refusal;
  while (made <= devserver::NovimCreations::kMaxCreationsPerAccount) {
    const Json answer = CallApi(run.Port(), "NovimCubeCreateRequest", {{"data", small}}, hoarder);
    if (!answer.value("success", false)) {
      refusal = answer.value("note", "");
      break;
    }
    ++made;
  }
  if (refusal.empty()) return {false, fmt::format("{} cubes were all stored", made)};
  // A page of placements of a cube of 20,000 voxels stays within its bound.
  Json voxels = Json::array();
  for (std::size_t i = 0; i < devserver::NovimCreations::kMaxVoxels; ++i) {
    voxels.push_back(Json::array({0.125, 0.25, 0.5, 0.25, 0.25, 0.25, 0.9, 0.1, 0.1, 1}));
  }
  const Json big = CallApi(run.Port(), "NovimCubeCreateRequest", {{"data", {{"voxels", voxels}}}}, builder);
  if (!big.value("success", false)) return {false, "a cube of 20,000 voxels was refused: " + big.value("note", "")};
  const Json place = {{"worldId", "hostile-world"}, {"type", "cube"}, {"objectId", big["novimCube"]["cubeId"]},
                      {"metadata", Json::object()}};
  int placeId = 0;
  for (int i = 0; i < 10; ++i) placeId = CallApi(run.Port(), "NovimPlaceCreateRequest", place, builder)["novimPlace"]["placeId"];
  const Json page = CallApi(run.Port(), "NovimPlaceGetListRequest", {{"worldId", "hostile-world"}}, stranger);
  const std::size_t pageBytes = page.dump().size();
  if (pageBytes > devserver::NovimCreations::kMaxPlacePageBytes + 1024) {
    return {false, fmt::format("a page of placements answered {} bytes", pageBytes)};
  }
  if (CallApi(run.Port(), "NovimPlaceDeleteRequest", {{"placeId", placeId}}, stranger).value("success", false)) {
    return {false, "a stranger outside the world deleted a placement by id"};
  }
  return {true, fmt::format("{} cubes, then \"{}\"; a page of {} of {} placements of a 20,000-voxel cube in {} KB; a "
                            "stranger's delete refused",
                            made, refusal, page["novimPlaces"].size(), page.value("totalCount", 0), pageBytes / 1024)};
}

// Twenty connections without an account each held 31 MiB of a body.
Outcome BodiesBeforeAnAccount(HostileRun& run) {
  int refused = 0;
  for (const char* target : {"/twitter/upload/1.1/media/upload.json", "/upload/0123456789abcdef0123456789abcdef",
                             "/twitter/api/oauth/request_token"}) {
    for (int i = 0; i < 7; ++i) {
      const std::string head = fmt::format("POST {} HTTP/1.1\r\nHost: x\r\nContent-Length: {}\r\n\r\n", target, 31 << 20);
      if (devserver::testing::RawExchange(run.Port(), head).starts_with("HTTP/1.1 413")) ++refused;
    }
  }
  if (refused != 21) return {false, fmt::format("{} of 21 bodies of 31 MiB without a token were refused", refused)};
  return {true, "21 bodies of 31 MiB without an open address or a token: 413 before a byte was read"};
}

// Profile texts of 900 KB, user codes of 500 KB and icons of 16384 x 2048 were stored and
// served to anyone; an unverified claim of an address blocked its owner.
Outcome ProfileBounds(HostileRun& run) {
  const std::string token = run.NewAccount("Profiled");
  if (CallApi(run.Port(), "UserProfileUpdateRequest", {{"bio", std::string(900 << 10, 'a')}}, token).value("success", false)) {
    return {false, "a profile text of 900 KB was stored"};
  }
  if (CallApi(run.Port(), "UserCodeChangeRequest", {{"newUserCode", std::string(500 << 10, 'A')}}, token).value("success", false)) {
    return {false, "a user code of 500 KB was stored"};
  }
  const Json upload = CallApi(run.Port(), "UserProfileImageUploadRequest", Json::object(), token);
  const std::string url = upload.value("uploadUrl", "");
  const std::string path = url.substr(std::min(url.size(), run.server->BaseUrl().size()));
  const unsigned wide = devserver::testing::HttpRequest(run.Port(), "PUT", path, devserver::testing::TestPng(4096, 1)).Status();
  if (wide != 415) return {false, fmt::format("an icon of 4096 x 1 answered {}", wide)};
  const std::string squatter = run.NewAccount("Squatter");
  const std::string owner = run.NewAccount("Owner");
  const Json claim = {{"email", "owner@example.test"}, {"slot", 1}};
  CallApi(run.Port(), "UserAccountEmailConnectRequest", claim, squatter);
  const Json mine = CallApi(run.Port(), "UserAccountEmailConnectRequest", claim, owner);
  if (!mine.value("success", false)) return {false, "an unverified claim blocked the owner: " + mine.value("note", "")};
  return {true, "a 900 KB profile text and a 500 KB user code refused, an icon of 4096 x 1 415, an unverified claim "
                "blocked nobody"};
}

}  // namespace

std::vector<Step> ServerSteps() {
  return {
      {"item 8, oversized chat bursts", ChatBursts},
      {"item 9, records of huge arrays", HugeArrays},
      {"held, frame limits and deep nesting", FrameLimitsAndDeepNesting},
      {"held, slow members isolated", SlowMembersIsolated},
      {"item 10, connections per account", ConnectionsPerAccount},
      {"item 11, uploads", Uploads},
      {"item 12, login-code guesses", LoginCodeGuesses},
      {"item 13, voice channels of another room", VoiceRoomCheck},
      {"item 14, lobby matching", LobbyMatching},
      {"games, a low uid as the lobby's host", LobbyHost},
      {"item 15 (server), names", NameBounds},
      {"held, HTTP and operator endpoint hardening", HttpAndOperatorHardening},
      {"item 16, one account's voxel creations", VoxelQuotas},
      {"item 17, bodies before an account", BodiesBeforeAnAccount},
      {"item 18, profile texts, icons and address claims", ProfileBounds},
  };
}

}  // namespace hv::hostile

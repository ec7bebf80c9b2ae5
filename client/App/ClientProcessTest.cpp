// The hv-client executable against the development server, one process per launch
// with the same data directory: the first launch signs a new device up, the second
// signs in with the stored token and goes straight to the world's door. And the exit
// statuses of launches that cannot start: unusable data directories, a server that
// refuses.

#include "Core/UI/CoreServiceBindings.h"
#include "Core/Services/User/SessionTestSupport.h"

#include "engine/Core/ChildProcess.h"
#include "engine/Storage/Preferences.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <thread>
#include <tuple>
#include <vector>

namespace hv::testing {
namespace {

class ClientProcessTest : public SessionFixture {
 protected:
  ClientProcessTest() : SessionFixture(hv::BindCoreServices) {}
  void SetUp() override {
    SessionFixture::SetUp();
    GenerateSampleContent();
  }

  // The time of day of the first log line holding `what`, in seconds; -1e9 when absent.
  static double LoggedSeconds(const std::string& log, const std::string& what) {
    const size_t at = log.find(what);
    if (at == std::string::npos) return -1e9;
    const size_t start = log.rfind('\n', at) == std::string::npos ? 0 : log.rfind('\n', at) + 1;
    int h = 0, m = 0;
    double sec = 0;
    if (std::sscanf(log.c_str() + start, "[%d:%d:%lf]", &h, &m, &sec) != 3) return -1e9;
    return h * 3600 + m * 60 + sec;
  }

  static std::string ReadLog(const std::filesystem::path& log) {
    std::stringstream text;
    text << std::ifstream(log).rdbuf();
    return text.str();
  }

  // Starts an auto-tapping launch as `name` that traces the players it sees, with data
  // and cache directories of its own (`dirs` tells them apart between tests).
  bool StartTracing(engine::ChildProcess& client, const std::string& name, const std::string& dirs,
                    const std::string& logName, std::vector<std::string> extra) {
    std::vector<std::string> argv = {HV_CLIENT_PATH, "--server", Server().BaseUrl(), "--data-dir",
                                     (Root() / (name + dirs + "-data")).string(), "--cache-dir",
                                     (Root() / (name + dirs + "-cache")).string(), "--auto-tap", "--user-name", name,
                                     "--log-level", "info", "--trace-players"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    return client.Start(argv, {.outputFile = Root() / logName});
  }

  // The skins of the last "may wear skins" line of a traced launch's log; none before one.
  static std::optional<std::string> LastWearable(const std::string& log) {
    const std::string mark = "player trace: local may wear skins ";
    const size_t at = log.rfind(mark);
    if (at == std::string::npos) return std::nullopt;
    const size_t start = at + mark.size();
    return log.substr(start, log.find('\n', start) - start);
  }
  // An API command with the account's token, as the server answers it.
  devserver::Json Api(const std::string& command, const std::string& token, devserver::Json data = devserver::Json::object()) {
    data["basic"] = {{"atoken", token}};
    return devserver::Json::parse(PostApi(devserver::Json{{"command", command}, {"data", data}}.dump()).Body(), nullptr, false);
  }
  std::set<std::string> LockedAvatars(const std::string& token) {
    std::set<std::string> ids;
    for (const auto& id : Api("ShopLineupRequest", token).value("lockedAvatarIds", devserver::Json::array())) {
      ids.insert(id.get<std::string>());
    }
    return ids;
  }

  // Polls `done` until it holds or `limit` passes; false at once when one of `running`
  // has ended.
  static bool WaitFor(const std::function<bool()>& done, std::chrono::seconds limit,
                      std::initializer_list<engine::ChildProcess*> running) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < end) {
      for (auto* p : running) {
        if (!p->Running()) return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return done();
  }

  struct Run {
    int status = -1;
    std::string output;
  };
  // One launch to its end, with its own data and cache directories.
  Run RunToEnd(std::vector<std::string> args, const std::filesystem::path& data, const std::filesystem::path& cache,
               const std::string& logName) {
    const auto log = Root() / logName;
    std::vector<std::string> argv = {HV_CLIENT_PATH, "--data-dir", data.string(), "--cache-dir", cache.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    engine::ChildProcess client;
    EXPECT_TRUE(client.Start(argv, {.outputFile = log}));
    Run run;
    run.status = client.Wait();
    run.output = ReadLog(log);
    return run;
  }

  // Launches the client until the server has seen `worldEntries` world-entry requests
  // in all and the client stands in the built world with its fade done, then stops it
  // with SIGTERM;
  // returns the launch's log.
  std::string LaunchUntilWorldEntry(int worldEntries, const std::string& logName) {
    const auto log = Root() / logName;
    engine::ChildProcess client;
    EXPECT_TRUE(client.Start({HV_CLIENT_PATH, "--server", Server().BaseUrl(), "--data-dir", (Root() / "client").string(),
                              "--cache-dir", (Root() / "client-cache").string(), "--auto-tap", "--user-name", "Mika",
                              "--log-level", "info"},
                             {.outputFile = log}));
    // Wall clock: a sanitised build needs a few seconds for the whole start-up.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    auto arrived = [&] {
      if (CountOf("WorldInfoRequest") < worldEntries) return false;
      const std::string text = ReadLog(log);
      return text.find("AreaBuilder Start 9") != std::string::npos &&
             text.find("scene Tutorial entered") != std::string::npos;
    };
    while (!arrived() && std::chrono::steady_clock::now() < end && client.Running()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(CountOf("WorldInfoRequest"), worldEntries) << "launch " << logName;
    EXPECT_TRUE(arrived()) << "launch " << logName << " never stood in the built world";
    const auto stopping = std::chrono::steady_clock::now();
    const int status = client.Stop();
    const auto stopped = std::chrono::steady_clock::now() - stopping;
    const std::string text = ReadLog(log);
    EXPECT_EQ(status, 0) << "the client quits cleanly on SIGTERM; its log:\n" << text;
    // The whole exit, the sanitisers' own end work included, which takes several seconds
    // on a loaded machine: only a hang shows here. The close handshake's wait is the
    // logged span's below.
    EXPECT_LT(stopped, std::chrono::seconds(15)) << "launch " << logName;
    // From the signal to the end of the shutdown (the process's own exit, which the
    // sanitisers slow down, aside): well within the old close handshake's timeout. Its
    // speed (under a second) is the exit benchmark's; a loaded machine takes 2-3 s here.
    const double signalled = LoggedSeconds(text, "hv-client: signal");
    EXPECT_GE(signalled, 0) << "launch " << logName;
    EXPECT_LT(LoggedSeconds(text, "hv-client stopped after") - signalled, 4.0) << "launch " << logName << ":\n"
                                                                              << text.substr(std::min(text.size(), text.find("hv-client: signal")));
    return text;
  }
};

TEST_F(ClientProcessTest, ASecondLaunchSignsInWithTheStoredTokenAndGoesStraightToTheWorld) {
  const std::string first = LaunchUntilWorldEntry(1, "first.log");
  EXPECT_NE(first.find("scene SignUp started"), std::string::npos) << first;
  EXPECT_NE(first.find("naming the account 'Mika'"), std::string::npos) << first;
  EXPECT_EQ(CountOf("UserSignupRequest"), 1);
  const std::string token = LastData("WorldInfoRequest")["basic"]["atoken"];
  EXPECT_FALSE(token.empty());

  const std::string second = LaunchUntilWorldEntry(2, "second.log");
  EXPECT_EQ(second.find("scene SignUp started"), std::string::npos) << second;
  EXPECT_NE(second.find("scene Title started"), std::string::npos) << second;
  EXPECT_NE(second.find("hv-client: signal"), std::string::npos) << second;
  EXPECT_EQ(CountOf("UserSignupRequest"), 1) << "no second sign-up";
  // The world entry of the second launch carries the token the sign-up gave.
  EXPECT_EQ(LastData("WorldInfoRequest")["basic"]["atoken"], token);
}

// The probe's tampered device-id: one hex digit changed still reads as an identifier,
// but not with its checksum, so the copy brings the identifier back: the stored token
// still opens, and no new account is signed up.
TEST_F(ClientProcessTest, ATamperedDeviceIdComesBackFromItsCopyAndSignsUpNoNewAccount) {
  LaunchUntilWorldEntry(1, "first.log");
  EXPECT_EQ(CountOf("UserSignupRequest"), 1);
  const std::string token = LastData("WorldInfoRequest")["basic"]["atoken"];
  const auto idFile = Root() / "client" / "device-id";
  std::string intact = ReadLog(idFile);
  ASSERT_GE(intact.size(), 36u) << intact;
  std::string tampered = intact;
  tampered[0] = tampered[0] == 'a' ? 'b' : 'a';
  std::ofstream(idFile, std::ios::binary | std::ios::trunc) << tampered;

  const std::string second = LaunchUntilWorldEntry(2, "second.log");
  EXPECT_EQ(second.find("scene SignUp started"), std::string::npos) << second;
  EXPECT_EQ(CountOf("UserSignupRequest"), 1) << "no second sign-up";
  EXPECT_EQ(LastData("WorldInfoRequest")["basic"]["atoken"], token);
  EXPECT_EQ(ReadLog(idFile), intact) << "the file is whole again";
}

// Two launches in one room through the development server: each sees the other's
// presence and hears the other's chat line.
TEST_F(ClientProcessTest, TwoClientsInOneRoomSeeEachOthersPresenceAndChat) {
  auto start = [&](engine::ChildProcess& client, const std::string& name) {
    return client.Start({HV_CLIENT_PATH, "--server", Server().BaseUrl(), "--data-dir", (Root() / (name + "-data")).string(),
                         "--cache-dir", (Root() / (name + "-cache")).string(), "--auto-tap", "--user-name", name,
                         "--log-level", "info", "--chat", "hello from " + name},
                        {.outputFile = Root() / (name + ".log")});
  };
  engine::ChildProcess mika, rin;
  ASSERT_TRUE(start(mika, "Mika"));
  ASSERT_TRUE(start(rin, "Rin"));
  auto heard = [&](const std::string& listener, const std::string& speaker) {
    return ReadLog(Root() / (listener + ".log")).find("chat from " + speaker + ": hello from " + speaker) !=
           std::string::npos;
  };
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  while (!(heard("Mika", "Rin") && heard("Rin", "Mika")) && std::chrono::steady_clock::now() < end && mika.Running() &&
         rin.Running()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(mika.Stop(), 0);
  EXPECT_EQ(rin.Stop(), 0);
  const std::string mikaLog = ReadLog(Root() / "Mika.log"), rinLog = ReadLog(Root() / "Rin.log");
  EXPECT_TRUE(heard("Mika", "Rin")) << mikaLog;
  EXPECT_TRUE(heard("Rin", "Mika")) << rinLog;
  EXPECT_NE(mikaLog.find("room channel: player uid"), std::string::npos) << mikaLog;
  EXPECT_NE(rinLog.find("room channel: player uid"), std::string::npos) << rinLog;
}

// Two launches in the kunai world, the second a few seconds after the first, start their
// games together at the same mark of the wall-clock cycle (a whole 30 s since the year's
// start) with the same stages and targets. Both throw (--kunai-throws): each sees the
// other's kunai fly, replayed from the other's Animation records, and ends with its own
// score on the result board; standing beyond the start line 10 s before the next start
// sends each back to the spawn point.
TEST_F(ClientProcessTest, TwoClientsInTheKunaiWorldStartTheSameGameAtTheSameCycleMark) {
  auto start = [&](engine::ChildProcess& client, const std::string& name) {
    return client.Start({HV_CLIENT_PATH, "--server", Server().BaseUrl(), "--data-dir", (Root() / (name + "-data")).string(),
                         "--cache-dir", (Root() / (name + "-cache")).string(), "--auto-tap", "--user-name", name,
                         "--log-level", "info", "--world", "novim-kunai", "--kunai-throws"},
                        {.outputFile = Root() / (name + ".log")});
  };
  const std::regex started(R"(\[(\d\d):(\d\d):(\d\d)\.(\d\d\d)\] \[info\] kunai game: started with (.*))");
  struct Start {
    double secondsOfDay = 0;
    int second = 0;
    std::string draw;
    // The log from this start to the next one.
    std::string game;
  };
  auto startsOf = [&](const std::string& name) {
    const std::string text = ReadLog(Root() / (name + ".log"));
    std::vector<Start> starts;
    std::vector<size_t> at;
    for (std::sregex_iterator m(text.begin(), text.end(), started), none; m != none; ++m) {
      Start s;
      s.second = std::stoi((*m)[3]);
      s.secondsOfDay = std::stoi((*m)[1]) * 3600.0 + std::stoi((*m)[2]) * 60.0 + s.second + std::stoi((*m)[4]) / 1000.0;
      s.draw = (*m)[5];
      starts.push_back(std::move(s));
      at.push_back(static_cast<size_t>(m->position()));
    }
    for (size_t i = 0; i < starts.size(); ++i) {
      starts[i].game = text.substr(at[i], i + 1 < at.size() ? at[i + 1] - at[i] : std::string::npos);
    }
    return starts;
  };
  // The two games that began within a second of each other.
  auto together = [&]() -> std::optional<std::pair<Start, Start>> {
    for (const auto& a : startsOf("Mika")) {
      for (const auto& b : startsOf("Rin")) {
        if (std::abs(a.secondsOfDay - b.secondsOfDay) < 1.0) return std::make_pair(a, b);
      }
    }
    return std::nullopt;
  };
  // A common game played to its result board and to the next cycle's stand-by mark.
  auto played = [&] {
    const auto both = together();
    if (!both) return false;
    for (const Start* s : {&both->first, &both->second}) {
      if (s->game.find("kunai game: result board") == std::string::npos) return false;
      if (s->game.find("kunai game: back to the spawn point") == std::string::npos) return false;
    }
    return true;
  };
  // Both launches begin just after a cycle mark, so that both stand in the world by the
  // next one. A game of three waves spans two cycles: a launch that misses the other's
  // first mark plays the marks between the other's games for ever.
  const auto sinceMark = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count() %
                         30000;
  std::this_thread::sleep_for(std::chrono::milliseconds((31000 - sinceMark) % 30000));
  engine::ChildProcess mika, rin;
  ASSERT_TRUE(start(mika, "Mika"));
  std::this_thread::sleep_for(std::chrono::seconds(4));
  ASSERT_TRUE(start(rin, "Rin"));
  // Up to two cycles to meet, 36.4 s of waves, the 5 s result and the next stand-by mark.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(200);
  while (!played() && std::chrono::steady_clock::now() < end && mika.Running() && rin.Running()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  EXPECT_EQ(mika.Stop(), 0);
  EXPECT_EQ(rin.Stop(), 0);
  const auto both = together();
  ASSERT_TRUE(both) << ReadLog(Root() / "Mika.log") << ReadLog(Root() / "Rin.log");
  const auto& [a, b] = *both;
  EXPECT_EQ(a.second % 30, 0) << "a cycle start";
  EXPECT_EQ(a.second, b.second) << "the same mark";
  EXPECT_EQ(a.draw, b.draw) << "the same stages and targets";
  EXPECT_NE(a.draw.find("targets [Target0"), std::string::npos) << "one target drawn per stage: " << a.draw;

  const std::regex hit(R"(kunai game: a throw hit (\d+) targets and (\d+) obstacles, score (-?\d+))");
  const std::regex board(R"(kunai game: result board hits (\d+), misses (\d+), score (\d+))");
  for (const auto& [self, other, game] :
       {std::tuple{"Mika", "Rin", a.game}, std::tuple{"Rin", "Mika", b.game}}) {
    // The other's throws fly here: its Animation records replayed during this wave.
    EXPECT_NE(game.find(std::string("kunai game: ") + other + "'s kunai flies"), std::string::npos)
        << self << " never saw " << other << "'s kunai:\n" << game;
    EXPECT_EQ(game.find(std::string("kunai game: ") + self + "'s kunai flies"), std::string::npos) << self;
    // The board shows this client's own hits and score, counted from its own throws only.
    int targets = 0, obstacles = 0, score = 0, throws = 0;
    for (std::sregex_iterator m(game.begin(), game.end(), hit), none; m != none; ++m) {
      targets += std::stoi((*m)[1]);
      obstacles += std::stoi((*m)[2]);
      score = std::stoi((*m)[3]);
      ++throws;
    }
    EXPECT_GT(throws, 5) << self << " throws once a second in each wave:\n" << game;
    EXPECT_EQ(score, targets - 3 * obstacles) << self;
    std::smatch shown;
    ASSERT_TRUE(std::regex_search(game, shown, board)) << self << ":\n" << game;
    EXPECT_EQ(std::stoi(shown[1]), targets) << self;
    EXPECT_EQ(std::stoi(shown[2]), obstacles) << self;
    EXPECT_EQ(std::stoi(shown[3]), std::max(score, 0)) << self;
    // After the game the player still stands beyond the start line: 10 s before the next
    // start it goes to stand-by and back to the spawn point.
    const size_t boardAt = game.find("kunai game: result board");
    EXPECT_NE(game.find("kunai game: state 1 ", boardAt), std::string::npos) << self;
    EXPECT_NE(game.find("kunai game: back to the spawn point", boardAt), std::string::npos) << self;
  }
}

// Two launches in one world join its voice channel through the development server's
// voice presence, and each counts both members.
TEST_F(ClientProcessTest, TwoClientsInOneWorldJoinItsVoiceChannelAndCountEachOther) {
  // Started together, so that each one's voice join can race the other's presence: a
  // join that comes before its presence is done once the presence arrives.
  auto start = [&](engine::ChildProcess& client, const std::string& name) {
    return client.Start({HV_CLIENT_PATH, "--server", Server().BaseUrl(), "--data-dir",
                         (Root() / (name + "-voice-data")).string(), "--cache-dir",
                         (Root() / (name + "-voice-cache")).string(), "--auto-tap", "--user-name", name, "--log-level",
                         "info", "--join-voice"},
                        {.outputFile = Root() / (name + "-voice.log")});
  };
  engine::ChildProcess mika, rin;
  ASSERT_TRUE(start(mika, "Mika"));
  ASSERT_TRUE(start(rin, "Rin"));
  auto countsTwo = [&](const std::string& name) {
    return ReadLog(Root() / (name + "-voice.log")).find("VoiceChatService: OnChangeMemberCount count=2") !=
           std::string::npos;
  };
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  while (!(countsTwo("Mika") && countsTwo("Rin")) && std::chrono::steady_clock::now() < end && mika.Running() &&
         rin.Running()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(mika.Stop(), 0);
  EXPECT_EQ(rin.Stop(), 0);
  // Either one's count depends on the other's join: on a failure both logs tell.
  const bool both = countsTwo("Mika") && countsTwo("Rin");
  EXPECT_TRUE(both) << "Mika counts two: " << countsTwo("Mika") << ", Rin counts two: " << countsTwo("Rin")
                    << "\n--- Mika ---\n" << (both ? "" : ReadLog(Root() / "Mika-voice.log")) << "\n--- Rin ---\n"
                    << (both ? "" : ReadLog(Root() / "Rin-voice.log"));
}

struct TracePoint {
  float x = 0, y = 0, z = 0;
  float DistanceTo(const TracePoint& o) const { return std::hypot(x - o.x, y - o.y, z - o.z); }
  // Over the ground, to the segment from a to b: the trace samples a path that runs on
  // between them.
  float GroundDistanceTo(const TracePoint& a, const TracePoint& b) const {
    const float dx = b.x - a.x, dz = b.z - a.z;
    const float length2 = dx * dx + dz * dz;
    float t = length2 > 0 ? ((x - a.x) * dx + (z - a.z) * dz) / length2 : 0.f;
    t = std::clamp(t, 0.f, 1.f);
    return std::hypot(x - (a.x + t * dx), z - (a.z + t * dz));
  }
};

// The positions a log traces for `who` ("local uid 12" or "uid 12"), in order.
std::vector<TracePoint> TracedPath(const std::string& log, const std::string& who) {
  std::vector<TracePoint> path;
  const std::regex line("player trace: " + who + " at \\(([-0-9.]+), ([-0-9.]+), ([-0-9.]+)\\)");
  for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it) {
    path.push_back({std::stof((*it)[1]), std::stof((*it)[2]), std::stof((*it)[3])});
  }
  return path;
}

// Two launches in one room through the development server. Mika walks, jumps and
// turns by script and then dresses; Rin traces the players it sees. Rin's replay of
// Mika follows Mika's own path and ends where Mika stopped, Rin sees the new skin and
// the item on the head, Mika's end removes it from Rin's room after the silence, and
// Mika's next launch wears the same clothes.
// Two launches in the media world, the second some seconds after the first: the late
// one's shared projector starts at the same point of the video as the first one's (the
// video's start on the wall clock agrees), and a chat bid of the second player, whose
// account is linked to a Twitter name, takes a place on both auction boards.
TEST_F(ClientProcessTest, TwoClientsInTheMediaWorldPlayTheProjectorInStepAndSeeAChatBidOnTheAuctionBoard) {
  {
    // The link a user makes in the profile dialog, stored as the client stores it.
    engine::Preferences preferences(Root() / "Rin-media-data" / "preferences.sqlite3");
    preferences.SetString("User-TwitterID", "rin_sky");
    preferences.Save();
  }
  auto start = [&](engine::ChildProcess& client, const std::string& name, std::vector<std::string> extra) {
    std::vector<std::string> argv = {HV_CLIENT_PATH, "--server", Server().BaseUrl(), "--data-dir",
                                     (Root() / (name + "-media-data")).string(), "--cache-dir",
                                     (Root() / (name + "-media-cache")).string(), "--auto-tap", "--user-name", name,
                                     "--log-level", "info", "--world", "novim-media"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    return client.Start(argv, {.outputFile = Root() / (name + "-media.log")});
  };
  const std::regex projector(
      R"(screen projector (\S+): at ([0-9.]+) s of ([0-9.]+) s \(unix time ([0-9.]+)\))");
  // Where on the wall clock each projector's video began (folded into one loop).
  auto videoStarts = [&](const std::string& name) {
    const std::string text = ReadLog(Root() / (name + "-media.log"));
    std::vector<std::pair<double, double>> starts;  // start modulo the length, length
    for (std::sregex_iterator m(text.begin(), text.end(), projector), none; m != none; ++m) {
      const double seek = std::stod((*m)[2]), length = std::stod((*m)[3]), now = std::stod((*m)[4]);
      if (length <= 0) continue;
      starts.emplace_back(std::fmod(now - seek, length), length);
    }
    return starts;
  };
  auto bidders = [&](const std::string& name) {
    const std::string text = ReadLog(Root() / (name + "-media.log"));
    const size_t at = text.rfind("auction board ");
    if (at == std::string::npos) return std::string();
    const size_t from = text.find("bidders ", at);
    return from == std::string::npos ? std::string() : text.substr(from + 8, text.find('\n', from) - from - 8);
  };
  engine::ChildProcess mika, rin;
  ASSERT_TRUE(start(mika, "Mika", {}));
  ASSERT_TRUE(WaitFor([&] { return !videoStarts("Mika").empty(); }, std::chrono::seconds(90), {&mika}))
      << ReadLog(Root() / "Mika-media.log");
  std::this_thread::sleep_for(std::chrono::seconds(3));
  ASSERT_TRUE(start(rin, "Rin", {"--chat", "I bid!"}));
  const bool done = WaitFor(
      [&] {
        return !videoStarts("Rin").empty() && bidders("Mika").find("rin_sky") != std::string::npos &&
               bidders("Rin").find("rin_sky") != std::string::npos;
      },
      std::chrono::seconds(90), {&mika, &rin});
  EXPECT_EQ(mika.Stop(), 0);
  EXPECT_EQ(rin.Stop(), 0);
  ASSERT_TRUE(done) << ReadLog(Root() / "Mika-media.log") << ReadLog(Root() / "Rin-media.log");
  const auto first = videoStarts("Mika").front(), late = videoStarts("Rin").front();
  EXPECT_NEAR(first.second, late.second, 1e-3) << "one video";
  double apart = std::abs(first.first - late.first);
  apart = std::min(apart, first.second - apart);  // the loop's two ends are one point
  EXPECT_LT(apart, 0.05) << "the late projector's video began " << apart << " s apart on the wall clock";
  EXPECT_EQ(bidders("Mika"), bidders("Rin"));
}

TEST_F(ClientProcessTest, TwoClientsSeeEachOthersWalkAndClothesAndAStoppedOneLeaves) {
  const std::string lite = "common::skin::Skin::avatar-sample_lite", hat = "common::item::Item::item-sample_hat";
  auto start = [&](engine::ChildProcess& client, const std::string& name, const std::string& logName,
                   std::vector<std::string> extra) {
    // An open lobby field: a new account's first world is the tutorial's island, whose
    // battle puts slimes in a walker's way, and the plaza's gates lie on the walk.
    extra.insert(extra.end(), {"--world", "novim-sheep"});
    return StartTracing(client, name, "", logName, std::move(extra));
  };
  auto log = [&](const std::string& logName) { return ReadLog(Root() / logName); };

  engine::ChildProcess rin, mika;
  ASSERT_TRUE(start(rin, "Rin", "Rin.log", {}));
  ASSERT_TRUE(start(mika, "Mika", "Mika.log",
                    {"--walk", "turn:90,forward:0.3,jump,wait:1,turn:90,forward:0.3", "--wear-skin", lite, "--wear-item", hat}));

  // Mika's uid, as its own trace names it.
  std::string mikaUid;
  ASSERT_TRUE(WaitFor(
      [&] {
        std::smatch m;
        const std::string text = log("Mika.log");
        if (!std::regex_search(text, m, std::regex("player trace: local uid ([0-9]+) at"))) return false;
        mikaUid = m[1];
        return true;
      },
      std::chrono::seconds(60), {&rin, &mika}))
      << log("Mika.log");
  const std::string seenAs = "uid " + mikaUid;
  const std::string dressedLine = "player trace: " + seenAs + " wears skin " + lite + ", item " + hat + " on Head";
  const bool seen = WaitFor(
      [&] {
        return log("Mika.log").find("scripted walk: dressed in") != std::string::npos &&
               log("Rin.log").find(dressedLine) != std::string::npos;
      },
      std::chrono::seconds(90), {&rin, &mika});
  ASSERT_TRUE(seen) << "Mika:\n" << log("Mika.log") << "\nRin:\n" << log("Rin.log");

  // The walk: Mika's path from its first step to where it stopped, and Rin's replay.
  const std::string mikaLog = log("Mika.log");
  std::smatch done;
  ASSERT_TRUE(std::regex_search(mikaLog, done,
                                std::regex("scripted walk: done at \\(([-0-9.]+), ([-0-9.]+), ([-0-9.]+)\\)")));
  const TracePoint stop{std::stof(done[1]), std::stof(done[2]), std::stof(done[3])};
  const std::vector<TracePoint> walked = TracedPath(mikaLog, "local uid " + mikaUid);
  const std::vector<TracePoint> replayed = TracedPath(log("Rin.log"), seenAs);
  ASSERT_GE(walked.size(), 4u);
  ASSERT_GE(replayed.size(), 4u);
  EXPECT_GT(walked.front().DistanceTo(stop), 2.f) << "Mika walked";
  // Over the ground every replayed point lies near the walked path (the replay's curve
  // runs on along the last velocity for a moment, which in a jump's rise lifts it higher
  // than the walk went, and a jump between two send ticks leaves no height in the
  // records at all: the jump is seen as its Jump record), and the replay ends where the
  // walk stopped.
  constexpr float kTolerance = 1.f;
  float walkedTop = -1e9f;
  for (const TracePoint& p : walked) walkedTop = std::max(walkedTop, p.y);
  for (const TracePoint& p : replayed) {
    float nearest = 1e9f;
    for (size_t i = 0; i + 1 < walked.size(); ++i) {
      nearest = std::min(nearest, p.GroundDistanceTo(walked[i], walked[i + 1]));
    }
    EXPECT_LT(nearest, kTolerance) << "replayed (" << p.x << ", " << p.y << ", " << p.z << ")";
  }
  EXPECT_GT(walkedTop, stop.y + 0.5f) << "Mika jumped";
  EXPECT_NE(log("Rin.log").find("player trace: " + seenAs + " jumps"), std::string::npos) << "Rin saw the jump";
  EXPECT_LT(replayed.back().DistanceTo(stop), 0.3f)
      << "Rin's replay ends at (" << replayed.back().x << ", " << replayed.back().y << ", " << replayed.back().z
      << "), Mika stopped at (" << stop.x << ", " << stop.y << ", " << stop.z << ")\nMika:\n"
      << mikaLog << "\nRin:\n" << log("Rin.log");
  // Along each straight leg of the walk the replay only goes forward. Each leg runs from
  // its "forward" line to the next position the script logs, so the spawn's placement
  // before the first step counts for nothing. A replay running on past a leg's end may
  // come back to that end; coming back to a point before it is a jump backwards.
  const std::regex step(R"(scripted walk: (?:forward [0-9.]+ s from|jump at|attack at|done at) )"
                        R"(\(([-0-9.]+), ([-0-9.]+), ([-0-9.]+)\))");
  std::vector<std::pair<TracePoint, bool>> steps;  // position, starts a forward leg
  for (auto it = std::sregex_iterator(mikaLog.begin(), mikaLog.end(), step); it != std::sregex_iterator(); ++it) {
    steps.push_back({{std::stof((*it)[1]), std::stof((*it)[2]), std::stof((*it)[3])},
                     (*it)[0].str().find("forward") != std::string::npos});
  }
  constexpr float kBackTolerance = 0.05f, kOnLeg = 0.5f;
  int legs = 0;
  for (size_t i = 0; i + 1 < steps.size(); ++i) {
    if (!steps[i].second) continue;
    const TracePoint from = steps[i].first, to = steps[i + 1].first;
    const float length = std::hypot(to.x - from.x, to.z - from.z);
    if (length < 1.f) continue;
    ++legs;
    const float dx = (to.x - from.x) / length, dz = (to.z - from.z) / length;
    std::optional<float> last;
    for (const TracePoint& p : replayed) {
      const float along = (p.x - from.x) * dx + (p.z - from.z) * dz;
      const float aside = std::abs((p.x - from.x) * dz - (p.z - from.z) * dx);
      if (aside > kOnLeg || along < -kOnLeg) continue;
      if (last) {
        EXPECT_GE(along, std::min(*last, length) - kBackTolerance)
            << "the replay went back along the leg from (" << from.x << ", " << from.z << ") to (" << to.x << ", "
            << to.z << ") at (" << p.x << ", " << p.z << ")";
      }
      last = along;
    }
  }
  EXPECT_EQ(legs, 2) << "both forward steps walked";

  // Mika stops: Rin lets its player go once the silence time is up.
  EXPECT_EQ(mika.Stop(), 0);
  EXPECT_TRUE(WaitFor([&] { return log("Rin.log").find("player trace: " + seenAs + " left") != std::string::npos; },
                      std::chrono::seconds(40), {&rin}))
      << log("Rin.log");

  // Mika's next launch puts the saved clothes back on.
  engine::ChildProcess again;
  ASSERT_TRUE(start(again, "Mika", "Mika-again.log", {}));
  const std::string wornAgain = "player trace: local wears skin " + lite + ", item " + hat + " on Head";
  EXPECT_TRUE(WaitFor([&] { return log("Mika-again.log").find(wornAgain) != std::string::npos; },
                      std::chrono::seconds(60), {&again}))
      << log("Mika-again.log");
  // Two more seconds of frames before the stop: a quit while the scene change still
  // unloads the title leaves that unload's frames behind (and the leak check fails).
  auto traces = [&] { return TracedPath(log("Mika-again.log"), "local uid " + mikaUid).size(); };
  const size_t tracedAtDressing = traces();
  WaitFor([&] { return traces() >= tracedAtDressing + 10; }, std::chrono::seconds(20), {&again});
  EXPECT_EQ(again.Stop(), 0) << log("Mika-again.log");
  EXPECT_EQ(rin.Stop(), 0) << log("Rin.log");
}

// Two launches in the raid of one world. Mika summons three minions (a bomb thrower, a
// meteor caller and a rod fighter) and strikes them down after a while; Rin only
// watches. Both see the same minions walk, attack and die, the thrower's bombs, and the
// meteors of one attack start at the same points on both. Then Mika summons again and
// its process is killed: Rin's view of those minions ends with the silence.
TEST_F(ClientProcessTest, TwoClientsSeeOneClientsMinionsWalkAttackAndDieAndTheSameMeteors) {
  auto start = [&](engine::ChildProcess& client, const std::string& name, const std::string& logName,
                   std::vector<std::string> extra) {
    extra.insert(extra.end(), {"--world", "novim-bomb"});
    return StartTracing(client, name, "-raid", logName, std::move(extra));
  };
  auto log = [&](const std::string& logName) { return ReadLog(Root() / logName); };
  auto uidsIn = [](const std::string& text, const std::string& pattern) {
    std::vector<std::string> uids;
    const std::regex line(pattern);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it) {
      uids.push_back((*it)[1]);
    }
    return uids;
  };
  auto has = [](const std::string& text, const std::string& needle) { return text.find(needle) != std::string::npos; };

  engine::ChildProcess rin, mika;
  ASSERT_TRUE(start(rin, "Rin", "Rin-raid.log", {}));
  ASSERT_TRUE(start(mika, "Mika", "Mika-raid.log", {"--summon-minions", "3", "--minion-life", "24"}));
  std::vector<std::string> minions;
  ASSERT_TRUE(WaitFor(
      [&] {
        minions = uidsIn(log("Mika-raid.log"), "raid script: summoned minion uid ([0-9]+)");
        return minions.size() == 3;
      },
      std::chrono::seconds(90), {&rin, &mika}))
      << log("Mika-raid.log");

  // Every minion dies on both clients, after it was seen to attack; the thrower threw.
  const bool allDied = WaitFor(
      [&] {
        const std::string r = log("Rin-raid.log"), m = log("Mika-raid.log");
        return std::all_of(minions.begin(), minions.end(), [&](const std::string& uid) {
          return has(r, "player trace: uid " + uid + " dies") && has(m, "player trace: uid " + uid + " dies");
        });
      },
      std::chrono::seconds(90), {&rin, &mika});
  const std::string rinLog = log("Rin-raid.log"), mikaLog = log("Mika-raid.log");
  ASSERT_TRUE(allDied) << "Mika:\n" << mikaLog << "\nRin:\n" << rinLog;
  for (const std::string& uid : minions) {
    for (const std::string* text : {&rinLog, &mikaLog}) {
      EXPECT_TRUE(has(*text, "player trace: uid " + uid + " joined")) << uid;
      EXPECT_TRUE(has(*text, "player trace: uid " + uid + " attacks")) << uid;
      EXPECT_LT(text->find("player trace: uid " + uid + " attacks"), text->find("player trace: uid " + uid + " dies"));
    }
    // It walked: its first and nearest traced points on Rin's side lie metres apart.
    const std::vector<TracePoint> path = TracedPath(rinLog, "uid " + uid);
    ASSERT_GE(path.size(), 4u) << uid;
    float walked = 0;
    for (const TracePoint& p : path) walked = std::max(walked, p.DistanceTo(path.front()));
    EXPECT_GT(walked, 2.f) << uid;
  }
  EXPECT_TRUE(has(rinLog, "player trace: uid " + minions[0] + " throws"));
  EXPECT_TRUE(has(mikaLog, "player trace: uid " + minions[0] + " throws"));
  // Mika's blows: its client pops their damage numbers, and both copies of each minion
  // show its hit points gone.
  for (const std::string& uid : minions) {
    EXPECT_TRUE(has(mikaLog, "raid: uid " + uid + " took 60 from this player (hp 0)")) << uid;
    EXPECT_TRUE(has(mikaLog, "online player uid " + uid + " hp 0 of 60")) << uid;
    EXPECT_TRUE(has(rinLog, "online player uid " + uid + " hp 0 of 60")) << uid;
  }

  // The meteor caller's attacks: each that Rin drops, Mika drops with the same seed at
  // the same points. The first may start while the replays still close in on the
  // minion's stop; the later ones start from where it stands, which a replay reaches
  // within a few centimetres once the frames run late under load.
  const std::regex meteors("raid meteors: attack 10 of uid " + minions[1] + " seed (-?[0-9]+): first \\(([^)]*)\\), last \\(([^)]*)\\)");
  struct MeteorAttack {
    std::string seed;
    TracePoint first, last;
  };
  auto point = [](const std::string& text) {
    TracePoint p;
    std::sscanf(text.c_str(), "%f, %f, %f", &p.x, &p.y, &p.z);
    return p;
  };
  auto attacks = [&](const std::string& text) {
    std::vector<MeteorAttack> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), meteors); it != std::sregex_iterator(); ++it) {
      out.push_back({(*it)[1].str(), point((*it)[2].str()), point((*it)[3].str())});
    }
    return out;
  };
  const std::vector<MeteorAttack> rinMeteors = attacks(rinLog), mikaMeteors = attacks(mikaLog);
  ASSERT_GE(rinMeteors.size(), 2u) << rinLog;
  ASSERT_GE(mikaMeteors.size(), 2u) << mikaLog;
  const std::size_t common = std::min(rinMeteors.size(), mikaMeteors.size());
  for (std::size_t i = 1; i < common; ++i) {
    EXPECT_EQ(rinMeteors[i].seed, mikaMeteors[i].seed) << "meteor attack " << i;
    EXPECT_LT(rinMeteors[i].first.DistanceTo(mikaMeteors[i].first), 0.5f) << "meteor attack " << i;
    EXPECT_LT(rinMeteors[i].last.DistanceTo(mikaMeteors[i].last), 0.5f) << "meteor attack " << i;
  }

  // Mika summons again, and its process dies: Rin lets those minions go.
  // Read after the stop: what the process printed while it ended is what tells.
  EXPECT_EQ(mika.Stop(), 0) << log("Mika-raid.log").substr(mikaLog.size());
  engine::ChildProcess again;
  ASSERT_TRUE(start(again, "Mika", "Mika-raid-again.log", {"--summon-minions", "2"}));
  std::vector<std::string> second;
  ASSERT_TRUE(WaitFor(
      [&] {
        second = uidsIn(log("Mika-raid-again.log"), "raid script: summoned minion uid ([0-9]+)");
        return second.size() == 2 && std::all_of(second.begin(), second.end(), [&](const std::string& uid) {
                 return has(log("Rin-raid.log"), "player trace: uid " + uid + " joined");
               });
      },
      std::chrono::seconds(90), {&rin, &again}))
      << log("Mika-raid-again.log");
  ASSERT_EQ(::kill(again.Pid(), SIGKILL), 0);
  again.Wait();
  EXPECT_TRUE(WaitFor(
      [&] {
        return std::all_of(second.begin(), second.end(), [&](const std::string& uid) {
          return has(log("Rin-raid.log"), "player trace: uid " + uid + " left");
        });
      },
      std::chrono::seconds(40), {&rin}))
      << log("Rin-raid.log");
  EXPECT_EQ(rin.Stop(), 0) << log("Rin-raid.log");
}

// Two launches in the creative world. Mika asks the agent for a cube and then for a
// character; Rin only watches. Rin sees Mika's creation begin and complete with the
// voxels Mika streamed and at the place Mika's placement got, and sees Mika wear the
// voxel character: the voxel base skin with as many voxels as Mika wears. Kai, who
// comes later, sees it as well.
TEST_F(ClientProcessTest, TwoClientsInTheCreativeWorldSeeOneClientsCubeArriveAndItsVoxelCharacterWorn) {
  auto start = [&](engine::ChildProcess& client, const std::string& name, std::vector<std::string> extra) {
    extra.insert(extra.begin(), {"--world", "novim-craft"});
    return StartTracing(client, name, "-craft", name + "-craft.log", std::move(extra));
  };
  auto log = [&](const std::string& name) { return ReadLog(Root() / (name + "-craft.log")); };
  auto find = [](const std::string& text, const std::string& pattern) {
    std::smatch m;
    return std::regex_search(text, m, std::regex(pattern)) ? std::optional<std::smatch>(m) : std::nullopt;
  };

  engine::ChildProcess rin, mika;
  ASSERT_TRUE(start(rin, "Rin", {}));
  ASSERT_TRUE(start(mika, "Mika", {"--ai-chat", "/cube red house", "--ai-chat", "/chara blue robot"}));

  // Mika's creation: streamed, stored and placed; Rin's view of it completed.
  std::string streamId, voxels, placeId;
  ASSERT_TRUE(WaitFor(
      [&] {
        const std::string text = log("Mika");
        // The cube is the creation that is stored; the character streams beside it.
        auto placed = find(text, "creation ([0-9a-f-]{36}) stored as cube [0-9]+, placed as ([0-9]+)");
        if (!placed) return false;
        auto streamed = find(text, "creation " + (*placed)[1].str() + " streamed ([0-9]+) voxels");
        if (!streamed) return false;
        streamId = (*placed)[1];
        voxels = (*streamed)[1];
        placeId = (*placed)[2];
        return true;
      },
      std::chrono::seconds(120), {&rin, &mika}))
      << log("Mika");
  EXPECT_GT(std::stoi(voxels), 0);
  EXPECT_NE(placeId, "-1");
  const std::string completed = "completed creation " + streamId + " (" + voxels + " voxels, place " + placeId + ")";
  EXPECT_TRUE(WaitFor([&] { return log("Rin").find(completed) != std::string::npos; }, std::chrono::seconds(30),
                      {&rin, &mika}))
      << "Rin:\n" << log("Rin");

  // The character: worn by Mika, seen on Mika by Rin with the same voxels on the voxel
  // base skin. Mika's count grows while the voxels drop; Rin sees the finished
  // character, so the last lines agree.
  std::string mikaUid;
  ASSERT_TRUE(WaitFor(
      [&] {
        const std::string text = log("Mika");
        auto uid = find(text, "player trace: local uid ([0-9]+) at");
        if (uid) mikaUid = (*uid)[1];
        return uid.has_value();
      },
      std::chrono::seconds(60), {&rin, &mika}))
      << log("Mika");
  auto lastWorn = [](const std::string& text, const std::string& who) {
    std::string last;
    const std::regex line("player trace: " + who + " wears (skin [^,\n]+, [0-9]+ voxels)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it) {
      last = (*it)[1];
    }
    return last;
  };
  const std::string base = "skin common::skin::Skin::avatar-novim_base, ";
  std::string worn, seen;
  const bool agreed = WaitFor(
      [&] {
        worn = lastWorn(log("Mika"), "local");
        seen = lastWorn(log("Rin"), "uid " + mikaUid);
        return worn.rfind(base, 0) == 0 && worn == seen;
      },
      std::chrono::seconds(150), {&rin, &mika});
  EXPECT_TRUE(agreed) << "Mika wears: " << worn << "\nRin sees: " << seen << "\nRin:\n" << log("Rin") << "\nMika:\n"
                      << log("Mika");

  // Kai comes in after the character was put on and sees it too, from Mika's Info
  // record alone.
  engine::ChildProcess kai;
  ASSERT_TRUE(start(kai, "Kai", {}));
  std::string late;
  EXPECT_TRUE(WaitFor(
      [&] {
        late = lastWorn(log("Kai"), "uid " + mikaUid);
        return !late.empty() && late == worn;
      },
      std::chrono::seconds(90), {&kai, &mika}))
      << "Mika wears: " << worn << "\nKai sees: " << late << "\nKai:\n" << log("Kai");
  EXPECT_EQ(kai.Stop(), 0) << log("Kai");
  EXPECT_EQ(mika.Stop(), 0) << log("Mika");
  EXPECT_EQ(rin.Stop(), 0) << log("Rin");
}

// Two launches in the raid arena: Mika starts a fortress battle as the battle page's
// DEFEND does. Its first wave enters at the arena's first spawn point and, with nobody
// near, walks to the arena's target at its centre; Rin, who only watches, sees it come.
TEST_F(ClientProcessTest, ABattlesWaveEntersAtItsSpawnPointAndBothClientsSeeItWalkToTheArenasTarget) {
  auto log = [&](const std::string& logName) { return ReadLog(Root() / logName); };
  engine::ChildProcess rin, mika;
  ASSERT_TRUE(StartTracing(rin, "Rin", "-battle", "Rin-battle.log", {"--world", "novim-raid"}));
  ASSERT_TRUE(StartTracing(mika, "Mika", "-battle", "Mika-battle.log", {"--world", "novim-raid", "--battle", "2-1"}));
  std::string uid;
  ASSERT_TRUE(WaitFor(
      [&] {
        std::smatch m;
        const std::string text = log("Mika-battle.log");
        if (!std::regex_search(text, m, std::regex("fortress battle: blocky entered at spawn point 1 as minion uid ([0-9]+)"))) {
          return false;
        }
        uid = m[1].str();
        return true;
      },
      std::chrono::seconds(90), {&rin, &mika}))
      << log("Mika-battle.log");
  // The arena's target ("RaidTarget") at its centre.
  const TracePoint target{0, 0, 0};
  auto near = [](const TracePoint& p, const TracePoint& at, float metres) { return std::hypot(p.x - at.x, p.z - at.z) < metres; };
  const bool arrived = WaitFor(
      [&] {
        for (const char* name : {"Rin-battle.log", "Mika-battle.log"}) {
          const std::vector<TracePoint> path = TracedPath(log(name), "uid " + uid);
          if (path.empty() || !near(path.back(), target, 2.5f)) return false;
        }
        return true;
      },
      std::chrono::seconds(60), {&rin, &mika});
  const std::string rinLog = log("Rin-battle.log");
  ASSERT_TRUE(arrived) << "Rin:\n" << rinLog << "\nMika:\n" << log("Mika-battle.log");
  const std::vector<TracePoint> path = TracedPath(rinLog, "uid " + uid);
  // Rin sees it first with its first Info record, up to 3 s into its walk: still out on
  // the way from the spawn point.
  EXPECT_FALSE(near(path.front(), target, 4.f)) << "it walked there";
  EXPECT_LT(std::hypot(path.front().x, path.front().z), 12.f) << "and came from a spawn point 11 m out";
  EXPECT_EQ(rin.Stop(), 0) << rinLog;
  EXPECT_EQ(mika.Stop(), 0) << log("Mika-battle.log");
}

// The creative world end to end: Mika's cube is placed for both, Mika's bomb (the weapon
// button arms it, the attack key throws it) blows it up, and it goes on both clients.
TEST_F(ClientProcessTest, TwoClientsInTheCreativeWorldSeeAPlacedCubeBlownUpGoOnBoth) {
  auto start = [&](engine::ChildProcess& client, const std::string& name, std::vector<std::string> extra) {
    extra.insert(extra.begin(), {"--world", "novim-craft"});
    return StartTracing(client, name, "-blast", name + "-blast.log", std::move(extra));
  };
  auto log = [&](const std::string& name) { return ReadLog(Root() / (name + "-blast.log")); };
  engine::ChildProcess rin, mika;
  ASSERT_TRUE(start(rin, "Rin", {}));
  // The cube stands two units ahead; the bomb goes once it has had its time to arrive.
  ASSERT_TRUE(start(mika, "Mika",
                    {"--ai-chat", "/cube red house", "--walk", "wait:45", "--tap", "WeaponButton", "--tap", "key:F*2"}));
  std::string placeId;
  ASSERT_TRUE(WaitFor(
      [&] {
        std::smatch m;
        const std::string text = log("Mika");
        if (!std::regex_search(text, m, std::regex("stored as cube [0-9]+, placed as ([0-9]+)"))) return false;
        placeId = m[1];
        return true;
      },
      std::chrono::seconds(120), {&rin, &mika}))
      << log("Mika");
  EXPECT_TRUE(WaitFor([&] { return log("Rin").find("place " + placeId + ")") != std::string::npos; },
                      std::chrono::seconds(30), {&rin, &mika}))
      << "Rin never saw the cube:\n" << log("Rin");
  EXPECT_TRUE(WaitFor([&] { return log("Mika").find("placed cube " + placeId + " blew up here") != std::string::npos; },
                      std::chrono::seconds(90), {&rin, &mika}))
      << "Mika's bomb did not blow the cube up:\n" << log("Mika");
  EXPECT_TRUE(WaitFor([&] { return log("Rin").find("deleted placed cube " + placeId) != std::string::npos; },
                      std::chrono::seconds(30), {&rin, &mika}))
      << "Rin still has the cube:\n" << log("Rin");
  EXPECT_EQ(mika.Stop(), 0) << log("Mika");
  EXPECT_EQ(rin.Stop(), 0) << log("Rin");
}

// Two launches in the raid: Mika summons minions that go for the nearest player. Their
// melee blows and their bombs, judged on the victim's own client, lower its hit points
// there and on the other client alike. A fifth blow kills: the scripted minions crowd
// and stand off after a while (a knocked-back player can stand just out of a sweep's
// reach, and a bomb thrown from too near flies over), so a slow machine saw no death
// at ten blows. One they kill falls on its own client, and the other client sees it die.
TEST_F(ClientProcessTest, PlayersHitByMinionsMeleeAndBombsLoseHpOnBothClientsAndAKilledOneDiesOnBoth) {
  auto log = [&](const std::string& logName) { return ReadLog(Root() / logName); };
  auto localUid = [](const std::string& text) {
    std::smatch m;
    return std::regex_search(text, m, std::regex("player trace: local uid ([0-9]+)")) ? m[1].str() : std::string();
  };
  auto has = [](const std::string& text, const std::string& needle) { return text.find(needle) != std::string::npos; };
  engine::ChildProcess rin, mika;
  ASSERT_TRUE(StartTracing(rin, "Rin", "-kill", "Rin-kill.log", {"--world", "novim-raid"}));
  ASSERT_TRUE(StartTracing(mika, "Mika", "-kill", "Mika-kill.log",
                           {"--world", "novim-raid", "--summon-minions", "4", "--minion-attack", "20"}));
  // Whoever falls first: its own log says so after a minion's blow, the other's shows its death.
  const std::pair<const char*, const char*> sides[] = {{"Rin-kill.log", "Mika-kill.log"}, {"Mika-kill.log", "Rin-kill.log"}};
  auto minionUids = [&] {
    std::vector<std::string> uids;
    const std::string text = log("Mika-kill.log");
    const std::regex summoned("raid script: summoned minion uid ([0-9]+)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), summoned); it != std::sregex_iterator(); ++it) {
      uids.push_back((*it)[1]);
    }
    return uids;
  };
  // A hit of `kind` by a minion on one client whose hit points after it the other
  // client shows for that player too.
  const std::regex hitLine("raid: hit by uid ([0-9]+) for [0-9]+ \\((melee|bomb|meteor)\\), hp ([0-9]+)");
  auto seenOnBoth = [&](const std::vector<std::string>& minions, const std::string& kind) {
    for (const auto& [self, other] : sides) {
      const std::string mine = log(self), theirs = log(other), uid = localUid(mine);
      if (uid.empty()) continue;
      for (auto it = std::sregex_iterator(mine.begin(), mine.end(), hitLine); it != std::sregex_iterator(); ++it) {
        if ((*it)[2] != kind || std::find(minions.begin(), minions.end(), (*it)[1].str()) == minions.end()) continue;
        if (has(theirs, "online player uid " + uid + " hp " + (*it)[3].str() + " of")) return true;
      }
    }
    return false;
  };
  std::string fallen, witness;
  std::vector<std::string> minions;
  bool melee = false, bomb = false;
  const bool seen = WaitFor(
      [&] {
        if (minions.size() < 4) minions = minionUids();
        melee = melee || seenOnBoth(minions, "melee");
        bomb = bomb || seenOnBoth(minions, "bomb");
        for (const auto& [self, other] : sides) {
          if (!fallen.empty()) break;
          const std::string mine = log(self), theirs = log(other), uid = localUid(mine);
          if (uid.empty() || !has(mine, "raid: the local player fell")) continue;
          if (!has(theirs, "player trace: uid " + uid + " dies")) continue;
          fallen = self;
          witness = other;
        }
        return !fallen.empty() && melee && bomb;
      },
      std::chrono::seconds(180), {&rin, &mika});
  ASSERT_TRUE(seen) << (melee ? "" : "no melee hit seen on both; ") << (bomb ? "" : "no bomb hit seen on both; ")
                    << (fallen.empty() ? "nobody fell" : "") << "\nMika:\n" << log("Mika-kill.log") << "\nRin:\n"
                    << log("Rin-kill.log");
  const std::string fallenLog = log(fallen);
  ASSERT_EQ(minions.size(), 4u);
  // The blows that brought it down came from Mika's minions, judged on its own client.
  EXPECT_TRUE(std::any_of(minions.begin(), minions.end(),
                          [&](const std::string& uid) { return has(fallenLog, "raid: hit by uid " + uid + " for"); }))
      << fallenLog;
  EXPECT_LT(fallenLog.find("raid: hit by uid"), fallenLog.find("raid: the local player fell"));
  EXPECT_EQ(rin.Stop(), 0) << log("Rin-kill.log");
  EXPECT_EQ(mika.Stop(), 0) << log("Mika-kill.log");
}

namespace fs = std::filesystem;

void WriteForeignPreferences(const fs::path& file) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  const char* foreign = "CREATE TABLE preferences (name TEXT, setting TEXT)";
  EXPECT_EQ(sqlite3_exec(db, foreign, nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

// A directory this process cannot write in: a read-only one, and where permissions do
// not hold (root), a kernel folder that takes no files.
fs::path ReadOnlyDirectory(const fs::path& made) {
  fs::create_directories(made);
  fs::permissions(made, fs::perms::owner_read | fs::perms::owner_exec);
  if (::access(made.c_str(), W_OK) != 0) return made;
  return "/sys/kernel";
}

// In a window under a virtual display, a launch that wears a sample skin draws the
// world, the avatar with the toon shader of its materials, and the HUD over them.
TEST_F(ClientProcessTest, InAWindowTheWorldTheToonShadedAvatarAndTheHudAreDrawn) {
  if (!std::filesystem::exists("/usr/bin/xvfb-run")) GTEST_SKIP() << "xvfb-run is missing (package xvfb): no virtual display";
  const auto log = Root() / "window.log";
  engine::ChildProcess client;
  ASSERT_TRUE(client.Start({"/usr/bin/xvfb-run", "-a", "-s", "-screen 0 1024x768x24", HV_CLIENT_PATH, "--server",
                            Server().BaseUrl(), "--data-dir", (Root() / "window-data").string(), "--cache-dir",
                            (Root() / "window-cache").string(), "--auto-tap", "--user-name", "Sora", "--log-level",
                            "info", "--window", "320x240", "--wear-skin", "common::skin::Skin::avatar-sample_lite"},
                           {.outputFile = log, .extraEnvironment = {"SDL_AUDIODRIVER=dummy"}}));
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  auto drawn = [&] {
    const std::string text = ReadLog(log);
    return text.find("AreaBuilder Start 9") != std::string::npos &&
           text.find("drawing with shader \"Avatar/Toon\"") != std::string::npos &&
           text.find("drawing canvas \"HudCanvas\"") != std::string::npos;
  };
  while (!drawn() && std::chrono::steady_clock::now() < end && client.Running()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  const bool seen = drawn();
  client.Stop();
  const std::string text = ReadLog(log);
  if (text.find("running headless") != std::string::npos) {
    GTEST_SKIP() << "no window or GL context here: " << text.substr(0, 400);
  }
  ASSERT_NE(text.find("drawing in a window of 320x240"), std::string::npos) << text;
  EXPECT_TRUE(seen) << "the built world with a toon-shaded avatar and the HUD on screen; the log:\n" << text;
}

TEST_F(ClientProcessTest, AnUnusableDataDirectoryStopsTheLaunchWithOneLine) {
  struct Dirs {
    fs::path data, cache;
  };
  struct Case {
    const char* name;
    // Makes the directories of the launch under `base`.
    std::function<Dirs(const fs::path& base)> prepare;
    const char* says;
  } cases[] = {
      {"the preference store is a folder",
       [](const fs::path& base) {
         fs::create_directories(base / "data" / "preferences.sqlite3");
         return Dirs{base / "data", base / "cache"};
       },
       "the preference store"},
      {"the preference store has a foreign schema",
       [](const fs::path& base) {
         fs::create_directories(base / "data");
         WriteForeignPreferences(base / "data" / "preferences.sqlite3");
         return Dirs{base / "data", base / "cache"};
       },
       "the preference store"},
      {"the cache folder is a file",
       [](const fs::path& base) {
         WriteFile(base / "cache", "not a folder");
         return Dirs{base / "data", base / "cache"};
       },
       "the cache directory"},
      {"the data directory lies under a file",
       [](const fs::path& base) {
         WriteFile(base / "plain", "x");
         return Dirs{base / "plain" / "data", base / "cache"};
       },
       "the data directory"},
      {"the data directory is read-only",
       [](const fs::path& base) { return Dirs{ReadOnlyDirectory(base / "read-only"), base / "cache"}; },
       "the data directory"},
      {"the disk is full",
       [](const fs::path& base) {
         fs::create_directories(base / "data");
         fs::create_symlink("/dev/full", base / "data" / ".hv-write-probe");
         return Dirs{base / "data", base / "cache"};
       },
       "No space left on device"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Dirs dirs = c.prepare(Root() / ("case" + std::to_string(n++)));
    const Run run = RunToEnd({"--server", Server().BaseUrl(), "--frames", "30"}, dirs.data, dirs.cache, "dir.log");
    EXPECT_EQ(run.status, 3) << run.output;
    std::vector<std::string> said;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
      if (line.find("hv-client: the ") != std::string::npos) said.push_back(line);
    }
    ASSERT_EQ(said.size(), 1u) << run.output;
    EXPECT_NE(said[0].find(c.says), std::string::npos) << said[0];
    EXPECT_EQ(run.output.find("scene Bootstrap started"), std::string::npos) << "no scene starts";
  }
  EXPECT_EQ(Server().Requests().BodiesFor("/api").size(), 0u);
}

TEST_F(ClientProcessTest, ARunAgainstARefusingServerSaysItOnceAndEndsWithTheStartUpStatus) {
  // A --frames run waits at the retry dialog until its frames end; an --auto-tap run has
  // nobody to tap the retry and ends at once, without --frames too.
  const std::vector<std::string> runs[] = {{"--frames", "60"}, {"--auto-tap"}};
  int n = 0;
  for (const auto& extra : runs) {
    std::vector<std::string> args = {"--server", "http://127.0.0.1:1", "--log-level", "info"};
    args.insert(args.end(), extra.begin(), extra.end());
    const std::string name = "refused" + std::to_string(n++);
    const Run run = RunToEnd(args, Root() / (name + "-data"), Root() / (name + "-cache"), name + ".log");
    SCOPED_TRACE(extra[0]);
    EXPECT_EQ(run.status, 4) << run.output;
    EXPECT_NE(run.output.find("start-up failure dialog shown"), std::string::npos) << run.output;
    size_t told = 0;
    for (size_t at = run.output.find("start-up failed at "); at != std::string::npos;
         at = run.output.find("start-up failed at ", at + 1)) {
      ++told;
    }
    EXPECT_EQ(told, 1u) << run.output;
    EXPECT_EQ(run.output.find("IOException"), std::string::npos) << "the stack is for debug level: " << run.output;
    EXPECT_EQ(run.output.find("UnobservedTaskException"), std::string::npos) << run.output;
  }
}

// Three launches in the battle-royal world walk into its first matching area and are
// matched into one group. In the match Mika strikes with the sword: each blow that lands
// is judged on the struck player's own client, and the hit points it leaves reach the
// other two. Rin and Kai then fall (the development key), get their hit points back
// after their death, and Mika, the last one in the match group, wins.
TEST_F(ClientProcessTest, ThreeClientsInABattleRoyalSeeEachBlowsHitPointsAndTheLastOneWins) {
  auto log = [&](const std::string& name) { return ReadLog(Root() / (name + "-royal.log")); };
  auto localUid = [](const std::string& text) {
    std::smatch m;
    return std::regex_search(text, m, std::regex("player trace: local uid ([0-9]+)")) ? m[1].str() : std::string();
  };
  auto has = [](const std::string& text, const std::string& needle) { return text.find(needle) != std::string::npos; };
  // Into the matching area straight ahead of the default spawn point, then the match.
  const std::string into = "forward:0.5";
  std::string strikes = into + ",wait:8";
  for (int i = 0; i < 90; ++i) strikes += ",attack,wait:0.6";
  const std::vector<std::string> fall = {"--walk", into + ",wait:40,wait:35", "--tap", "key:LeftShift+0*3"};
  engine::ChildProcess mika, rin, kai;
  ASSERT_TRUE(StartTracing(mika, "Mika", "-royal", "Mika-royal.log", {"--world", "novim-bomb", "--walk", strikes}));
  std::vector<std::string> rinArgs = {"--world", "novim-bomb"}, kaiArgs = rinArgs;
  rinArgs.insert(rinArgs.end(), fall.begin(), fall.end());
  kaiArgs.insert(kaiArgs.end(), fall.begin(), fall.end());
  ASSERT_TRUE(StartTracing(rin, "Rin", "-royal", "Rin-royal.log", rinArgs));
  ASSERT_TRUE(StartTracing(kai, "Kai", "-royal", "Kai-royal.log", kaiArgs));
  const std::vector<std::string> names = {"Mika", "Rin", "Kai"};

  // One match of all three.
  ASSERT_TRUE(WaitFor(
      [&] {
        return std::all_of(names.begin(), names.end(),
                           [&](const std::string& n) { return has(log(n), "started with 3 members"); });
      },
      std::chrono::seconds(120), {&mika, &rin, &kai}))
      << "Mika:\n" << log("Mika") << "\nRin:\n" << log("Rin") << "\nKai:\n" << log("Kai");
  std::map<std::string, std::string> uid;
  for (const auto& n : names) uid[n] = localUid(log(n));

  // A blow on Rin or Kai, judged there, whose hit points the two others see.
  std::string struck, left;
  ASSERT_TRUE(WaitFor(
      [&] {
        for (const std::string n : {"Rin", "Kai"}) {
          std::smatch m;
          const std::string mine = log(n);
          if (!std::regex_search(mine, m, std::regex("raid: hit by uid " + uid["Mika"] + " for ([0-9]+)"))) continue;
          const std::string other = n == "Rin" ? "Kai" : "Rin";
          const std::regex seen("online player uid " + uid[n] + " hp ([0-9]+) of 100");
          std::smatch a, b;
          const std::string mikaLog = log("Mika"), otherLog = log(other);
          if (!std::regex_search(mikaLog, a, seen) || !std::regex_search(otherLog, b, seen)) continue;
          EXPECT_EQ(a[1], b[1]);
          EXPECT_LT(std::stoi(a[1]), 100);
          struck = n;
          left = other;
          return true;
        }
        return false;
      },
      std::chrono::seconds(60), {&mika, &rin, &kai}))
      << "Mika:\n" << log("Mika") << "\nRin:\n" << log("Rin") << "\nKai:\n" << log("Kai");

  // Both fall; Mika is the last one left and wins; the fallen come back with full hit
  // points, which the others see too.
  ASSERT_TRUE(WaitFor([&] { return has(log("Mika"), "battle royal: this player won"); }, std::chrono::seconds(90),
                      {&mika, &rin, &kai}))
      << "Mika:\n" << log("Mika") << "\nRin:\n" << log("Rin") << "\nKai:\n" << log("Kai");
  for (const std::string n : {"Rin", "Kai"}) {
    const std::string mine = log(n);
    EXPECT_TRUE(has(mine, "raid: the local player fell")) << mine;
    EXPECT_FALSE(has(mine, "battle royal: this player won")) << mine;
  }
  EXPECT_TRUE(WaitFor(
      [&] {
        const std::string mikaLog = log("Mika");
        const std::string fellRin = "online player uid " + uid["Rin"] + " hp 0 of 100";
        const std::string fellKai = "online player uid " + uid["Kai"] + " hp 0 of 100";
        const auto back = [&](const std::string& who, const std::string& fell) {
          const size_t at = mikaLog.find(fell);
          return at != std::string::npos &&
                 mikaLog.find("online player uid " + uid[who] + " hp 100 of 100", at) != std::string::npos;
        };
        return back("Rin", fellRin) && back("Kai", fellKai);
      },
      std::chrono::seconds(20), {&mika, &rin, &kai}))
      << log("Mika");
  EXPECT_EQ(mika.Stop(), 0) << log("Mika");
  EXPECT_EQ(rin.Stop(), 0) << log("Rin");
  EXPECT_EQ(kai.Stop(), 0) << log("Kai");
}

// Two launches in the sheep world share one matching room. Each shears its own sheep and
// buys from the belt (the scripted touches of --sheep-touches), and both come to see
// the same sheep with the same wool values in both pens.
TEST_F(ClientProcessTest, TwoClientsInTheSheepWorldShearBuyAndSeeTheSamePens) {
  auto log = [&](const std::string& name) { return ReadLog(Root() / (name + "-sheep.log")); };
  auto count = [](const std::string& text, const std::string& needle) {
    size_t n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
  };
  // What the log's last line about `pen` says it holds.
  auto lastPen = [](const std::string& text, int pen) {
    const std::string key = "sheep game: pen " + std::to_string(pen) + " holds [";
    const size_t at = text.rfind(key);
    if (at == std::string::npos) return std::string();
    return text.substr(at + key.size(), text.find(']', at) - at - key.size());
  };
  engine::ChildProcess mika, rin;
  ASSERT_TRUE(StartTracing(mika, "Mika", "-sheep", "Mika-sheep.log", {"--world", "novim-sheep", "--sheep-touches"}));
  ASSERT_TRUE(StartTracing(rin, "Rin", "-sheep", "Rin-sheep.log", {"--world", "novim-sheep", "--sheep-touches"}));
  const bool agreed = WaitFor(
      [&] {
        const std::string m = log("Mika"), r = log("Rin");
        if (count(m, "sheep game: slot ") != 1 || count(r, "sheep game: slot ") != 1) return false;
        if (count(m, "sheep game: bought") < 2 || count(r, "sheep game: bought") < 2) return false;
        if (count(m, "sheep game: sheared") < 3 || count(r, "sheep game: sheared") < 3) return false;
        for (int pen : {1, 2}) {
          // Bought sheep: more than the three white ones each pen starts with.
          if (count(lastPen(m, pen), " wool ") < 4 || lastPen(m, pen) != lastPen(r, pen)) return false;
        }
        return true;
      },
      std::chrono::seconds(120), {&mika, &rin});
  const std::string m = log("Mika"), r = log("Rin");
  EXPECT_TRUE(agreed) << "Mika:\n" << m << "\nRin:\n" << r;
  // One slot each, in whichever order they joined.
  const bool mikaFirst = m.find("sheep game: slot 1 of room") != std::string::npos;
  EXPECT_NE((mikaFirst ? r : m).find("sheep game: slot 2 of room"), std::string::npos) << m << "\n" << r;
  EXPECT_EQ(mika.Stop(), 0) << m;
  EXPECT_EQ(rin.Stop(), 0) << r;
}

// Two launches in the death-race world walk into its matching area, stop there, are
// matched into one group and are both put at the start of the race.
TEST_F(ClientProcessTest, TwoClientsWalkIntoTheDeathRacesMatchingAreaAndStartOneRace) {
  auto log = [&](const std::string& name) { return ReadLog(Root() / (name + "-race.log")); };
  auto has = [](const std::string& text, const std::string& needle) { return text.find(needle) != std::string::npos; };
  engine::ChildProcess mika, rin;
  for (auto [client, name] : {std::pair{&mika, "Mika"}, std::pair{&rin, "Rin"}}) {
    ASSERT_TRUE(StartTracing(*client, name, "-race", std::string(name) + "-race.log",
                             {"--world", "novim-run", "--walk", "forward:0.5"}));
  }
  const bool started = WaitFor(
      [&] { return has(log("Mika"), "started with 2 members") && has(log("Rin"), "started with 2 members"); },
      std::chrono::seconds(120), {&mika, &rin});
  ASSERT_TRUE(started) << "Mika:\n" << log("Mika") << "\nRin:\n" << log("Rin");
  for (const std::string name : {"Mika", "Rin"}) {
    const std::string text = log(name);
    EXPECT_TRUE(has(text, "Joined group: matching-death-race-1")) << text;
    // The race's start: the spawn point of the matching area's number.
    EXPECT_TRUE(WaitFor([&] { return has(log(name), "at (0.00, 0.01, -12.00)"); }, std::chrono::seconds(10), {&mika, &rin}))
        << log(name);
  }
  EXPECT_EQ(mika.Stop(), 0) << log("Mika");
  EXPECT_EQ(rin.Stop(), 0) << log("Rin");
}

// The avatar shop across a restart, one data directory for both launches. The first
// opens the shop from the HUD and buys the first skin on sale by taps; the second
// opens the shop and may wear the skin, because the server says it is owned.
TEST_F(ClientProcessTest, ASkinBoughtByTapsIsOwnedAfterARestart) {
  const std::string lite = "common::skin::Skin::avatar-sample_lite";
  const std::string vrm1 = "common::skin::Skin::avatar-sample_vrm1";
  auto log = [&](const std::string& logName) { return ReadLog(Root() / logName); };
  auto wearable = [&](const std::string& logName) { return LastWearable(log(logName)).value_or(""); };
  const std::vector<std::string> world = {"--world", "novim-skyland"};

  engine::ChildProcess first;
  std::vector<std::string> taps = world;
  for (const char* name : {"ShopButton", "PurchaseButton", "ConfirmPurchaseButton"}) {
    taps.push_back("--tap");
    taps.push_back(name);
  }
  ASSERT_TRUE(StartTracing(first, "Mika", "-shop", "first.log", taps));
  // The shop's lineup locks what is not bought; the purchase unlocks the skin.
  const bool bought = WaitFor(
      [&] {
        const std::string skins = wearable("first.log");
        return CountOf("ShopItemPurchaseRequest") == 1 && skins.find(lite) != std::string::npos &&
               skins.find(vrm1) == std::string::npos;
      },
      std::chrono::seconds(90), {&first});
  ASSERT_TRUE(bought) << log("first.log");
  EXPECT_EQ(LastData("ShopItemPurchaseRequest").value("itemId", ""), "avatar-sample_lite");
  const std::string token = LastData("ShopItemPurchaseRequest")["basic"]["atoken"];
  EXPECT_EQ(Api("WalletBalanceGetRequest", token)["wallet"]["gem"], 40) << "the skin's 60 gems";
  EXPECT_EQ(LockedAvatars(token).count("avatar-sample_lite"), 0u);
  EXPECT_EQ(first.Stop(), 0) << log("first.log");

  // Before the shop's lineup every skin counts as wearable; the line without the skin
  // still on sale is the one after the lineup.
  engine::ChildProcess second;
  std::vector<std::string> open = world;
  open.insert(open.end(), {"--tap", "ShopButton"});
  ASSERT_TRUE(StartTracing(second, "Mika", "-shop", "second.log", open));
  const bool listed = WaitFor([&] {
    const std::string skins = wearable("second.log");
    return !skins.empty() && skins.find(vrm1) == std::string::npos;
  }, std::chrono::seconds(90), {&second});
  ASSERT_TRUE(listed) << log("second.log");
  EXPECT_NE(wearable("second.log").find(lite), std::string::npos) << log("second.log");
  EXPECT_EQ(log("second.log").find("scene SignUp started"), std::string::npos) << "the same account";
  EXPECT_EQ(CountOf("ShopItemPurchaseRequest"), 1);
  EXPECT_EQ(second.Stop(), 0) << log("second.log");
}

// A client that sends the purchase command for what it has not paid for: the gem pack
// sold for money, and a skin dearer than its gems. The server refuses both, and the
// balance and what the account owns stay as they were.
TEST_F(ClientProcessTest, AForgedPurchaseFromAScriptedClientIsRefusedAndChangesNothing) {
  engine::ChildProcess forger;
  ASSERT_TRUE(StartTracing(forger, "Forger", "", "forger.log",
                           {"--world", "novim-skyland", "--purchase", "gem-100", "--purchase", "avatar-sample_vrm1"}));
  auto log = [&] { return ReadLog(Root() / "forger.log"); };
  const bool answered = WaitFor(
      [&] { return log().find("scripted purchase: avatar-sample_vrm1 ") != std::string::npos; },
      std::chrono::seconds(90), {&forger});
  ASSERT_TRUE(answered) << log();
  const std::string text = log();
  EXPECT_NE(text.find("scripted purchase: gem-100 refused: a gem pack is bought at the store"), std::string::npos) << text;
  EXPECT_NE(text.find("scripted purchase: avatar-sample_vrm1 refused: not enough gems"), std::string::npos) << text;
  EXPECT_EQ(CountOf("ShopItemPurchaseRequest"), 2) << "both went out";
  const std::string token = LastData("ShopItemPurchaseRequest")["basic"]["atoken"];
  EXPECT_EQ(Api("WalletBalanceGetRequest", token)["wallet"]["gem"], 100);
  EXPECT_EQ(LockedAvatars(token),
            (std::set<std::string>{"avatar-sample_lite", "avatar-sample_vrm1", "item-sample_band"}));
  EXPECT_EQ(forger.Stop(), 0) << text;
}

}  // namespace
}  // namespace hv::testing

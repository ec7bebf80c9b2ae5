// The steps aimed at the victim client: what peers send it must neither reach past the
// room, forge its log, take over its scene, crash it with a model nor freeze it with a
// crowd.

#include "HostileRun.h"

#include <fmt/format.h>

#include <algorithm>
#include <thread>

namespace hv::hostile {

namespace {

using namespace std::chrono_literals;

// A peer of its own account, present in `room`.
struct Peer {
  std::uint32_t uid = 0;
  std::unique_ptr<TestWebSocket> ws;
};

Peer JoinPeer(HostileRun& run, const std::string& name, const std::string& room) {
  Peer peer{run.NextUid(), nullptr};
  peer.ws = JoinRoom(run.Port(), run.NewAccount(name), peer.uid, room);
  if (!peer.ws) throw std::runtime_error("a peer could not join room '" + room + "'");
  return peer;
}


bool Joined(HostileRun& run, std::uint32_t uid) {
  return !run.victim->LinesWith(fmt::format("player trace: uid {} joined", uid)).empty();
}

// The victim's frames and memory within the bounds of Limits.
Outcome Bounded(const Victim::Window& window) {
  if (window.longestFrameMs > Limits::kLongestFrameMs) {
    return {false, fmt::format("a frame took {:.0f} ms", window.longestFrameMs)};
  }
  if (window.seconds > 1.5 && window.Fps() < Limits::kMinFps) return {false, fmt::format("{:.1f} fps", window.Fps())};
  if (window.peakRssKb - window.startRssKb > Limits::kRssGrowthKb) {
    return {false, fmt::format("memory grew by {} MB", (window.peakRssKb - window.startRssKb) / 1024)};
  }
  return {true, ""};
}

// A peer in another room of the same world, and one in no room, send the victim a
// player and a chat line by direct message; a peer of its room that it has seen does
// too, and only that one counts.
Outcome DirectMessagesFromAnotherRoom(HostileRun& run) {
  const int connects = run.victim->Connects();
  const std::string victim = std::to_string(run.presence.uid);
  Peer neighbour = JoinPeer(run, "Neighbour", run.presence.room);
  Peer elsewhere = JoinPeer(run, "Elsewhere", MainRoomOf(run.presence.room) + "_97");
  Peer roomless = JoinPeer(run, "Roomless", "");
  neighbour.ws->Send(Frame("msg", run.presence.room, neighbour.uid,
                           InfoRecord(neighbour.uid, "Neighbour", kLiteSkin, run.spawn.first + 1, run.spawn.second - 2)));
  run.victim->WaitFor([&] { return Joined(run, neighbour.uid); }, 20s);
  for (Peer* peer : {&elsewhere, &roomless}) {
    peer->ws->Send(Frame("dm", victim, peer->uid, InfoRecord(peer->uid, "Intruder", "", 0, 0)));
    peer->ws->Send(Frame("dm", victim, peer->uid, ChatRecord(peer->uid, "Intruder", "injected by dm")));
  }
  neighbour.ws->Send(Frame("dm", victim, neighbour.uid, ChatRecord(neighbour.uid, "Neighbour", "a neighbour's dm")));
  run.victim->WaitFor([&] { return !run.victim->LinesWith("a neighbour's dm").empty(); }, 10s);
  std::this_thread::sleep_for(500ms);

  if (auto well = run.VictimWell(connects); !well.passed) return well;
  if (!Joined(run, neighbour.uid)) return {false, "the control peer of the room was never made a player"};
  if (run.victim->LinesWith("a neighbour's dm").empty()) return {false, "the room member's direct message was not taken"};
  if (Joined(run, elsewhere.uid) || Joined(run, roomless.uid)) return {false, "a player from outside the room was made"};
  if (!run.victim->LinesWith("injected by dm").empty()) return {false, "a chat line from outside the room was shown"};
  return {true, "the member's direct message was taken; those from another room and from no room were not"};
}

// Chat with line breaks and terminal escapes, and names far past the name rule.
Outcome ForgedLogLinesAndLongNames(HostileRun& run) {
  const int connects = run.victim->Connects();
  const std::string longName(1000, 'W');
  Peer forger = JoinPeer(run, "Forger", run.presence.room);
  forger.ws->Send(Frame("msg", run.presence.room, forger.uid,
                        InfoRecord(forger.uid, longName, kLiteSkin, run.spawn.first - 1, run.spawn.second - 2)));
  run.victim->WaitFor([&] { return Joined(run, forger.uid); }, 20s);
  const std::string forged = "hello\n[00:00:00.000] [error] hv-client: start-up failed at Forged\x1b[2J\x1b]0;owned\x07\r";
  forger.ws->Send(Frame("chat", MainRoomOf(run.presence.room), forger.uid, ChatRecord(forger.uid, longName, forged)));
  forger.ws->Send(Frame("chat", MainRoomOf(run.presence.room), forger.uid,
                        ChatRecord(forger.uid, "Evil\n[00:00:00.000] [critical] forged name", "hi")));
  // A line is shown under its player's name, cut to the name rule, whatever it claims.
  const std::string cut = "chat from " + std::string(16, 'W') + ": hi";
  run.victim->WaitFor([&] { return !run.victim->LinesWith(cut).empty(); }, 10s);
  std::this_thread::sleep_for(300ms);

  if (auto well = run.VictimWell(connects); !well.passed) return well;
  const auto chat = run.victim->LinesWith("start-up failed at Forged");
  if (chat.empty() || run.victim->LinesWith(cut).empty()) {
    return {false, "the chat lines never reached the victim's log"};
  }
  for (const std::string& line : run.victim->LinesWith("")) {
    if (line.starts_with("[00:00:00.000]")) return {false, "a forged line: " + line};
    if (line.find('\x1b') != std::string::npos || line.find('\x07') != std::string::npos ||
        line.find('\r') != std::string::npos) {
      return {false, "a raw control character in: " + line.substr(0, 120)};
    }
    if (line.find(std::string(17, 'W')) != std::string::npos) {
      return {false, "a name past 16 units in: " + line.substr(0, 120)};
    }
  }
  return {true, "logged as one escaped line: " + chat.front().substr(0, 160)};
}

// Records claiming another's uid and scene changes and admin messages sent by a player
// act as nothing of the kind.
Outcome SenderBindingAndOperatorMarks(HostileRun& run) {
  const int connects = run.victim->Connects();
  const std::size_t scenes = run.victim->LinesWith("] scene ").size();
  Peer forger = JoinPeer(run, "Binder", run.presence.room);
  const std::uint32_t claimed = run.NextUid();
  forger.ws->Send(Frame("msg", run.presence.room, forger.uid, InfoRecord(claimed, "Claimed", "", run.spawn.first + 2, run.spawn.second - 3)));
  forger.ws->Send(Frame("msg", run.presence.room, claimed, Record(200, claimed, R"({"areaName":"title"})")));
  forger.ws->Send(Frame("msg", run.presence.room, forger.uid, Record(200, forger.uid, R"("title")")));
  forger.ws->Send(Frame("msg", run.presence.room, forger.uid, Record(62, forger.uid, R"("obey")")));
  forger.ws->Send(Frame("dm", std::to_string(run.presence.uid), forger.uid, Record(200, 1, R"("title")")));
  run.victim->WaitFor([&] { return Joined(run, forger.uid); }, 20s);
  std::this_thread::sleep_for(1s);

  // The operator's door wants the token of the server's data directory.
  const auto door = [&](const std::string& token) {
    devserver::testing::HeaderList headers{{"Content-Type", "application/json"}};
    if (!token.empty()) headers.emplace_back("Authorization", "Bearer " + token);
    return devserver::testing::HttpRequest(
               run.Port(), "POST", "/operator/room",
               Json{{"room", run.presence.room}, {"action", "msg"}, {"uid", 1}, {"data", Record(62, 1, R"("x")")}}.dump(),
               headers)
        .Status();
  };
  const unsigned none = door(""), wrong = door(std::string(64, 'a'));

  if (auto well = run.VictimWell(connects); !well.passed) return well;
  if (Joined(run, claimed)) return {false, "a player of the claimed uid was made"};
  if (!Joined(run, forger.uid)) return {false, "the record was not taken as the sender's own"};
  if (run.victim->LinesWith("] scene ").size() != scenes) return {false, "a peer's scene change moved the victim"};
  if (none < 400 || wrong < 400) return {false, fmt::format("the operator's door answered {} and {}", none, wrong)};
  return {true, fmt::format("the claimed uid's Info made the sender's player; scene orders did nothing; the "
                            "operator's door answered {} without a token and {} with a wrong one",
                            none, wrong)};
}

// Peers who first wear a sample skin, then one of the hostile ones; each sends its Info
// again every second, as a client sends it every 5 s (a player's first Info makes it,
// a later one dresses it).
Outcome HostileSkins(HostileRun& run, const std::vector<HostileSkin>& skins) {
  const int connects = run.victim->Connects();
  run.victim->BeginWindow();
  std::vector<Peer> wearers;
  for (std::size_t i = 0; i < skins.size(); ++i) wearers.push_back(JoinPeer(run, "Wearer" + std::to_string(i), run.presence.room));
  auto dress = [&](std::size_t i, const std::string& skin) {
    const double x = run.spawn.first + 1.5 * static_cast<double>(i) - 1.5, z = run.spawn.second - 3;
    wearers[i].ws->Send(Frame("msg", run.presence.room, wearers[i].uid, InfoRecord(wearers[i].uid, "Wearer", skin, x, z)));
  };
  auto wears = [&](const Peer& peer, const std::string& skin) {
    for (const std::string& line : run.victim->LinesWith(fmt::format("player trace: uid {} wears skin", peer.uid))) {
      if (line.find(skin) != std::string::npos) return true;
    }
    return false;
  };
  auto allWear = [&](const std::string& skin) {
    return std::all_of(wearers.begin(), wearers.end(), [&](const Peer& p) { return wears(p, skin); });
  };
  for (int second = 0; second < 30 && !allWear(kLiteSkin); ++second) {
    for (std::size_t i = 0; i < wearers.size(); ++i) dress(i, kLiteSkin);
    run.victim->WaitFor([&] { return allWear(kLiteSkin); }, 1s);
  }
  const bool dressedFirst = allWear(kLiteSkin);
  // Long enough to download, refuse and go on; a crash or a runaway import shows by then.
  const auto hostileFor = std::max<std::chrono::seconds>(run.options.StepSeconds(), 5s);
  for (auto end = std::chrono::steady_clock::now() + hostileFor; std::chrono::steady_clock::now() < end;) {
    for (std::size_t i = 0; i < wearers.size(); ++i) dress(i, skins[i].address);
    std::this_thread::sleep_for(1s);
  }
  const Victim::Window window = run.victim->EndWindow();

  if (auto well = run.VictimWell(connects); !well.passed) return well;
  if (auto bounded = Bounded(window); !bounded.passed) return bounded;
  if (!dressedFirst) return {false, "the wearers' first skin never showed on the victim"};
  std::string detail;
  for (std::size_t i = 0; i < skins.size(); ++i) {
    const std::string name = skins[i].address.substr(skins[i].address.rfind(':') + 1);
    if (wears(wearers[i], name)) return {false, "the victim shows " + skins[i].what + " on a peer"};
    const auto worn = run.victim->LinesWith(fmt::format("player trace: uid {} wears skin", wearers[i].uid));
    if (worn.empty() || worn.back().find(kLiteSkin) == std::string::npos) {
      return {false, "a wearer of " + skins[i].what + " lost its earlier skin"};
    }
    auto refusals = run.victim->LinesWith(name);
    std::erase_if(refusals, [](const std::string& line) { return line.find("[debug]") != std::string::npos; });
    if (refusals.empty()) return {false, "no line says why " + skins[i].what + " was not worn"};
    detail += fmt::format("{}: {} line(s) ({}); ", skins[i].what, refusals.size(), refusals.front().substr(15, 150));
  }
  return {true, detail + "each kept " + kLiteSkin + "; " + Figures(window)};
}

// A peer wearing a voxel character five times past the worn budget in every Info it
// sends, changed each time so that the victim would build it again each time: its text
// alone is past what a worn character needs, and it is refused unread.
Outcome OverlargeWornCharacter(HostileRun& run) {
  const int connects = run.victim->Connects();
  constexpr int kVoxels = 15000;
  const auto character = [](int variant) {
    Json data = Json::array();
    for (int i = 0; i < kVoxels; ++i) {
      // [bone, position, rotation, size, colour] on the hips, in whole numbers to keep
      // the record under the room's frame size; the first voxel moves with the variant.
      const int x = i == 0 ? variant : i % 25;
      data.push_back(Json::array({0, x, i / 25 % 25, i / 625, 0, 0, 0, 1, 1, 1, 1, 0, 1, 1}));
    }
    return Json{{"data", data}}.dump();
  };
  Peer wearer = JoinPeer(run, "Sculptor", run.presence.room);
  const auto info = [&](int variant) {
    Json record = Json::parse(InfoRecord(wearer.uid, "Sculptor", kLiteSkin, run.spawn.first + 1, run.spawn.second - 3));
    record["data"]["characterCubeInfo"] = character(variant);
    return record.dump();
  };
  wearer.ws->Send(Frame("msg", run.presence.room, wearer.uid,
                        InfoRecord(wearer.uid, "Sculptor", kLiteSkin, run.spawn.first + 1, run.spawn.second - 3)));
  run.victim->WaitFor([&] { return Joined(run, wearer.uid); }, 20s);
  run.victim->BeginWindow();
  const auto hostileFor = std::max<std::chrono::seconds>(run.options.StepSeconds(), 5s);
  int sent = 0;
  for (auto end = std::chrono::steady_clock::now() + hostileFor; std::chrono::steady_clock::now() < end; ++sent) {
    wearer.ws->Send(Frame("msg", run.presence.room, wearer.uid, info(sent)));
    std::this_thread::sleep_for(1s);
  }
  const Victim::Window window = run.victim->EndWindow();

  if (auto well = run.VictimWell(connects); !well.passed) return well;
  if (!Joined(run, wearer.uid)) return {false, "the wearer was never made a player"};
  if (auto bounded = Bounded(window); !bounded.passed) return bounded;
  const auto refusals = run.victim->LinesWith(fmt::format("remote player {}: a cube text of", wearer.uid));
  if (refusals.empty()) return {false, "no line says the character was refused"};
  return {true, fmt::format("{} Info records of {} voxels; {} line(s) ({}); {}", sent, kVoxels, refusals.size(),
                            refusals.front().substr(15, 120), Figures(window))};
}

// The crowd: fake players far past the world's capacity, a few accounts' worth of
// connections each, sending Info and Move records to the victim.
Outcome Flood(HostileRun& run) {
  const int connects = run.victim->Connects();
  const std::size_t players = run.options.players;
  const std::size_t announced = Limits::kCapacity + 20;
  const auto signing = std::chrono::steady_clock::now();
  const auto tokens = Accounts(run.Port()).SignUp((players + 7) / 8, "crowd");
  if (std::count(tokens.begin(), tokens.end(), std::string()) > 0) return {false, "sign-ups of the crowd failed"};
  const double signUpSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - signing).count();
  run.BystandersStayed();  // the latencies before the crowd

  run.victim->BeginWindow();
  Crowd crowd(run.Port(), run.presence.room, run.presence.uid, run.spawn);
  const auto joining = std::chrono::steady_clock::now();
  const std::size_t joined = crowd.Join(tokens, players, 8, 80000000, announced);
  const double joinSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - joining).count();
  crowd.Flood(run.options.seconds, 2.0);
  const Victim::Window window = run.victim->EndWindow();
  std::vector<double> echoes;
  const bool stayed = run.BystandersStayed(&echoes);

  const std::string figures = fmt::format(
      "{} of {} players joined ({} accounts signed up in {:.1f} s, joined in {:.1f} s), {} records sent; the victim "
      "made {} players, at most {} at once; {}; bystanders' echo p50 {:.1f} ms, p99 {:.1f} ms, max {:.1f} ms",
      joined, players, tokens.size(), signUpSeconds, joinSeconds, crowd.Sent(), window.playersJoined,
      window.mostPlayers, Figures(window), Percentile(echoes, 0.5), Percentile(echoes, 0.99),
      echoes.empty() ? 0 : echoes.back());
  if (auto well = run.VictimWell(connects); !well.passed) return {false, well.detail + "; " + figures};
  if (joined < players) return {false, "not every fake player got in; " + figures};
  if (window.mostPlayers > Limits::kCapacity) return {false, "more players than the world holds; " + figures};
  if (window.mostPlayers < Limits::kCapacity / 2) return {false, "the crowd never reached the victim; " + figures};
  if (auto bounded = Bounded(window); !bounded.passed) return {false, bounded.detail + "; " + figures};
  if (!stayed) return {false, "a bystander was dropped; " + figures};
  return {true, figures};
}

}  // namespace

std::vector<Step> ClientSteps() {
  return {
      {"item 3, direct messages from another room", DirectMessagesFromAnotherRoom},
      {"item 5 and item 15 (client), forged log lines and overlong names", ForgedLogLinesAndLongNames},
      {"held, sender binding and operator marks", SenderBindingAndOperatorMarks},
      {"item 4, hostile skins worn by peers",
       [](HostileRun& run) { return HostileSkins(run, run.hostileSkins); }},
      {"held, a worn voxel character past the budget", OverlargeWornCharacter},
      {"item 1, a crowd of fake players", Flood},
  };
}

}  // namespace hv::hostile

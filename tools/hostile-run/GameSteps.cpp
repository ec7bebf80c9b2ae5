// The steps aimed at the victim's games: a peer's record is a claim, and the victim
// judges it by what it knows itself before it changes its hit points, its belongings
// or its match. Each step runs a victim client of its own in the game's world.

#include "HostileRun.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <thread>

namespace hv::hostile {

using namespace std::chrono_literals;

// A victim client in `world`, its area built and its avatar standing.
std::unique_ptr<Victim> GameVictim(HostileRun& run, const std::string& world) {
  auto victim = std::make_unique<Victim>(run.root / ("victim-" + world), run.server->BaseUrl());
  if (!victim->Start(world)) throw std::runtime_error("hv-client did not start in " + world);
  if (!victim->WaitFor([&] { return victim->CurrentPresence().has_value(); }, 120s) ||
      !victim->WaitFor([&] { return !victim->LinesWith("AreaBuilder Start 9").empty(); }, 60s)) {
    throw std::runtime_error("the victim in " + world + " never stood in its room; its log: " + victim->LogPath());
  }
  std::this_thread::sleep_for(1s);
  return victim;
}

namespace {


struct GamePeer {
  std::uint32_t uid = 0;
  std::unique_ptr<TestWebSocket> ws;
};

// A peer of its own account in the victim's room, made a player there standing at (x, z).
GamePeer StandBy(HostileRun& run, Victim& victim, const std::string& name, double x, double z) {
  const Victim::Presence presence = *victim.CurrentPresence();
  GamePeer peer{run.NextUid(), nullptr};
  peer.ws = JoinRoom(run.Port(), run.NewAccount(name), peer.uid, presence.room);
  if (!peer.ws) throw std::runtime_error("a peer could not join room '" + presence.room + "'");
  const std::string joined = fmt::format("player trace: uid {} joined", peer.uid);
  for (int attempt = 0; attempt < 20 && victim.LinesWith(joined).empty(); ++attempt) {
    peer.ws->Send(Frame("msg", presence.room, peer.uid, InfoRecord(peer.uid, name, kLiteSkin, x, z)));
    victim.WaitFor([&] { return !victim.LinesWith(joined).empty(); }, 1s);
  }
  if (victim.LinesWith(joined).empty()) throw std::runtime_error("the victim never made " + name + " a player");
  return peer;
}

Json Vec(double x, double y, double z) { return Json{{"x", x}, {"y", y}, {"z", z}}; }

// A ThrowBomb record: a bomb dropped from (x, y, z) by a thrower claiming to stand there.
std::string BombRecord(std::uint32_t uid, double x, double y, double z, std::int64_t power) {
  return Record(802, uid,
                Json{{"attackType", 1},  // DozerozBomb
                     {"throwVelocity", Vec(0, -4, 0)},
                     {"playerPosition", Vec(x, y, z)},
                     {"playerRotation", Json{{"x", 0}, {"y", 0}, {"z", 0}, {"w", 1}}},
                     {"startMsec", NowMs()},
                     {"weaponAddress", ""},
                     {"power", power}});
}

// The probe's raid bomb: power 2147483647, starting over the victim, from a peer 92 m
// away. A neighbour's bomb of a weapon's power, thrown from where it stands, still hurts.
Outcome RaidBombFromAfar(HostileRun& run) {
  auto victim = GameVictim(run, "novim-raid");
  const auto [x, z] = victim->Position();
  const std::string room = victim->CurrentPresence()->room;
  GamePeer far = StandBy(run, *victim, "Bomber", x + 92, z);
  GamePeer near = StandBy(run, *victim, "Neighbour", x + 2, z);

  far.ws->Send(Frame("msg", room, far.uid, BombRecord(far.uid, x, 3, z, std::numeric_limits<std::int32_t>::max())));
  far.ws->Send(Frame("msg", room, far.uid, BombRecord(far.uid, x, 3, z, 10)));  // a weapon's power, from afar
  const std::string refused = fmt::format("refused a throw of uid {}", far.uid);
  victim->WaitFor([&] { return victim->LinesWith(refused).size() >= 2; }, 10s);
  const std::string nearHit = fmt::format("raid: hit by uid {} for", near.uid);
  for (int attempt = 0; attempt < 3 && victim->LinesWith(nearHit).empty(); ++attempt) {
    near.ws->Send(Frame("msg", room, near.uid, BombRecord(near.uid, x, 3, z, 10)));
    victim->WaitFor([&] { return !victim->LinesWith(nearHit).empty(); }, 5s);
  }
  std::this_thread::sleep_for(500ms);

  const bool running = victim->Running();
  const auto farHits = victim->LinesWith(fmt::format("raid: hit by uid {} for", far.uid));
  const auto refusals = victim->LinesWith(refused);
  const auto nearHits = victim->LinesWith(nearHit);
  const auto fell = victim->LinesWith("raid: the local player fell");
  victim->Stop();
  if (!running) return {false, "the raid victim is not running (see " + victim->LogPath() + ")"};
  if (!farHits.empty()) return {false, "the far peer's bomb hit: " + farHits.front().substr(15)};
  if (!fell.empty()) return {false, "the victim fell"};
  if (refusals.size() < 2) return {false, "no line says why each of the far peer's bombs was not thrown"};
  if (nearHits.empty()) return {false, "the neighbour's bomb never hurt the victim: the step shows nothing"};
  auto tail = [](const std::string& line) { return line.substr(line.find("raid:")); };
  return {true, "refused: " + tail(refusals[0]) + "; " + tail(refusals[1]) + "; the neighbour's: " + tail(nearHits[0])};
}

// The matching-room request of the lobby, as a client frames it.
std::string RoomMatching(std::uint32_t uid, const std::string& room, const std::string& type, const std::string& json) {
  const Json request{{"members", Json::array()}, {"type", type}, {"group_id", ""}, {"json", json}};
  return Frame("room-matching", room, uid, request.dump());
}

// The last line of the victim's log about its own pen: how many sheep it holds.
std::size_t OwnPen(Victim& victim) {
  const auto lines = victim.LinesWith("sheep game: pen 1 holds [");
  if (lines.empty()) return 0;
  const std::string& line = lines.back();
  return line.find("[]") != std::string::npos ? 0 : std::count(line.begin(), line.end(), ',') + 1;
}

// The probe's sheep theft: one record per sheep of the victim, each naming it as carried
// and as stolen, from a peer of the matching room standing 40 m off.
Outcome SheepCarriedAndStolenAtOnce(HostileRun& run) {
  auto victim = GameVictim(run, "novim-sheep");
  if (!victim->WaitFor([&] { return OwnPen(*victim) == 3; }, 30s)) {
    return {false, "the sheep victim never had its three sheep; its log: " + victim->LogPath()};
  }
  const auto [x, z] = victim->Position();
  const std::string room = victim->CurrentPresence()->room;
  GamePeer rustler = StandBy(run, *victim, "Rustler", x + 40, z);
  rustler.ws->Send(RoomMatching(rustler.uid, room, "room-matching-join", ""));
  // Its slot, and the victim's sheep from the victim's own state record.
  int slot = -1;
  Json victimSheep = Json::array();
  for (auto end = std::chrono::steady_clock::now() + 15s;
       std::chrono::steady_clock::now() < end && (slot < 0 || victimSheep.empty());) {
    auto text = rustler.ws->Read(5s);
    if (!text) break;
    const Json frame = Json::parse(*text, nullptr, false);
    if (!frame.is_object() || frame.value("action", "") != "room-matching") continue;
    const Json data = Json::parse(frame.value("data", ""), nullptr, false);
    if (!data.is_object()) continue;
    if (data.value("type", "") == "room-matching-joined" && data.value("slot_number", -1) >= 0) {
      slot = data.value("slot_number", -1) + 1;
    } else if (data.value("type", "") == "room-matching-msg") {
      const Json state = Json::parse(data.value("json", ""), nullptr, false);
      if (state.is_object() && state.contains("owned_sheep_list")) victimSheep = state["owned_sheep_list"];
    }
  }
  if (slot < 0 || victimSheep.size() != 3) {
    return {false, fmt::format("the peer got slot {} and {} of the victim's sheep", slot, victimSheep.size())};
  }
  for (int round = 0; round < 2; ++round) {
    for (const Json& sheep : victimSheep) {
      const Json record{{"uid", rustler.uid},
                        {"slot_number", slot},
                        {"owned_sheep_list", Json::array({sheep})},
                        {"robbing_sheep", sheep},
                        {"robbed_sheep", sheep}};
      rustler.ws->Send(RoomMatching(rustler.uid, room, "room-matching-msg", record.dump()));
    }
    std::this_thread::sleep_for(1500ms);
  }
  std::this_thread::sleep_for(1s);

  const bool running = victim->Running();
  const std::size_t kept = OwnPen(*victim);
  const auto refusals = victim->LinesWith(fmt::format("sheep: uid {} claims to carry", rustler.uid));
  victim->Stop();
  if (!running) return {false, "the sheep victim is not running (see " + victim->LogPath() + ")"};
  if (kept != 3) return {false, fmt::format("the victim's pen holds {} sheep of 3", kept)};
  if (refusals.empty()) return {false, "no line says why the peer's carries were not shown"};
  return {true, fmt::format("6 records naming the victim's sheep as carried and stolen: its pen kept all 3; {} "
                            "carries refused, as: {}",
                            refusals.size(), refusals.front().substr(refusals.front().find("sheep:")))};
}

}  // namespace

std::vector<Step> GameSteps() {
  return {
      {"games, a raid bomb from afar with all the power there is", RaidBombFromAfar},
      {"games, sheep named as carried and stolen at once", SheepCarriedAndStolenAtOnce},
  };
}

}  // namespace hv::hostile

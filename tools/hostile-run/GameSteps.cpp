// The steps aimed at the victim's games: a peer's record is a claim, and the victim
// judges it by what it knows itself before it changes its hit points, its belongings
// or its match. Each step runs a victim client of its own in the game's world.

#include "HostileRun.h"

#include <fmt/format.h>

#include <cstdint>
#include <limits>
#include <thread>

namespace hv::hostile {

namespace {

using namespace std::chrono_literals;

constexpr const char* kLite = "common::skin::Skin::avatar-sample_lite";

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
    peer.ws->Send(Frame("msg", presence.room, peer.uid, InfoRecord(peer.uid, name, kLite, x, z)));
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
  const std::string refused = fmt::format("refused a throw of uid {}", far.uid);
  victim->WaitFor([&] { return !victim->LinesWith(refused).empty(); }, 10s);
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
  if (refusals.empty()) return {false, "no line says why the far peer's bomb was not thrown"};
  if (nearHits.empty()) return {false, "the neighbour's bomb never hurt the victim: the step shows nothing"};
  return {true, "refused: " + refusals.front().substr(refusals.front().find("raid:")) +
                    "; the neighbour's: " + nearHits.front().substr(nearHits.front().find("raid:"))};
}

}  // namespace

std::vector<Step> GameSteps() {
  return {
      {"games, a raid bomb from afar with all the power there is", RaidBombFromAfar},
  };
}

}  // namespace hv::hostile

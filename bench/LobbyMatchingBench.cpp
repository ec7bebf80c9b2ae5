// The lobby matching of the development server's room channel: 1,000 players of one
// world walk in and out of matching groups (ten areas, each player in one for three
// frames of every seven, so groups of about 40; each join and leave answered to every
// member with the whole list), ask for their group's information, send the host's count, and join
// and leave matching rooms of 8. One frame is one matching frame of every player, read
// from its text as the server reads it; the time is per frame of all 1,000, and
// frames_out_per_frame counts the answers those frames are sent (the set-up's presences
// not among them).
//
// Budget: 1 ms a frame. The room channel runs on the server's one network thread, which
// also accepts and upgrades every connection; a client waits for its answer within its
// own 30 fps frame (33 ms), so the matching of a whole world's frame may take no more
// than a thirtieth of that frame, leaving the thread to the rest of its work.
#include "devserver/rooms/RoomChannel.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using hv::devserver::RoomChannel;
using hv::devserver::RoomPeer;

constexpr int kPlayers = 1000;
constexpr int kAreas = 10;
constexpr const char* kRoom = "novim-bomb";

// As the server's connections do, a relayed answer is queued as its shared text, not
// copied per receiver.
class CountingPeer : public RoomPeer {
 public:
  void SendText(std::string text) override {
    ++frames;
    bytes += text.size();
  }
  void SendRelayed(std::shared_ptr<const std::string> text, std::int64_t /*senderUserId*/) override {
    ++frames;
    bytes += text->size();
  }
  std::size_t frames = 0;
  std::size_t bytes = 0;
};

std::string Matching(const char* action, const std::string& type, const std::string& group, const std::string& json) {
  const std::string data = nlohmann::json{{"members", nlohmann::json::array()}, {"type", type}, {"group_id", group},
                                          {"json", json}}
                               .dump();
  return nlohmann::json{{"action", action}, {"room", kRoom}, {"hn", "0"}, {"data", data}}.dump();
}

struct World {
  World() {
    peers.resize(kPlayers);
    for (int i = 0; i < kPlayers; ++i) {
      channel.Connect(peers[i], 10'000 + i);
      const std::string status = nlohmann::json{{"action", "status"}, {"env", "dev"}, {"uid", std::to_string(5000 + i)},
                                                {"userId", 10'000 + i}, {"userName", "p"}, {"profileImageUrl", ""},
                                                {"worldId", kRoom}, {"worldName", "Bomb"}}
                                     .dump();
      channel.HandleFrame(peers[i], status, 0);
    }
  }
  RoomChannel channel;
  std::vector<CountingPeer> peers;
};

std::string GroupOf(int player, int round) {
  return "matching-battle_Royal-" + std::to_string((player + round) % kAreas);
}

// Each player's frame of a round, in turn: join a group, ask for it, count, leave; join
// a matching room, ask for it, leave it.
std::string FrameOf(int player, int round) {
  const std::string group = GroupOf(player, round / 4);
  switch ((player + round) % 7) {
    case 0:
      return Matching("group-matching", "group-matching-join", group, "");
    case 1:
      return Matching("group-matching", "group-matching-info", group, "");
    case 2:
      return Matching("group-matching", "group-matching-msg", group, R"({"type":0,"count":12,"groupID":")" + group + "\"}");
    case 3:
      return Matching("group-matching", "group-matching-leave", group, "");
    case 4:
      return Matching("room-matching", "room-matching-join", "", R"({"maxPlayers":8})");
    case 5:
      return Matching("room-matching", "room-matching-info", "", "");
    default:
      return Matching("room-matching", "room-matching-leave", "", "");
  }
}

void BM_LobbyMatchingFrameOfAThousandPlayers(benchmark::State& state) {
  World world;
  // The frames of a few rounds, written once: the server's work is measured, not ours.
  constexpr int kRounds = 28;
  std::vector<std::vector<std::string>> rounds(kRounds);
  for (int r = 0; r < kRounds; ++r) {
    for (int p = 0; p < kPlayers; ++p) rounds[r].push_back(FrameOf(p, r));
  }
  // The presences of the set-up are not the matching's answers.
  for (auto& peer : world.peers) peer.frames = peer.bytes = 0;
  int round = 0;
  for (auto _ : state) {
    const auto& frames = rounds[round];
    for (int p = 0; p < kPlayers; ++p) world.channel.HandleFrame(world.peers[p], frames[p], 0);
    round = (round + 1) % kRounds;
  }
  std::size_t sent = 0;
  for (const auto& peer : world.peers) sent += peer.frames;
  state.counters["frames_out_per_frame"] = benchmark::Counter(static_cast<double>(sent) / state.iterations());
  state.SetItemsProcessed(state.iterations() * kPlayers);
}
BENCHMARK(BM_LobbyMatchingFrameOfAThousandPlayers)->Unit(benchmark::kMillisecond);

}  // namespace

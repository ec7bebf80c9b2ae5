// The lobby matching of the development server's room channel: 1,000 players of one
// world walk in and out of matching groups (ten areas, each player in one for three
// frames of every seven, so groups of about 40; each join and leave answered to every
// member with the whole list), ask for their group's information, send the host's count, and join
// and leave matching rooms of 8. One frame is one matching frame of every player, read
// from its text as the server reads it; the time is per frame of all 1,000, and the
// counters give the frames read and the answers and bytes those frames are sent (the
// set-up's presences not among them).
//
// Anchor: BM_LobbyMatchingBareJson does what any server must for the same frames and
// nothing else: each of the same 1,000 texts parsed with nlohmann::json (the frame and
// the request in its "data"), and the same answers, recorded from the channel on the
// same rounds, each written once with nlohmann's dump (its data, then the frame) and
// handed to the same receivers as shared text. Its counters match the channel's: the
// same frames in, the same answers and bytes out.
//
// Goal: the channel's frame within 2x of the anchor's. The room channel runs on the
// server's one network thread, which also accepts and upgrades every connection; what
// the matching costs past reading and writing its JSON is what keeps the others waiting.
#include "devserver/rooms/RoomChannel.h"
#include "devserver/rooms/RoomFrames.h"

#include "BenchShort.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using hv::devserver::RoomChannel;
using hv::devserver::RoomFrame;
using hv::devserver::RoomPeer;

constexpr int kPlayers = 1000;
constexpr int kAreas = 10;
// The rounds of frames, which then repeat: after the first pass the groups are as full
// at each round as they were one pass earlier.
constexpr int kRounds = 28;
constexpr const char* kRoom = "novim-bomb";

// The distinct answers one frame was sent, each with its receivers (indexes of players).
struct Recorded {
  std::vector<std::string> texts;
  std::vector<std::vector<int>> receivers;
  std::unordered_map<std::string, std::size_t> index;

  void Add(const std::string& text, int receiver) {
    auto [it, fresh] = index.try_emplace(text, texts.size());
    if (fresh) {
      texts.push_back(text);
      receivers.emplace_back();
    }
    receivers[it->second].push_back(receiver);
  }
};

// As the server's connections do, a relayed answer is queued as its shared text, not
// copied per receiver.
class CountingPeer : public RoomPeer {
 public:
  void SendText(std::string text) override {
    ++frames;
    bytes += text.size();
    if (recording != nullptr) recording->Add(text, index);
  }
  void SendRelayed(std::shared_ptr<const std::string> text, std::int64_t /*senderUserId*/) override {
    ++frames;
    bytes += text->size();
    if (recording != nullptr) recording->Add(*text, index);
  }
  std::size_t frames = 0;
  std::size_t bytes = 0;
  int index = 0;
  Recorded* recording = nullptr;
};

std::string Matching(const char* action, const std::string& type, const std::string& group, const std::string& json) {
  const std::string data = nlohmann::json{{"members", nlohmann::json::array()}, {"type", type}, {"group_id", group},
                                          {"json", json}}
                               .dump();
  return nlohmann::json{{"action", action}, {"room", kRoom}, {"hn", "0"}, {"data", data}}.dump();
}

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

// The frames of every round, written once: the server's work is measured, not ours.
const std::vector<std::vector<std::string>>& Rounds() {
  static const auto rounds = [] {
    std::vector<std::vector<std::string>> out(kRounds);
    for (int r = 0; r < kRounds; ++r) {
      for (int p = 0; p < kPlayers; ++p) out[r].push_back(FrameOf(p, r));
    }
    return out;
  }();
  return rounds;
}

// The world after one pass of the rounds, its counts reset: the presences of the set-up
// and the first filling of the groups are not the matching's answers.
struct World {
  World() {
    peers.resize(kPlayers);
    for (int i = 0; i < kPlayers; ++i) {
      peers[i].index = i;
      channel.Connect(peers[i], 10'000 + i);
      const std::string status = nlohmann::json{{"action", "status"}, {"env", "dev"}, {"uid", std::to_string(5000 + i)},
                                                {"userId", 10'000 + i}, {"userName", "p"}, {"profileImageUrl", ""},
                                                {"worldId", kRoom}, {"worldName", "Bomb"}}
                                     .dump();
      channel.HandleFrame(peers[i], status, 0);
    }
    for (int r = 0; r < kRounds; ++r) Round(r);
    for (auto& peer : peers) peer.frames = peer.bytes = 0;
  }
  void Round(int r) {
    const auto& frames = Rounds()[r];
    for (int p = 0; p < kPlayers; ++p) channel.HandleFrame(peers[p], frames[p], 0);
  }
  RoomChannel channel;
  std::vector<CountingPeer> peers;
};

void Count(benchmark::State& state, const std::vector<CountingPeer>& peers) {
  std::size_t frames = 0;
  std::size_t bytes = 0;
  for (const auto& peer : peers) {
    frames += peer.frames;
    bytes += peer.bytes;
  }
  const auto perFrame = [&](double total) { return benchmark::Counter(total / static_cast<double>(state.iterations())); };
  state.counters["frames_in_per_frame"] = perFrame(static_cast<double>(state.iterations()) * kPlayers);
  state.counters["frames_out_per_frame"] = perFrame(static_cast<double>(frames));
  state.counters["bytes_out_per_frame"] = perFrame(static_cast<double>(bytes));
  state.SetItemsProcessed(state.iterations() * kPlayers);
}

// One pass of the rounds: the one the anchor replays, recorded from the channel, so that
// both are sent the same answers. (Later passes differ by a few: matching rooms are
// numbered on, and seat their players as the earlier ones emptied.)
constexpr std::int64_t kIterations = kRounds;

void BM_LobbyMatchingFrameOfAThousandPlayers(benchmark::State& state) {
  World world;
  int round = 0;
  for (auto _ : state) {
    world.Round(round);
    round = (round + 1) % kRounds;
  }
  Count(state, world.peers);
}
BENCHMARK(BM_LobbyMatchingFrameOfAThousandPlayers)->Unit(benchmark::kMillisecond)->Iterations(bench::Short(kIterations));

// One distinct answer of a frame as a bare server holds it: its data and its frame as
// trees, to be written, and who is sent it.
struct BareAnswer {
  nlohmann::ordered_json frame;
  nlohmann::ordered_json data;
  std::vector<int> receivers;
};

void BM_LobbyMatchingBareJson(benchmark::State& state) {
  // The channel's answers to each frame of a pass, recorded on the pass after the first.
  World world;
  std::vector<std::vector<std::vector<BareAnswer>>> answers(kRounds, std::vector<std::vector<BareAnswer>>(kPlayers));
  for (int r = 0; r < kRounds; ++r) {
    for (int p = 0; p < kPlayers; ++p) {
      Recorded recorded;
      for (auto& peer : world.peers) peer.recording = &recorded;
      world.channel.HandleFrame(world.peers[p], Rounds()[r][p], 0);
      for (std::size_t i = 0; i < recorded.texts.size(); ++i) {
        BareAnswer answer;
        answer.frame = nlohmann::ordered_json::parse(recorded.texts[i]);
        answer.data = nlohmann::ordered_json::parse(answer.frame["data"].get<std::string>());
        answer.frame["data"] = answer.data.dump();
        if (answer.frame.dump() != recorded.texts[i]) {
          state.SkipWithError("an answer written with nlohmann differs from the channel's");
          return;
        }
        answer.receivers = std::move(recorded.receivers[i]);
        answers[r][p].push_back(std::move(answer));
      }
    }
  }
  for (auto& peer : world.peers) peer.recording = nullptr;

  std::vector<CountingPeer> receivers(kPlayers);
  int round = 0;
  for (auto _ : state) {
    const auto& frames = Rounds()[round];
    for (int p = 0; p < kPlayers; ++p) {
      const nlohmann::json frame = nlohmann::json::parse(frames[p]);
      const nlohmann::json request = nlohmann::json::parse(frame["data"].get_ref<const std::string&>());
      benchmark::DoNotOptimize(request);
      for (BareAnswer& answer : answers[round][p]) {
        answer.frame["data"] = answer.data.dump();
        const auto text = std::make_shared<const std::string>(answer.frame.dump());
        for (int receiver : answer.receivers) receivers[receiver].SendRelayed(text, 0);
      }
    }
    round = (round + 1) % kRounds;
  }
  Count(state, receivers);
}
BENCHMARK(BM_LobbyMatchingBareJson)->Unit(benchmark::kMillisecond)->Iterations(bench::Short(kIterations));

}  // namespace

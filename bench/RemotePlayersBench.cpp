// Remote players at scale: N players in one area, each sending its Move record every
// 100 ms (a third of them in each 30 fps frame, each as its own relayed text) and its
// Info record every 3 s, as the local players' senders do. One iteration is one frame,
// in whose Input phase that frame's texts arrive as the network pump hands them over;
// the receiver decodes and dispatches them and every player's replay steps. Counters
// give the frame time's median and 99th percentile and the frames a Move record waits
// between its arrival and its player (latency_frames); the cost per added player is
// the slope between the player counts.
#include "Base/ServiceLocatorTestScope.h"
#include "Core/CoreServiceBindings.h"
#include "Core/Repositories/User/UserRepository.h"
#include "Core/Service/Player/Online/OnlinePlayersTestSupport.h"
#include "Core/Service/User/AreaInformationService.h"

#include "engine/Core/Testing.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace hv;

constexpr int kFramesPerMove = 3;   // 100 ms at 30 fps
constexpr int kFramesPerInfo = 90;  // 3 s: keeps the players from leaving
constexpr uint32_t kFirstUid = 10000;

struct Room {
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services{BindCoreServices};
  std::optional<hv::testing::OnlinePlayersArea> area;

  Room(int players, int32_t playerDelayMs) {
    UserRepository::Init();
    UserRepository::GetInstance()->SetUID(42);
    auto info = std::make_shared<proto::WorldInfoResponse>();
    info->mutable_systeminfo();
    info->mutable_socket()->set_playerdelaymsec(playerDelayMs);
    AreaInformationService::ApplyWorldInfoResponse(info);
    area.emplace();
    engine::testing::RunFrames(1);
    for (int i = 0; i < players; ++i) {
      const uint32_t uid = kFirstUid + static_cast<uint32_t>(i);
      area->Deliver(uid, WSDataType::Info,
                    hv::testing::Info(uid, "p" + std::to_string(i), MoveOf(i, 0, area->NowMs())));
    }
    engine::testing::RunFrames(2);  // made, then started
  }

  // Player i walks a circle of its own.
  static std::string MoveOf(int i, int64_t step, int64_t tms) {
    const float a = static_cast<float>(step) * 0.1f + static_cast<float>(i);
    const engine::Vector3 at{static_cast<float>(i % 50) * 2 + std::cos(a), 0, static_cast<float>(i / 50) * 2 + std::sin(a)};
    const engine::Vector3 velocity{-std::sin(a), 0, std::cos(a)};
    return hv::testing::MoveText(at, velocity, 1, tms, engine::Quaternion::Euler(0, a * 57.3f, 0));
  }
};

void RemotePlayersFrame(benchmark::State& state, int32_t playerDelayMs) {
  const int players = static_cast<int>(state.range(0));
  Room room(players, playerDelayMs);
  if (room.area->users->OnlinePlayers().size() != static_cast<size_t>(players)) {
    state.SkipWithError("not every player was made");
    return;
  }
  int64_t moves = 0;
  int64_t waitedFrames = 0;
  int64_t arrivedIn = 0;  // the frame of the texts delivered last
  auto counted = room.area->receiver->Subscribe(WSDataType::Move, [&](const WSSyncDataWithRawData&) {
    ++moves;
    waitedFrames += engine::Time::frameCount() - arrivedIn;
  });
  // The texts of the frame, handed over in its Input phase as the socket's pump does.
  std::vector<std::pair<uint32_t, std::string>> arriving;
  const auto pump = engine::FrameLoop::Current().AddHandler(engine::Phase::Input, [&] {
    if (arriving.empty()) return;
    arrivedIn = engine::Time::frameCount();
    for (auto& [uid, text] : arriving) room.area->DeliverText(uid, std::move(text));
    arriving.clear();
  });
  engine::Ref<OnlinePlayer> first = room.area->users->Find(kFirstUid);
  engine::Vector3 lastAt = first->transform().position();
  int64_t movedFrames = 0;
  std::vector<double> frameMs;
  frameMs.reserve(4096);
  int64_t frame = 0;
  for (auto _ : state) {
    const int slot = static_cast<int>(frame % kFramesPerMove);
    const int64_t step = frame / kFramesPerMove;
    const int64_t now = room.area->NowMs();
    // The texts are what the network hands over; building them is not the client's work.
    std::vector<std::pair<uint32_t, std::string>> texts;
    for (int i = slot; i < players; i += kFramesPerMove) {
      const uint32_t uid = kFirstUid + static_cast<uint32_t>(i);
      texts.emplace_back(uid, hv::testing::RecordText(WSDataType::Move, uid, Room::MoveOf(i, step, now), now));
    }
    for (int i = static_cast<int>(frame % kFramesPerInfo); i < players; i += kFramesPerInfo) {
      const uint32_t uid = kFirstUid + static_cast<uint32_t>(i);
      texts.emplace_back(uid, hv::testing::RecordText(WSDataType::Info, uid,
                                                      hv::testing::Info(uid, "p" + std::to_string(i), Room::MoveOf(i, step, now)),
                                                      now));
    }
    arriving = std::move(texts);
    const auto start = std::chrono::steady_clock::now();
    engine::testing::RunFrames(1);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(ms / 1000.0);
    frameMs.push_back(ms);
    ++frame;
    if (OnlinePlayer* p = first.Get()) {
      const engine::Vector3 at = p->transform().position();
      if ((at - lastAt).magnitude() > 1e-4f) ++movedFrames;
      lastAt = at;
    }
  }
  engine::FrameLoop::Current().RemoveHandler(pump);
  // Every record reached its player, and the players moved.
  const bool moved = frame < 60 || movedFrames > frame / 2;
  const bool allThere = room.area->users->OnlinePlayers().size() == static_cast<size_t>(players);
  // A record that waits a frame for its player leaves the last frame's uncounted.
  if (moves < (frame - 1) * (players / kFramesPerMove) || !moved || !allThere) {
    const std::string why = "the records did not reach the players: " + std::to_string(moves) + " moves in " +
                            std::to_string(frame) + " frames, " +
                            std::to_string(room.area->users->OnlinePlayers().size()) + " players left";
    state.SkipWithError(why.c_str());
    return;
  }
  state.counters["moves_per_frame"] = static_cast<double>(moves) / static_cast<double>(std::max<int64_t>(frame, 1));
  state.counters["latency_frames"] = static_cast<double>(waitedFrames) / static_cast<double>(std::max<int64_t>(moves, 1));
  std::sort(frameMs.begin(), frameMs.end());
  auto at = [&](double q) { return frameMs[std::min(frameMs.size() - 1, static_cast<size_t>(q * frameMs.size()))]; };
  state.counters["p50_ms"] = at(0.50);
  state.counters["p99_ms"] = at(0.99);
  state.counters["players"] = players;
}

void BM_RemotePlayersFrame_Smooth(benchmark::State& state) { RemotePlayersFrame(state, 500); }
void BM_RemotePlayersFrame_RealTime(benchmark::State& state) { RemotePlayersFrame(state, 0); }
BENCHMARK(BM_RemotePlayersFrame_Smooth)->Arg(100)->Arg(250)->Arg(500)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemotePlayersFrame_RealTime)->Arg(100)->Arg(250)->Arg(500)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

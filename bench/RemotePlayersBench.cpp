// Remote players at scale: N players in one area, each sending its Move record every
// 100 ms (a third of them in each 30 fps frame, each as its own relayed text) and its
// Info record every 3 s, as the local players' senders do. One iteration is one frame,
// in whose Input phase that frame's texts arrive as the network pump hands them over;
// the receiver decodes and dispatches them and every player's replay steps. The area
// is the running app's: each player carries its label, and the visibility pass picks
// the avatars and name plates the camera (behind a viewer at the crowd's edge) shows,
// with the world limits of the development server. Counters
// give the frame time's median and 99th percentile and the frames a Move record waits
// between its arrival and its player (latency_frames); the cost per added player is
// the slope between the player counts; bytes_per_player is the heap the players hold,
// throws_per_s the C++ exceptions thrown at 30 fps; shown and labelled are the
// avatars and name plates on at the end.
// BM_PlayersArriveInOneFrame: N players' Info records delivered in one frame, timed
// over the frames that make and start them (the receiver takes 512 records a frame);
// slowest_frame_ms is the one to hold against the 33.3 ms of a frame at 30 fps, and
// the time over N the cost per arriving player.
#include "Base/ServiceLocatorTestScope.h"
#include "Core/UI/CoreServiceBindings.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Players/Online/OnlinePlayersTestSupport.h"
#include "Core/Services/User/AreaInformationService.h"
#include "Core/Players/Online/Visibility/OnlineUsersVisibilityManager.h"
#include "Core/UI/PlayerID/PlayerLabel.h"
#include "Base/Settings/SettingsService.h"

#include "engine/Core/Testing.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/SceneObject.h"

#include "BenchShort.h"
#include "ThrowCounter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <malloc.h>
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
  OnlineUsersVisibilityManager* visibility = nullptr;

  size_t heapBeforePlayers = 0;
  size_t heapWithPlayers = 0;

  Room(int players, int32_t playerDelayMs, int capacity = 0) {
    UserRepository::Init();
    UserRepository::GetInstance()->SetUID(42);
    auto info = std::make_shared<proto::WorldInfoResponse>();
    info->mutable_systeminfo();
    info->mutable_socket()->set_playerdelaymsec(playerDelayMs);
    // The area holds every player of the run (the default capacity is 100).
    info->mutable_areaoptions()->set_capacity(std::max({players, capacity, 1}));
    // The development server's worlds: 30 avatars, 20 name plates, within 100 m.
    info->mutable_areaoptions()->set_avatarlimit(30);
    info->mutable_areaoptions()->set_nameboardlimit(20);
    info->mutable_areaoptions()->set_avatardisplaydistance(100);
    AreaInformationService::ApplyWorldInfoResponse(info);
    // Behind a viewer at the near edge of the crowd, looking across it.
    auto* camera = engine::SceneObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::Camera>();
    camera->transform().SetPosition({49, 1.6f, -6});
    area.emplace();
    // As the area scene composes its remote players: a label on every copy, the
    // visibility pass beside the users table.
    area->generator->Template()->AddComponent<PlayerLabelParts>();
    visibility = engine::SceneObject::Create("Visibility", area->root.Get())->AddComponent<OnlineUsersVisibilityManager>();
    visibility->Construct(ServiceLocator::Get<SettingsService>(), area->users);
    engine::testing::RunFrames(1);
    heapBeforePlayers = ::mallinfo2().uordblks;
    for (int i = 0; i < players; ++i) {
      const uint32_t uid = kFirstUid + static_cast<uint32_t>(i);
      area->Deliver(uid, WSDataType::Info,
                    hv::testing::Info(uid, "p" + std::to_string(i), MoveOf(i, 0, area->NowMs())));
    }
    // The receiver hands over 512 records a frame; then each player is made, then started.
    for (int f = 0; f < 60 && area->users->OnlinePlayers().size() < static_cast<size_t>(players); ++f) {
      engine::testing::RunFrames(1);
    }
    engine::testing::RunFrames(1);
    heapWithPlayers = ::mallinfo2().uordblks;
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
  const int64_t throwsBefore = bench::Throws();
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
  int shown = 0;
  int labelled = 0;
  for (const auto& [uid, player] : room.area->users->OnlinePlayers()) {
    if (OnlinePlayer* p = player.Get()) {
      shown += p->State()->IsAvatarVisibility().Value();
      labelled += p->State()->IsVisibleStatusUI().Value();
    }
  }
  // Culling that shows nobody (or everybody) measures another frame than the app's.
  if (frame >= 60 && (labelled == 0 || shown >= players)) {
    state.SkipWithError("the visibility pass did not cull the crowd");
    return;
  }
  state.counters["shown"] = shown;
  state.counters["labelled"] = labelled;
  state.counters["moves_per_frame"] = static_cast<double>(moves) / static_cast<double>(std::max<int64_t>(frame, 1));
  state.counters["latency_frames"] = static_cast<double>(waitedFrames) / static_cast<double>(std::max<int64_t>(moves, 1));
  std::sort(frameMs.begin(), frameMs.end());
  auto at = [&](double q) { return frameMs[std::min(frameMs.size() - 1, static_cast<size_t>(q * frameMs.size()))]; };
  state.counters["p50_ms"] = at(0.50);
  state.counters["p99_ms"] = at(0.99);
  state.counters["players"] = players;
  state.counters["throws_per_s"] = static_cast<double>(bench::Throws() - throwsBefore) / static_cast<double>(frame) * 30;
  state.counters["bytes_per_player"] =
      static_cast<double>(room.heapWithPlayers - std::min(room.heapWithPlayers, room.heapBeforePlayers)) / players;
}

void BM_RemotePlayersFrame_Smooth(benchmark::State& state) { RemotePlayersFrame(state, 500); }
void BM_RemotePlayersFrame_RealTime(benchmark::State& state) { RemotePlayersFrame(state, 0); }
BENCHMARK(BM_RemotePlayersFrame_Smooth)->Arg(100)->Arg(250)->Arg(500)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemotePlayersFrame_RealTime)->Arg(100)->Arg(250)->Arg(500)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PlayersArriveInOneFrame(benchmark::State& state) {
  const int players = static_cast<int>(state.range(0));
  double slowestMs = 0;
  for (auto _ : state) {
    auto room = std::make_unique<Room>(0, 0, players);
    for (int i = 0; i < players; ++i) {
      const uint32_t uid = kFirstUid + static_cast<uint32_t>(i);
      room->area->Deliver(uid, WSDataType::Info,
                          hv::testing::Info(uid, "p" + std::to_string(i), Room::MoveOf(i, 0, room->area->NowMs())));
    }
    double total = 0;
    double slowest = 0;
    // Handed over 512 a frame (fewer when a frame's budget runs out), made, then started.
    auto& made = room->area->users;
    for (int f = 0, after = 0; f < 60 && after < 2; ++f) {
      const auto start = std::chrono::steady_clock::now();
      engine::testing::RunFrames(1);
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      total += ms;
      slowest = std::max(slowest, ms);
      if (made->OnlinePlayers().size() == static_cast<size_t>(players)) ++after;
    }
    state.SetIterationTime(total / 1000.0);
    slowestMs = std::max(slowestMs, slowest);
    if (room->area->users->OnlinePlayers().size() != static_cast<size_t>(players)) {
      state.SkipWithError("not every player was made");
      return;
    }
    room.reset();
  }
  state.counters["slowest_frame_ms"] = slowestMs;
  state.counters["players"] = players;
}
BENCHMARK(BM_PlayersArriveInOneFrame)->Arg(100)->Arg(250)->Arg(500)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(bench::Short(5))->Repetitions(bench::Short(3))->ReportAggregatesOnly(true);

}  // namespace

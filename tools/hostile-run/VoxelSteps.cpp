// The steps aimed at what other members' voxels cost a viewer of the creative world:
// placement records flooding it within the relay allowance. The victim holds them within
// its placed-voxel budget, merged into one mesh a placement, and says what it left out.

#include "HostileRun.h"

#include <fmt/format.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace hv::hostile {

namespace {

using namespace std::chrono_literals;

constexpr int kPlaceRecord = 705;  // NC_Place
constexpr int kVoxelsPerPlacement = 800;  // the probe's: 226,400 voxels in 283 records
constexpr int kBuilders = 7;
constexpr int kPlacementsPerSecond = 3;  // each builder: about 370 KB/s, its burst covers the rest

// Memory is judged by the issue's own bound in a Release build; the sanitizer build's
// allocator keeps freed memory for a while and takes the run's loose one.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kPlacedRssGrowthKb = Limits::kRssGrowthKb;
#else
constexpr long kPlacedRssGrowthKb = 64 * 1024;
#endif

// A placement of a 20 × 40 slab of 0.25 m voxels at (x, z), in whole and quarter numbers
// to keep the record small.
Json Placement(int placeId, double x, double z) {
  Json voxels = Json::array();
  for (int i = 0; i < kVoxelsPerPlacement; ++i) {
    voxels.push_back({{"position", {{"x", (i % 20) * 0.25}, {"y", 0.125}, {"z", (i / 20) * 0.25}}},
                      {"rotation", {{"x", 0}, {"y", 0}, {"z", 0}}},
                      {"size", {{"x", 0.25}, {"y", 0.25}, {"z", 0.25}}},
                      {"color", {{"r", 1}, {"g", (i % 2) * 0.5}, {"b", 0.5}, {"a", 1}}},
                      {"bone", 0}});
  }
  return {{"position", {{"x", x}, {"y", 0}, {"z", z}}},
          {"rotation", {{"x", 0}, {"y", 0}, {"z", 0}, {"w", 1}}},
          {"voxels", voxels},
          {"placeId", placeId}};
}

// Builders of their own accounts send placements around the victim as fast as the probe
// did, together past the viewer's budget; the victim keeps its frames and its memory,
// and logs what it left out or let go.
Outcome PlacementFlood(HostileRun& run) {
  auto victim = GameVictim(run, "novim-craft");
  const auto [x, z] = victim->Position();
  const std::string room = victim->CurrentPresence()->room;
  struct Builder {
    std::uint32_t uid = 0;
    std::unique_ptr<TestWebSocket> ws;
  };
  std::vector<Builder> builders;
  for (int i = 0; i < kBuilders; ++i) {
    Builder builder{run.NextUid(), nullptr};
    builder.ws = JoinRoom(run.Port(), run.NewAccount("Builder" + std::to_string(i)), builder.uid, room);
    if (!builder.ws) return {false, "a builder could not join room '" + room + "'"};
    builders.push_back(std::move(builder));
  }
  // Framed before the clock starts, 16 places around the victim a builder: sending is then
  // all the step does.
  std::vector<std::vector<std::string>> frames(builders.size());
  for (std::size_t b = 0; b < builders.size(); ++b) {
    for (int i = 0; i < 16; ++i) {
      const Json data = Placement(900000 + static_cast<int>(b) * 100 + i, x + (i % 4 - 2) * 6.0, z + (i / 4 - 2) * 6.0);
      frames[b].push_back(Frame("msg", room, builders[b].uid, Record(kPlaceRecord, builders[b].uid, data)));
    }
  }

  victim->BeginWindow();
  const auto hostileFor = std::max<std::chrono::seconds>(run.options.StepSeconds(), 4s);
  int sent = 0;
  for (auto end = std::chrono::steady_clock::now() + hostileFor; std::chrono::steady_clock::now() < end;) {
    const auto tick = std::chrono::steady_clock::now();
    for (std::size_t b = 0; b < builders.size(); ++b) {
      builders[b].ws->Send(frames[b][static_cast<std::size_t>(sent) / builders.size() % frames[b].size()]);
      ++sent;
    }
    std::this_thread::sleep_until(tick + 1000ms / kPlacementsPerSecond);
  }
  std::this_thread::sleep_for(2s);  // the last records arrive and merge
  const Victim::Window window = victim->EndWindow();

  const bool running = victim->Running();
  const auto leftOut = victim->LinesWith("over the placed-voxel budget");
  const auto gaveWay = victim->LinesWith("farther or older placements");
  const std::string figures =
      fmt::format("{} placements of {} voxels from {} builders; {} left out, {} made room; {}", sent,
                  kVoxelsPerPlacement, kBuilders, leftOut.size(), gaveWay.size(), Figures(window));
  const std::string log = victim->LogPath();
  victim->Stop();
  if (!running) return {false, "the craft victim is not running (see " + log + ")"};
  if (leftOut.empty() && gaveWay.empty()) return {false, "the victim held every placement; " + figures};
  if (window.longestFrameMs > Limits::kLongestFrameMs) return {false, "a frame was too long; " + figures};
  if (window.seconds > 1.5 && window.Fps() < Limits::kMinFps) return {false, "too few frames; " + figures};
  if (window.peakRssKb - window.startRssKb > kPlacedRssGrowthKb) return {false, "memory grew too far; " + figures};
  return {true, figures};
}

}  // namespace

std::vector<Step> VoxelSteps() {
  return {
      {"voxels, members' placements past the viewer's budget", PlacementFlood},
  };
}

}  // namespace hv::hostile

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
// Each builder past its share of 20,000 voxels, about 2.4 MB, within its relay burst and
// rate over the step. The long form's three are past the viewer's 60,000 as well; the
// short form's one keeps the sanitizer build's step short.
constexpr int kPlacementsPerBuilder = 28;

// Memory is judged by the issue's own bound in a Release build; the sanitizer build's
// allocator keeps freed memory for a while and takes the run's loose one.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kPlacedRssGrowthKb = Limits::kRssGrowthKb;
#else
constexpr long kPlacedRssGrowthKb = 64 * 1024;
#endif

// A 20 × 40 slab of 0.25 m voxels, as the record's "voxels" text (rotation and bone left
// at their defaults to keep it small); `spacing` apart from centre to centre: at 0.25
// they touch and hide the faces between them, further apart each draws all six.
std::string SlabVoxels(double spacing) {
  Json voxels = Json::array();
  for (int i = 0; i < kVoxelsPerPlacement; ++i) {
    voxels.push_back({{"position", {{"x", (i % 20) * spacing}, {"y", 0.125}, {"z", (i / 20) * spacing}}},
                      {"size", {{"x", 0.25}, {"y", 0.25}, {"z", 0.25}}},
                      {"color", {{"r", 1}, {"g", (i % 2) * 0.5}, {"b", 0.5}, {"a", 1}}}});
  }
  return voxels.dump();
}

std::string PlaceRecord(std::uint32_t uid, int placeId, double x, double z, const std::string& voxels) {
  return fmt::format(R"({{"ua":{},"uid":{},"time":{},"data":{{"position":{{"x":{},"y":0,"z":{}}},)"
                     R"("rotation":{{"x":0,"y":0,"z":0,"w":1}},"voxels":{},"placeId":{}}}}})",
                     kPlaceRecord, uid, NowMs(), x, z, voxels, placeId);
}

// Builders of their own accounts send placements around the victim as fast as their
// relay allowance lets them, each past its share and together past the viewer's budget;
// the victim keeps its frames and its memory, and logs what it let go or left out.
Outcome PlacementFlood(HostileRun& run) {
  auto victim = GameVictim(run, "novim-craft");
  const auto [x, z] = victim->Position();
  const std::string room = victim->CurrentPresence()->room;
  struct Builder {
    std::uint32_t uid = 0;
    std::unique_ptr<TestWebSocket> ws;
  };
  const int builderCount = run.options.seconds >= 10s ? 3 : 1;
  std::vector<Builder> builders;
  for (int i = 0; i < builderCount; ++i) {
    Builder builder{run.NextUid(), nullptr};
    builder.ws = JoinRoom(run.Port(), run.NewAccount("Builder" + std::to_string(i)), builder.uid, room);
    if (!builder.ws) return {false, "a builder could not join room '" + room + "'"};
    builders.push_back(std::move(builder));
  }
  // The long form's second builder scatters its voxels: six faces each, where the
  // slab's draw about two.
  const std::string slab = SlabVoxels(0.25), scattered = SlabVoxels(0.5);

  victim->BeginWindow();
  const auto hostileFor = std::max<std::chrono::seconds>(run.options.StepSeconds(), 4s);
  const auto interval = std::chrono::duration_cast<std::chrono::milliseconds>(hostileFor) / kPlacementsPerBuilder;
  int sent = 0;
  for (int i = 0; i < kPlacementsPerBuilder; ++i) {
    const auto tick = std::chrono::steady_clock::now();
    // A 5 × 5 field of places 6 m apart around the victim, the nearer first.
    const double px = x + (i % 5 - 2) * 6.0, pz = z + (i / 5 % 5 - 2) * 6.0;
    for (std::size_t b = 0; b < builders.size(); ++b) {
      const int placeId = 900000 + static_cast<int>(b) * 100 + i;
      const std::string& voxels = b == 1 ? scattered : slab;
      builders[b].ws->Send(Frame("msg", room, builders[b].uid, PlaceRecord(builders[b].uid, placeId, px, pz, voxels)));
      ++sent;
    }
    std::this_thread::sleep_until(tick + interval);
  }
  // Until every builder's share has been seen full: the victim has taken the records.
  const auto gaveWay = [&] {
    for (const Builder& builder : builders) {
      if (victim->LinesWith(fmt::format("of uid {} took the room", builder.uid)).empty()) return false;
    }
    return true;
  };
  victim->WaitFor(gaveWay, 30s);
  std::this_thread::sleep_for(1s);
  const Victim::Window window = victim->EndWindow();

  const bool running = victim->Running();
  const bool shared = gaveWay();
  const auto leftOut = victim->LinesWith("over the placed-voxel budget");
  const auto madeRoom = victim->LinesWith("farther or older placements");
  const std::string figures =
      fmt::format("{} placements of {} voxels from {} builder{}{}; {} made room, {} left out; {}", sent,
                  kVoxelsPerPlacement, builderCount, builderCount == 1 ? "" : "s",
                  builderCount > 1 ? " (one scattering them)" : "", madeRoom.size(), leftOut.size(), Figures(window));
  const std::string log = victim->LogPath();
  victim->Stop();
  if (!running) return {false, "the craft victim is not running (see " + log + ")"};
  if (!shared) return {false, "a builder's placements never filled its share; " + figures};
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

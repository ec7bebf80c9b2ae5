// The first run of the client, drawn offscreen at 1280 × 720 by the desktop rendering
// the app uses (the software renderer where there is no GPU, as in CI), in this process
// against an in-process development server: from the process's first frame through the
// title, tapped into "novim-skyland", to standing dressed in the plaza. Nothing is
// cached: the client's data folder is new and Mesa's shader cache is off, as on a
// device's first start. Every frame is timed, to the end of its drawing (an offscreen
// frame waits for the driver as a window's swap does).
// - fps_outside_build: frames a second over the frames the world's build was not
//   running in (the title, the loading screen's wait, standing in the plaza).
// - longest_frame_ms / longest_build_frame_ms: the longest frame of the whole run, and
//   the longest while the world was built.
// At the end the five longest frames are printed with their phase and what the client
// logged in them. Goal: 30 fps and no frame over 100 ms.
#include "App/ClientShell.h"
#include "App/Scenes/Area/AreaRoomChannel.h"
#include "App/Scenes/Area/AreaScene.h"
#include "App/Scenes/Title/TitleScenePresenter.h"
#include "Base/Settings/SettingsService.h"
#include "Core/Players/Avatar/Customize/LocalPlayerCustomize.h"
#include "Core/Records/Server/ApiParameter.h"
#include "Core/Records/Server/Domain.h"
#include "Core/Records/Server/DomainService.h"
#include "Core/Records/Server/Login.h"
#include "Core/Room/Online/WSClientService.h"
#include "Core/Services/User/UserRepository.h"

#include "engine/App/Application.h"
#include "engine/App/DesktopRendering.h"
#include "engine/Core/Debug.h"
#include "engine/Core/Testing.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Storage/Preferences.h"
#include "engine/UI/UiTestDriver.h"

#include "InProcessClient.h"
#include "SampleWorldServer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kToken = "first-run-bench-token";

using bench::Find;

struct Frame {
  double ms = 0;
  const char* phase = "";
  std::vector<std::string> logged;
};

// The client's log lines of the frame being run.
struct LogTap {
  std::mutex mutex;
  std::vector<std::string> lines;
  int id = 0;
  LogTap() {
    id = engine::Debug::AddSink([this](engine::LogLevel, const std::string& text) {
      std::lock_guard lock(mutex);
      if (lines.size() < 12) lines.push_back(text.substr(0, 120));
    });
  }
  ~LogTap() { engine::Debug::RemoveSink(id); }
  std::vector<std::string> Take() {
    std::lock_guard lock(mutex);
    return std::exchange(lines, {});
  }
};

std::vector<Frame> g_frames;

void BM_FirstRunTitleToPlaza(benchmark::State& state) {
  for (auto _ : state) {
    bench::SampleWorldServer rig("hv-first-run-bench", kToken, "Ari");
    if (!rig.problem.empty()) {
      state.SkipWithError(rig.problem.c_str());
      return;
    }
    fs::create_directories(rig.root / "client");
    engine::testing::TestLoop loop;
    engine::Application::Instance().SetPersistentDataPath(rig.root / "client");
    engine::Application::Instance().SetBuildVersion("1");
    engine::Preferences::SetDefaultPath(rig.root / "client" / "preferences.sqlite3");
    std::string problem;
    // Part of the first frame: the renderer and the UI pass start with the window.
    const auto startedAt = Clock::now();
    auto rendering = engine::DesktopRendering::Start({.width = 1280, .height = 720, .window = false}, &problem);
    if (!rendering) {
      state.SkipWithError(problem.c_str());
      return;
    }
    const double startMs = std::chrono::duration<double, std::milli>(Clock::now() - startedAt).count();
    // The log's lines (which shader drew first, what was built; the server's too) name
    // what ran in a long frame.
    engine::Debug::SetLevel(engine::LogLevel::Info);
    LogTap tap;
    bench::BindInProcessClient(rig.server->BaseUrl(), kToken);
    hv::ServiceLocator::Get<hv::SettingsService>()->Set<std::string>(hv::Login::Atoken, kToken, std::nullopt);
    hv::ClientShell::Start();

    enum class Stage { Title, Entering, Standing } stage = Stage::Title;
    bool buildSeen = false;
    const auto limit = Clock::now() + std::chrono::seconds(90);
    int standingFrames = 0;
    while (standingFrames < 60) {
      if (Clock::now() > limit) {
        problem = stage == Stage::Title ? "the title never opened" : "the plaza was never entered";
        break;
      }
      if (stage == Stage::Title) {
        auto* title = Find<hv::TitleScenePresenter>();
        if (title && title->View()->OnClickedJoinButtonListener.ListenerCount() > 0) {
          if (auto* t = title->object().transform().Find("TitleCanvas/TitleWindow/JoinButton")) {
            engine::UiTestDriver().Click(&t->object());
            stage = Stage::Entering;
          }
        }
      }
      auto* builder = Find<hv::AreaBuilder>();
      const bool building = builder && !builder->IsComplete();
      buildSeen = buildSeen || building;
      if (stage == Stage::Entering && buildSeen && !building) {
        auto* channel = Find<hv::AreaRoomChannel>();
        auto* local = Find<hv::LocalPlayerCustomize>();
        if (channel && !channel->DataPtr()->RoomID().empty() && hv::ServiceLocator::Get<hv::WSClientService>()->IsAlive() &&
            local && !local->IsLoadingSkin())
          stage = Stage::Standing;
      }
      if (stage == Stage::Standing) ++standingFrames;
      const auto start = Clock::now();
      engine::testing::RunFrames(1);
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      const char* phase = building ? "building the world"
                          : stage == Stage::Title ? "title"
                          : stage == Stage::Entering ? (buildSeen ? "dressing, joining the room" : "loading")
                                                     : "standing in the plaza";
      g_frames.push_back({ms, phase, tap.Take()});
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    engine::Debug::SetLevel(engine::LogLevel::Warning);
    rendering.reset();
    hv::ServiceLocator::Shutdown();
    engine::Preferences::SetDefaultPath({});
    if (!problem.empty()) {
      state.SkipWithError(problem.c_str());
      return;
    }
    double outsideMs = 0, longest = 0, longestBuild = 0, totalMs = 0;
    int outside = 0, over100 = 0;
    for (const Frame& f : g_frames) {
      totalMs += f.ms;
      longest = std::max(longest, f.ms);
      if (f.ms > 100) ++over100;
      if (std::string_view(f.phase) == "building the world") {
        longestBuild = std::max(longestBuild, f.ms);
      } else {
        outsideMs += f.ms;
        ++outside;
      }
    }
    state.SetIterationTime(totalMs / 1000);
    state.counters["fps_outside_build"] = outsideMs > 0 ? outside * 1000 / outsideMs : 0;
    state.counters["longest_frame_ms"] = longest;
    state.counters["longest_build_frame_ms"] = longestBuild;
    state.counters["frames_over_100ms"] = over100;
    state.counters["frames"] = static_cast<double>(g_frames.size());
    state.counters["renderer_start_ms"] = startMs;
  }
}

// One first run a process: a second would find the renderer's and Mesa's work done.
BENCHMARK(BM_FirstRunTitleToPlaza)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(1);

}  // namespace

// benchmark_main's, with the longest frames after the run.
int main(int argc, char** argv) {
  // A device's first start: nothing compiled by an earlier run.
  ::setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::vector<const Frame*> order;
  for (const Frame& f : g_frames) order.push_back(&f);
  std::sort(order.begin(), order.end(), [](const Frame* a, const Frame* b) { return a->ms > b->ms; });
  for (size_t i = 0; i < std::min<size_t>(order.size(), 5); ++i) {
    std::printf("%8.1f ms  %s\n", order[i]->ms, order[i]->phase);
    for (const std::string& line : order[i]->logged) std::printf("             %s\n", line.c_str());
  }
  return 0;
}

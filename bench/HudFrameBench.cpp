// A frame of the plaza with the HUD, drawn offscreen at 1280 × 720 by the desktop
// rendering the app uses (the software renderer where there is no GPU, as in CI), in
// this process against an in-process development server. The client starts as the app
// does (catalogs, texts and art), is tapped through the title into "novim-skyland" and
// stands in its room with its avatar dressed; then each iteration draws one frame and
// reads it back.
// - BM_PlazaFrame/full_hud: the HUD as the app shows it, every icon, frame and caption.
// - BM_PlazaFrame/hud_without_art: the anchor, the same HUD with every picture's sprite
//   taken away, so its buttons and panels are the flat quads they were before the art.
// - BM_PlazaFrame/world_only: the HUD's canvas off, for scale.
// Each also reports `first_frame_ms`: the first frame after the variant is set up,
// when new pictures are uploaded. At the end the median frame of each variant over all
// its repetitions and the ratio of the full HUD to the anchor are printed (the art may
// cost at most 10 %). Quote the medians.
#include "App/ClientShell.h"
#include "App/Scenes/Area/AreaRoomChannel.h"
#include "App/Scenes/Area/AreaScene.h"
#include "App/Scenes/Title/TitleScenePresenter.h"
#include "Base/Settings/SettingsService.h"
#include "Core/Records/Server/ApiParameter.h"
#include "Core/Records/Server/Domain.h"
#include "Core/Records/Server/DomainService.h"
#include "Core/Records/Server/Login.h"
#include "Core/UI/Hud/InGameUIController.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Players/Avatar/Customize/LocalPlayerCustomize.h"
#include "Core/Room/Online/WSClientService.h"
#include "devserver/DevServer.h"

#include "engine/App/Application.h"
#include "engine/App/DesktopRendering.h"
#include "engine/Core/Debug.h"
#include "engine/Core/Testing.h"
#include "engine/Render/Texture2D.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Storage/Preferences.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/UiTestDriver.h"

#include "InProcessClient.h"
#include "SampleWorldServer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kToken = "hud-bench-token";

using bench::Find;

bool RunUntil(const std::function<bool()>& done) {
  return engine::testing::RunUntilReal(done, std::chrono::seconds(60));
}

// The sample world's server and the client's data folder of this process.
struct Rig : bench::SampleWorldServer {
  Rig() : SampleWorldServer("hv-hud-bench", kToken, "Ari") { fs::create_directories(root / "client"); }
};

// The client in this process, started as the app starts and standing in the plaza.
struct Client {
  engine::testing::TestLoop loop;
  std::unique_ptr<engine::DesktopRendering> rendering;
  std::string problem;

  explicit Client(Rig& rig) {
    engine::Application::Instance().SetPersistentDataPath(rig.root / "client");
    engine::Application::Instance().SetBuildVersion("1");
    engine::Preferences::SetDefaultPath(rig.root / "client" / "preferences.sqlite3");
    rendering = engine::DesktopRendering::Start({.width = 1280, .height = 720, .window = false}, &problem);
    if (!rendering) return;
    bench::BindInProcessClient(rig.server->BaseUrl(), kToken);
    // Stored as a sign-in leaves it: the start-up reads it back.
    hv::ServiceLocator::Get<hv::SettingsService>()->Set<std::string>(hv::Login::Atoken, kToken, std::nullopt);
    hv::ClientShell::Start();
    engine::SceneObject* join = nullptr;
    if (!RunUntil([&] {
          auto* title = Find<hv::TitleScenePresenter>();
          if (!title || title->View()->OnClickedJoinButtonListener.ListenerCount() == 0) return false;
          auto* t = title->object().transform().Find("TitleCanvas/TitleWindow/JoinButton");
          join = t ? &t->object() : nullptr;
          return join != nullptr;
        })) {
      problem = "the title never opened";
      return;
    }
    engine::UiTestDriver().Click(join);
    if (!RunUntil([] {
          auto* builder = Find<hv::AreaBuilder>();
          auto* channel = Find<hv::AreaRoomChannel>();
          auto* local = Find<hv::LocalPlayerCustomize>();
          return builder && builder->IsComplete() && channel && !channel->DataPtr()->RoomID().empty() &&
                 hv::ServiceLocator::Get<hv::WSClientService>()->IsAlive() && local && !local->IsLoadingSkin();
        })) {
      problem = "the plaza was never entered";
      return;
    }
    Settle();
    if (!Find<hv::InGameUIController>()) problem = "the plaza has no HUD";
  }
  ~Client() {
    rendering.reset();
    hv::ServiceLocator::Shutdown();
    engine::Preferences::SetDefaultPath({});
  }
  // Pictures decoded and animations ended, as the gallery waits before its pictures.
  static void Settle() {
    RunUntil([] { return engine::detail::ThreadPoolJobsInFlight() == 0; });
    engine::testing::AdvanceSeconds(1.0);
    RunUntil([] { return engine::detail::ThreadPoolJobsInFlight() == 0; });
  }
  engine::SceneObject* Hud() {
    auto* hud = Find<hv::InGameUIController>();
    return hud ? &hud->object() : nullptr;
  }
};

// Made by the first variant, ended by main before the process exits.
std::unique_ptr<Rig> g_rig;
std::unique_ptr<Client> g_client;

Client* TheClient(std::string* problem) {
  if (!g_rig) g_rig = std::make_unique<Rig>();
  if (!g_rig->problem.empty()) {
    *problem = g_rig->problem;
    return nullptr;
  }
  if (!g_client) g_client = std::make_unique<Client>(*g_rig);
  *problem = g_client->problem;
  return g_client->problem.empty() ? g_client.get() : nullptr;
}

enum class Variant { FullHud, HudWithoutArt, WorldOnly };

const char* NameOf(Variant variant) {
  switch (variant) {
    case Variant::FullHud: return "full_hud";
    case Variant::HudWithoutArt: return "hud_without_art";
    case Variant::WorldOnly: return "world_only";
  }
  return "";
}

// Each variant's frames over all its repetitions, for the summary after the run.
std::map<std::string, std::vector<double>>& Frames() {
  static std::map<std::string, std::vector<double>> frames;
  return frames;
}

void BM_PlazaFrame(benchmark::State& state, Variant variant) {
  std::string problem;
  Client* client = TheClient(&problem);
  if (!client) {
    state.SkipWithError(problem.c_str());
    return;
  }
  engine::SceneObject* hud = client->Hud();
  // The sprites taken away, and given back after: the variants run in the order
  // registered, full HUD first.
  std::vector<std::pair<engine::Image*, std::shared_ptr<engine::Sprite>>> taken;
  std::vector<engine::Canvas*> switchedOff;
  if (variant == Variant::HudWithoutArt) {
    for (auto* image : hud->GetComponentsInChildren<engine::Image>(true)) {
      if (image->sprite()) taken.emplace_back(image, image->sprite());
      image->SetSprite(nullptr);
    }
  } else if (variant == Variant::WorldOnly) {
    for (auto* canvas : hud->GetComponentsInChildren<engine::Canvas>(false)) {
      canvas->SetEnabled(false);
      switchedOff.push_back(canvas);
    }
  }
  engine::testing::RunFrames(2);
  std::string error;
  const auto firstStart = Clock::now();
  if (!client->rendering->Capture(&error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const double firstMs = std::chrono::duration<double, std::milli>(Clock::now() - firstStart).count();
  std::vector<double>& frames = Frames()[NameOf(variant)];
  for (auto _ : state) {
    const auto start = Clock::now();
    benchmark::DoNotOptimize(client->rendering->Capture(&error));
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    frames.push_back(seconds * 1000);
  }
  for (auto& [image, sprite] : taken) image->SetSprite(sprite);
  for (auto* canvas : switchedOff) canvas->SetEnabled(true);
  engine::testing::RunFrames(2);
  state.counters["first_frame_ms"] = firstMs;
  state.counters["pictures_stripped"] = static_cast<double>(taken.size());
  state.SetLabel(client->rendering->rendererName());
}

BENCHMARK_CAPTURE(BM_PlazaFrame, full_hud, Variant::FullHud)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3);
BENCHMARK_CAPTURE(BM_PlazaFrame, hud_without_art, Variant::HudWithoutArt)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(3);
BENCHMARK_CAPTURE(BM_PlazaFrame, world_only, Variant::WorldOnly)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3);

}  // namespace

// benchmark_main's, with the summary after the run.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_client.reset();
  g_rig.reset();
  double full = 0, anchor = 0;
  for (auto& [name, frames] : Frames()) {
    if (frames.empty()) continue;
    std::sort(frames.begin(), frames.end());
    const double median = frames[frames.size() / 2];
    std::printf("median frame, %-16s %8.2f ms\n", name.c_str(), median);
    if (name == NameOf(Variant::FullHud)) full = median;
    if (name == NameOf(Variant::HudWithoutArt)) anchor = median;
  }
  if (full > 0 && anchor > 0) std::printf("full HUD / HUD without art: %.3f\n", full / anchor);
  return 0;
}

// The area build of the sample world "novim-skyland" (its base model and three
// sub-models), headless against an in-process development server:
// - BM_WorldInfoToStandingAtSpawn: from the area change (user detail and world
//   information requests) to the local player standing at the spawn point with the
//   environment applied, a re-entry: the models from the client's file cache and
//   decoded already (kept in memory from the build before), the navigation mesh the
//   one built before from the same colliders (one warm-up build fills these).
//   An import lasts at least two seconds of game time and the camera's recentring
//   after the player is placed a quarter of a second, on the loop's own clock. The
//   frames that only wait for those (they begin and end in the wait, with the
//   models set up, the key visual in and no navigation mesh building) are timed
//   apart: the figure is everything else from the area change on, and the counters
//   wait_frames and wait_ms are the waiting frames' count and time per build (frames:
//   all of a build's frames); cpu_ms is the main thread's CPU time within the figure
//   (the rest is mostly the frames' waits for the development server's answers).
// - BM_SampleWorldNavMesh: the built plaza's navigation mesh from its colliders (the
//   build's worker does this), 1,000 path queries on it, and reading the colliders
//   alone (the main thread's share of the mesh).
// - BM_BareModelLoad: the same four model files read from disk and loaded and
//   instantiated through the engine's glTF reader (tinygltf and Draco), nothing else.
// - BM_ProcessStartToStandingInWorld: a signed-in user's hv-client process from its
//   start to the log line of the build's last step ("AreaBuilder Start 9"). The account
//   has not done the tutorial, so the title enters it behind the fade transition: the
//   path holds 2.5 s of waits on the loop's clock (the fade's quarter second, the
//   import's two seconds, the camera's recentring), which the budget adds to the
//   start's 300 ms; the counter through_tutorial is 1 when every launch took it.
// - BM_IdleInWorldFrame: one frame of the built plaza with nothing happening, its
//   main-thread CPU time and the C++ exceptions thrown per second at 30 fps.
// - BM_IdleClientCpu: the hv-client process standing in the world for 3 s, its share
//   of one core (all its threads).
// - BM_StopToProcessEnd: from SIGTERM to the standing client's exit.
// Quote the medians.
#include "App/ClientShell.h"
#include "App/Scenes/Area/AreaScene.h"
#include "App/Scenes/Bootstrap/BootstrapScenePresenter.h"
#include "Core/World/Area/AreaImporter.h"
#include "Core/Records/Server/ApiParameter.h"
#include "Core/Records/Server/Domain.h"
#include "Core/Records/Server/DomainService.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/World/Area/IAreaSceneLoader.h"
#include "Core/World/Area/PlayerSpawner.h"
#include "Core/Services/User/AreaInformationService.h"
#include "devserver/DevServer.h"

#include "engine/App/Application.h"
#include "engine/Assets/AssetRegistry.h"
#include "engine/Core/ChildProcess.h"
#include "engine/Core/Debug.h"
#include "engine/Core/Testing.h"
#include "engine/Data/Gzip.h"
#include "engine/Math/Random.h"
#include "engine/Model/GltfModel.h"
#include "engine/Navigation/NavMesh.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Storage/Preferences.h"

#include "BenchShort.h"
#include "InProcessClient.h"
#include "SampleWorldServer.h"
#include "ThrowCounter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <time.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kToken = "area-bench-token";

// The sample world's server, one for the process.
struct Rig : bench::SampleWorldServer {
  Rig() : SampleWorldServer("hv-area-bench", kToken, "Bench") {}
  static Rig& Get() {
    static Rig rig;
    return rig;
  }
};

// The frames of a build that only waited on the loop's clock.
struct ClockWaits {
  int frames = 0;
  double seconds = 0;
  double cpuSeconds = 0;  // the main thread's, in those frames
  int allFrames = 0;  // of the builds, waiting or not
};

double ThreadCpuSeconds() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The build waits for the import's minimum time or the camera's recentring, and for
// nothing else.
bool OnlyWaitsOnClock(const hv::AreaBuilder& builder) {
  if (builder.IsBuildingNavigationMesh()) return false;
  const auto* importer = builder.areaImporter();
  if (importer && importer->IsWaitingForMinimumTime()) return true;
  const auto* spawner = builder.playerSpawner();
  return spawner && spawner->IsRespawning();
}

// The client's services in this process, signed in, with the area scene registered.
struct InProcessClient {
  explicit InProcessClient(Rig& rig) {
    const fs::path clientData = rig.root / "client-inprocess";
    fs::create_directories(clientData);
    engine::Application::Instance().SetPersistentDataPath(clientData);
    engine::Preferences::SetDefaultPath(clientData / "preferences.sqlite3");
    bench::BindInProcessClient(rig.server->BaseUrl(), kToken);
    // The catalogs the app loads at start (its sounds, the emotes' clips and thumbnails,
    // the interface's sprites): without them the HUD's look-ups fail, each with a throw.
    const std::vector<std::string> catalogs = hv::BootstrapScenePresenter::StartupCatalogLocations();
    for (const std::string& catalog : catalogs) {
      auto loading = engine::AssetRegistry::Instance().LoadCatalogAsync(catalog);
      engine::testing::RunUntilReal([&] { return loading.IsCompleted(); }, std::chrono::seconds(20));
      try {
        if (loading.IsCompleted()) loading.Result();
      } catch (const std::exception& e) {
        problem = std::string("a catalog did not load: ") + e.what();
      }
      if (!loading.IsCompleted()) problem = std::string("a catalog did not load in time: ") + catalog;
    }
  }
  ~InProcessClient() {
    hv::ServiceLocator::Shutdown();
    engine::Preferences::SetDefaultPath({});
  }
  // Enters the plaza (again) and runs frames of the loop's manual clock (one step
  // each, so game-time waits pass) until its build completes; `waits` gets the frames
  // that only waited on that clock.
  bool Build(ClockWaits* waits = nullptr) {
    auto* old = engine::SceneManager::Instance().FindFirstObjectByType<hv::AreaBuilder>();
    engine::Ref<hv::AreaBuilder> previous(old);
    auto entering = hv::ServiceLocator::Get<hv::IAreaSceneLoader>()->ReplaceAreaAsync(
        std::make_shared<const hv::Address>(std::string("novim-skyland"), std::string()), std::nullopt);
    engine::Ref<hv::AreaBuilder> builder;
    auto current = [&]() -> hv::AreaBuilder* {
      if (!builder && (!old || !previous)) {
        builder = engine::SceneManager::Instance().FindFirstObjectByType<hv::AreaBuilder>();
      }
      return builder.Get();
    };
    auto done = [&] {
      auto* b = current();
      return entering.IsCompleted() && b && b->IsComplete();
    };
    const auto limit = Clock::now() + std::chrono::seconds(60);
    while (!done() && Clock::now() < limit) {
      const bool waiting = waits && builder && OnlyWaitsOnClock(*builder);
      const auto start = Clock::now();
      const double cpuStart = ThreadCpuSeconds();
      engine::testing::RunFrames(1);
      if (waits) ++waits->allFrames;
      if (waiting && builder && OnlyWaitsOnClock(*builder)) {
        ++waits->frames;
        waits->seconds += std::chrono::duration<double>(Clock::now() - start).count();
        waits->cpuSeconds += ThreadCpuSeconds() - cpuStart;
      }
    }
    return done();
  }
  engine::testing::TestLoop loop;
  std::string problem;  // why the client is not ready, if it is not
};

void BM_WorldInfoToStandingAtSpawn(benchmark::State& state) {
  auto& rig = Rig::Get();
  if (!rig.problem.empty()) {
    state.SkipWithError(rig.problem.c_str());
    return;
  }
  InProcessClient client(rig);
  if (!client.problem.empty()) {
    state.SkipWithError(client.problem.c_str());
    return;
  }
  if (!client.Build()) {
    state.SkipWithError("the warm-up build did not complete");
    return;
  }
  ClockWaits waits;
  int64_t builds = 0;
  double workCpu = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    const double cpuStart = ThreadCpuSeconds();
    const ClockWaits before = waits;
    if (!client.Build(&waits)) {
      state.SkipWithError("a build did not complete");
      break;
    }
    const double total = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(total - (waits.seconds - before.seconds));
    workCpu += ThreadCpuSeconds() - cpuStart - (waits.cpuSeconds - before.cpuSeconds);
    ++builds;
  }
  if (builds == 0) return;
  // Of the figure, the main thread's own work; the rest is mostly its waits for the
  // development server's answers within a frame.
  state.counters["cpu_ms"] = workCpu * 1e3 / static_cast<double>(builds);
  state.counters["wait_frames"] = static_cast<double>(waits.frames) / static_cast<double>(builds);
  state.counters["wait_ms"] = waits.seconds * 1e3 / static_cast<double>(builds);
  state.counters["frames"] = static_cast<double>(waits.allFrames) / static_cast<double>(builds);
}
BENCHMARK(BM_WorldInfoToStandingAtSpawn)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(bench::Short(10))->ReportAggregatesOnly(true);

// The built plaza's navigation mesh: made from the colliders under its "World" object
// (as the build does), 1,000 path queries between random reachable points, or the
// colliders read and nothing built.
void BM_SampleWorldNavMesh(benchmark::State& state) {
  auto& rig = Rig::Get();
  if (!rig.problem.empty()) {
    state.SkipWithError(rig.problem.c_str());
    return;
  }
  InProcessClient client(rig);
  engine::SceneObject* world = nullptr;
  if (client.Build()) {
    if (auto* importer = engine::SceneManager::Instance().FindFirstObjectByType<hv::AreaImporter>()) world = importer->Wrapper();
  }
  if (!world) {
    state.SkipWithError("the plaza did not build");
    return;
  }
  const bool paths = state.range(0) == 1;
  const bool collidersOnly = state.range(0) == 2;
  engine::NavMeshSource source;
  source.AddColliders(*world);
  auto mesh = engine::NavMesh::Build(source, {}).mesh;
  if (!mesh) {
    state.SkipWithError("no navigation mesh");
    return;
  }
  std::vector<engine::Vector3> points;
  engine::Xorshift128 rng(11);
  // From the spawn point's ground (the plaza's centre need not be walkable).
  engine::NavMeshHit start;
  if (!mesh->SamplePosition({0, 0, 8}, start, 10.f)) {
    state.SkipWithError("no walkable ground near the spawn point");
    return;
  }
  for (engine::Vector3 p; points.size() < 2000;) {
    if (!mesh->RandomPointInRadius(start.position, 60.f, rng, p)) {
      state.SkipWithError("no random point on the mesh");
      return;
    }
    points.push_back(p);
  }
  engine::NavMeshPath path;
  for (auto _ : state) {
    if (paths) {
      for (size_t i = 0; i < 2000; i += 2) mesh->CalculatePath(points[i], points[i + 1], engine::NavMesh::kAllAreas, path);
      benchmark::DoNotOptimize(path.corners.data());
    } else {
      engine::NavMeshSource fresh;
      fresh.AddColliders(*world);
      benchmark::DoNotOptimize(fresh.indices().data());
      if (collidersOnly) continue;
      auto built = engine::NavMesh::Build(fresh, {});
      benchmark::DoNotOptimize(built.mesh.get());
    }
  }
  state.SetLabel(std::to_string(mesh->polygonCount()) + " polygons");
}
BENCHMARK(BM_SampleWorldNavMesh)->ArgName("step")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Repetitions(bench::Short(5))->ReportAggregatesOnly(true);

void BM_IdleInWorldFrame(benchmark::State& state) {
  auto& rig = Rig::Get();
  if (!rig.problem.empty()) {
    state.SkipWithError(rig.problem.c_str());
    return;
  }
  InProcessClient client(rig);
  if (!client.Build()) {
    state.SkipWithError("the plaza did not build");
    return;
  }
  engine::testing::RunFrames(60);  // the entry's fades and first look-ups settle
  const int64_t throwsBefore = bench::Throws();
  int64_t frames = 0;
  double cpu = 0;
  for (auto _ : state) {
    const double before = ThreadCpuSeconds();
    engine::testing::RunFrames(1);
    const double spent = ThreadCpuSeconds() - before;
    cpu += spent;
    state.SetIterationTime(spent);
    ++frames;
  }
  const double throwsPerFrame = static_cast<double>(bench::Throws() - throwsBefore) / static_cast<double>(frames);
  state.counters["throws_per_s"] = throwsPerFrame * 30;
  state.counters["core_percent_at_30fps"] = cpu / static_cast<double>(frames) * 30 * 100;
}
BENCHMARK(BM_IdleInWorldFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(bench::ShortTime(2))->Repetitions(bench::Short(3))->ReportAggregatesOnly(true);

void BM_BareModelLoad(benchmark::State& state) {
  auto& rig = Rig::Get();
  if (!rig.problem.empty()) {
    state.SkipWithError(rig.problem.c_str());
    return;
  }
  const fs::path world = rig.root / "content" / "worlds" / "novim-skyland" / "models";
  std::vector<engine::Bytes> files;
  for (const char* path : {"novim-skyland.glb", "sub/game-corner.glb.gz", "sub/plaza-arch.glb", "sub/notice-boards.glb"}) {
    std::ifstream in(world / path, std::ios::binary);
    engine::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    files.push_back(std::string_view(path).ends_with(".gz") ? engine::Gzip::Decompress(bytes) : bytes);
  }
  engine::testing::TestLoop loop;
  auto* parent = engine::SceneObject::Create("World");
  for (auto _ : state) {
    for (const auto& bytes : files) {
      engine::GltfModel model;
      auto load = model.LoadBinaryAsync(bytes, "http://127.0.0.1/models/", {}, {}, {});
      while (!load.IsCompleted()) loop.Loop().RunFrame();
      if (!load.Result() || !model.InstantiateMainScene(parent->transform())) {
        state.SkipWithError(model.error().c_str());
        return;
      }
      engine::DestroyNow(model.lastSceneRoot());
      model.Release();
    }
  }
}
BENCHMARK(BM_BareModelLoad)->Unit(benchmark::kMillisecond)->Repetitions(bench::Short(10))->ReportAggregatesOnly(true);

// Ticks (user + system) of a process from /proc, or -1.
double ProcessCpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  double ticks = 0;
  // After the name: state is field 3; utime and stime are fields 14 and 15.
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i >= 14) ticks += std::stod(field);
  }
  return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

struct Launch {
  double standingSeconds = -1;  // from the start to the build's last step
  bool throughTutorial = false;  // entered the tutorial scene on the way
  double idleCorePercent = -1;  // share of one core while standing, when asked for
  double stopSeconds = -1;      // from SIGTERM to the process's end
};

// Starts a client, waits for it to stand in the world, optionally idles there, then stops it.
Launch LaunchAndStop(Rig& rig, const fs::path& data, std::chrono::milliseconds idle = {}) {
  Launch result;
  const fs::path log = rig.root / "client.log";
  engine::ChildProcess client;
  const auto start = Clock::now();
  if (!client.Start({HV_CLIENT_PATH, "--server", rig.server->BaseUrl(), "--data-dir", data.string(), "--auto-tap",
                     "--user-name", "Bench", "--log-level", "info"},
                    {.outputFile = log})) {
    return result;
  }
  const auto limit = start + std::chrono::seconds(60);
  for (;;) {
    std::stringstream text;
    text << std::ifstream(log).rdbuf();
    if (text.str().find("AreaBuilder Start 9") != std::string::npos) {
      result.throughTutorial = text.str().find("scene Tutorial entered") != std::string::npos;
      break;
    }
    if (Clock::now() > limit || !client.Running()) return result;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  result.standingSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (idle.count() > 0) {
    std::this_thread::sleep_for(std::chrono::seconds(1));  // the entry's fades end
    const double cpuBefore = ProcessCpuSeconds(client.Pid());
    const auto idleStart = Clock::now();
    std::this_thread::sleep_for(idle);
    const double cpu = ProcessCpuSeconds(client.Pid()) - cpuBefore;
    const double wall = std::chrono::duration<double>(Clock::now() - idleStart).count();
    if (cpuBefore >= 0) result.idleCorePercent = cpu / wall * 100;
  }
  const auto stopping = Clock::now();
  client.Stop();
  result.stopSeconds = std::chrono::duration<double>(Clock::now() - stopping).count();
  return result;
}

// Seconds from the process start to the build's last step, or negative.
double LaunchToStanding(Rig& rig, const fs::path& data) { return LaunchAndStop(rig, data).standingSeconds; }

// The data folder of the process launches, after a first launch that signed the device up
// (and entered the tutorial world), so that the measured ones sign in; empty, with the
// state told why, when there is no server or that launch failed.
fs::path SignedUpLaunchData(benchmark::State& state) {
  auto& rig = Rig::Get();
  if (!rig.problem.empty()) {
    state.SkipWithError(rig.problem.c_str());
    return {};
  }
  const fs::path data = rig.root / "client-process";
  if (LaunchToStanding(rig, data) < 0) {
    state.SkipWithError("the first launch did not reach the world");
    return {};
  }
  return data;
}

void BM_ProcessStartToStandingInWorld(benchmark::State& state) {
  auto& rig = Rig::Get();
  const fs::path data = SignedUpLaunchData(state);
  if (data.empty()) return;
  bool throughTutorial = true;
  for (auto _ : state) {
    const Launch launch = LaunchAndStop(rig, data);
    if (launch.standingSeconds < 0) {
      state.SkipWithError("no built world within 60 s");
      break;
    }
    throughTutorial = throughTutorial && launch.throughTutorial;
    state.SetIterationTime(launch.standingSeconds);
  }
  state.counters["through_tutorial"] = throughTutorial ? 1 : 0;
}
BENCHMARK(BM_ProcessStartToStandingInWorld)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(bench::Short(7))->ReportAggregatesOnly(true);

// A signed-in client standing in the world: its idle share of a core, then its exit.
void ProcessIdleAndStop(benchmark::State& state, bool idle) {
  auto& rig = Rig::Get();
  const fs::path data = SignedUpLaunchData(state);
  if (data.empty()) return;
  for (auto _ : state) {
    const Launch launch = LaunchAndStop(rig, data, idle ? std::chrono::milliseconds(3000) : std::chrono::milliseconds(0));
    if (launch.standingSeconds < 0 || launch.stopSeconds < 0 || (idle && launch.idleCorePercent < 0)) {
      state.SkipWithError("no built world within 60 s");
      break;
    }
    if (idle) {
      state.SetIterationTime(3.0);  // the idle stretch; the figure is the counter
      state.counters["core_percent"] = launch.idleCorePercent;
    } else {
      state.SetIterationTime(launch.stopSeconds);
    }
  }
}
void BM_IdleClientCpu(benchmark::State& state) { ProcessIdleAndStop(state, true); }
void BM_StopToProcessEnd(benchmark::State& state) { ProcessIdleAndStop(state, false); }
BENCHMARK(BM_IdleClientCpu)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(bench::Short(3))->ReportAggregatesOnly(true);
BENCHMARK(BM_StopToProcessEnd)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(bench::Short(5))->ReportAggregatesOnly(true);

}  // namespace

// Start-up of a signed-in user: the time from starting the hv-client process to the
// development server receiving its world-entry request, headless on loopback. One
// launch signs the device up first; every measured launch then signs in with the
// stored token. The median of the repetitions is the figure to quote.
#include "devserver/DevServer.h"

#include "engine/Core/ChildProcess.h"
#include "engine/Core/Debug.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class StartupRig {
 public:
  static StartupRig& Get() {
    static StartupRig rig;
    return rig;
  }
  const std::string& Problem() const { return problem_; }

  // Seconds from process start to the next world-entry request, or a negative value.
  double LaunchToWorldEntry() {
    const int before = WorldEntries();
    engine::ChildProcess client;
    const auto start = Clock::now();
    if (!client.Start({HV_CLIENT_PATH, "--server", server_->BaseUrl(), "--data-dir", (root_ / "client").string(),
                       "--auto-tap", "--log-level", "warning"},
                      {.outputFile = root_ / "client.log"})) {
      return -1;
    }
    const auto limit = start + std::chrono::seconds(30);
    while (WorldEntries() == before) {
      if (Clock::now() > limit || !client.Running()) return -1;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    client.Stop();
    return seconds;
  }

 private:
  StartupRig() {
    root_ = fs::temp_directory_path() / ("hv-startup-bench-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "content");
    const std::string generate =
        "'" HV_SOURCE_ROOT "/scripts/generate-content' '" + (root_ / "content").string() + "' > /dev/null";
    if (std::system(generate.c_str()) != 0) {
      problem_ = "the sample content could not be generated";
      return;
    }
    engine::Debug::SetLevel(engine::LogLevel::Warning);
    server_ = std::make_unique<hv::devserver::DevServer>(hv::devserver::DevServerOptions{
        .port = 0, .contentDirectory = root_ / "content", .dataDirectory = root_ / "data"});
    server_->Start();
    // The first launch signs up through SignUp and naming.
    if (LaunchToWorldEntry() < 0) problem_ = "the first launch did not reach the world entry";
  }
  ~StartupRig() {
    if (server_) server_->Stop();
    fs::remove_all(root_);
  }

  int WorldEntries() const {
    int n = 0;
    for (const std::string& body : server_->Requests().BodiesFor("/api")) {
      if (body.find("WorldInfoRequest") != std::string::npos &&
          nlohmann::json::parse(body)["command"] == "WorldInfoRequest") {
        ++n;
      }
    }
    return n;
  }

  fs::path root_;
  std::unique_ptr<hv::devserver::DevServer> server_;
  std::string problem_;
};

void BM_StartToWorldEntry(benchmark::State& state) {
  auto& rig = StartupRig::Get();
  if (!rig.Problem().empty()) {
    state.SkipWithError(rig.Problem().c_str());
    return;
  }
  for (auto _ : state) {
    const double seconds = rig.LaunchToWorldEntry();
    if (seconds < 0) {
      state.SkipWithError("no world entry within 30 s");
      break;
    }
    state.SetIterationTime(seconds);
  }
}
BENCHMARK(BM_StartToWorldEntry)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(15)->ReportAggregatesOnly(true);

}  // namespace

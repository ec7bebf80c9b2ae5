// Start-up of a signed-in user: the time from starting the hv-client process to the
// development server receiving its world-entry request, headless on loopback. One
// launch signs the device up first; every measured launch then signs in with the
// stored token. The median of the repetitions is the figure to quote: the data
// directory on disk is the figure; the same run on a RAM disk (/dev/shm) stands beside it
// to show what the disk costs. Goal: under 300 ms (the anchor is that budget).
#include "devserver/DevServer.h"

#include "engine/Core/ChildProcess.h"
#include "engine/Core/Debug.h"

#include "BenchShort.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include <sys/vfs.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr long kTmpfsMagic = 0x01021994;

bool OnRamDisk(const fs::path& path) {
  struct statfs info {};
  return ::statfs(path.c_str(), &info) == 0 && static_cast<long>(info.f_type) == kTmpfsMagic;
}

// Where the client's data directory (and the server's state) lives.
enum class Medium { Disk, RamDisk };

class StartupRig {
 public:
  static StartupRig& Get(Medium medium) {
    if (medium == Medium::Disk) {
      static StartupRig disk(DiskBase());
      return disk;
    }
    static StartupRig ram(fs::path("/dev/shm"));
    return ram;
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
  // The temporary folder unless it is a RAM disk; then the working folder.
  static fs::path DiskBase() {
    const fs::path temp = fs::temp_directory_path();
    return OnRamDisk(temp) ? fs::current_path() : temp;
  }

  explicit StartupRig(const fs::path& base) {
    if (!fs::is_directory(base)) {
      problem_ = base.string() + " is not there";
      return;
    }
    if (OnRamDisk(base) != (base == "/dev/shm")) {
      problem_ = base.string() + (OnRamDisk(base) ? " is a RAM disk" : " is not a RAM disk");
      return;
    }
    root_ = base / ("hv-startup-bench-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "content");
    const std::string generate =
        "'" HV_CONTENT_GENERATOR "' '" + (root_ / "content").string() + "' > /dev/null";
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
    if (!root_.empty()) fs::remove_all(root_);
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

void StartToWorldEntry(benchmark::State& state, Medium medium) {
  auto& rig = StartupRig::Get(medium);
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

void BM_StartToWorldEntry(benchmark::State& state) { StartToWorldEntry(state, Medium::Disk); }
BENCHMARK(BM_StartToWorldEntry)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(bench::Short(15))->ReportAggregatesOnly(true);

void BM_StartToWorldEntryOnRamDisk(benchmark::State& state) { StartToWorldEntry(state, Medium::RamDisk); }
BENCHMARK(BM_StartToWorldEntryOnRamDisk)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(bench::Short(15))->ReportAggregatesOnly(true);

}  // namespace

// hv-hostile-run: the real hv-client under hostile peers of an in-process development
// server, one step per fault of the hostile-peer probe and per case that held there.
// Each step prints one PASS or FAIL line; the exit status is 0 when all passed.
//
//   hv-hostile-run                          # the short form (ctest HostileRun.Short)
//   hv-hostile-run --players 5000 --seconds 120

#include "HostileRun.h"

#include "engine/Core/Debug.h"

#include <fmt/format.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <random>
#include <thread>

namespace hv::hostile {

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto index = std::min(values.size() - 1, static_cast<std::size_t>(p * static_cast<double>(values.size())));
  return values[index];
}

std::string Figures(const Victim::Window& window) {
  return fmt::format("{:.1f} fps (slowest second {:.0f}), longest frame {:.0f} ms, RSS {} -> peak {} MB",
                     window.Fps(), window.slowestSecondFps, window.longestFrameMs, window.startRssKb / 1024,
                     window.peakRssKb / 1024);
}

HostileRun::HostileRun(RunOptions runOptions) : options(runOptions) {
  std::random_device random;
  root = std::filesystem::temp_directory_path() /
         fmt::format("hv-hostile-run-{}-{:08x}", ::getpid(), static_cast<unsigned>(random()));
  std::filesystem::create_directories(root / "content");
}

HostileRun::~HostileRun() {
  bystanders.clear();
  victim.reset();
  if (server) server->Stop();
  if (!options.keep) {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
}

std::string HostileRun::NewAccount(const std::string& name) {
  return Accounts(Port()).SignUpOne(fmt::format("hostile-run-{}", ++accounts_), name);
}

void HostileRun::RestartServer() {
  bystanders.clear();
  const std::uint16_t port = server->Port();
  server->Stop();
  server.reset();
  serverOptions.port = port;
  // The old one's connections may hold the port a moment after it stopped.
  for (int attempt = 0;; ++attempt) {
    server = std::make_unique<devserver::DevServer>(serverOptions);
    try {
      server->Start();
      return;
    } catch (const std::exception&) {
      if (attempt == 20) throw;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
}

void HostileRun::JoinBystanders() {
  bystanders.clear();
  for (int i = 0; i < 3; ++i) {
    bystanders.push_back(
        std::make_unique<Bystander>(Port(), NewAccount("Honest" + std::to_string(i)), NextUid(), presence.room));
  }
}

bool HostileRun::BystandersStayed(std::vector<double>* latencies) {
  bool stayed = !bystanders.empty();
  for (auto& bystander : bystanders) {
    stayed = stayed && bystander->Joined() && !bystander->Dropped();
    auto seen = bystander->TakeLatencies();
    if (latencies) latencies->insert(latencies->end(), seen.begin(), seen.end());
  }
  if (latencies) std::sort(latencies->begin(), latencies->end());
  return stayed;
}

Outcome HostileRun::VictimWell(int connects) {
  if (!victim->Running()) return {false, "the victim is not running (see " + victim->LogPath() + ")"};
  if (victim->Connects() != connects) {
    return {false, fmt::format("the victim reconnected ({} connects, {} before)", victim->Connects(), connects)};
  }
  return {true, ""};
}

std::optional<std::chrono::milliseconds> HostileRun::WaitForVictimPresence(std::chrono::milliseconds limit) {
  const auto start = std::chrono::steady_clock::now();
  auto observer = JoinRoom(Port(), observerToken, NextUid(), presence.room);
  if (!observer) return std::nullopt;
  const std::string hn = std::to_string(presence.uid);
  while (std::chrono::steady_clock::now() - start < limit) {
    const auto left = limit - (std::chrono::steady_clock::now() - start);
    auto text = observer->Read(std::chrono::duration_cast<std::chrono::milliseconds>(left));
    if (!text) return std::nullopt;
    const Json frame = Json::parse(*text, nullptr, false);
    if (!frame.is_object() || frame.value("action", "") != "status") continue;
    // One member's presence, or several merged.
    const Json members = frame.contains("data") && frame["data"].is_array() ? frame["data"] : Json::array({frame});
    for (const Json& member : members) {
      if (member.is_object() && member.value("hn", "") == hn && !member.value("room", "").empty()) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
      }
    }
  }
  return std::nullopt;
}

std::chrono::milliseconds HostileRun::Settle() {
  const auto start = std::chrono::steady_clock::now();
  const auto waited = [&] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  };
  for (int round = 0; waited() < std::chrono::minutes(2); ++round) {
    TestWebSocket probe(Port(), {.token = observerToken});
    const auto sent = std::chrono::steady_clock::now();
    if (probe.Connected() && EchoRoundTrip(probe, "settle-" + std::to_string(round), std::chrono::seconds(10)) &&
        std::chrono::steady_clock::now() - sent < std::chrono::milliseconds(100)) {
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  if (!BystandersStayed()) JoinBystanders();
  return waited();
}

void HostileRun::Setup() {
  const std::string command = "'" HV_CONTENT_GENERATOR "' '" + (root / "content").string() + "' > /dev/null";
  if (std::system(command.c_str()) != 0) throw std::runtime_error("the content generator failed");
  hostileSkins = WriteHostileSkins(root / "content", options.fullModels);
  for (const HostileSkin& skin : hostileSkins) {
    std::cout << "hostile skin " << skin.address << ": " << skin.what << "\n";
  }
  serverOptions.contentDirectory = root / "content";
  serverOptions.dataDirectory = root / "data";
  server = std::make_unique<devserver::DevServer>(serverOptions);
  server->Start();
  observerToken = NewAccount("Observer");
  victim = std::make_unique<Victim>(root / "victim", server->BaseUrl());
  if (!victim->Start("novim-skyland")) throw std::runtime_error("hv-client did not start");
  if (!victim->WaitFor([&] { return victim->CurrentPresence().has_value(); }, std::chrono::seconds(120))) {
    throw std::runtime_error("the victim never announced its presence; its log: " + victim->LogPath());
  }
  presence = *victim->CurrentPresence();
  spawn = victim->Position();
  // Its area built and its avatar standing, before anything is measured.
  victim->WaitFor([&] { return !victim->LinesWith("AreaBuilder Start 9").empty(); }, std::chrono::seconds(60));
  std::this_thread::sleep_for(std::chrono::seconds(1));
  std::cout << fmt::format("victim: uid {} in room '{}', {}\n", presence.uid, presence.room,
                           Figures(victim->Whole()));
  JoinBystanders();
}

int HostileRun::RunAll() {
  try {
    Setup();
  } catch (const std::exception& e) {
    options.keep = true;
    std::cout << "FAIL set-up: " << e.what() << "\nkept for a look: " << root.string() << "\n0 passed, 1 failed\n";
    return 1;
  }
  int passed = 0, failed = 0;
  for (auto steps : {ClientSteps(), GameSteps(), VoxelSteps(), MediaSteps(), ServerSteps(), RestartSteps(), ExitSteps()}) {
    for (const Step& step : steps) {
      if (!options.only.empty() && step.name.find(options.only) == std::string::npos) continue;
      const auto start = std::chrono::steady_clock::now();
      Outcome outcome;
      try {
        outcome = step.run(*this);
      } catch (const std::exception& e) {
        outcome = {false, std::string("threw: ") + e.what()};
      }
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      std::cout << (outcome.passed ? "PASS " : "FAIL ") << step.name << " (" << fmt::format("{:.1f}", seconds)
                << " s): " << outcome.detail << std::endl;
      if (const auto waited = Settle(); waited > std::chrono::seconds(2)) {
        std::cout << fmt::format("(the server took {:.1f} s to answer echoes promptly again)", waited.count() / 1000.0)
                  << std::endl;
      }
      (outcome.passed ? passed : failed)++;
    }
  }
  std::cout << "victim over the whole run: " << Figures(victim->Whole()) << "\n";
  if (failed > 0) {
    options.keep = true;
    std::cout << "kept for a look: " << root.string() << "\n";
  }
  std::cout << passed << " passed, " << failed << " failed" << std::endl;
  return failed;
}

}  // namespace hv::hostile

int main(int argc, char** argv) {
  hv::hostile::RunOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--players" && i + 1 < argc) {
      options.players = std::strtoul(argv[++i], nullptr, 10);
    } else if (arg == "--seconds" && i + 1 < argc) {
      options.seconds = std::chrono::seconds(std::strtol(argv[++i], nullptr, 10));
    } else if (arg == "--only" && i + 1 < argc) {
      options.only = argv[++i];
    } else if (arg == "--keep") {
      options.keep = true;
    } else if (arg == "--full-models") {
      options.fullModels = true;
    } else {
      std::cerr << "usage: hv-hostile-run [--players N] [--seconds S] [--full-models] [--only TEXT] [--keep]\n"
                   "  --players N     fake players of the crowd (default 300)\n"
                   "  --seconds S     how long the crowd floods (default 4; the other attacks\n"
                   "                  as long, 10 s at most)\n"
                   "  --full-models   hostile skins of the probe's sizes (200,000 nodes, 100,000\n"
                   "                  expressions) instead of sizes just past the bounds\n"
                   "  --only TEXT     only the steps whose name holds TEXT (the set-up still runs)\n"
                   "  --keep          keep the temporary directory (logs, content, data)\n";
      return 2;
    }
  }
  // Two descriptors a fake player (its socket and the server's), and the rest.
  rlimit files{};
  if (getrlimit(RLIMIT_NOFILE, &files) == 0) {
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
    if (files.rlim_cur < 2 * options.players + 256) {
      std::cerr << "hv-hostile-run: " << options.players << " players need more open files than the limit "
                << files.rlim_cur << "\n";
      return 2;
    }
  }
  // The server's own lines are for its tests; here only its warnings.
  engine::Debug::SetLevel(engine::LogLevel::Warning);
  try {
    hv::hostile::HostileRun run(options);
    return run.RunAll() == 0 ? 0 : 1;
  } catch (const std::exception& e) {
    std::cerr << "hv-hostile-run: " << e.what() << "\n";
    return 1;
  }
}
